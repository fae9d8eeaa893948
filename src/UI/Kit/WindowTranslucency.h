#pragma once

class QWidget;

namespace Lumio::Kit {

// Makes a window see-through (its pages over the ambient picture and the
// desktop) or opaque. See-through needs a compositing window manager; without
// one, and in solid mode, the window is opaque with the standard window
// background colour under the ambient picture.
namespace WindowTranslucency {

// Whether the window system draws see-through windows: an X11 compositor
// holds its selection, or the session is Wayland.
bool isAvailable();

// Applies translucent (asked for, and available) to window. A window gets
// its see-through surface only when made, so call it before the first show;
// later calls can only turn a see-through window opaque (and back).
void apply(QWidget *window, bool translucent);

} // namespace WindowTranslucency

} // namespace Lumio::Kit
