/*
 * Measures, fits and draws wrapped text with QTextLayout. lineCount reports how many word-wrapped
 * lines text takes and whether any line is wider than the width. fittedFont steps the size down
 * until both limits hold, wrappedHeight turns a line count into a height, and drawWrapped paints
 * up to a line limit with the last line elided. wrapAnywhere lets long words such as paths break
 * mid-word, and elideMiddleToLines binary-searches how much of the text to keep.
 */
#include "UI/Kit/TextFit.h"

#include <algorithm>

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

namespace Lumio::Kit {

namespace {

int lineCount(const QFont &font, const QString &text, double width, bool *overflowsWidth)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    *overflowsWidth = false;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // A word longer than the width still gets a line whose natural width runs past the limit;
        // the half pixel of slack absorbs rounding.
        if (line.naturalTextWidth() > width + 0.5)
            *overflowsWidth = true;
        ++lines;
    }
    layout.endLayout();
    return lines;
}

} // namespace

QFont fittedFont(const QFont &font, const QString &text, double width, int maxLines, double minimumScale)
{
    QFont f = font;
    // A point-sized font uses its point size as the base, but the result is always set in pixels.
    const double base = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF();
    // Steps of 5 %: with minimumScale 0.75 it tries 1.0, 0.95, 0.9, 0.85, 0.8 and 0.75. The
    // epsilon keeps the last step despite floating-point drift.
    for (double scale = 1.0; scale >= minimumScale - 1e-9; scale -= 0.05) {
        f.setPixelSize(qMax(1, qRound(base * scale)));
        bool overflows = false;
        if (lineCount(f, text, width, &overflows) <= maxLines && !overflows)
            return f;
    }
    // When nothing fits, the smallest size is returned anyway, and drawing then relies on eliding.
    f.setPixelSize(qMax(1, qRound(base * minimumScale)));
    return f;
}

double wrappedHeight(const QFont &font, const QString &text, double width, int maxLines)
{
    bool overflows = false;
    // Empty text still counts as one line, so a blank string keeps one line of room.
    const int lines = qMin(maxLines, qMax(1, lineCount(font, text, width, &overflows)));
    return lines * QFontMetricsF(font).lineSpacing();
}

void drawWrapped(QPainter &painter, const QRectF &rect, const QString &text, int maxLines)
{
    QTextLayout layout(text, painter.font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    const QFontMetricsF metrics(painter.font());
    layout.beginLayout();
    double y = 0;
    int lines = 0;
    QList<QTextLine> laid;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(rect.width());
        line.setPosition(QPointF(0, y));
        y += line.height();
        laid.append(line);
        // Stops creating lines at the limit, leaving the rest of the text for the elided last
        // line.
        if (++lines >= maxLines)
            break;
    }
    layout.endLayout();
    for (int i = 0; i < laid.size(); ++i) {
        const QTextLine &line = laid.at(i);
        const bool last = i == laid.size() - 1;
        // When text remains after the last kept line, that line is drawn by hand from its start,
        // with the whole remainder elided to the width.
        if (last && line.textStart() + line.textLength() < text.size()) {
            const QString rest = text.mid(line.textStart());
            painter.drawText(QPointF(rect.left(), rect.top() + line.y() + metrics.ascent()),
                             metrics.elidedText(rest, Qt::ElideRight, rect.width()));
        } else {
            line.draw(&painter, rect.topLeft());
        }
    }
}

QStringList wrapAnywhere(const QFont &font, const QString &text, double width)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(qMax(1.0, width));
        lines.append(text.mid(line.textStart(), line.textLength()));
    }
    layout.endLayout();
    return lines;
}

QString elideMiddleToLines(const QFont &font, const QString &text, double width, int maxLines)
{
    if (wrapAnywhere(font, text, width).size() <= maxLines)
        return text;
    const auto shortened = [&text](qsizetype kept) {
        // Splits kept characters between head and tail, with the head taking the odd one: kept 7
        // gives 4 characters, the ellipsis, then 3.
        return text.left(kept - kept / 2) + QChar(0x2026) + text.right(kept / 2);
    };
    // The most characters kept that still fit.
    qsizetype fits = 0;
    qsizetype tooMany = text.size();
    // fits starts at 0, taken as fitting, and tooMany at the full length, which failed the first
    // check; each pass halves the gap until the two are adjacent.
    while (tooMany - fits > 1) {
        const qsizetype middle = (fits + tooMany) / 2;
        if (wrapAnywhere(font, shortened(middle), width).size() <= maxLines)
            fits = middle;
        else
            tooMany = middle;
    }
    return shortened(fits);
}

QRect dashBar(const QFont &font, const QPointF &lineTopLeft)
{
    const QFontMetricsF metrics(font);
    const QRectF glyph = metrics.tightBoundingRect(QStringLiteral("\u2014"))
                             .translated(lineTopLeft.x(), lineTopLeft.y() + metrics.ascent());
    // At least one pixel thick and wide, with the bar centred on the glyph's own vertical centre.
    const int thickness = std::max(1, qRound(glyph.height()));
    return QRect(qRound(glyph.left()), qRound(glyph.center().y() - thickness / 2.0), std::max(1, qRound(glyph.width())),
                 thickness);
}

} // namespace Lumio::Kit
