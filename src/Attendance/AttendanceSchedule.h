#pragma once

#include <optional>

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QTimeZone>

#include "Attendance/TalentaData.h"
#include "Utils/Result.h"

namespace Lumio {

enum class AttendanceKind { clockIn, clockOut };
QString attendanceKindName(AttendanceKind kind);
std::optional<AttendanceKind> attendanceKindFromName(const QString &name);

enum class LeaveType { annual, sick, personal, holiday };
QString leaveTypeName(LeaveType type);
std::optional<LeaveType> leaveTypeFromName(const QString &name);
// The leave types that carry a balance (a holiday has none).
QList<LeaveType> leaveQuotaTypes();

// The user's own record of one day: the marks of having clocked in and out
// at the HR service, and leave.
struct AttendanceDay
{
    std::optional<QDateTime> clockInMarkedAt;
    std::optional<QDateTime> clockOutMarkedAt;
    std::optional<LeaveType> leave;

    bool isEmpty() const { return !clockInMarkedAt && !clockOutMarkedAt && !leave; }
    std::optional<QDateTime> &mark(AttendanceKind kind)
    {
        return kind == AttendanceKind::clockIn ? clockInMarkedAt : clockOutMarkedAt;
    }
    const std::optional<QDateTime> &mark(AttendanceKind kind) const
    {
        return kind == AttendanceKind::clockIn ? clockInMarkedAt : clockOutMarkedAt;
    }

    QJsonObject toJson() const;
    // An older "dayOff" flag counts as a holiday when no leave is given.
    static Result<AttendanceDay> fromJson(const QJsonValue &value);

    friend bool operator==(const AttendanceDay &, const AttendanceDay &) = default;
};

// One planned clock-in or clock-out notification.
struct AttendanceReminder
{
    QString id;
    AttendanceKind kind = AttendanceKind::clockIn;
    QDateTime fireDate;
    bool isFollowUp = false;
    QString dayKey;

    friend bool operator==(const AttendanceReminder &, const AttendanceReminder &) = default;
};

// The clock-in and clock-out reminder plan for the coming two weeks, from
// the user's record, the HR days and the configured times. Pure.
struct AttendanceSchedule
{
    static constexpr int planDays = 14;
    static constexpr qint64 followUpSeconds = 1800;
    static inline const QString reminderPrefix = QStringLiteral("attendance.");

    int clockInMinutes = 480;
    int clockOutMinutes = 1020;
    QTimeZone zone = QTimeZone::systemTimeZone();

    // "yyyy-MM-dd" of a moment in the zone.
    static QString dayKey(const QDateTime &moment, const QTimeZone &zone);
    static QString reminderID(AttendanceKind kind, const QString &dayKey, bool followUp);
    static bool isWeekend(const QDate &date);

    // The configured time of a kind on a day; a time that a clock change
    // skips moves to the next one that exists.
    QDateTime time(AttendanceKind kind, const QDate &day) const;
    QList<AttendanceReminder> reminders(const QDateTime &from, const QHash<QString, AttendanceDay> &days,
                                        const QMap<QString, TalentaDay> &talenta, bool useTalentaSchedule) const;

private:
    QDateTime at(const QDate &day, int minutes) const;
};

} // namespace Lumio
