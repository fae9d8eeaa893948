#pragma once

#include <QWidget>

#include "UI/Kit/SurfaceGround.h"

namespace Lumio::Kit {

// The soft picture behind a window's pages: a pale blue-green gradient with
// two glows in light appearance, a 30/255 grey in dark; over an opaque grey
// backdrop (0.93 light, 0.16 dark) where the desktop would show through a
// see-through window, and at full strength, without glows, in solid mode.
class AmbientBackground : public QWidget, public SurfaceGround
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AmbientBackground)

public:
    explicit AmbientBackground(QWidget *parent = nullptr);
    ~AmbientBackground() override;

    static void paint(QPainter &painter, const QRectF &rect, bool isDark, bool translucent);
    // Where text reads worst on it: the darkest end of the gradient in
    // light appearance (the glows only lighten), the grey in dark.
    static QColor ground(bool isDark, bool translucent);

    QColor groundOver(const QColor &under) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace Lumio::Kit
