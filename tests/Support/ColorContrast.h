#pragma once

#include <algorithm>
#include <cmath>

#include <QColor>
#include <QHash>
#include <QImage>
#include <QRect>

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

// The opaque colour seen where color (with its alpha) lies over ground.
inline QColor seenOver(const QColor &color, const QColor &ground)
{
    const double a = color.alphaF();
    return QColor::fromRgbF(float(a * color.redF() + (1 - a) * ground.redF()),
                            float(a * color.greenF() + (1 - a) * ground.greenF()),
                            float(a * color.blueF() + (1 - a) * ground.blueF()));
}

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
