#pragma once

#include <functional>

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

// How far apart two colours read, as the web's accessibility guidelines
// reckon it: from 1 (alike) to 21 (black on white). Alpha is not looked at.
double contrastRatio(const QColor &a, const QColor &b);

// The opaque colour seen where color, with its alpha, lies over ground.
QColor seenOver(const QColor &color, const QColor &ground);

// What a colour needs against its ground: text 4.5:1; large text (24 px, or
// 18.66 px bold), marks, icons that carry meaning, control outlines and the
// text of disabled controls 3:1.
inline constexpr double textContrast = 4.5;
inline constexpr double largeContrast = 3.0;
bool isLargeText(double pixelSize, bool bold);

// The one rule for the colours of text and marks: color itself where it reads
// at ratio on ground (an opaque colour: the surface as composited), also
// where it covers only core of a pixel (a thin stroke's antialiased core
// shows some of the ground); else its tone moved toward black
// where it is darker than the ground (the light look), toward white where it
// is lighter (the dark look), hue kept, just far enough, and opaque. Where
// even black or white falls short, that extreme.
QColor readableOn(const QColor &color, const QColor &ground, double ratio, double core = 1.0);

// The same rule the other way round, for a label whose colour cannot move
// (white on a filled button): the fill's tone moved away from the label's,
// hue and alpha kept, just far enough that label reads at ratio on seen(fill),
// the colour the fill shows where the label stands.
QColor fillUnder(const QColor &fill, const QColor &label, double ratio,
                 const std::function<QColor(const QColor &)> &seen);

} // namespace Theme

} // namespace Lumio
