/*
 * Implements the two helpers of the store interface, both built only on value() and QJsonValue.
 */
#include "Platform/KeyValueStore.h"

#include <cmath>
#include <limits>

namespace Lumio {

bool KeyValueStore::isInteger(const QJsonValue &value)
{
    if (!value.isDouble())
        return false;
    // The lowest qint64 is the marker toInteger() returns on failure, so a stored -2^63 needs the
    // check below.
    constexpr qint64 none = std::numeric_limits<qint64>::min();
    const qint64 integer = value.toInteger(none);
    if (integer != none)
        return true;
    // toInteger() refuses the lowest value itself; accept it explicitly.
    return value.toDouble() == -std::ldexp(1.0, 63);
}

bool KeyValueStore::boolValue(const QString &key) const
{
    const std::optional<QJsonValue> stored = value(key);
    if (!stored)
        return false;
    switch (stored->type()) {
    case QJsonValue::Bool:
        return stored->toBool();
    case QJsonValue::Double:
        // Any non-zero number is true, fractions included: 0.5 reads as true.
        return stored->toDouble() != 0;
    case QJsonValue::String: {
        const QString text = stored->toString().trimmed();
        if (text.compare(u"yes", Qt::CaseInsensitive) == 0 || text.compare(u"true", Qt::CaseInsensitive) == 0)
            return true;
        bool ok = false;
        // " 0 " trims to "0" and reads false; "no" or "1.0" fail toLongLong and also read false.
        const qint64 number = text.toLongLong(&ok);
        return ok && number != 0;
    }
    default:
        return false;
    }
}

} // namespace Lumio
