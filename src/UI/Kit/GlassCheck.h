#pragma once

#include <QCheckBox>

namespace Lumio::Kit {

// The kit's check box: a rounded square with its label to the right. Off,
// the square is a faint glass face in an outline that stands at least 3:1
// against the page in either look; on, it is filled with the accent and
// carries a white check mark. The ring shows while the keyboard is on it;
// a click anywhere on the row, or Space, flips it. A label wider than
// the row wraps onto further lines rather than lose words.
class GlassCheck : public QCheckBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GlassCheck)

public:
    explicit GlassCheck(const QString &label, QWidget *parent = nullptr);
    ~GlassCheck() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    // The square within the widget.
    QRectF boxRect() const;

    // Side of the square, and the room between it and the label.
    static constexpr double boxSize = 18;
    static constexpr int labelGap = 10;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    // Where the label stands in a row of the given width.
    QRectF labelRect(int width) const;

    bool m_hover = false;
};

} // namespace Lumio::Kit
