/*
 * Maps each Tone to a theme colour, resolving the appearance-dependent pair for secondary and sent
 * text. It also reports whether an icon name has an SVG in the kit's resource folder.
 */
#include "UI/Dashboard/ToneColor.h"

#include <QFile>

#include "Theme/Palette.h"

namespace Lumio {

QColor toneColor(Tone tone, bool isDark)
{
    switch (tone) {
    case Tone::accent:
        return Theme::accent();
    case Tone::success:
        return Theme::success();
    case Tone::warning:
        return Theme::warning();
    case Tone::danger:
        return Theme::danger();
    case Tone::secondary:
        return Theme::secondary().resolve(isDark);
    case Tone::sentText:
        return Theme::sentText().resolve(isDark);
    }
    // Reached only for a value outside the listed enumerators, which falls back to the accent
    // colour.
    return Theme::accent();
}

std::optional<QString> symbol(const QString &name)
{
    if (QFile::exists(QStringLiteral(":/kit/icons/") + name + QStringLiteral(".svg")))
        return name;
    return std::nullopt;
}

} // namespace Lumio
