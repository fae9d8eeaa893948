#pragma once

#include <QColor>
#include <QPixmap>
#include <QRectF>
#include <QString>

class QPainter;

namespace Lumio::Kit {

// Our own symbol set, drawn in one colour, cached by name, size, colour and
// device pixel ratio. Names: "checkmark", "xmark", "chevron.down",
// "chevron.up.chevron.down", "calendar", "photo", "eye.slash", "doc.on.doc",
// "calendar.badge.exclamationmark", "arrow.uturn.right", "arrow.clockwise",
// "folder", "pencil.line", "person.badge.clock", "photo.on.rectangle.angled",
// "slider.horizontal.3", "square.and.arrow.down",
// "square.and.arrow.down.on.square", "square.grid.2x2", "ellipsis", "pencil",
// "trash", "tablecells", "tablecells.badge.ellipsis", "externaldrive",
// "rectangle.expand.vertical", "rectangle.compress.vertical",
// "magnifyingglass", "list.bullet.rectangle", "star.fill", "circle",
// "arrow.up.left.and.arrow.down.right", "checkmark.circle", "chevron.left",
// "chevron.right", "photo.on.rectangle", "arrow.up.right", "checkmark.seal",
// "calendar.badge.checkmark", "arrow.counterclockwise",
// "arrow.triangle.2.circlepath", "arrow.up.right.square", "circle.dashed",
// "doc.on.clipboard", and the two-layer
// "checkmark.circle.fill", "xmark.circle.fill",
// "exclamationmark.triangle.fill", "info.circle.fill". A null pixmap for
// an unknown name.
QPixmap icon(const QString &name, double size, const QColor &color, double devicePixelRatio);
// A two-layer symbol: the glyph in primary over its circle or triangle in
// secondary; a one-layer symbol is drawn in primary.
QPixmap paletteIcon(const QString &name, double size, const QColor &primary, const QColor &secondary,
                    double devicePixelRatio);
// Draws the symbol centred in rect.
void paintIcon(QPainter &painter, const QString &name, const QRectF &rect, const QColor &color);
bool hasIcon(const QString &name);

// The application's logo in its own colours.
QPixmap logo(double size, double devicePixelRatio);

} // namespace Lumio::Kit
