/*
 * A hover-aware glass tile whose whole look comes from tileLook, given the tint, strength, hover
 * state and theme. The setters repaint only on a real change. paintEvent scales the tile about its
 * centre, then draws the lift shadow, the glass, the hover face, the selection stroke and the
 * focus ring in that order. Margins of room keep content laid out by the caller inside the drawn
 * tile.
 */
#include "UI/Kit/GlassTile.h"

#include <QPainter>

#include "Theme/Palette.h"
#include "UI/Kit/GlassPainter.h"
#include "UI/Kit/KitLook.h"

namespace Lumio::Kit {

GlassTile::GlassTile(QWidget *parent, double radius) : QWidget(parent), m_radius(radius)
{
    setAttribute(Qt::WA_Hover);
    // Children land inside tileRect, and the enlarged tile and its shadow spill into this margin.
    setContentsMargins(room, room, room, room);
}

GlassTile::~GlassTile() = default;

void GlassTile::setTint(const QColor &tint, double strength)
{
    // Only a changed look is drawn again.
    if (tint == m_tint && strength == m_strength)
        return;
    m_tint = tint;
    m_strength = strength;
    update();
}

void GlassTile::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

void GlassTile::setFocusRing(bool shown)
{
    if (shown == m_focusRing)
        return;
    m_focusRing = shown;
    update();
}

QRectF GlassTile::tileRect() const
{
    return QRectF(rect()).adjusted(room, room, -room, -room);
}

QColor GlassTile::groundOver(const QColor &under) const
{
    const bool dark = isDark(this);
    return glassGround(this, tileLook(m_tint, m_strength, false, dark).surface, under);
}

void GlassTile::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    m_hover = true;
    update();
}

void GlassTile::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_hover = false;
    update();
}

void GlassTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = isDark(this);
    const TileLook look = tileLook(m_tint, m_strength, m_hover, dark);
    QRectF tile = tileRect();
    // The tile scales about its centre. At a scale of 1.025 a 100 px tile grows to 102.5 px,
    // reaching 1.25 px into the 6 px room on each side.
    if (look.scale != 1.0) {
        const QPointF c = tile.center();
        tile.setSize(tile.size() * look.scale);
        tile.moveCenter(c);
    }
    if (look.lift)
        paintShadow(painter, tile, m_radius, *look.lift);
    paintGlass(painter, tile, m_radius, surfaceLayers(glassMode(), dark, look.surface));
    // The hover face is painted only when it has some alpha.
    if (look.hoverFace.alpha() > 0)
        painter.fillPath(roundedPath(tile, m_radius), look.hoverFace);
    if (m_selected)
        strokeInside(painter, tile, m_radius, look.selectionWidth, Theme::accent());
    if (m_focusRing)
        paintFocusRing(painter, tile, m_radius, dark);
}

} // namespace Lumio::Kit
