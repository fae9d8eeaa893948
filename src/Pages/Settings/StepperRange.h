#pragma once

#include <algorithm>

#include <QtGlobal>

namespace Lumio {

// The range of a stepper. A stored value outside it is shown as it is and
// kept until the user steps: a step then lands inside the range, and the
// step that would lead further out is unavailable.
struct StepperRange
{
    qint64 minimum = 0;
    qint64 maximum = 0;
    qint64 step = 1;

    bool canIncrement(qint64 value) const { return value < maximum; }
    bool canDecrement(qint64 value) const { return value > minimum; }
    qint64 incremented(qint64 value) const { return std::clamp(value + step, minimum, maximum); }
    qint64 decremented(qint64 value) const { return std::clamp(value - step, minimum, maximum); }
};

} // namespace Lumio
