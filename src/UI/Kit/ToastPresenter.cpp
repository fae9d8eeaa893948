/*
 * Shows one toast at a time as a card in the top-right corner of a host widget and, when enabled,
 * as a second card in a floating panel while the host's window is not active. show() is the entry
 * point: it either refreshes the texts of the toast already shown or dismisses both cards and
 * builds new ones. One countdown covers both cards; each card reports its hover under its own copy
 * number, and the countdown's end or either close button is passed on as closeRequested(). Event
 * filters on the host and its top-level window reposition the corner card, keep the panel's cover
 * rectangle current, and queue a panel sync after activation changes.
 */
#include "UI/Kit/ToastPresenter.h"

#include <QApplication>
#include <QEvent>
#include <QWindow>
#include <QGraphicsOpacityEffect>
#include <QWidget>

#include "UI/Kit/FloatingToastPanel.h"
#include "UI/Kit/ToastView.h"
#include "UI/Kit/Transition.h"

namespace Lumio::Kit {

namespace {

// Copy numbers passed to the countdown so hovering the corner card and hovering the panel card are
// tracked apart, and one can be cleared without touching the other.
constexpr int overlayCopy = 1;
constexpr int panelCopy = 2;

} // namespace

ToastPresenter::ToastPresenter(const Clock &clock, QWidget *host, bool floatingPanel, QObject *parent)
    : QObject(parent), m_host(host), m_usePanel(floatingPanel), m_countdown(clock)
{
    // The host is watched for Resize; its top-level window is watched for Move and activation
    // changes, and gets a second filter only when it is a different widget.
    if (m_host) {
        m_host->installEventFilter(this);
        m_hostWindow = m_host->window();
        if (m_hostWindow != m_host)
            m_hostWindow->installEventFilter(this);
    }
    connect(&m_countdown, &ToastCountdown::finished, this, &ToastPresenter::closeRequested);
    // Which window has the keyboard decides whether the panel is wanted.
    connect(qApp, &QApplication::focusWindowChanged, this, [this]() {
        // Queued so the panel is judged after the focus change has finished and
        // QApplication::activeWindow() is current.
        QMetaObject::invokeMethod(this, &ToastPresenter::syncPanel, Qt::QueuedConnection);
    });
    // m_enter runs from 0 (off the right edge, transparent) to 1 (at rest, opaque); the callback
    // does nothing while there is no corner card.
    m_enter = new Transition(toastSpringMs, toastSpring(), [this](double shown) {
        if (!m_overlay)
            return;
        if (auto *effect = qobject_cast<QGraphicsOpacityEffect *>(m_overlay->graphicsEffect()))
            effect->setOpacity(shown);
        m_overlay->move(overlayPosition(shown));
    }, this);
    // The effect is dropped only at 1: the instant setTarget(0, false) in show() also emits
    // finished, at value 0, and must leave the new card's effect in place.
    connect(m_enter, &Transition::finished, this, [this]() {
        // At rest the card draws itself directly again.
        if (m_overlay && m_enter->value() >= 1)
            m_overlay->setGraphicsEffect(nullptr);
    });
}

// Filters are removed only from widgets that still exist, since both pointers are QPointer.
ToastPresenter::~ToastPresenter()
{
    if (m_host)
        m_host->removeEventFilter(this);
    if (m_hostWindow)
        m_hostWindow->removeEventFilter(this);
}

void ToastPresenter::follow(ToastView *card, int copy)
{
    // The copy number is captured so the countdown knows which card the hover belongs to.
    connect(card, &ToastView::hoverChanged, this, [this, copy](bool hovered) { m_countdown.setHovered(copy, hovered); });
    connect(card, &ToastView::closeRequested, this, &ToastPresenter::closeRequested);
}

// Same identity: new texts in both cards and a fresh placement, with the countdown left running.
// New identity or none: countdown stopped, both cards let go, then new ones built.
void ToastPresenter::show(const std::optional<AppToast> &toast)
{
    m_current = toast;
    if (toast && m_shownId == toast->id) {
        if (m_overlay)
            m_overlay->setToast(*toast);
        if (m_panel && m_panel->card())
            m_panel->card()->setToast(*toast);
        placeOverlay();
        return;
    }
    m_countdown.stop();
    dismissOverlay();
    m_shownId.reset();
    if (m_panel && m_panel->card()) {
        // The panel card's hover is cleared before it is hidden, so a card that goes away while
        // under the pointer does not keep the countdown paused.
        m_countdown.setHovered(panelCopy, false);
        m_panel->hideToast();
    }
    if (!toast)
        return;
    m_shownId = toast->id;
    if (m_host) {
        m_overlay = new ToastView(*toast, m_host);
        follow(m_overlay, overlayCopy);
        // Animated only when animations are on and the host is on screen; otherwise the card
        // appears at rest straight away.
        const bool animated = animationsEnabled() && m_host->isVisible();
        if (animated)
            m_overlay->setGraphicsEffect(new QGraphicsOpacityEffect(m_overlay));
        // Snaps the transition back to 0 without animation; setTarget ignores a target it already
        // holds, so without this a second toast would stay at 1 and never slide in.
        m_enter->setTarget(0, false);
        // Sized before it is shown so its height matches its texts.
        m_overlay->adjustSize();
        m_overlay->show();
        m_overlay->raise();
        m_enter->setTarget(1, animated);
    }
    // The panel is settled before the countdown starts, so a zero-length toast is already in both
    // places when it closes.
    syncPanel();
    // Last: a toast without time closes at once.
    m_countdown.start(toast->duration);
}

// Gives the rest position (shown = 1) in global coordinates even while the card is still sliding,
// so the panel's card covers where the corner card will settle.
std::optional<QRect> ToastPresenter::overlayCardOnScreen() const
{
    if (!m_overlay || !m_host || !m_hostWindow || !m_hostWindow->isVisible() || m_hostWindow->isMinimized())
        return std::nullopt;
    // surfaceRect() leaves out the shadow room, so only the visible card is covered.
    const QRect card = m_overlay->surfaceRect().toRect().translated(overlayPosition(1));
    return QRect(m_host->mapToGlobal(card.topLeft()), card.size());
}

// Walks up the parent chain from the active window, so a dialog parented to the host window counts
// as the host being active.
bool ToastPresenter::hostIsActive() const
{
    if (!m_hostWindow || !m_hostWindow->isVisible())
        return false;
    // A sheet or dialog of the window counts as the window itself.
    for (const QWidget *active = QApplication::activeWindow(); active; active = active->parentWidget()) {
        if (active == m_hostWindow)
            return true;
    }
    return false;
}

void ToastPresenter::syncPanel()
{
    if (!m_usePanel)
        return;
    // Wanted only with a toast and an inactive host window; without a toast the panel is always
    // hidden.
    const bool wanted = m_current && !hostIsActive();
    // The panel counts as shown only when it exists, holds a card and is visible.
    const bool shown = m_panel && m_panel->card() && m_panel->isVisible();
    if (wanted && !shown) {
        if (!m_panel)
            m_panel = std::make_unique<FloatingToastPanel>(m_hostWindow);
        // Over a window that is still in sight, the panel's card lies
        // exactly on the window's own copy: one notice, not two.
        m_panel->setCover(overlayCardOnScreen());
        // A fresh card; the countdown goes on where it stood.
        follow(m_panel->showToast(*m_current), panelCopy);
    } else if (!wanted && shown) {
        // Hover cleared first for the same reason as in show().
        m_countdown.setHovered(panelCopy, false);
        m_panel->hideToast();
    }
}

// m_overlay is cleared first so the enter transition, placeOverlay() and show() no longer touch
// the leaving card.
void ToastPresenter::dismissOverlay()
{
    if (!m_overlay)
        return;
    ToastView *card = m_overlay;
    m_overlay = nullptr;
    // With animations off or the host out of sight the card is deleted at once.
    if (!animationsEnabled() || !m_host || !m_host->isVisible()) {
        delete card;
        return;
    }
    // The leaving card no longer counts for the countdown nor takes clicks.
    disconnect(card, nullptr, this, nullptr);
    card->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(card->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(card);
        card->setGraphicsEffect(effect);
    }
    // The exit starts from the current entry value: a card at 0.6 that is halfway out (gone 0.5)
    // has opacity 0.3 and sits 0.7 of the travel to the right of its rest position.
    const double from = m_enter->value();
    const QPoint rest = overlayPosition(1);
    const double travel = m_host->width() - rest.x();
    // The leaving transition is a child of the card and is deleted with it once finished.
    auto *leave = new Transition(toastSpringMs, toastSpring(), [card, effect, from, rest, travel](double gone) {
        const double shown = from * (1 - gone);
        effect->setOpacity(shown);
        card->move(rest + QPoint(qRound((1 - shown) * travel), 0));
    }, card);
    connect(leave, &Transition::finished, card, &QObject::deleteLater);
    // animated defaults to true here; setTarget still jumps at once where animations are off.
    leave->setTarget(1);
}

QPoint ToastPresenter::overlayPosition(double shown) const
{
    const QMargins room = ToastView::shadowRoom();
    // The card itself lies 26 px from the right edge and 22 px from the top; the widget reaches
    // further out by its shadow room. With host width 1240 and a left room of 10, rest.x = 1240 −
    // 26 − 400 − 10 = 804.
    const QPoint rest(m_host->width() - 26 - ToastView::cardWidth - room.left(), 22 - room.top());
    // From just beyond the right edge to its place.
    return rest + QPoint(qRound((1 - shown) * (m_host->width() - rest.x())), 0);
}

void ToastPresenter::placeOverlay()
{
    if (!m_overlay || !m_host)
        return;
    m_overlay->adjustSize();
    // Takes the transition's current value, so a resize during the slide keeps the card on its
    // path.
    m_overlay->move(overlayPosition(m_enter->value()));
}

bool ToastPresenter::eventFilter(QObject *watched, QEvent *event)
{
    // Only repositions, updates the panel and queues syncs; it never consumes an event.
    if (watched == m_host && event->type() == QEvent::Resize)
        placeOverlay();
    // The panel's card follows the window's copy it covers.
    if (((watched == m_host && event->type() == QEvent::Resize) || (watched == m_hostWindow && event->type() == QEvent::Move))
        && m_panel && m_panel->isVisible())
        m_panel->setCover(overlayCardOnScreen());
    // Activation, hide, show and minimise all decide whether the panel is wanted.
    if (watched == m_hostWindow
        && (event->type() == QEvent::ActivationChange || event->type() == QEvent::Hide || event->type() == QEvent::Show
            || event->type() == QEvent::WindowStateChange)) {
        // Looked at once the window system has settled who is active.
        QMetaObject::invokeMethod(this, &ToastPresenter::syncPanel, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace Lumio::Kit
