#!/usr/bin/env python3
"""Fails on a test file that would not keep to itself in a batch.

The test files of CoreTests and WidgetTests are compiled several to one
compiler run. Each one that registers its class (LUMIO_TEST_MAIN or
LUMIO_TEST_GUILESS_MAIN) keeps its code in a namespace of its own,
<Name>Tests for Test<Name>, with the registration inside it and the moc
include after it; otherwise a helper of one file could stand in, unseen, for
an overload of the same name in the next.
"""
import pathlib
import re
import sys

MAIN = re.compile(r'^LUMIO_TEST_(?:GUILESS_)?MAIN\((\w+)\)\s*$', re.M)


def problems(path):
    text = path.read_text(errors='replace')
    found = MAIN.search(text)
    if not found:
        return []
    name = found.group(1)
    line = text.count('\n', 0, found.start()) + 1
    if not name.startswith('Test'):
        return [f'{path}:{line}: the test class {name} is not named Test<Name>']
    space = name[len('Test'):] + 'Tests'
    opens = [m.start() for m in re.finditer(r'^namespace ' + space + r' \{$', text, re.M)]
    closes = [m.start() for m in re.finditer(r'^\} // namespace ' + space + r'$', text, re.M)]
    moc = text.find(f'#include "{name}.moc"')
    if not opens or not closes:
        return [f'{path}:{line}: keep the file\'s code in "namespace {space} {{ ... }} // namespace {space}"']
    if not any(o < found.start() for o in opens) or not any(c > found.start() for c in closes):
        return [f'{path}:{line}: {found.group(0).strip()} belongs inside namespace {space}']
    if moc < 0 or moc < max(closes):
        return [f'{path}:{line}: #include "{name}.moc" belongs after namespace {space}']
    return []


def main(roots):
    faults = [p for root in roots for f in sorted(pathlib.Path(root).rglob('*.cpp')) for p in problems(f)]
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
