#!/usr/bin/env python3
"""Fails on a co_await expression that builds a lambda or a braced temporary.

GCC 12 destroys such temporaries twice when the expression suspends: a
lambda's captures (a QDateTime, a QString, a std::function made from it) and
the members of a braced aggregate are freed once too often, and the heap is
corrupted. Build the lambda, the aggregate or the awaited future or task in
a named local first, then await the local.
"""
import pathlib
import re
import sys


def strip(text):
    """Blanks comments and the contents of string and character literals,
    keeping every line break, so offsets still give line numbers."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith('//', i):
            j = text.find('\n', i)
            j = n if j < 0 else j
            out.append(' ' * (j - i))
            i = j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r'[^\n]', ' ', text[i:j]))
            i = j
        elif text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == '_')):
            k = text.find('(', i)
            delim = ')' + text[i + 2:k] + '"'
            j = text.find(delim, k)
            j = n if j < 0 else j + len(delim)
            out.append('""' + re.sub(r'[^\n]', ' ', text[i + 2:j]))
            i = j
        elif c in '"\'' and not (c == "'" and i > 0 and text[i - 1].isalnum()):
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == '\\' else 1
            out.append(c + ' ' * (min(j, n) - i - 1) + (c if j < n else ''))
            i = j + 1
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def awaited_expression(text, start):
    depth, j = 0, start
    while j < len(text):
        c = text[j]
        if c in '([{':
            depth += 1
        elif c in ')]}':
            depth -= 1
            if depth < 0:
                break
        elif c == ';' and depth == 0:
            break
        j += 1
    return text[start:j]


LAMBDA = re.compile(r'\[[^\[\]]*\]\s*(\(|\{|mutable\b|->)')
BRACED = re.compile(r'\{')


def check(path):
    text = strip(path.read_text(encoding='utf-8'))
    faults = []
    for match in re.finditer(r'\bco_await\b', text):
        expression = awaited_expression(text, match.end())
        what = None
        if LAMBDA.search(expression):
            what = 'a lambda'
        elif BRACED.search(expression):
            what = 'a braced temporary'
        if what:
            line = text.count('\n', 0, match.start()) + 1
            faults.append(f'{path}:{line}: {what} inside a co_await expression: '
                          + ' '.join(expression.split())[:120])
    return faults


def main(roots):
    faults = []
    for root in roots:
        for path in sorted(pathlib.Path(root).rglob('*')):
            if path.suffix in ('.cpp', '.h') and path.is_file():
                faults += check(path)
    for fault in faults:
        print(fault)
    if faults:
        print(f'{len(faults)} co_await expression(s) to rewrite with named locals (see CONTRIBUTING.md).')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
