#!/usr/bin/env python3
"""Runs the tests of a build tree under valgrind's memcheck, several at once.

Usage: valgrind-tests.py BUILD_DIR [REGEX] [--label LABEL] [--jobs N]
       valgrind-tests.py --judge LOG...
Run it inside scripts/test-session.sh for the tests that need a display, a
session bus or the Secret Service. Prints one line per test program and the
first errors of each one that valgrind faulted; exits 1 when any did.
--judge reads valgrind logs already written and judges them the same way.

Which reports fail a test
-------------------------
Every report valgrind makes fails the test (tests/valgrind.supp silences
only a system call probe of Qt's), but two kinds that the script reads
itself, since a suppression cannot tell a live block from a freed one:
- Qt's vectorised string routines (its string hash, comparisons and
  searches) read whole 16-byte words and so read past the end of a short
  string, never past its page. Such a report passes only when it is an
  invalid read of 16 bytes whose top frame lies in libQt6Core, valgrind
  places the address inside a live block ("N bytes inside a block of size S
  alloc'd"), and the 16 bytes run past that block's end (N + 16 > S).
- Qt's X11 connection sends requests whose padding bytes it leaves unset.
  Such a report passes only when writev() is handed unset (not
  unaddressable) bytes by libxcb, from a live block that libxcb allocated.
A read of a freed block, or of an address in no block, fails, whatever the
frame: that is what valgrind is here to find (a QString freed by a
coroutine's temporary and read by Qt afterwards). With Qt's debug symbols
installed the top frame names a source file instead of libQt6Core, and such
a report fails too.

Valgrind prints each distinct error once, with the first occurrence's
address; later errors whose top four frames are alike only add to its
count (and after 100 contexts it compares two frames). A read of a freed
string on exactly the frames of an earlier over-read would thus be counted
unseen. (Unset and unaddressable bytes handed to a system call are told
apart.) To keep that rare, QHash and QSet hash strings with Qt's plain code
(QT_HASH_SEED=0), not the AES-NI code that made most of those over-reads,
and a test with more than 100 contexts fails.
"""
import argparse
import concurrent.futures
import json
import os
import pathlib
import re
import subprocess
import sys
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent

# How much longer the tests' waits may last under valgrind than natively
# (tests/Support/TestTime.h): valgrind runs them twenty to fifty times slower.
TIME_SCALE = '30'


def tests(build, pattern, label):
    listing = subprocess.run(['ctest', '--test-dir', build, '--show-only=json-v1'],
                             check=True, capture_output=True, text=True).stdout
    for test in json.loads(listing)['tests']:
        if 'command' not in test or not re.search(pattern, test['name']):
            continue
        if not test['name'].startswith('Test'):
            continue  # checks that are scripts, not programs of ours
        env = {}
        properties = {prop['name']: prop['value'] for prop in test.get('properties', [])}
        if label and label not in properties.get('LABELS', []):
            continue
        for prop in test.get('properties', []):
            if prop['name'] == 'ENVIRONMENT':
                for item in prop['value']:
                    key, _, value = item.partition('=')
                    env[key] = value
        # In the folder ctest runs it in: what a test leaves behind (the
        # desktop's trash of a file it throws away) stays in the build tree.
        yield test['name'], test['command'], env, properties.get('WORKING_DIRECTORY')


CONTEXT = re.compile(r'^([\d,]+) errors in context ([\d,]+) of ([\d,]+):$')
SUMMARY = re.compile(r'^ERROR SUMMARY: ([\d,]+) errors from ([\d,]+) contexts')
LIVE_BLOCK = re.compile(r"^ Address 0x[0-9a-fA-F]+ is ([\d,]+) bytes inside a block of size ([\d,]+) alloc'd$")
THREAD = re.compile(r'^Thread \d+( \(.*\))?:$')


def number(text):
    return int(text.replace(',', ''))


def in_object(frame, name):
    """Whether a stack line names a function of the shared object name."""
    return re.match(r'^\s*(at|by) 0x[0-9a-fA-F]+: .* \(in \S*/' + re.escape(name) + r'\.so[.\d]*\)$', frame)


def parts(report):
    """The first line of a report, its stack, the line that places the
    address, and the stack that allocated the block."""
    if report and THREAD.match(report[0]):
        report = report[1:]
    if not report:
        return '', [], '', []
    where = next((i for i, line in enumerate(report) if line.startswith(' Address ')), len(report))
    allocated = report[where + 1:]
    return report[0], report[1:where], report[where] if where < len(report) else '', allocated


def over_read(report):
    """Whether one error report (its lines, without valgrind's prefix) is Qt
    reading 16 bytes that run past the end of a live block."""
    what, stack, address, _ = parts(report)
    if what != 'Invalid read of size 16' or not stack or not in_object(stack[0], 'libQt6Core'):
        return False
    block = LIVE_BLOCK.match(address)
    if not block:
        return False
    offset, size = number(block.group(1)), number(block.group(2))
    return offset < size < offset + 16


def unset_padding(report):
    """Whether one error report is Qt's X11 connection sending the unset
    padding bytes of a request: unset (not unaddressable) bytes that
    libxcb writes from its own output buffer, a live block it allocated."""
    what, stack, address, allocated = parts(report)
    # The first frame past valgrind's own malloc is the one that asked.
    allocator = next((frame for frame in allocated if not in_object(frame, 'vgpreload_memcheck-amd64-linux')), '')
    return (what == 'Syscall param writev(vector[...]) points to uninitialised byte(s)'
            and any(in_object(frame, 'libxcb') for frame in stack[:4])
            and LIVE_BLOCK.match(address) is not None
            and bool(in_object(allocator, 'libxcb')))


def judge(text):
    """Judges a valgrind log written with --show-error-list=yes.

    Returns (errors, harmless, faults): the number of errors valgrind
    counted that are not harmless (-1 when the log is not whole), the number
    that are (Qt's over-reads of live blocks, the X11 connection's unset
    padding), and the first lines of each context that fails."""
    lines = [re.sub(r'^==\d+== ?', '', line) for line in text.splitlines() if line.startswith('==')]
    summaries = [SUMMARY.match(line) for line in lines]
    summaries = [found for found in summaries if found]
    if not summaries:
        return -1, 0, ['no ERROR SUMMARY: valgrind or the test did not finish']
    total, contexts = number(summaries[-1].group(1)), number(summaries[-1].group(2))
    faults = []
    if any(line.startswith('More than ') and 'errors detected' in line for line in lines):
        faults.append('valgrind stopped recording errors in full detail (see the log)')
    counted, seen, harmless = 0, 0, 0
    i = 0
    while i < len(lines):
        found = CONTEXT.match(lines[i])
        if not found:
            i += 1
            continue
        count = number(found.group(1))
        report = []
        i += 1
        while i < len(lines) and lines[i] != '' and not CONTEXT.match(lines[i]) and not SUMMARY.match(lines[i]):
            report.append(lines[i])
            i += 1
        seen += 1
        counted += count
        if over_read(report) or unset_padding(report):
            harmless += count
        else:
            faults.append(f'{count} error(s): ' + ' | '.join(line.strip() for line in report[:6]))
    if seen != contexts or counted != total:
        faults.append(f'the log lists {seen} of {contexts} contexts, {counted} of {total} errors '
                      '(run valgrind with --show-error-list=yes)')
        return max(total - harmless, 1), harmless, faults
    return total - harmless, harmless, faults


def run(name, command, env, folder, logs):
    log = (logs / (name + '.log')).resolve()
    full_env = dict(os.environ, **env)
    # The regular expression engine's compiled code reads past the end of its
    # input sixteen bytes at a time, which is safe and which valgrind reports.
    full_env['QT_ENABLE_REGEXP_JIT'] = '0'
    # Qt's string hash with AES-NI reads 16 bytes at a time, past the end of
    # a short word: most of the over-reads judge() would pass. With a zero
    # seed QHash and QSet hash with Qt's plain code, which reads the string's
    # own bytes, so valgrind has fewer over-reads to judge and a read of a
    # freed string there is reported as such (see the module's notes).
    full_env.setdefault('QT_HASH_SEED', '0')
    # libjpeg-turbo's vectorised upsampling reads the edge rows of its own
    # buffers before it fills them; valgrind then counts every pixel of the
    # decoded picture, and all that is computed from them, as unset. Its
    # plain code decodes the same picture.
    full_env['JSIMD_FORCENONE'] = '1'
    # A test function reading a whole page with the recognition engine takes
    # valgrind far more than Qt Test's five minutes.
    full_env.setdefault('QTEST_FUNCTION_TIMEOUT', '3600000')
    # The tests' own waits for what they expect stretch as much.
    full_env.setdefault('LUMIO_TEST_TIME_SCALE', TIME_SCALE)
    valgrind = ['valgrind', '--tool=memcheck', '--num-callers=30', '--show-error-list=yes',
                '--suppressions=' + str(ROOT / 'tests' / 'valgrind.supp'), '--gen-suppressions=all',
                '--log-file=' + str(log)]
    started = time.monotonic()
    result = subprocess.run(valgrind + command, env=full_env, cwd=folder, capture_output=True, text=True,
                            timeout=3 * 3600)
    # The test's own output, for a test that failed under valgrind's pace.
    (logs / (name + '.out')).write_text(result.stdout + result.stderr)
    seconds = time.monotonic() - started
    errors, harmless, faults = judge(log.read_text(errors='replace'))
    return name, result.returncode, errors, harmless, faults, log, seconds


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('build', nargs='?')
    parser.add_argument('pattern', nargs='?', default='.')
    parser.add_argument('--label')
    parser.add_argument('--jobs', type=int, default=len(os.sched_getaffinity(0)))
    parser.add_argument('--judge', nargs='+', metavar='LOG')
    args = parser.parse_args()
    if args.judge:
        failed = 0
        for path in args.judge:
            errors, harmless, faults = judge(pathlib.Path(path).read_text(errors='replace'))
            print(f'{path}: {"ok" if errors == 0 and not faults else "ERRORS"} '
                  f'({errors} valgrind errors, {harmless} harmless)')
            for fault in faults[:5]:
                print('    ' + fault)
            failed += errors != 0 or bool(faults)
        return 1 if failed else 0
    if not args.build:
        parser.error('a build directory, or --judge with logs')
    logs = pathlib.Path(args.build) / 'valgrind'
    logs.mkdir(exist_ok=True)
    faulted = 0
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        futures = [pool.submit(run, *test, logs) for test in tests(args.build, args.pattern, args.label)]
        for future in concurrent.futures.as_completed(futures):
            name, code, errors, harmless, faults, log, seconds = future.result()
            state = 'ok' if errors == 0 and not faults and code == 0 else 'ERRORS' if errors or faults else 'failed'
            print(f'{name}: {state} (exit {code}, {errors} valgrind errors, {harmless} harmless, '
                  f'{seconds:.0f} s) {log}', flush=True)
            for fault in faults[:5]:
                print('    ' + fault, flush=True)
            faulted += state != 'ok'
    print(f'{faulted} test program(s) with errors or failures')
    return 1 if faulted else 0


if __name__ == '__main__':
    sys.exit(main())
