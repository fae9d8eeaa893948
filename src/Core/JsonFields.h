#pragma once

#include <optional>

#include <QJsonArray>
#include <QJsonValue>
#include <QStringList>

namespace Lumio::JsonFields {

// The texts of a JSON array; nothing when the value is no array or holds
// anything but strings.
inline std::optional<QStringList> textList(const QJsonValue &value)
{
    if (!value.isArray())
        return std::nullopt;
    QStringList texts;
    for (const QJsonValue &element : value.toArray()) {
        if (!element.isString())
            return std::nullopt;
        texts.append(element.toString());
    }
    return texts;
}

} // namespace Lumio::JsonFields
