// The settings page over a large installation (2,000 catalog tasks, 2,000
// staff members, 500 records): its first paint and one keystroke in the
// profile name field; and learning the naming style from 12 month folders
// of 200 screenshots each with the page open, measured as the longest stall
// of the window's thread while it runs.
#include <memory>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QTimer>

#include <QCoro/QCoroTask>

#include "Core/AppModel.h"
#include "LocalLog/TaskCatalogStore.h"
#include "ScreenshotImport/MonthFolders.h"
#include "Support/ModelBench.h"
#include "Support/PageBench.h"
#include "Support/StallMeter.h"
#include "UI/Kit/GlassField.h"
#include "UI/Settings/ProfileCards.h"
#include "UI/Settings/SettingsPage.h"

using namespace Lumio;

namespace {

// The nine shared words; titles, names and task labels pick one by index % 9, so they repeat every
// nine entries.
const QStringList &words = Bench::activityWords();

// The setup order matters: resources must point at the deployment folder before makeModel, because
// shippedDictionary and the model both read it, and the settings and saved records must exist
// before the model is made.
struct Installation : Bench::ModelFixture
{
    Bench::NoText recognizer;
    std::unique_ptr<AppModel> model;

    // records is how many renamed March screenshots go into the store. dictionary decides whether
    // the model gets the shipped dictionary or none.
    Installation(int records, bool dictionary)
    {
        // The staff directory of 2,000 people in ten squads.
        const QString deployment = root.filePath(QStringLiteral("deploy"));
        QDir().mkpath(deployment);
        QJsonArray people;
        QJsonArray squads;
        for (int s = 0; s < 10; ++s)
            squads.append(QStringLiteral("Squad %1").arg(s));
        // Person 12 is "publikasi Tenaga 12" on Platform 12 in Squad 2. Squads cycle over ten, so
        // each holds 200 of the 2,000 people.
        for (int p = 0; p < 2000; ++p) {
            people.append(QJsonObject{{QStringLiteral("name"), words.at(p % 9) + QStringLiteral(" Tenaga %1").arg(p)},
                                      {QStringLiteral("rumpun"), QStringLiteral("Communications")},
                                      {QStringLiteral("level"), QStringLiteral("Senior")},
                                      {QStringLiteral("category"), QStringLiteral("TA")},
                                      {QStringLiteral("platform"), QStringLiteral("Platform %1").arg(p % 40)},
                                      {QStringLiteral("squad"), QStringLiteral("Squad %1").arg(p % 10)}});
        }
        // If the file cannot be opened, nothing is written and no error is raised.
        QFile file(QDir(deployment).filePath(QStringLiteral("TADirectory.json")));
        if (file.open(QIODevice::WriteOnly))
            file.write(QJsonDocument(QJsonObject{{QStringLiteral("squads"), squads}, {QStringLiteral("people"), people}})
                           .toJson());
        file.close();
        resources = ResourceLocator(deployment);

        const QString master = root.filePath(QStringLiteral("2026"));
        settings.setMasterDirectoryPath(master);
        settings.setProfileName(QStringLiteral("Rina Ayu"));
        settings.setProfileTribes({QStringLiteral("ZRT")});
        // No squad: the name menu lists the whole directory.
        settings.setProfileSquad(QString());
        // Month 3, to match the March 2026 dates given to the records below.
        const QString folder = QDir(master).filePath(MonthFolders::canonicalName(3));
        QDir().mkpath(folder);
        QList<ActivityRecord> list;
        for (int i = 0; i < records; ++i) {
            // Days cycle 1 to 28, so every date is valid in March. Record 30 is dated 3 March at
            // 10:30, titled "materi 30" and named "03-03_materi 30.png".
            const int day = 1 + i % 28;
            const QString title = words.at(i % 9) + QStringLiteral(" %1").arg(i);
            const QString name = QStringLiteral("03-%1_%2.png").arg(day, 2, 10, QLatin1Char('0')).arg(title);
            ActivityRecord record = Bench::renamedShot(folder, name, title,
                                                       QDateTime(QDate(2026, 3, day), QTime(10, i % 60)), 64, char(i));
            // The index serves as content hash, so no two records share one.
            record.contentHash = QString::number(i);
            list.append(record);
        }
        (void)store.save(list);
        // The model starts at 10 March 2026, 09:00, inside the month its records fall in.
        model = makeModel(recognizer, dictionary ? shippedDictionary() : std::nullopt,
                          QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
        TaskCatalog catalog;
        // The catalog belongs to the model, so it is filled only after the model exists. Task 4 is
        // labelled "Task 4 publikasi".
        for (int t = 0; t < 2000; ++t)
            catalog.tasks.append(PlanTask{QStringLiteral("Task %1 ").arg(t) + words.at(t % 9), QStringLiteral("I"),
                                          QStringLiteral("E"), {}, {}, {}});
        model->taskCatalog().setCatalog(catalog);
    }
};

void BM_FirstSettingsPaint(benchmark::State &state)
{
    // The installation is built once, outside the timed loop that timeFirstPaint runs.
    Installation installation(500, false);
    Bench::timeFirstPaint(state, QSize(980, 760),
                          [&]() { return std::make_unique<SettingsPage>(*installation.model); });
}

void BM_ProfileNameKeystroke(benchmark::State &state)
{
    Installation installation(500, false);
    // The page is made, shown and settled before the loop, so each iteration times only one key
    // event and the redraw it causes.
    SettingsPage page(*installation.model);
    page.resize(980, 760);
    page.show();
    Bench::settleView();
    Kit::GlassField *field = page.profileCard()->nameField();
    field->setFocus();
    // Odd rounds type "a" and even rounds send Backspace, so every two iterations the name returns
    // to "Rina Ayu".
    int round = 0;
    for (auto _ : state) {
        // A letter typed, then taken back: the name stays unmatched.
        const bool type = ++round % 2;
        QKeyEvent press(QEvent::KeyPress, type ? Qt::Key_A : Qt::Key_Backspace, Qt::NoModifier,
                        type ? QStringLiteral("a") : QString());
        QCoreApplication::sendEvent(field, &press);
        Bench::settleView(); // the cards follow and are drawn again
    }
}

void BM_LearnTwelveMonthFolders(benchmark::State &state)
{
    for (auto _ : state) {
        // Timing is paused while a fresh installation, with no records but with the dictionary,
        // and its 2,400 files are made.
        state.PauseTiming();
        Installation installation(0, true);
        const QString master = *installation.settings.masterDirectoryPath();
        for (int month = 1; month <= 12; ++month) {
            const QString folder = QDir(master).filePath(MonthFolders::canonicalName(month));
            QDir().mkpath(folder);
            for (int i = 0; i < 200; ++i) {
                // Month 3, file 10 becomes "03-11_koordinasi koordinasi 3010.png". The trailing
                // number (month × 1000 + i) keeps every name unique.
                QFile shot(QDir(folder).filePath(QStringLiteral("%1-%2_%3 %4 %5.png")
                                                     .arg(month, 2, 10, QLatin1Char('0'))
                                                     .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                                                     .arg(words.at(i % 9), words.at((i / 9) % 9))
                                                     .arg(month * 1000 + i)));
                if (shot.open(QIODevice::WriteOnly))
                    shot.write(QByteArray(64, char(i)));
            }
        }
        // The settings page is open, as when its button starts the run: its
        // recommendation card follows the progress.
        auto page = std::make_unique<SettingsPage>(*installation.model);
        page->resize(980, 760);
        page->show();
        Bench::settleView();
        state.ResumeTiming();
        // The meter starts after timing resumes. Its 5 ms timer ticks only while this thread's
        // event loop runs, so the longest gap it records is the longest stall during learning.
        Bench::StallMeter meter;
        bool done = false;
        int learned = 0;
        QEventLoop waiting;
        // The lambda captures everything by reference. On completion it records the count, sets
        // done and stops the waiting loop.
        auto run = [&]() -> QCoro::Task<> {
            learned = co_await installation.model->learnFromAllMonthFolders();
            done = true;
            waiting.quit();
        };
        auto running = run();
        // If learning ended before run() returned, quit() has already been called on a loop that
        // was not running, so exec() would only end at the timeout; checking done first skips the
        // loop.
        if (!done) {
            // Five minutes at most. The timer is tied to waiting, so it cannot fire into a
            // destroyed loop.
            QTimer::singleShot(std::chrono::minutes(5), &waiting, &QEventLoop::quit);
            waiting.exec();
        }
        // On timeout the run is marked as failed, but both counters are still set.
        if (!done)
            state.SkipWithError("learning did not end");
        state.counters["longest_stall_ms"] = meter.longestMs();
        state.counters["learned"] = learned;
        // The page refers to the model, so it is destroyed first, and teardown is kept out of the
        // timing.
        state.PauseTiming();
        page.reset();
        installation.model.reset();
        state.ResumeTiming();
    }
}

} // namespace

// First paint runs five fixed iterations. The keystroke benchmark leaves its iteration count to
// the library. Learning runs once, because each iteration writes 2,400 files.
BENCHMARK(BM_FirstSettingsPaint)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ProfileNameKeystroke)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LearnTwelveMonthFolders)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    // Pages are drawn offscreen, in an application made before any benchmark runs.
    return Bench::runPageBenchmarks(argc, argv);
}
