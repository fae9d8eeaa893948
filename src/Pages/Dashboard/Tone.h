#pragma once

namespace Lumio {

// A colour named by its role; the widgets turn it into the theme's colour.
enum class Tone { accent, success, warning, danger, secondary, sentText };

} // namespace Lumio
