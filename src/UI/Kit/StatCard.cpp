/*
 * Lays out and paints a statistic tile on glass. The glass shadow's margins set the room around
 * the panel, textArea insets the panel, and the icon, title, figure and caption are placed inside
 * that area. Fonts are fitted to the present width on each paint. shareTitleSize caps each tile's
 * title at the smallest fitted size in a group, so it must be called again after widths change for
 * that cap to follow. The figure's baseline comes from fixed font metrics rather than from the
 * actual caption, which keeps it level across tiles.
 */
#include "UI/Kit/StatCard.h"

#include <QFontMetricsF>
#include <QPainter>

#include "Theme/Palette.h"
#include "UI/Kit/GlassPainter.h"
#include "UI/Kit/KitIcons.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/TextFit.h"

namespace Lumio::Kit {

namespace {

// Height of the glass panel alone; sizeHint adds the shadow room above and below it.
constexpr double tileHeight = 200;
constexpr double inset = 14;

// Always computed for light-mode material glass, whatever mode paints, so the room reserved for
// the shadow does not change with the theme.
QMarginsF room()
{
    return shadowMargins(surfaceLayers(GlassMode::material, false, {std::nullopt, true, 1}).shadow);
}

} // namespace

StatCard::StatCard(const QString &title, const QString &value, const QString &caption, const QString &icon,
                   const QColor &tint, QWidget *parent)
    : QWidget(parent), m_title(title), m_value(value), m_caption(caption), m_icon(icon), m_tint(tint)
{
    // Width follows the layout, while height stays at sizeHint's.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

StatCard::~StatCard() = default;

QMargins StatCard::shadowRoom()
{
    const QMarginsF m = room();
    // Rounded to whole pixels; surfaceRect keeps the fractional margins, so the two can differ by
    // up to half a pixel per side.
    return {qRound(m.left()), qRound(m.top()), qRound(m.right()), qRound(m.bottom())};
}

void StatCard::setValue(const QString &value)
{
    m_value = value;
    // Only repaints: neither size hint depends on the value, so no relayout is needed.
    update();
}

QRectF StatCard::surfaceRect() const
{
    return QRectF(rect()).marginsRemoved(room());
}

QSize StatCard::sizeHint() const
{
    const QMarginsF m = room();
    // A 180 px panel is the preferred width; with shadow margins of 10 on every side, for example,
    // the hint is 200 by 220.
    return QSize(qRound(180 + m.left() + m.right()), qRound(tileHeight + m.top() + m.bottom()));
}

QSize StatCard::minimumSizeHint() const
{
    // Tiles may shrink to a 100 px panel, where textArea also narrows its side padding.
    return QSize(qRound(100 + room().left() + room().right()), sizeHint().height());
}

QRectF StatCard::textArea() const
{
    const QRectF surface = surfaceRect();
    // A narrow tile gives its padding to the text.
    const double pad = surface.width() < 130 ? 10 : inset;
    return surface.adjusted(pad, inset, -pad, -inset);
}

QFont StatCard::ownTitleFont() const
{
    const double width = textArea().width();
    // Two lines at a slightly smaller size read better than three.
    QFont font = fittedFont(Kit::font(14, QFont::Bold), m_title, width, 2, 0.75);
    if (wrappedHeight(font, m_title, width, 3) > wrappedHeight(font, m_title, width, 2))
        font = fittedFont(Kit::font(14, QFont::Bold), m_title, width, 3, 0.8);
    return font;
}

QFont StatCard::titleFont() const
{
    QFont font = ownTitleFont();
    // The shared size can only lower the title; a tile whose own fit is already smaller keeps it.
    // Zero means no size has been shared yet.
    if (m_sharedTitleSize > 0 && m_sharedTitleSize < font.pixelSize())
        font.setPixelSize(m_sharedTitleSize);
    return font;
}

void StatCard::shareTitleSize(const QList<StatCard *> &tiles)
{
    // Zero marks that no tile has been measured yet; the first tile's size replaces it.
    int smallest = 0;
    for (const StatCard *tile : tiles) {
        const int size = tile->ownTitleFont().pixelSize();
        smallest = smallest == 0 ? size : std::min(smallest, size);
    }
    for (StatCard *tile : tiles) {
        // Only tiles whose cap actually changed are repainted.
        if (tile->m_sharedTitleSize != smallest) {
            tile->m_sharedTitleSize = smallest;
            tile->update();
        }
    }
}

double StatCard::valueBaseline() const
{
    // The caption's room is that of two full-size lines, so a one-line or
    // shrunk caption leaves the figure where the others stand; a shrunk
    // figure keeps the baseline of a full-size one.
    const double captionRoom = 2 * QFontMetricsF(Kit::captionFont()).lineSpacing();
    // For example, a caption line spacing of 16 and a 34 px bold descent of 8 put the baseline
    // 16*2 + 6 + 8 = 46 px above the text area's bottom.
    return textArea().bottom() - captionRoom - 6 - QFontMetricsF(Kit::font(34, QFont::Bold)).descent();
}

QColor StatCard::groundOver(const QColor &under) const
{
    // Uses the same glass request as paintEvent, so text is settled against the panel that is
    // actually drawn.
    return glassGround(this, {std::nullopt, true, 1}, under);
}

void StatCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const bool dark = isDark(this);
    const QRectF surface = surfaceRect();
    paintGlass(painter, surface, 18, surfaceLayers(glassMode(), dark, {std::nullopt, true, 1}), [&]() {
        const QRectF area = textArea();
        double y = area.top();
        paintIcon(painter, m_icon, QRectF(area.left(), y, 26, 26), m_tint);
        // The icon is 26 px square, and the title starts 6 px below it.
        y += 26 + 6;

        const QFont title = titleFont();
        painter.setFont(title);
        painter.setPen(readableColor(this, dark ? Qt::white : Qt::black, title));
        // The title box is its wrapped height capped at three lines; drawWrapped elides anything
        // past the third line.
        const double titleHeight = wrappedHeight(title, m_title, area.width(), 3);
        drawWrapped(painter, QRectF(area.left(), y, area.width(), titleHeight), m_title, 3);

        const double baseline = valueBaseline();
        // The figure is fitted on its own, one line down to 60 %, and is still elided below if
        // that is not enough.
        const QFont valueFont = fittedFont(Kit::font(34, QFont::Bold), m_value, area.width(), 1, 0.6);
        const QFontMetricsF metrics(valueFont);
        painter.setFont(valueFont);
        painter.setPen(readableColor(this, Theme::primary().resolve(dark), valueFont));
        painter.drawText(QPointF(area.left(), baseline), metrics.elidedText(m_value, Qt::ElideRight, area.width()));

        // The caption below the figure, in the room of two lines.
        const QFont captionFont = fittedFont(Kit::captionFont(), m_caption, area.width(), 2, 0.85);
        // Starts below the full-size figure's descent plus 6 px, the same sum valueBaseline
        // subtracts, so the caption fills the two-line room reserved there.
        const double captionTop = baseline + QFontMetricsF(Kit::font(34, QFont::Bold)).descent() + 6;
        const double captionHeight = wrappedHeight(captionFont, m_caption, area.width(), 2);
        painter.setFont(captionFont);
        painter.setPen(readableColor(this, Theme::secondary().resolve(dark), captionFont));
        drawWrapped(painter, QRectF(area.left(), captionTop, area.width(), captionHeight), m_caption, 2);
    });
}

} // namespace Lumio::Kit
