#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QDateTime>

#include "CalendarIntegration/ICalendarDocument.h"

using namespace Lumio;

namespace {

// A busy work calendar: `singles` one-off meetings spread over two years and
// `weekly` weekly meetings started in 2020, all in a VTIMEZONE zone.
QByteArray busyCalendar(int singles, int weekly)
{
    QByteArray data = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Lumio//Bench//ID\r\n"
                      "BEGIN:VTIMEZONE\r\nTZID:Europe/Amsterdam\r\n"
                      "BEGIN:DAYLIGHT\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nDTSTART:19700329T020000\r\n"
                      "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\nEND:DAYLIGHT\r\n"
                      "BEGIN:STANDARD\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nDTSTART:19701025T030000\r\n"
                      "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
    const QDateTime first(QDate(2025, 1, 1), QTime(8, 0));
    for (int i = 0; i < singles; ++i) {
        const QDateTime start = first.addSecs(qint64(i) * 9 * 3600);
        const QByteArray stamp = start.toString(QStringLiteral("yyyyMMdd'T'HHmmss")).toLatin1();
        data += "BEGIN:VEVENT\r\nUID:single-" + QByteArray::number(i) + "\r\nDTSTART;TZID=Europe/Amsterdam:" + stamp
            + "\r\nDURATION:PT1H\r\nSUMMARY:Rapat " + QByteArray::number(i)
            + "\r\nDESCRIPTION:https://meet.google.com/abc-defg-hij\r\nEND:VEVENT\r\n";
    }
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
    const auto document = ICalendarDocument::parse(busyCalendar(int(state.range(0)), int(state.range(1))));
    const QDateTime from(QDate(2025, 12, 1), QTime(0, 0));
    const QDateTime to(QDate(2026, 1, 1), QTime(0, 0));
    for (auto _ : state)
        benchmark::DoNotOptimize(document->events(QStringLiteral("bench.ics"), from, to));
}
BENCHMARK(BM_MonthOfEvents)->Args({2000, 50})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
