// Work of neighbouring services that this build does not connect yet: the
// master-task refresh and the Google report sync. Both report "not connected"
// through the account and do nothing.
#include "Core/AppModel.h"

#include <QLoggingCategory>

#include "Google/GoogleAuth.h"

namespace Lumio {

QCoro::Task<> AppModel::refreshMasterTasks(bool force, bool announce)
{
    Q_UNUSED(force)
    Q_UNUSED(announce)
    co_return;
}

void AppModel::syncPendingGoogle()
{
    if (!m_google->isSignedIn())
        return;
}

} // namespace Lumio
