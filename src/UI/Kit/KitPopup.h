#pragma once

#include <QFrame>
#include <QPainterPath>

#include "UI/Kit/SurfaceGround.h"

namespace Lumio::Kit {

// A popover at a control: a rounded sheet of the kit's solid glass with an
// arrow that points at the control, opening below it (above it when the
// screen has no room below), always inside the screen's available area. It
// closes on a click outside it (picking nothing) or on Escape.
class KitPopup : public QFrame, public SurfaceGround
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KitPopup)

public:
    static constexpr int arrowHeight = 9;
    static constexpr double radius = 14;

    explicit KitPopup(QWidget *anchor);
    ~KitPopup() override;

    // Its opaque fill.
    QColor groundOver(const QColor &under) const override;

    // A popup at control whose content fills it edge to edge; the control
    // repaints when the popup closes (its chevron turns back).
    static KitPopup *forControl(QWidget *control);
    // Puts content in place of what the popup held.
    void setContent(QWidget *content);

    // Shows the popup under anchor's bottom edge, centred on it, kept on the
    // anchor's screen; the arrow points at the anchor's middle. Call it
    // after the content is laid in (its size is the content's).
    void openBelow(QWidget *anchor);
    // Whether the sheet opened above its control (no room below it).
    bool opensAbove() const { return m_above; }
    // Where the arrow's tip is, in the popup's coordinates.
    QPointF arrowTip() const;

Q_SIGNALS:
    void closed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QPainterPath shape() const;

    bool m_above = false;
    double m_arrowX = 0;
};

} // namespace Lumio::Kit
