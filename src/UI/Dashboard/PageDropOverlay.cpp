/*
 * Draws a translucent drop hint over its parent and fades it in and out. setShown shows and raises
 * the widget, then points the Transition at 1 or 0. Each animation step comes back through
 * applyOpacity, which stores the opacity, repaints, and hides the widget once a fade-out reaches
 * zero. paintEvent draws the window-coloured veil, the accent glass and a centred icon, title and
 * detail line, all at the current opacity.
 */
#include "UI/Dashboard/PageDropOverlay.h"

#include <QPainter>

#include "Theme/Palette.h"
#include "UI/Kit/GlassPainter.h"
#include "UI/Kit/KitIcons.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/SurfaceGround.h"
#include "UI/Kit/Transition.h"

namespace Lumio {

// The 150 ms fade calls applyOpacity on every step, and as a child of this widget it is deleted
// along with it.
PageDropOverlay::PageDropOverlay(QWidget *parent)
    : QWidget(parent), m_fade(new Kit::Transition(150, QEasingCurve(QEasingCurve::OutCubic),
                                                  [this](double value) { applyOpacity(value); }, this))
{
    setObjectName(QStringLiteral("pageDropOverlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

PageDropOverlay::~PageDropOverlay() = default;

void PageDropOverlay::setShown(bool shown)
{
    // The widget is shown and raised before the target is set, so a fade-in starts with
    // isVisible() already true and the hint lies above its siblings.
    if (shown) {
        show();
        raise();
    }
    m_fade->setTarget(shown ? 1.0 : 0.0, isVisible());
}

bool PageDropOverlay::isShown() const
{
    // This reports where the fade is heading, not the current opacity, so it already answers false
    // in the middle of a fade-out.
    return m_fade->target() > 0;
}

void PageDropOverlay::applyOpacity(double opacity)
{
    m_opacity = opacity;
    // At the first step of a fade-in the opacity is still 0 but the target is 1. Checking the
    // target keeps that step from hiding the widget that setShown has just shown.
    if (opacity <= 0 && m_fade->target() <= 0)
        hide();
    update();
}

void PageDropOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_opacity);
    const QRectF panel = QRectF(rect()).adjusted(16, 16, -16, -16);
    // The glass does not blur what lies beneath it; the page's cards and
    // texts would show through the hint. A veil of the window colour stands
    // in for the blur.
    const QColor veil = Theme::withOpacity(palette().color(QPalette::Window), 0.82);
    painter.fillPath(Kit::roundedPath(panel, 22), veil);
    const GlassRequest glass{Theme::withOpacity(Theme::accent(), 0.18), true, 1};
    Kit::paintGlass(painter, panel, 22, surfaceLayers(Kit::glassMode(), Kit::isDark(this), glass));
    // This is the colour the accent glass makes over the veil; the icon and both texts settle
    // their colours against it.
    const QColor ground = Kit::glassGround(this, glass, Theme::seenOver(veil, Kit::groundOf(this)));

    const QFont titleFont = Kit::font(17, QFont::DemiBold);
    const QFont detailFont = Kit::calloutFont();
    const QString title = QStringLiteral("Lepaskan untuk menambahkan screenshot");
    const QString detail = QStringLiteral("PNG \u00b7 JPG \u00b7 HEIC \u2014 tanggal dibaca otomatis, file asli tetap utuh");
    constexpr double iconSide = 44;
    constexpr double spacing = 12;
    const double titleHeight = QFontMetricsF(titleFont).height();
    const double detailHeight = QFontMetricsF(detailFont).height();
    // The icon, title and detail with their two gaps are centred as one block. With a title 22
    // high and a detail 18 high the block is 44 + 22 + 18 + 24 = 108 tall, so it starts 54 above
    // the panel's centre.
    double y = panel.center().y() - (iconSide + titleHeight + detailHeight + 2 * spacing) / 2;
    Kit::paintIcon(painter, QStringLiteral("square.and.arrow.down.on.square"),
                   QRectF(panel.center().x() - iconSide / 2, y, iconSide, iconSide), Theme::accent(), ground);
    y += iconSide + spacing;
    painter.setPen(Kit::settledOn(ground, Theme::accent(), titleFont));
    painter.setFont(titleFont);
    painter.drawText(QRectF(panel.left(), y, panel.width(), titleHeight), Qt::AlignCenter, title);
    y += titleHeight + spacing;
    painter.setPen(Kit::settledOn(ground, Theme::withOpacity(Theme::accent(), 0.7), detailFont));
    painter.setFont(detailFont);
    painter.drawText(QRectF(panel.left(), y, panel.width(), detailHeight), Qt::AlignCenter, detail);
}

} // namespace Lumio
