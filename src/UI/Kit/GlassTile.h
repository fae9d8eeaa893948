#pragma once

#include <QColor>
#include <QWidget>

#include "UI/Kit/SurfaceGround.h"

namespace Lumio::Kit {

// A glass tile washed with a colour of the caller's strength (0 to 1) that
// answers the pointer: a lighter face, a lift shadow and 2.5 % enlargement
// while hovered (drawn only: the layout does not move), and a 2.2 px accent
// border when selected, the kit's focus ring while the keyboard is on it.
// Its content is laid out by the caller.
class GlassTile : public QWidget, public SurfaceGround
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GlassTile)

public:
    explicit GlassTile(QWidget *parent = nullptr, double radius = 14);
    ~GlassTile() override;

    void setTint(const QColor &tint, double strength);
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    // Rings the tile: the keyboard's place in a sheet of tiles.
    void setFocusRing(bool shown);
    bool hasFocusRing() const { return m_focusRing; }
    bool isHovered() const { return m_hover; }

    // Room around the tile for its enlargement and lift shadow.
    static constexpr int room = 6;
    QRectF tileRect() const;

    // The resting tile: its texts read the same under the pointer.
    QColor groundOver(const QColor &under) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    double m_radius;
    QColor m_tint = Qt::transparent;
    double m_strength = 0;
    bool m_selected = false;
    bool m_focusRing = false;
    bool m_hover = false;
};

} // namespace Lumio::Kit
