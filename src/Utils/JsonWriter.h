#pragma once

#include <array>

#include <QByteArray>
#include <QJsonValue>
#include <QStringView>

namespace Lumio {

// Writes JSON the way our data files expect it: pretty-printed, keys of every
// object sorted, forward slashes escaped, numbers in their shortest form that
// reads back to the same double (integers stay integers).
namespace JsonWriter {

// The bytes a string is written with escaped: control characters, the
// quote, the backslash and the slash. Every other byte stands as it is.
inline constexpr std::array<bool, 256> escapedInStrings = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 0x20; ++c)
        table[c] = true;
    table['"'] = table['\\'] = table['/'] = true;
    return table;
}();

QByteArray write(const QJsonValue &value);
// The pieces of write(), for writers that stream their own objects: a quoted
// string, and a value as it stands at the given depth (no final line break).
void appendString(QByteArray &out, QStringView text);
void appendValue(QByteArray &out, const QJsonValue &value, int depth);
QByteArray writeString(const QString &text);
QByteArray writeNumber(double value);

} // namespace JsonWriter

} // namespace Lumio
