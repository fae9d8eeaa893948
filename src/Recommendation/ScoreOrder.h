#pragma once

#include <cmath>
#include <limits>

#include <QString>

namespace Lumio::ScoreOrder {

// A score that sorts: NaN counts as the lowest possible score, so every
// comparison below is a strict weak order whatever the input.
inline double sortable(double score)
{
    return std::isnan(score) ? -std::numeric_limits<double>::infinity() : score;
}

// Compares by Unicode scalar values (UTF-16 order differs above U+E000).
int compareScalars(QStringView a, QStringView b);

inline bool scalarLess(QStringView a, QStringView b)
{
    return compareScalars(a, b) < 0;
}

// Higher score first; equal scores by key ascending.
inline bool higherFirst(double scoreA, QStringView keyA, double scoreB, QStringView keyB)
{
    const double a = sortable(scoreA);
    const double b = sortable(scoreB);
    if (a != b)
        return a > b;
    return scalarLess(keyA, keyB);
}

} // namespace Lumio::ScoreOrder
