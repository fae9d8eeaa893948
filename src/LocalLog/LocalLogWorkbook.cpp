/*
 * Builds the two worksheets of the monthly log workbook as in-memory XLSXSheet values: cells,
 * column widths, merges, row heights and hyperlinks, with styles given only as indices.
 * SheetWriter acts as a cursor: at() picks the row, and cell() and span() append to it from left
 * to right. logSheet writes a fixed header in rows 1-12, then one row per LogRow from row 13, then
 * a footer whose rows move with the row count. pd7Sheet repeats the identity as formulas into
 * Sheet1 and lists uniqueTasks in a table padded to at least 31 rows. LogSprint::number maps a
 * date to a half-month sprint count.
 */
#include "LocalLog/LocalLogWorkbook.h"

#include <algorithm>
#include <cmath>

#include <QSet>

#include "Renaming/FileRenamer.h"

namespace Lumio {

namespace {

// Builds one sheet row by row; cells are appended in column order.
class SheetWriter
{
public:
    // Holds a reference to sheet, so the writer must not outlive it. Cells go to row 1 until at()
    // is first called.
    explicit SheetWriter(XLSXSheet &sheet) : m_sheet(sheet) {}

    SheetWriter &at(int row)
    {
        // Every later cell() and span() call lands in this row until the next at().
        m_row = row;
        m_sheet.rows[row]; // a row exists even before its first cell
        return *this;
    }
    SheetWriter &cell(char column, int style, XLSXValue value = XLSXValue::empty())
    {
        // A column is one char, so only single-letter columns A to Z can be written. The cell is
        // appended without checks, so writing a column twice gives the row two cells for it.
        m_sheet.rows[m_row].append(XLSXCell{QString(QLatin1Char(column)), style, std::move(value)});
        return *this;
    }
    // Empty cells from first to last, inclusive.
    SheetWriter &span(char first, char last, int style)
    {
        // The loop is inclusive, so span('E', 'I', s) writes five cells. A first letter past the
        // last writes nothing.
        for (char column = first; column <= last; ++column)
            cell(column, style);
        return *this;
    }

private:
    XLSXSheet &m_sheet;
    int m_row = 1;
};

// Maps month 1-12 onto list indices 0-11; for example, month 3 reads index 2.
QString monthName(const ReportPeriod &period)
{
    return ReportPeriod::monthNames().at(int(period.month()) - 1);
}

XLSXValue text(const QString &value)
{
    return XLSXValue::text(value);
}

const QSet<QString> &absenceTasks()
{
    // The empty QString is in the set, so rows with an empty task are skipped like the named
    // entries. The set is built once, on the first call.
    static const QSet<QString> tasks{QStringLiteral("Cuti Personal"), QStringLiteral("Sakit"),
                                     QStringLiteral("Cuti Sakit"), QStringLiteral("Cuti Sakit Surat Dokter"),
                                     QString()};
    return tasks;
}

} // namespace

namespace LocalLogWorkbook {

QString filename(const QString &profileName, const ReportPeriod &period)
{
    // Example: profileName "Ana" for March 2026 gives "Log Aktivitas Harian Individu - Ana - Maret
    // - 2026.xlsx", assuming sanitizeTitle leaves "Ana" unchanged.
    QString name = FileRenamer::sanitizeTitle(profileName);
    if (name.isEmpty())
        name = QStringLiteral("Tanpa Nama");
    return QStringLiteral("Log Aktivitas Harian Individu - ") + name + QStringLiteral(" - ") + monthName(period)
        + QStringLiteral(" - ") + QString::number(period.year()) + QStringLiteral(".xlsx");
}

QList<TaskPlatform> uniqueTasks(const QList<LogRow> &rows)
{
    QList<TaskPlatform> tasks;
    QSet<QString> seen;
    for (const LogRow &row : rows) {
        // Task names compare exactly, case included. Only the first row of a task is kept, so a
        // later row with the same task on another platform adds nothing.
        if (absenceTasks().contains(row.task) || seen.contains(row.task))
            continue;
        seen.insert(row.task);
        tasks.append({row.task, row.platform});
    }
    return tasks;
}

double serial(const QDateTime &moment, const QTimeZone &zone)
{
    // The day is taken after converting to zone, so one moment can give different serials in
    // different zones, and the time of day is dropped.
    const QDate day = moment.toTimeZone(zone).date();
    // Counting from 1899-12-30 reproduces the spreadsheet's 1900-system serials for dates after
    // February 1900: 1900-03-01 gives 61.
    return double(QDate(1899, 12, 30).daysTo(day));
}

XLSXSheet logSheet(const LogProfile &profile, const ReportPeriod &period, const QList<LogRow> &rows,
                   const QTimeZone &zone)
{
    XLSXSheet sheet;
    sheet.name = QStringLiteral("Sheet1");
    // Each entry is a 1-based column range with a width: B, C, E to I, and K. Other columns keep
    // the default width.
    sheet.columns = {{2, 2, 13.38}, {3, 3, 23.0}, {5, 9, 31.63}, {11, 11, 22.25}};
    SheetWriter w(sheet);

    w.at(1).span('A', 'C', 1).span('D', 'J', 2).cell('K', 3);
    w.at(2).cell('A', 2).span('B', 'I', 4).cell('J', 2).cell('K', 3);
    // B3 holds the title and is merged across B3:I3 in the merge list below.
    w.at(3).cell('A', 5).cell('B', 6, text(QStringLiteral("Dokumen Log Aktivitas Harian Individu"))).span('C', 'H', 7);
    w.cell('I', 8).cell('J', 2).cell('K', 3);
    // Identity rows 4 to 8: the label goes in B (merged B:C), and the value goes in D (merged
    // D:I).
    const struct
    {
        const char16_t *label;
        int style;
        QString value;
    } identity[] = {{u"Nama Tenaga Ahli", 9, profile.name},
                    {u"Rumpun", 14, profile.rumpun},
                    {u"Level", 9, profile.level},
                    {u"Bulan", 9, monthName(period)},
                    {u"Squad", 9, profile.squad}};
    // The bound 5 matches the number of entries in identity.
    for (int i = 0; i < 5; ++i) {
        const int r = 4 + i;
        w.at(r).cell('A', 5).cell('B', identity[i].style, text(QString::fromUtf16(identity[i].label))).cell('C', 8);
        // Only row 8, the last identity row, gets style 2 in J instead of 12.
        w.cell('D', 10, text(identity[i].value)).span('E', 'H', 7).cell('I', 8).cell('J', r == 8 ? 2 : 12).cell('K', 3);
    }

    const QList<TaskPlatform> tasks = uniqueTasks(rows);
    // A task counts as main only when its platform equals profile.platform exactly, and every
    // other task is counted as assisting. Example: tasks on P, Q, P with profile platform P give 2
    // and 1.
    const auto mainCount = std::count_if(tasks.cbegin(), tasks.cend(),
                                         [&profile](const TaskPlatform &t) { return t.platform == profile.platform; });
    const double counts[] = {double(mainCount), double(tasks.size() - mainCount)};
    const char16_t *countLabels[] = {u"Jumlah Task Platform Utama", u"Jumlah Task Platform Perbantuan"};
    for (int i = 0; i < 2; ++i) {
        w.at(9 + i).cell('A', 2).cell('B', 18, text(QString::fromUtf16(countLabels[i]))).cell('C', 8);
        w.cell('D', 20, XLSXValue::number(counts[i])).span('E', 'H', 21).cell('I', 22).cell('J', 2).cell('K', 3);
    }
    w.at(11).cell('A', 2).cell('B', 24).span('C', 'I', 7).cell('J', 2).cell('K', 3);
    // Row 12 holds the column headings, so the data rows start at row 13.
    w.at(12).cell('A', 5).cell('B', 25, text(QStringLiteral("Tanggal"))).cell('C', 26, text(QStringLiteral("Nama Platform")));
    w.cell('D', 26, text(QStringLiteral("Sprint"))).cell('E', 26, text(QStringLiteral("Inisiatif")));
    w.cell('F', 26, text(QStringLiteral("EPIC"))).cell('G', 28, text(QStringLiteral("Task")));
    w.cell('H', 25, text(QStringLiteral("Log Aktivitas"))).cell('I', 29, text(QStringLiteral("Bukti Log")));
    w.cell('J', 2).cell('K', 3);

    // Row i goes to sheet row 13 + i. The first data row uses its own style set (31, 32, 34), and
    // the later rows use 36 to 39.
    for (int i = 0; i < rows.size(); ++i) {
        const LogRow &row = rows[i];
        const int r = 13 + i;
        const bool first = i == 0;
        const int textStyle = first ? 32 : 39;
        // The date is stored as a serial number, so how it is shown depends on style 31 or 36.
        w.at(r).cell('A', 2).cell('B', first ? 31 : 36, XLSXValue::number(serial(row.date, zone)));
        w.cell('C', first ? 32 : 37, text(row.platform)).cell('D', first ? 34 : 38, text(row.sprint));
        w.cell('E', textStyle, text(row.initiative)).cell('F', textStyle, text(row.epic));
        w.cell('G', textStyle, text(row.task)).cell('H', textStyle, text(row.activity));
        w.cell('I', textStyle, text(row.evidence)).cell('J', 2).cell('K', 3);
        // The link is attached to the evidence cell I<r>, while the cell keeps the evidence text.
        if (row.evidenceLink)
            sheet.hyperlinks.append({QStringLiteral("I%1").arg(r), *row.evidenceLink});
        // Each of the row's texts is paired with a width, and 15.75 is passed as the base height.
        // The fitted result is stored for this row only.
        sheet.rowHeights.insert(r, XLSXSheet::fittedHeight({{row.platform, 23.0},
                                                            {row.sprint, 12.63},
                                                            {row.initiative, 31.63},
                                                            {row.epic, 31.63},
                                                            {row.task, 31.63},
                                                            {row.activity, 31.63},
                                                            {row.evidence, 31.63}},
                                                           15.75));
    }

    // n is the first row after the data; with no rows, n is 13 and the footer follows the headings
    // directly.
    const int n = 13 + int(rows.size());
    w.at(n).cell('A', 2).cell('B', 36).cell('C', 37).cell('D', 38).span('E', 'I', 39).cell('J', 2).cell('K', 3);
    w.at(n + 1).cell('A', 2).cell('B', 44).cell('C', 45).cell('D', 46).span('E', 'I', 2).cell('J', 2).cell('K', 3);
    for (int r = n + 2; r <= n + 4; ++r)
        w.at(r).cell('A', 2).cell('B', 47).cell('D', 48).span('E', 'I', 2).cell('J', 2).cell('K', 3);
    w.at(n + 5).cell('A', 5).cell('B', 49).cell('C', 7).cell('D', 8).span('E', 'I', 2).cell('J', 2).cell('K', 3);
    // B(n+6) is a formula on D4, with profile.name as its cached value, so this line follows the
    // name cell when the sheet recalculates.
    w.at(n + 6).cell('A', 5).cell('B', 50, XLSXValue::formula(QStringLiteral("D4"), profile.name)).cell('C', 21);
    w.cell('D', 22).span('E', 'I', 2).cell('J', 2).cell('K', 3);

    // The header merges are fixed, and the footer merges move with n. Example: two rows give n =
    // 15, B16:D20 and B21:D21.
    sheet.merges = {QStringLiteral("B3:I3"),   QStringLiteral("B4:C4"),   QStringLiteral("D4:I4"),
                    QStringLiteral("B5:C5"),   QStringLiteral("D5:I5"),   QStringLiteral("B6:C6"),
                    QStringLiteral("D6:I6"),   QStringLiteral("B7:C7"),   QStringLiteral("D7:I7"),
                    QStringLiteral("B8:C8"),   QStringLiteral("D8:I8"),   QStringLiteral("B9:C9"),
                    QStringLiteral("D9:I9"),   QStringLiteral("B10:C10"), QStringLiteral("D10:I10"),
                    QStringLiteral("B11:I11"), QStringLiteral("B%1:D%2").arg(n + 1).arg(n + 5),
                    QStringLiteral("B%1:D%1").arg(n + 6)};
    return sheet;
}

XLSXSheet pd7Sheet(const LogProfile &profile, const ReportPeriod &period, const QList<LogRow> &rows)
{
    XLSXSheet sheet;
    sheet.name = QStringLiteral("PD-7 Autofilled");
    // Widths for B to E; all other columns keep the default.
    sheet.columns = {{2, 2, 30.5}, {3, 3, 12.5}, {4, 4, 19.13}, {5, 5, 21.25}};
    SheetWriter w(sheet);

    w.at(1).cell('A', 11).span('B', 'K', 13);
    w.at(2).cell('A', 13).span('B', 'H', 16).span('I', 'K', 13);
    // B3 is written as an explicit empty text cell and merged across B3:H3.
    w.at(3).cell('A', 17).cell('B', 19, text(QString())).span('C', 'G', 7).cell('H', 8).span('I', 'K', 13);
    const struct
    {
        const char16_t *label;
        int style;
        const char16_t *ref;
        QString cached;
    } identity[] = {{u"Nama Tenaga Ahli", 23, u"D4", profile.name},
                    {u"Rumpun", 30, u"D5", profile.rumpun},
                    {u"Level", 35, u"D6", profile.level},
                    {u"Bulan", 30, u"D7", monthName(period)},
                    {u"Squad", 30, u"D8", profile.squad}};
    for (int i = 0; i < 5; ++i) {
        const int r = 4 + i;
        w.at(r).cell('A', 17).cell('B', identity[i].style, text(QString::fromUtf16(identity[i].label)));
        // Only C4 uses style 27; rows 5 to 8 use 33.
        w.cell('C', r == 4 ? 27 : 33,
               XLSXValue::formula(QStringLiteral("Sheet1!") + QString::fromUtf16(identity[i].ref), identity[i].cached));
        w.span('D', 'G', 21).cell('H', 22).span('I', 'K', 13);
    }
    w.at(9).cell('A', 13).cell('B', 40).span('C', 'H', 7).span('I', 'K', 13);
    w.at(10).cell('A', 17).cell('B', 41, text(QStringLiteral("Nama Platform"))).cell('C', 42, text(QStringLiteral("Task")));
    w.cell('D', 8).cell('E', 42, text(QStringLiteral("Status"))).cell('F', 8);
    w.cell('G', 42, text(QStringLiteral("Catatan"))).cell('H', 8).span('I', 'K', 13);
    sheet.merges = {QStringLiteral("B3:H3"), QStringLiteral("C4:H4"),   QStringLiteral("C5:H5"),
                    QStringLiteral("C6:H6"), QStringLiteral("C7:H7"),   QStringLiteral("C8:H8"),
                    QStringLiteral("B9:H9"), QStringLiteral("C10:D10"), QStringLiteral("E10:F10"),
                    QStringLiteral("G10:H10")};

    const QList<TaskPlatform> tasks = uniqueTasks(rows);
    const int n = int(tasks.size());
    // The table always has at least 31 rows. Example: 3 tasks fill rows 11-13 and leave rows 14-41
    // styled but empty, while 40 tasks fill rows 11-50.
    const int m = std::max(n, 31);
    for (int k = 0; k < m; ++k) {
        const int r = 11 + k;
        const bool filled = k < n;
        const auto value = [filled](const QString &content) { return filled ? text(content) : XLSXValue::empty(); };
        // Column A uses style 17 up to row 27 and style 13 from row 28 on.
        w.at(r).cell('A', r < 28 ? 17 : 13).cell('B', 43, value(filled ? tasks[k].platform : QString()));
        w.cell('C', k == 0 ? 16 : 40, value(filled ? tasks[k].task : QString())).cell('D', 8);
        // The status placeholder text is written only in filled rows.
        w.cell('E', 16, value(QStringLiteral("[Isi dengan nilai dari PD-5]"))).cell('F', 8).cell('G', 40).cell('H', 8);
        w.span('I', 'K', 13);
        // Every table row merges C:D, E:F and G:H, including the empty rows.
        sheet.merges.append(QStringLiteral("C%1:D%1").arg(r));
        sheet.merges.append(QStringLiteral("E%1:F%1").arg(r));
        sheet.merges.append(QStringLiteral("G%1:H%1").arg(r));
        // Only filled rows get a fitted height; the padding rows keep the default.
        if (filled)
            sheet.rowHeights.insert(
                r, XLSXSheet::fittedHeight({{tasks[k].platform, 30.5}, {tasks[k].task, 31.63}}, 15.75));
    }

    // l is the first row after the table, which is row 42 whenever there are 31 tasks or fewer.
    const int l = 11 + m;
    w.at(l).cell('A', 13).cell('B', 51).cell('C', 15).cell('E', 13).cell('G', 13).cell('I', 13).cell('J', 15).cell('K', 15);
    for (int r = l + 1; r <= l + 5; ++r) {
        const int b = r == l + 1 ? 52 : (r == l + 5 ? 55 : 54);
        w.at(r).cell('A', 17).cell('B', b).cell('C', 53).cell('D', 53).cell('E', 13).cell('G', 13).cell('H', 13);
        w.cell('I', 13).cell('J', 15).cell('K', 15);
    }
    // This formula refers to this sheet's own C4, which in turn points at Sheet1!D4.
    w.at(l + 6).cell('A', 17).cell('B', 56, XLSXValue::formula(QStringLiteral("C4"), profile.name)).cell('C', 57);
    w.cell('D', 57).cell('E', 13).cell('G', 13).cell('H', 13).span('I', 'K', 13);
    for (int r = l + 7; r <= l + 15; ++r)
        w.at(r).span('A', 'E', 13).cell('G', 13).cell('H', 13).span('I', 'K', 13);

    sheet.merges.append(QStringLiteral("C%1:D%1").arg(l));
    sheet.merges.append(QStringLiteral("G%1:H%1").arg(l));
    sheet.merges.append(QStringLiteral("B%1:B%2").arg(l + 1).arg(l + 5));
    // E:F is merged on each of the 16 rows from l to l + 15.
    for (int r = l; r <= l + 15; ++r)
        sheet.merges.append(QStringLiteral("E%1:F%1").arg(r));
    return sheet;
}

} // namespace LocalLogWorkbook

namespace LogSprint {

qint64 number(const QDate &date, const ReportPeriod &start)
{
    // Examples with start March 2026: 2026-03-10 gives 0 * 2 + 1 = 1, and 2026-04-20 gives 1 * 2 +
    // 2 = 4. A date of 2026-02-20 gives -1 * 2 + 2 = 0.
    const qint64 months = (date.year() - start.year()) * 12 + (date.month() - start.month());
    return months * 2 + (date.day() <= 15 ? 1 : 2);
}

} // namespace LogSprint

} // namespace Lumio
