// The diagnostics summary and archive a user sends to the developer.
#include "Core/AppModel.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QtConcurrent>

#include <QCoro/QCoroFuture>

#include "Attendance/AttendanceService.h"
#include "Core/AppSettings.h"
#include "Core/DiagnosticsExporter.h"
#include "Core/DiagnosticsInfo.h"
#include "LocalLog/TaskCatalogStore.h"
#include "Platform/FileReveal.h"

namespace Lumio {

namespace {

// Each connector state gets a fixed name; the return after the switch covers values outside the
// enum.
QString connectorStateName(TalentaConnector::State state)
{
    switch (state) {
    case TalentaConnector::State::syncing:
        return QStringLiteral("syncing");
    case TalentaConnector::State::failed:
        return QStringLiteral("failed");
    case TalentaConnector::State::notConnected:
        return QStringLiteral("notConnected");
    case TalentaConnector::State::connected:
        return QStringLiteral("connected");
    case TalentaConnector::State::needsLogin:
        return QStringLiteral("needsLogin");
    }
    return QStringLiteral("notConnected");
}

} // namespace

// Starts from the system's facts and puts the application version into both version fields when
// one is set. The creation time is stored in UTC, next to the settings flags, the record counts,
// the task count and the HR snapshot's counts and state.
QString AppModel::diagnosticsInfo() const
{
    DiagnosticsInfo info = DiagnosticsInfo::forThisSystem();
    if (const QString version = QCoreApplication::applicationVersion(); !version.isEmpty()) {
        info.shortVersion = version;
        info.buildVersion = version;
    }
    info.created = now().toUTC();
    info.masterFolderChosen = m_settings.masterDirectoryPath().has_value();
    info.attendanceRemindersEnabled = m_settings.attendanceRemindersEnabled();
    info.useTalentaSchedule = m_settings.useTalentaSchedule();
    info.records = m_records.size();
    // Counts only records that report being logged locally.
    info.loggedRecords = std::count_if(m_records.cbegin(), m_records.cend(),
                                       [](const ActivityRecord &record) { return record.isLocallyLogged(); });
    info.tasks = taskCatalog().catalog().tasks.size();
    const TalentaSnapshot &snapshot = m_attendance->talenta().snapshot();
    // HR counts as connected when the snapshot holds an employee ID, whatever the connector state
    // is.
    info.hrConnected = snapshot.employeeID.has_value();
    info.attendanceDays = snapshot.days.size();
    info.leaveBalances = snapshot.balances.size();
    info.timeOffRows = snapshot.timeOffTaken.size();
    info.lastSync = snapshot.syncedAt;
    info.hrState = DiagnosticsInfo::stateText(connectorStateName(m_attendance->talenta().state()));
    return info.text();
}

// Emits only on a real change, so listeners are not woken by repeated calls with the same value.
void AppModel::setExportingDiagnostics(bool exporting)
{
    if (exporting == m_exportingDiagnostics)
        return;
    m_exportingDiagnostics = exporting;
    Q_EMIT diagnosticsExportChanged();
}

// A second call while an export runs returns at once, so repeated clicks make only one archive.
// The summary, the folders and the personal names are gathered on this thread before the worker
// starts.
QCoro::Task<> AppModel::exportDiagnostics()
{
    if (m_exportingDiagnostics)
        co_return;
    setExportingDiagnostics(true);
    // Detects that the model was destroyed during the await; when that happens, the coroutine ends
    // without touching any member.
    QPointer<AppModel> self(this);
    const DiagnosticsExporter::Folders folders = DiagnosticsExporter::currentFolders();
    // The names the user goes by, as set up now and as the log last carried.
    DiagnosticsRedactor::Context personal;
    personal.homeFolder = QDir::homePath();
    personal.names.append(m_settings.profileName());
    if (m_syncedLogProfile)
        personal.names.append(m_syncedLogProfile->name);
    // Reading, masking and zipping the log would hold up the window: the
    // archive is written on a worker.
    QFuture<Result<QString>> exporting =
        QtConcurrent::run(&m_pool, &DiagnosticsExporter::exportArchive, diagnosticsInfo(), folders.dataDirectory,
                          folders.destination, now(), std::ref(m_fileOps), personal);
    const Result<QString> archive = co_await exporting;
    if (!self)
        co_return;
    // The busy flag is cleared before the outcome is handled, so it drops on failure and on
    // success alike.
    setExportingDiagnostics(false);
    if (!archive) {
        setAlert(AppAlert::make(QStringLiteral("Log diagnostik gagal dibuat"), archive.error().message));
        co_return;
    }
    // A set m_reveal callback takes the place of the platform's file reveal.
    if (m_reveal)
        m_reveal(*archive);
    else
        FileReveal::reveal(*archive);
    AppToast toast;
    toast.kind = AppToast::Kind::success;
    toast.title = QStringLiteral("Log diagnostik dibuat");
    toast.message = QFileInfo(*archive).fileName() + QStringLiteral(" ada di folder Downloads. Kirim file ini ke pengembang.");
    toast.duration = 10.0;
    setToast(toast);
}

} // namespace Lumio
