// The calendar page over a busy month: 2,000 agenda entries in March 2026
// (about 65 a day, some all day) and 500 screenshots. The first paint (the
// page built, laid out and drawn) and choosing a day (the grid marks it and
// the meeting plan lists that day's entries, laid out and drawn).
#include <memory>

#include <benchmark/benchmark.h>

#include <QDir>
#include <QEventLoop>
#include <QFile>

#include "CalendarIntegration/CalendarService.h"
#include "Core/AppModel.h"
#include "Support/PageBench.h"
#include "UI/Calendar/CalendarAgendaGrid.h"
#include "UI/Calendar/CalendarPage.h"

using namespace Lumio;

namespace {

// Entries from 07.00 on every day of March, one every few minutes, each
// tenth all day, some with a meeting link.
QByteArray busyMonth(int entries)
{
    QByteArray data = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Lumio//Bench//ID\r\nX-WR-CALNAME:Kantor\r\n";
    for (int i = 0; i < entries; ++i) {
        const int day = 1 + i % 31;
        const int slot = i / 31;
        const QDateTime start(QDate(2026, 3, day), QTime(7, 0).addSecs(slot * 11 * 60));
        data += "BEGIN:VEVENT\r\nUID:rapat-" + QByteArray::number(i) + "\r\n";
        if (i % 10 == 9)
            data += "DTSTART;VALUE=DATE:" + start.toString(QStringLiteral("yyyyMMdd")).toLatin1() + "\r\n";
        else
            data += "DTSTART:" + start.toString(QStringLiteral("yyyyMMdd'T'HHmmss")).toLatin1()
                + "\r\nDURATION:PT30M\r\n";
        data += "SUMMARY:Rapat koordinasi " + QByteArray::number(i) + "\r\n";
        if (i % 3 == 0)
            data += "DESCRIPTION:Gabung https://meet.google.com/abc-defg-" + QByteArray::number(i) + "\r\n";
        data += "END:VEVENT\r\n";
    }
    return data + "END:VCALENDAR\r\n";
}

struct Month : Bench::ModelFixture
{
    Bench::NoText recognizer;
    std::unique_ptr<AppModel> model;

    Month(int entries, int shots)
    {
        settings.setProfileName(QStringLiteral("Rina Ayu"));
        settings.setProfileTribes({QStringLiteral("Komunikasi")});
        const QString folder = Bench::marchFolder(*this);
        (void)store.save(Bench::marchShots(folder, shots, 31, 256, [](int i) { return QStringLiteral("Rapat %1").arg(i); }));

        const QString calendars = root.filePath(QStringLiteral("kalender"));
        QDir().mkpath(calendars);
        QFile file(QDir(calendars).filePath(QStringLiteral("kantor.ics")));
        if (file.open(QIODevice::WriteOnly))
            file.write(busyMonth(entries));
        file.close();
        CalendarConsent consent;
        consent.load = []() { return std::optional<bool>(true); };
        consent.save = [](bool) { return Result<void>(); };
        auto calendar = std::make_unique<CalendarService>(calendars, root.filePath(QStringLiteral("tidak-ada.ics")), consent);
        model = std::make_unique<AppModel>(store, settings, recognizer, std::nullopt,
                                           QDateTime(QDate(2026, 3, 10), QTime(9, 0)), resources, clock, fileOps,
                                           std::move(calendar));
        CalendarService &service = model->calendar();
        service.setLoadedPeriod(ReportPeriod(2026, 3));
        QEventLoop loading;
        QObject::connect(&service, &CalendarService::reloadFinished, &loading, &QEventLoop::quit);
        service.reloadIfNeeded();
        loading.exec();
        model->periodRecords();
    }
};

void BM_FirstCalendarPaint(benchmark::State &state)
{
    Month month(2000, 500);
    state.counters["entries"] = double(month.model->calendar().events().size());
    Bench::timeFirstPaint(state, QSize(1240 - 294, 900),
                          [&]() { return std::make_unique<CalendarPage>(*month.model); });
}

void BM_ChooseDay(benchmark::State &state)
{
    Month month(2000, 500);
    CalendarPage page(*month.model);
    page.resize(1240 - 294, 900);
    page.show();
    Bench::settleView();
    int round = 0;
    for (auto _ : state) {
        page.grid()->clickDay(1 + (++round * 7) % 31);
        Bench::settleView(); // the agenda is laid out and drawn
    }
}

// The grid's counts for the month's 31 days: from the index built at load,
// and, for comparison, by scanning every loaded entry for each day (how a
// day's entries were found before the index).
void BM_MonthCountsFromIndex(benchmark::State &state)
{
    Month month(2000, 0);
    const CalendarService &calendar = month.model->calendar();
    for (auto _ : state) {
        int timed = 0;
        for (int day = 1; day <= 31; ++day) {
            for (const CalendarEvent &event : calendar.events(QDateTime(QDate(2026, 3, day), QTime(0, 0))))
                timed += event.isAllDay ? 0 : 1;
        }
        benchmark::DoNotOptimize(timed);
    }
}

void BM_MonthCountsByScanning(benchmark::State &state)
{
    Month month(2000, 0);
    const CalendarService &calendar = month.model->calendar();
    for (auto _ : state) {
        int timed = 0;
        for (int day = 1; day <= 31; ++day) {
            const QDate date(2026, 3, day);
            for (const CalendarEvent &event : calendar.events()) {
                if (event.start.toLocalTime().date() == date && !event.isAllDay)
                    ++timed;
            }
        }
        benchmark::DoNotOptimize(timed);
    }
}

} // namespace

BENCHMARK(BM_MonthCountsFromIndex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MonthCountsByScanning)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstCalendarPaint)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ChooseDay)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return Bench::runPageBenchmarks(argc, argv);
}
