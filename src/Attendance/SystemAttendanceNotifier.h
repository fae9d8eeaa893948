#pragma once

#include <QHash>
#include <QTimer>
#include <QTimeZone>

#include "Attendance/AttendanceNotifying.h"

namespace Lumio {

class Clock;
class DesktopNotifications;

// Attendance notifications on the desktop's notification server. The server
// schedules nothing, so the pending reminders are held here and go out at
// the start of their minute while the program runs; the wall clock is looked
// at again at least every minute and after a wake.
class SystemAttendanceNotifier final : public AttendanceNotifying
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SystemAttendanceNotifier)

public:
    static constexpr int testDelaySeconds = 3;

    SystemAttendanceNotifier(DesktopNotifications &desktop, const Clock &clock, QObject *parent = nullptr);
    ~SystemAttendanceNotifier() override;

    QCoro::Task<bool> requestAuthorization() override;
    QCoro::Task<bool> authorizationGranted() override;
    QCoro::Task<> replace(QList<AttendanceReminder> reminders) override;
    QCoro::Task<> sendTest() override;
    QCoro::Task<> sendLoginNeeded() override;
    void recheck() override;

    // The reminders not yet shown, in plan order.
    const QList<AttendanceReminder> &pending() const { return m_pending; }

private:
    QCoro::Task<> deliverDue();
    QCoro::Task<> post(QString summary, QString body, QStringList actions, QString group, QVariantMap userInfo);
    void arm();

    DesktopNotifications &m_desktop;
    const Clock &m_clock;
    QList<AttendanceReminder> m_pending;
    // What each shown notification carried, by the server's id.
    QHash<uint, QVariantMap> m_shown;
    QTimer m_timer;
};

} // namespace Lumio
