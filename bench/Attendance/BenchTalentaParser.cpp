// The HR page parsers on a month's attendance log and a long one, and the
// snapshot file written and read back.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "Attendance/TalentaData.h"
#include "Attendance/TalentaParser.h"

using namespace Lumio;

namespace {

// Eight column names; every row from logRows gives its eight cells in this same order.
const QStringList headers{QStringLiteral("Date"), QStringLiteral("Shift"), QStringLiteral("Schedule In"),
                          QStringLiteral("Schedule Out"), QStringLiteral("Clock In"), QStringLiteral("Clock Out"),
                          QStringLiteral("Attendance Code"), QStringLiteral("Time Off Code")};

// Makes count rows for consecutive days from 1 January 2025, so 365 covers the whole year. Only
// the date cell differs between rows, for example "Rabu, 1 Januari 2025" for the first.
TalentaParser::Rows logRows(int count)
{
    TalentaParser::Rows rows;
    QDate day(2025, 1, 1);
    for (int i = 0; i < count; ++i, day = day.addDays(1)) {
        // Indonesian dates: the English patterns are tried first and fail.
        const QString date = QLocale(QLocale::Indonesian, QLocale::Indonesia).toString(day, QStringLiteral("dddd, d MMMM yyyy"));
        rows.append({date, QStringLiteral("Office"), QStringLiteral("08:00"), QStringLiteral("17:00"),
                     QStringLiteral("07:58"), QStringLiteral("17:02"), QStringLiteral("H"), QStringLiteral("-")});
    }
    return rows;
}

void BM_AttendanceRows(benchmark::State &state)
{
    const TalentaParser::Rows rows = logRows(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto days = TalentaParser::attendanceRows(headers, rows);
        benchmark::DoNotOptimize(days);
    }
    // Items are rows parsed: 100 iterations over 31 rows count as 3,100.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// The larger size is the parser's own maxRows.
BENCHMARK(BM_AttendanceRows)->Arg(31)->Arg(TalentaParser::maxRows)->Unit(benchmark::kMillisecond);

void BM_SnapshotFile(benchmark::State &state)
{
    TalentaSnapshot snapshot;
    snapshot.employeeID = 57;
    // The year of days is parsed once before timing; if parsing yields nothing, the benchmark
    // returns without entering its loop. Each iteration writes the snapshot to JSON and reads it
    // back.
    const auto days = TalentaParser::attendanceRows(headers, logRows(365));
    if (!days)
        return;
    for (const TalentaDay &day : *days)
        snapshot.days.insert(day.dayKey, day);
    for (auto _ : state) {
        const QByteArray json = snapshot.toJson();
        auto read = TalentaSnapshot::fromJson(json);
        benchmark::DoNotOptimize(read);
    }
}
BENCHMARK(BM_SnapshotFile)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
