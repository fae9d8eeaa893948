#pragma once

#include <optional>

#include <QColor>
#include <QString>

#include "Pages/Dashboard/Tone.h"

namespace Lumio {

// The theme's colour of a role in the given appearance.
QColor toneColor(Tone tone, bool isDark);

// The symbol when the kit draws it, else none (no empty room for it).
std::optional<QString> symbol(const QString &name);

} // namespace Lumio
