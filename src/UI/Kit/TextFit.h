#pragma once

#include <QFont>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;

namespace Lumio::Kit {

// The font shrunk, down to minimumScale of its size, until text fits in
// width on at most maxLines lines (word wrapped).
QFont fittedFont(const QFont &font, const QString &text, double width, int maxLines, double minimumScale);

// Height of text in font wrapped to width, at most maxLines lines.
double wrappedHeight(const QFont &font, const QString &text, double width, int maxLines);

// Draws text wrapped in rect, at most maxLines lines, the last one elided.
void drawWrapped(QPainter &painter, const QRectF &rect, const QString &text, int maxLines);

// The lines of text wrapped to width: between words, and anywhere within a
// word too long for a line (a folder path).
QStringList wrapAnywhere(const QFont &font, const QString &text, double width);

// The text shortened in the middle, its beginning and end kept around an
// ellipsis, so that wrapAnywhere() gives at most maxLines lines; the text
// itself when it fits.
QString elideMiddleToLines(const QFont &font, const QString &text, double width, int maxLines);

// Where a lone dash ("\u2014") stands in font on a line whose top left is
// at lineTopLeft, as a bar a whole pixel thick at least: at small sizes the
// dash's stroke is thinner than a pixel and shows only as a faint grey.
QRect dashBar(const QFont &font, const QPointF &lineTopLeft);

} // namespace Lumio::Kit
