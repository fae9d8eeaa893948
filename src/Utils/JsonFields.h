#pragma once

#include <optional>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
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

// The top-level object of a JSON text; nothing when the text is no JSON or
// holds anything else, with the reason (for logs) in why.
inline std::optional<QJsonObject> objectFrom(const QByteArray &data, QString *why)
{
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *why = parseError.errorString();
        return std::nullopt;
    }
    if (!document.isObject()) {
        *why = QStringLiteral("top level is not an object");
        return std::nullopt;
    }
    return document.object();
}

} // namespace Lumio::JsonFields
