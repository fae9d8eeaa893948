#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QTimeZone>
#include <QUrl>

#include <QCoro/QCoroTask>

#include "Attendance/AttendanceNotifying.h"
#include "Attendance/AttendanceSchedule.h"
#include "Attendance/TalentaConnector.h"

namespace Lumio {

class AttendancePreferences;
class Clock;
class DesktopNotifications;
class FileOps;
class ReportPeriod;
class SecretStore;

// What the attendance service is given besides its folder and settings.
struct AttendanceServiceParts
{
    // The notifier; without one, silent in an isolated run, else the
    // desktop's notification server.
    std::unique_ptr<AttendanceNotifying> notifier;
    // Where the HR session is kept; without one, the program's store.
    std::unique_ptr<SecretStore> secrets;
    TalentaConfig talentaConfig = TalentaConfig::deployment();
    std::function<void(const QUrl &)> urlOpener;
    QTimeZone zone = QTimeZone::systemTimeZone();
};

// The user's attendance: own marks of having clocked in and out at the HR
// service and leave days ("attendance.json"), the questions about today, the
// attendance log of a month, manual leave balances, the HR pages, and the
// clock-in and clock-out reminders, replanned after every change. Owns the
// HR connector. Lives on the main thread.
class AttendanceService : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AttendanceService)

public:
    static inline const QString fileName = QStringLiteral("attendance.json");
    // A decade of marks takes well under a megabyte.
    static constexpr qint64 maxFileBytes = 16 << 20;
    static constexpr qint64 activationMaxAge = 1500;
    static constexpr qint64 backgroundInterval = 1500;
    static constexpr qint64 backgroundMaxAge = 1200;
    static constexpr qint64 wakeMaxAge = 600;
    static constexpr qint64 activeMaxAge = 1200;

    enum class TalentaPage { dashboard, liveAttendance, timeOff, attendanceLogs };

    struct LogRow
    {
        QDate date;
        std::optional<AttendanceDay> manual;
        std::optional<TalentaDay> talenta;
    };
    struct BalanceEstimate
    {
        qint64 balance = 0;
        QString asOf;
        qint64 usedSince = 0;
    };
    struct Recorded
    {
        QString time;
        bool fromTalenta = false;
    };
    using UrlOpener = std::function<void(const QUrl &)>;


    AttendanceService(QString directory, AttendancePreferences &settings, const Clock &clock, FileOps &fileOps,
                      AttendanceServiceParts parts = {}, QObject *parent = nullptr);
    ~AttendanceService() override;

    const QHash<QString, AttendanceDay> &days() const { return m_days; }
    std::optional<bool> notificationsAllowed() const { return m_notificationsAllowed; }
    bool remindersEnabled() const;
    // Reminders are on but no notification server can show them: the
    // warning every place that shows the reminders carries.
    QString reminderProblem() const;
    TalentaConnector &talenta() { return *m_talenta; }
    const TalentaConnector &talenta() const { return *m_talenta; }
    AttendanceNotifying &notifier() { return *m_notifier; }
    const QTimeZone &zone() const { return m_zone; }
    // The current moment by the service's clock.
    QDateTime now() const;
    // How the HR pages reach the browser; tests put their own in.
    const UrlOpener &urlOpener() const { return m_urlOpener; }
    void setUrlOpener(UrlOpener opener) { m_urlOpener = std::move(opener); }
    // Opens an HR page in the browser; false when there is no address for it.
    bool openPage(TalentaPage page) const;

    AttendanceDay today() const;
    std::optional<TalentaDay> talentaToday() const;
    bool isWorkdayToday() const;
    std::optional<Recorded> recorded(AttendanceKind kind) const;
    int plannedMinutes(AttendanceKind kind) const;
    std::optional<AttendanceKind> nextKind() const;
    std::optional<QUrl> url(TalentaPage page) const;
    QList<LogRow> log(const ReportPeriod &period) const;
    std::optional<BalanceEstimate> balanceEstimate(LeaveType type) const;
    void setBalance(LeaveType type, std::optional<qint64> value);
    QMap<LeaveType, int> leaveUsage(int year) const;

    // Marks a clocking as done, on the given day or today; a first mark stays.
    void mark(AttendanceKind kind, const std::optional<QString> &dayKey = std::nullopt);
    void unmark(AttendanceKind kind);
    // Sets or clears leave on the weekdays of a range; returns their count.
    int setLeave(std::optional<LeaveType> leave, const QDate &from, const QDate &to);

    QCoro::Task<> setRemindersEnabled(bool enabled);
    QCoro::Task<> reschedule();
    // Asks the notifier again whether notifications reach the user (never
    // asks the user) and publishes the answer.
    QCoro::Task<> refreshNotificationsAllowed();

    // Starts the HR schedule (restore, stale syncs on a timer, on wake and
    // on activation), the notification routing and the first reminder
    // plan. Does nothing in an isolated run.
    void activate();
    void handleNotificationAction(const QString &action, std::optional<AttendanceKind> kind,
                                  const std::optional<QString> &dayKey);

public Q_SLOTS:
    // The computer woke from sleep.
    void onWake();
    // The application became active.
    void onActivated();

Q_SIGNALS:
    void daysChanged();
    // HR data changed (a sync or a disconnect).
    void talentaChanged();
    void notificationsAllowedChanged();
    // The reminder switch was turned.
    void remindersChanged();

private:
    void onResponded(const QString &action, const QVariantMap &userInfo);
    QCoro::Task<> startActivation();
    void load();
    void persistAndReschedule();
    void setNotificationsAllowed(bool allowed);
    QString todayKey() const;

    QString m_directory;
    AttendancePreferences &m_settings;
    const Clock &m_clock;
    FileOps &m_fileOps;
    QTimeZone m_zone;
    UrlOpener m_urlOpener;
    QHash<QString, AttendanceDay> m_days;
    std::optional<bool> m_notificationsAllowed;
    std::unique_ptr<DesktopNotifications> m_desktop;
    std::unique_ptr<AttendanceNotifying> m_notifier;
    std::unique_ptr<SecretStore> m_secrets;
    std::unique_ptr<TalentaConnector> m_talenta;
    QTimer m_backgroundSync;
};

} // namespace Lumio
