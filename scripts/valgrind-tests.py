#!/usr/bin/env python3
"""Runs the tests of a build tree under valgrind's memcheck, several at once.

Usage: valgrind-tests.py BUILD_DIR [REGEX] [--label LABEL] [--jobs N]
Run it inside scripts/test-session.sh for the tests that need a display, a
session bus or the Secret Service. Prints one line per test program and the
first errors of each one that valgrind faulted; exits 1 when any did.
"""
import argparse
import concurrent.futures
import json
import os
import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent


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
        yield test['name'], test['command'], env


def run(name, command, env, logs):
    log = logs / (name + '.log')
    full_env = dict(os.environ, **env)
    # The regular expression engine's compiled code reads past the end of its
    # input sixteen bytes at a time, which is safe and which valgrind reports.
    full_env['QT_ENABLE_REGEXP_JIT'] = '0'
    # libjpeg-turbo's vectorised upsampling reads the edge rows of its own
    # buffers before it fills them; valgrind then counts every pixel of the
    # decoded picture, and all that is computed from them, as unset. Its
    # plain code decodes the same picture.
    full_env['JSIMD_FORCENONE'] = '1'
    # A test function reading a whole page with the recognition engine takes
    # valgrind far more than Qt Test's five minutes.
    full_env.setdefault('QTEST_FUNCTION_TIMEOUT', '3600000')
    valgrind = ['valgrind', '--tool=memcheck', '--error-exitcode=99', '--num-callers=30',
                '--suppressions=' + str(ROOT / 'tests' / 'valgrind.supp'), '--gen-suppressions=all',
                '--log-file=' + str(log)]
    result = subprocess.run(valgrind + command, env=full_env, capture_output=True, text=True, timeout=3600)
    # The test's own output, for a test that failed under valgrind's pace.
    (logs / (name + '.out')).write_text(result.stdout + result.stderr)
    text = log.read_text(errors='replace')
    errors = re.search(r'ERROR SUMMARY: (\d+) errors', text)
    count = int(errors.group(1)) if errors else -1
    return name, result.returncode, count, log


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('build')
    parser.add_argument('pattern', nargs='?', default='.')
    parser.add_argument('--label')
    parser.add_argument('--jobs', type=int, default=len(os.sched_getaffinity(0)))
    args = parser.parse_args()
    logs = pathlib.Path(args.build) / 'valgrind'
    logs.mkdir(exist_ok=True)
    faulted = 0
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        futures = [pool.submit(run, n, c, e, logs) for n, c, e in tests(args.build, args.pattern, args.label)]
        for future in concurrent.futures.as_completed(futures):
            name, code, count, log = future.result()
            state = 'ok' if count == 0 and code == 0 else 'ERRORS' if count > 0 else 'failed'
            print(f'{name}: {state} (exit {code}, {count} valgrind errors) {log}', flush=True)
            faulted += state != 'ok'
    print(f'{faulted} test program(s) with errors or failures')
    return 1 if faulted else 0


if __name__ == '__main__':
    sys.exit(main())
