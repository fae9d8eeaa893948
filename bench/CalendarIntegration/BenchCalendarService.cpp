/*
 * Benchmarks the calendar code: parsing a generated iCalendar file, expanding its events into one
 * month, the first read of a freshly parsed office calendar, and a whole service reload that
 * includes files whose events repeat every second. busyCalendar and floodingCalendar build the
 * files in memory. The reload benchmark writes them into the service's calendars directory under a
 * temporary root. It then waits for reloadFinished in a nested event loop while a zero-interval
 * timer tracks the longest gap between loop turns. main silences the calendar warning category and
 * exits with 1 on unknown arguments.
 */
#include <algorithm>

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTimer>

#include "CalendarIntegration/CalendarService.h"
#include "CalendarIntegration/ICalendarDocument.h"
#include "Models/ReportPeriod.h"

using namespace Lumio;

namespace {

// A busy work calendar: `singles` one-off meetings spread over two years and
// `weekly` weekly meetings started in 2020, all in a VTIMEZONE zone.
QByteArray busyCalendar(int singles, int weekly)
{
    // The zone switches from +0100 to +0200 on the last Sunday of March and back on the last
    // Sunday of October.
    QByteArray data = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Lumio//Bench//ID\r\n"
                      "BEGIN:VTIMEZONE\r\nTZID:Europe/Amsterdam\r\n"
                      "BEGIN:DAYLIGHT\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nDTSTART:19700329T020000\r\n"
                      "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\nEND:DAYLIGHT\r\n"
                      "BEGIN:STANDARD\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nDTSTART:19701025T030000\r\n"
                      "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
    const QDateTime first(QDate(2025, 1, 1), QTime(8, 0));
    for (int i = 0; i < singles; ++i) {
        // Singles start 9 hours apart: i = 0 at 1 Jan 2025 08:00, i = 1 at 17:00, i = 2 at 02:00
        // the next day. 2,000 singles span 18,000 hours, about 750 days.
        const QDateTime start = first.addSecs(qint64(i) * 9 * 3600);
        const QByteArray stamp = start.toString(QStringLiteral("yyyyMMdd'T'HHmmss")).toLatin1();
        data += "BEGIN:VEVENT\r\nUID:single-" + QByteArray::number(i) + "\r\nDTSTART;TZID=Europe/Amsterdam:" + stamp
            + "\r\nDURATION:PT1H\r\nSUMMARY:Rapat " + QByteArray::number(i)
            + "\r\nDESCRIPTION:https://meet.google.com/abc-defg-hij\r\nEND:VEVENT\r\n";
    }
    // Each weekly series starts Monday 6 Jan 2020 09:00 with no end. It excludes Monday 8 Dec
    // 2025, an occurrence inside the December window that BM_MonthOfEvents reads.
    for (int i = 0; i < weekly; ++i) {
        data += "BEGIN:VEVENT\r\nUID:weekly-" + QByteArray::number(i)
            + "\r\nDTSTART;TZID=Europe/Amsterdam:20200106T090000\r\nDURATION:PT30M\r\nRRULE:FREQ=WEEKLY\r\n"
              "EXDATE;TZID=Europe/Amsterdam:20251208T090000\r\nSUMMARY:Mingguan "
            + QByteArray::number(i) + "\r\nEND:VEVENT\r\n";
    }
    return data + "END:VCALENDAR\r\n";
}

void BM_ParseCalendar(benchmark::State &state)
{
    const QByteArray data = busyCalendar(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        auto document = ICalendarDocument::parse(data);
        benchmark::DoNotOptimize(document.hasValue());
    }
    state.SetBytesProcessed(qint64(state.iterations()) * data.size());
}
BENCHMARK(BM_ParseCalendar)->Args({2000, 50})->Unit(benchmark::kMillisecond);

// One month's reload: expand every event into December 2025.
void BM_MonthOfEvents(benchmark::State &state)
{
    // Parsing happens once before timing, so only the expansion into 1 Dec 2025 to 1 Jan 2026 is
    // measured.
    const auto document = ICalendarDocument::parse(busyCalendar(int(state.range(0)), int(state.range(1))));
    const QDateTime from(QDate(2025, 12, 1), QTime(0, 0));
    const QDateTime to(QDate(2026, 1, 1), QTime(0, 0));
    for (auto _ : state)
        benchmark::DoNotOptimize(document->events(QStringLiteral("bench.ics"), from, to));
}
BENCHMARK(BM_MonthOfEvents)->Args({2000, 50})->Unit(benchmark::kMillisecond);

// An office calendar of a few years: 254 weekly series as exporters write
// them, finished by their counts, six series that reach March 2026 and a
// single meeting. The first read of March of a freshly parsed file (whose
// reads have learned nothing yet); `events` is how many entries it found.
void BM_FirstReadOfOfficeCalendar(benchmark::State &state)
{
    QByteArray data = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Lumio//Bench//ID\r\n";
    const auto event = [&](const QByteArray &uid, const QByteArray &start, const QByteArray &rule) {
        data += "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTART;TZID=Asia/Jakarta:" + start + "\r\nDURATION:PT1H\r\n"
            + (rule.isEmpty() ? QByteArray() : "RRULE:" + rule + "\r\n") + "SUMMARY:Rapat\r\nEND:VEVENT\r\n";
    };
    // The 254 series start on Tuesday 5 Jan 2016 plus 0 to 99 weeks (n % 100), with COUNT 380 to
    // 409 (n % 30). The latest end is 497 weeks after that start, in 2025, so none of them reaches
    // March 2026.
    for (int n = 0; n < 254; ++n) {
        event("selesai-" + QByteArray::number(n),
              QDate(2016, 1, 5).addDays(7 * (n % 100)).toString(QStringLiteral("yyyyMMdd")).toLatin1() + "T100000",
              "FREQ=WEEKLY;BYDAY=TU;COUNT=" + QByteArray::number(380 + n % 30) + ";WKST=MO");
    }
    // This series runs weekly from Tuesday 2 Sep 2025; its 30th occurrence falls on 24 March 2026,
    // so March holds four of them.
    event("selasa", "20250902T090000", "FREQ=WEEKLY;BYDAY=TU;COUNT=30;WKST=MO");
    event("bulanan", "20240611T090000", "FREQ=MONTHLY;BYDAY=2TU;COUNT=24");
    event("kamis", "20250703T090000", "FREQ=WEEKLY;INTERVAL=2;BYDAY=TH;COUNT=20");
    event("akhir", "20250430T160000", "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1;COUNT=12");
    event("harian", "20250602T080000", "FREQ=DAILY;BYDAY=MO,TU,WE,TH,FR;COUNT=197");
    event("tahunan", "20220309T130000", "FREQ=YEARLY;BYMONTH=3;BYDAY=2WE;COUNT=5");
    event("sekali", "20260305T140000", {});
    data += "END:VCALENDAR\r\n";
    const QDateTime from(QDate(2026, 3, 1), QTime(0, 0));
    const QDateTime to(QDate(2026, 4, 1), QTime(0, 0));
    qsizetype found = 0;
    for (auto _ : state) {
        // Parsing is excluded from the timing, so each iteration times the first events call on a
        // new document. found keeps the last iteration's count.
        state.PauseTiming();
        auto document = ICalendarDocument::parse(data);
        state.ResumeTiming();
        found = document->events(QStringLiteral("kantor.ics"), from, to).size();
    }
    state.counters["events"] = double(found);
}
BENCHMARK(BM_FirstReadOfOfficeCalendar)->Unit(benchmark::kMillisecond);

// A hostile file: `events` events repeating every second since 2000.
QByteArray floodingCalendar(int events)
{
    // With COUNT 2,000,000,000 one-second steps from 2000, the series would run until about 2063,
    // so December 2025 (about 820 million seconds in) lies well within it.
    QByteArray data = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Lumio//Bench//ID\r\n";
    for (int n = 0; n < events; ++n) {
        data += "BEGIN:VEVENT\r\nUID:flood-" + QByteArray::number(n)
            + "\r\nDTSTAMP:20251201T000000Z\r\nDTSTART:20000101T000000Z\r\nDTEND:20000101T000001Z\r\n"
              "RRULE:FREQ=SECONDLY;COUNT=2000000000\r\nSUMMARY:Flood\r\nEND:VEVENT\r\n";
    }
    return data + "END:VCALENDAR\r\n";
}

// False if the file cannot be opened or fewer bytes are written than given.
bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// A whole reload of December 2025 through the service: the busy calendar
// plus `range(0)` hostile files. The time is until the results are in place;
// longestStallMs is the longest the main thread went without turning its
// event loop meanwhile (what a user would feel).
void BM_ReloadWithHostileFiles(benchmark::State &state)
{
    QTemporaryDir root;
    const QString folder = CalendarService::calendarsDirectory(root.path());
    QDir().mkpath(folder);
    if (!writeFile(QDir(folder).filePath(QStringLiteral("kerja.ics")), busyCalendar(2000, 50))) {
        state.SkipWithError("cannot write the calendars");
        return;
    }
    for (int n = 0; n < state.range(0); ++n) {
        if (!writeFile(QDir(folder).filePath(QStringLiteral("flood-%1.ics").arg(n)), floodingCalendar(8))) {
            state.SkipWithError("cannot write the calendars");
            return;
        }
    }
    CalendarConsent consent;
    consent.load = [] { return std::optional<bool>(true); };
    consent.save = [](bool) { return Result<void>(); };
    CalendarService service(folder, root.filePath(QStringLiteral("none.ics")), std::move(consent));
    service.setLoadedPeriod(ReportPeriod(2025, 12));

    // On every loop turn the zero-interval ticker records the time since the previous turn and
    // restarts the clock. After exec returns, the final gap up to the quit is counted too. The
    // counter keeps the maximum over all iterations.
    QElapsedTimer sinceTurn;
    qint64 longestStall = 0;
    QTimer ticker;
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout, [&] { longestStall = std::max(longestStall, sinceTurn.restart()); });
    for (auto _ : state) {
        // A new loop per iteration, connected to reloadFinished before the reload is started.
        QEventLoop loop;
        QObject::connect(&service, &CalendarService::reloadFinished, &loop, &QEventLoop::quit);
        sinceTurn.start();
        ticker.start();
        service.reloadIfNeeded();
        loop.exec();
        longestStall = std::max(longestStall, sinceTurn.elapsed());
        ticker.stop();
    }
    state.counters["longestStallMs"] = double(longestStall);
    state.counters["events"] = double(service.events().size());
}
BENCHMARK(BM_ReloadWithHostileFiles)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The hostile files' skip notices would drown the figures.
    QLoggingCategory::setFilterRules(QStringLiteral("lumio.calendar.warning=false"));
    benchmark::Initialize(&argc, argv);
    // Arguments Google Benchmark does not recognise end the run with exit code 1 before any
    // benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
