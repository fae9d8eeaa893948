#pragma once

#include <optional>

#include <QColor>
#include <QWidget>

#include "Theme/SurfaceStyle.h"
#include "UI/Kit/SurfaceGround.h"

class QVBoxLayout;

namespace Lumio::Kit {

// The standard block of a page: a padded, full-width, raised glass panel
// of corner radius 22. Its content goes into contentLayout(). The widget
// keeps room around the panel for the panel's shadow.
class Card : public QWidget, public SurfaceGround
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Card)

public:
    explicit Card(QWidget *parent = nullptr, double padding = 22, std::optional<QColor> tint = std::nullopt,
                  double tintBoost = 1.0);
    ~Card() override;

    QVBoxLayout *contentLayout() const { return m_layout; }
    // A new tint (none for the plain glass), drawn on the next paint.
    void setTint(const std::optional<QColor> &tint);
    void setTint(const std::optional<QColor> &tint, double tintBoost);
    // The glass panel within the widget.
    QRectF surfaceRect() const;
    // The room every card keeps around its panel for the shadow.
    static QMargins shadowRoom();

    QColor groundOver(const QColor &under) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    SurfaceLayers layers() const;

    QVBoxLayout *m_layout;
    double m_padding;
    std::optional<QColor> m_tint;
    double m_tintBoost;
};

} // namespace Lumio::Kit
