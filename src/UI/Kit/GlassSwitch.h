#pragma once

#include <QAbstractButton>

namespace Lumio::Kit {

class Transition;

// An on/off switch: a capsule track (accent blue when on) and a wide white
// knob that slides with a spring and swells, frosted, while the pointer is
// held on it. A click flips it; a drag never does. The label, when given,
// stands to its left. While disabled it is drawn off, keeping its value.
class GlassSwitch : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GlassSwitch)

public:
    explicit GlassSwitch(const QString &label = QString(), QWidget *parent = nullptr, double width = 54,
                         double height = 24);
    ~GlassSwitch() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    // The track within the widget, and the knob where it rests now.
    QRectF trackRect() const;
    QRectF knobRect() const;
    bool isPressedLook() const { return m_pressed; }

    // Flips the value at once, without the slide (the accessible action).
    void toggleWithoutAnimation();

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    void slideTo(bool on, bool animated);

    double m_width;
    double m_height;
    double m_position = 0; // 0 off … 1 on
    bool m_pressed = false;
    bool m_dragged = false;
    bool m_instant = false;
    QPoint m_pressAt;
    Transition *m_slide = nullptr;
};

} // namespace Lumio::Kit
