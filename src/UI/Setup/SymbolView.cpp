#include "UI/Setup/SymbolView.h"

#include <QPainter>

#include "UI/Kit/KitIcons.h"

namespace Lumio {

SymbolView::SymbolView(const QString &name, int size, const QColor &color, QWidget *parent, const QColor &glyphColor)
    : QWidget(parent), m_name(name), m_size(size), m_color(color), m_glyph(glyphColor)
{
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

SymbolView::~SymbolView() = default;

void SymbolView::paintEvent(QPaintEvent *)
{
    // The kit's two-layer symbols are the ".fill" ones.
    const QPixmap pixmap = m_name.endsWith(QStringLiteral(".fill"))
        ? Kit::paletteIcon(m_name, m_size, m_glyph, m_color, devicePixelRatioF())
        : Kit::icon(m_name, m_size, m_color, devicePixelRatioF());
    if (pixmap.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(QRectF(0, 0, m_size, m_size), pixmap, QRectF(pixmap.rect()));
}

} // namespace Lumio
