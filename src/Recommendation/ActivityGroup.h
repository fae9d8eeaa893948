#pragma once

namespace Lumio {

// The coarse kind of a dictionary activity, used to weigh screen evidence.
enum class ActivityGroup { meeting, design, writing, development, publication, admin, leave, other };

} // namespace Lumio
