#pragma once

#include <algorithm>

#include <QColor>
#include <QHash>
#include <QImage>
#include <QRect>

#include "Theme/Palette.h"

namespace Lumio::Test {

// The contrast ratio of two opaque colours, and the colour seen where a
// colour with alpha lies over a ground: the theme's own reckoning.
inline double contrast(const QColor &a, const QColor &b)
{
    return Theme::contrastRatio(a, b);
}
using Theme::seenOver;

// The colour most pixels of area have in a rendered picture: the ground a
// line of text or a small mark is drawn on.
inline QColor groundColor(const QImage &image, const QRect &area)
{
    QHash<QRgb, int> counts;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000u];
    }
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most || (it.value() == most && it.key() < best)) {
            best = it.key();
            most = it.value();
        }
    }
    return QColor::fromRgb(best);
}

// The contrast of the strongest pixel of area against ground: how far the
// boldest stroke drawn there stands out.
inline double strongestContrast(const QImage &image, const QRect &area, const QColor &ground)
{
    double best = 1;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            best = std::max(best, contrast(QColor::fromRgb(image.pixel(x, y)), ground));
    }
    return best;
}

} // namespace Lumio::Test
