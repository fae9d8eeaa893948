#pragma once

namespace Lumio::ImageLimits {

// The most memory one decoded image may take, in megabytes. Qt's default
// (128) refuses a genuine scrolling capture of a tall page (1440 x 25000
// pixels take 144); this fits those and the largest screens, while images
// whose header claims far more (decompression bombs) are still refused
// before any pixel memory is taken.
inline constexpr int maxDecodedMegabytes = 512;

// Applies the bound to every image reader of the process; cheap to call
// again.
void apply();

} // namespace Lumio::ImageLimits
