#pragma once

#include <QColor>

namespace Lumio {

// A colour with one value for the light and one for the dark appearance,
// resolved when it is drawn.
struct AdaptiveColor
{
    QColor light;
    QColor dark;

    QColor resolve(bool isDark) const { return isDark ? dark : light; }
    friend bool operator==(const AdaptiveColor &, const AdaptiveColor &) = default;
};

// Colours by role. Fixed colours look the same in both appearances.
namespace Theme {

QColor accent();
QColor success();
QColor warning();
QColor danger();
QColor destructiveGlass();

AdaptiveColor sentGlass();
AdaptiveColor sentText();
AdaptiveColor sentSecondaryText();
AdaptiveColor sentIcon();
AdaptiveColor tileIcon();
AdaptiveColor headerText();
AdaptiveColor accentText();
AdaptiveColor sidebarIconBlue();
AdaptiveColor cardFill();

// The standard text colours: primary black / white, secondary (dimmed)
// black at 0.6 / white at 0.55, which keep a contrast of at least 4.5:1
// on the window's and the fields' backgrounds in either look.
AdaptiveColor primary();
AdaptiveColor secondary();

// The colour blended the given fraction of the way toward black; its alpha
// is kept.
QColor blendTowardBlack(const QColor &color, double fraction);

// Text of a pill: in dark appearance white for the accent and success tints
// and the tint itself otherwise; in light appearance the tint darkened by a
// third (0.32) toward black.
QColor pillText(const QColor &tint, bool isDark);

// Text on a day tile washed with a tone (a caption, a count, a check mark):
// in light appearance the tone darkened 0.45 toward black, in dark
// appearance white at 0.9; either keeps 4.5:1 on the tile's tinted glass.
QColor tileToneText(const QColor &tone, bool isDark);
// Dimmed text on a day tile: black at 0.6 / white at 0.75. A tile's glass
// is lighter than the window in dark appearance, where the standard
// secondary colour falls below 4.5:1 on it.
AdaptiveColor tileSecondaryText();

// Symbols and titles of the content-warning notice: the warning orange in
// dark appearance, darkened 0.35 toward black in light appearance.
QColor warningNoticeText(bool isDark);

// The colour at alpha times its own alpha.
QColor withOpacity(QColor color, double opacity);

} // namespace Theme

} // namespace Lumio
