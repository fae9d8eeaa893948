#!/usr/bin/env python3
"""Tries the rule by which scripts/valgrind-tests.py passes or fails a test.

Two logs valgrind wrote, in valgrind/ beside this file:
- qt-over-read-of-live-block.log: TestRootView under valgrind, where Qt's
  string hash (AES-NI) reads 16 bytes from 18 bytes into a live block of 22,
  for QtSvg's style lookup. It passes.
- qt-read-of-freed-block.log: a small Qt program that deletes a 32-character
  QString and then calls QStringView::indexOf on a view of it; Qt reads 16
  bytes of the freed block. It fails.
- x11-unset-padding.log: TestWalkthrough on the X display, where libxcb
  hands writev() a request whose padding bytes are unset, from its own
  output buffer. It passes.
Each log is also altered line by line into the other reports the rules
must fail: an address in no block, a read inside a live block that does not
run past its end, a write, a read whose top frame is not Qt's, unaddressable
bytes or a freed block handed to writev(), a log without the list of
contexts, a log where valgrind stopped recording in full.
"""
import importlib.util
import pathlib
import re
import sys

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent.parent
spec = importlib.util.spec_from_file_location('valgrind_tests', ROOT / 'scripts' / 'valgrind-tests.py')
valgrind_tests = importlib.util.module_from_spec(spec)
spec.loader.exec_module(valgrind_tests)

LIVE = (HERE / 'valgrind' / 'qt-over-read-of-live-block.log').read_text()
FREED = (HERE / 'valgrind' / 'qt-read-of-freed-block.log').read_text()
PADDING = (HERE / 'valgrind' / 'x11-unset-padding.log').read_text()
ADDRESS = re.compile(r"Address (0x[0-9a-f]+) is 18 bytes inside a block of size 22 alloc'd")


def altered(text, pattern, replacement, count=0):
    changed, made = re.subn(pattern, replacement, text, count=count)
    assert made, f'the fixture has no {pattern!r}'
    return changed


CASES = [
    ('a 16-byte read by Qt past the end of a live block', LIVE, True),
    ('a 16-byte read by Qt of a freed block', FREED, False),
    ('a 16-byte read by Qt of an address in no block',
     altered(LIVE, ADDRESS.pattern, r"Address \1 is not stack'd, malloc'd or (recently) free'd"), False),
    ('a 16-byte read by Qt inside a live block, not past its end',
     altered(LIVE, ADDRESS.pattern, r"Address \1 is 2 bytes inside a block of size 22 alloc'd"), False),
    ('a 16-byte read by Qt that starts after a live block',
     altered(LIVE, ADDRESS.pattern, r"Address \1 is 2 bytes after a block of size 22 alloc'd"), False),
    ('a 16-byte write by Qt past the end of a live block',
     altered(LIVE, r'Invalid read of size 16', 'Invalid write of size 16'), False),
    ('an 8-byte read by Qt past the end of a live block',
     altered(LIVE, r'Invalid read of size 16', 'Invalid read of size 8'), False),
    ('a 16-byte read past the end of a live block by code not of Qt Core',
     altered(LIVE, r'\(in /usr/lib/x86_64-linux-gnu/libQt6Core\.so\.6\.4\.2\)\n(==\d+==    by 0x[0-9A-F]+: QSvgTinyDocument)',
             r'(in /usr/lib/x86_64-linux-gnu/libQt6Svg.so.6.4.2)\n\1'), False),
    ('a log without the list of contexts (no --show-error-list=yes)',
     altered(LIVE, r'==\d+== 1 errors in context 1 of 1:\n', ''), False),
    ('a log where valgrind stopped recording errors in full',
     altered(LIVE, r'(==\d+== HEAP SUMMARY:)',
             '==16244== More than 100 errors detected.  Subsequent errors\n'
             '==16244== will still be recorded, but in less detail than before.\n\\1', count=1), False),
    ('a log cut short (the test crashed valgrind)',
     LIVE[:LIVE.index('HEAP SUMMARY')], False),
    ('unset padding bytes libxcb writes from its own buffer', PADDING, True),
    ('unaddressable bytes libxcb writes',
     altered(PADDING, r'points to uninitialised byte\(s\)', 'points to unaddressable byte(s)'), False),
    ('unset bytes libxcb writes from a freed block',
     altered(PADDING, r"(Address 0x[0-9a-f]+ is [\d,]+ bytes inside a block of size [\d,]+) alloc'd",
             r"\1 free'd"), False),
    ('unset bytes libxcb writes from a block Qt allocated',
     altered(PADDING, r'xcb_connect_to_fd \(in /usr/lib/x86_64-linux-gnu/libxcb\.so\.1\.1\.0\)',
             'QXcbConnection::initializeScreens(bool) (in /usr/lib/x86_64-linux-gnu/libQt6XcbQpa.so.6.4.2)'), False),
]


def main():
    wrong = 0
    for label, text, passes in CASES:
        errors, harmless, faults = valgrind_tests.judge(text)
        judged = errors == 0 and not faults
        ok = judged == passes
        wrong += not ok
        print(f'{"ok" if ok else "WRONG"}: {label}: {"passes" if judged else "fails"} '
              f'({errors} errors, {harmless} harmless)')
        if not ok:
            for fault in faults:
                print('    ' + fault)
    print(f'{len(CASES)} reports judged, {wrong} wrongly.')
    return 1 if wrong else 0


if __name__ == '__main__':
    sys.exit(main())
