#pragma once

#include <cmath>
#include <optional>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QStringList>

namespace Lumio::JsonFields {

// Whole numbers that a JSON number holds exactly wherever it is read: up to
// 2^53 - 1 either way (beyond it doubles skip integers).
inline constexpr qint64 maxExactInteger = (qint64(1) << 53) - 1;

// The whole number a JSON value holds when it is one within [min, max],
// bounds inside ±maxExactInteger. The range is checked on the double,
// before any conversion: 1e20, 1e300 or a fraction give nothing.
inline std::optional<qint64> integerIn(const QJsonValue &value, qint64 min, qint64 max)
{
    Q_ASSERT(min >= -maxExactInteger && max <= maxExactInteger);
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (!std::isfinite(number) || std::trunc(number) != number || number < double(min) || number > double(max))
        return std::nullopt;
    return qint64(number);
}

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
