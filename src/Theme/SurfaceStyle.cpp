/*
 * Turns a glass mode, a light or dark look and a surface's needs into concrete colours and
 * geometry for the kit's painted controls. surfaceLayers builds one glass surface's layer stack,
 * and surfaceGround composites that stack in painting order over a ground colour to get the opaque
 * colour text sits on. The remaining functions are independent lookups for fields, thumbnail
 * frames, tiles, switches and soft buttons. Each of them chooses a light or dark value through
 * pick.
 */
#include "Theme/SurfaceStyle.h"

#include <algorithm>

#include "Theme/Palette.h"

namespace Lumio {

namespace {

QColor white(double alpha)
{
    return QColor::fromRgbF(1, 1, 1, float(alpha));
}

QColor black(double alpha)
{
    return QColor::fromRgbF(0, 0, 0, float(alpha));
}

// Returns the light value unless isDark; every caller below passes its light value first.
double pick(bool isDark, double light, double dark)
{
    return isDark ? dark : light;
}

} // namespace

SurfaceLayers surfaceLayers(GlassMode mode, bool isDark, const GlassRequest &request)
{
    SurfaceLayers layers;
    // The solid look is opaque: no wash, highlight or shadow, one border colour on all three rim
    // stops, and the tint at a fixed 0.18 that tintBoost does not change.
    if (mode == GlassMode::solid) {
        layers.solid = true;
        layers.base = isDark ? QColor::fromRgbF(0.17f, 0.17f, 0.17f) : white(1);
        layers.wash = Qt::transparent;
        if (request.tint)
            layers.tintWash = Theme::withOpacity(*request.tint, 0.18);
        layers.highlight = Qt::transparent;
        const QColor border = Theme::withOpacity(Theme::primary().resolve(isDark), 0.1);
        layers.rim = {border, border, border};
        layers.rimWidth = 1.0;
        return layers;
    }
    layers.base = white(pick(isDark, 0.28, 0.06));
    layers.wash = white(pick(isDark, 0.3, 0.04));
    if (request.tint) {
        const double k = pick(isDark, 0.16, 0.22);
        // tintBoost scales the tint's opacity, clamped to [0, 1]: in the light look, tileLook's
        // boost of 4 gives 0.16 × 4 = 0.64 times the tint's opacity.
        layers.tintWash = Theme::withOpacity(*request.tint, std::clamp(k * request.tintBoost, 0.0, 1.0));
    }
    layers.highlight = white(pick(isDark, 0.45, 0.1));
    layers.rim = {white(pick(isDark, 0.95, 0.32)), white(pick(isDark, 0.2, 0.05)), white(pick(isDark, 0.55, 0.12))};
    layers.rimWidth = 0.75;
    if (request.raised)
        layers.shadow = ShadowSpec{black(pick(isDark, 0.04, 0.16)), 15, QPointF(0, 8)};
    return layers;
}

QColor surfaceGround(const SurfaceLayers &layers, const QColor &ground, bool isDark)
{
    // A raised surface's shadow lies under its glass too: it darkens the
    // light look's ground.
    QColor seen = ground;
    // Each seenOver lays one colour over the result so far, so these steps must follow the layers'
    // back-to-front painting order.
    if (layers.shadow && !isDark)
        seen = Theme::seenOver(layers.shadow->color, seen);
    seen = Theme::seenOver(layers.base, seen);
    seen = Theme::seenOver(layers.wash, seen);
    if (layers.tintWash)
        seen = Theme::seenOver(*layers.tintWash, seen);
    if (isDark)
        seen = Theme::seenOver(layers.highlight, seen);
    return seen;
}

FieldLook fieldLook(bool isDark, bool focused, bool enabled)
{
    FieldLook look;
    if (focused) {
        look.border = {Theme::accent(), Theme::accent()};
        look.borderWidth = 1.0;
    } else {
        look.border = {white(pick(isDark, 0.95, 0.24)), white(pick(isDark, 0.35, 0.06))};
        look.borderWidth = 0.75;
    }
    look.ring = Theme::withOpacity(Theme::accent(), pick(isDark, 0.45, 0.55));
    // The ring colour is set whether focused or not, so a focus change only moves ringOpacity
    // between 0 and 1.
    look.ringOpacity = focused ? 1.0 : 0.0;
    look.opacity = enabled ? 1.0 : 0.55;
    return look;
}

ThumbnailFrameLook thumbnailFrameLook(bool isDark)
{
    return {{white(pick(isDark, 0.95, 0.35)), white(pick(isDark, 0.25, 0.05))},
            1.2,
            ShadowSpec{black(pick(isDark, 0.06, 0.22)), 8, QPointF(0, 3)}};
}

TileLook tileLook(const QColor &tint, double strength, bool hovered, bool isDark)
{
    TileLook look;
    // The strength becomes the tint colour's opacity, and the tintBoost of 4 multiplies it again
    // when surfaceLayers reads this request.
    look.surface = GlassRequest{Theme::withOpacity(tint, std::clamp(strength, 0.0, 1.0)), false, 4.0};
    look.hoverFace = hovered ? white(pick(isDark, 0.3, 0.1)) : white(0);
    if (hovered)
        look.lift = ShadowSpec{black(pick(isDark, 0.06, 0.2)), 8, QPointF(0, 3)};
    look.scale = hovered ? 1.025 : 1.0;
    return look;
}

SwitchGeometry switchGeometry(double width, double height)
{
    // The knob takes 62% of the track width less the 2-point inset on each side; a 51 × 31 track
    // gives a knob of about 29.1 × 27 and a travel of 51 − 29.1 − 4 ≈ 17.9.
    const double knobWidth = (width - 4) * 0.62;
    return {QSizeF(knobWidth, height - 4), width - knobWidth - 4};
}

QColor switchTrack(bool on, bool isDark)
{
    if (on)
        return Theme::accent();
    return isDark ? white(0.16) : black(0.09);
}

SoftButtonLook softButtonLook(bool prominent, bool destructive, bool enabled, bool pressed, bool isDark)
{
    SoftButtonLook look;
    const bool emphasised = prominent || destructive;
    // A disabled prominent or destructive button falls back to the unfilled glass look with
    // primary text.
    look.filled = emphasised && enabled;
    if (look.filled) {
        look.tint = destructive ? Theme::destructiveGlass() : Theme::accent();
        look.text = white(1);
        look.shadow = ShadowSpec{Theme::withOpacity(*look.tint, pick(isDark, 0.18, 0.30)), 6, QPointF(0, 2)};
    } else {
        look.text = Theme::primary().resolve(isDark);
    }
    // Disabled takes precedence over pressed: a disabled button keeps 0.45 opacity and scale 1
    // even while pressed.
    look.opacity = !enabled ? 0.45 : (pressed ? 0.8 : 1.0);
    look.scale = pressed && enabled ? 0.98 : 1.0;
    return look;
}

} // namespace Lumio
