// Intake of desktop screenshots: collection, analysis with hashing, and the
// JPEG copy into a month folder. Runs pinned to one core.

#include <sched.h>

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "Platform/FileOps.h"
#include "ScreenshotImport/FileHasher.h"
#include "ScreenshotImport/ImageCompressor.h"
#include "ScreenshotImport/ScreenshotImporter.h"

using namespace Lumio;

namespace {

constexpr int screenshotCount = 100;
constexpr qint64 targetBytes = 600'000;
constexpr qint64 fallbackBytes = 950'000;

const QStringList words{
    QStringLiteral("rapat"),    QStringLiteral("koordinasi"), QStringLiteral("laporan"),  QStringLiteral("anggaran"),
    QStringLiteral("kegiatan"), QStringLiteral("monitoring"), QStringLiteral("evaluasi"), QStringLiteral("dokumen"),
    QStringLiteral("tim"),      QStringLiteral("jadwal"),     QStringLiteral("2025"),     QStringLiteral("Maret"),
    QStringLiteral("Senin"),    QStringLiteral("presentasi"), QStringLiteral("notulen"),  QStringLiteral("revisi"),
};

QString sentence(QRandomGenerator &random, int count)
{
    QStringList picked;
    for (int i = 0; i < count; ++i)
        picked.append(words.at(int(random.bounded(qsizetype(words.size())))));
    return picked.join(QLatin1Char(' '));
}

// A 2880x1800 screenshot: menu bar, a window with sidebar, text, a table,
// buttons and, in every other shot, a photo-like picture and the wallpaper;
// a photo-heavy shot has a large picture over most of the window.
QImage screenshot(int index, bool photoHeavy = false)
{
    QRandomGenerator random(quint32(index + 1));
    QImage image(2880, 1800, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(52, 84, 120));
    // Every other shot is of the whole desktop, whose photographic wallpaper
    // shows around the window; the others are window captures on a plain
    // background.
    if (index % 2 == 0) {
        QPainter wallpaper(&image);
        QLinearGradient sky(0, 0, 2880, 1800);
        sky.setColorAt(0, QColor(52, 84, 120));
        sky.setColorAt(1, QColor(190, 120, 80));
        wallpaper.fillRect(image.rect(), sky);
        wallpaper.end();
        // The grain pass runs after the wallpaper painter has ended. It shifts all three channels
        // of each of the 2880x1800 pixels by one value in [-8, 7], clamped to 0..255.
        for (int y = 0; y < image.height(); ++y) {
            // Each scan line of the ARGB32 image is read as an array of QRgb. qRgb sets alpha to
            // 255, so the premultiplied pixels stay valid.
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const int grain = int(random.bounded(16)) - 8;
                line[x] = qRgb(qBound(0, qRed(line[x]) + grain, 255), qBound(0, qGreen(line[x]) + grain, 255),
                               qBound(0, qBlue(line[x]) + grain, 255));
            }
        }
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    painter.fillRect(0, 0, 2880, 48, QColor(236, 236, 236));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(26);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // Each shot's text draws on the generator seeded from its index, so every run paints the same
    // words in the same places.
    painter.drawText(40, 34, sentence(random, 6));

    // The window shifts 10 px to the right per index modulo 7: index 9 puts it at x = 140, and x
    // stays within 120 to 180.
    const QRect window(120 + index % 7 * 10, 110, 2600, 1600);
    painter.fillRect(window, Qt::white);
    painter.fillRect(window.x(), window.y(), window.width(), 64, QColor(246, 246, 246));
    for (int i = 0; i < 3; ++i) {
        painter.setBrush(QColor::fromHsv(i * 40, 200, 230));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(window.x() + 24 + i * 36, window.y() + 22, 22, 22);
    }
    // The sidebar is 480 px wide below the 64 px title bar. Its 24 rows start 130 px below the
    // window top and step 56 px, so the last sits at 110 + 130 + 23 * 56 = 1528, inside the
    // window.
    painter.fillRect(window.x(), window.y() + 64, 480, window.height() - 64, QColor(240, 242, 245));
    painter.setPen(QColor(40, 40, 40));
    for (int row = 0; row < 24; ++row)
        painter.drawText(window.x() + 40, window.y() + 130 + row * 56, sentence(random, 2));

    const int left = window.x() + 540;
    font.setPixelSize(44);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(left, window.y() + 150, sentence(random, 4));
    font.setPixelSize(28);
    font.setBold(false);
    painter.setFont(font);
    // Each body line holds 11 to 16 words, because bounded(6) yields 0 to 5.
    for (int line = 0; line < 18; ++line)
        painter.drawText(left, window.y() + 220 + line * 42, sentence(random, 11 + int(random.bounded(6))));

    // The table is 10 rows of 48 px by 4 columns of 350 px, which makes 1400 x 480. The lines
    // drawn with <= close its bottom and right edges.
    const int tableTop = window.y() + 1000;
    painter.setPen(QColor(200, 200, 200));
    for (int row = 0; row <= 10; ++row)
        painter.drawLine(left, tableTop + row * 48, left + 1400, tableTop + row * 48);
    for (int col = 0; col <= 4; ++col)
        painter.drawLine(left + col * 350, tableTop, left + col * 350, tableTop + 480);
    painter.setPen(QColor(30, 30, 30));
    for (int row = 0; row < 10; ++row)
        for (int col = 0; col < 4; ++col)
            painter.drawText(left + col * 350 + 16, tableTop + row * 48 + 34, sentence(random, 2));

    for (int button = 0; button < 3; ++button) {
        // window.bottom() is y + height - 1, so 1709, and the buttons sit from y 1599.
        const QRect area(left + button * 260, window.bottom() - 110, 220, 64);
        painter.setBrush(button == 0 ? QColor(0, 122, 255) : QColor(230, 230, 230));
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(area, 12, 12);
        painter.setPen(button == 0 ? Qt::white : Qt::black);
        painter.drawText(area, Qt::AlignCenter, words.at(button));
    }

    // Standard shots get a small picture only when the index is a multiple of four. Photo-heavy
    // shots always get the large one.
    if (photoHeavy || index % 4 == 0) {
        // The raw grain loop below writes without bounds checks, so both rectangles must fit the
        // 2880x1800 image. The large one reaches at most x = 720 + 1999 and y = 1609, and the
        // small one x = 2779 and y = 1529.
        const QRect photo = photoHeavy ? QRect(left, window.y() + 100, 2000, 1400)
                                       : QRect(left + 1500, window.y() + 1000, 560, 420);
        QLinearGradient gradient(photo.topLeft(), photo.bottomRight());
        gradient.setColorAt(0, QColor(250, 180, 90));
        gradient.setColorAt(1, QColor(40, 90, 150));
        painter.fillRect(photo, gradient);
        // The painter is ended before the pixels are written directly, as it is in the else
        // branch.
        painter.end();
        for (int y = photo.top(); y <= photo.bottom(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = photo.left(); x <= photo.right(); ++x) {
                const int grain = int(random.bounded(24)) - 12;
                line[x] = qRgb(qBound(0, qRed(line[x]) + grain, 255), qBound(0, qGreen(line[x]) + grain, 255),
                               qBound(0, qBlue(line[x]) + grain, 255));
            }
        }
    } else {
        painter.end();
    }
    // Every pixel is opaque already, so converting to RGB32 loses nothing.
    return image.convertToFormat(QImage::Format_RGB32);
}

// Each set of PNG sources is built lazily, once per process, in its own temporary directory. main
// asks for the standard set before any benchmark runs; the photo-heavy set is built on first use,
// before BM_CompressPhotoHeavy's loop.
class Screenshots
{
public:
    static Screenshots &instance()
    {
        static Screenshots screenshots(screenshotCount, false);
        return screenshots;
    }
    static Screenshots &photoHeavy()
    {
        static Screenshots screenshots(10, true);
        return screenshots;
    }

    // Sources and copies share the temporary directory, which goes away when the static instance
    // is destroyed at exit.
    QString sources() const { return m_dir.filePath(QStringLiteral("drop")); }
    QString month() const { return m_dir.filePath(QStringLiteral("2025/03.Maret")); }
    qint64 totalBytes() const { return m_totalBytes; }

    // The month folder is emptied before each intake pass, so the copies never meet files from the
    // previous pass.
    void emptyMonth() const
    {
        QDir(month()).removeRecursively();
        QDir().mkpath(month());
    }

private:
    Screenshots(int count, bool photoHeavy)
    {
        QDir().mkpath(sources());
        for (int i = 0; i < count; ++i) {
            // The day is i % 28 + 1 and the minute is i % 60, with U+202F before AM. For example,
            // i = 30 gives "2025-03-03 at 9.30.07 AM". The pair stays unique for i below 420, so
            // all 100 names differ.
            const QString path = QDir(sources()).filePath(
                QStringLiteral("Screenshot 2025-03-%1 at 9.%2.07\u202FAM.png").arg(i % 28 + 1, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0')));
            screenshot(i, photoHeavy).save(path, "PNG");
            // This is the size of each PNG as written; source_MB divides the total by
            // screenshotCount.
            m_totalBytes += QFileInfo(path).size();
        }
    }

    QTemporaryDir m_dir;
    qint64 m_totalBytes = 0;
};

// Each pass collects the sources, then for each one analyses it, copies it as a JPEG into the
// month folder and analyses the copy. written, aboveTarget and compressed are reset per pass, so
// they report the last pass only, while files accumulates over all passes.
void BM_Intake(benchmark::State &state)
{
    Screenshots &shots = Screenshots::instance();
    FileOps ops;
    qint64 files = 0;
    qint64 written = 0;
    int aboveTarget = 0;
    int compressed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        shots.emptyMonth();
        written = 0;
        aboveTarget = 0;
        compressed = 0;
        state.ResumeTiming();

        const auto collected = ScreenshotImporter::collectFiles({shots.sources()});
        for (const QString &source : collected.supported) {
            const auto analysis = ScreenshotImporter::analyze(source, std::nullopt);
            const auto copy = ImageCompressor::copyForImport(source, shots.month(), targetBytes, fallbackBytes, ops);
            // The first failure ends the whole benchmark, not just this pass.
            if (!analysis || !copy) {
                state.SkipWithError("intake failed");
                return;
            }
            const auto copied = ScreenshotImporter::analyze(copy->path, std::nullopt);
            benchmark::DoNotOptimize(copied);
            // A copy whose analysis fails or has no size adds 0 bytes.
            written += copied ? copied->fileSize.value_or(0) : 0;
            aboveTarget += copy->exceedsTarget ? 1 : 0;
            compressed += copy->compressed ? 1 : 0;
        }
        files += collected.supported.size();
    }
    state.SetItemsProcessed(files);
    // These counters give per-screenshot means: MB of 1e6 bytes for sources and KB of 1e3 bytes
    // for copies. They divide by screenshotCount, not by the number of files collected.
    state.counters["source_MB"] = double(shots.totalBytes()) / screenshotCount / 1e6;
    state.counters["copy_KB"] = double(written) / screenshotCount / 1e3;
    state.counters["above_target"] = aboveTarget;
    state.counters["compressed"] = compressed;
}

void BM_Hash(benchmark::State &state)
{
    Screenshots &shots = Screenshots::instance();
    // The list is collected once, outside the loop, so only hashing is timed.
    const QStringList files = ScreenshotImporter::collectFiles({shots.sources()}).supported;
    qint64 count = 0;
    for (auto _ : state) {
        for (const QString &file : files)
            benchmark::DoNotOptimize(FileHasher::sha256(file));
        count += files.size();
    }
    state.SetItemsProcessed(count);
}

// Both compression benchmarks share this loop. bytes is reset each pass, so jpeg_KB is the mean
// compressed size over the last pass, and a failed compression counts as 0 bytes.
void compress(benchmark::State &state, Screenshots &shots)
{
    const QStringList files = ScreenshotImporter::collectFiles({shots.sources()}).supported;
    qint64 count = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const QString &file : files) {
            const auto compressed = ImageCompressor::compressedJPEG(file, targetBytes, fallbackBytes);
            bytes += compressed ? compressed->jpeg.size() : 0;
        }
        count += files.size();
    }
    state.SetItemsProcessed(count);
    state.counters["jpeg_KB"] = double(bytes) / double(files.size()) / 1e3;
}

void BM_Compress(benchmark::State &state)
{
    compress(state, Screenshots::instance());
}

// Most of the window is a photograph: the first encodings miss the target
// and the compressor works down its quality and size ladder.
void BM_CompressPhotoHeavy(benchmark::State &state)
{
    compress(state, Screenshots::photoHeavy());
}

} // namespace

// Each intake pass handles all 100 full-size shots, hence the few iterations. Wall time is used
// because it includes work done on threads other than the benchmark's.
BENCHMARK(BM_Intake)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_Hash)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Compress)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_CompressPhotoHeavy)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

int main(int argc, char **argv)
{
    // One core, including Qt's image worker threads.
    cpu_set_t one;
    // The affinity is set to the core this thread is on now. With pid 0 it applies to the calling
    // thread, and threads started later inherit it, which is why this runs before QGuiApplication.
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    sched_setaffinity(0, sizeof(one), &one);

    // The offscreen platform lets QGuiApplication, needed for fonts and painting text, start
    // without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The 100 standard shots are drawn and saved here, outside any timed region.
    Screenshots::instance();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
