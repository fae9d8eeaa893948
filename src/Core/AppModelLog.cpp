// The activity log's share of the model: the task catalog, keeping the
// written logs in step with the profile, and the one-time repairs of the
// report-folder settings done at start.
#include "Core/AppModel.h"

#include <QDir>
#include <QFileInfo>

#include "Core/AppSettings.h"
#include "LocalLog/LocalLogWorkbook.h"
#include "LocalLog/LumioDrive.h"
#include "LocalLog/TaskCatalogStore.h"

namespace Lumio {

TaskCatalogStore &AppModel::taskCatalog() const
{
    return *m_taskCatalog;
}

void AppModel::startLogProfileSync()
{
    m_syncedLogProfile = m_settings.logProfile();
    // One watch at a time: a later call ends the earlier one.
    disconnect(m_logProfileSync);
    m_logProfileDebounce.setSingleShot(true);
    m_logProfileDebounce.setInterval(std::chrono::milliseconds(400));
    connect(&m_logProfileDebounce, &QTimer::timeout, this, &AppModel::applyLogProfileChange, Qt::UniqueConnection);
    m_logProfileSync = connect(&m_settings, &AppSettings::changed, this, [this]() { m_logProfileDebounce.start(); });
}

void AppModel::applyLogProfileChange()
{
    const LogProfile current = m_settings.logProfile();
    const std::optional<LogProfile> previous = m_syncedLogProfile;
    m_syncedLogProfile = current;
    if (!previous || *previous == current)
        return;
    if (!m_settings.masterDirectoryPath())
        return;
    // Every logged month's workbook carries the profile; a changed name also
    // changes the file name, so the old file is a stale copy.
    const QStringList stale = previous->name != current.name ? QStringList{previous->name} : QStringList{};
    for (const ReportPeriod &period : loggedPeriods())
        (void)exportLog(period, false, stale);
}

void AppModel::migrateLumioFolderSetting()
{
    const std::optional<QString> master = m_settings.masterDirectoryPath();
    if (!master)
        return;
    const std::optional<QString> root = LumioDrive::root(*master);
    if (!root)
        return;
    m_settings.setLumioRootPath(*root);

    // The master folder holds the month folders of the records' files: count
    // the records under each such folder that lies outside the report tree.
    QHash<QString, qsizetype> counts;
    QStringList order;
    for (const ActivityRecord &record : std::as_const(m_records)) {
        if (!record.currentFileURL.isLocalFile())
            continue;
        const QString file = QDir::cleanPath(record.currentFileURL.toLocalFile());
        const QString candidate = QDir::cleanPath(QFileInfo(QFileInfo(file).absolutePath()).absolutePath());
        if (LumioDrive::root(candidate) || !QFileInfo(candidate).isDir())
            continue;
        if (!counts.contains(candidate))
            order.append(candidate);
        ++counts[candidate];
    }
    // Of equally used folders, the one met first in the record order wins.
    std::optional<QString> chosen;
    for (const QString &candidate : std::as_const(order)) {
        if (!chosen || counts.value(candidate) > counts.value(*chosen))
            chosen = candidate;
    }

    if (!chosen) {
        m_settings.setMasterDirectoryPath(std::nullopt);
        setShowSetup(true);
        return;
    }
    m_settings.setMasterDirectoryPath(*chosen);
    AppToast toast;
    toast.kind = AppToast::Kind::info;
    toast.title = QStringLiteral("Folder laporan LUMIO disimpan");
    toast.message = QStringLiteral("Folder Google Drive dipakai sebagai folder laporan LUMIO; Folder Induk kembali ke ")
        + QFileInfo(*chosen).fileName() + QStringLiteral(".");
    toast.duration = 10.0;
    setToast(toast);
}

void AppModel::migrateLegacyLogFiles()
{
    const std::optional<QString> master = m_settings.masterDirectoryPath();
    if (!master)
        return;
    for (const ReportPeriod &period : loggedPeriods()) {
        const QString legacy = QDir(*master).filePath(LocalLogWorkbook::filename(m_settings.profileName(), period));
        if (QFileInfo::exists(legacy))
            (void)exportLog(period, false);
    }
}

void AppModel::refreshLogAfterRename(const QUuid &id)
{
    const auto found = record(id);
    if (!found || !found->isLocallyLogged())
        return;
    publishEvidence(id, true);
    if (const auto period = logPeriod(id))
        (void)exportLog(*period, false);
}

} // namespace Lumio
