#pragma once

#include <optional>

#include <QByteArrayView>
#include <QJsonValue>
#include <QString>

#include "Utils/JsonNode.h"
#include "Utils/Result.h"

namespace Lumio {

// Reads one JSON text (RFC 8259, UTF-8) into a QJsonValue. Integers that fit
// 64 bits stay exact; other numbers read to the nearest double. Unlike
// QJsonDocument it is quick on long strings full of escapes (screen text),
// which makes loading the record file several times faster.
namespace JsonReader {

// Fails with ErrorCode::Corrupt on anything but one value surrounded by white
// space: invalid UTF-8, bad escapes, trailing data, nesting deeper than 512.
Result<QJsonValue> parse(QByteArrayView text);
// The same, as a tree whose strings can be taken without copying.
Result<JsonNode> parseTree(QByteArrayView text);
// The string whose literal begins text (at its opening quote), decoded as
// parseTree decodes strings; nothing where parseTree would refuse it. What
// follows the closing quote is not looked at.
std::optional<QString> readString(QByteArrayView text);

} // namespace JsonReader

} // namespace Lumio
