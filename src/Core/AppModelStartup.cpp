// Start-up: first rescan and recognition, and the observers that keep the
// shown period, the master tasks and the report sync current.
#include "Core/AppModel.h"

#include "Attendance/AttendanceService.h"
#include "Core/AppSettings.h"
#include "Platform/SessionEvents.h"

namespace Lumio {

void AppModel::start()
{
    // The window may be shown many times; the observers, timers and first
    // tasks are set up once.
    if (m_started)
        return;
    m_started = true;

    // The window takes the saved look; the widgets apply it.
    m_appearanceMode = savedAppearanceMode(m_settings.valueStore());
    emit appearanceModeChanged(m_appearanceMode);

    m_attendance->activate();

    startLogProfileSync();
    migrateLumioFolderSetting();
    migrateLegacyLogFiles();

    rescan();

    QList<QUuid> stale;
    for (const ActivityRecord &record : std::as_const(m_records)) {
        if (!record.ocrContentHash || *record.ocrContentHash != record.contentHash || !record.ocrMeetingContext)
            stale.append(record.id);
    }
    scheduleOCR(stale);

    // Day change: a timer to the next local midnight. Timers do not run while
    // the computer sleeps, so waking up and activation check the day again.
    m_midnightTimer.setSingleShot(true);
    m_midnightTimer.setTimerType(Qt::CoarseTimer);
    connect(&m_midnightTimer, &QTimer::timeout, this, &AppModel::onDayMayHaveChanged);
    scheduleMidnightTimer();

    refreshMasterTasks(false, false);
    QTimer::singleShot(3000, this, [this]() { syncPendingGoogle(); });

    m_sessionEvents = std::make_unique<SessionEvents>();
    connect(m_sessionEvents.get(), &SessionEvents::activated, this, &AppModel::onActivated);
    connect(m_sessionEvents.get(), &SessionEvents::resumed, this, &AppModel::onDayMayHaveChanged);
    connect(m_sessionEvents.get(), &SessionEvents::activated, m_attendance.get(), &AttendanceService::onActivated);
    connect(m_sessionEvents.get(), &SessionEvents::resumed, m_attendance.get(), &AttendanceService::onWake);

    m_catalogTimer.setInterval(std::chrono::hours(3));
    m_catalogTimer.setTimerType(Qt::VeryCoarseTimer);
    connect(&m_catalogTimer, &QTimer::timeout, this, [this]() { refreshMasterTasks(true, false); });
    m_catalogTimer.start();
}

void AppModel::onActivated()
{
    refreshFileSnapshot();
    onDayMayHaveChanged();
    refreshMasterTasks(false, false);
    syncPendingGoogle();
}

void AppModel::onDayMayHaveChanged()
{
    const QDateTime present = now();
    followCurrentMonth(present);
    scheduleMidnightTimer();
    const QDate day = present.toLocalTime().date();
    if (day != m_lastDay) {
        m_lastDay = day;
        emit dayChanged();
    }
}

void AppModel::scheduleMidnightTimer()
{
    const QDateTime present = now();
    const QDateTime midnight = present.toLocalTime().date().addDays(1).startOfDay();
    // A second past midnight, so the new day has surely begun.
    const qint64 wait = std::max<qint64>(1000, present.msecsTo(midnight) + 1000);
    m_midnightTimer.start(std::chrono::milliseconds(wait));
}

void AppModel::followCurrentMonth(const QDateTime &present)
{
    const ReportPeriod current = ReportPeriod::reporting(present);
    if (current != m_lastCurrentPeriod && m_period == m_lastCurrentPeriod)
        selectPeriod(current);
    m_lastCurrentPeriod = current;
}

} // namespace Lumio
