#pragma once

#include <QTimeEdit>
#include "UI/Kit/SurfaceGround.h"

namespace Lumio::Kit {

// A time of day ("08.00") on the kit's glass capsule with the clock symbol,
// beside the date field in look. It stays a time editor: the arrow keys,
// Page Up/Down and the wheel step the hour or the minute under the cursor,
// wrapping round the day, and digits are typed in place. Disabled, it lies
// flat with its time still readable.
class GlassTimeField : public QTimeEdit, public SurfaceGround
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GlassTimeField)

public:
    explicit GlassTimeField(QWidget *parent = nullptr);
    ~GlassTimeField() override;

    // Its own glass, under its text.
    QColor groundOver(const QColor &under) const override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    // The capsule within the widget (the rest is room for the focus ring).
    QRectF capsuleRect() const;
    // The colour the time is written in now.
    QColor textColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void placeEditor();
    void colourText();
};

} // namespace Lumio::Kit
