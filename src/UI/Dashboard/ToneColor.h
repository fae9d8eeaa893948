#pragma once

#include <QColor>

#include "Dashboard/Tone.h"

namespace Lumio {

// The theme's colour of a role in the given appearance.
QColor toneColor(Tone tone, bool isDark);

} // namespace Lumio
