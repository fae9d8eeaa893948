#pragma once

#include <optional>

#include <QObject>
#include <QPointer>

#include "Core/AppTypes.h"
#include "Theme/ToastCountdown.h"
#include "UI/Kit/FloatingToastPanel.h"
#include "UI/Kit/ToastView.h"

class QWidget;

namespace Lumio {
class Clock;
}

namespace Lumio::Kit {

class Transition;

// Shows the current toast twice, as a card at the top-right corner of the
// window's content (22 from the top, 26 from the right edge) and in the
// floating panel, with one countdown for both: hovering either card pauses
// it. The panel is for a notice the window cannot show: it is on screen only
// while the host's window is not the active window (so the user never sees
// the two copies lying over each other), and comes and goes as the window
// loses and takes the keyboard. When it ends, or either close button is pressed, closeRequested()
// asks the owner to clear the toast. The corner card moves in from the
// right edge with a fade, and out again the same way.
class ToastPresenter : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ToastPresenter)

public:
    ToastPresenter(const Clock &clock, QWidget *host, bool floatingPanel, QObject *parent = nullptr);
    ~ToastPresenter() override;

    // A toast of a new identity starts afresh; the same identity only takes
    // the new texts; none hides both cards.
    void show(const std::optional<AppToast> &toast);

    ToastView *overlayCard() const { return m_overlay; }
    FloatingToastPanel *panel() const { return m_panel.get(); }
    ToastCountdown &countdown() { return m_countdown; }

Q_SIGNALS:
    void closeRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeOverlay();
    // Shows the panel with the current toast or hides it, as the window's
    // activation asks.
    void syncPanel();
    bool hostIsActive() const;
    // Where the window's own card will rest, on the screen; none while the
    // window is out of sight.
    std::optional<QRect> overlayCardOnScreen() const;
    void follow(ToastView *card, int copy);
    // Lets the corner card go: it slides out and fades, then is deleted.
    void dismissOverlay();
    QPoint overlayPosition(double shown) const;

    QPointer<QWidget> m_host;
    QPointer<QWidget> m_hostWindow;
    std::optional<AppToast> m_current;
    bool m_usePanel;
    std::unique_ptr<FloatingToastPanel> m_panel;
    QPointer<ToastView> m_overlay;
    Transition *m_enter = nullptr;
    std::optional<QUuid> m_shownId;
    ToastCountdown m_countdown;
};

} // namespace Lumio::Kit
