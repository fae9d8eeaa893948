#include "Google/GoogleSheetPlanner.h"

#include <algorithm>

#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>

#include "LocalLog/LocalLogWorkbook.h"

namespace Lumio {

namespace {

constexpr int headerWindow = 40;
constexpr int pd7Window = 31;

bool isBlank(QChar c, bool lineBreaks)
{
    if (c == u' ' || c == u'\t')
        return true;
    return lineBreaks && (c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029) || c == QChar(0x85));
}

QString trimmed(const QString &text, bool lineBreaks)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text.at(begin), lineBreaks))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1), lineBreaks))
        --end;
    return text.mid(begin, end - begin);
}

QString cellText(const QJsonValue &cell)
{
    switch (cell.type()) {
    case QJsonValue::String: return cell.toString();
    case QJsonValue::Double: return QString::number(cell.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QJsonValue::Bool: return cell.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default: return {};
    }
}

// Cell c (0 = column B) of row r, trimmed.
QString cell(const QList<QJsonArray> &values, qsizetype r, int c, bool lineBreaks)
{
    if (r < 0 || r >= values.size() || c >= values.at(r).size())
        return {};
    return trimmed(cellText(values.at(r).at(c)), lineBreaks);
}

std::optional<qsizetype> headerRow(const QList<QJsonArray> &values, const QString &label, bool lineBreaks)
{
    const qsizetype limit = std::min<qsizetype>(values.size(), headerWindow);
    for (qsizetype r = 0; r < limit; ++r) {
        if (cell(values, r, 0, lineBreaks) == label)
            return r;
    }
    return std::nullopt;
}

QJsonObject gridRange(qint64 sheetID, qsizetype row, int column0, int column1)
{
    return {{QStringLiteral("sheetId"), sheetID},
            {QStringLiteral("startRowIndex"), row},
            {QStringLiteral("endRowIndex"), row + 1},
            {QStringLiteral("startColumnIndex"), column0},
            {QStringLiteral("endColumnIndex"), column1}};
}

QJsonObject insertRow(qint64 sheetID, qsizetype row, bool inherit)
{
    return {{QStringLiteral("insertDimension"),
             QJsonObject{{QStringLiteral("range"), QJsonObject{{QStringLiteral("sheetId"), sheetID},
                                                               {QStringLiteral("dimension"), QStringLiteral("ROWS")},
                                                               {QStringLiteral("startIndex"), row},
                                                               {QStringLiteral("endIndex"), row + 1}}},
                         {QStringLiteral("inheritFromBefore"), inherit}}}};
}

QJsonObject updateCells(const QJsonObject &range, const QString &fields, const QJsonArray &cells)
{
    return {{QStringLiteral("updateCells"),
             QJsonObject{{QStringLiteral("range"), range},
                         {QStringLiteral("fields"), fields},
                         {QStringLiteral("rows"), QJsonArray{QJsonObject{{QStringLiteral("values"), cells}}}}}}};
}

QJsonObject stringCell(const QString &text)
{
    return {{QStringLiteral("userEnteredValue"), QJsonObject{{QStringLiteral("stringValue"), text}}}};
}

QJsonObject numberCell(double number)
{
    return {{QStringLiteral("userEnteredValue"), QJsonObject{{QStringLiteral("numberValue"), number}}}};
}

} // namespace

QString GoogleSheetPlanner::dayString(const QJsonValue &value)
{
    if (value.isDouble()) {
        const auto days = qint64(std::floor(value.toDouble()));
        return QDate(1899, 12, 30).addDays(days).toString(QStringLiteral("yyyy-MM-dd"));
    }
    return trimmed(cellText(value), false).left(10);
}

QString GoogleSheetPlanner::dayString(const QDateTime &date)
{
    return date.toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd"));
}

QString GoogleSheetPlanner::key(const QString &day, const QString &activity)
{
    static const QRegularExpression prefix(QStringLiteral("^\\d{2}-\\d{2}[_ ]+"));
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    QString text = activity.toLower();
    text.remove(prefix);
    text.replace(spaces, QStringLiteral(" "));
    return day + QLatin1Char('|') + trimmed(text, false);
}

GoogleResult<GoogleSheetPlanner::Plan> GoogleSheetPlanner::plan(const QList<QJsonArray> &values,
                                                               const QList<Row> &rows, qint64 sheetID)
{
    const auto header = headerRow(values, QStringLiteral("Tanggal"), false);
    if (!header) {
        return GoogleError::server(QStringLiteral("Baris judul \"Tanggal\" tidak ditemukan di Google Sheet. Pastikan Sheet "
                                                  "yang dipilih adalah Log Aktivitas Harian Individu."));
    }
    const qsizetype h = *header;

    QStringList days;
    QSet<QString> existing;
    for (qsizetype r = h + 1; r < values.size(); ++r) {
        if (cell(values, r, 0, false).isEmpty())
            break;
        const QJsonArray &row = values.at(r);
        const QString day = dayString(row.at(0));
        days.append(day);
        existing.insert(key(day, cell(values, r, 6, false)));
    }

    Plan plan;
    plan.firstDataRow = int(h + 1);
    QList<Row> fresh;
    for (const Row &row : rows) {
        if (existing.contains(key(dayString(row.date), row.activity)))
            ++plan.skipped;
        else
            fresh.append(row);
    }
    std::stable_sort(fresh.begin(), fresh.end(), [](const Row &a, const Row &b) { return a.date < b.date; });

    for (const Row &row : fresh) {
        const QString d = dayString(row.date);
        // Below the last existing day not after d; found from the end since
        // new rows are mostly the latest.
        qsizetype r = h + 1;
        for (qsizetype i = days.size() - 1; i >= 0; --i) {
            if (days.at(i) <= d) {
                r = h + 2 + i;
                break;
            }
        }
        plan.requests.append(insertRow(sheetID, r, r > h + 1));
        plan.requests.append(updateCells(
            gridRange(sheetID, r, 1, 2), QStringLiteral("userEnteredValue,userEnteredFormat.numberFormat"),
            QJsonArray{QJsonObject{
                {QStringLiteral("userEnteredValue"), QJsonObject{{QStringLiteral("numberValue"), LocalLogWorkbook::serial(row.date)}}},
                {QStringLiteral("userEnteredFormat"),
                 QJsonObject{{QStringLiteral("numberFormat"), QJsonObject{{QStringLiteral("type"), QStringLiteral("DATE")},
                                                                          {QStringLiteral("pattern"), QStringLiteral("yyyy-mm-dd")}}}}}}}));
        plan.requests.append(updateCells(gridRange(sheetID, r, 2, 8), QStringLiteral("userEnteredValue"),
                                         QJsonArray{stringCell(row.platform), stringCell(row.sprint),
                                                    stringCell(row.initiative), stringCell(row.epic),
                                                    stringCell(row.task), stringCell(row.activity)}));
        QJsonObject evidence = stringCell(row.evidence);
        if (row.link) {
            const QJsonObject black{{QStringLiteral("red"), 0}, {QStringLiteral("green"), 0}, {QStringLiteral("blue"), 0}};
            evidence.insert(QStringLiteral("textFormatRuns"),
                            QJsonArray{QJsonObject{
                                {QStringLiteral("startIndex"), 0},
                                {QStringLiteral("format"),
                                 QJsonObject{{QStringLiteral("link"), QJsonObject{{QStringLiteral("uri"), *row.link}}},
                                             {QStringLiteral("underline"), false},
                                             {QStringLiteral("foregroundColorStyle"),
                                              QJsonObject{{QStringLiteral("rgbColor"), black}}}}}}});
        }
        plan.requests.append(updateCells(gridRange(sheetID, r, 8, 9),
                                         row.link ? QStringLiteral("userEnteredValue,textFormatRuns")
                                                  : QStringLiteral("userEnteredValue"),
                                         QJsonArray{evidence}));
        days.insert(r - (h + 1), d);
        plan.added.append(row);
    }
    return plan;
}

QList<GoogleSheetPlanner::TaskPair> GoogleSheetPlanner::uniqueTasks(const QList<QJsonArray> &sheet1)
{
    QList<TaskPair> result;
    const auto header = headerRow(sheet1, QStringLiteral("Tanggal"), true);
    if (!header)
        return result;
    static const QSet<QString> leave{QStringLiteral("Cuti Personal"), QStringLiteral("Sakit"),
                                     QStringLiteral("Cuti Sakit"), QStringLiteral("Cuti Sakit Surat Dokter"),
                                     QString()};
    QSet<QString> seen;
    for (qsizetype r = *header + 1; r < sheet1.size(); ++r) {
        if (cell(sheet1, r, 0, true).isEmpty())
            break;
        const QString task = cell(sheet1, r, 5, true);
        if (leave.contains(task) || seen.contains(task))
            continue;
        seen.insert(task);
        result.append({task, cell(sheet1, r, 1, true)});
    }
    return result;
}

QJsonArray GoogleSheetPlanner::countRequests(const QList<QJsonArray> &sheet1, const QList<TaskPair> &tasks,
                                             const QString &mainPlatform, qint64 sheetID)
{
    const auto main = std::count_if(tasks.begin(), tasks.end(),
                                    [&](const TaskPair &pair) { return pair.platform == mainPlatform; });
    const qsizetype assisting = tasks.size() - main;
    QJsonArray requests;
    const std::pair<QString, qsizetype> labels[] = {{QStringLiteral("Jumlah Task Platform Utama"), main},
                                                    {QStringLiteral("Jumlah Task Platform Perbantuan"), assisting}};
    for (const auto &[label, count] : labels) {
        for (qsizetype r = 0; r < sheet1.size(); ++r) {
            if (cell(sheet1, r, 0, false) == label) {
                requests.append(updateCells(gridRange(sheetID, r, 3, 4), QStringLiteral("userEnteredValue"),
                                            QJsonArray{numberCell(double(count))}));
                break;
            }
        }
    }
    return requests;
}

QJsonArray GoogleSheetPlanner::pd7Requests(const QList<QJsonArray> &pd7, const QList<TaskPair> &tasks,
                                           qint64 sheetID)
{
    QJsonArray requests;
    const auto header = headerRow(pd7, QStringLiteral("Nama Platform"), true);
    if (!header)
        return requests;
    const qsizetype h = *header;
    QList<qsizetype> freeRows;
    QSet<QString> listed;
    for (qsizetype r = h + 1; r <= h + pd7Window; ++r) {
        const QString task = cell(pd7, r, 1, true);
        if (task.isEmpty() && cell(pd7, r, 0, true).isEmpty())
            freeRows.append(r);
        else
            listed.insert(task);
    }
    // Rows an earlier run added below the window are read too, so their
    // tasks are not added again.
    for (qsizetype r = h + pd7Window + 1; r < pd7.size(); ++r) {
        const QString task = cell(pd7, r, 1, true);
        if (!task.isEmpty())
            listed.insert(task);
    }
    qsizetype next = h + pd7Window + 1;
    for (const TaskPair &pair : tasks) {
        if (listed.contains(pair.task))
            continue;
        qsizetype t = 0;
        if (!freeRows.isEmpty()) {
            t = freeRows.takeFirst();
        } else {
            t = next++;
            requests.append(insertRow(sheetID, t, true));
            for (const auto &[c0, c1] : {std::pair{2, 4}, std::pair{4, 6}, std::pair{6, 8}}) {
                requests.append(QJsonObject{{QStringLiteral("mergeCells"),
                                             QJsonObject{{QStringLiteral("range"), gridRange(sheetID, t, c0, c1)},
                                                         {QStringLiteral("mergeType"), QStringLiteral("MERGE_ALL")}}}});
            }
        }
        requests.append(updateCells(gridRange(sheetID, t, 1, 2), QStringLiteral("userEnteredValue"),
                                    QJsonArray{stringCell(pair.platform)}));
        requests.append(updateCells(gridRange(sheetID, t, 2, 3), QStringLiteral("userEnteredValue"),
                                    QJsonArray{stringCell(pair.task)}));
        requests.append(updateCells(gridRange(sheetID, t, 4, 5), QStringLiteral("userEnteredValue"),
                                    QJsonArray{stringCell(QStringLiteral("[Isi dengan nilai dari PD-5]"))}));
    }
    return requests;
}

} // namespace Lumio
