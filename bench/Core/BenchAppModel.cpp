// Screenshots through the central model: the import of a batch, then the
// recognition of their text, each with the longest stall of the main thread;
// and the main thread's own work per recognised record in a large list.
#include <algorithm>
#include <ctime>
#include <memory>

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "Core/AppModel.h"
#include "Models/ReportPeriod.h"
#include "OCR/VisionTextRecognizer.h"
#include "Support/ModelBench.h"
#include "Support/StallMeter.h"

using namespace Lumio;

namespace {

// Recognition that answers at once with a meeting screen's lines.
class InstantText final : public TextRecognizing
{
public:
    QFuture<RecognitionResult> recognizeLines(const QString &path) override
    {
        return QtFuture::makeReadyFuture(RecognitionResult(RecognizedLine::stacked(
            QStringLiteral("Google Meet\nRapat koordinasi publikasi humas %1\nPresent now\nLeave call\n").arg(path)
            + QStringLiteral("Pembahasan anggaran dan laporan bulanan bersama tim keuangan\n").repeated(30))));
    }
};

// Measures the calling thread's CPU time alone, in seconds, so waits in the event loop and work on
// other threads are not counted; 2 s plus 500,000,000 ns gives 2.5.
double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Draws a 1440 by 900 screen whose background hue and text depend on index, so each file has its
// own content; index 10 gets hue 370 % 360 = 10.
QImage screenshot(int index)
{
    QImage image(1440, 900, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((index * 37) % 360, 30, 245));
    QPainter painter(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(22);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(40, 60, QStringLiteral("Rapat koordinasi publikasi %1").arg(index));
    painter.drawText(40, 120, QStringLiteral("Google Meet - Present now - Leave call"));
    for (int row = 0; row < 12; ++row)
        painter.drawText(40, 200 + row * 40, QStringLiteral("Baris catatan %1 nomor %2 tentang laporan bulanan").arg(row).arg(index));
    return image;
}

// Writes files screenshots into a source folder, points the master directory at a folder named for
// the current year, and builds the model with the shipped dictionary.
struct Setup : Bench::ModelFixture
{
    std::unique_ptr<AppModel> model;

    Setup(int files, TextRecognizing &recognizer)
    {
        const QString sources = root.filePath(QStringLiteral("sumber"));
        QDir().mkpath(sources);
        // Names are zero-padded to four digits, such as shot0007.png, so they sort in index order
        // for up to 9,999 files.
        for (int i = 0; i < files; ++i)
            screenshot(i).save(QDir(sources).filePath(QStringLiteral("shot%1.png").arg(i, 4, 10, QLatin1Char('0'))), "PNG");
        const QString master = root.filePath(QString::number(QDate::currentDate().year()));
        QDir().mkpath(master);
        settings.setMasterDirectoryPath(master);
        model = makeModel(recognizer, shippedDictionary());
    }

    // Must match the folder the constructor filled.
    QString sources() { return root.filePath(QStringLiteral("sumber")); }

    // Pumps events, waiting up to 50 ms a turn, until done holds; there is no time limit, so a
    // condition that never becomes true never returns.
    void runUntil(const std::function<bool()> &done)
    {
        while (!done())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
};

void BM_ImportThroughModel(benchmark::State &state)
{
    const int files = int(state.range(0));
    Bench::NoText recognizer;
    for (auto _ : state) {
        state.PauseTiming();
        Setup setup(files, recognizer);
        Bench::StallMeter stalls;
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        setup.model->importItems({setup.sources()});
        setup.runUntil([&]() { return !setup.model->isImporting(); });
        // Import time is read as soon as importing ends, but the timed span still includes the
        // recognition and the saves waited for below.
        const double importMs = double(clock.elapsed());
        setup.runUntil([&]() { return !setup.model->isRecognizing() && setup.model->isSaveIdle(); });
        // For 300 files imported in 1,500 ms, this gives 5 ms per file.
        state.counters["import_ms_per_file"] = importMs / files;
        state.counters["longest_stall_ms"] = stalls.longestMs();
        state.counters["records"] = double(setup.model->records().size());
    }
}

void BM_RecognitionThroughModel(benchmark::State &state)
{
    const int files = int(state.range(0));
    VisionTextRecognizer recognizer;
    for (auto _ : state) {
        state.PauseTiming();
        Setup setup(files, recognizer);
        // The import runs with timing paused, so only what follows it is measured.
        setup.model->importItems({setup.sources()});
        // The queue starts with the import's end; recognition is timed from there.
        setup.runUntil([&]() { return !setup.model->isImporting(); });
        Bench::StallMeter stalls;
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        setup.runUntil([&]() { return !setup.model->isRecognizing() && setup.model->isSaveIdle(); });
        // Per-file time over the whole wait; for example, 30 files in 3,000 ms give 100 ms each.
        state.counters["recognition_ms_per_file"] = double(clock.elapsed()) / files;
        state.counters["longest_stall_ms"] = stalls.longestMs();
    }
}

// A record list of the given size over twelve months, half of it named, each
// record with 2,000 characters of screen text; the records to read are the
// first `reading` ones, whose files exist.
QList<ActivityRecord> largeRecordList(int count, int reading, const QString &folder)
{
    QDir().mkpath(folder);
    // 57 characters repeated 35 times give 1,995 characters.
    const QString text = QStringLiteral("Teks layar rapat koordinasi dan laporan kegiatan harian. ").repeated(35);
    QList<ActivityRecord> records;
    records.reserve(count);
    // Records start on 1 January of the current year at 08:00.
    const QDateTime start(QDate(QDate::currentDate().year(), 1, 1), QTime(8, 0));
    for (int i = 0; i < count; ++i) {
        ActivityRecord record;
        record.id = QUuid::createUuid();
        const QString path = QDir(folder).filePath(QStringLiteral("shot-%1.png").arg(i));
        // Only the first reading records get an image file, scaled down to 320 by 200.
        if (i < reading)
            screenshot(i).scaled(320, 200).save(path, "PNG");
        record.originalFileURL = QUrl::fromLocalFile(path);
        record.currentFileURL = record.originalFileURL;
        record.originalFilename = QFileInfo(path).fileName();
        record.currentFilename = record.originalFilename;
        // The index in hexadecimal, zero-padded to 64 digits, gives each record a distinct hash; i
        // = 255 ends in "ff".
        record.contentHash = QStringLiteral("%1").arg(i, 64, 16, QLatin1Char('0'));
        // Records lie 2,600 s apart, so 10,000 records span 26,000,000 s, about 301 days, and all
        // stay in the current year.
        const QDateTime when = start.addSecs(qint64(i) * 2600);
        record.activityDate = Moment::fromDateTime(when);
        record.periodKey = ReportPeriod::containing(when).key();
        record.createdAt = Moment::fromDateTime(when);
        record.updatedAt = record.createdAt;
        // Records past reading carry screen text and a text hash equal to their content hash; the
        // first reading records have neither, and those are the ones scheduled below.
        if (i >= reading) {
            record.ocrText = text;
            record.ocrContentHash = record.contentHash;
            record.ocrMeetingContext = MeetingDateContext{};
        }
        // Odd indices get a title and the renamed status, so half the list is named; titles repeat
        // every 400 records.
        if (i % 2 == 1) {
            record.activityTitle = QStringLiteral("Rapat Koordinasi Tim %1").arg(i % 400);
            record.renameStatus = RenameStatus::renamed;
        }
        records.append(std::move(record));
    }
    return records;
}

// Recognition results stored into a list of many records: the main thread's
// CPU time per recognised record (the views' lists pulled again after every
// change, as the window does), with a blocking event loop.
void BM_RecognitionResultsWithManyRecords(benchmark::State &state)
{
    const int count = int(state.range(0));
    constexpr int reading = 40;
    InstantText recognizer;
    for (auto _ : state) {
        state.PauseTiming();
        Bench::ModelFixture fixture;
        const QList<ActivityRecord> records = largeRecordList(count, reading, fixture.root.filePath(QStringLiteral("bulan")));
        // Without saved records the model would start empty, so the run stops here.
        if (!fixture.store.save(records)) {
            state.SkipWithError("records not saved");
            return;
        }
        const std::unique_ptr<AppModel> owned = fixture.makeModel(recognizer, fixture.shippedDictionary());
        AppModel &model = *owned;
        // Pulls both derived lists on every change, as the window does, so their recomputation is
        // part of the measured main-thread time.
        QObject::connect(&model, &AppModel::recordsChanged, &model, [&model]() {
            benchmark::DoNotOptimize(model.periodRecords().size());
            benchmark::DoNotOptimize(model.dayGroups().size());
        });
        (void)model.usedTitles(model.records().first());
        QList<QUuid> ids;
        // These are the first reading records, the ones with files and no text.
        for (int i = 0; i < reading; ++i)
            ids.append(records.at(i).id);
        state.ResumeTiming();

        // Counts main-thread CPU time, so the waits below add nothing.
        const double cpu = threadCpuSeconds();
        model.scheduleOCR(ids);
        while (model.isRecognizing())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        // One more pass delivers the change signal emitted by the last result.
        QCoreApplication::processEvents(); // the last change signal
        // For example, 2 s of CPU for 40 records gives 2 × 1000 / 40 = 50 ms per record.
        state.counters["main_ms_per_record"] = (threadCpuSeconds() - cpu) * 1000 / reading;
        state.PauseTiming();
        // Pending saves are flushed with timing paused, before the fixture is destroyed.
        model.flushSaves();
        state.ResumeTiming();
    }
}

} // namespace

// Runs 10,000 records, one iteration per repetition, over three repetitions.
BENCHMARK(BM_RecognitionResultsWithManyRecords)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1)
    ->Repetitions(3)->UseRealTime();
BENCHMARK(BM_ImportThroughModel)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_RecognitionThroughModel)->Arg(30)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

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
