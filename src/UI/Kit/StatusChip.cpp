/*
 * Sizes and paints a small tinted capsule. The caption font's metrics set its size, the tint at
 * 0.12 opacity fills it, and that same fill is reported as the ground the label's colour is
 * settled against.
 */
#include "UI/Kit/StatusChip.h"

#include <QFontMetricsF>
#include <QPainter>

#include "Theme/Palette.h"
#include "UI/Kit/GlassPainter.h"
#include "UI/Kit/KitLook.h"

namespace Lumio::Kit {

StatusChip::StatusChip(const QString &text, const QColor &tint, QWidget *parent)
    : QWidget(parent), m_text(text), m_tint(tint)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

StatusChip::~StatusChip() = default;

QSize StatusChip::sizeHint() const
{
    const QFontMetricsF metrics(captionFont());
    // Adds 6 px of padding on each side and 2 px above and below; qCeil keeps the text from being
    // clipped.
    return QSize(qCeil(metrics.horizontalAdvance(m_text)) + 12, qCeil(metrics.height()) + 4);
}

QColor StatusChip::groundOver(const QColor &under) const
{
    // Uses the same fill as paintEvent, so readableColor judges the label against the tinted
    // capsule.
    return Theme::seenOver(Theme::withOpacity(m_tint, 0.12), under);
}

void StatusChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    painter.fillPath(roundedPath(r, r.height() / 2), Theme::withOpacity(m_tint, 0.12));
    painter.setFont(captionFont());
    painter.setPen(readableColor(this, m_tint, captionFont()));
    const QFontMetricsF metrics(captionFont());
    painter.drawText(QPointF(6, (r.height() - metrics.height()) / 2 + metrics.ascent()), m_text);
}

} // namespace Lumio::Kit
