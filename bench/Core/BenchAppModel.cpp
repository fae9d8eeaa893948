// Screenshots through the central model: the import of a batch, then the
// recognition of their text, each with the longest stall of the main thread.
#include <algorithm>
#include <memory>

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <QtConcurrent>

#include "CalendarIntegration/CalendarService.h"
#include "Core/AppModel.h"
#include "Core/AppSettings.h"
#include "OCR/VisionTextRecognizer.h"
#include "Persistence/ActivityStore.h"
#include "Platform/Clock.h"
#include "Platform/FileOps.h"
#include "Platform/InMemoryKeyValueStore.h"
#include "Platform/ResourceLocator.h"
#include "Recommendation/KnowledgeBase.h"

using namespace Lumio;

namespace {

// Recognition that returns at once: the import is measured without it.
class NoText final : public TextRecognizing
{
public:
    QFuture<RecognitionResult> recognizeLines(const QString &) override
    {
        return QtFuture::makeReadyFuture(RecognitionResult(QList<RecognizedLine>{}));
    }
};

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

// Measures the longest gap between ticks of a 5 ms timer on the main thread.
class StallMeter
{
public:
    StallMeter()
    {
        m_timer.setInterval(5);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this]() {
            m_longest = std::max(m_longest, m_clock.restart());
        });
        m_clock.start();
        m_timer.start();
    }
    double longestMs() const { return double(m_longest); }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
};

struct Setup
{
    QTemporaryDir root;
    SystemClock clock;
    FileOps fileOps;
    InMemoryKeyValueStore values;
    AppSettings settings{values};
    ActivityStore store{root.filePath(QStringLiteral("data")), clock, fileOps};
    ResourceLocator resources;
    std::unique_ptr<AppModel> model;

    Setup(int files, TextRecognizing &recognizer)
    {
        const QString sources = root.filePath(QStringLiteral("sumber"));
        QDir().mkpath(sources);
        for (int i = 0; i < files; ++i)
            screenshot(i).save(QDir(sources).filePath(QStringLiteral("shot%1.png").arg(i, 4, 10, QLatin1Char('0'))), "PNG");
        const QString master = root.filePath(QString::number(QDate::currentDate().year()));
        QDir().mkpath(master);
        settings.setMasterDirectoryPath(master);
        CalendarConsent consent;
        consent.load = []() { return std::optional<bool>(false); };
        consent.save = [](bool) { return Result<void>(); };
        auto calendar = std::make_unique<CalendarService>(root.filePath(QStringLiteral("kalender")),
                                                          root.filePath(QStringLiteral("tidak-ada.ics")), consent);
        std::optional<KnowledgeBase> knowledge;
        if (auto loaded = KnowledgeBase::load(resources))
            knowledge = loaded.value();
        model = std::make_unique<AppModel>(store, settings, recognizer, std::move(knowledge), clock.now(), resources,
                                           clock, fileOps, std::move(calendar));
    }

    QString sources() { return root.filePath(QStringLiteral("sumber")); }

    void runUntil(const std::function<bool()> &done)
    {
        while (!done())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
};

void BM_ImportThroughModel(benchmark::State &state)
{
    const int files = int(state.range(0));
    NoText recognizer;
    for (auto _ : state) {
        state.PauseTiming();
        Setup setup(files, recognizer);
        StallMeter stalls;
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        setup.model->importItems({setup.sources()});
        setup.runUntil([&]() { return !setup.model->isImporting(); });
        const double importMs = double(clock.elapsed());
        setup.runUntil([&]() { return !setup.model->isRecognizing() && setup.model->isSaveIdle(); });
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
        setup.model->importItems({setup.sources()});
        // The queue starts with the import's end; recognition is timed from there.
        setup.runUntil([&]() { return !setup.model->isImporting(); });
        StallMeter stalls;
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        setup.runUntil([&]() { return !setup.model->isRecognizing() && setup.model->isSaveIdle(); });
        state.counters["recognition_ms_per_file"] = double(clock.elapsed()) / files;
        state.counters["longest_stall_ms"] = stalls.longestMs();
    }
}

} // namespace

BENCHMARK(BM_ImportThroughModel)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_RecognitionThroughModel)->Arg(30)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XCTestConfigurationFilePath", "1");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
