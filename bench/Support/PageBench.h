#pragma once

#include <functional>
#include <memory>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QWidget>

#include "ScreenshotImport/MonthFolders.h"
#include "Support/ModelBench.h"

namespace Lumio::Bench {

// What the page benchmarks share: the month a user works through (March
// 2026, the master folder "2026" under the fixture's root), its renamed
// screenshots, and the offscreen application the pages are drawn in.

// The fixture's master folder, set in its settings, with March's folder in
// it; answers March's folder.
inline QString marchFolder(ModelFixture &fixture)
{
    const QString master = fixture.root.filePath(QStringLiteral("2026"));
    fixture.settings.setMasterDirectoryPath(master);
    const QString folder = QDir(master).filePath(MonthFolders::canonicalName(3));
    QDir().mkpath(folder);
    return folder;
}

// count renamed screenshots of size bytes each in folder: the i-th is
// titled titleOf(i), taken on day 1 + i % days at 10.(i % 60), and named
// "03-<day>_<title>.png".
inline QList<ActivityRecord> marchShots(const QString &folder, int count, int days, int size,
                                        const std::function<QString(int)> &titleOf)
{
    QList<ActivityRecord> records;
    records.reserve(count);
    for (int i = 0; i < count; ++i) {
        const int day = 1 + i % days;
        const QString title = titleOf(i);
        const QString name = QStringLiteral("03-%1_%2.png").arg(day, 2, 10, QLatin1Char('0')).arg(title);
        records.append(renamedShot(folder, name, title, QDateTime(QDate(2026, 3, day), QTime(10, i % 60)), size, char(i)));
    }
    return records;
}

// Every event that a change left for a page: placing, layout, painting.
inline void settleView()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Words the benchmarks' titles, tasks and names are made of.
inline const QStringList &activityWords()
{
    static const QStringList words{QStringLiteral("rapat"),     QStringLiteral("koordinasi"), QStringLiteral("penyusunan"),
                                   QStringLiteral("materi"),    QStringLiteral("publikasi"),  QStringLiteral("webinar"),
                                   QStringLiteral("laporan"),   QStringLiteral("evaluasi"),   QStringLiteral("konten")};
    return words;
}

// Times making a page, showing it at size and drawing it once; the page is
// torn down outside the timing.
template <typename Make>
void timeFirstPaint(benchmark::State &state, const QSize &size, Make make)
{
    for (auto _ : state) {
        std::unique_ptr<QWidget> page = make();
        page->resize(size);
        page->show();
        benchmark::DoNotOptimize(page->grab());
        state.PauseTiming();
        page.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// main() of a page benchmark: the pages are drawn offscreen.
inline int runPageBenchmarks(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XCTestConfigurationFilePath", "1");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace Lumio::Bench
