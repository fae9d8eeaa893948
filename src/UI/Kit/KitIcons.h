#pragma once

#include <optional>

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
// The picture is a mark's (symbolOf).
QPixmap icon(const QString &name, double size, const QColor &color, double devicePixelRatio);
// A two-layer symbol: the glyph in primary over its circle or triangle in
// secondary; a one-layer symbol is drawn in primary.
QPixmap paletteIcon(const QString &name, double size, const QColor &primary, const QColor &secondary,
                    double devicePixelRatio);

// What a symbol is where it stands: a mark carries meaning (a status, a
// state, what a control does) and reads at 3:1 on the ground it lies on; a
// decoration only adorns what the text beside it says (a placeholder, an
// illustration) and is drawn as given.
enum class SymbolRole { mark, decoration };

// Draws the symbol centred in rect as a mark in color, settled by the
// theme's one rule at 3:1 on the ground under the painter's widget
// (groundOf), or on ground where the widget paints a ground of its own (a
// selected row, a filled box). A two-layer symbol's shape is in color and
// its white glyph reads on it at 3:1 too: the shape gives way to the glyph
// where it still reads on the ground, else the glyph is cut out of it.
void paintIcon(QPainter &painter, const QString &name, const QRectF &rect, const QColor &color);
void paintIcon(QPainter &painter, const QString &name, const QRectF &rect, const QColor &color, const QColor &ground);
// Draws the symbol centred in rect as a decoration, in color as given.
void paintDecoration(QPainter &painter, const QString &name, const QRectF &rect, const QColor &color);

// What a picture the kit drew of a symbol shows: every such picture names
// its symbol, colours and role in its text (as a PNG file's would), so that
// a widget that only holds it (a label, a button's icon) has it settled
// where the style draws it. Nothing for any other picture.
struct SymbolPicture
{
    QString name;
    QColor color;
    QColor glyph;
    SymbolRole role = SymbolRole::mark;
};
std::optional<SymbolPicture> symbolOf(const QPixmap &pixmap);
// The picture of a mark in its colours settled on ground; any other
// picture as it is.
QPixmap settledSymbol(const QPixmap &pixmap, const QColor &ground);

bool hasIcon(const QString &name);

// The application's logo in its own colours.
QPixmap logo(double size, double devicePixelRatio);

} // namespace Lumio::Kit
