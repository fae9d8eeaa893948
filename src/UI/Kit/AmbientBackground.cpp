/*
 * Paints the window's backdrop picture and reports the colour that text stands on over it. paint()
 * is static so that any rect can be drawn with the same picture; paintEvent() calls it with the
 * widget's appearance and glass mode. ground() and groundOver() derive their colour from the same
 * backdrop and opacity helpers that paint() uses, so the painted picture and the reported colour
 * come from one source.
 */
#include "UI/Kit/AmbientBackground.h"

#include <array>

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include "Theme/Palette.h"
#include "UI/Kit/KitLook.h"

namespace Lumio::Kit {

namespace {

// The backdrop where a see-through window would show the desktop, and the
// strength of the picture over it.
QColor ambientBackdrop(bool isDark, bool translucent)
{
    // The translucent backdrop is a neutral grey, distinct from the solid light backdrop, which
    // equals the gradient's first stop.
    if (translucent)
        return isDark ? QColor::fromRgbF(0.16f, 0.16f, 0.16f) : QColor::fromRgbF(0.93f, 0.93f, 0.93f);
    return isDark ? QColor(30, 30, 30) : QColor::fromRgbF(0.863f, 0.914f, 0.91f);
}

double ambientOpacity(bool translucent)
{
    // At 0.82 the backdrop shows partly through the picture in see-through modes; solid mode
    // paints at full strength.
    return translucent ? 0.82 : 1.0;
}

const QColor darkAmbient(30, 30, 30);

// The light gradient, top left to bottom right.
const std::array<QColor, 3> lightAmbient{QColor::fromRgbF(0.863f, 0.914f, 0.91f), QColor::fromRgbF(0.788f, 0.906f, 0.918f),
                                          QColor::fromRgbF(0.765f, 0.878f, 0.922f)};

// Draws a circle of the given radius filled with a radial falloff: color at opacity in the centre,
// fading to fully transparent at the edge.
void glow(QPainter &painter, const QColor &color, double opacity, double radius, const QPointF &centre)
{
    QRadialGradient gradient(centre, radius);
    QColor inner = color;
    inner.setAlphaF(float(opacity));
    QColor outer = color;
    outer.setAlphaF(0);
    gradient.setColorAt(0, inner);
    gradient.setColorAt(1, outer);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawEllipse(centre, radius, radius);
}

} // namespace

AmbientBackground::AmbientBackground(QWidget *parent) : QWidget(parent)
{
    // paint() first fills the whole rect with an opaque backdrop, so Qt need not clear the widget
    // before each paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

AmbientBackground::~AmbientBackground() = default;

void AmbientBackground::paint(QPainter &painter, const QRectF &rect, bool isDark, bool translucent)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(rect);
    painter.fillRect(rect, ambientBackdrop(isDark, translucent));
    // The opacity applies to everything painted after this, until restore().
    painter.setOpacity(ambientOpacity(translucent));
    if (isDark) {
        painter.fillRect(rect, darkAmbient);
    } else {
        QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
        gradient.setColorAt(0, lightAmbient[0]);
        gradient.setColorAt(0.5, lightAmbient[1]);
        gradient.setColorAt(1, lightAmbient[2]);
        painter.fillRect(rect, gradient);
        if (translucent) {
            const double w = rect.width();
            const double h = rect.height();
            // Radii scale with the longer side. For an 800×600 rect, the blue-green glow has
            // radius 288 and is centred at (736, 96).
            const double longest = std::max(w, h);
            glow(painter, QColor::fromRgbF(0.69f, 0.91f, 0.929f), 0.85, 0.36 * longest,
                 rect.topLeft() + QPointF(0.92 * w, 0.16 * h));
            glow(painter, Qt::white, 0.22, 0.3 * longest, rect.topLeft() + QPointF(0.06 * w, 0.06 * h));
        }
    }
    painter.restore();
}

QColor AmbientBackground::ground(bool isDark, bool translucent)
{
    // Blends the gradient's last stop, or the dark grey, at the same opacity paint() uses over the
    // same backdrop. In solid mode the opacity is 1.0.
    return Theme::seenOver(Theme::withOpacity(isDark ? darkAmbient : lightAmbient[2], ambientOpacity(translucent)),
                           ambientBackdrop(isDark, translucent));
}

QColor AmbientBackground::groundOver(const QColor &) const
{
    // The colour under is not used: the backdrop is opaque, so what lies beneath never shows
    // through.
    return ground(isDark(this), glassMode() != GlassMode::solid);
}

void AmbientBackground::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()), isDark(this), glassMode() != GlassMode::solid);
}

} // namespace Lumio::Kit
