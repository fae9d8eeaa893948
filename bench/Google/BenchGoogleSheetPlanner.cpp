/*
 * Benchmarks GoogleSheetPlanner::plan, which compares a tab's cell values with a month of rows and
 * lists the rows to add. existingTab builds the tab: header rows, dated rows and two closing rows.
 * monthRows builds the March 2026 rows. One benchmark plans 500 new rows against 2000 old ones.
 * The other applies a first plan to the tab by hand and then times a second plan, which must plan
 * nothing.
 */
#include <benchmark/benchmark.h>

#include <QJsonArray>

#include "Google/GoogleSheetPlanner.h"

using namespace Lumio;

namespace {

// A log tab of existing rows over the months before, and one month of new rows.
QList<QJsonArray> existingTab(int rows)
{
    QList<QJsonArray> values{QJsonArray{QStringLiteral("Log")}, QJsonArray{}, QJsonArray{QStringLiteral("Tanggal")}};
    const QDate first(2025, 1, 1);
    for (int i = 0; i < rows; ++i) {
        // Spreadsheet serials count days from 1899-12-30, and i / 5 puts five rows on each day:
        // 2000 rows run from 1 January 2025 to 4 February 2026, all before the month planned.
        const double serial = double(QDate(1899, 12, 30).daysTo(first.addDays(i / 5)));
        values.append(QJsonArray{serial, QStringLiteral("P"), QStringLiteral("Sprint 1"), QStringLiteral("I"),
                                 QStringLiteral("E"), QStringLiteral("T"), QStringLiteral("01-01_Kegiatan %1").arg(i),
                                 QStringLiteral("bukti")});
    }
    // planSyncedMonth inserts at size() - 2 so that its rows stay above these two closing rows.
    values.append(QJsonArray{});
    values.append(QJsonArray{QStringLiteral("Jumlah Task Platform Utama")});
    return values;
}

QList<GoogleSheetPlanner::Row> monthRows(int count)
{
    QList<GoogleSheetPlanner::Row> rows;
    for (int i = 0; i < count; ++i) {
        GoogleSheetPlanner::Row row;
        // Day and hour cycle separately: i = 30 gives 3 March at 11:30, and its activity starts
        // with the same day, "03-03_Rapat koordinasi 30".
        row.date = QDateTime(QDate(2026, 3, 1 + i % 28), QTime(8 + i % 9, i % 60));
        row.platform = QStringLiteral("P");
        row.activity = QStringLiteral("03-%1_Rapat koordinasi %2").arg(1 + i % 28, 2, 10, QLatin1Char('0')).arg(i);
        row.evidence = QStringLiteral("bukti %1").arg(i);
        row.link = QStringLiteral("https://drive.google.com/file/d/%1/view").arg(i);
        rows.append(row);
    }
    return rows;
}

void planMonthAgainstSheet(benchmark::State &state)
{
    const auto values = existingTab(int(state.range(1)));
    const auto rows = monthRows(int(state.range(0)));
    for (auto _ : state) {
        // range(0) month rows are planned against range(1) existing rows, 500 and 2000 here.
        auto plan = GoogleSheetPlanner::plan(values, rows, 0);
        benchmark::DoNotOptimize(plan);
    }
}

// Every row of the month already in the sheet: nothing to insert.
void planSyncedMonth(benchmark::State &state)
{
    auto values = existingTab(2000);
    const auto rows = monthRows(200);
    auto plan = GoogleSheetPlanner::plan(values, rows, 0);
    // Apply the inserts by hand: the rows are now in the tab.
    for (const auto &row : plan->added) {
        // Each added row goes above the closing rows, in plan order, with its day as a serial and
        // the same eight columns existingTab writes.
        values.insert(values.size() - 2, QJsonArray{double(QDate(1899, 12, 30).daysTo(row.date.date())), row.platform,
                                                    row.sprint, row.initiative, row.epic, row.task, row.activity,
                                                    row.evidence});
    }
    for (auto _ : state) {
        auto again = GoogleSheetPlanner::plan(values, rows, 0);
        if (again->hasRequests())
            state.SkipWithError("a synced month planned inserts");
        benchmark::DoNotOptimize(again);
    }
}

} // namespace

BENCHMARK(planMonthAgainstSheet)->Args({500, 2000})->Unit(benchmark::kMillisecond);
BENCHMARK(planSyncedMonth)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
