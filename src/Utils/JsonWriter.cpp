#include "Utils/JsonWriter.h"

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
#include <QChar>
#include <QStringList>

namespace Lumio::JsonWriter {

namespace {

// The escape of every byte that needs one (see escapedInStrings).
struct Escape
{
    char text[6];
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

// Writes the plain ASCII units at p (no escape needed) as bytes to out, up to
// the first unit that is not; returns that unit. out has room for eight bytes
// per eight units up to end.
const char16_t *narrowPlainRun(const char16_t *p, const char16_t *end, char *&out)
{
#ifdef __SSE2__
    const __m128i quote = _mm_set1_epi16('"');
    const __m128i backslash = _mm_set1_epi16('\\');
    const __m128i slash = _mm_set1_epi16('/');
    const __m128i space = _mm_set1_epi16(0x20);
    const __m128i nonAsciiBits = _mm_set1_epi16(short(0xFF80));
    const __m128i zero = _mm_setzero_si128();
    while (end - p >= 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        // Store all eight first: the room is there, and only the plain prefix is kept.
        _mm_storel_epi64(reinterpret_cast<__m128i *>(out), _mm_packus_epi16(units, units));
        // As signed units, control characters and units from 0x8000 are below a space;
        // the second test catches the other non-ASCII units.
        const __m128i special = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(units, quote), _mm_cmpeq_epi16(units, backslash)),
                                             _mm_or_si128(_mm_cmpeq_epi16(units, slash), _mm_cmplt_epi16(units, space)));
        const __m128i ascii = _mm_cmpeq_epi16(_mm_and_si128(units, nonAsciiBits), zero);
        if (const int mask = _mm_movemask_epi8(_mm_or_si128(special, _mm_andnot_si128(ascii, _mm_set1_epi16(-1))))) {
            const int plain = __builtin_ctz(unsigned(mask)) / 2;
            out += plain;
            return p + plain;
        }
        p += 8;
        out += 8;
    }
#endif
    while (p < end && *p < 0x80 && !escapedInStrings[*p])
        *out++ = char(*p++);
    return p;
}

// Appends text as a quoted UTF-8 string in one pass, without converting it
// first: screen text makes strings long. Each slice of the text gets room for
// its worst case (six bytes a unit), and the unused room is given back.
void appendQuoted(QByteArray &out, QStringView text)
{
    constexpr qsizetype slice = 4096;
    const char16_t *p = text.utf16();
    const char16_t *const end = p + text.size();
    out.append('"');
    while (p < end) {
        const char16_t *const sliceEnd = p + std::min(slice, qsizetype(end - p));
        const qsizetype start = out.size();
        const qsizetype room = start + (sliceEnd - p) * 6;
        if (out.capacity() < room)
            out.reserve(std::max(room, out.capacity() + out.capacity() / 2));
        out.resize(room);
        char *const base = out.data();
        char *dst = base + start;
        while (p < sliceEnd) {
            p = narrowPlainRun(p, sliceEnd, dst);
            if (p == sliceEnd)
                break;
            const char16_t unit = *p++;
            if (unit < 0x80) {
                const Escape &escape = escapes[unit];
                std::memcpy(dst, escape.text, std::size_t(escape.size));
                dst += escape.size;
            } else if (unit < 0x800) {
                *dst++ = char(0xC0 | (unit >> 6));
                *dst++ = char(0x80 | (unit & 0x3F));
            } else if (QChar::isHighSurrogate(unit) && p < end && QChar::isLowSurrogate(*p)) {
                // A pair may end one unit past the slice; its four bytes fit the room of one.
                const char32_t code = QChar::surrogateToUcs4(unit, *p++);
                *dst++ = char(0xF0 | (code >> 18));
                *dst++ = char(0x80 | ((code >> 12) & 0x3F));
                *dst++ = char(0x80 | ((code >> 6) & 0x3F));
                *dst++ = char(0x80 | (code & 0x3F));
            } else {
                // A lone surrogate cannot be written in UTF-8: the replacement character.
                const char16_t code = QChar::isSurrogate(unit) ? char16_t(QChar::ReplacementCharacter) : unit;
                *dst++ = char(0xE0 | (code >> 12));
                *dst++ = char(0x80 | ((code >> 6) & 0x3F));
                *dst++ = char(0x80 | (code & 0x3F));
            }
        }
        out.resize(dst - base);
    }
    out.append('"');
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
        out.append("null");
        break;
    case QJsonValue::Bool:
        out.append(value.toBool() ? "true" : "false");
        break;
    case QJsonValue::Double: {
        const double d = value.toDouble();
        constexpr qint64 none = std::numeric_limits<qint64>::min();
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
    if (!std::isfinite(value))
        return QByteArrayLiteral("null");
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QByteArray(buffer, int(result.ptr - buffer));
}

QByteArray writeString(const QString &text)
{
    QByteArray out;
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
    out.append('\n');
    return out;
}

} // namespace Lumio::JsonWriter
