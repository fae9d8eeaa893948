// Throwing a screenshot away: to the desktop trash, or off the list only.
#include "Core/AppModel.h"

#include <QFileInfo>

namespace Lumio {

void AppModel::moveToTrash(const QUuid &id)
{
    const auto found = record(id);
    if (!found)
        return;
    if (found->deliveryStatus != DeliveryStatus::notSent) {
        setAlert(AppAlert::make(QStringLiteral("File gagal dipindahkan ke Trash"),
                                QStringLiteral("Screenshot ini sudah terkirim dan tidak dapat dihapus.")));
        return;
    }
    // A file already gone outside the program needs no Trash step.
    const QString path = found->currentFileURL.toLocalFile();
    if (QFileInfo::exists(path)) {
        if (const auto trashed = m_trash(path); !trashed) {
            setAlert(AppAlert::make(QStringLiteral("File gagal dipindahkan ke Trash"), trashed.error().message));
            return;
        }
    }
    dropRecord(id);
}

void AppModel::removeFromList(const QUuid &id)
{
    if (!record(id))
        return;
    dropRecord(id);
}

void AppModel::dropRecord(const QUuid &id)
{
    // A recorded activity leaves the log with it: its evidence copy is
    // withdrawn and its month written again without it.
    std::optional<ReportPeriod> loggedPeriod;
    if (const auto found = record(id); found && found->isLocallyLogged()) {
        loggedPeriod = logPeriod(id);
        unpublishEvidence(id);
    }
    QList<ActivityRecord> kept;
    kept.reserve(m_records.size());
    for (const ActivityRecord &record : std::as_const(m_records)) {
        if (record.id != id)
            kept.append(record);
    }
    setRecords(std::move(kept), {id});
    refreshFileSnapshot();
    if (m_selectedIDs.contains(id)) {
        QSet<QUuid> selected = m_selectedIDs;
        selected.remove(id);
        setSelectedIDs(selected);
    }
    persist();
    if (loggedPeriod)
        (void)exportLog(*loggedPeriod, false);
}

} // namespace Lumio
