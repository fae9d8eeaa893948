#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

namespace Lumio::Kit {

// The font shrunk, down to minimumScale of its size, until text fits in
// width on at most maxLines lines (word wrapped).
QFont fittedFont(const QFont &font, const QString &text, double width, int maxLines, double minimumScale);

// Height of text in font wrapped to width, at most maxLines lines.
double wrappedHeight(const QFont &font, const QString &text, double width, int maxLines);

// Draws text wrapped in rect, at most maxLines lines, the last one elided.
void drawWrapped(QPainter &painter, const QRectF &rect, const QString &text, int maxLines);

} // namespace Lumio::Kit
