#include "Core/JsonWriter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

namespace Lumio::JsonWriter {

namespace {

// Bytes that cannot stand as they are inside a JSON string.
constexpr std::array<bool, 256> escapeTable = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 0x20; ++c)
        table[c] = true;
    table['"'] = table['\\'] = table['/'] = true;
    return table;
}();

// Appends text as a quoted string, copying the runs that need no escape in
// one piece: screen text makes strings long, and per-byte appends dominated.
void appendQuoted(QByteArray &out, QStringView text)
{
    const QByteArray utf8 = text.toUtf8();
    const char *run = utf8.constData();
    const char *const end = run + utf8.size();
    out.append('"');
    for (const char *p = run; p < end; ++p) {
        const auto u = static_cast<unsigned char>(*p);
        if (!escapeTable[u])
            continue;
        out.append(run, p - run);
        run = p + 1;
        switch (u) {
        case '"': out.append("\\\""); break;
        case '\\': out.append("\\\\"); break;
        case '/': out.append("\\/"); break;
        case '\b': out.append("\\b"); break;
        case '\f': out.append("\\f"); break;
        case '\n': out.append("\\n"); break;
        case '\r': out.append("\\r"); break;
        case '\t': out.append("\\t"); break;
        default: {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
            out.append(escaped);
        }
        }
    }
    out.append(run, end - run);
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
