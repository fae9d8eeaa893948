/*
 * Implements LazyText, which is in one of three states: none, a held QString, or a literal that is
 * a byte range inside a shared copy of its source file. value() decodes a literal through
 * JsonReader on every call. appendJson copies the literal's bytes unchanged when they already
 * match the writer's escaping. Equality tries cheap byte or string comparisons before it decodes.
 */
#include "Utils/LazyText.h"

#include "Utils/JsonReader.h"
#include "Utils/JsonWriter.h"

namespace Lumio {

// An empty optional leaves the kind at none, so has_value() is false.
LazyText::LazyText(std::optional<QString> text)
{
    if (text) {
        m_text = std::move(*text);
        m_kind = Kind::text;
    }
}

LazyText LazyText::literal(QByteArray source, qsizetype offset, qsizetype length, bool asWritten)
{
    Q_ASSERT(offset >= 0 && length >= 2 && offset + length <= source.size());
    LazyText text;
    text.m_source = std::move(source);
    text.m_offset = offset;
    text.m_length = length;
    text.m_kind = Kind::literal;
    text.m_asWritten = asWritten;
    return text;
}

QString LazyText::value() const
{
    switch (m_kind) {
    case Kind::none:
        return {};
    case Kind::text:
        return m_text;
    case Kind::literal:
        break;
    }
    // The literal was checked when it was read, so it decodes.
    auto decoded = JsonReader::readString(literalBytes());
    Q_ASSERT(decoded);
    return decoded ? std::move(*decoded) : QString();
}

void LazyText::appendJson(QByteArray &out) const
{
    if (m_kind == Kind::literal && m_asWritten)
        out.append(literalBytes());
    else
        JsonWriter::appendString(out, value());
}

bool operator==(const LazyText &a, const LazyText &b)
{
    if (a.has_value() != b.has_value())
        return false;
    if (!a.has_value())
        return true;
    // Differing bytes can still decode alike: \/ and / both read as a slash. So that case falls
    // through to decoding both sides.
    if (a.m_kind == LazyText::Kind::literal && b.m_kind == LazyText::Kind::literal
        && a.literalBytes() == b.literalBytes())
        return true; // the same bytes read the same
    if (a.m_kind == LazyText::Kind::text && b.m_kind == LazyText::Kind::text)
        return a.m_text == b.m_text;
    return a.value() == b.value();
}

} // namespace Lumio
