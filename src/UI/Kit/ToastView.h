#pragma once

#include <QWidget>

#include "Core/AppTypes.h"

#include "UI/Kit/SurfaceGround.h"

class QLabel;

namespace Lumio::Kit {

// The card of one toast: the kind's two-colour symbol, the title, the
// message (up to 7 lines, selectable), a close button, a coloured bar at
// the leading edge, on a raised glass panel 400 px wide tinted with the
// kind's colour. It reports hovering and the close button; the countdown
// belongs to whoever shows it.
class ToastView : public QWidget, public SurfaceGround
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ToastView)

public:
    static constexpr int cardWidth = 400;

    explicit ToastView(const AppToast &toast, QWidget *parent = nullptr);
    ~ToastView() override;

    // Its card: an opaque backing under its glass.
    QColor groundOver(const QColor &under) const override;

    const AppToast &toast() const { return m_toast; }
    // New texts for the same toast; nothing else changes.
    void setToast(const AppToast &toast);
    // The card within the widget (the rest is room for its shadow).
    QRectF surfaceRect() const;
    // Its fixed width, and the height its texts take at that width.
    QSize sizeHint() const override;
    // Room kept around the card for its shadow.
    static QMargins shadowRoom();
    QWidget *closeButton() const { return m_close; }

    static QString iconName(AppToast::Kind kind);
    static QColor kindColor(AppToast::Kind kind);

Q_SIGNALS:
    void hoverChanged(bool hovered);
    void closeRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void applyTexts();

    AppToast m_toast;
    QLabel *m_title;
    QLabel *m_message;
    QWidget *m_close;
};

} // namespace Lumio::Kit
