#!/usr/bin/env python3
"""Notes what a git checkout holds, and says what a test run changed in it.

    checkout-state.py record <checkout> <state file>
    checkout-state.py compare <checkout> <state file>

record writes the state of the checkout's files to the state file (which
belongs outside the checkout): every file git reports as changed, staged or
untracked (ignored files aside: the build trees under build/), each with a
hash of its content, so that a file already changed before the run is seen
when the run changes it again. compare takes the state again and fails
(exit 1) naming every file that appeared, changed or went away since.
Outside a git checkout, or without git, both say so and do nothing.
"""

import hashlib
import json
import os
import shutil
import subprocess
import sys


def toplevel(checkout):
    if shutil.which('git') is None:
        return None
    done = subprocess.run(['git', '-C', checkout, 'rev-parse', '--show-toplevel'],
                          capture_output=True, text=True)
    return done.stdout.strip() if done.returncode == 0 and done.stdout.strip() else None


def fingerprint(path):
    """The content of what stands at path: a file's hash, a link's target."""
    if os.path.islink(path):
        return 'link ' + os.readlink(path)
    if os.path.isdir(path):
        return 'folder'  # a nested repository git shows as one entry
    if not os.path.exists(path):
        return 'gone'
    digest = hashlib.sha256()
    try:
        with open(path, 'rb') as handle:
            for block in iter(lambda: handle.read(1 << 20), b''):
                digest.update(block)
    except OSError as error:
        return 'unreadable ' + error.strerror
    return digest.hexdigest()


def state(top):
    """Path -> (git's two-letter status, fingerprint) of each file git lists."""
    done = subprocess.run(['git', '-C', top, 'status', '--porcelain=v1', '-z', '--untracked-files=all',
                           '--ignored=no', '--no-renames'],
                          capture_output=True, check=True)
    found = {}
    for entry in done.stdout.split(b'\0'):
        if not entry:
            continue
        code = entry[:2].decode()
        name = os.fsdecode(entry[3:])
        found[name] = [code, fingerprint(os.path.join(top, name))]
    return found


def main(argv):
    if len(argv) != 4 or argv[1] not in ('record', 'compare'):
        sys.stderr.write(__doc__)
        return 2
    action, checkout, state_file = argv[1:]
    top = toplevel(checkout)
    if top is None:
        print(f'{checkout} is no git checkout: what the tests leave in it is not checked.')
        return 0
    if action == 'record':
        with open(state_file, 'w', encoding='utf-8') as handle:
            json.dump(state(top), handle)
        return 0
    with open(state_file, encoding='utf-8') as handle:
        before = json.load(handle)
    after = state(top)
    findings = []
    for name in sorted(set(before) | set(after)):
        if name not in after:
            findings.append(('changed back or removed', name))
        elif name in before and after[name] == before[name]:
            continue
        elif 'D' in after[name][0]:
            findings.append(('deleted', name))
        elif name not in before and after[name][0] == '??':
            findings.append(('appeared', name))
        else:
            findings.append(('changed', name))
    if not findings:
        return 0
    print(f'The test run changed the checkout {top}; tests write only into build/ and their own temporary folders:')
    for what, name in findings:
        print(f'  {what}: {name}')
    return 1

if __name__ == '__main__':
    sys.exit(main(sys.argv))
