// The dashboard over a month of 500 screenshots: the first paint (cards that
// are built before the first paint, thumbnails excluded), a search
// keystroke, a card brought up to date after text recognition, recording one
// activity (each with the list scrolled to the middle of the month), and
// what the page holds after the whole month was scrolled through twice. And
// start-up: the model built over a record file and the dashboard's first
// paint, with no records and with 2,000.
#include <algorithm>
#include <ctime>
#include <memory>

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QScrollBar>

#include "Core/AppModel.h"
#include "LocalLog/TaskCatalogStore.h"
#include "Theme/ThumbnailLoader.h"
#include "UI/Dashboard/DashboardPage.h"
#include "UI/Dashboard/EvidenceSection.h"
#include "Support/PageBench.h"
#include "Support/RecordBench.h"

using namespace Lumio;

namespace {

const QStringList &words = Bench::activityWords();

struct Month : Bench::ModelFixture
{
    Bench::NoText recognizer;
    std::unique_ptr<AppModel> model;
    ThumbnailLoader thumbnails;
    QList<QUuid> ids;

    // The first logged of the count screenshots are in the log already.
    explicit Month(int count, int logged = 0)
    {
        settings.setProfileName(QStringLiteral("Rina Ayu"));
        settings.setDailyTarget(4);
        settings.setLumioRootPath(root.filePath(QStringLiteral("Drive/Log Aktivitas Harian 2026")));
        QList<ActivityRecord> records = Bench::marchShots(Bench::marchFolder(*this), count, 28, 512, [](int i) {
            return words.at(i % words.size()) + QLatin1Char(' ') + words.at((i / 3) % words.size())
                + QStringLiteral(" %1").arg(i);
        });
        for (int i = 0; i < count; ++i) {
            ActivityRecord &record = records[i];
            record.contentHash = QString::number(i);
            if (i < logged) {
                record.logTask = LogTaskSelection{QStringLiteral("Task %1 ").arg(i % 60) + words.at(i % 60 % words.size()),
                                                  QStringLiteral("I"), QStringLiteral("E")};
                record.loggedAt = record.activityDate;
            }
            ids.append(record.id);
        }
        (void)store.save(records);
        model = makeModel(recognizer, std::nullopt, QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
        model->setOpenAction([](const QUrl &) {});
        TaskCatalog catalog;
        for (int t = 0; t < 60; ++t)
            catalog.tasks.append(PlanTask{QStringLiteral("Task %1 ").arg(t) + words.at(t % words.size()),
                                          QStringLiteral("I"), QStringLiteral("E"), {}, {}, {}});
        model->taskCatalog().setCatalog(catalog);
    }

    // Waits for the record file and the log's files to be written. It sleeps
    // until the writers' replies come in: processEvents with a time limit
    // never waits, and its spinning would count as the window thread's time
    // and take the core from the writer.
    void settle()
    {
        QCoreApplication::processEvents();
        while (!model->isSaveIdle() || !model->isLogWriterIdle())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
};

std::unique_ptr<DashboardPage> showPage(Month &month)
{
    auto page = std::make_unique<DashboardPage>(*month.model, month.thumbnails);
    page->resize(1240, 900);
    page->show();
    return page;
}

QScrollBar *pageBar(DashboardPage &page)
{
    return page.findChild<QScrollArea *>()->verticalScrollBar();
}

// The page settled and scrolled to the middle of the month's list.
void showMiddle(Month &month, DashboardPage &page)
{
    month.settle();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    QScrollBar *bar = pageBar(page);
    bar->setValue(bar->maximum() / 2);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// The CPU time of the calling thread in milliseconds.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Resident memory in KiB.
qint64 residentKiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() * 4 : 0;
}

void BM_FirstDashboardPaint(benchmark::State &state)
{
    Month month(500);
    for (auto _ : state) {
        auto page = showPage(month);
        benchmark::DoNotOptimize(page->grab());
        state.PauseTiming();
        page.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_SearchKeystroke(benchmark::State &state)
{
    Month month(500);
    auto page = showPage(month);
    showMiddle(month, *page);
    int round = 0;
    for (auto _ : state) {
        month.model->setSearchText(++round % 2 ? QStringLiteral("rapat") : QStringLiteral("konten"));
        Bench::settleView(); // the page is placed and drawn again
    }
}

void BM_CardUpdateAfterRecognition(benchmark::State &state)
{
    Month month(500);
    auto page = showPage(month);
    showMiddle(month, *page);
    int round = 0;
    for (auto _ : state) {
        const QUuid id = month.ids.at((++round * 37) % month.ids.size());
        month.model->update(id, [round](ActivityRecord &record) { record.ocrText = QStringLiteral("teks %1").arg(round); });
        Bench::settleView(); // the batched change reaches the page
        state.PauseTiming();
        month.settle();
        state.ResumeTiming();
    }
}

// Recording one activity, with none or most of the month's 500 screenshots
// in the log already: the time until the page is drawn again, and the
// window thread's own time for all of it (main_thread_cpu_ms) and for the
// recording call alone (call_cpu_ms). Target: under 16 ms of the window's
// time.
void BM_LogOneActivity(benchmark::State &state)
{
    const int logged = int(state.range(0));
    Month month(500, logged);
    auto page = showPage(month);
    showMiddle(month, *page);
    // The month's files as they stand once the earlier activities were
    // recorded: the workbook, the CSV and the evidence copies.
    if (logged > 0) {
        (void)month.model->exportLog(ReportPeriod(2026, 3), false);
        month.settle();
    }
    const PlanTask task = month.model->taskCatalog().catalog().tasks.first();
    int round = 0;
    double mainThreadMs = 0;
    double callMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QUuid id = month.ids.at(logged + (++round * 13) % (month.ids.size() - logged));
        month.model->selectLogTask(id, task);
        month.settle();
        const double before = threadCpuMs();
        state.ResumeTiming();
        month.model->logChosenTask(id);
        callMs += threadCpuMs() - before;
        Bench::settleView();
        state.PauseTiming();
        // What the files' outcome still asks of the window's thread once
        // they are written (the card, the toast, the save) counts too.
        month.settle();
        Bench::settleView();
        mainThreadMs += threadCpuMs() - before;
        month.model->removeFromLog(id);
        month.settle();
        state.ResumeTiming();
    }
    state.counters["main_thread_cpu_ms"] = mainThreadMs / double(state.iterations());
    state.counters["call_cpu_ms"] = callMs / double(state.iterations());
}

// The whole month scrolled through twice, top to bottom and back, half a
// screen at a time: the cards alive stay near what one screen needs, and
// the second pass adds no memory. Each step is one scroll's main-thread
// work (step_median_ms, step_max_ms).
void BM_ScrollTheMonthTwice(benchmark::State &state)
{
    Month month(500);
    for (auto _ : state) {
        auto page = showPage(month);
        showMiddle(month, *page);
        QScrollBar *bar = pageBar(*page);
        bar->setValue(0);
        QCoreApplication::processEvents();
        const int cardsBefore = page->evidence()->builtCards();
        QList<qint64> rss{residentKiB()};
        QList<double> steps;
        int peak = 0;
        QElapsedTimer timer;
        for (int pass = 0; pass < 2; ++pass) {
            const int step = std::max(1, bar->pageStep() / 2);
            QList<int> positions;
            for (int value = 0; value <= bar->maximum(); value += step)
                positions.append(value);
            positions.append(bar->maximum());
            for (int i = int(positions.size()) - 1; i >= 0; --i)
                positions.append(positions.at(i));
            for (int value : std::as_const(positions)) {
                timer.start();
                bar->setValue(value);
                Bench::settleView();
                steps.append(double(timer.nsecsElapsed()) / 1e6);
                peak = std::max(peak, page->evidence()->builtCards());
            }
            rss.append(residentKiB());
        }
        std::sort(steps.begin(), steps.end());
        state.counters["cards_before"] = cardsBefore;
        state.counters["cards_peak"] = peak;
        state.counters["cards_after"] = page->evidence()->builtCards();
        state.counters["rss_start_kib"] = double(rss.at(0));
        state.counters["rss_pass1_kib"] = double(rss.at(1));
        state.counters["rss_pass2_kib"] = double(rss.at(2));
        state.counters["step_median_ms"] = steps.isEmpty() ? 0 : steps.at(steps.size() / 2);
        state.counters["step_max_ms"] = steps.isEmpty() ? 0 : steps.last();
        state.counters["steps"] = double(steps.size());
    }
}

// The program's start up to the first paint of the dashboard over a record
// file of a year's use: the record file loaded and sorted, the model's
// services built, the page laid out and painted (thumbnails excluded).
void BM_StartUpToFirstPaint(benchmark::State &state)
{
    Bench::ModelFixture fixture;
    fixture.settings.setProfileName(QStringLiteral("Rina Ayu"));
    const QString folder = Bench::marchFolder(fixture);
    QRandomGenerator random(42);
    QList<ActivityRecord> records;
    for (int i = 0; i < int(state.range(0)); ++i) {
        ActivityRecord record = Bench::realisticRecord(random, i);
        record.currentFileURL = QUrl::fromLocalFile(QDir(folder).filePath(record.currentFilename));
        records.append(std::move(record));
    }
    if (!fixture.store.save(records)) {
        state.SkipWithError("records not saved");
        return;
    }
    const std::optional<KnowledgeBase> dictionary = fixture.shippedDictionary();
    Bench::NoText recognizer;
    ThumbnailLoader thumbnails;
    for (auto _ : state) {
        // As the program does: the record file is read while the model is set up.
        fixture.store.startLoading();
        auto model = fixture.makeModel(recognizer, dictionary, QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
        auto page = std::make_unique<DashboardPage>(*model, thumbnails);
        page->resize(1240, 900);
        page->show();
        benchmark::DoNotOptimize(page->grab());
        state.PauseTiming();
        page.reset();
        model.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["record_file_mib"] = double(QFileInfo(fixture.store.filePath()).size()) / (1 << 20);
}

} // namespace

BENCHMARK(BM_StartUpToFirstPaint)->Arg(0)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FirstDashboardPaint)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CardUpdateAfterRecognition)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LogOneActivity)->Arg(0)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ScrollTheMonthTwice)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    return Bench::runPageBenchmarks(argc, argv);
}
