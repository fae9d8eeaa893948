/*
 * Benchmarks the workbook export path on a synthetic 2000-row log sheet in three ways. The first
 * builds the sheet, with its fitted row heights, and packages it. The second packages a sheet
 * built beforehand. The third runs the CRC-32 checksum alone on 4 MiB. The package benchmarks pass
 * bare stylesheet and theme documents rather than reading template files.
 */
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QString>

#include "LocalLog/CRC32.h"
#include "LocalLog/XLSXPackage.h"
#include "LocalLog/XLSXSheet.h"

using namespace Lumio;
using namespace Qt::StringLiterals;

namespace {

// A log sheet of the month's shape: eleven cells a row, wrapped texts with
// fitted heights and an evidence link on every row.
XLSXSheet logSheet(int rowCount)
{
    XLSXSheet sheet;
    sheet.name = u"Sheet1"_s;
    // The widths passed to fittedHeight below match these entries: 23.0 for column 3 (C, the
    // platform) and 31.63 for columns 5 to 9 (E to I). Column 4, D, has no entry, and its sprint
    // text is fitted at 12.63.
    sheet.columns = {{2, 2, 13.38}, {3, 3, 23.0}, {5, 9, 31.63}, {11, 11, 22.25}};
    for (int i = 0; i < rowCount; ++i) {
        const int r = 13 + i;
        // The activity holds &, <, > and quotes, which XML must escape, plus a non-ASCII dash.
        // Packaging therefore has escaping and multibyte UTF-8 to write on every row.
        const QString activity = u"Rapat koordinasi sprint %1 dengan tim Platform Utama & Perbantuan – "
                                 "pembahasan <backlog> dan \"prioritas\" minggu ini"_s.arg(i % 20);
        const QString task = u"Menyusun dokumen kebutuhan fitur ekspor laporan bulanan %1"_s.arg(i % 40);
        // The day is zero-padded: i = 30 gives "2026-03-03 Rapat koordinasi sprint.png".
        const QString evidence = u"2026-03-%1 Rapat koordinasi sprint.png"_s.arg(1 + i % 28, 2, 10, QChar(u'0'));
        sheet.rows[r] = {
            {u"A"_s, 2, XLSXValue::empty()},
            {u"B"_s, 36, XLSXValue::number(46082 + i % 28)},
            {u"C"_s, 37, XLSXValue::text(u"Platform Utama"_s)},
            {u"D"_s, 38, XLSXValue::text(u"Sprint %1"_s.arg(1 + i / 100))},
            {u"E"_s, 39, XLSXValue::text(u"Transformasi layanan digital"_s)},
            {u"F"_s, 39, XLSXValue::text(u"Pelaporan aktivitas harian"_s)},
            {u"G"_s, 39, XLSXValue::text(task)},
            {u"H"_s, 39, XLSXValue::text(activity)},
            {u"I"_s, 39, XLSXValue::text(evidence)},
            {u"J"_s, 2, XLSXValue::empty()},
            {u"K"_s, 3, XLSXValue::empty()},
        };
        sheet.rowHeights[r] = XLSXSheet::fittedHeight({{u"Platform Utama"_s, 23.0},
                                                       {u"Sprint 1"_s, 12.63},
                                                       {u"Transformasi layanan digital"_s, 31.63},
                                                       {u"Pelaporan aktivitas harian"_s, 31.63},
                                                       {task, 31.63},
                                                       {activity, 31.63},
                                                       {evidence, 31.63}},
                                                      15.75);
        sheet.hyperlinks.append({u"I%1"_s.arg(r), u"https://drive.google.com/file/d/%1/view"_s.arg(i)});
    }
    sheet.merges = {u"B3:I3"_s, u"B4:C4"_s, u"D4:I4"_s};
    return sheet;
}

const QString Styles = u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><styleSheet "
                       "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"/>"_s;
const QString Theme = u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><a:theme "
                      "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" name=\"Lumio\"/>"_s;

// Building the sheet (with its row fitting) and packaging the workbook.
void BM_Workbook2000Rows(benchmark::State &state)
{
    // Holds the size of the last package built, reported once as the bytes counter.
    qsizetype bytes = 0;
    for (auto _ : state) {
        const XLSXSheet sheet = logSheet(2000);
        auto workbook = XLSXPackage::build({sheet}, Styles, Theme);
        bytes = workbook.value().size();
        benchmark::DoNotOptimize(workbook);
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_Workbook2000Rows)->Unit(benchmark::kMillisecond);

// Packaging alone: worksheet text, UTF-8, CRC-32 and the archive.
void BM_Package2000Rows(benchmark::State &state)
{
    // The sheet is built once, outside the timing, so only build() is measured.
    const XLSXSheet sheet = logSheet(2000);
    for (auto _ : state) {
        auto workbook = XLSXPackage::build({sheet}, Styles, Theme);
        benchmark::DoNotOptimize(workbook);
    }
}
BENCHMARK(BM_Package2000Rows)->Unit(benchmark::kMillisecond);

void BM_CRC32(benchmark::State &state)
{
    // 4 << 20 is 4,194,304 bytes, and the throughput counts that many per iteration: 10 iterations
    // count 41,943,040 bytes.
    const QByteArray data(4 << 20, 'x');
    for (auto _ : state)
        benchmark::DoNotOptimize(CRC32::checksum(data));
    state.SetBytesProcessed(int64_t(state.iterations()) * data.size());
}
BENCHMARK(BM_CRC32)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
