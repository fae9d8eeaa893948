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
// it. When it ends, or either close button is pressed, closeRequested()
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
    void follow(ToastView *card, int copy);
    // Lets the corner card go: it slides out and fades, then is deleted.
    void dismissOverlay();
    QPoint overlayPosition(double shown) const;

    QPointer<QWidget> m_host;
    bool m_usePanel;
    std::unique_ptr<FloatingToastPanel> m_panel;
    QPointer<ToastView> m_overlay;
    Transition *m_enter = nullptr;
    std::optional<QUuid> m_shownId;
    ToastCountdown m_countdown;
};

} // namespace Lumio::Kit
