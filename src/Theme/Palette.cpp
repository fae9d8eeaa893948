#include "Theme/Palette.h"

#include <algorithm>

namespace Lumio::Theme {

namespace {

QColor rgb(double red, double green, double blue, double alpha = 1.0)
{
    return QColor::fromRgbF(float(red), float(green), float(blue), float(alpha));
}

QColor white(double alpha = 1.0)
{
    return rgb(1, 1, 1, alpha);
}

} // namespace

QColor accent() { return rgb(0, 0.47, 0.85); }
QColor success() { return rgb(0.16, 0.65, 0.33); }
QColor warning() { return rgb(0.93, 0.55, 0.13); }
QColor danger() { return rgb(0.86, 0.25, 0.27); }
QColor destructiveGlass() { return rgb(0.72, 0.06, 0.16); }

AdaptiveColor sentGlass() { return {rgb(0.827, 1.0, 0.741, 0.3), rgb(0.6, 0.95, 0.62, 0.52)}; }
AdaptiveColor sentText() { return {rgb(0.16, 0.65, 0.33), white()}; }
AdaptiveColor sentSecondaryText() { return {secondary().light, white(0.85)}; }
AdaptiveColor sentIcon() { return {rgb(0, 0.47, 0.85), white()}; }
AdaptiveColor tileIcon() { return {rgb(0, 0.47, 0.85), white()}; }
AdaptiveColor headerText() { return {rgb(0, 0.47, 0.85), white()}; }
AdaptiveColor accentText() { return {rgb(0, 0.47, 0.85), rgb(0.45, 0.74, 1.0)}; }
AdaptiveColor sidebarIconBlue() { return {rgb(0, 0.471, 0.941), rgb(0.24, 0.61, 1.0)}; }
AdaptiveColor cardFill() { return {white(0.55), white(0.08)}; }

AdaptiveColor primary() { return {rgb(0, 0, 0), white()}; }
AdaptiveColor secondary() { return {rgb(0, 0, 0, 0.6), white(0.55)}; }

QColor blendTowardBlack(const QColor &color, double fraction)
{
    const double keep = 1.0 - std::clamp(fraction, 0.0, 1.0);
    const QColor c = color.toRgb();
    return rgb(c.redF() * keep, c.greenF() * keep, c.blueF() * keep, c.alphaF());
}

QColor pillText(const QColor &tint, bool isDark)
{
    if (isDark)
        return (tint == accent() || tint == success()) ? white() : tint;
    return blendTowardBlack(tint, 0.32);
}

QColor tileToneText(const QColor &tone, bool isDark)
{
    return isDark ? white(0.9) : blendTowardBlack(tone, 0.45);
}

AdaptiveColor tileSecondaryText() { return {rgb(0, 0, 0, 0.6), white(0.75)}; }

QColor warningNoticeText(bool isDark)
{
    return isDark ? warning() : blendTowardBlack(warning(), 0.35);
}

QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(float(std::clamp(color.alphaF() * opacity, 0.0, 1.0)));
    return color;
}

} // namespace Lumio::Theme
