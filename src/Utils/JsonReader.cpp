#include "Utils/JsonReader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <string_view>
#include <unordered_map>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include <simdjson.h>

#include "Utils/JsonWriter.h"

namespace Lumio::JsonReader {

namespace {

constexpr int maxDepth = 512;

// Bytes that end the quick scan of a string: the closing quote, an escape,
// a control character or the start of a multi-byte sequence.
constexpr std::array<bool, 256> stopTable = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 0x20; ++c)
        table[c] = true;
    for (int c = 0x80; c < 0x100; ++c)
        table[c] = true;
    table['"'] = table['\\'] = true;
    return table;
}();

// The character of each one-letter escape by its letter; 0 for any other
// byte (a table rather than a switch: screen text mixes its escapes).
constexpr std::array<char16_t, 256> shortEscapes = [] {
    std::array<char16_t, 256> table{};
    table['"'] = u'"';
    table['\\'] = u'\\';
    table['/'] = u'/';
    table['b'] = u'\b';
    table['f'] = u'\f';
    table['n'] = u'\n';
    table['r'] = u'\r';
    table['t'] = u'\t';
    return table;
}();

// Whether a character has a one-letter escape.
constexpr bool hasShortEscape(char32_t code)
{
    return code == u'\b' || code == u'\f' || code == u'\n' || code == u'\r' || code == u'\t';
}

// The first byte at or after p that ends a plain run of a string.
const char *findStop(const char *p, const char *end)
{
#ifdef __SSE2__
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i space = _mm_set1_epi8(0x20);
    while (end - p >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        // As signed bytes, control characters and non-ASCII bytes are both below a space.
        const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)),
                                          _mm_cmplt_epi8(bytes, space));
        if (const int mask = _mm_movemask_epi8(hits))
            return p + __builtin_ctz(unsigned(mask));
        p += 16;
    }
#endif
    while (p < end && !stopTable[static_cast<unsigned char>(*p)])
        ++p;
    return p;
}

// Copies plain ASCII bytes from p to out as UTF-16 units up to the first
// byte that ends a plain run, a whole block at a time; both step past what
// they copied. Stores a whole block, so out has a block of room to spare.
using CopyPlain = void (*)(const char *&p, char16_t *&out, const char *end);

void copyPlainBlocks(const char *&p, char16_t *&out, const char *end)
{
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i space = _mm_set1_epi8(0x20);
    while (end - p >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out), _mm_unpacklo_epi8(bytes, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 8), _mm_unpackhi_epi8(bytes, zero));
        const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)),
                                          _mm_cmplt_epi8(bytes, space));
        if (const int mask = _mm_movemask_epi8(hits)) {
            const int plain = __builtin_ctz(unsigned(mask));
            p += plain;
            out += plain;
            return;
        }
        p += 16;
        out += 16;
    }
#else
    Q_UNUSED(p);
    Q_UNUSED(out);
    Q_UNUSED(end);
#endif
}

#if defined(__x86_64__) && defined(__GNUC__)
// The same, 32 bytes a step, on processors that have AVX2.
__attribute__((target("avx2"))) void copyPlainBlocksWide(const char *&p, char16_t *&out, const char *end)
{
    const __m256i quote = _mm256_set1_epi8('"');
    const __m256i backslash = _mm256_set1_epi8('\\');
    const __m256i space = _mm256_set1_epi8(0x20);
    while (end - p >= 32) {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(out), _mm256_cvtepu8_epi16(_mm256_castsi256_si128(bytes)));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(out + 16),
                            _mm256_cvtepu8_epi16(_mm256_extracti128_si256(bytes, 1)));
        const __m256i hits = _mm256_or_si256(
            _mm256_or_si256(_mm256_cmpeq_epi8(bytes, quote), _mm256_cmpeq_epi8(bytes, backslash)),
            _mm256_cmpgt_epi8(space, bytes));
        if (const unsigned mask = unsigned(_mm256_movemask_epi8(hits))) {
            const int plain = __builtin_ctz(mask);
            p += plain;
            out += plain;
            return;
        }
        p += 32;
        out += 32;
    }
    copyPlainBlocks(p, out, end);
}
#endif

const CopyPlain copyPlain = [] {
#if defined(__x86_64__) && defined(__GNUC__)
    if (__builtin_cpu_supports("avx2"))
        return &copyPlainBlocksWide;
#endif
    return &copyPlainBlocks;
}();

// Where the bytes of a block of 64 a check looks at lie, a bit each.
struct BlockMasks
{
    quint64 backslashes = 0;
    quint64 quotes = 0;
    quint64 slashes = 0;
    quint64 controls = 0;
    quint64 nonAscii = 0;
    quint64 escapeLetters = 0; // the letters of the one-letter escapes
    quint64 us = 0;
};

using ReadBlockMasks = BlockMasks (*)(const char *p);

#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target("avx2"))) BlockMasks blockMasksWide(const char *p)
{
    const __m256i backslash = _mm256_set1_epi8('\\');
    const __m256i quote = _mm256_set1_epi8('"');
    const __m256i slash = _mm256_set1_epi8('/');
    const __m256i lastControl = _mm256_set1_epi8(0x1F);
    const __m256i u = _mm256_set1_epi8('u');
    BlockMasks masks;
    for (int half = 0; half < 2; ++half) {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p + 32 * half));
        const int shift = 32 * half;
        masks.backslashes |= quint64(quint32(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, backslash)))) << shift;
        masks.quotes |= quint64(quint32(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, quote)))) << shift;
        masks.slashes |= quint64(quint32(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, slash)))) << shift;
        const __m256i control = _mm256_cmpeq_epi8(_mm256_min_epu8(bytes, lastControl), bytes);
        masks.controls |= quint64(quint32(_mm256_movemask_epi8(control))) << shift;
        masks.nonAscii |= quint64(quint32(_mm256_movemask_epi8(bytes))) << shift;
        masks.us |= quint64(quint32(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, u)))) << shift;
        __m256i letters = _mm256_or_si256(_mm256_cmpeq_epi8(bytes, quote), _mm256_cmpeq_epi8(bytes, backslash));
        letters = _mm256_or_si256(letters, _mm256_cmpeq_epi8(bytes, slash));
        for (const char letter : {'b', 'f', 'n', 'r', 't'})
            letters = _mm256_or_si256(letters, _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(letter)));
        masks.escapeLetters |= quint64(quint32(_mm256_movemask_epi8(letters))) << shift;
    }
    return masks;
}
#endif

// Without AVX2 the check goes byte by byte.
const ReadBlockMasks readBlockMasks = [] {
#if defined(__x86_64__) && defined(__GNUC__)
    if (__builtin_cpu_supports("avx2"))
        return &blockMasksWide;
#endif
    return ReadBlockMasks(nullptr);
}();

// The bytes of a block that backslashes escape, from where its backslashes
// lie and whether a backslash at the end of the block before escapes its
// first byte (carried, updated for the next block). A run of backslashes
// escapes every second byte of it and, when its length is odd, the byte
// after it.
quint64 escapedBytes(quint64 backslashes, quint64 &carried)
{
    constexpr quint64 evenBits = 0x5555555555555555ULL;
    backslashes &= ~carried;
    const quint64 followsEscape = backslashes << 1 | carried;
    const quint64 oddStarts = backslashes & ~evenBits & ~followsEscape;
    quint64 evenStarts = 0;
    carried = __builtin_add_overflow(oddStarts, backslashes, &evenStarts) ? 1 : 0;
    return (evenBits ^ (evenStarts << 1)) & followsEscape;
}

// The four hex digits at p, if there are four.
bool readHex4(const char *p, const char *end, char32_t &code)
{
    if (end - p < 4)
        return false;
    code = 0;
    for (int i = 0; i < 4; ++i) {
        const char c = p[i];
        code <<= 4;
        if (c >= '0' && c <= '9')
            code |= char32_t(c - '0');
        else if (c >= 'a' && c <= 'f')
            code |= char32_t(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            code |= char32_t(c - 'A' + 10);
        else
            return false;
    }
    return true;
}

// Whether the four digits at p of the escape of code are what our writer
// writes: only control characters without a short escape, as 00 and two
// lower-case digits.
bool hexAsWritten(const char *p, char32_t code)
{
    constexpr char hex[] = "0123456789abcdef";
    if (code >= 0x20 || hasShortEscape(code))
        return false;
    return p[0] == '0' && p[1] == '0' && p[2] == hex[code >> 4] && p[3] == hex[code & 15];
}

class Parser
{
public:
    explicit Parser(QByteArrayView text) : m_begin(text.data()), m_p(text.data()), m_end(text.data() + text.size()) {}

    Result<JsonNode> run()
    {
        skipSpace();
        JsonNode value;
        if (!parseValue(value, 0))
            return failure();
        skipSpace();
        if (m_p != m_end) {
            fail("data after the value");
            return failure();
        }
        return value;
    }

    // The string literal at the start of the text.
    bool runString(QString &text)
    {
        if (m_p == m_end || *m_p != '"')
            return fail("expected a string");
        // A text that ends in an unescaped quote (after white space) holds
        // the literal's end: the closing quote need not be searched for.
        const char *last = m_end;
        while (last > m_p + 1 && (last[-1] == ' ' || last[-1] == '\n' || last[-1] == '\r' || last[-1] == '\t'))
            --last;
        if (last > m_p + 1 && last[-1] == '"') {
            const char *back = last - 1;
            while (back > m_p + 1 && back[-1] == '\\')
                --back;
            m_closed = (last - 1 - back) % 2 == 0;
        }
        return parseString(text);
    }

    // The scalar at the start of the text, with nothing but white space after.
    bool runScalar(JsonNode &value)
    {
        if (m_p == m_end || *m_p == '{' || *m_p == '[' || *m_p == '"')
            return fail("expected a scalar");
        if (!parseValue(value, 0))
            return false;
        skipSpace();
        return m_p == m_end;
    }

private:
    Error failure() const
    {
        return makeError(ErrorCode::Corrupt, QStringLiteral("Data JSON tidak valid."),
                         QStringLiteral("offset %1: %2").arg(m_p - m_begin).arg(QLatin1StringView(m_reason)));
    }

    bool fail(const char *reason)
    {
        if (!m_reason)
            m_reason = reason;
        return false;
    }

    void skipSpace()
    {
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t'))
            ++m_p;
    }

    bool consume(char c)
    {
        skipSpace();
        if (m_p < m_end && *m_p == c) {
            ++m_p;
            return true;
        }
        return false;
    }

    bool parseValue(JsonNode &value, int depth)
    {
        if (m_p == m_end)
            return fail("unexpected end");
        switch (*m_p) {
        case '{':
            return parseObject(value, depth + 1);
        case '[':
            return parseArray(value, depth + 1);
        case '"': {
            QString text;
            if (!parseString(text))
                return false;
            value = JsonNode::string(std::move(text));
            return true;
        }
        case 't':
            return literal("true", JsonNode::boolean(true), value);
        case 'f':
            return literal("false", JsonNode::boolean(false), value);
        case 'n':
            return literal("null", JsonNode::null(), value);
        default:
            return parseNumber(value);
        }
    }

    bool literal(QByteArrayView word, const JsonNode &result, JsonNode &value)
    {
        if (QByteArrayView(m_p, m_end - m_p).startsWith(word)) {
            m_p += word.size();
            value = result;
            return true;
        }
        return fail("invalid literal");
    }

    bool parseObject(JsonNode &value, int depth)
    {
        if (depth > maxDepth)
            return fail("nested too deeply");
        ++m_p; // '{'
        // Members gather on a stack shared by all objects, so each object
        // allocates its list once, at its final size.
        const std::size_t base = m_memberStack.size();
        if (!consume('}')) {
            do {
                skipSpace();
                QString key;
                if (m_p == m_end || *m_p != '"')
                    return fail("expected a key");
                if (!parseKey(key))
                    return false;
                if (!consume(':'))
                    return fail("expected ':'");
                skipSpace();
                JsonNode member;
                if (!parseValue(member, depth))
                    return false;
                m_memberStack.emplace_back(std::move(key), std::move(member));
            } while (consume(','));
            if (!consume('}'))
                return fail("expected ',' or '}'");
        }
        JsonNode::Members members(std::make_move_iterator(m_memberStack.begin() + std::ptrdiff_t(base)),
                                  std::make_move_iterator(m_memberStack.end()));
        m_memberStack.resize(base);
        value = JsonNode::object(std::move(members));
        return true;
    }

    bool parseArray(JsonNode &value, int depth)
    {
        if (depth > maxDepth)
            return fail("nested too deeply");
        ++m_p; // '['
        const std::size_t base = m_elementStack.size();
        if (!consume(']')) {
            do {
                skipSpace();
                JsonNode element;
                if (!parseValue(element, depth))
                    return false;
                m_elementStack.push_back(std::move(element));
            } while (consume(','));
            if (!consume(']'))
                return fail("expected ',' or ']'");
        }
        std::vector<JsonNode> elements(std::make_move_iterator(m_elementStack.begin() + std::ptrdiff_t(base)),
                                       std::make_move_iterator(m_elementStack.end()));
        m_elementStack.resize(base);
        value = JsonNode::array(std::move(elements));
        return true;
    }

    bool parseNumber(JsonNode &value)
    {
        const char *const start = m_p;
        const char *p = m_p;
        auto digits = [&] {
            const char *first = p;
            while (p < m_end && *p >= '0' && *p <= '9')
                ++p;
            return p - first;
        };
        if (p < m_end && *p == '-')
            ++p;
        const char *const integerStart = p;
        const auto integerDigits = digits();
        if (integerDigits == 0)
            return fail("invalid value");
        if (integerDigits > 1 && *integerStart == '0')
            return fail("leading zero");
        bool integral = true;
        if (p < m_end && *p == '.') {
            ++p;
            if (digits() == 0)
                return fail("invalid number");
            integral = false;
        }
        if (p < m_end && (*p == 'e' || *p == 'E')) {
            ++p;
            if (p < m_end && (*p == '+' || *p == '-'))
                ++p;
            if (digits() == 0)
                return fail("invalid number");
            integral = false;
        }
        m_p = p;
        if (integral) {
            qint64 integer = 0;
            const auto result = std::from_chars(start, p, integer);
            if (result.ec == std::errc() && result.ptr == p) {
                value = JsonNode::integer(integer);
                return true;
            }
        }
        double number = 0;
        const auto result = std::from_chars(start, p, number);
        if (result.ec != std::errc() || result.ptr != p || !std::isfinite(number))
            return fail("number out of range");
        value = JsonNode::number(number);
        return true;
    }

    bool parseHex4(char32_t &code)
    {
        if (m_end - m_p < 4)
            return fail("bad \\u escape");
        code = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = *m_p++;
            code <<= 4;
            if (c >= '0' && c <= '9')
                code |= char32_t(c - '0');
            else if (c >= 'a' && c <= 'f')
                code |= char32_t(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                code |= char32_t(c - 'A' + 10);
            else
                return fail("bad \\u escape");
        }
        return true;
    }

    // Keys repeat in every record: plain ones share one string per name.
    bool parseKey(QString &key)
    {
        const char *const start = m_p + 1;
        const char *const stop = findStop(start, m_end);
        if (stop == m_end || *stop != '"')
            return parseString(key);
        const std::string_view name(start, std::size_t(stop - start));
        auto known = m_keys.find(name);
        if (known == m_keys.end())
            known = m_keys.emplace(name, QString::fromLatin1(start, stop - start)).first;
        key = known->second;
        m_p = stop + 1;
        return true;
    }

    bool parseString(QString &text)
    {
        ++m_p; // opening quote
        const char *run = m_p;
        m_p = findStop(m_p, m_end);
        if (m_p < m_end && *m_p == '"') {
            text = QString::fromLatin1(run, m_p - run); // ASCII only
            ++m_p;
            return true;
        }
        // Slow path: decode straight into the string, allocated once at its
        // largest possible length (a UTF-16 unit per source byte at most),
        // then cut to what it holds.
        const char *const close = m_closed ? m_end : closingQuote(m_p);
        if (!close) {
            m_p = m_end;
            return fail("unterminated string");
        }
        // Room to spare for a whole block: the vector step stores one.
        QString decoded(close - run + 32, Qt::Uninitialized);
        char16_t *const begin = reinterpret_cast<char16_t *>(decoded.data());
        char16_t *out = widen(run, m_p, begin);
        const char *p = m_p;
        for (;;) {
            // Copy plain ASCII up to the next byte that needs a look; the
            // closing quote is such a byte, so p stays inside the text.
            copyPlain(p, out, m_end);
            while (!stopTable[static_cast<unsigned char>(*p)])
                *out++ = char16_t(static_cast<unsigned char>(*p++));
            const auto c = static_cast<unsigned char>(*p);
            if (c == '\\') {
                // The short escapes, the common ones in screen text, inline.
                if (const char16_t unit = shortEscapes[static_cast<unsigned char>(p[1])]) {
                    *out++ = unit;
                    p += 2;
                    continue;
                }
            }
            m_p = p;
            if (c == '"') {
                ++m_p;
                break;
            }
            if (c >= 0x80) {
                if (!decodeUtf8Sequence(out))
                    return false;
            } else if (c == '\\') {
                if (!parseEscape(out))
                    return false;
            } else {
                return fail("control character in string");
            }
            p = m_p;
        }
        decoded.truncate(out - begin);
        if (decoded.capacity() - decoded.size() > decoded.size() / 4)
            decoded.squeeze(); // mostly non-ASCII text: give the room back
        text = std::move(decoded);
        return true;
    }

    // The quote that ends the string whose body continues at p, skipping
    // escaped characters; null when the text ends first.
    const char *closingQuote(const char *p) const
    {
        while (p < m_end) {
            const char *const hit = static_cast<const char *>(std::memchr(p, '"', std::size_t(m_end - p)));
            if (!hit)
                return nullptr;
            // A quote preceded by an odd number of backslashes is escaped.
            const char *back = hit;
            while (back > p && back[-1] == '\\')
                --back;
            if ((hit - back) % 2 == 0)
                return hit;
            p = hit + 1;
        }
        return nullptr;
    }

    // Copies the ASCII bytes [from, to) as UTF-16 units.
    static char16_t *widen(const char *from, const char *to, char16_t *out)
    {
#ifdef __SSE2__
        const __m128i zero = _mm_setzero_si128();
        while (to - from >= 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out), _mm_unpacklo_epi8(bytes, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 8), _mm_unpackhi_epi8(bytes, zero));
            from += 16;
            out += 16;
        }
#endif
        while (from < to)
            *out++ = char16_t(static_cast<unsigned char>(*from++));
        return out;
    }

    static void appendUtf16(char16_t *&out, char32_t code)
    {
        if (code < 0x10000) {
            *out++ = char16_t(code);
        } else {
            *out++ = QChar::highSurrogate(code);
            *out++ = QChar::lowSurrogate(code);
        }
    }

    // Checks one multi-byte UTF-8 sequence at m_p and decodes it.
    bool decodeUtf8Sequence(char16_t *&out)
    {
        const auto lead = static_cast<unsigned char>(*m_p);
        int length = 0;
        char32_t code = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
        } else {
            return fail("invalid UTF-8");
        }
        if (m_end - m_p < length)
            return fail("invalid UTF-8");
        for (int i = 1; i < length; ++i) {
            const auto next = static_cast<unsigned char>(m_p[i]);
            if ((next & 0xC0) != 0x80)
                return fail("invalid UTF-8");
            code = (code << 6) | (next & 0x3F);
        }
        const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
        if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return fail("invalid UTF-8");
        appendUtf16(out, code);
        m_p += length;
        return true;
    }

    bool parseEscape(char16_t *&out)
    {
        ++m_p; // backslash
        if (m_p == m_end)
            return fail("unterminated string");
        const char c = *m_p++;
        switch (c) {
        case '"': *out++ = '"'; return true;
        case '\\': *out++ = '\\'; return true;
        case '/': *out++ = '/'; return true;
        case 'b': *out++ = '\b'; return true;
        case 'f': *out++ = '\f'; return true;
        case 'n': *out++ = '\n'; return true;
        case 'r': *out++ = '\r'; return true;
        case 't': *out++ = '\t'; return true;
        case 'u': {
            char32_t code = 0;
            if (!parseHex4(code))
                return false;
            if (code >= 0xDC00 && code <= 0xDFFF)
                return fail("lone surrogate");
            if (code >= 0xD800 && code <= 0xDBFF) {
                char32_t low = 0;
                if (m_end - m_p < 2 || m_p[0] != '\\' || m_p[1] != 'u')
                    return fail("lone surrogate");
                m_p += 2;
                if (!parseHex4(low))
                    return false;
                if (low < 0xDC00 || low > 0xDFFF)
                    return fail("lone surrogate");
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            }
            appendUtf16(out, code);
            return true;
        }
        default:
            return fail("bad escape");
        }
    }

    const char *m_begin;
    const char *m_p;
    const char *m_end;
    const char *m_reason = nullptr;
    bool m_closed = false; // the text is known to hold the string's closing quote
    JsonNode::Members m_memberStack;
    std::vector<JsonNode> m_elementStack;
    std::unordered_map<std::string_view, QString> m_keys;
};

} // namespace

Result<JsonNode> parseTree(QByteArrayView text)
{
    return Parser(text).run();
}

std::optional<QString> readString(QByteArrayView text)
{
    QString decoded;
    if (!Parser(text).runString(decoded))
        return std::nullopt;
    return decoded;
}

std::optional<JsonNode> readScalar(QByteArrayView text)
{
    JsonNode value;
    if (!Parser(text).runScalar(value))
        return std::nullopt;
    return value;
}

std::optional<StringCheck> checkString(QByteArrayView text, bool utf8Checked)
{
    const char *const begin = text.data();
    const char *const end = begin + text.size();
    if (text.isEmpty() || *begin != '"')
        return std::nullopt;
    bool asWritten = true;
    const char *p = begin + 1;
    const char *close = nullptr;

    // Blocks of 64 bytes at a time, a bit a byte. An escape by code (a
    // backslash, u and four digits), rare in screen text, hands the rest to
    // the byte-by-byte check below.
    bool nonAscii = false;
    quint64 carried = 0; // the block's first byte is escaped
    while (readBlockMasks && end - p >= 64) {
        const BlockMasks masks = readBlockMasks(p);
        const quint64 escaped = escapedBytes(masks.backslashes, carried);
        quint64 before = ~quint64(0); // the bytes inside the string
        if (const quint64 quotes = masks.quotes & ~escaped) {
            close = p + __builtin_ctzll(quotes);
            before = (quint64(1) << __builtin_ctzll(quotes)) - 1;
        }
        const char *resume = nullptr;
        if (const quint64 us = masks.us & escaped & before) {
            // From the backslash on, which may end the block before.
            const int at = __builtin_ctzll(us);
            resume = p + at - 1;
            before = at == 0 ? 0 : (quint64(1) << (at - 1)) - 1;
            close = nullptr;
        }
        if ((masks.controls & before) || (escaped & ~masks.escapeLetters & before))
            return std::nullopt;
        if (masks.slashes & ~escaped & before)
            asWritten = false;
        nonAscii = nonAscii || (masks.nonAscii & before);
        if (close)
            break;
        if (resume) {
            p = resume;
            carried = 0;
            break;
        }
        p += 64;
    }
    if (carried && !close) {
        // The letter of an escape the last block began.
        if (p == end)
            return std::nullopt;
        if (*p == 'u')
            --p;
        else if (!shortEscapes[static_cast<unsigned char>(*p)])
            return std::nullopt;
        else
            ++p;
    }
    if (!close)
        nonAscii = true; // the rest is checked below, its UTF-8 too

    while (!close) {
        // On to the closing quote, an escape, a control character or a slash
        // (which our writer escapes); non-ASCII bytes are checked after, all at once.
        while (p < end && !JsonWriter::escapedInStrings[static_cast<unsigned char>(*p)])
            ++p;
        if (p == end)
            return std::nullopt; // no closing quote
        const char c = *p;
        if (c == '"') {
            close = p;
            break;
        }
        if (c == '/') {
            asWritten = false;
            ++p;
            continue;
        }
        if (c != '\\' || end - p < 2)
            return std::nullopt; // a control character, or an escape cut short
        if (p[1] != 'u') {
            if (!shortEscapes[static_cast<unsigned char>(p[1])])
                return std::nullopt;
            p += 2;
            continue;
        }
        char32_t code = 0;
        if (!readHex4(p + 2, end, code))
            return std::nullopt;
        asWritten = asWritten && hexAsWritten(p + 2, code);
        p += 6;
        if (code >= 0xDC00 && code <= 0xDFFF)
            return std::nullopt; // a low surrogate alone
        if (code >= 0xD800 && code <= 0xDBFF) {
            char32_t low = 0;
            if (end - p < 2 || p[0] != '\\' || p[1] != 'u' || !readHex4(p + 2, end, low) || low < 0xDC00
                || low > 0xDFFF)
                return std::nullopt;
            asWritten = false; // the writer writes the character itself
            p += 6;
        }
    }
    if (nonAscii && !utf8Checked && !simdjson::validate_utf8(begin + 1, std::size_t(close - begin - 1)))
        return std::nullopt;
    return StringCheck{close + 1 - begin, asWritten};
}

Result<QJsonValue> parse(QByteArrayView text)
{
    auto tree = parseTree(text);
    if (!tree)
        return tree.error();
    return tree->toJsonValue();
}

} // namespace Lumio::JsonReader
