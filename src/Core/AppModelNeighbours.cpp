// Work of neighbouring services that this build does not connect yet.
#include "Core/AppModel.h"

#include <QLoggingCategory>


namespace Lumio {

void AppModel::scheduleAISuggestions(const QList<QUuid> &ids)
{
    // No on-device namer on this platform: nothing is queued.
    Q_UNUSED(ids)
}

} // namespace Lumio
