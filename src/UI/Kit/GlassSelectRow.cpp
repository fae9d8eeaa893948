/*
 * One clickable row in a select's popup list. It paints its own ground first: full accent when
 * hovered or focused, or a faint accent wash when selected. Then it draws the check mark column,
 * the optional symbol and the elided label, with the text colour settled against whichever ground
 * was painted. Hover is tracked through enter and leave events because it changes the fill.
 */
#include "UI/Kit/GlassSelectRow.h"

#include <QFontMetricsF>
#include <QPainter>

#include "Theme/Palette.h"
#include "UI/Kit/GlassPainter.h"
#include "UI/Kit/KitIcons.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/SurfaceGround.h"

namespace Lumio::Kit {

GlassSelectRow::GlassSelectRow(const QString &label, const std::optional<QString> &icon, bool selected,
                               QWidget *parent)
    : QAbstractButton(parent), m_icon(icon), m_selected(selected)
{
    setText(label);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

GlassSelectRow::~GlassSelectRow() = default;

QSize GlassSelectRow::sizeHint() const
{
    const QFontMetricsF metrics(bodyFont(QFont::DemiBold));
    // 10 padding, a 14 px check column and a 10 gap, then symbol 18 plus gap 10 if present, the
    // label, then 8+10 at the end. These match the x advances in paintEvent.
    const double width = 10 + 14 + 10 + (m_icon ? 18 + 10 : 0) + metrics.horizontalAdvance(text()) + 8 + 10;
    return QSize(qCeil(width), qCeil(metrics.height()) + 12);
}

void GlassSelectRow::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    m_hover = true;
    update();
}

void GlassSelectRow::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    m_hover = false;
    update();
}

void GlassSelectRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = isDark(this);
    const QRectF r = rect();
    // The row under the pointer, or the one the keyboard is on.
    const bool lit = m_hover || hasFocus();
    const QFont f = bodyFont(m_selected ? QFont::DemiBold : QFont::Normal);
    QColor ground = groundOf(this);
    if (lit) {
        // The white title cannot grow lighter: the row's tone gives way.
        ground = Theme::fillUnder(Theme::accent(), Qt::white, neededContrast(f), [](const QColor &fill) { return fill; });
        painter.fillPath(roundedPath(r, 6), ground);
    } else if (m_selected) {
        painter.fillPath(roundedPath(r, 6), Theme::withOpacity(Theme::accent(), 0.14));
        // The ground becomes the wash as it looks over the widget's own ground, so the text
        // contrast is judged against what is really shown.
        ground = Theme::seenOver(Theme::withOpacity(Theme::accent(), 0.14), ground);
    }
    const QColor own = m_selected ? Theme::accentText().resolve(dark) : Theme::primary().resolve(dark);
    // Lit rows want white and others their own colour. settledOn then adjusts that colour for this
    // ground and font.
    const QColor fg = settledOn(ground, lit ? QColor(Qt::white) : own, f);
    double x = 10;
    if (m_selected)
        paintIcon(painter, QStringLiteral("checkmark"), QRectF(x, r.center().y() - 6, 12, 12), fg, ground);
    // The check column is skipped over whether or not a mark is drawn, so the labels of selected
    // and unselected rows line up.
    x += 14 + 10;
    if (m_icon) {
        paintIcon(painter, *m_icon, QRectF(x + 1, r.center().y() - 8, 16, 16), fg, ground);
        x += 18 + 10;
    }
    const QFontMetricsF metrics(f);
    painter.setFont(f);
    painter.setPen(fg);
    // The label is cut with an ellipsis to keep 10 px free at the right edge.
    painter.drawText(QPointF(x, r.center().y() - metrics.height() / 2 + metrics.ascent()),
                     metrics.elidedText(text(), Qt::ElideRight, r.width() - x - 10));
}

} // namespace Lumio::Kit
