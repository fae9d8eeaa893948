/*
 * Paints a round disclosure button. The circle is a primary-colour wash at 0.08, or 0.14 while the
 * pointer is over it. A chevron icon sits on the circle and turns a quarter turn while collapsed.
 * The setters and the enter and leave events only store state and call update(); paintEvent reads
 * all of it on the next paint.
 */
#include "UI/Kit/DisclosureChevron.h"

#include <QPainter>

#include "Theme/Palette.h"
#include "UI/Kit/KitIcons.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/SurfaceGround.h"

namespace Lumio::Kit {

DisclosureChevron::DisclosureChevron(bool expanded, const QColor &tint, QWidget *parent)
    : QWidget(parent), m_expanded(expanded), m_tint(tint)
{
    setFixedSize(22, 22);
    setAttribute(Qt::WA_Hover);
}

DisclosureChevron::~DisclosureChevron() = default;

void DisclosureChevron::setExpanded(bool expanded)
{
    m_expanded = expanded;
    update();
}

void DisclosureChevron::setTint(const QColor &tint)
{
    if (tint == m_tint)
        return;
    m_tint = tint;
    update();
}

void DisclosureChevron::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    m_hover = true;
    update();
}

void DisclosureChevron::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_hover = false;
    update();
}

void DisclosureChevron::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The icon is also given the circle's colour as seen over the widget's ground, which paintIcon
    // gets as its last argument.
    const QColor circle = Theme::withOpacity(Theme::primary().resolve(isDark(this)), m_hover ? 0.14 : 0.08);
    painter.setBrush(circle);
    painter.drawEllipse(QRectF(rect()));
    // Moving the origin to the centre of the 22 px square makes the -90° rotation turn the chevron
    // about its own middle. The 10 px icon rect (-5..5) is centred there.
    painter.translate(11, 11);
    if (!m_expanded)
        painter.rotate(-90);
    paintIcon(painter, QStringLiteral("chevron.down"), QRectF(-5, -5, 10, 10), m_tint,
              Theme::seenOver(circle, groundOf(this)));
}

} // namespace Lumio::Kit
