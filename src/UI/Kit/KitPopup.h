#pragma once

#include <QFrame>

namespace Lumio::Kit {

// A popover below a control: a rounded glass sheet that closes on a click
// outside it (picking nothing) or on Escape.
class KitPopup : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KitPopup)

public:
    explicit KitPopup(QWidget *anchor);
    ~KitPopup() override;

    // Shows the popup under anchor's bottom edge, centred on it, kept on the
    // anchor's screen.
    void openBelow(QWidget *anchor);

Q_SIGNALS:
    void closed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void hideEvent(QHideEvent *event) override;
};

} // namespace Lumio::Kit
