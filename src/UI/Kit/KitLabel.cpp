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
    switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::ApplicationPaletteChange:
    case QEvent::ParentChange:
        applyColor();
        break;
    default:
        break;
    }
}

void KitLabel::applyColor()
{
    if (m_applying)
        return;
    m_applying = true;
    const QColor wanted = m_color.resolve(isDark(this));
    if (palette().color(QPalette::WindowText) != wanted) {
        // Only the text roles are the label's own; the rest, the window
        // colour that tells light from dark among them, is inherited still.
        QPalette p;
        p.setColor(QPalette::WindowText, wanted);
        p.setColor(QPalette::Text, wanted);
        setPalette(p);
    }
    m_applying = false;
}

} // namespace Lumio::Kit
