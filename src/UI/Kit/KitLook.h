#pragma once

#include <QFont>

#include "Theme/GlassMode.h"

class QLayout;
class QPainter;
class QRectF;
class QWidget;

namespace Lumio::Kit {

// How the whole application draws its glass right now: the effective glass
// mode (solid while transparency is reduced). Set by the appearance wiring;
// every surface reads it on its next paint.
GlassMode glassMode();
void setGlassMode(GlassMode mode);

// Whether widget draws in the dark appearance: the palette it inherits
// decides, so a subtree given another palette takes that look.
bool isDark(const QWidget *widget);

// The kit's font at a pixel size and weight, tabular digits included.
QFont font(double pixelSize, QFont::Weight weight = QFont::Normal, double letterSpacing = 0);
// Named text styles in pixels.
QFont bodyFont(QFont::Weight weight = QFont::Normal); // 13
QFont calloutFont(QFont::Weight weight = QFont::Normal); // 12
QFont captionFont(QFont::Weight weight = QFont::Normal); // 10
QFont headlineFont(); // 13 bold
QFont title3Font(); // 15
// The sidebar's entries (15 medium) and section titles (13 bold), also the
// crumb line of a page header.
QFont sidebarLabelFont();
QFont sidebarSectionFont();

// Whether widget shows that it has the keyboard: it has the focus and the
// window's focus last moved by keyboard (a click gives no ring).
bool showsFocus(const QWidget *widget);
// The room a control keeps on every side of its shape for the focus ring.
inline constexpr int focusRoom = 5;
// The kit's focus ring: an accent ring 2.5 px wide, its middle 3 px outside
// shape (a rounded rectangle of the given radius), clear in the light and
// the dark look. Controls keep about 4.5 px of room for it around their
// shape.
void paintFocusRing(QPainter &painter, const QRectF &shape, double radius, bool dark);
// The capsule of a control that keeps focusRoom on every side, its focus
// ring drawn when it shows focus.
QRectF focusedCapsule(QPainter &painter, const QWidget *control, bool dark);

// Takes every item out of layout; widgets are hidden and deleted later, so
// a button whose press led here survives its own signal. The keyboard in
// one of them goes to the widget built in its place (holdFocusForRebuild).
void clearLayout(QLayout *layout);

} // namespace Lumio::Kit
