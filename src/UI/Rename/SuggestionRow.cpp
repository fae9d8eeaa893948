/*
 * Sizes and paints a button-like row for one suggestion from its fonts. The selected state and the
 * detail text are fixed at construction; only the highlight changes later, and it repaints. Sizing
 * and painting share one layout: the mark at the left, the title after it, and the detail flush
 * right, each separated by the same gap.
 */
#include "UI/Rename/SuggestionRow.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "Theme/Palette.h"
#include "UI/Kit/KitIcons.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/SurfaceGround.h"

namespace Lumio {

namespace {

constexpr int markSize = 14;
constexpr int gap = 8;
// Shared by sizeHint and paintEvent so the size asked for matches the space the painting uses.
const QMargins padding(10, 5, 10, 5);

} // namespace

SuggestionRow::SuggestionRow(const QString &title, bool selected, bool highlighted, const QString &detail,
                             QWidget *parent)
    : QAbstractButton(parent), m_selected(selected), m_highlighted(highlighted), m_detail(detail)
{
    setText(title);
    setToolTip(title);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

SuggestionRow::~SuggestionRow() = default;

void SuggestionRow::setHighlighted(bool highlighted)
{
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    update();
}

QSize SuggestionRow::sizeHint() const
{
    const QFontMetricsF body(Kit::bodyFont());
    const QFontMetricsF caption(Kit::captionFont());
    // Worked example: a 100 px title with a 40 px detail gives 14 + 8 + 100 + 8 + 40 = 170, then
    // 190 with the 20 px of side padding; the second gap is counted even when there is no detail.
    double width = markSize + gap + body.horizontalAdvance(text()) + gap;
    if (!m_detail.isEmpty())
        width += caption.horizontalAdvance(m_detail);
    // The row is as tall as the body font or the mark, whichever is taller, plus 10 px of vertical
    // padding.
    const int height = qCeil(std::max<double>(body.height(), markSize));
    return QSize(qCeil(width) + padding.left() + padding.right(), height + padding.top() + padding.bottom());
}

QSize SuggestionRow::minimumSizeHint() const
{
    // Only 120 px wide at minimum, so a layout can squeeze the row; the title is then elided in
    // paintEvent.
    return QSize(120, sizeHint().height());
}

void SuggestionRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = Kit::isDark(this);
    const QColor wash = Theme::withOpacity(Theme::accent(), 0.14);
    QColor ground = Kit::groundOf(this);
    if (m_selected || m_highlighted) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 10, 10);
        painter.fillPath(shape, wash);
        // The text colours below are settled against this blended colour, not the bare ground,
        // because that is what they are drawn on.
        ground = Theme::seenOver(wash, ground);
    }
    // Each text settled on the row as it is drawn now.
    const auto readable = [&ground](const QColor &color, const QFont &font) { return Kit::settledOn(ground, color, font); };
    const QRect inner = rect().marginsRemoved(padding);
    const QColor accentText = readable(Theme::accentText().resolve(dark), Kit::bodyFont());
    const QColor secondary = readable(Theme::secondary().resolve(dark), Kit::captionFont());
    const QColor iconColor = m_selected ? accentText : Theme::withOpacity(secondary, 0.6);
    const QRectF iconRect(inner.left(), inner.center().y() - markSize / 2.0, markSize, markSize);
    // The chosen row's check, or the ring of one that can be chosen, as
    // wide as the check's disc.
    if (m_selected) {
        Kit::paintIcon(painter, QStringLiteral("checkmark.circle.fill"), iconRect, iconColor, ground);
    } else {
        // Worked number: 14 × (10.5 / 7.5 − 1) / 2 = 2.8, so the ring is drawn in a 19.6 px square
        // around the 14 px mark rect.
        const double grow = markSize * (10.5 / 7.5 - 1) / 2;
        Kit::paintIcon(painter, QStringLiteral("circle"), iconRect.adjusted(-grow, -grow, grow, grow), iconColor, ground);
    }

    int right = inner.right();
    if (!m_detail.isEmpty()) {
        painter.setFont(Kit::captionFont());
        painter.setPen(secondary);
        const int detailWidth = qCeil(QFontMetricsF(Kit::captionFont()).horizontalAdvance(m_detail));
        // The rect is one pixel wider than the rounded-up advance, and right then moves left past
        // the detail and one gap so the title stops before it.
        painter.drawText(QRect(right - detailWidth, inner.top(), detailWidth + 1, inner.height()),
                         Qt::AlignVCenter | Qt::AlignRight, m_detail);
        right -= detailWidth + gap;
    }
    painter.setFont(Kit::bodyFont());
    painter.setPen(m_selected ? accentText : readable(Theme::primary().resolve(dark), Kit::bodyFont()));
    const int left = inner.left() + markSize + gap;
    // Clamped at zero so a detail that fills the row leaves an empty title rather than a negative
    // rect.
    const QRect titleRect(left, inner.top(), std::max(0, right - left), inner.height());
    painter.drawText(titleRect, Qt::AlignVCenter | Qt::AlignLeft,
                     QFontMetrics(Kit::bodyFont()).elidedText(text(), Qt::ElideRight, titleRect.width()));
}

} // namespace Lumio
