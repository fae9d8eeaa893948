#pragma once

#include <QFont>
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

} // namespace Lumio::Kit
