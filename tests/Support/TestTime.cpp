/*
 * Reads the wait-stretching factor once and multiplies millisecond limits by it.
 */
#include "Support/TestTime.h"

#include <cmath>
#include <limits>

#include <QString>
#include <QtGlobal>

namespace Lumio::Test {

double timeScale()
{
    static const double scale = []() {
        bool ok = false;
        const double value = qEnvironmentVariable("LUMIO_TEST_TIME_SCALE").toDouble(&ok);
        return ok && std::isfinite(value) && value > 1 ? value : 1.0;
    }();
    return scale;
}

int scaled(int ms)
{
    // Rounds up and caps at INT_MAX; for example, 5000 ms at scale 30 gives 150000.
    const double stretched = std::ceil(ms * timeScale());
    return stretched >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : int(stretched);
}

} // namespace Lumio::Test
