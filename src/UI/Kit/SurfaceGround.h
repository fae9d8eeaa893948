#pragma once

#include <QColor>

#include "Theme/SurfaceStyle.h"

class QFont;
class QWidget;

namespace Lumio::Kit {

// A widget that paints a surface under its children or under its own text.
// It tells the colour its surface shows over what lies under it, where text
// reads worst on it; the colours of the text drawn on it are settled against
// that (readableColor).
class SurfaceGround
{
public:
    virtual ~SurfaceGround() = default;
    virtual QColor groundOver(const QColor &under) const = 0;

protected:
    SurfaceGround() = default;
    SurfaceGround(const SurfaceGround &) = default;
    SurfaceGround &operator=(const SurfaceGround &) = default;
};

// The colour under widget's text: the window's background colour, then each
// surface from the window down to widget itself, composited.
QColor groundOf(const QWidget *widget);

// The ground of the kit's glass drawn for widget as asked, on under.
QColor glassGround(const QWidget *widget, const GlassRequest &request, const QColor &under);

// The contrast text in font needs: 3:1 for large text and for a disabled
// control's, 4.5:1 for the rest.
double neededContrast(const QFont &font, bool enabled = true);

// The share of a pixel the cores of the strokes of text in the kit's font
// cover at least: its regular stems are about a twelfth of an em wide, so
// below 13 px they seldom fill a whole pixel; its semibold and bold ones
// always do.
double strokeCore(const QFont &font);

// The colour widget draws text in font in: color settled against the ground
// under it by the theme's one rule, so that the cores of its strokes read.
QColor readableColor(const QWidget *widget, const QColor &color, const QFont &font);
// The same for a mark or a symbol that needs ratio.
QColor readableColor(const QWidget *widget, const QColor &color, double ratio);
// The same for text in font drawn on a ground a widget paints itself (a
// selected row, a capsule of its own).
QColor settledOn(const QColor &ground, const QColor &color, const QFont &font, bool enabled = true);

} // namespace Lumio::Kit
