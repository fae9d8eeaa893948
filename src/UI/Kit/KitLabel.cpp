#include "UI/Kit/KitLabel.h"

#include <QEvent>

#include "UI/Kit/KitLook.h"

namespace Lumio::Kit {

KitLabel::KitLabel(const QString &text, const QFont &font, AdaptiveColor color, QWidget *parent)
    : QLabel(text, parent), m_color(std::move(color))
{
    setFont(font);
    setTextFormat(Qt::PlainText);
    applyColor();
}

KitLabel::~KitLabel() = default;

void KitLabel::setColor(const AdaptiveColor &color)
{
    m_color = color;
    applyColor();
}

void KitLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange)
        applyColor();
}

void KitLabel::applyColor()
{
    if (m_applying)
        return;
    m_applying = true;
    const QColor wanted = m_color.resolve(isDark(parentWidget() ? parentWidget() : this));
    QPalette p = palette();
    if (p.color(QPalette::WindowText) != wanted) {
        p.setColor(QPalette::WindowText, wanted);
        p.setColor(QPalette::Text, wanted);
        setPalette(p);
    }
    m_applying = false;
}

} // namespace Lumio::Kit
