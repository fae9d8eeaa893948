/*
 * Converts attendance kinds and leave types to and from their stored names, turns one day's record
 * into JSON and back, and builds the reminder plan. reminders walks planDays calendar days
 * starting from the zone-local date of its start moment. It skips days the HR data marks as off or
 * as time off, weekends without HR data, and days with leave. For each kind not yet marked or
 * clocked, it adds a main reminder and a follow-up reminder, keeping only those later than the
 * start. Fire times come from at(), which turns minutes after midnight into a moment in the zone.
 * Day keys are "yyyy-MM-dd" strings, the same form the service uses for its stored days.
 */
#include "Attendance/AttendanceSchedule.h"

#include <algorithm>
#include <array>

namespace Lumio {

namespace {

// The position of each name must equal its LeaveType value. leaveTypeName indexes this array with
// the cast enum, and leaveTypeFromName casts the found index back.
constexpr std::array<const char16_t *, 4> leaveNames{u"annual", u"sick", u"personal", u"holiday"};

// An absent or null member gives nullopt without an error. A non-string or unparsable value sets
// *failed and also gives nullopt, so the caller carries on. The flag is only ever set, never
// cleared, so one flag gathers errors across several calls.
std::optional<QDateTime> readDate(const QJsonValue &value, bool *failed)
{
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    const QDateTime moment = QDateTime::fromString(value.toString(), Qt::ISODate);
    // The parse runs before the type check. A non-string reads as empty text, so this single test
    // rejects both wrong types and bad text.
    if (!value.isString() || !moment.isValid()) {
        *failed = true;
        return std::nullopt;
    }
    return moment.toUTC();
}

} // namespace

QString attendanceKindName(AttendanceKind kind)
{
    // Any value other than clockIn maps to "clockOut". These names are what attendanceKindFromName
    // accepts and what reminderID embeds.
    return kind == AttendanceKind::clockIn ? QStringLiteral("clockIn") : QStringLiteral("clockOut");
}

std::optional<AttendanceKind> attendanceKindFromName(const QString &name)
{
    // The match is exact and case-sensitive, so anything else, including an empty name, gives
    // nullopt.
    if (name == QLatin1String("clockIn"))
        return AttendanceKind::clockIn;
    if (name == QLatin1String("clockOut"))
        return AttendanceKind::clockOut;
    return std::nullopt;
}

QString leaveTypeName(LeaveType type)
{
    return QString::fromUtf16(leaveNames.at(static_cast<size_t>(type)));
}

std::optional<LeaveType> leaveTypeFromName(const QString &name)
{
    // This is a linear search over the four names, returning the first index that matches.
    for (size_t i = 0; i < leaveNames.size(); ++i) {
        if (name == QStringView(leaveNames.at(i)))
            return static_cast<LeaveType>(i);
    }
    return std::nullopt;
}

QList<LeaveType> leaveQuotaTypes()
{
    return {LeaveType::annual, LeaveType::sick, LeaveType::personal};
}

QJsonObject AttendanceDay::toJson() const
{
    QJsonObject object;
    // Only fields that are present are written, so an empty day becomes {}. Times are always
    // written in UTC.
    if (clockInMarkedAt)
        object.insert(QStringLiteral("clockInMarkedAt"), clockInMarkedAt->toUTC().toString(Qt::ISODate));
    if (clockOutMarkedAt)
        object.insert(QStringLiteral("clockOutMarkedAt"), clockOutMarkedAt->toUTC().toString(Qt::ISODate));
    if (leave)
        object.insert(QStringLiteral("leave"), leaveTypeName(*leave));
    return object;
}

Result<AttendanceDay> AttendanceDay::fromJson(const QJsonValue &value)
{
    // Every failure returns the same Corrupt error with the same user message. Only the detail
    // differs.
    const auto wrong = [](const QString &detail) {
        return makeError(ErrorCode::Corrupt, QStringLiteral("Data absensi tidak terbaca."), detail);
    };
    if (!value.isObject())
        return wrong(QStringLiteral("day is no object"));
    const QJsonObject object = value.toObject();
    // The flag collects problems from both date reads and the leave checks. This way all members
    // are examined before one error is returned.
    bool failed = false;
    AttendanceDay day;
    day.clockInMarkedAt = readDate(object.value(QStringLiteral("clockInMarkedAt")), &failed);
    day.clockOutMarkedAt = readDate(object.value(QStringLiteral("clockOutMarkedAt")), &failed);
    const QJsonValue leave = object.value(QStringLiteral("leave"));
    // A present "leave" takes precedence, and "dayOff" is then not read at all. A non-string leave
    // or an unknown leave name is an error.
    if (!leave.isUndefined() && !leave.isNull()) {
        day.leave = leave.isString() ? leaveTypeFromName(leave.toString()) : std::nullopt;
        if (!day.leave)
            failed = true;
    } else {
        // Examples: {"dayOff": true} gives holiday, {"dayOff": false} leaves no leave, and
        // {"dayOff": "yes"} is an error.
        const QJsonValue dayOff = object.value(QStringLiteral("dayOff"));
        if (!dayOff.isUndefined() && !dayOff.isNull() && !dayOff.isBool())
            failed = true;
        else if (dayOff.toBool())
            day.leave = LeaveType::holiday;
    }
    if (failed)
        return wrong(QStringLiteral("day member of the wrong type"));
    return day;
}

QString AttendanceSchedule::dayKey(const QDateTime &moment, const QTimeZone &zone)
{
    // The moment is converted to the zone first, so the key names the local date. A late-evening
    // UTC moment in a zone seven hours ahead therefore gets the next day's key.
    const QDate date = moment.toTimeZone(zone).date();
    // Zero padding keeps keys in date order when compared as text. The service's balanceEstimate
    // relies on that comparison.
    return QString::asprintf("%04d-%02d-%02d", date.year(), date.month(), date.day());
}

QString AttendanceSchedule::reminderID(AttendanceKind kind, const QString &dayKey, bool followUp)
{
    // Example: clockIn with key K and followUp true gives "attendance.clockIn.K.followup".
    return reminderPrefix + attendanceKindName(kind) + QLatin1Char('.') + dayKey
           + (followUp ? QStringLiteral(".followup") : QString());
}

bool AttendanceSchedule::isWeekend(const QDate &date)
{
    return date.dayOfWeek() == Qt::Saturday || date.dayOfWeek() == Qt::Sunday;
}

QDateTime AttendanceSchedule::at(const QDate &day, int minutes) const
{
    // Example: 480 gives 08:00. A value of 1440 or more, or a negative value, gives an invalid
    // time, and the start of the day is returned instead.
    const QTime wall(minutes / 60, minutes % 60);
    const QDateTime start = day.startOfDay(zone);
    if (!wall.isValid())
        return start;
    // Walk forward from the asked time to the first that exists on the day
    // (a clock change may skip it).
    for (int step = 0; step <= 24 * 60; ++step) {
        // Each step adds one minute. addSecs wraps past midnight, and the check below stops the
        // walk once the time wraps below the asked time.
        const QTime candidateTime = wall.addSecs(step * 60);
        if (step > 0 && candidateTime < wall)
            break;
        const QDateTime candidate(day, candidateTime, zone);
        // A local time that does not exist comes back invalid or shifted to another date or time,
        // so that minute is passed over. Example: in a gap from 02:00 to 03:00, asking for 02:30
        // walks up to 03:00.
        if (!candidate.isValid() || candidate.date() != day || candidate.time() != candidateTime)
            continue;
        // A time that exists twice: the first of the two.
        const QDateTime hourEarlier = candidate.addSecs(-3600);
        // If the same wall time on the same day also reads an hour earlier, the constructor picked
        // the later of two instants, so the earlier one is returned.
        if (hourEarlier.date() == day && hourEarlier.time() == candidateTime)
            return hourEarlier;
        return candidate;
    }
    // This is reached only when no minute from the asked time up to midnight exists on that day.
    return start;
}

QDateTime AttendanceSchedule::time(AttendanceKind kind, const QDate &day) const
{
    return at(day, kind == AttendanceKind::clockIn ? clockInMinutes : clockOutMinutes);
}

QList<AttendanceReminder> AttendanceSchedule::reminders(const QDateTime &from,
                                                        const QHash<QString, AttendanceDay> &days,
                                                        const QMap<QString, TalentaDay> &talenta,
                                                        bool useTalentaSchedule) const
{
    QList<AttendanceReminder> plan;
    // Offset 0 is today in the zone, so the plan covers today plus the following thirteen days.
    const QDate today = from.toTimeZone(zone).date();
    for (int offset = 0; offset < planDays; ++offset) {
        const QDate day = today.addDays(offset);
        if (!day.isValid())
            continue;
        // The key uses the same format as dayKey, so it matches the keys in both days and talenta.
        const QString key = QString::asprintf("%04d-%02d-%02d", day.year(), day.month(), day.day());
        // value() gives an empty record for a missing key, so an unrecorded day has no marks and
        // no leave.
        const AttendanceDay record = days.value(key);
        const auto hrDay = talenta.constFind(key);
        const bool hasHrDay = hrDay != talenta.cend();
        // HR data wins over the weekday test. A known HR day that is off or has a time-off code is
        // skipped even on a weekday, while a weekend day with HR data that is not off still gets
        // reminders.
        if (hasHrDay && (hrDay->isDayOff() || hrDay->timeOffCode))
            continue;
        if (!hasHrDay && isWeekend(day))
            continue;
        if (record.leave)
            continue;
        for (const AttendanceKind kind : {AttendanceKind::clockIn, AttendanceKind::clockOut}) {
            // A kind is skipped once the user has marked it, or once HR shows a clock time for it.
            if (record.mark(kind))
                continue;
            if (hasHrDay && (kind == AttendanceKind::clockIn ? hrDay->clockIn : hrDay->clockOut))
                continue;
            QDateTime fire = time(kind, day);
            // With the HR schedule on, clock-in fires ten minutes early and is clamped at
            // midnight. Examples: a scheduled 540 minutes fires at 530 (08:50), and 5 minutes
            // fires at 0. Clock-out fires at the scheduled time. Without a parsable HR time, the
            // configured time stays.
            if (useTalentaSchedule && hasHrDay) {
                const auto scheduled =
                    TalentaDay::minutes(kind == AttendanceKind::clockIn ? hrDay->scheduleIn : hrDay->scheduleOut);
                if (scheduled)
                    fire = at(day, kind == AttendanceKind::clockIn ? std::max(0, *scheduled - 10) : *scheduled);
            }
            for (const bool followUp : {false, true}) {
                // The follow-up comes 1800 s (30 minutes) later. Only times strictly after the
                // start are kept: planned at 08:10 with an 08:00 fire time, only the 08:30
                // follow-up remains for that kind.
                const QDateTime when = followUp ? fire.addSecs(followUpSeconds) : fire;
                if (when > from)
                    plan.append({reminderID(kind, key, followUp), kind, when, followUp, key});
            }
        }
    }
    return plan;
}

} // namespace Lumio
