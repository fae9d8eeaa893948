/*
 * Sets Qt's process-wide image allocation limit once, guarded by a function-local static.
 */
#include "Platform/ImageLimits.h"

#include <QImageReader>

namespace Lumio::ImageLimits {

void apply()
{
    static const bool applied = [] {
        QImageReader::setAllocationLimit(maxDecodedMegabytes);
        return true;
    }();
    Q_UNUSED(applied);
}

} // namespace Lumio::ImageLimits
