#include "UI/Kit/FloatingToastPanel.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include "Theme/PanelPlacement.h"
#include "UI/Kit/AmbientBackground.h"
#include "UI/Kit/GlassPainter.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/ToastView.h"
#include "UI/Kit/WindowTranslucency.h"

namespace Lumio::Kit {

FloatingToastPanel::FloatingToastPanel(QWidget *anchor)
    // A tool-tip window is never managed, focused or activated: it floats
    // over every window and desktop where it is put.
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                           | Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint),
      m_anchor(anchor)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    WindowTranslucency::apply(this, true);
    setAutoFillBackground(false);
    setAttribute(Qt::WA_X11DoNotAcceptFocus);
    setFocusPolicy(Qt::NoFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

FloatingToastPanel::~FloatingToastPanel() = default;

bool FloatingToastPanel::isSupported()
{
    // Wayland gives programs no say over where their windows go.
    return !QGuiApplication::platformName().startsWith(u"wayland");
}

ToastView *FloatingToastPanel::showToast(const AppToast &toast)
{
    delete m_card;
    auto *card = new ToastView(toast, this);
    // The card's own shadow room stands for the panel's padding.
    const QMargins room = ToastView::shadowRoom();
    layout()->setContentsMargins(padding - room.left(), padding - room.top(), padding - room.right(),
                                 qMax(0, padding - room.bottom()));
    layout()->addWidget(card);
    m_card = card;
    card->show();
    layout()->activate();
    adjustSize();
    updateMask();
    place();
    show();
    raise();
    return card;
}

QRectF FloatingToastPanel::cardArea() const
{
    return m_card ? m_card->surfaceRect().translated(m_card->pos()) : QRectF();
}

void FloatingToastPanel::updateMask()
{
    // Only the card itself is a window: a see-through margin would show
    // black without a compositor.
    if (m_card)
        setMask(QRegion(roundedPath(cardArea(), 22).toFillPolygon().toPolygon()));
}

void FloatingToastPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateMask();
}

void FloatingToastPanel::paintEvent(QPaintEvent *)
{
    if (testAttribute(Qt::WA_TranslucentBackground))
        return; // the desktop shows through the glass
    // No compositor: the glass lies on the window's own backdrop.
    QPainter painter(this);
    AmbientBackground::paint(painter, QRectF(rect()), isDark(this), false);
}

void FloatingToastPanel::hideToast()
{
    hide();
    delete m_card;
}

void FloatingToastPanel::setCover(const std::optional<QRect> &globalCard)
{
    m_cover = globalCard;
    if (m_card)
        place();
}

void FloatingToastPanel::place()
{
    if (m_cover) {
        move(m_cover->topLeft() - cardArea().topLeft().toPoint());
        return;
    }
    std::optional<QRect> window;
    if (m_anchor && m_anchor->isVisible() && !m_anchor->isMinimized())
        window = m_anchor->frameGeometry();
    std::optional<QRect> screenArea;
    if (const QScreen *screen = m_anchor && m_anchor->screen() ? m_anchor->screen() : QGuiApplication::primaryScreen())
        screenArea = screen->availableGeometry();
    const QSize panel(ToastView::cardWidth + 2 * padding, height());
    move(toastPanelPosition(window, screenArea, panel));
}

} // namespace Lumio::Kit
