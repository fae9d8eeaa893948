#pragma once

#include <QByteArray>
#include <QJsonValue>

namespace Lumio {

// Writes JSON the way our data files expect it: pretty-printed, keys of every
// object sorted, forward slashes escaped, numbers in their shortest form that
// reads back to the same double (integers stay integers).
namespace JsonWriter {

QByteArray write(const QJsonValue &value);
QByteArray writeString(const QString &text);
QByteArray writeNumber(double value);

} // namespace JsonWriter

} // namespace Lumio
