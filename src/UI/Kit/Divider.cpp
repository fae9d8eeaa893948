/*
 * The fixed height is 1 + 2 × padding, so with the default padding of 2 the widget is 5 px tall
 * and its line lies on row 2.
 */
#include "UI/Kit/Divider.h"

#include <QPainter>

#include "Theme/Palette.h"
#include "UI/Kit/KitLook.h"

namespace Lumio::Kit {

Divider::Divider(QWidget *parent, int padding, int indent) : QWidget(parent), m_padding(padding), m_indent(indent)
{
    setObjectName(QStringLiteral("divider"));
    setFixedHeight(1 + 2 * padding);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

Divider::~Divider() = default;

void Divider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QColor line = Theme::primary().resolve(isDark(this));
    line.setAlphaF(0.14);
    // The line runs from m_indent to the right edge: an indent of 12 in a 300 px divider gives a
    // 288 px line.
    painter.fillRect(QRect(m_indent, m_padding, width() - m_indent, 1), line);
}

} // namespace Lumio::Kit
