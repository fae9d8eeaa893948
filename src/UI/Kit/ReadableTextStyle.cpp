/*
 * Wraps the application's style so that item text and item pixmaps drawn for a widget are settled
 * against the ground under that widget before the base style draws them; painting on anything that
 * is not a widget passes through unchanged. installReadableText puts the wrapper in place at most
 * once.
 */
#include "UI/Kit/ReadableTextStyle.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

#include "UI/Kit/KitIcons.h"
#include "UI/Kit/SurfaceGround.h"

namespace Lumio::Kit {

ReadableTextStyle::ReadableTextStyle(QStyle *base) : QProxyStyle(base) {}

ReadableTextStyle::~ReadableTextStyle() = default;

void ReadableTextStyle::drawItemText(QPainter *painter, const QRect &rect, int flags, const QPalette &palette,
                                     bool enabled, const QString &text, QPalette::ColorRole textRole) const
{
    // The device of a widget's painter is the widget, wherever the painting
    // is redirected to.
    const auto *widget = dynamic_cast<const QWidget *>(painter->device());
    // No widget, no colour role or no text: nothing to settle, the base style draws as given.
    if (!widget || textRole == QPalette::NoRole || text.isEmpty()) {
        QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
        return;
    }
    QPalette settled = palette;
    const QColor color = palette.color(palette.currentColorGroup(), textRole);
    // Only the current group's entry for the text role changes, on a copy; the caller's palette
    // stays as it was.
    settled.setColor(palette.currentColorGroup(), textRole, settledOn(groundOf(widget), color, painter->font(), enabled));
    QProxyStyle::drawItemText(painter, rect, flags, settled, enabled, text, textRole);
}

void ReadableTextStyle::drawItemPixmap(QPainter *painter, const QRect &rect, int alignment, const QPixmap &pixmap) const
{
    const auto *widget = dynamic_cast<const QWidget *>(painter->device());
    QProxyStyle::drawItemPixmap(painter, rect, alignment, widget ? settledSymbol(pixmap, groundOf(widget)) : pixmap);
}

void installReadableText()
{
    // No application yet, or its style is already this wrapper: nothing, so repeated calls never
    // stack wrappers.
    if (!qApp || qobject_cast<ReadableTextStyle *>(QApplication::style()))
        return;
    // The current style becomes the proxy's base; QProxyStyle takes ownership of it.
    QApplication::setStyle(new ReadableTextStyle(QApplication::style()));
}

} // namespace Lumio::Kit
