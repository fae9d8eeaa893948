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

// The number, true, false or null that begins text, read as parseTree reads
// it; white space may follow. Nothing where parseTree would refuse it.
std::optional<JsonNode> readScalar(QByteArrayView text);

// What checkString found.
struct StringCheck
{
    // From the opening quote through the closing one.
    qsizetype length = 0;
    // The bytes are exactly what JsonWriter writes for the text they hold.
    bool asWritten = false;
};
// Checks the string literal that begins text as readString reads it, without
// decoding it: nothing where readString would refuse it. A caller that has
// checked the whole text's UTF-8 already (simdjson does before it hands out
// any value) says so with utf8Checked.
std::optional<StringCheck> checkString(QByteArrayView text, bool utf8Checked = false);

} // namespace JsonReader

} // namespace Lumio
