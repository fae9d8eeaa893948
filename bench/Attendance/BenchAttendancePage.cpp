// The attendance page of a linked user late in the month: an HR snapshot
// with a month of attendance days, leave balances and time off, and a
// month of the user's own marks. The first paint: the page built, laid out
// and drawn.
#include <memory>

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>

#include "Attendance/AttendanceService.h"
#include "Attendance/TalentaConnector.h"
#include "Attendance/TalentaData.h"
#include "Core/AppModel.h"
#include "Support/PageBench.h"
#include "UI/Attendance/AttendancePage.h"

using namespace Lumio;

namespace {

// Builds a snapshot for each day of March 2026, keyed by ISO date. 1 March 2026 is a Sunday, so
// days 1, 7, 8 and so on get shift dayoff and no times. Weekdays lose the clock-in when day % 7 ==
// 3 (3, 10, 17, 24, 31) and the clock-out when day % 5 == 2 (2, 12, 17, 27). Otherwise day 13 gets
// 07:53 and 17:03.
TalentaSnapshot monthOfAttendance()
{
    TalentaSnapshot snapshot;
    snapshot.employeeID = 4711;
    snapshot.companyName = QStringLiteral("PT Maju Bersama");
    snapshot.syncedAt = QDateTime(QDate(2026, 3, 30), QTime(8, 41));
    snapshot.timeOffSyncedAt = snapshot.syncedAt;
    snapshot.balances = {{QStringLiteral("1"), QStringLiteral("Cuti Tahunan"), 9.5, 12.0},
                         {QStringLiteral("2"), QStringLiteral("Cuti Sakit"), 2, std::nullopt},
                         {QStringLiteral("3"), QStringLiteral("Cuti Personal"), 0, std::nullopt}};
    for (QDate date(2026, 3, 1); date.month() == 3; date = date.addDays(1)) {
        TalentaDay day;
        day.dayKey = date.toString(Qt::ISODate);
        const bool weekend = date.dayOfWeek() >= 6;
        day.shift = weekend ? QStringLiteral("dayoff") : QStringLiteral("Office Hour");
        if (!weekend) {
            day.scheduleIn = QStringLiteral("08:00");
            day.scheduleOut = QStringLiteral("17:00");
            if (date.day() % 7 != 3)
                day.clockIn = QStringLiteral("07:5%1").arg(date.day() % 10);
            if (date.day() % 5 != 2)
                day.clockOut = QStringLiteral("17:0%1").arg(date.day() % 10);
            day.attendanceCode = QStringLiteral("H");
            if (date.day() == 12)
                day.timeOffCode = QStringLiteral("CT");
        }
        snapshot.days.insert(day.dayKey, day);
        // Day 12, a Thursday, carries CT both on the day itself and as one entry in timeOffTaken.
        if (date.day() == 12)
            snapshot.timeOffTaken.append({QStringLiteral("CT"), day.dayKey, 1.0});
    }
    return snapshot;
}

// The snapshot file is written and closed under root/data before makeModel runs, so its bytes are
// on disk when the model is made. recognizer is declared before model, so it is destroyed after
// the model it was passed to.
struct Month : Bench::ModelFixture
{
    Bench::NoText recognizer;
    std::unique_ptr<AppModel> model;

    Month()
    {
        settings.setProfileName(QStringLiteral("Rina Ayu"));
        const QString data = root.filePath(QStringLiteral("data"));
        QDir().mkpath(data);
        QFile file(QDir(data).filePath(TalentaConnector::fileName));
        if (file.open(QIODevice::WriteOnly))
            file.write(monthOfAttendance().toJson());
        file.close();
        model = makeModel(recognizer, std::nullopt, QDateTime(QDate(2026, 3, 30), QTime(9, 0)));
        AttendanceService &attendance = model->attendance();
        // Marks clock-in and clock-out for 2 to 27 March, 26 days including weekends, then adds a
        // one-day holiday on the 19th.
        for (int day = 2; day <= 27; ++day) {
            const QString key = QDate(2026, 3, day).toString(Qt::ISODate);
            attendance.mark(AttendanceKind::clockIn, key);
            attendance.mark(AttendanceKind::clockOut, key);
        }
        attendance.setLeave(LeaveType::holiday, QDate(2026, 3, 19), QDate(2026, 3, 19));
    }
};

void BM_FirstAttendancePaint(benchmark::State &state)
{
    Month month;
    // The fixture is built once, outside the timing; the factory makes a fresh page for each
    // measured paint, at 946 by 900.
    Bench::timeFirstPaint(state, QSize(1240 - 294, 900),
                          [&]() { return std::make_unique<AttendancePage>(*month.model); });
}

} // namespace

BENCHMARK(BM_FirstAttendancePaint)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char **argv)
{
    return Bench::runPageBenchmarks(argc, argv);
}
