#pragma once

#include <optional>

#include <QString>

namespace Lumio {

// How proposed activity names are written: "Menyusun…" (active verb) or
// "Penyusunan…" (the dictionary's noun form). Stored as its text.
enum class NameStyle { active, dictionary };

inline QString nameStyleToString(NameStyle style)
{
    return style == NameStyle::active ? QStringLiteral("active") : QStringLiteral("dictionary");
}

inline std::optional<NameStyle> nameStyleFromString(const QString &text)
{
    if (text == u"active")
        return NameStyle::active;
    if (text == u"dictionary")
        return NameStyle::dictionary;
    return std::nullopt;
}

} // namespace Lumio
