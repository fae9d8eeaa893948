/*
 * A frameless Qt::Popup window shaped as a rounded sheet joined to a triangular arrow. openBelow
 * sizes it, picks below or above the anchor, clamps it into the screen's available area, places
 * the arrow at the anchor's middle, and masks the window to shape(). m_above and m_arrowX are the
 * state that shape(), arrowTip and paintEvent all read, so openBelow sets them before any of these
 * apply. Hiding emits closed, and WA_DeleteOnClose deletes the popup after it closes.
 */
#include "UI/Kit/KitPopup.h"

#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include "Theme/Palette.h"
#include "UI/Kit/GlassPainter.h"
#include "UI/Kit/KitLook.h"

namespace Lumio::Kit {

namespace {

// The arrow's base is 22 px wide.
constexpr double arrowHalfWidth = 11;
// What the sheet keeps clear of the screen's edges.
constexpr int screenMargin = 8;

} // namespace

KitPopup::KitPopup(QWidget *anchor) : QFrame(anchor, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // The arrow strip sits on top until openBelow picks a side.
    setContentsMargins(0, arrowHeight, 0, 0);
}

KitPopup::~KitPopup() = default;

KitPopup *KitPopup::forControl(QWidget *control)
{
    auto *popup = new KitPopup(control);
    auto *layout = new QVBoxLayout(popup);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // qOverload picks update's no-argument slot for the argument-less signal.
    connect(popup, &KitPopup::closed, control, qOverload<>(&QWidget::update));
    return popup;
}

void KitPopup::setContent(QWidget *content)
{
    // The old content is hidden and deleted later, and the keyboard in it waits for the new
    // content.
    clearLayout(layout());
    layout()->addWidget(content);
}

void KitPopup::openBelow(QWidget *anchor)
{
    // A size set by the caller stands; else the content's.
    if (!testAttribute(Qt::WA_Resized))
        adjustSize();
    const QRect control(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
    QRect area = anchor->screen() ? anchor->screen()->availableGeometry() : QRect(control.topLeft(), QSize(1, 1));
    area = area.marginsRemoved(QMargins(screenMargin, screenMargin, screenMargin, screenMargin));
    // Never wider or taller than the screen can show.
    const int sheetHeight = height() - arrowHeight;
    // The room left after the arrow and a 2 px gap: with the area's bottom at 1000 and the
    // control's at 700, 1000 − 700 − 9 − 2 = 289.
    const int roomBelow = area.bottom() - control.bottom() - arrowHeight - 2;
    const int roomAbove = control.top() - area.top() - arrowHeight - 2;
    // Above only when the sheet overflows below and above has more room: a 400 px sheet, 289 below
    // and 500 above, opens above.
    m_above = sheetHeight > roomBelow && roomAbove > roomBelow;
    // The sheet shrinks to the room on its side but never under 120 px: with 80 px of room,
    // min(400, max(120, 80)) gives 120.
    const int fitHeight = std::min(sheetHeight, std::max(120, m_above ? roomAbove : roomBelow));
    // The margin reserves the arrow's strip on whichever side it points from.
    setContentsMargins(0, m_above ? 0 : arrowHeight, 0, m_above ? arrowHeight : 0);
    resize(std::min(width(), area.width()), fitHeight + arrowHeight);

    const int middle = control.center().x();
    QPoint origin(middle - width() / 2, m_above ? control.top() - 2 - height() : control.bottom() + 2);
    // The max keeps std::clamp's lower bound no greater than its upper when the popup is as wide
    // as the area.
    origin.setX(std::clamp(origin.x(), area.left(), std::max(area.left(), area.right() + 1 - width())));
    origin.setY(std::clamp(origin.y(), area.top(), std::max(area.top(), area.bottom() + 1 - height())));
    // The arrow stays radius + 11 = 25 px from each side, clear of the rounded corners: an anchor
    // middle 10 px from the left edge gives 25.
    m_arrowX = std::clamp(double(middle - origin.x()), radius + arrowHalfWidth, width() - radius - arrowHalfWidth);
    move(origin);
    // The mask limits what shows and takes clicks to the sheet and the arrow.
    setMask(QRegion(shape().toFillPolygon().toPolygon()));
    show();
}

QPointF KitPopup::arrowTip() const
{
    return {m_arrowX, m_above ? double(height()) : 0.0};
}

QPainterPath KitPopup::shape() const
{
    const QRectF sheet = QRectF(rect()).adjusted(0, m_above ? 0 : arrowHeight, 0, m_above ? -arrowHeight : 0);
    QPainterPath path = roundedPath(sheet, radius);
    QPainterPath arrow;
    // The base sits 1 px inside the sheet, so the arrow overlaps its edge and the united path has
    // no seam.
    const double base = m_above ? sheet.bottom() - 1 : sheet.top() + 1;
    const double tip = m_above ? height() : 0;
    arrow.moveTo(m_arrowX - arrowHalfWidth, base);
    arrow.lineTo(m_arrowX, tip);
    arrow.lineTo(m_arrowX + arrowHalfWidth, base);
    arrow.closeSubpath();
    return path.united(arrow);
}

void KitPopup::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // Hidden resizes are left alone, since openBelow sets the mask itself before show.
    if (isVisible())
        setMask(QRegion(shape().toFillPolygon().toPolygon()));
}

QColor KitPopup::groundOver(const QColor &) const
{
    // The colour under the popup is ignored: one opaque fill per look, the same one paintEvent
    // uses.
    return isDark(this) ? QColor(0x2c, 0x2c, 0x2f) : QColor(0xfb, 0xfb, 0xfd);
}

void KitPopup::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = isDark(this);
    // A popover is opaque enough to read over any page: the kit's solid
    // glass with its rim, the arrow included.
    const QPainterPath path = shape();
    painter.fillPath(path, groundOver(QColor()));
    painter.setPen(QPen(dark ? QColor(255, 255, 255, 46) : QColor(0, 0, 0, 40), 1));
    painter.drawPath(path);
}

void KitPopup::hideEvent(QHideEvent *event)
{
    QFrame::hideEvent(event);
    // Every hide emits closed, which forControl turns into the control's repaint.
    Q_EMIT closed();
}

} // namespace Lumio::Kit
