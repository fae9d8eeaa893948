// The rename workspace's main-thread work: one suggestion query for a typed
// name (the shipped dictionary and 1,000 learned names), and one keystroke
// in a rename card on a page of 300 cards.
#include <memory>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>

#include "Core/AppModel.h"
#include "Recommendation/LearnedPatternStore.h"
#include "Theme/ThumbnailLoader.h"
#include "UI/Kit/GlassField.h"
#include "UI/Rename/ActivityNameField.h"
#include "UI/Rename/RenameCard.h"
#include "UI/Rename/RenamePage.h"
#include "ScreenshotImport/MonthFolders.h"
#include "Support/ModelBench.h"
#include "Support/PageBench.h"

using namespace Lumio;

namespace {

// Six verbs and six subjects combine into the learned names.
const QStringList verbs{QStringLiteral("Rapat"), QStringLiteral("Diskusi"), QStringLiteral("Menyusun"),
                        QStringLiteral("Review"), QStringLiteral("Koordinasi"), QStringLiteral("Presentasi")};
const QStringList subjects{QStringLiteral("laporan bulanan"), QStringLiteral("anggaran"), QStringLiteral("publikasi"),
                           QStringLiteral("rilis pers"), QStringLiteral("desain poster"), QStringLiteral("data survei")};

struct Workspace : Bench::ModelFixture
{
    Bench::NoText recognizer;
    std::unique_ptr<AppModel> model;

    Workspace(int learned, int shots)
    {
        // The store's directory is created before the pattern store is opened on it.
        QDir().mkpath(store.directory());
        LearnedPatternStore patterns(store.directory(), fileOps, clock);
        for (int i = 0; i < learned; ++i) {
            // The verb changes at each step and the subject every six steps, with the index as a
            // suffix: i = 0 gives "Rapat laporan bulanan tahap 0", and i = 7 gives "Diskusi
            // anggaran tahap 7".
            const QString title = verbs.at(i % verbs.size()) + u' ' + subjects.at((i / verbs.size()) % subjects.size())
                                  + QStringLiteral(" tahap %1").arg(i);
            (void)patterns.learn(title, title.toLower().split(u' '), std::nullopt, std::nullopt, std::nullopt, clock.now());
        }
        const QDate today = QDate::currentDate();
        const QString master = root.filePath(QString::number(today.year()));
        settings.setMasterDirectoryPath(master);
        settings.setProfileTribes({QStringLiteral("ZRT")});
        model = makeModel(recognizer, shippedDictionary());
        // With no shots the model has no records, and no month folder is made.
        if (shots == 0)
            return;
        const ReportPeriod period = model->period();
        // The shots go into the folder of the model's current period, so the rescan below finds
        // them.
        const QString month = QDir(master).filePath(MonthFolders::canonicalName(int(period.month())));
        QDir().mkpath(month);
        for (int i = 0; i < shots; ++i) {
            QImage image(320, 200, QImage::Format_RGB32);
            image.fill(QColor::fromHsv((i * 37) % 360, 40, 230));
            // Bits 0 to 9 of i become black or white pixels 4 apart, which keeps the patterns
            // distinct for up to 1,024 shots.
            for (int bit = 0; bit < 10; ++bit) // every shot its own content
                image.setPixel(10 + bit * 4, 10, (i >> bit) & 1 ? 0xff000000 : 0xffffffff);
            image.save(QDir(month).filePath(QStringLiteral("shot%1.png").arg(i, 4, 10, QLatin1Char('0'))), "PNG");
        }
        model->rescan();
        QElapsedTimer waited;
        waited.start();
        // Waits at most 120,000 ms for scanning and recognition to end and for every shot to
        // become a record; the log line below shows how far it got.
        while ((model->isScanning() || model->isRecognizing() || model->records().size() < shots) && waited.elapsed() < 120000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        qInfo("records %lld scanning %d recognizing %d after %lld ms", qlonglong(model->records().size()),
              int(model->isScanning()), int(model->isRecognizing()), qlonglong(waited.elapsed()));
    }
};

void BM_NameQuery(benchmark::State &state)
{
    // Uses 1,000 learned names and no screenshots.
    Workspace w(1000, 0);
    ActivityRecord record;
    record.id = QUuid::createUuid();
    record.periodKey = w.model->period().key();
    // The prefixes are used in turn, one per iteration.
    const QStringList typed{QStringLiteral("rap"), QStringLiteral("rapat lap"), QStringLiteral("diskusi ang"),
                            QStringLiteral("menyusun rilis"), QStringLiteral("koord")};
    int i = 0;
    qsizetype rows = 0;
    for (auto _ : state) {
        const auto found = w.model->nameSuggestions(record, typed.at(i++ % typed.size()), 3);
        rows += found.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["learned"] = double(w.model->learnedPatterns().size());
    // Average rows returned per query; for example, 300 rows over 100 queries gives 3.
    state.counters["rows_per_query"] = double(rows) / double(state.iterations());
}

void BM_KeystrokeInCard(benchmark::State &state)
{
    Workspace w(1000, int(state.range(0)));
    ThumbnailLoader thumbnails;
    RenamePage page(*w.model, thumbnails);
    page.resize(1240, 900);
    page.show();
    QElapsedTimer settle;
    settle.start();
    // Half a second of events lets the page lay out and build its first cards.
    while (settle.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    RenameCard *card = nullptr;
    // Takes the first listed record whose card the page has built, skipping records for which
    // page.card gives null.
    for (const ActivityRecord &record : w.model->filteredRecords()) {
        if ((card = page.card(record.id)))
            break;
    }
    if (!card) {
        state.SkipWithError("no card built");
        return;
    }
    QLineEdit *edit = card->nameField()->lineEdit();
    edit->setFocus();
    int i = 0;
    for (auto _ : state) {
        // One typed letter, then the rest of the turn it causes.
        const QChar letter = QChar(u'a' + (i++ % 26));
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QString(letter));
        QCoreApplication::sendEvent(edit, &press);
        // Processes what the keystroke set off, so that work is timed too.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // Past 40 characters the field is cleared with timing paused, which keeps each measured
        // keystroke on a short text.
        if (edit->text().size() > 40) {
            state.PauseTiming();
            edit->clear();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            state.ResumeTiming();
        }
    }
    state.counters["cards_listed"] = double(w.model->filteredRecords().size());
    state.counters["cards_built"] = double(page.builtCards());
}

} // namespace

BENCHMARK(BM_NameQuery)->Unit(benchmark::kMillisecond);
// Runs a page of 300 cards and one of 3 cards, with 200 keystrokes each.
BENCHMARK(BM_KeystrokeInCard)->Arg(300)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(200);

int main(int argc, char **argv)
{
    return Bench::runPageBenchmarks(argc, argv);
}
