#pragma once

#include <array>
#include <optional>

#include <QColor>
#include <QPointF>
#include <QSizeF>

#include "Theme/GlassMode.h"

namespace Lumio {

// A soft drop shadow: colour, blur radius and offset (y grows downward).
struct ShadowSpec
{
    QColor color;
    double blur = 0;
    QPointF offset;
    friend bool operator==(const ShadowSpec &, const ShadowSpec &) = default;
};

// What a glass surface asks of it.
struct GlassRequest
{
    std::optional<QColor> tint;
    bool raised = false;
    double tintBoost = 1.0;
};

// The layers of one glass surface, back to front, all filling its shape:
// base, wash, tint wash, highlight (a vertical gradient from its colour at
// the top to clear at highlightEnd of the height), then the content, then
// the rim stroked inside the outline as a diagonal three-stop gradient.
struct SurfaceLayers
{
    bool solid = false;
    QColor base;
    QColor wash;
    std::optional<QColor> tintWash;
    QColor highlight;
    double highlightEnd = 0.45;
    std::array<QColor, 3> rim;
    double rimWidth = 0.75;
    std::optional<ShadowSpec> shadow;
    friend bool operator==(const SurfaceLayers &, const SurfaceLayers &) = default;
};

// The frosted look (automatic and material: the blur stands as a white
// wash) or the opaque solid look, for the light or dark appearance.
SurfaceLayers surfaceLayers(GlassMode mode, bool isDark, const GlassRequest &request);

// The opaque colour the fill layers show over ground where text on them reads
// worst: over the raised surface's shadow and below the highlight in the
// light look (the dark text's ground only darkens and lightens by them), on
// the highlight where it starts in the dark look.
QColor surfaceGround(const SurfaceLayers &layers, const QColor &ground, bool isDark);

// Text field: border and focus ring.
struct FieldLook
{
    std::array<QColor, 2> border; // top, bottom (equal when focused)
    double borderWidth = 0.75;
    QColor ring;   // 3.5 wide, lying 3.5 outside the field's edge
    double ringOpacity = 0;
    double opacity = 1;
};
FieldLook fieldLook(bool isDark, bool focused, bool enabled);

// Thumbnail frame: rim gradient (top-leading to bottom-trailing), rim width
// and shadow.
struct ThumbnailFrameLook
{
    std::array<QColor, 2> rim;
    double rimWidth = 1.2;
    ShadowSpec shadow;
};
ThumbnailFrameLook thumbnailFrameLook(bool isDark);

// Glass tile: its surface request, hover face and lift.
struct TileLook
{
    GlassRequest surface;
    QColor hoverFace;
    std::optional<ShadowSpec> lift;
    double scale = 1.0;
    double selectionWidth = 2.2;
};
TileLook tileLook(const QColor &tint, double strength, bool hovered, bool isDark);

// Switch of a track width by height: knob size and travel, inset 2.
struct SwitchGeometry
{
    QSizeF knob;
    double travel = 0;
};
SwitchGeometry switchGeometry(double width, double height);
QColor switchTrack(bool on, bool isDark);

// Soft button: filled gradient capsule for an enabled prominent or
// destructive button (no platform glass here), glass capsule otherwise.
struct SoftButtonLook
{
    bool filled = false;
    std::optional<QColor> tint; // filled colour, or the glass tint (none)
    QColor text;
    std::optional<ShadowSpec> shadow;
    double opacity = 1.0;
    double scale = 1.0;
};
SoftButtonLook softButtonLook(bool prominent, bool destructive, bool enabled, bool pressed, bool isDark);

} // namespace Lumio
