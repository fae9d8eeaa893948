/*
 * Tests AttendanceDay's JSON form, AttendanceSchedule's day keys and its reminder plan. Most cases
 * build a schedule of 480 and 1020 minutes (08:00 clock-in, 17:00 clock-out) in Asia/Jakarta and
 * call reminders(now, local days, HR days, useTalentaSchedule). dayPlan turns one day of the plan
 * into "kind HH:mm" strings in plan order, with a "+" after the kind for a follow-up, so whole
 * days compare as string lists. The clock-change cases check how local times that are skipped or
 * repeated by daylight saving resolve to UTC.
 */
#include <QJsonDocument>
#include <QTest>

#include "Attendance/AttendanceSchedule.h"
#include "Support/TestMain.h"

using namespace Lumio;

namespace AttendanceScheduleTests {

namespace {

// Jakarta stays at UTC+7 with no daylight saving, so local times map to UTC by a fixed seven
// hours.
const QTimeZone jakarta(QByteArrayLiteral("Asia/Jakarta"));

// Builds a wall-clock time in the given zone, Jakarta by default.
QDateTime at(const QDate &date, int hour, int minute, const QTimeZone &zone = jakarta)
{
    return QDateTime(date, QTime(hour, minute), zone);
}

TalentaDay hrDay(const QString &key, const QString &shift)
{
    // Only the key and the shift are set; every schedule, clock and time-off field stays default.
    TalentaDay day;
    day.dayKey = key;
    day.shift = shift;
    return day;
}

// The reminders of one day as "kind hh:mm" in plan order, follow-ups marked.
QStringList dayPlan(const QList<AttendanceReminder> &plan, const QString &key, const QTimeZone &zone = jakarta)
{
    QStringList texts;
    for (const AttendanceReminder &reminder : plan) {
        if (reminder.dayKey == key) {
            // The marker sits right after the kind name, giving "clockIn 08:00" for a main
            // reminder and "clockIn+ 08:30" for its follow-up.
            texts.append(attendanceKindName(reminder.kind) + (reminder.isFollowUp ? QStringLiteral("+ ") : QStringLiteral(" "))
                         + reminder.fireDate.toTimeZone(zone).toString(QStringLiteral("HH:mm")));
        }
    }
    return texts;
}

QStringList texts(std::initializer_list<const char *> items)
{
    // Lets expected plans be written as plain literal lists.
    QStringList list;
    for (const char *item : items)
        list.append(QString::fromUtf8(item));
    return list;
}

using Days = QHash<QString, AttendanceDay>;
using HrDays = QMap<QString, TalentaDay>;

} // namespace

class TestAttendanceSchedule : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dayReading_data()
    {
        // Each row gives raw JSON, whether fromJson yields a day at all, and the expected leave
        // name, empty when there is none.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QString>("leave");
        // The legacy dayOff flag reads as holiday leave.
        QTest::newRow("old day-off flag") << QByteArray(R"({"dayOff":true})") << true << "holiday";
        QTest::newRow("leave wins over the flag") << QByteArray(R"({"leave":"sick","dayOff":true})") << true << "sick";
        QTest::newRow("flag false") << QByteArray(R"({"dayOff":false})") << true << "";
        QTest::newRow("other keys ignored") << QByteArray(R"({"note":1})") << true << "";
        // An unknown leave name makes the whole day unreadable instead of dropping only that
        // field.
        QTest::newRow("unknown leave") << QByteArray(R"({"leave":"vacation"})") << false << "";
        // A mark that is not a date string also rejects the whole day.
        QTest::newRow("mark of the wrong type") << QByteArray(R"({"clockInMarkedAt":5})") << false << "";
    }
    void dayReading()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, readable);
        QFETCH(QString, leave);
        const auto day = AttendanceDay::fromJson(QJsonDocument::fromJson(json).object());
        QCOMPARE(day.hasValue(), readable);
        if (!readable)
            return;
        // A day with no leave compares as an empty string.
        QCOMPARE(day->leave ? leaveTypeName(*day->leave) : QString(), leave);
        // On writing, the legacy flag is never emitted; the leave field takes its place.
        QVERIFY(!day->toJson().contains(QStringLiteral("dayOff")));
    }

    void dayRoundTrip()
    {
        AttendanceDay day;
        // The mark is held in UTC, so its written form ends in Z.
        day.clockInMarkedAt = QDateTime(QDate(2025, 9, 1), QTime(1, 2, 3), Qt::UTC);
        day.leave = LeaveType::personal;
        const QJsonObject json = day.toJson();
        QCOMPARE(json.value(QStringLiteral("clockInMarkedAt")).toString(), QStringLiteral("2025-09-01T01:02:03Z"));
        // Marks that are not set are left out of the JSON rather than written as null.
        QVERIFY(!json.contains(QStringLiteral("clockOutMarkedAt")));
        // The round trip must give back a day equal to the original, leave included.
        QCOMPARE(AttendanceDay::fromJson(json).value(), day);
    }

    void dayKeyFollowsTheZone()
    {
        // 17:30 UTC is 00:30 on 4 March in Jakarta, so the day key moves forward one day, while in
        // UTC it stays on 3 March.
        const QDateTime lateUtc(QDate(2025, 3, 3), QTime(17, 30), Qt::UTC);
        QCOMPARE(AttendanceSchedule::dayKey(lateUtc, jakarta), QStringLiteral("2025-03-04"));
        QCOMPARE(AttendanceSchedule::dayKey(lateUtc, QTimeZone::utc()), QStringLiteral("2025-03-03"));
    }

    void twoWeeksOfWeekdays()
    {
        const AttendanceSchedule schedule{480, 1020, jakarta};
        // Monday 3 March 2025, before any reminder.
        const auto plan = schedule.reminders(at(QDate(2025, 3, 3), 0, 0), {}, {}, true);
        // Two weeks from Monday 3 March give ten weekdays (3 to 14 March, weekends skipped without
        // HR days), each with a main reminder and a follow-up for both kinds: 10 × 4 = 40.
        QCOMPARE(plan.size(), 10 * 4);
        // Ids take the form "attendance.<kind>.<day key>", with ".followup" added for the
        // follow-up, and each day's clock-in pair comes before its clock-out pair.
        QCOMPARE(plan.first().id, QStringLiteral("attendance.clockIn.2025-03-03"));
        QCOMPARE(plan.at(1).id, QStringLiteral("attendance.clockIn.2025-03-03.followup"));
        QCOMPARE(plan.at(2).id, QStringLiteral("attendance.clockOut.2025-03-03"));
        QCOMPARE(dayPlan(plan, QStringLiteral("2025-03-03")),
                 (texts({"clockIn 08:00", "clockIn+ 08:30", "clockOut 17:00", "clockOut+ 17:30"})));
        QCOMPARE(plan.last().dayKey, QStringLiteral("2025-03-14"));
    }

    void dayRules_data()
    {
        // Rows give local days, HR days keyed by day, the schedule switch, the day to inspect and
        // its expected reminders.
        QTest::addColumn<Days>("days");
        QTest::addColumn<HrDays>("talenta");
        QTest::addColumn<bool>("useTalentaSchedule");
        QTest::addColumn<QString>("dayKey");
        QTest::addColumn<QStringList>("expected");
        // Both days lie after the Friday 20:00 "now" used in dayRules, so none of their reminders
        // is already past.
        const QString monday = QStringLiteral("2025-03-10");
        const QString saturday = QStringLiteral("2025-03-08");
        // Default plan of one working day: 08:00 and 17:00, each with a follow-up 30 minutes
        // later.
        const QStringList both = texts({"clockIn 08:00", "clockIn+ 08:30", "clockOut 17:00", "clockOut+ 17:30"});
        TalentaDay shiftDay = hrDay(monday, QStringLiteral("Office"));
        shiftDay.scheduleIn = QStringLiteral("07:30");
        shiftDay.scheduleOut = QStringLiteral("16:30");
        TalentaDay midnightShift = hrDay(monday, QStringLiteral("Night"));
        midnightShift.scheduleIn = QStringLiteral("00:05");
        TalentaDay brokenSchedule = hrDay(monday, QStringLiteral("Office"));
        brokenSchedule.scheduleIn = QStringLiteral("pagi");
        TalentaDay timeOff = hrDay(monday, QStringLiteral("Office"));
        timeOff.timeOffCode = QStringLiteral("CT");
        TalentaDay clockedOut = hrDay(monday, QStringLiteral("Office"));
        clockedOut.clockOut = QStringLiteral("17:05");
        AttendanceDay markedIn;
        markedIn.clockInMarkedAt = at(QDate(2025, 3, 10), 7, 59);
        AttendanceDay onHoliday;
        onHoliday.leave = LeaveType::holiday;

        QTest::newRow("weekday") << Days{} << HrDays{} << true << monday
                                 << both;
        QTest::newRow("Saturday without HR day") << Days{} << HrDays{}
                                                 << true << saturday << QStringList();
        QTest::newRow("Saturday with a shift")
            << Days{} << HrDays{{saturday, hrDay(saturday, QStringLiteral("Office"))}}
            << true << saturday << both;
        QTest::newRow("HR day off in any case")
            << Days{{monday, markedIn}}
            << HrDays{{monday, hrDay(monday, QStringLiteral("DayOff"))}} << true << monday
            << QStringList();
        QTest::newRow("HR time-off code") << Days{} << HrDays{{monday, timeOff}}
                                          << true << monday << QStringList();
        QTest::newRow("local holiday") << Days{{monday, onHoliday}}
                                       << HrDays{} << true << monday << QStringList();
        QTest::newRow("clock-in marked") << Days{{monday, markedIn}}
                                         << HrDays{} << true << monday
                                         << texts({"clockOut 17:00", "clockOut+ 17:30"});
        QTest::newRow("HR shows the clock-out")
            << Days{} << HrDays{{monday, clockedOut}} << true << monday
            << texts({"clockIn 08:00", "clockIn+ 08:30"});
        QTest::newRow("HR shift 07:30 to 16:30")
            << Days{} << HrDays{{monday, shiftDay}} << true << monday
            << texts({"clockIn 07:20", "clockIn+ 07:50", "clockOut 16:30", "clockOut+ 17:00"});
        QTest::newRow("HR shift ignored when switched off")
            << Days{} << HrDays{{monday, shiftDay}} << false << monday
            << both;
        QTest::newRow("shift starting 00:05")
            << Days{} << HrDays{{monday, midnightShift}} << true << monday
            << texts({"clockIn 00:00", "clockIn+ 00:30", "clockOut 17:00", "clockOut+ 17:30"});
        QTest::newRow("schedule that is no time")
            << Days{} << HrDays{{monday, brokenSchedule}} << true << monday
            << both;
    }
    void dayRules()
    {
        QFETCH(Days, days);
        QFETCH(HrDays, talenta);
        QFETCH(bool, useTalentaSchedule);
        QFETCH(QString, dayKey);
        QFETCH(QStringList, expected);
        const AttendanceSchedule schedule{480, 1020, jakarta};
        // "Now" is Friday 7 March at 20:00, before the whole weekend and the following Monday.
        const auto plan = schedule.reminders(at(QDate(2025, 3, 7), 20, 0), days, talenta, useTalentaSchedule);
        QCOMPARE(dayPlan(plan, dayKey), expected);
    }

    void pastMainReminderKeepsItsFollowUp()
    {
        const AttendanceSchedule schedule{480, 1020, jakarta};
        // At 08:05 the 08:00 reminder is past and left out, yet its 08:30 follow-up is still
        // planned.
        const auto plan = schedule.reminders(at(QDate(2025, 3, 3), 8, 5), {}, {}, true);
        QCOMPARE(dayPlan(plan, QStringLiteral("2025-03-03")),
                 (texts({"clockIn+ 08:30", "clockOut 17:00", "clockOut+ 17:30"})));
    }

    // Clock changes: a skipped time moves to the next that exists, a
    // repeated one takes its first occurrence.
    void clockChanges_data()
    {
        // Rows give a zone id, a day, the clock-in in minutes after midnight and the expected
        // moment in UTC.
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<int>("clockIn");
        QTest::addColumn<QDateTime>("expected");
        // 150 minutes is 02:30; on 30 March 2025 Berlin jumps from 02:00 to 03:00, so 02:30
        // becomes 03:00 CEST, which is 01:00 UTC.
        QTest::newRow("Berlin spring gap") << QByteArray("Europe/Berlin") << QDate(2025, 3, 30) << 150
                                           << QDateTime(QDate(2025, 3, 30), QTime(1, 0), Qt::UTC);
        // On 26 October 2025 02:30 happens twice in Berlin; the first occurrence is still CEST
        // (UTC+2), which is 00:30 UTC.
        QTest::newRow("Berlin autumn repeat") << QByteArray("Europe/Berlin") << QDate(2025, 10, 26) << 150
                                              << QDateTime(QDate(2025, 10, 26), QTime(0, 30), Qt::UTC);
        // New York's change on 9 March 2025 happens at 02:00, so 08:00 is already EDT (UTC−4),
        // which is 12:00 UTC.
        QTest::newRow("New York ordinary morning") << QByteArray("America/New_York") << QDate(2025, 3, 9) << 480
                                                   << QDateTime(QDate(2025, 3, 9), QTime(12, 0), Qt::UTC);
    }
    void clockChanges()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDate, day);
        QFETCH(int, clockIn);
        QFETCH(QDateTime, expected);
        const QTimeZone timeZone(zone);
        const AttendanceSchedule schedule{clockIn, 1020, timeZone};
        QCOMPARE(schedule.time(AttendanceKind::clockIn, day).toUTC(), expected);
        // A Sunday with a shift gets its reminder at that moment.
        const QString key = day.toString(Qt::ISODate);
        // All three days are Sundays; the plan starts at the start of the Saturday before, which
        // has no HR day and so no reminders, and the HR entry makes the Sunday a working day while
        // the false switch keeps the schedule's own clock-in time.
        const auto plan = schedule.reminders(day.addDays(-1).startOfDay(timeZone), {},
                                             {{key, hrDay(key, QStringLiteral("Office"))}}, false);
        QVERIFY(!plan.isEmpty());
        QCOMPARE(plan.first().fireDate.toUTC(), expected);
    }
};

LUMIO_TEST_GUILESS_MAIN(TestAttendanceSchedule)

} // namespace AttendanceScheduleTests
#include "TestAttendanceSchedule.moc"
