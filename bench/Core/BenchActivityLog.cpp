// The activity log through the central model: ranking the offered tasks for
// one activity, recording a whole month at once, and a profile change that
// writes every logged month again.
#include <memory>

#include <benchmark/benchmark.h>

#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>

#include "Core/AppModel.h"
#include "LocalLog/TaskCatalogStore.h"
#include "ScreenshotImport/MonthFolders.h"
#include "Support/ModelBench.h"

using namespace Lumio;

namespace {

// Vocabulary for phrase; its 18 entries set the modulus used there.
const QStringList words{QStringLiteral("rapat"),     QStringLiteral("koordinasi"), QStringLiteral("penyusunan"),
                        QStringLiteral("materi"),    QStringLiteral("publikasi"),  QStringLiteral("webinar"),
                        QStringLiteral("laporan"),   QStringLiteral("evaluasi"),   QStringLiteral("konten"),
                        QStringLiteral("sosialisasi"), QStringLiteral("anggaran"), QStringLiteral("internal"),
                        QStringLiteral("analisis"),  QStringLiteral("kebutuhan"),  QStringLiteral("desain"),
                        QStringLiteral("banner"),    QStringLiteral("mingguan"),   QStringLiteral("strategi")};

// Builds a deterministic phrase of length words, so every run and every Setup yields the same
// titles and catalog entries. For example, phrase(0, 3) takes indices 0, 5 and 10, giving "rapat
// webinar anggaran".
QString phrase(int seed, int length)
{
    QStringList out;
    for (int i = 0; i < length; ++i)
        out.append(words.at((seed * 7 + i * 5 + seed / 3) % words.size()));
    return out.join(QLatin1Char(' '));
}

// Writes the screenshots and their records to disk, saves them to the store before the model
// exists, then installs a task catalog on the finished model.
struct Setup : Bench::ModelFixture
{
    Bench::NoText recognizer;
    std::unique_ptr<AppModel> model;
    QList<QUuid> ids;

    // records per month, over months logged months (all logged when logged
    // is true), and a catalog of tasks tasks.
    Setup(int months, int perMonth, bool logged, int tasks)
    {
        const QString master = root.filePath(QStringLiteral("2026"));
        settings.setMasterDirectoryPath(master);
        settings.setProfileName(QStringLiteral("Rina Ayu"));
        settings.setProfileTribes({QStringLiteral("BMC")});
        settings.setLumioRootPath(root.filePath(QStringLiteral("Drive/Log Aktivitas Harian 2026")));
        QList<ActivityRecord> records;
        // Months count from 1 and go into QDate(2026, m, day), so months must stay at most 12.
        for (int m = 1; m <= months; ++m) {
            const QString folder = QDir(master).filePath(MonthFolders::canonicalName(m));
            QDir().mkpath(folder);
            for (int i = 0; i < perMonth; ++i) {
                // Days cycle from 1 to 28, a range every month has, February included.
                const int day = 1 + i % 28;
                // The trailing index keeps titles distinct within a month even where phrases
                // repeat.
                const QString title = phrase(i + m * 31, 3 + i % 3) + QStringLiteral(" %1").arg(i);
                // Names read month-day_title.png with two-digit zero-padded fields; for m = 3 and
                // i = 0 the name starts with "03-01_".
                const QString name = QStringLiteral("%1-%2_%3.png").arg(m, 2, 10, QLatin1Char('0')).arg(day, 2, 10, QLatin1Char('0')).arg(title);
                ActivityRecord record = Bench::renamedShot(folder, name, title,
                                                           QDateTime(QDate(2026, m, day), QTime(10, 0)), 2048, char(i));
                if (logged) {
                    // Only 40 task names, Task 0 to Task 39, are spread over the records.
                    record.logTask = LogTaskSelection{QStringLiteral("Task %1").arg(i % 40), QStringLiteral("I"), QStringLiteral("E")};
                    record.loggedAt = record.activityDate;
                }
                records.append(record);
                ids.append(record.id);
            }
        }
        (void)store.save(records);
        // The model gets a fixed moment in March 2026 instead of the current time.
        model = makeModel(recognizer, std::nullopt, QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
        TaskCatalog catalog;
        for (int t = 0; t < tasks; ++t) {
            // A quarter of the tasks carry the profile's tribe tag set above, a quarter another
            // tag and half none; task 0 becomes "[BMC] Task 0 rapat webinar anggaran banner".
            const QString tag = t % 4 == 0 ? QStringLiteral("[BMC] ") : (t % 4 == 1 ? QStringLiteral("[XYZ] ") : QString());
            catalog.tasks.append(PlanTask{tag + QStringLiteral("Task %1 ").arg(t) + phrase(t, 4), phrase(t + 3, 3),
                                          phrase(t + 5, 2), {}, {}, {}});
        }
        model->taskCatalog().setCatalog(catalog);
    }

    // Pumps the event loop, waiting up to 20 ms a turn, until the model reports no save in
    // progress; there is no time limit.
    void settle()
    {
        while (!model->isSaveIdle())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
};

// One dropdown opening: every offered task scored for one activity.
void BM_RankTasksForOneActivity(benchmark::State &state)
{
    Setup setup(1, 500, true, int(state.range(0)));
    // Index 17 needs at least 18 records, and the fixture makes 500.
    const ActivityRecord record = setup.model->records().at(17);
    (void)setup.model->rankedTasks(record); // the first opening fills the caches
    // Only repeated rankings of the same record are timed, with the caches already filled.
    for (auto _ : state)
        benchmark::DoNotOptimize(setup.model->rankedTasks(record));
}

// A month of 200 activities recorded at once: evidence copies, one save,
// the workbook and the CSV.
void BM_LogAllOfAMonth(benchmark::State &state)
{
    for (auto _ : state) {
        // Each round builds a fresh month with timing paused, so only logAll itself is measured.
        state.PauseTiming();
        Setup setup(1, int(state.range(0)), false, 60);
        QHash<QUuid, QString> drafts;
        for (int i = 0; i < setup.ids.size(); ++i)
            drafts.insert(setup.ids[i], setup.model->taskCatalog().catalog().tasks.at((i * 4) % 60).task);
        setup.model->setLogTaskDrafts(drafts);
        state.ResumeTiming();
        const int count = setup.model->logAll(setup.ids, QDateTime(QDate(2026, 3, 31), QTime(9, 0)));
        state.PauseTiming();
        // logAll returns how many records it recorded; any count short of all of them marks the
        // run as failed.
        if (count != setup.ids.size())
            state.SkipWithError("not every record was recorded");
        // The saves that logAll started are waited for outside the timing, before the fixture goes
        // out of scope.
        setup.settle();
        state.ResumeTiming();
    }
}

// The profile's name changes: twelve logged months written again.
void BM_ProfileChangeRewritesTwelveMonths(benchmark::State &state)
{
    // Twelve logged months of range(0) records each, so 600 or 2,400 records in all.
    Setup setup(12, int(state.range(0)), true, 60);
    // Started once, outside the timed loop.
    setup.model->startLogProfileSync();
    int round = 0;
    for (auto _ : state) {
        // A counter makes each round's name differ from the last one, so every applied change is a
        // real change.
        setup.settings.setProfileName(QStringLiteral("Rina Ayu %1").arg(++round));
        setup.model->applyLogProfileChange();
    }
}

} // namespace

BENCHMARK(BM_RankTasksForOneActivity)->Arg(2000)->Unit(benchmark::kMillisecond);
// UseRealTime reports wall-clock time instead of the main thread's CPU time.
BENCHMARK(BM_LogAllOfAMonth)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ProfileChangeRewritesTwelveMonths)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

int main(int argc, char **argv)
{
    // The offscreen platform lets the application start without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XCTestConfigurationFilePath", "1");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
