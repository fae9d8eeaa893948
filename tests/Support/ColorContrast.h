#pragma once

#include <algorithm>
#include <cmath>

#include <QColor>

namespace Lumio::Test {

// The contrast ratio of two opaque colours, from 1 (none) to 21 (black on
// white), as the web's accessibility guidelines reckon it.
inline double contrast(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &color) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace Lumio::Test
