#pragma once

#include <array>
#include <optional>

#include <QJsonValue>
#include <QString>

namespace Lumio {

// How glass surfaces and the window background are drawn. "auto" (stored as
// such) draws frosted glass here, as "material" does; solid has no
// transparency anywhere.
enum class GlassMode { automatic, material, solid };

QString glassModeToString(GlassMode mode);
// Exact match of "auto", "material" or "solid"; anything else gives nothing.
std::optional<GlassMode> glassModeFromString(const QString &text);
std::array<GlassMode, 3> allGlassModes();

// The mode surfaces are drawn in: solid while the desktop asks for reduced
// transparency, otherwise the stored mode, and automatic for a missing or
// unknown value (other capitalisation included).
GlassMode effectiveGlassMode(const std::optional<QJsonValue> &stored, bool reduceTransparency);

// Whether the window may be see-through: transparency is not reduced and the
// stored value is not exactly "solid".
bool isTranslucent(const std::optional<QJsonValue> &stored, bool reduceTransparency);

} // namespace Lumio
