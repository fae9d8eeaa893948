#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "OCR/VisionTextRecognizer.h"

using namespace Lumio;

namespace {

// A busy work screen: title bar, a sidebar of folders, a table of tasks and a
// column of chat messages, all in 13 to 15 pixel text as screens show it.
QImage denseScreenshot()
{
    QImage image(1920, 1080, QImage::Format_RGB32);
    image.fill(QColor(250, 250, 250));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(15);
    painter.setFont(font);
    painter.fillRect(0, 0, 1920, 40, QColor(40, 60, 90));
    painter.setPen(Qt::white);
    painter.drawText(20, 27, QStringLiteral("Notulen Rapat Koordinasi Mingguan - Senin, 5 Mei 2025 - Ruang Rapat Lantai 3"));
    painter.setPen(QColor(30, 30, 30));
    const QStringList folders{QStringLiteral("Kotak Masuk"), QStringLiteral("Terkirim"), QStringLiteral("Draf"),
                              QStringLiteral("Arsip Proyek"), QStringLiteral("Laporan Bulanan"),
                              QStringLiteral("Keuangan"), QStringLiteral("Sumber Daya Manusia")};
    for (int i = 0; i < 40; ++i)
        painter.drawText(20, 80 + i * 24, folders.at(i % folders.size()) + QStringLiteral(" %1").arg(i + 1));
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
        painter.drawText(900, y, QStringLiteral("%1/05/2025").arg(1 + i % 28, 2, 10, QLatin1Char('0')));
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

QString g_imagePath;
std::vector<double> g_engineSeconds;
std::vector<double> g_programSeconds;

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
        g_engineSeconds.push_back(double(timer.nsecsElapsed()) / 1e9);
        lineCount = lines ? lines->size() : -1;
        benchmark::DoNotOptimize(lineCount);
    }
    state.counters["lines"] = double(lineCount);
}
BENCHMARK(BM_RecognizeDenseScreenshot)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3)
    ->ReportAggregatesOnly(false)->UseRealTime();

// The command-line program on the same file and languages, median of three.
void BM_TesseractCommandLine(benchmark::State &state)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("tesseract"));
    if (program.isEmpty()) {
        state.SkipWithError("tesseract program not installed");
        return;
    }
    const QString languages = VisionTextRecognizer::languagesFor({QStringLiteral("ind"), QStringLiteral("eng")});
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QProcess process;
        process.start(program, {g_imagePath, QStringLiteral("stdout"), QStringLiteral("-l"), languages,
                                QStringLiteral("--oem"), QStringLiteral("1"), QStringLiteral("--dpi"),
                                QStringLiteral("96")});
        process.waitForFinished(-1);
        benchmark::DoNotOptimize(process.readAllStandardOutput());
        g_programSeconds.push_back(double(timer.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_TesseractCommandLine)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // The engine's OpenMP threads would otherwise fight over the cores. The
    // OpenMP runtime reads its limit when it is loaded, before main: restart
    // with the variable set.
    if (qgetenv("OMP_THREAD_LIMIT") != "1") {
        setenv("OMP_THREAD_LIMIT", "1", 1);
        execv("/proc/self/exe", argv);
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    g_imagePath = dir.filePath(QStringLiteral("dense.png"));
    if (!denseScreenshot().save(g_imagePath))
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double engine = median(g_engineSeconds);
    const double program = median(g_programSeconds);
    if (engine > 0 && program > 0)
        std::printf("median: engine %.3f s, tesseract program %.3f s, engine/program %.2f\n", engine, program,
                    engine / program);
    return 0;
}
