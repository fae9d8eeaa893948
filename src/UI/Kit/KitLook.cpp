/*
 * Keeps the kit's shared look helpers: a process-wide glass mode, the light or dark test read from
 * a widget's inherited window colour, the DejaVu Sans font factory and its named sizes, the
 * keyboard focus ring, and layout teardown. focusedCapsule insets a control's rect by focusRoom
 * and draws the ring through showsFocus and paintFocusRing. clearLayout calls holdFocusForRebuild
 * before it takes any item out, and recurses into nested layouts.
 */
#include "UI/Kit/KitLook.h"

#include <QLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QWidget>

#include "Theme/Palette.h"
#include "UI/Kit/KeyboardNavigation.h"

namespace Lumio::Kit {

namespace {

GlassMode &currentMode()
{
    // The mode exists from the first call and starts automatic; setGlassMode writes through the
    // reference returned here.
    static GlassMode mode = GlassMode::automatic;
    return mode;
}

} // namespace

GlassMode glassMode()
{
    return currentMode();
}

void setGlassMode(GlassMode mode)
{
    currentMode() = mode;
}

bool isDark(const QWidget *widget)
{
    const QPalette palette = widget ? widget->palette() : QPalette();
    // Lightness runs 0 to 255, so a window of #2c2c2f, lightness 45, is dark. A null widget reads
    // a default palette.
    return palette.color(QPalette::Window).lightness() < 128;
}

QFont font(double pixelSize, QFont::Weight weight, double letterSpacing)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    // The size is rounded and kept at least 1: 0.4 rounds to 0 and becomes 1.
    f.setPixelSize(qMax(1, qRound(pixelSize)));
    f.setWeight(weight);
    // Zero leaves the font's own spacing untouched.
    if (letterSpacing != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QFont bodyFont(QFont::Weight weight) { return Kit::font(13, weight); }
QFont calloutFont(QFont::Weight weight) { return Kit::font(12, weight); }
QFont captionFont(QFont::Weight weight) { return Kit::font(10, weight); }
QFont headlineFont() { return Kit::font(13, QFont::Bold); }
QFont title3Font() { return Kit::font(15); }
QFont sidebarLabelFont() { return Kit::font(15, QFont::Medium); }
QFont sidebarSectionFont() { return Kit::font(13, QFont::Bold); }

bool showsFocus(const QWidget *widget)
{
    return widget && widget->hasFocus() && widget->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void paintFocusRing(QPainter &painter, const QRectF &shape, double radius, bool dark)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Growing the rect and the radius by 3 keeps the corners concentric with shape; with a 2.5 px
    // pen the outer edge lies 4.25 px out, inside the 5 px of focusRoom.
    const QRectF ring = shape.adjusted(-3, -3, 3, 3);
    QPainterPath path;
    path.addRoundedRect(ring, radius + 3, radius + 3);
    painter.setPen(QPen(Theme::withOpacity(dark ? Theme::accentText().dark : Theme::accent(), dark ? 0.9 : 0.75), 2.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.restore();
}

QRectF focusedCapsule(QPainter &painter, const QWidget *control, bool dark)
{
    // A 120×34 control gives a 110×24 capsule at (5, 5), so a radius of 12 draws a full pill.
    const QRectF capsule = QRectF(control->rect()).adjusted(focusRoom, focusRoom, -focusRoom, -focusRoom);
    if (showsFocus(control))
        paintFocusRing(painter, capsule, capsule.height() / 2, dark);
    return capsule;
}

void clearLayout(QLayout *layout)
{
    // The keyboard in a widget that goes waits for the widgets built anew.
    holdFocusForRebuild(layout);
    // takeAt hands each item to the caller, so it is deleted below once its widget or layout is
    // dealt with.
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        } else if (QLayout *inner = item->layout()) {
            // A nested layout is its own item, so the delete below frees it after its contents are
            // gone.
            clearLayout(inner);
        }
        delete item;
    }
}

} // namespace Lumio::Kit
