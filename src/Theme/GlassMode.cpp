/*
 * Converts GlassMode to and from its stored text, and derives the drawn mode and window
 * translucency from a stored JSON value and the reduced-transparency setting.
 */
#include "Theme/GlassMode.h"

namespace Lumio {

QString glassModeToString(GlassMode mode)
{
    switch (mode) {
    case GlassMode::automatic:
        return QStringLiteral("auto");
    case GlassMode::material:
        return QStringLiteral("material");
    case GlassMode::solid:
        return QStringLiteral("solid");
    }
    // A value outside the enum is written as "auto".
    return QStringLiteral("auto");
}

std::optional<GlassMode> glassModeFromString(const QString &text)
{
    // Parsing goes back through glassModeToString, so the names are kept in one switch; the match
    // is case-sensitive.
    for (const GlassMode mode : allGlassModes()) {
        if (glassModeToString(mode) == text)
            return mode;
    }
    return std::nullopt;
}

std::array<GlassMode, 3> allGlassModes()
{
    return {GlassMode::automatic, GlassMode::material, GlassMode::solid};
}

GlassMode effectiveGlassMode(const std::optional<QJsonValue> &stored, bool reduceTransparency)
{
    if (reduceTransparency)
        return GlassMode::solid;
    if (!stored || !stored->isString())
        return GlassMode::automatic;
    return glassModeFromString(stored->toString()).value_or(GlassMode::automatic);
}

bool isTranslucent(const std::optional<QJsonValue> &stored, bool reduceTransparency)
{
    if (reduceTransparency)
        return false;
    // Only an exact "solid" makes the window opaque; missing, non-string or unknown values leave
    // it translucent, as effectiveGlassMode falls back to automatic for them.
    return !(stored && stored->isString() && stored->toString() == u"solid");
}

} // namespace Lumio
