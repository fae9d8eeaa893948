/*
 * Benchmarks text recognition on screenshots drawn at start-up. It covers the calling thread's
 * engine, the queued recogniser with one, two or four engines, the row finder that picks a reading
 * size, and the tesseract command-line program on the same dense page. main draws the images into
 * a temporary directory and fills the global paths before any benchmark runs. Benchmarks append
 * their seconds to global vectors, which main reads after the runs to print medians and ratios.
 * When the process may use fewer cores than the machine has, the command is pinned to the first
 * allowed core.
 */
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFont>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "OCR/TextRowFinder.h"
#include "OCR/VisionTextRecognizer.h"

using namespace Lumio;

namespace {

// A busy work screen: title bar, a sidebar of folders, a table of tasks and a
// column of chat messages, all in 13 to 15 pixel text as screens show it.
QImage denseScreenshot()
{
    // A full HD page whose three columns share rows 24 pixels apart from baseline 80, so the
    // fortieth row sits at 80 + 39 × 24 = 1016.
    QImage image(1920, 1080, QImage::Format_RGB32);
    image.fill(QColor(250, 250, 250));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(15);
    painter.setFont(font);
    // A 40-pixel dark title bar with white text; the pen goes back to near-black for everything
    // after it.
    painter.fillRect(0, 0, 1920, 40, QColor(40, 60, 90));
    painter.setPen(Qt::white);
    painter.drawText(20, 27, QStringLiteral("Notulen Rapat Koordinasi Mingguan - Senin, 5 Mei 2025 - Ruang Rapat Lantai 3"));
    painter.setPen(QColor(30, 30, 30));
    const QStringList folders{QStringLiteral("Kotak Masuk"), QStringLiteral("Terkirim"), QStringLiteral("Draf"),
                              QStringLiteral("Arsip Proyek"), QStringLiteral("Laporan Bulanan"),
                              QStringLiteral("Keuangan"), QStringLiteral("Sumber Daya Manusia")};
    // Seven folder names repeat with a running number from 1 to 40: i = 7 draws "Kotak Masuk 8".
    for (int i = 0; i < 40; ++i)
        painter.drawText(20, 80 + i * 24, folders.at(i % folders.size()) + QStringLiteral(" %1").arg(i + 1));
    // Dividers at x = 300 and x = 1200 split sidebar, table and chat. The table draws number,
    // task, date and status at x = 320, 370, 900 and 1040.
    painter.drawLine(300, 40, 300, 1080);
    const QStringList tasks{QStringLiteral("Menyusun laporan kegiatan harian tim lapangan"),
                            QStringLiteral("Review dokumen anggaran tahun 2025 bersama keuangan"),
                            QStringLiteral("Update the project timeline for the next sprint"),
                            QStringLiteral("Koordinasi jadwal pelatihan pegawai baru"),
                            QStringLiteral("Prepare slides for the quarterly business review"),
                            QStringLiteral("Verifikasi data absensi dan lembur bulan April")};
    for (int i = 0; i < 40; ++i) {
        const int y = 80 + i * 24;
        painter.drawText(320, y, QStringLiteral("%1.").arg(i + 1));
        painter.drawText(370, y, tasks.at(i % tasks.size()));
        // Dates cycle through 28 zero-padded days: i = 30 writes "03/05/2025".
        painter.drawText(900, y, QStringLiteral("%1/05/2025").arg(1 + i % 28, 2, 10, QLatin1Char('0')));
        // Every third row, starting with the first, reads Selesai.
        painter.drawText(1040, y, i % 3 == 0 ? QStringLiteral("Selesai") : QStringLiteral("Dalam proses"));
    }
    painter.drawLine(1200, 40, 1200, 1080);
    const QStringList chat{QStringLiteral("Budi: Baik, saya kirim draf laporannya sore ini."),
                           QStringLiteral("Sari: Meeting selanjutnya hari Kamis jam 10:00."),
                           QStringLiteral("Andi: Please check the shared folder before Friday."),
                           QStringLiteral("Rina: Terima kasih, sudah saya perbarui datanya.")};
    for (int i = 0; i < 40; ++i)
        painter.drawText(1220, 80 + i * 24, chat.at(i % chat.size()));
    return image;
}

// An everyday screen: a document in 14-pixel text with a sidebar, drawn at
// scale times its size (2 for a 2x display).
QImage everydayScreenshot(int scale, int variant = 0)
{
    // Every coordinate and the font size are multiplied by scale, so the 2x image is the 1x layout
    // doubled, 2880 by 1800.
    QImage image(1440 * scale, 900 * scale, QImage::Format_RGB32);
    image.fill(QColor(252, 252, 252));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(14 * scale);
    painter.setFont(font);
    painter.setPen(QColor(30, 30, 30));
    const QStringList lines{QStringLiteral("Rapat koordinasi anggaran bersama tim keuangan dan perencanaan"),
                            QStringLiteral("Update the project timeline for the next sprint review"),
                            QStringLiteral("Verifikasi data absensi dan lembur pegawai bulan April 2025"),
                            QStringLiteral("Menyusun laporan kegiatan harian tim lapangan wilayah timur")};
    for (int i = 0; i < 26; ++i) {
        painter.drawText(30 * scale, (50 + i * 32) * scale, QStringLiteral("Folder %1").arg(i + 1));
        // variant rotates which of the four lines each row starts from: with variant 1 the first
        // row shows the second line, so the batch images differ from one another.
        painter.drawText(260 * scale, (50 + i * 32) * scale, lines.at((i + variant) % lines.size()));
    }
    return image;
}

// Paths of the images main draws; they are set before any benchmark runs and live in main's
// temporary directory.
QString g_imagePath;
QString g_screen1xPath;
QString g_screen2xPath;
QStringList g_batch;
// Seconds per read, appended across iterations and repetitions and turned into medians by main
// after all benchmarks. This one is filled by BM_RecognizeDenseScreenshot. The next is filled only
// by the two-engine run of BM_RecognizeDensePageEngines, and the third by BM_TesseractCommandLine.
std::vector<double> g_engineSeconds;
std::vector<double> g_twoEngineSeconds;
std::vector<double> g_programSeconds;
// Of the read beside the command, iteration by iteration.
std::vector<double> g_pairedOurSeconds;
// Pushed in the same iteration as g_pairedOurSeconds, so equal indices form one pair.
std::vector<double> g_pairedProgramSeconds;
// The core the command runs on when the benchmark is started on a few cores
// (taskset -c a,b): the first of them; -1 when it may use every core.
int g_programCore = -1;

QByteArray machineLoad()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    // Returns the load averages as the file gives them, or "?" when it cannot be opened; main
    // prints them before and after the runs.
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray("?");
}

// Waits for a read in an event loop, as the window's thread does: waiting on
// the future itself would run a read that has not started on this thread,
// with an engine of its own, beside the recogniser's.
template<typename T>
void waitFor(const QFuture<T> &future)
{
    // Connecting before setFuture lets the loop quit on the finished signal; a future that has
    // already finished skips the loop altogether.
    QFutureWatcher<T> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcher<T>::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(future);
    if (!future.isFinished())
        loop.exec();
}

// Every engine of the recogniser reads once, loading its models.
void warmEngines(VisionTextRecognizer &recognizer, const QString &path)
{
    QList<QFuture<RecognitionResult>> warm;
    // One read per engine is queued before any wait.
    for (int i = 0; i < recognizer.parallelism(); ++i)
        warm.append(recognizer.recognizeLines(path));
    for (const QFuture<RecognitionResult> &future : std::as_const(warm))
        waitFor(future);
}

double threadCpuSeconds()
{
    // CPU time of the calling thread alone: 2 s and 500,000,000 ns give 2.5.
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// CPU time of every thread of this process, or of the child processes
// waited for.
double processCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

double childrenCpuSeconds()
{
    // Counts user plus system time of children that have ended and been waited for, in
    // microseconds rather than nanoseconds. A reading taken after waitForFinished therefore
    // includes the command just run.
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval &time) { return double(time.tv_sec) + double(time.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Takes a copy, so the caller's vector keeps its order. An empty vector gives 0, which main treats
// as no data, and an even count takes the upper middle: {1, 2, 3, 4} gives 3.
double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_RecognizeDenseScreenshot(benchmark::State &state)
{
    // Warm the calling thread's engine outside the timing.
    auto warm = VisionTextRecognizer::recognizeNow(g_imagePath);
    if (!warm) {
        state.SkipWithError("recognition failed");
        return;
    }
    qsizetype lineCount = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        auto lines = VisionTextRecognizer::recognizeNow(g_imagePath);
        // Each of the 5 iterations in 3 repetitions adds a sample, 15 in all, for main's
        // one-engine median.
        g_engineSeconds.push_back(double(timer.nsecsElapsed()) / 1e9);
        // -1 marks a failed read; the counter reports the last iteration only.
        lineCount = lines ? lines->size() : -1;
        benchmark::DoNotOptimize(lineCount);
    }
    state.counters["lines"] = double(lineCount);
}
// Reporting each repetition as well as the aggregates shows the spread between the three runs.
BENCHMARK(BM_RecognizeDenseScreenshot)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3)
    ->ReportAggregatesOnly(false)->UseRealTime();

// The dense page through the queue's recogniser with n engines, all warm:
// one lays the page out, every free one reads its lines.
void BM_RecognizeDensePageEngines(benchmark::State &state)
{
    // Creates range(0) engines, warmed on the 1x screen rather than on the dense page timed below.
    VisionTextRecognizer recognizer(int(state.range(0)));
    warmEngines(recognizer, g_screen1xPath);
    qsizetype lineCount = 0;
    double cpu = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // Process CPU time covers every engine thread, so cpu_ms can exceed wall time when engines
        // read in parallel: 5 iterations with 4 s of CPU give 800 ms.
        const double cpuBefore = processCpuSeconds();
        QFuture<RecognitionResult> reading = recognizer.recognizeLines(g_imagePath);
        waitFor(reading);
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        cpu += processCpuSeconds() - cpuBefore;
        // With UseManualTime only the read and the wait count; fetching the result afterwards
        // stays outside the timing.
        state.SetIterationTime(seconds);
        if (state.range(0) == 2)
            g_twoEngineSeconds.push_back(seconds);
        const RecognitionResult lines = reading.result();
        lineCount = lines ? lines->size() : -1;
    }
    state.counters["lines"] = double(lineCount);
    state.counters["cpu_ms"] = cpu * 1000 / double(state.iterations()); // all engines together
}
BENCHMARK(BM_RecognizeDensePageEngines)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(5)
    ->Repetitions(3)->UseManualTime();

// The size choice alone: rows of letters found on a 1x and a 2x screen.
void BM_FindTextRows(benchmark::State &state)
{
    // The conversion to grey happens once, outside the timing, so only find() is measured.
    const QImage grey = QImage(state.range(0) == 2 ? g_screen2xPath : g_screen1xPath)
                            .convertToFormat(QImage::Format_Grayscale8);
    qsizetype rows = 0;
    for (auto _ : state) {
        rows = TextRowFinder::find(grey).size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_FindTextRows)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// A 2x screen and its 1x twin, read as the size choice decides and at full
// size: CPU time of the reading thread.
void BM_RecognizeScreenScale(benchmark::State &state)
{
    const bool twice = state.range(0) == 2;
    // chosen 1 reads at the size the text height decides, 0 at full size. ArgsProduct makes four
    // runs: scale 1 or 2, each with chosen 0 or 1.
    const bool chosen = state.range(1) == 1;
    const QString path = twice ? g_screen2xPath : g_screen1xPath;
    // Warms the calling thread's engine on the 1x screen, whichever image is timed.
    const auto load = VisionTextRecognizer::recognizeNow(g_screen1xPath); // warm
    benchmark::DoNotOptimize(load);
    QImage image(path);
    qsizetype words = 0;
    for (auto _ : state) {
        const double cpu = threadCpuSeconds();
        auto lines = VisionTextRecognizer::recognizeImage(
            image, chosen ? VisionTextRecognizer::Scale::byTextHeight : VisionTextRecognizer::Scale::full);
        // Overwritten on each iteration; with Iterations(1) it holds the one read's cost.
        state.counters["cpu_ms"] = (threadCpuSeconds() - cpu) * 1000;
        // Words are the joined text split on spaces: an empty text still counts as 1, and a failed
        // read gives -1.
        words = lines ? VisionTextRecognizer::joined(*lines).split(u' ').size() : -1;
    }
    state.counters["words"] = double(words);
}
BENCHMARK(BM_RecognizeScreenScale)->ArgsProduct({{1, 2}, {0, 1}})->ArgNames({"scale", "chosen"})
    ->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();

// A batch of 30 screenshots through the queue's recogniser with n engines,
// warm; screenshots per second.
void BM_RecognizeBatch(benchmark::State &state)
{
    VisionTextRecognizer recognizer(int(state.range(0)));
    warmEngines(recognizer, g_batch.first());
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QList<QFuture<RecognitionResult>> all;
        // All 30 reads are queued before the first wait.
        for (const QString &path : std::as_const(g_batch))
            all.append(recognizer.recognizeLines(path));
        for (const QFuture<RecognitionResult> &future : std::as_const(all))
            waitFor(future);
        // Rate of the whole batch: 30 screenshots in 6 s give 5.
        state.counters["shots_per_s"] = double(g_batch.size()) / (double(timer.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_RecognizeBatch)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The command-line program on the dense page with our languages, limited to
// one thread (on one core when the benchmark runs on a few): its seconds.
double runCommand(const QString &program)
{
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    // OMP_THREAD_LIMIT, an OpenMP setting, caps the child at one thread; the rest of the
    // environment is passed on.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("OMP_THREAD_LIMIT"), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    if (g_programCore >= 0) {
        // Runs in the child before the program starts and pins it to the chosen core; the lambda
        // captures nothing and reads the global.
        process.setChildProcessModifier([] {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(g_programCore, &one);
            sched_setaffinity(0, sizeof(one), &one);
        });
    }
    const QString languages = VisionTextRecognizer::languagesFor({QStringLiteral("ind"), QStringLiteral("eng")});
    // The page text goes to stdout in the languages languagesFor builds from ind and eng. The
    // output is read and discarded once the process ends, and the time includes starting the
    // process.
    process.start(program, {g_imagePath, QStringLiteral("stdout"), QStringLiteral("-l"), languages,
                            QStringLiteral("--oem"), QStringLiteral("1"), QStringLiteral("--dpi"), QStringLiteral("96")});
    // -1 waits with no time limit.
    process.waitForFinished(-1);
    benchmark::DoNotOptimize(process.readAllStandardOutput());
    return double(timer.nsecsElapsed()) / 1e9;
}

void BM_TesseractCommandLine(benchmark::State &state)
{
    // Searches PATH; without the program the benchmark is skipped with an error.
    const QString program = QStandardPaths::findExecutable(QStringLiteral("tesseract"));
    if (program.isEmpty()) {
        state.SkipWithError("tesseract program not installed");
        return;
    }
    double cpu = 0;
    for (auto _ : state) {
        // The child's CPU time shows in the difference because runCommand waits for the child to
        // finish.
        const double cpuBefore = childrenCpuSeconds();
        g_programSeconds.push_back(runCommand(program));
        cpu += childrenCpuSeconds() - cpuBefore;
    }
    state.counters["cpu_ms"] = cpu * 1000 / double(state.iterations());
}
BENCHMARK(BM_TesseractCommandLine)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3)->UseRealTime();

// Our read with two warm engines and the command, one after the other on
// every iteration, so that both meet the same load on a shared machine.
void BM_DensePageBesideCommand(benchmark::State &state)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("tesseract"));
    if (program.isEmpty()) {
        state.SkipWithError("tesseract program not installed");
        return;
    }
    VisionTextRecognizer recognizer(2);
    warmEngines(recognizer, g_screen1xPath);
    // Our read and the command alternate within each iteration, so sample k of each vector meets
    // the same moment's load.
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QFuture<RecognitionResult> reading = recognizer.recognizeLines(g_imagePath);
        waitFor(reading);
        g_pairedOurSeconds.push_back(double(timer.nsecsElapsed()) / 1e9);
        g_pairedProgramSeconds.push_back(runCommand(program));
    }
    // Medians over every pair the globals hold, which with one run of 9 iterations is 9 pairs.
    state.counters["ours_ms"] = median(g_pairedOurSeconds) * 1000;
    state.counters["command_ms"] = median(g_pairedProgramSeconds) * 1000;
}
BENCHMARK(BM_DensePageBesideCommand)->Unit(benchmark::kMillisecond)->Iterations(9)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // Set before QGuiApplication is made, so painting and font loading need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The images live here, and the directory is removed when main returns. Any failed save ends
    // the program with 1 before a benchmark runs.
    QTemporaryDir dir;
    g_imagePath = dir.filePath(QStringLiteral("dense.png"));
    if (!denseScreenshot().save(g_imagePath))
        return 1;
    g_screen1xPath = dir.filePath(QStringLiteral("screen-1x.png"));
    g_screen2xPath = dir.filePath(QStringLiteral("screen-2x.png"));
    if (!everydayScreenshot(1).save(g_screen1xPath) || !everydayScreenshot(2).save(g_screen2xPath))
        return 1;
    for (int i = 0; i < 30; ++i) {
        g_batch.append(dir.filePath(QStringLiteral("batch-%1.png").arg(i)));
        if (!everydayScreenshot(1, i).save(g_batch.last()))
            return 1;
    }
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    // Applies only when the allowed set is smaller than the online cores. Under taskset -c 2,3 on
    // an 8-core machine the count is 2, and the loop stops at core 2, the lowest allowed.
    if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0 && CPU_COUNT(&allowed) < sysconf(_SC_NPROCESSORS_ONLN)) {
        for (int core = 0; core < CPU_SETSIZE && g_programCore < 0; ++core) {
            if (CPU_ISSET(core, &allowed))
                g_programCore = core;
        }
        std::printf("pinned: ours on %d cores, the command on core %d\n", CPU_COUNT(&allowed), g_programCore);
    }
    benchmark::Initialize(&argc, argv);
    std::printf("load before: %s\n", machineLoad().constData());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("load after: %s\n", machineLoad().constData());
    // A benchmark that is filtered out or skipped leaves its vector empty, giving median 0 and an
    // unprinted line.
    const double engine = median(g_engineSeconds);
    const double twoEngines = median(g_twoEngineSeconds);
    const double program = median(g_programSeconds);
    // A ratio below 1 means our read is faster: 0.8 s against 1.6 s prints 0.50.
    if (engine > 0 && program > 0)
        std::printf("median: one engine %.3f s, tesseract program %.3f s, one engine/program %.2f\n", engine, program,
                    engine / program);
    if (twoEngines > 0 && program > 0)
        std::printf("median: two engines %.3f s, two engines/program %.2f\n", twoEngines, twoEngines / program);
    const double pairedOurs = median(g_pairedOurSeconds);
    const double pairedProgram = median(g_pairedProgramSeconds);
    if (pairedOurs > 0 && pairedProgram > 0)
        std::printf("median, read in turns: two engines %.3f s, tesseract program %.3f s, two engines/program %.2f\n",
                    pairedOurs, pairedProgram, pairedOurs / pairedProgram);
    return 0;
}
