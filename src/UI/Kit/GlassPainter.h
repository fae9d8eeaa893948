#pragma once

#include <functional>

#include <QMarginsF>
#include <QPainterPath>
#include <QRectF>

#include "Theme/SurfaceStyle.h"

class QPainter;


namespace Lumio::Kit {

// The one routine that draws every glass surface: optional shadow, the
// fill layers and the rim inside a rounded rectangle of radius (a capsule
// when radius is at least half the height), then the content. The surface
// is drawn once per size and look and copied from a bounded cache after.
void paintGlass(QPainter &painter, const QRectF &rect, double radius, const SurfaceLayers &layers,
                const std::function<void()> &content = {});

// The fill layers alone and the rim alone, for widgets whose content is
// drawn by child widgets between the two.
void paintGlassFill(QPainter &painter, const QRectF &rect, double radius, const SurfaceLayers &layers);
void paintGlassRim(QPainter &painter, const QRectF &rect, double radius, const SurfaceLayers &layers);

// A soft shadow of the rounded rectangle, from a cached pre-blurred
// nine-slice pixmap.
void paintShadow(QPainter &painter, const QRectF &rect, double radius, const ShadowSpec &shadow);

// Room a raised surface needs around it for its shadow.
QMarginsF shadowMargins(const std::optional<ShadowSpec> &shadow);

// Rounded rectangle path; radius clamped to half the shorter side.
QPainterPath roundedPath(const QRectF &rect, double radius);

// Strokes the rounded rectangle inside its outline with a pen width.
void strokeInside(QPainter &painter, const QRectF &rect, double radius, double width, const QBrush &brush);

// Number of shadow pixmaps made so far (each is reused afterwards).
int shadowCacheMisses();

} // namespace Lumio::Kit
