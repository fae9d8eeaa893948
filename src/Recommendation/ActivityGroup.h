#pragma once

#include <QHashFunctions>

namespace Lumio {

// The coarse kind of a dictionary activity, used to weigh screen evidence.
enum class ActivityGroup { meeting, design, writing, development, publication, admin, leave, other };

inline size_t qHash(ActivityGroup group, size_t seed = 0) noexcept
{
    return ::qHash(int(group), seed);
}

} // namespace Lumio
