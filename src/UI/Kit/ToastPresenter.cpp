#include "UI/Kit/ToastPresenter.h"

#include <QEvent>
#include <QWidget>

#include "UI/Kit/FloatingToastPanel.h"
#include "UI/Kit/ToastView.h"

namespace Lumio::Kit {

namespace {

constexpr int overlayCopy = 1;
constexpr int panelCopy = 2;

} // namespace

ToastPresenter::ToastPresenter(const Clock &clock, QWidget *host, bool floatingPanel, QObject *parent)
    : QObject(parent), m_host(host), m_usePanel(floatingPanel), m_countdown(clock)
{
    if (m_host)
        m_host->installEventFilter(this);
    connect(&m_countdown, &ToastCountdown::finished, this, &ToastPresenter::closeRequested);
}

ToastPresenter::~ToastPresenter()
{
    if (m_host)
        m_host->removeEventFilter(this);
}

void ToastPresenter::follow(ToastView *card, int copy)
{
    connect(card, &ToastView::hoverChanged, this, [this, copy](bool hovered) { m_countdown.setHovered(copy, hovered); });
    connect(card, &ToastView::closeRequested, this, &ToastPresenter::closeRequested);
}

void ToastPresenter::show(const std::optional<AppToast> &toast)
{
    if (toast && m_shownId == toast->id) {
        if (m_overlay)
            m_overlay->setToast(*toast);
        if (m_panel && m_panel->card())
            m_panel->card()->setToast(*toast);
        placeOverlay();
        return;
    }
    m_countdown.stop();
    delete m_overlay;
    m_shownId.reset();
    if (!toast) {
        if (m_panel)
            m_panel->hideToast();
        return;
    }
    m_shownId = toast->id;
    if (m_host) {
        m_overlay = new ToastView(*toast, m_host);
        follow(m_overlay, overlayCopy);
        placeOverlay();
        m_overlay->show();
        m_overlay->raise();
    }
    if (m_usePanel) {
        if (!m_panel)
            m_panel = std::make_unique<FloatingToastPanel>(m_host ? m_host->window() : nullptr);
        follow(m_panel->showToast(*toast), panelCopy);
    }
    // Last: a toast without time closes at once.
    m_countdown.start(toast->duration);
}

void ToastPresenter::placeOverlay()
{
    if (!m_overlay || !m_host)
        return;
    m_overlay->adjustSize();
    const QMargins room = ToastView::shadowRoom();
    m_overlay->move(m_host->width() - 26 - ToastView::cardWidth - room.left(), 22 - room.top());
}

bool ToastPresenter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_host && event->type() == QEvent::Resize)
        placeOverlay();
    return QObject::eventFilter(watched, event);
}

} // namespace Lumio::Kit
