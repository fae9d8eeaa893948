#!/usr/bin/env python3
"""Fails on a full expression that holds a co_await and builds a temporary
GCC 12 destroys twice.

GCC 12 (12.2 at -O0 and -O2 alike) destroys some temporaries of a full
expression twice when that expression suspends in a co_await: a lambda (its
captures: a QDateTime, a QString, a std::function made from it), a braced
temporary or initializer (`Options{a, b}`, `send(request, {})`,
`Agg agg{text, co_await x}`), a parenthesised aggregate (`Agg(a, b)`,
C++20, or `Agg const agg(a, co_await x)`) and the same built by a default
argument (`Options options = {}`) of a call that leaves it out. It does so
wherever the temporary stands in the full expression: inside the awaited
expression, before the co_await (`keepIf([now](...) {...}, co_await
loading)`) or after it. Ordinary call results, converting constructors, `T(x)`, `Agg()`, a named
lambda and a std::function made from a named lambda are not affected. Build
the value in a named local first (a statement of its own), then use the
local. See CONTRIBUTING.md, "Coroutines".

How it reads the code, and its limits:
- Comments, string literals and preprocessor lines are blanked first.
- A full expression is a statement of a block (up to its `;`, or up to a
  block it opens), or the condition or header of an if/while/for/switch/
  catch. A lambda body inside it is a block of its own: its statements
  are full expressions of their own, and what it holds is not counted for
  the expression around it. Declarators joined by commas
  (`auto a = x, b = co_await y;`) count as one expression, which can only
  give a false alarm.
- At the level of statements a `{` opens a block after `)`, `;`, `{`, `}`,
  `:`, `else`/`do`/`try`, the specifiers after a parameter list, a trailing
  return type and a class, enum or namespace head; after a lambda's
  introducer (and parameters) it opens the lambda's body anywhere; every
  other `{` starts a braced initializer. A variable declared with an
  elaborated type (`struct Options options{...}`) is taken for a class head.
- A parenthesised aggregate is told from a constructor call by the type's
  name alone: the aggregates are the structs, and classes whose members are
  all public, found in the folders given, that declare no constructor, inherit
  none and have no virtual function. A name that is an aggregate anywhere in
  those folders counts as one everywhere. Macros that open a class's body
  before its `public:` (Q_GADGET) are taken to declare static members only.
  Aggregates of other libraries (std::array; QPair is not one) are not
  known; neither are aliases of an aggregate (`using X = Agg;`) nor classes
  written by macros. `Agg()` (value initialization) is not flagged: GCC 12
  gets it right.
- A default argument is found by the function's name too: a declaration in
  the folders given whose parameter has a braced default (`= {}`,
  `= Options{}`) or a parenthesised aggregate one marks every call of that
  name (a member's through `.` or `->` as well) that passes as many
  arguments as the parameters before it, or fewer but no fewer than the
  parameters without a default. The default's type is not looked at, so a
  trivially destructible one (`LoopbackLimits`) is flagged too: pass a named
  value. A call's arguments are counted at its own level of brackets, not
  of angle brackets, so a template argument list with a comma inside the
  call (`f(QMap<int, int>())`) counts one argument too many; calls through
  a pointer to a function, a std::function or a macro are not known.

Every run first tries each row of SHAPES, the shapes that must fail and
those that must pass, and fails if any row is judged wrongly.
"""
import pathlib
import re
import sys


TOKENS = re.compile(r'(?P<pre>^[ \t]*\#(?:[^\n]*\\\n)*[^\n]*)'
                    r'|(?P<comment>//[^\n]*|/\*.*?(?:\*/|\Z))'
                    r'|(?<![\w])(?:u8|u|U|L)?R"(?P<delim>[^(\s]*)\((?P<raw>.*?)\)(?P=delim)"'
                    r'|(?P<string>"(?:\\.|[^"\\\n])*"|(?<![\w])(?:u8|u|U|L)?\'(?:\\.|[^\'\\\n])*\')',
                    re.M | re.S)


def blank(text):
    return re.sub(r'[^\n]', ' ', text)


def strip(text):
    """Blanks comments, preprocessor lines and the contents of string and
    character literals, keeping every line break, so offsets still give line
    numbers."""
    def replace(match):
        if match.group('raw') is not None:
            opening = match.group(0).index('"')
            return match.group(0)[:opening] + '""' + blank(match.group(0)[opening + 2:])
        if match.group('string') is not None:
            literal = match.group('string')
            opening = literal.index(literal[-1])
            return literal[:opening + 1] + blank(literal[opening + 1:-1]) + literal[-1]
        return blank(match.group(0))
    return TOKENS.sub(replace, text)


KEYWORDS_BEFORE_LAMBDA = {'return', 'co_return', 'co_yield', 'co_await', 'case', 'else', 'do'}
CONTROL = {'if', 'while', 'for', 'switch', 'catch'}
BLOCK_AFTER_WORD = {'else', 'do', 'try', 'const', 'override', 'final', 'noexcept', 'mutable', 'volatile'}
TRAILING_RETURN = re.compile(r'\)\s*(?:(?:const|volatile|noexcept|override|final|mutable|&&?)\s*)*->[^;{}()=]*$')
HEAD = re.compile(r'(?<!\w)(?:(?:class|struct|union|enum|namespace)\b[^=(){};]*|extern\s*"\s*")$')


class Frame:
    def __init__(self, kind, start, block_id=None, control=False, introducer=False):
        self.kind = kind            # 'block', 'lambda' (a lambda's body, also a block), '(', '[', 'init'
        self.start = start
        self.block_id = block_id    # for blocks
        self.stmt_start = start + 1
        self.control = control      # '(' of an if/while/for/switch/catch
        self.introducer = introducer  # '[' that opens a lambda
        self.pending_lambda = None  # position of a lambda introducer whose body comes next

    def is_block(self):
        return self.kind in ('block', 'lambda')


def previous(text, i):
    """The last character before i that is not blank, and the word ending
    there (if any)."""
    j = i - 1
    while j >= 0 and text[j].isspace():
        j -= 1
    if j < 0:
        return '', ''
    k = j
    while k >= 0 and (text[k].isalnum() or text[k] == '_'):
        k -= 1
    word = text[k + 1:j + 1]
    return text[j], (word if word and not word[0].isdigit() else '')


def parse(text):
    """Splits the blanked text into full expressions.

    Returns (owner, segments, lambdas, braces): owner[i] is the block that
    position i belongs to (nested blocks' contents belong to them, their
    braces to the block around them); a segment is (block, start, end); lambdas
    and braces are the positions of lambda introducers and braced
    initializers, each with the block it belongs to."""
    n = len(text)
    owner = [0] * n
    segments = []
    lambdas, braces = [], []
    root = Frame('block', -1, block_id=0)
    stack = [root]
    next_id = 1

    blocks = [root]  # the blocks among the frames, innermost last

    def cut(frame, end):
        if frame.stmt_start < end:
            segments.append((frame.block_id, frame.stmt_start, end))
        frame.stmt_start = end

    i = 0
    while i < n:
        c = text[i]
        top = stack[-1]
        owner[i] = blocks[-1].block_id
        if c == '(':
            prev, word = previous(text, i)
            control = top.is_block() and word in CONTROL
            stack.append(Frame('(', i, control=control))
        elif c == '[':
            prev, word = previous(text, i)
            attribute = text.startswith('[[', i) or (prev == '[' and top.kind == '[' and top.start == i - 1)
            if word:
                introducer = word in KEYWORDS_BEFORE_LAMBDA
            else:
                introducer = prev not in (')', ']', '>', '}') and not attribute
            if text.startswith('[[', i):
                introducer = False
            stack.append(Frame('[', i, introducer=introducer))
        elif c == '{':
            prev, word = previous(text, i)
            if top.pending_lambda is not None:
                kind = 'lambda'
                lambdas.append((blocks[-1].block_id, top.pending_lambda))
                top.pending_lambda = None
            elif top.is_block():
                tail = text[top.stmt_start:i]
                if prev in ('', ';', '{', '}', ':', ')', '"') or word in BLOCK_AFTER_WORD:
                    kind = 'block'
                elif TRAILING_RETURN.search(tail) or HEAD.search(tail):
                    kind = 'block'
                else:
                    kind = 'init'
            else:
                kind = 'init'
            if kind == 'init':
                braces.append((blocks[-1].block_id, i))
                stack.append(Frame('init', i))
            else:
                if kind == 'block' and top.is_block():
                    cut(top, i)
                stack.append(Frame(kind, i, block_id=next_id))
                blocks.append(stack[-1])
                next_id += 1
        elif c in ')]}':
            if len(stack) > 1:
                frame = stack.pop()
                parent = stack[-1]
                if frame.is_block():
                    blocks.pop()
                    cut(frame, i)
                    owner[i] = blocks[-1].block_id
                    if frame.kind == 'block' and parent.is_block():
                        parent.stmt_start = i + 1
                elif frame.kind == '[' and frame.introducer:
                    parent.pending_lambda = frame.start
                elif frame.kind == '(' and frame.control:
                    cut(parent, i + 1)
        elif c == ';':
            if top.is_block():
                cut(top, i)
                top.stmt_start = i + 1
            top.pending_lambda = None
        i += 1
    for frame in stack:
        if frame.is_block():
            cut(frame, n)
    return owner, segments, lambdas, braces


CLASS_HEAD = re.compile(r'\b(struct|class)\s+(?:\[\[[^\]]*\]\]\s*)?(?:alignas\s*\([^)]*\)\s*)?(\w+)\s*'
                        r'(?:<[^;{}()]*>\s*)?(final\s*)?(:[^;{}]*)?\{')


def matching(text, start):
    """The position of the bracket that closes the one at start (a brace or
    a parenthesis), or the end of the text."""
    opening = text[start]
    closing = '}' if opening == '{' else ')'
    depth = 0
    for j in range(start, len(text)):
        if text[j] == opening:
            depth += 1
        elif text[j] == closing:
            depth -= 1
            if depth == 0:
                return j
    return len(text)


def own_level(body):
    """The body with the contents of nested braces blanked."""
    out, depth = [], 0
    for c in body:
        if c == '}':
            depth -= 1
        out.append(c if depth == 0 or c == '\n' else ' ')
        if c == '{':
            depth += 1
    return ''.join(out)


def aggregates_in(text):
    """Names of the aggregate classes defined in the blanked text."""
    found = set()
    for match in CLASS_HEAD.finditer(text):
        keyword, name, bases = match.group(1), match.group(2), match.group(4) or ''
        if name in ('final',):
            continue
        open_brace = match.end() - 1
        body = own_level(text[open_brace + 1:matching(text, open_brace)])
        if re.search(r'\b(virtual|private|protected)\b', bases):
            continue
        if keyword == 'class':
            # Macros such as Q_GADGET may open the body: they declare static
            # members only, which leave a class an aggregate.
            opening = re.match(r'(?:\s*[A-Z][A-Z0-9_]*\b(?:\s*\([^()]*\))?\s*;?)*\s*public\s*:', body)
            if not opening or re.search(r'\b(private|protected)\s*:', body[opening.end():]):
                continue
        if re.search(r'(?<![\w~])' + name + r'\s*\(', body):
            continue  # a constructor of its own
        if re.search(r'\busing\s+(?:\w+::)*(\w+)\s*(?:<[^;]*>)?\s*::\s*\1\s*;', body):
            continue  # inherited constructors
        if re.search(r'\b(virtual|override|Q_OBJECT)\b', body):
            continue
        found.add(name)
    return found


def aggregate_pattern(names):
    if not names:
        return None
    alternatives = '|'.join(sorted(map(re.escape, names)))
    # Agg(a, ...), ns::Agg<T>(a, ...) or Agg name(a, ...); not obj.Agg( or
    # p->Agg(, and not Agg() (value initialization).
    return re.compile(r'(?<![\w.~])(?<!->)(?:\w+\s*::\s*)*\b(' + alternatives + r')\s*(?:<[^;(){}]*>)?\s*'
                      r'(?:(?:const|volatile)\b\s*)*(?:[A-Za-z_]\w*\s*)?\(\s*[^\s)]')


def parts(text, angles=False):
    """The comma-separated parts of text at its own level of brackets (and of
    angle brackets when angles is set); none for a blank text."""
    opening, closing = ('([{<', ')]}>') if angles else ('([{', ')]}')
    found, depth, start = [], 0, 0
    for j, c in enumerate(text):
        if c in opening:
            depth += 1
        elif c in closing:
            depth -= 1
        elif c == ',' and depth == 0:
            found.append(text[start:j])
            start = j + 1
    found.append(text[start:])
    return [] if len(found) == 1 and not found[0].strip() else found


NAMED_PARENS = re.compile(r'(?<![\w~])([A-Za-z_]\w*)\s*(?:<[^;(){}]*>)?\s*\(')
DEFAULT = re.compile(r'(?<![=!<>+\-*/%&|^])=(?!=)\s*(.*)$', re.S)
BRACED = re.compile(r'(?:\{|(?:\w+\s*::\s*)*\w+\s*(?:<[^;(){}]*>)?\s*\{)')
NOT_FUNCTIONS = CONTROL | KEYWORDS_BEFORE_LAMBDA | {'sizeof', 'decltype', 'alignof', 'noexcept', 'static_assert'}


def defaults_in(text, pattern):
    """The functions of the blanked text with a default argument that builds
    a braced temporary or a parenthesised aggregate (`Options options = {}`,
    `= Options{}`, `= Agg(a, b)`), which a call that leaves it out builds in
    the caller's full expression: name -> [(required, first)], the number of
    parameters without a default and the index of the first such default,
    one pair a declaration."""
    found = {}
    for match in NAMED_PARENS.finditer(text):
        name = match.group(1)
        if name in NOT_FUNCTIONS:
            continue
        open_paren = match.end() - 1
        params = parts(text[open_paren + 1:matching(text, open_paren)], angles=True)
        required, first = 0, None
        for index, param in enumerate(params):
            default = DEFAULT.search(param)
            if not default:
                required += 1
                continue
            value = default.group(1).strip()
            if first is None and (BRACED.match(value) or (pattern and pattern.match(value))):
                first = index
        if first is not None:
            found.setdefault(name, set()).add((required, first))
    return found


def default_temporaries(own, defaults):
    """The first call in own that leaves out a default argument building a
    temporary (see defaults_in), or None."""
    for match in NAMED_PARENS.finditer(own):
        overloads = defaults.get(match.group(1))
        if not overloads:
            continue
        open_paren = match.end() - 1
        given = len(parts(own[open_paren + 1:matching(own, open_paren)]))
        if any(required <= given <= first for required, first in overloads):
            return match.group(1)
    return None


def faults_in(text, pattern, defaults, label):
    """The faulty co_await expressions of one blanked source text; pattern
    finds the parenthesised aggregates (see aggregate_pattern), defaults names
    the functions whose default arguments build temporaries (see
    defaults_in)."""
    if 'co_await' not in text:
        return []
    owner, segments, lambdas, braces = parse(text)
    faults = []
    for block_id, start, end in segments:
        if 'co_await' not in text[start:end]:
            continue
        own = ''.join(ch if owner[k] == block_id or ch == '\n' else ' ' for k, ch in enumerate(text[start:end], start))
        awaits = [m.start() for m in re.finditer(r'\bco_await\b', own)]
        if not awaits:
            continue
        what = []
        if any(b == block_id and start <= p < end for b, p in lambdas):
            what.append('a lambda')
        if any(b == block_id and start <= p < end for b, p in braces):
            what.append('a braced temporary')
        found = pattern.search(own) if pattern else None
        if found:
            what.append(f'a parenthesised aggregate ({found.group(1)})')
        called = default_temporaries(own, defaults)
        if called:
            what.append(f'a default argument building a temporary ({called})')
        if what:
            line = text.count('\n', 0, start + awaits[0]) + 1
            faults.append(f'{label}:{line}: {" and ".join(what)} in the full expression of a co_await: '
                          + ' '.join(own.split())[:160])
    return faults


# The table every run tries first. PREAMBLE declares the types the rows use;
# each row is the body of a coroutine. A row that must fail names what the
# check is to find in it.
PREAMBLE = '''
struct Agg { QString text; int count = 0; };
template <typename T> struct Pair { T first; T second; };
namespace Lumio { struct Options : Base { QDateTime when; }; }
class Conv { public: Conv(const QString &text); QString m_text; };
class Open { public: QString text; };
struct Guarded { Guarded(const QString &text); QString text; };
struct Derived : Agg { using Agg::Agg; };
class Gadget { Q_GADGET public: QString text; int count = 0; };
class Hidden { Q_GADGET public: explicit Hidden(const QString &text); private: QString m_text; };
QCoro::Task<int> sendWith(const QString &text, Agg options = {});
QCoro::Task<int> sendNamed(const QMap<QString, int> &map, const Agg &options = Agg{}, int tries = 3);
QCoro::Task<int> sendMade(const QString &text, Agg options = Agg(text, 1));
QCoro::Task<int> sendPlain(const QString &text, int count = 0, QString name = QString(), Agg options = Agg());
'''

SHAPES = [
    # Must fail: lambdas, braced temporaries and parenthesised aggregates
    # inside the awaited expression.
    ('a lambda', 'const auto cookies = co_await QtConcurrent::run(&m_pool, [this, now]() {\n'
                 '    return m_vault.load(now);\n});'),
    ('a lambda', 'co_await [this]() -> QCoro::Task<> { co_await reload(); }();'),
    ('a lambda', 'co_await run([now] { return now; });'),
    ('a lambda', 'co_await run([now]() mutable { return now; });'),
    ('a braced temporary', 'const auto answer = co_await send(request, {}, timeout);'),
    ('a braced temporary', 'co_await send(Agg{text, 1});'),
    ('a braced temporary', 'co_await send(Agg{});'),
    ('a parenthesised aggregate', 'co_await send(Agg(text, 1));'),
    ('a parenthesised aggregate', 'co_await send(Lumio::Options(base, now));'),
    ('a parenthesised aggregate', 'co_await send(Pair<int>(1, 2));'),
    ('a parenthesised aggregate', 'co_await send(Open(text));'),
    ('a parenthesised aggregate', 'for (const QString &line : co_await lines(Agg(text, 1)))\n    use(line);'),
    # Must fail: the same before the co_await, after it, or initializing a
    # named value in the same full expression.
    ('a lambda', 'const auto kept = keepIf([now](const QNetworkCookie &cookie) {\n'
                 '    return cookie.expirationDate() > now;\n}, co_await loading);'),
    ('a lambda', 'const auto sorted = sortBy(co_await loading,\n'
                 '                             [](const QString &a, const QString &b) { return a < b; });'),
    ('a lambda', 'if (keepIf([now](int x) { return x > 0; }, co_await loading)) {\n    use(now);\n}'),
    ('a braced temporary', 'const auto merged = merge(Agg{text, 1}, co_await loading);'),
    ('a braced temporary', 'Agg agg{text, co_await loading};'),
    ('a braced temporary', 'Agg agg = {text, co_await loading};'),
    ('a braced temporary', 'co_return Agg{text, co_await loading};'),
    ('a parenthesised aggregate', 'const auto merged = merge(Agg(text, 1), co_await loading);'),
    ('a parenthesised aggregate', 'const auto merged = merge(co_await loading, Agg(text, 1));'),
    ('a parenthesised aggregate', 'Agg agg(text, co_await loading);'),
    ('a parenthesised aggregate', 'const auto merged =\n    merge(Lumio::Options(base, now),\n          co_await loading);'),
    ('a parenthesised aggregate', "const auto sent = co_await send(text + u'|' + name, Agg(text, 1));"),
    # Must fail: the same built by a default argument of a call in the full
    # expression, with the type qualified after or before the declared name,
    # and an aggregate whose body opens with a macro.
    ('a default argument building a temporary', 'co_await sendWith(text);'),
    ('a default argument building a temporary', 'const int sent = co_await sendNamed(map);'),
    ('a default argument building a temporary', 'const int sent = co_await m_client->sendMade(text);'),
    ('a default argument building a temporary', 'const auto merged = merge(sendWith(text), co_await loading);'),
    ('a parenthesised aggregate', 'Agg const agg(text, co_await loading);'),
    ('a parenthesised aggregate', 'const Agg agg(text, co_await loading);'),
    ('a parenthesised aggregate', 'Lumio::Options const volatile options(base, co_await loading);'),
    ('a braced temporary', 'const Agg agg{text, co_await loading};'),
    ('a braced temporary', 'Agg const agg{text, co_await loading};'),
    ('a parenthesised aggregate', 'co_await send(Gadget(text, 1));'),
    # Must pass: ordinary call results, converting constructors, T(x),
    # value initialization, a named lambda, a std::function made from a
    # named lambda, and shapes in other full expressions.
    (None, 'PageResult result = co_await open(*page, m_config.dashboardURL(), generation);'),
    (None, 'co_await reply(makeRequest(url), now());'),
    (None, 'co_await send(Conv(text));'),
    (None, 'co_await send(Guarded(text));'),
    (None, 'co_await send(Derived(text));'),
    (None, 'co_await send(QString(text));'),
    (None, 'co_await QFuture<void>(future);'),
    (None, 'co_await QCoro::sleepFor(std::chrono::seconds(testDelaySeconds));'),
    (None, 'co_await send(Agg());'),
    (None, 'const auto load = [this, now]() { return m_vault.load(now); };\n'
           'QFuture<QList<QNetworkCookie>> loading = QtConcurrent::run(&m_writes, load);\n'
           'const QList<QNetworkCookie> stored = co_await loading;'),
    (None, 'const auto load = [this, now]() { return m_vault.load(now); };\n'
           'co_await runJob(load);'),
    (None, 'const auto load = [this, now]() { return m_vault.load(now); };\n'
           'co_await runJob(std::function<QString()>(load));'),
    (None, 'const Agg agg{text, 1};\nco_await send(agg);'),
    (None, 'const Agg agg(text, 1);\nco_await send(agg);'),
    (None, 'if (std::any_of(xs.begin(), xs.end(), [](int x) { return x > 0; }))\n    co_await reload();'),
    (None, 'if (co_await ready()) {\n    use({1, 2});\n    use(Agg(text, 1));\n}'),
    (None, 'while (co_await ready())\n    use(Agg{text, 1});'),
    (None, 'const auto step = [this]() -> QCoro::Task<> {\n    const auto r = co_await open(page, url());\n'
           '    use(r);\n};'),
    (None, 'QCoro::connect(start(), this, [this](int x) { use(x); });'),
    (None, 'co_await m_steps[index](page);'),
    (None, 'co_await model.Agg(text);'),
    (None, 'co_await holder->Agg(text);'),
    (None, '[[maybe_unused]] const auto r = co_await open(page, url());'),
    (None, 'co_await log(QStringLiteral("[x]() { Agg(a, b); }"));'),
    (None, "co_await log(text + u'{' + QLatin1Char('[') + u8R\"x(Agg(a, b) {})x\");"),
    (None, '// co_await run([now] { return now; });\nco_await reload();'),
    (None, 'do {\n    use(Agg{text, 1});\n} while (co_await more());'),
    (None, 'co_return co_await authorizationGranted();'),
    (None, 'co_await sendWith(text, options);'),
    (None, 'const int sent = co_await sendNamed(map, options);'),
    (None, 'co_await sendPlain(text);'),
    (None, 'auto sending = sendWith(text);\nco_await std::move(sending);'),
    (None, 'co_await send(Hidden(text));'),
]


def try_shapes():
    """Judges every row of SHAPES; returns the rows judged wrongly."""
    preamble = strip(PREAMBLE)
    pattern = aggregate_pattern(aggregates_in(preamble))
    defaults = defaults_in(preamble, pattern)
    wrong = []
    for number, (expected, code) in enumerate(SHAPES, 1):
        source = strip(PREAMBLE + 'QCoro::Task<> Shapes::row()\n{\n' + code + '\n}\n')
        faults = faults_in(source, pattern, defaults, 'row')
        label = ' '.join(code.split())
        if expected is None and faults:
            wrong.append(f'shape {number} must pass but fails: {label}\n    {faults[0]}')
        elif expected is not None and not any(expected in fault for fault in faults):
            wrong.append(f'shape {number} must fail with {expected} but '
                         + (f'fails otherwise: {faults[0]}' if faults else f'passes: {label}'))
    return wrong


def main(roots):
    wrong = try_shapes()
    for row in wrong:
        print(row)
    print(f'{len(SHAPES)} shapes tried, {len(wrong)} judged wrongly.')
    sources = []
    for root in roots:
        for path in sorted(pathlib.Path(root).rglob('*')):
            if path.suffix in ('.cpp', '.h') and path.is_file():
                sources.append((path, strip(path.read_text(encoding='utf-8'))))
    aggregates = set()
    for _, text in sources:
        aggregates |= aggregates_in(text)
    pattern = aggregate_pattern(aggregates)
    defaults = {}
    for _, text in sources:
        for name, overloads in defaults_in(text, pattern).items():
            defaults.setdefault(name, set()).update(overloads)
    faults = []
    awaits = 0
    for path, text in sources:
        awaits += len(re.findall(r'\bco_await\b', text))
        faults += faults_in(text, pattern, defaults, str(path))
    for fault in faults:
        print(fault)
    print(f'{awaits} co_await expressions read, {len(aggregates)} aggregate types known, '
          f'{len(defaults)} functions whose default arguments build temporaries.')
    if faults:
        print(f'{len(faults)} full expression(s) to rewrite with named locals (see CONTRIBUTING.md).')
    return 1 if faults or wrong else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
