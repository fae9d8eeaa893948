/*
 * Paints one kit icon, chosen by name, into a fixed square of the given size and color; the widget
 * lets mouse events through to what lies beneath.
 */
#include "UI/Setup/SymbolView.h"

#include <QPainter>

#include "UI/Kit/KitIcons.h"

namespace Lumio {

SymbolView::SymbolView(const QString &name, int size, const QColor &color, QWidget *parent)
    : QWidget(parent), m_name(name), m_size(size), m_color(color)
{
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

SymbolView::~SymbolView() = default;

void SymbolView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    Kit::paintIcon(painter, m_name, QRectF(0, 0, m_size, m_size), m_color);
}

} // namespace Lumio
