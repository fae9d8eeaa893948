#include "UI/Kit/KitPopup.h"

#include <QPainter>
#include <QScreen>

#include "UI/Kit/GlassPainter.h"
#include "UI/Kit/KitLook.h"

namespace Lumio::Kit {

KitPopup::KitPopup(QWidget *anchor) : QFrame(anchor, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

KitPopup::~KitPopup() = default;

void KitPopup::openBelow(QWidget *anchor)
{
    adjustSize();
    const QPoint bottom = anchor->mapToGlobal(QPoint(anchor->width() / 2, anchor->height() + 6));
    QPoint origin(bottom.x() - width() / 2, bottom.y());
    if (const QScreen *screen = anchor->screen()) {
        const QRect area = screen->availableGeometry();
        origin.setX(std::clamp(origin.x(), area.left(), std::max(area.left(), area.right() - width())));
        if (origin.y() + height() > area.bottom())
            origin.setY(anchor->mapToGlobal(QPoint(0, 0)).y() - height() - 6);
    }
    move(origin);
    show();
}

void KitPopup::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const bool dark = isDark(this);
    // A popover is opaque enough to read over any page.
    painter.fillRect(rect(), dark ? QColor(0x2a, 0x2a, 0x2d) : QColor(0xf7, 0xf8, 0xfa));
    paintGlassRim(painter, QRectF(rect()), 0, surfaceLayers(GlassMode::solid, dark, {}));
}

void KitPopup::hideEvent(QHideEvent *event)
{
    QFrame::hideEvent(event);
    Q_EMIT closed();
}

} // namespace Lumio::Kit
