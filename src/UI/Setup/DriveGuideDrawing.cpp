/*
 * Paints one of two example pictures for the drive guide in a 620-wide space: a folder listing
 * with the user's folder ringed, or a folder menu opened to its share submenu. draw builds a Look
 * from the palette and the appearance, fills the page and hands a Writer to the routine for the
 * picture. The Writer elides each text to its room and picks a readable pen against the ground
 * last set by on(). It can also collect every text it drew.
 */
#include "UI/Setup/DriveGuideDrawing.h"

#include <algorithm>

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

#include "Pages/Setup/DriveSetupTexts.h"
#include "Theme/Palette.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/SurfaceGround.h"

namespace Lumio::DriveGuideDrawing {

namespace {

// All x positions and room limits are measured against this width, in picture units.
constexpr double width = 620;
// The highlight colour, used for the rings and, at low opacity, for the mark fill.
const QColor orange(0xee, 0x8c, 0x21);
const QString crumbArrow = QStringLiteral("\u203a");

// The picture's colours: surfaces from the palette of the page, texts in
// the kit's primary and secondary colours, the mark in orange.
struct Look
{
    QColor page, bar, chip, line, text, muted, faint, folder, mark;

    // Colours are resolved once for the given appearance, so a Look holds only for that paint.
    Look(const QPalette &palette, bool dark)
        : page(palette.color(QPalette::Base)), bar(palette.color(QPalette::AlternateBase)),
          chip(palette.color(QPalette::Button)), line(Theme::withOpacity(Theme::primary().resolve(dark), 0.14)),
          text(Theme::primary().resolve(dark)), muted(Theme::secondary().resolve(dark)),
          faint(Theme::withOpacity(Theme::primary().resolve(dark), 0.35)),
          folder(palette.color(QPalette::PlaceholderText)),
          mark(Theme::withOpacity(orange, dark ? 0.26 : 0.18))
    {
    }
};

// Writes texts left to right from a start, each shortened to what is left
// of the room and in its colour settled on the ground it is written on, and
// keeps a list of what it wrote.
class Writer
{
public:
    Writer(QPainter &painter, QStringList *drawn) : m_painter(painter), m_drawn(drawn) {}

    // The ground of the texts written from now on.
    void on(const QColor &ground) { m_ground = ground; }

    // Text with its baseline at y, at most room wide; its width drawn.
    double text(double x, double y, const QString &words, const QFont &font, const QColor &color,
                double room = width)
    {
        const QFontMetricsF metrics(font);
        // Room is clamped to zero so elidedText never gets a negative width when a text starts
        // past the edge.
        const QString shown = metrics.elidedText(words, Qt::ElideRight, qMax(0.0, room));
        // A mark without letters or digits, as the arrow, needs less.
        const bool mark = std::none_of(words.cbegin(), words.cend(), [](QChar c) { return c.isLetterOrNumber(); });
        // The picture is drawn smaller than its fonts say; a mark's slanted
        // strokes are thinner still, as a caption's.
        QFont drawn = font;
        // The drawn pixel size is the font's size times the horizontal scale, at least 1. For
        // example, 15 px at a scale of 0.5 gives int(7.5) = 7.
        drawn.setPixelSize(std::max(1, int(font.pixelSize() * m_painter.worldTransform().m11())));
        const double core = Kit::strokeCore(mark ? Kit::captionFont() : drawn);
        m_painter.setFont(font);
        // Marks only need the large-text contrast and words need the text contrast. readableOn
        // gives the pen colour from the wanted colour, the ground, that target and the stroke
        // core.
        m_painter.setPen(Theme::readableOn(color, m_ground, mark ? Theme::largeContrast : Theme::textContrast, core));
        m_painter.drawText(QPointF(x, y), shown);
        // A text elided to nothing is not recorded.
        if (m_drawn && !shown.isEmpty())
            m_drawn->append(shown);
        // Returns the advance of the shown text, not of the full words, so callers chaining texts
        // along x move on by what was actually drawn.
        return metrics.horizontalAdvance(shown);
    }

private:
    QPainter &m_painter;
    QStringList *m_drawn;
    QColor m_ground;
};

// No outline unless a pen is given.
void fillRounded(QPainter &painter, const QRectF &rect, double radius, const QColor &fill, const QPen &pen = Qt::NoPen)
{
    painter.setPen(pen);
    painter.setBrush(fill);
    painter.drawRoundedRect(rect, radius, radius);
}

// A folder symbol 20 × 16 with its top left at x, y.
void folderSymbol(QPainter &painter, double x, double y, const QColor &color)
{
    QPainterPath path;
    path.moveTo(x, y + 3);
    path.quadTo(x, y + 1, x + 2, y + 1);
    path.lineTo(x + 7, y + 1);
    path.lineTo(x + 9, y + 3.5);
    path.lineTo(x + 18, y + 3.5);
    path.quadTo(x + 20, y + 3.5, x + 20, y + 5.5);
    path.lineTo(x + 20, y + 15);
    path.quadTo(x + 20, y + 17, x + 18, y + 17);
    path.lineTo(x + 2, y + 17);
    path.quadTo(x, y + 17, x, y + 15);
    path.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPath(path);
}

// A chain-link symbol about 22 × 8 centred vertically on y.
void linkSymbol(QPainter &painter, double x, double y, const QColor &color)
{
    QPen pen(color, 1.8);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(x, y - 4, 11, 8), 4, 4);
    painter.drawRoundedRect(QRectF(x + 11, y - 4, 11, 8), 4, 4);
    painter.drawLine(QPointF(x + 7, y), QPointF(x + 15, y));
}

void drawListing(QPainter &painter, const DriveSetupTexts::GuideExample &example, const Look &look, Writer &write)
{
    constexpr double rowTop = 79;
    constexpr double rowHeight = 44;
    constexpr double ownerX = 450;
    constexpr double dateX = 545;
    // A breadcrumb bar fills the top 44 units; each crumb's advance plus 8 moves x along.
    painter.fillRect(QRectF(0, 0, width, 44), look.bar);
    write.on(look.bar);
    const QFont crumb = Kit::font(15);
    const QFont crumbBold = Kit::font(15, QFont::Bold);
    double x = 20;
    x += write.text(x, 28, example.rootFolder, crumb, look.muted) + 8;
    x += write.text(x, 28, crumbArrow, crumb, look.faint) + 8;
    x += write.text(x, 28, example.monthFolder, crumb, look.muted) + 8;
    x += write.text(x, 28, crumbArrow, crumb, look.faint) + 8;
    // The last crumb gets what is left before a 20-unit right margin and is elided there. With x
    // at 300 it has 620 − 20 − 300 = 300.
    write.text(x, 28, example.platform, crumbBold, look.text, width - 20 - x);

    const QFont heading = Kit::font(12);
    write.on(look.page);
    write.text(56, 68, QStringLiteral("Nama"), heading, look.muted);
    write.text(ownerX, 68, QStringLiteral("Pemilik"), heading, look.muted);
    write.text(dateX, 68, QStringLiteral("Diubah"), heading, look.muted);
    // A one-unit rule just above the first row, at 78.
    painter.fillRect(QRectF(0, rowTop - 1, width, 1), look.line);

    const QFont name = Kit::font(13);
    const QFont ownName = Kit::font(13, QFont::Bold);
    for (int row = 0; row < example.folders.size(); ++row) {
        // Rows start at 79 and are 44 high: row 2's top is 79 + 88 = 167 and its middle is 189.
        const double top = rowTop + row * rowHeight;
        const double middle = top + rowHeight / 2;
        const bool own = row == example.ownRow;
        // Ordinary rows get a separator below them, except the last row and a row followed by the
        // ringed one, whose ring takes the place of the line.
        if (own)
            fillRounded(painter, QRectF(4, top + 3, width - 8, rowHeight - 6), 6, look.mark, QPen(orange, 2.5));
        else if (row + 1 < example.folders.size() && row + 1 != example.ownRow)
            painter.fillRect(QRectF(0, top + rowHeight - 1, width, 1), look.line);
        // The folder path spans y + 1 to y + 17, so a top of middle − 9 centres it on the row.
        folderSymbol(painter, 22, middle - 9, own ? orange : look.folder);
        // On the ringed row, texts settle against the translucent mark as it appears over the
        // page.
        write.on(own ? Theme::seenOver(look.mark, look.page) : look.page);
        // Names are elided 12 units before the owner column, with room 450 − 56 − 12 = 382.
        write.text(56, middle + 5, example.folders.at(row), own ? ownName : name, look.text, ownerX - 56 - 12);
        write.text(ownerX, middle + 5, QStringLiteral("Admin"), name, look.muted);
        write.text(dateX, middle + 5, example.modified, name, look.muted);
    }
}

void drawMenu(QPainter &painter, const DriveSetupTexts::GuideExample &example, const Look &look, Writer &write)
{
    constexpr double menuWidth = 220;
    constexpr double subWidth = 210;
    constexpr double subGap = 8;
    painter.fillRect(QRectF(0, 0, width, 48), look.bar);
    write.on(look.bar);
    const QFont crumb = Kit::font(15);
    double x = 20;
    // The platform crumb is held to 190 units, which keeps the chip's start bounded.
    x += write.text(x, 30, example.platform, crumb, look.muted, 190) + 8;
    x += write.text(x, 30, crumbArrow, crumb, look.faint) + 6;

    // The folder's title as a chip with its menu's caret, the caret ringed.
    const QFont title = Kit::font(15, QFont::Bold);
    const QFont caretFont = Kit::font(14);
    const QString caret = QStringLiteral("\u25be");
    const double caretWidth = QFontMetricsF(caretFont).horizontalAdvance(caret);
    const double chipLeft = x;
    // Title room leaves out both 14-unit chip paddings, the caret, 16 for the ring and a 14-unit
    // right margin. The chip is then sized to the elided title, so its right edge stays at least
    // 14 units inside the width.
    const double titleRoom = width - 14 - chipLeft - 14 - 14 - caretWidth - 16;
    const double titleWidth = QFontMetricsF(title).horizontalAdvance(
        QFontMetricsF(title).elidedText(example.ownFolder, Qt::ElideRight, titleRoom));
    const double chipWidth = 14 + titleWidth + 14 + caretWidth + 16;
    fillRounded(painter, QRectF(chipLeft, 9, chipWidth, 30), 15, look.chip);
    write.on(Theme::seenOver(look.chip, look.bar));
    write.text(chipLeft + 14, 30, example.ownFolder, title, look.text, titleRoom);
    const double caretLeft = chipLeft + 14 + titleWidth + 14;
    write.text(caretLeft, 30, caret, caretFont, look.text);
    painter.setPen(QPen(orange, 2.5));
    painter.setBrush(Qt::NoBrush);
    // The ring is centred on the caret at y 25, with radius 13.
    painter.drawEllipse(QPointF(caretLeft + caretWidth / 2, 25), 13, 13);

    // The menu under the chip, as far right as its submenu lets it.
    const double menuLeft = qMin(chipLeft, width - 6 - subWidth - subGap - menuWidth);
    // menuLeft can be no further right than 620 − 6 − 210 − 8 − 220 = 176, which leaves a 6-unit
    // margin right of the submenu.
    const QPen edge(look.line, 1);
    fillRounded(painter, QRectF(menuLeft, 52, menuWidth, 186), 8, look.page, edge);
    const QFont item = Kit::font(13);
    const QFont chosen = Kit::font(13, QFont::Bold);
    write.on(look.page);
    write.text(menuLeft + 24, 80, QStringLiteral("Folder baru"), item, look.text);
    write.text(menuLeft + 24, 114, QStringLiteral("Unduh"), item, look.text);
    write.text(menuLeft + 24, 148, QStringLiteral("Ganti nama"), item, look.text);
    // The share item is banded with the mark from 160 to 194, inset one unit from the menu's edge.
    painter.fillRect(QRectF(menuLeft + 1, 160, menuWidth - 2, 34), look.mark);
    write.on(Theme::seenOver(look.mark, look.page));
    write.text(menuLeft + 24, 182, QStringLiteral("Bagikan"), chosen, look.text);
    // The arrow starts 24 units before the menu's right edge as a submenu cue.
    write.text(menuLeft + menuWidth - 24, 182, crumbArrow, item, look.muted);
    write.on(look.page);
    write.text(menuLeft + 24, 222, QStringLiteral("Atur"), item, look.text);

    const double subLeft = menuLeft + menuWidth + subGap;
    // The submenu opens subGap to the right of the menu.
    fillRounded(painter, QRectF(subLeft, 138, subWidth, 94), 8, look.page, edge);
    write.text(subLeft + 24, 170, QStringLiteral("Bagikan"), item, look.text);
    fillRounded(painter, QRectF(subLeft + 6, 190, subWidth - 12, 34), 6, look.mark, QPen(orange, 2.5));
    write.on(Theme::seenOver(look.mark, look.page));
    // The link symbol sits on the ringed copy-link item, centred at 207, the item's middle (190 +
    // 17).
    linkSymbol(painter, subLeft + 22, 207, look.text);
    write.text(subLeft + 58, 212, QStringLiteral("Salin link"), chosen, look.text);
}

} // namespace

QSizeF naturalSize(Picture picture)
{
    // Only the height depends on the picture: 262 for the listing, 250 for the menu.
    return picture == Picture::folderListing ? QSizeF(width, 262) : QSizeF(width, 250);
}

void draw(QPainter &painter, Picture picture, const DriveSetupTexts::GuideExample &example, const QPalette &palette,
          bool dark, QStringList *drawn)
{
    const Look look(palette, dark);
    // Save and restore leave the caller's pen, brush, font and hints unchanged after drawing.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The whole natural area is filled with the page colour first, so the pictures paint only what
    // differs from it.
    painter.fillRect(QRectF(QPointF(0, 0), naturalSize(picture)), look.page);
    Writer write(painter, drawn);
    if (picture == Picture::folderListing)
        drawListing(painter, example, look, write);
    else
        drawMenu(painter, example, look, write);
    painter.restore();
}

} // namespace Lumio::DriveGuideDrawing
