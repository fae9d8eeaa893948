/*
 * Paints a faint one-pixel line across the widget, inset on both sides, white on dark and black on
 * light.
 */
#include "UI/Kit/Rule.h"

#include <QPainter>

#include "UI/Kit/KitLook.h"

namespace Lumio::Kit {

Rule::Rule(QWidget *parent, int inset, int height) : QWidget(parent), m_inset(inset)
{
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void Rule::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor line = isDark(this) ? QColor(255, 255, 255, 36) : QColor(0, 0, 0, 28);
    // Integer division centres the line: height 4 puts it at y 1.
    painter.fillRect(QRectF(m_inset, (height() - 1) / 2, width() - 2 * m_inset, 1), line);
}

} // namespace Lumio::Kit
