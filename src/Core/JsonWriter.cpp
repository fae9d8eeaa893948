/*
 * Serialises QJsonValue trees to UTF-8 JSON with two-space indents and object keys in sorted
 * order, so the same value gives the same bytes on every run. writeValue recurses through arrays
 * and objects. Strings go through appendQuoted, which finds bytes that need escaping with
 * findEscape and writes their replacements from the escapes table. The public functions wrap
 * these: write ends the text with a line feed, while appendValue continues at a depth the caller
 * gives.
 */
#include "Core/JsonWriter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

namespace Lumio::JsonWriter {

namespace {

// Bytes that cannot stand as they are inside a JSON string.
constexpr std::array<bool, 256> escapeTable = [] {
    // Marks every byte below 0x20, plus the quote, backslash and slash; bytes from 0x80 up are
    // UTF-8 multibyte parts and pass unchanged.
    std::array<bool, 256> table{};
    for (int c = 0; c < 0x20; ++c)
        table[c] = true;
    // The slash is marked too, so "a/b" is written as "a\/b".
    table['"'] = table['\\'] = table['/'] = true;
    return table;
}();

// The first byte at or after p that needs an escape, or end.
const char *findEscape(const char *p, const char *end)
{
#ifdef __SSE2__
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i slash = _mm_set1_epi8('/');
    const __m128i space = _mm_set1_epi8(0x20);
    const __m128i minusOne = _mm_set1_epi8(-1);
    // Scans 16 bytes per step; a tail shorter than 16 falls through to the table loop below.
    while (end - p >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        // Control characters: below a space and not negative (non-ASCII) as signed bytes.
        const __m128i control = _mm_and_si128(_mm_cmplt_epi8(bytes, space), _mm_cmpgt_epi8(bytes, minusOne));
        const __m128i hits = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)),
            _mm_or_si128(_mm_cmpeq_epi8(bytes, slash), control));
        // movemask gives one bit per byte, and the lowest set bit is the first hit: mask 0b100
        // returns p + 2.
        if (const int mask = _mm_movemask_epi8(hits))
            return p + __builtin_ctz(unsigned(mask));
        p += 16;
    }
#endif
    // Handles the tail of the SIMD loop, and the whole scan on builds without SSE2.
    while (p < end && !escapeTable[static_cast<unsigned char>(*p)])
        ++p;
    return p;
}

// The escape of every byte that needs one (see escapeTable).
struct Escape
{
    char text[6];
    // How many bytes of text are used, 2 or 6; text is not null-terminated.
    qsizetype size;
};

constexpr std::array<Escape, 256> escapes = [] {
    std::array<Escape, 256> table{};
    constexpr char hex[] = "0123456789abcdef";
    for (int c = 0; c < 0x20; ++c)
        table[c] = Escape{{'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]}, 6};
    table['"'] = Escape{{'\\', '"'}, 2};
    table['\\'] = Escape{{'\\', '\\'}, 2};
    table['/'] = Escape{{'\\', '/'}, 2};
    table['\b'] = Escape{{'\\', 'b'}, 2};
    table['\f'] = Escape{{'\\', 'f'}, 2};
    table['\n'] = Escape{{'\\', 'n'}, 2};
    table['\r'] = Escape{{'\\', 'r'}, 2};
    table['\t'] = Escape{{'\\', 't'}, 2};
    return table;
}();

// Appends text as a quoted string. Screen text makes strings long, so the
// exact length is counted first and the runs that need no escape are copied
// in one piece into the grown buffer.
void appendQuoted(QByteArray &out, QStringView text)
{
    const QByteArray utf8 = text.toUtf8();
    const char *const begin = utf8.constData();
    const char *const end = begin + utf8.size();
    // Each escaped byte replaces one byte with size bytes, adding size - 1. For a"b: 3 bytes + 2
    // quotes = 5, plus 1 for the escaped quote = 6, giving "a\"b".
    qsizetype length = utf8.size() + 2;
    for (const char *p = findEscape(begin, end); p < end; p = findEscape(p + 1, end))
        length += escapes[static_cast<unsigned char>(*p)].size - 1;

    const qsizetype start = out.size();
    // Grows by at least half the current capacity, so many small appends to one buffer stay
    // amortised.
    if (out.capacity() < start + length)
        out.reserve(std::max(start + length, out.capacity() + out.capacity() / 2));
    // The buffer is sized exactly once; the loop below writes through a raw pointer into that
    // space.
    out.resize(start + length);
    char *dst = out.data() + start;
    *dst++ = '"';
    const char *run = begin;
    // Repeats the counting pass's scan, so the bytes written equal length exactly; the assertion
    // below checks this.
    for (const char *p = findEscape(begin, end); p < end; p = findEscape(p + 1, end)) {
        std::memcpy(dst, run, std::size_t(p - run));
        dst += p - run;
        const Escape &escape = escapes[static_cast<unsigned char>(*p)];
        std::memcpy(dst, escape.text, std::size_t(escape.size));
        dst += escape.size;
        run = p + 1;
    }
    std::memcpy(dst, run, std::size_t(end - run));
    dst += end - run;
    *dst++ = '"';
    Q_ASSERT(dst == out.constData() + out.size());
}

void indent(QByteArray &out, int depth)
{
    out.append(qsizetype(depth) * 2, ' ');
}

void writeValue(QByteArray &out, const QJsonValue &value, int depth)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        // Undefined has no JSON form and is written as null, like Null.
        out.append("null");
        break;
    case QJsonValue::Bool:
        out.append(value.toBool() ? "true" : "false");
        break;
    case QJsonValue::Double: {
        const double d = value.toDouble();
        constexpr qint64 none = std::numeric_limits<qint64>::min();
        // toInteger gives none unless the double holds a whole value within qint64. So 3.0 is
        // written as "3", while 0.5 goes through writeNumber.
        const qint64 i = value.toInteger(none);
        if (i != none && double(i) == d)
            out.append(QByteArray::number(i));
        else
            out.append(writeNumber(d));
        break;
    }
    case QJsonValue::String:
        appendQuoted(out, value.toString());
        break;
    case QJsonValue::Array: {
        const QJsonArray array = value.toArray();
        // Empty containers stay on one line, with no line feed inside.
        if (array.isEmpty()) {
            out.append("[]");
            break;
        }
        out.append("[\n");
        for (qsizetype n = 0; n < array.size(); ++n) {
            indent(out, depth + 1);
            writeValue(out, array.at(n), depth + 1);
            out.append(n + 1 < array.size() ? ",\n" : "\n");
        }
        indent(out, depth);
        out.append(']');
        break;
    }
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        if (object.isEmpty()) {
            out.append("{}");
            break;
        }
        QStringList keys = object.keys();
        std::sort(keys.begin(), keys.end()); // code-unit order, stable across runs
        out.append("{\n");
        for (qsizetype n = 0; n < keys.size(); ++n) {
            indent(out, depth + 1);
            appendQuoted(out, keys.at(n));
            // The key and its value are separated by a colon with a space on each side.
            out.append(" : ");
            writeValue(out, object.value(keys.at(n)), depth + 1);
            out.append(n + 1 < keys.size() ? ",\n" : "\n");
        }
        indent(out, depth);
        out.append('}');
        break;
    }
    }
}

} // namespace

QByteArray writeNumber(double value)
{
    // NaN and the infinities have no JSON form; they become null.
    if (!std::isfinite(value))
        return QByteArrayLiteral("null");
    char buffer[64];
    // to_chars without a format writes the shortest text that reads back to the same double: 0.1
    // gives "0.1". 64 bytes is more than any double needs.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QByteArray(buffer, int(result.ptr - buffer));
}

QByteArray writeString(const QString &text)
{
    QByteArray out;
    // Only a lower bound: appendQuoted grows the buffer further when UTF-8 or escapes need more
    // room.
    out.reserve(text.size() + 2);
    appendQuoted(out, text);
    return out;
}

void appendString(QByteArray &out, QStringView text)
{
    appendQuoted(out, text);
}

void appendValue(QByteArray &out, const QJsonValue &value, int depth)
{
    writeValue(out, value, depth);
}

QByteArray write(const QJsonValue &value)
{
    QByteArray out;
    writeValue(out, value, 0);
    // Only a whole document ends with a line feed; appendValue and appendString add none.
    out.append('\n');
    return out;
}

} // namespace Lumio::JsonWriter
