// The month's workbook: both sheets built from 200 log rows, packed and
// written to disk.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimeZone>

#include "LocalLog/LocalLogWorkbook.h"
#include "LocalLog/XLSXPackage.h"
#include "Platform/FileOps.h"
#include "Platform/ResourceLocator.h"

using namespace Lumio;

namespace {

// Every row shares the long platform, initiative and epic texts. The day is 1 + i % 28 at 10:00,
// and i / 100 splits 200 rows into Sprint 1 and Sprint 2.
QList<LogRow> monthRows(int count)
{
    QList<LogRow> rows;
    for (int i = 0; i < count; ++i) {
        LogRow row;
        row.date = QDateTime(QDate(2026, 3, 1 + i % 28), QTime(10, 0));
        row.platform = QStringLiteral("Layanan Publik, Pengguna, dan Diseminasi Informasi");
        row.sprint = QStringLiteral("Sprint %1").arg(1 + i / 100);
        row.initiative = QStringLiteral("Penguatan Tata Kelola Program Komunikasi Publik");
        row.epic = QStringLiteral("Koordinasi Internal dan Pelaporan");
        row.task = QStringLiteral("Task nomor %1 untuk penyusunan materi publikasi").arg(i % 60);
        row.activity = QStringLiteral("03-%1_Rapat koordinasi penyusunan materi %2").arg(1 + i % 28, 2, 10, QLatin1Char('0')).arg(i);
        // Evidence repeats the activity after its day prefix, so i = 0 gives "03-01 03-01_Rapat
        // koordinasi penyusunan materi 0".
        row.evidence = QStringLiteral("03-%1 ").arg(1 + i % 28, 2, 10, QLatin1Char('0')) + row.activity;
        row.evidenceLink = QStringLiteral("https://drive.google.com/file/d/1AbCdEfGhIjKlMnOpQrStUvWxYz%1/view").arg(i);
        rows.append(row);
    }
    return rows;
}

void BM_MonthWorkbookWritten(benchmark::State &state)
{
    const QList<LogRow> rows = monthRows(int(state.range(0)));
    // The profile's last field takes the first row's platform, so rows needs at least one entry.
    const LogProfile profile{QStringLiteral("Rina Ayu"), QStringLiteral("Communications"), QStringLiteral("Senior"),
                             QStringLiteral("Brand"), rows.first().platform};
    const ResourceLocator resources;
    QTemporaryDir dir;
    FileOps fileOps;
    const QString path = dir.filePath(QStringLiteral("log.xlsx"));
    for (auto _ : state) {
        // The export reads its templates on every run.
        const QString styles = QString::fromUtf8(*resources.read(QStringLiteral("LogTemplateStyles"), QStringLiteral("xml")));
        const QString theme = QString::fromUtf8(*resources.read(QStringLiteral("LogTemplateTheme"), QStringLiteral("xml")));
        // The period, March 2026, matches every date monthRows produces.
        const ReportPeriod period(2026, 3);
        // Only the log sheet is given a time zone; both sheets go into one package in this order.
        const auto bytes = XLSXPackage::build({LocalLogWorkbook::logSheet(profile, period, rows, QTimeZone::systemTimeZone()),
                                               LocalLogWorkbook::pd7Sheet(profile, period, rows)},
                                              styles, theme);
        // A failed build skips the write by short-circuit, and either failure marks the run as an
        // error.
        if (!bytes || !fileOps.writeAtomically(path, *bytes, FileKind::document))
            state.SkipWithError("write failed");
        benchmark::DoNotOptimize(bytes);
    }
}

} // namespace

BENCHMARK(BM_MonthWorkbookWritten)->Arg(200)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Qt sees argc and argv before benchmark::Initialize reads its own flags, and the application
    // object lives until every benchmark has run.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
