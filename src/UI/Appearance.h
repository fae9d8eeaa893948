#pragma once

#include <QPalette>

#include "Core/AppTypes.h"

namespace Lumio {

// The window look of an appearance mode: the platform's own palette for
// system, else a fixed light or dark palette.
QPalette paletteFor(AppearanceMode mode, const QPalette &platform);

// Gives the whole application the look of mode: system takes the light or
// dark palette after the desktop's preference.
void applyAppearance(AppearanceMode mode, bool desktopPrefersDark);

} // namespace Lumio
