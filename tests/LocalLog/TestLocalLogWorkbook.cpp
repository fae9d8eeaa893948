/*
 * Tests how LocalLogWorkbook turns LogRow lists into XLSXSheet values: date serials and file
 * names, the Sheet1 log with its task counts, styles, row heights, merges and links, and the PD-7
 * Autofilled sheet whose task block grows with the tasks. The last test packages both sheets with
 * XLSXPackage::build, writes the file and reads it back through openpyxl in python3, skipping when
 * that module is missing.
 */
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include "ArchiveCheck.h"
#include "LocalLog/LocalLogWorkbook.h"
#include "LocalLog/XLSXPackage.h"
#include "Platform/ResourceLocator.h"
#include "Support/TestFiles.h"
#include "Support/TestMain.h"

using namespace Lumio;
using namespace Qt::StringLiterals;

namespace LocalLogWorkbookTests {

namespace {

const QTimeZone jakarta("Asia/Jakarta");

// Builds a row at 10:00 Jakarta time on day, 14 March 2026 by default; only task and platform
// vary, and those are what the unique-task list and the counts read.
LogRow row(const QString &task, const QString &platform, QDate day = QDate(2026, 3, 14))
{
    LogRow r;
    r.date = QDateTime(day, QTime(10, 0), jakarta);
    r.platform = platform;
    r.sprint = u"Sprint 1"_s;
    r.initiative = u"Inisiatif"_s;
    r.epic = u"Epik"_s;
    r.task = task;
    r.activity = u"03-14_Rapat"_s;
    r.evidence = u"03-14 03-14_Rapat"_s;
    return r;
}

// Its name Rina Ayu returns as the cached value of the D4 formulas, and its platform P decides
// which tasks count toward D9.
LogProfile profile()
{
    return LogProfile{u"Rina Ayu"_s, u"Communications"_s, u"Senior"_s, u"Squad A"_s, u"P"_s};
}

// Column letter and style of every cell of a row.
QStringList layout(const XLSXSheet &sheet, int r)
{
    QStringList cells;
    for (const XLSXCell &cell : sheet.rows.value(r))
        cells.append(cell.column + QString::number(cell.style));
    return cells;
}

// Takes the first character of ref as the column and the rest as the row, so D10 means row 10,
// column D. Null when the row or cell is absent; the tests dereference it directly.
const XLSXCell *cellAt(const XLSXSheet &sheet, const QString &ref)
{
    const auto row = sheet.rows.constFind(ref.mid(1).toInt());
    if (row == sheet.rows.constEnd())
        return nullptr;
    for (const XLSXCell &cell : *row) {
        if (cell.column == ref.left(1))
            return &cell;
    }
    return nullptr;
}

// Reads the workbook back with openpyxl: sheet names, every non-empty cell
// (value, type), merges and hyperlinks.
const char *readBack = R"PY(
import json, sys, datetime, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
out = {"sheets": book.sheetnames}
for sheet in book.worksheets:
    cells = {}
    for row in sheet.iter_rows():
        for c in row:
            if c.value is None:
                continue
            v = c.value
            if isinstance(v, (datetime.datetime, datetime.date)):
                v = v.strftime("%Y-%m-%d")
            cells[c.coordinate] = [v, c.data_type, c.number_format]
    out[sheet.title] = {
        "cells": cells,
        "merges": sorted(str(m) for m in sheet.merged_cells.ranges),
        "links": {c.coordinate: c.hyperlink.target for row in sheet.iter_rows() for c in row if c.hyperlink},
        "maxRow": sheet.max_row,
    }
print(json.dumps(out))
)PY";

} // namespace

class TestLocalLogWorkbook : public QObject
{
    Q_OBJECT

private slots:
    void serial_data()
    {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<double>("serial");
        // The time of day is dropped: any time on 1 January 2024 gives 45292, 31 January gives
        // 45292 + 30 = 45322, and 30 December 1899 is day 0.
        QTest::newRow("new year just after midnight") << QDateTime(QDate(2024, 1, 1), QTime(0, 30), jakarta) << 45292.0;
        QTest::newRow("new year late evening") << QDateTime(QDate(2024, 1, 1), QTime(23, 30), jakarta) << 45292.0;
        QTest::newRow("31 January 23:30 local, 16:30 UTC")
            << QDateTime(QDate(2024, 1, 31), QTime(23, 30), jakarta) << 45322.0;
        QTest::newRow("day zero") << QDateTime(QDate(1899, 12, 30), QTime(12, 0), jakarta) << 0.0;
    }
    void serial()
    {
        QFETCH(QDateTime, moment);
        QFETCH(double, serial);
        QCOMPARE(LocalLogWorkbook::serial(moment, jakarta), serial);
    }

    void filename_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        // Blank names, or names of only spaces and dots, become Tanpa Nama; a slash becomes a
        // hyphen.
        QTest::newRow("empty") << QString() << u"Log Aktivitas Harian Individu - Tanpa Nama - Maret - 2026.xlsx"_s;
        QTest::newRow("dots only") << u" .. "_s << u"Log Aktivitas Harian Individu - Tanpa Nama - Maret - 2026.xlsx"_s;
        QTest::newRow("slash cleaned") << u"Rina/Ayu"_s << u"Log Aktivitas Harian Individu - Rina-Ayu - Maret - 2026.xlsx"_s;
    }
    void filename()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(LocalLogWorkbook::filename(name, ReportPeriod(2026, 3)), expected);
    }

    void distinctTasksAndCounts()
    {
        // Rows with tasks Sakit, Cuti Sakit, Cuti Sakit Surat Dokter, Cuti Personal or no task are
        // left out; Rapat on Q is dropped as a repeat of Rapat on P while rapat stays, so repeats
        // match exact text and keep the first row's platform.
        const QList<LogRow> rows{row(u"Rapat"_s, u"P"_s), row(u"Sakit"_s, u"P"_s),         row(u"Rapat"_s, u"Q"_s),
                                 row(u"rapat"_s, u"P"_s), row(u"Cuti Sakit Surat Dokter"_s, u"Q"_s), row(QString(), u"Q"_s),
                                 row(u"Rilis"_s, u"Q"_s), row(u"Cuti Personal"_s, u"P"_s), row(u"Cuti Sakit"_s, u"P"_s)};
        const QList<LocalLogWorkbook::TaskPlatform> expected{{u"Rapat"_s, u"P"_s}, {u"rapat"_s, u"P"_s}, {u"Rilis"_s, u"Q"_s}};
        QCOMPARE(LocalLogWorkbook::uniqueTasks(rows), expected);
        // D9 counts the unique tasks on the profile's platform and D10 the rest: with P that is
        // Rapat and rapat against Rilis, 2 and 1; with Z none match, 0 and 3.
        const XLSXSheet sheet = LocalLogWorkbook::logSheet(profile(), ReportPeriod(2026, 3), rows, jakarta);
        QCOMPARE(cellAt(sheet, u"D9"_s)->value, XLSXValue::number(2));
        QCOMPARE(cellAt(sheet, u"D10"_s)->value, XLSXValue::number(1));
        LogProfile other = profile();
        other.platform = u"Z"_s;
        const XLSXSheet none = LocalLogWorkbook::logSheet(other, ReportPeriod(2026, 3), rows, jakarta);
        QCOMPARE(cellAt(none, u"D9"_s)->value, XLSXValue::number(0));
        QCOMPARE(cellAt(none, u"D10"_s)->value, XLSXValue::number(3));
    }

    void logSheetWithoutRows()
    {
        // With no rows the sheet still has rows 1 to 19; the closing block begins at row 13, with
        // its name formula at B19 pointing at D4.
        const XLSXSheet sheet = LocalLogWorkbook::logSheet(profile(), ReportPeriod(2026, 3), {}, jakarta);
        QCOMPARE(sheet.name, u"Sheet1"_s);
        QCOMPARE(sheet.rows.lastKey(), 19);
        QCOMPARE(sheet.rows.size(), 19);
        QCOMPARE(cellAt(sheet, u"D9"_s)->value, XLSXValue::number(0));
        QVERIFY(sheet.rowHeights.isEmpty());
        QVERIFY(sheet.hyperlinks.isEmpty());
        QCOMPARE(sheet.merges.mid(sheet.merges.size() - 2), (QStringList{u"B14:D18"_s, u"B19:D19"_s}));
        QCOMPARE(cellAt(sheet, u"D7"_s)->value, XLSXValue::text(u"Maret"_s));
        QCOMPARE(cellAt(sheet, u"B19"_s)->value, XLSXValue::formula(u"D4"_s, u"Rina Ayu"_s));
        QCOMPARE(layout(sheet, 13), (QStringList{u"A2"_s, u"B36"_s, u"C37"_s, u"D38"_s, u"E39"_s, u"F39"_s, u"G39"_s,
                                                 u"H39"_s, u"I39"_s, u"J2"_s, u"K3"_s}));
        QCOMPARE(layout(sheet, 16), (QStringList{u"A2"_s, u"B47"_s, u"D48"_s, u"E2"_s, u"F2"_s, u"G2"_s, u"H2"_s,
                                                 u"I2"_s, u"J2"_s, u"K3"_s}));
    }

    void logSheetDataRows()
    {
        // Row 0 is dated 2 March and the others 14 March; only rows 0 and 2 get links, and row 1's
        // 300-character activity forces wrapping.
        QList<LogRow> rows{row(u"Rapat"_s, u"P"_s, QDate(2026, 3, 2)), row(u"Rilis"_s, u"P"_s), row(u"Uji"_s, u"Q"_s)};
        rows[0].evidenceLink = u"https://drive.google.com/file/d/abc/view"_s;
        rows[2].evidenceLink = u"file:///tmp/b.png"_s;
        rows[1].activity = QString(300, u'x');
        const XLSXSheet sheet = LocalLogWorkbook::logSheet(profile(), ReportPeriod(2026, 3), rows, jakarta);
        // A first data row has its own styles; data fill rows 13 to 15 and push the closing block
        // and its merges three rows down.
        QCOMPARE(layout(sheet, 13), (QStringList{u"A2"_s, u"B31"_s, u"C32"_s, u"D34"_s, u"E32"_s, u"F32"_s, u"G32"_s,
                                                 u"H32"_s, u"I32"_s, u"J2"_s, u"K3"_s}));
        QCOMPARE(layout(sheet, 14), layout(sheet, 16)); // later data rows look like the closing block's first row
        // Traced: 1 January 2026 is 45292 + 366 + 365 = 46023, plus 31 + 28 days reaches 1 March
        // at 46082, plus one day.
        QCOMPARE(cellAt(sheet, u"B13"_s)->value, XLSXValue::number(46083)); // 2 March 2026
        QCOMPARE(sheet.hyperlinks, (QList<XLSXSheet::Hyperlink>{{u"I13"_s, *rows[0].evidenceLink}, {u"I15"_s, *rows[2].evidenceLink}}));
        QCOMPARE(sheet.rowHeights.keys(), (QList<int>{13, 14, 15}));
        QCOMPARE(sheet.rowHeights[13], 19.5);
        QVERIFY(sheet.rowHeights[14] > 100); // the long activity wraps
        QCOMPARE(sheet.merges.mid(sheet.merges.size() - 2), (QStringList{u"B17:D21"_s, u"B22:D22"_s}));
        QVERIFY(sheet.relsXML()->contains(u"Id=\"rIdL2\""_s));
    }

    void pd7Sheet_data()
    {
        QTest::addColumn<int>("tasks");
        QTest::addColumn<int>("lastTaskRow");
        // The task block starts at row 11 and keeps at least 31 rows, to 41; 40 tasks run it to
        // 50.
        QTest::newRow("no tasks keeps 31 rows") << 0 << 41;
        QTest::newRow("40 tasks") << 40 << 50;
    }
    void pd7Sheet()
    {
        QFETCH(int, tasks);
        QFETCH(int, lastTaskRow);
        QList<LogRow> rows;
        for (int i = 0; i < tasks; ++i)
            rows.append(row(u"Task %1"_s.arg(i), u"P"_s));
        const XLSXSheet sheet = LocalLogWorkbook::pd7Sheet(profile(), ReportPeriod(2026, 3), rows);
        QCOMPARE(sheet.name, u"PD-7 Autofilled"_s);
        // The closing block follows the last task row and ends 15 rows after its first.
        const int closing = lastTaskRow + 1;
        QCOMPARE(sheet.rows.lastKey(), closing + 15);
        QCOMPARE(sheet.rowHeights.size(), tasks);
        QCOMPARE(sheet.merges.last(), u"E%1:F%1"_s.arg(closing + 15));
        // 10 merges above the tasks, 3 per row from 11 to lastTaskRow, then 19 more: 10 + 93 + 19
        // = 122 with no tasks, 10 + 120 + 19 = 149 with 40.
        QCOMPARE(sheet.merges.size(), 10 + 3 * (lastTaskRow - 10) + 3 + 16);
        QCOMPARE(sheet.rows[27].first().style, 17);
        QCOMPARE(sheet.rows[28].first().style, 13);
        // Header cells are formulas into Sheet1 cached with the values shown there, so they hold
        // only while the log sheet keeps that name.
        QCOMPARE(cellAt(sheet, u"C4"_s)->value, XLSXValue::formula(u"Sheet1!D4"_s, u"Rina Ayu"_s));
        QCOMPARE(cellAt(sheet, u"C7"_s)->value, XLSXValue::formula(u"Sheet1!D7"_s, u"Maret"_s));
        QCOMPARE(cellAt(sheet, u"B%1"_s.arg(closing + 6))->value, XLSXValue::formula(u"C4"_s, u"Rina Ayu"_s));
        const XLSXValue firstTask = tasks ? XLSXValue::text(u"Task 0"_s) : XLSXValue::empty();
        QCOMPARE(cellAt(sheet, u"C11"_s)->value, firstTask);
        QCOMPARE(cellAt(sheet, u"C11"_s)->style, 16);
        QCOMPARE(cellAt(sheet, u"C12"_s)->style, 40);
    }

    // The written workbook read back by another program, cell by cell, with
    // hostile texts in it; its numbers are written the same in any locale.
    void workbookReadsBackCellByCell()
    {
        // Under the Indonesian default, locale-aware number text uses a comma for decimals;
        // building here checks that the package's numbers ignore the locale. The default is reset
        // before any check can fail, so it cannot leak into later tests.
        QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia));
        // A leading = or @, XML markup characters, quotes and an emoji needing a surrogate pair;
        // the second row is dated 20 March.
        QList<LogRow> rows{row(u"=1+1"_s, u"P"_s), row(u"Tugas & <uji> \"kutip\" \U0001F600"_s, u"P"_s, QDate(2026, 3, 20))};
        rows[0].activity = u"@SUM(A1)\tx"_s;
        rows[0].evidenceLink = u"https://drive.google.com/drive/search?q=a%26b"_s;
        // U+0001, U+0008 and a lone high surrogate cannot be written in XML; the read-back expects
        // ctlend! once they are gone.
        rows[1].initiative = u"ctl\u0001\u0008end"_s + QChar(0xD800) + u"!"_s;
        const ResourceLocator resources;
        const auto styles = resources.read(u"LogTemplateStyles"_s, u"xml"_s);
        const auto theme = resources.read(u"LogTemplateTheme"_s, u"xml"_s);
        QVERIFY(styles && theme);
        const auto bytes = XLSXPackage::build({LocalLogWorkbook::logSheet(profile(), ReportPeriod(2026, 3), rows, jakarta),
                                               LocalLogWorkbook::pd7Sheet(profile(), ReportPeriod(2026, 3), rows)},
                                              QString::fromUtf8(*styles), QString::fromUtf8(*theme));
        QLocale::setDefault(QLocale::c());
        QVERIFY(bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"log.xlsx"_s);
        QVERIFY(Test::writeFile(path, *bytes));

        // The probe imports openpyxl and skips the rest when that fails; building and writing the
        // file are still checked.
        if (Test::runTool(u"/usr/bin/python3"_s, {u"-c"_s, u"import openpyxl"_s}).exitCode != 0)
            QSKIP("python3-openpyxl is not installed");
        const QJsonObject book = Test::runPython(readBack, {path}).object();
        QCOMPARE(book.value(u"sheets"_s).toArray(), (QJsonArray{u"Sheet1"_s, u"PD-7 Autofilled"_s}));
        const QJsonObject log = book.value(u"Sheet1"_s).toObject();
        const QJsonObject cells = log.value(u"cells"_s).toObject();
        const auto cell = [&cells](const QString &ref) { return cells.value(ref).toArray(); };
        QCOMPARE(cell(u"B13"_s), (QJsonArray{u"2026-03-14"_s, u"d"_s, u"dd/mm/yyyy"_s}));
        QCOMPARE(cell(u"B14"_s).at(0), u"2026-03-20"_s);
        QCOMPARE(cell(u"G13"_s), (QJsonArray{u"=1+1"_s, u"s"_s, u"General"_s})); // text, not a formula
        QCOMPARE(cell(u"H13"_s).at(0), u"@SUM(A1)\tx"_s);
        QCOMPARE(cell(u"G14"_s).at(0), u"Tugas & <uji> \"kutip\" \U0001F600"_s);
        QCOMPARE(cell(u"E14"_s).at(0), u"ctlend!"_s); // what XML cannot carry is dropped
        QCOMPARE(cell(u"D9"_s).at(0), 2);
        QCOMPARE(cell(u"D10"_s).at(0), 0);
        QCOMPARE(cell(u"D4"_s).at(0), u"Rina Ayu"_s);
        // Two data rows, 13 and 14, put the closing merge at B16:D20 and the name formula at B21,
        // two rows below the empty sheet's.
        QCOMPARE(cell(u"B21"_s), (QJsonArray{u"=D4"_s, u"f"_s, u"General"_s}));
        QCOMPARE(log.value(u"links"_s).toObject().value(u"I13"_s), *rows[0].evidenceLink);
        QVERIFY(log.value(u"merges"_s).toArray().contains(u"B16:D20"_s));
        const QJsonObject pd7 = book.value(u"PD-7 Autofilled"_s).toObject().value(u"cells"_s).toObject();
        QCOMPARE(pd7.value(u"C4"_s).toArray().at(0), u"=Sheet1!D4"_s);
        QCOMPARE(pd7.value(u"C11"_s).toArray().at(0), u"=1+1"_s);
        QCOMPARE(pd7.value(u"C11"_s).toArray().at(1), u"s"_s);
        QCOMPARE(pd7.value(u"E12"_s).toArray().at(0), u"[Isi dengan nilai dari PD-5]"_s);
    }
};

LUMIO_TEST_GUILESS_MAIN(TestLocalLogWorkbook)

} // namespace LocalLogWorkbookTests
#include "TestLocalLogWorkbook.moc"
