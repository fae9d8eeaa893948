/*
 * Turns the values read from a month's log sheet, together with new activity rows, into Sheets
 * batch-update requests, and from the same log lists the distinct tasks that fill two count cells
 * and the task table of a second sheet. plan finds the header row under the first 40 rows and
 * reads the unbroken data block beneath it into day strings and duplicate keys. It then writes
 * insert-and-fill requests for each row not yet present, sorted by time, as JSON text. uniqueTasks
 * feeds countRequests and pd7Requests, which build QJsonArray requests instead. Request column
 * indices are one more than cell indices, since cell 0 is column B.
 */
#include "Google/GoogleSheetPlanner.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QSet>

namespace Lumio {

namespace {

// Only the first 40 rows are searched for a header label, so a label further down is never found.
constexpr int headerWindow = 40;
// The second sheet's task table has 31 fixed rows under its header; tasks that do not fit go into
// rows inserted right after them.
constexpr int pd7Window = 31;

// Space and tab are always blank; line feed, carriage return, U+2028, U+2029 and U+0085 count only
// when lineBreaks is set, so with it off a cell holding just a line break stays non-empty.
bool isBlank(QChar c, bool lineBreaks)
{
    if (c == u' ' || c == u'\t')
        return true;
    return lineBreaks && (c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029) || c == QChar(0x85));
}

// Strips only what isBlank accepts, unlike QString::trimmed which strips every Unicode space; a
// leading no-break space, for example, is kept.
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


// Cell c (0 = column B) of row r, trimmed.
QString cell(const QList<QJsonArray> &values, qsizetype r, int c, bool lineBreaks)
{
    // A row index outside the list, or a row too short to reach cell c, gives an empty string
    // instead of failing.
    if (r < 0 || r >= values.size() || c >= values.at(r).size())
        return {};
    return trimmed(sheetCellText(values.at(r).at(c)), lineBreaks);
}

// Returns the first of the first headerWindow rows whose column-B cell, trimmed, equals label
// exactly; nullopt when none does, including for an empty list.
std::optional<qsizetype> headerRow(const QList<QJsonArray> &values, const QString &label, bool lineBreaks)
{
    const qsizetype limit = std::min<qsizetype>(values.size(), headerWindow);
    for (qsizetype r = 0; r < limit; ++r) {
        if (cell(values, r, 0, lineBreaks) == label)
            return r;
    }
    return std::nullopt;
}

// End-exclusive in both directions: row 5 with columns 1 to 2 covers the single cell B6.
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

// fields limits which cell properties are replaced, so formatting not named there stays as it is.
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

// "yyyy-MM-dd", without the cost of a date format.
QString dayKey(const QDate &date)
{
    // Ten characters plus a terminator; years 0 to 9999 fill exactly four digits.
    char text[11];
    int year = date.year();
    const int month = date.month();
    const int day = date.day();
    // Negative or five-digit years go through QDate formatting, so the fixed four-digit layout
    // below never overflows.
    if (year < 0 || year > 9999)
        return date.toString(QStringLiteral("yyyy-MM-dd"));
    // Digits are filled from the right with leading zeros: 987 becomes "0987", and 2024 becomes
    // "2024".
    for (int i = 3; i >= 0; --i, year /= 10)
        text[i] = char('0' + year % 10);
    text[4] = '-';
    text[5] = char('0' + month / 10);
    text[6] = char('0' + month % 10);
    text[7] = '-';
    text[8] = char('0' + day / 10);
    text[9] = char('0' + day % 10);
    text[10] = 0;
    return QString::fromLatin1(text, 10);
}

// The row requests are many (four per new row, hundreds in a month): they
// are written as JSON text and read back once, which costs a fraction of
// building the objects one by one.
void appendJsonString(QByteArray &out, const QString &text)
{
    out += '"';
    const QByteArray utf8 = text.toUtf8();
    for (const char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            static const char hex[] = "0123456789abcdef";
            out += "\\u00";
            out += hex[u >> 4];
            out += hex[u & 0xf];
        } else {
            out += c;
        }
    }
    out += '"';
}

// A 64-bit integer needs at most 20 characters, so 24 always suffices and to_chars never reports
// an error here.
void appendNumber(QByteArray &out, qint64 number)
{
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, number);
    Q_UNUSED(error)
    out.append(digits, end - digits);
}

void appendRange(QByteArray &out, qint64 sheetID, qsizetype row, int column0, int column1)
{
    out += "{\"sheetId\":";
    appendNumber(out, sheetID);
    out += ",\"startRowIndex\":";
    appendNumber(out, row);
    out += ",\"endRowIndex\":";
    appendNumber(out, row + 1);
    out += ",\"startColumnIndex\":";
    appendNumber(out, column0);
    out += ",\"endColumnIndex\":";
    appendNumber(out, column1);
    out += '}';
}

// Appends the four requests for one new row at 0-based sheet row r: an empty row is inserted, the
// date serial goes in column B with a yyyy-mm-dd date format, the six texts from platform to
// activity go in columns C to H, and the evidence goes in column I.
void appendRowRequests(QByteArray &out, qint64 sheetID, qsizetype r, bool inherit, qint64 serial,
                       const GoogleSheetPlanner::Row &row)
{
    // A comma separates requests, except right after the opening bracket, which is the only byte
    // when the first row is written.
    if (out.size() > 1)
        out += ',';
    out += "{\"insertDimension\":{\"range\":{\"sheetId\":";
    appendNumber(out, sheetID);
    out += ",\"dimension\":\"ROWS\",\"startIndex\":";
    appendNumber(out, r);
    out += ",\"endIndex\":";
    appendNumber(out, r + 1);
    out += inherit ? "},\"inheritFromBefore\":true}}" : "},\"inheritFromBefore\":false}}";
    out += ",{\"updateCells\":{\"range\":";
    appendRange(out, sheetID, r, 1, 2);
    out += ",\"fields\":\"userEnteredValue,userEnteredFormat.numberFormat\",\"rows\":[{\"values\":[{\"userEnteredValue\":"
           "{\"numberValue\":";
    appendNumber(out, serial);
    out += "},\"userEnteredFormat\":{\"numberFormat\":{\"type\":\"DATE\",\"pattern\":\"yyyy-mm-dd\"}}}]}]}}";
    out += ",{\"updateCells\":{\"range\":";
    appendRange(out, sheetID, r, 2, 8);
    out += ",\"fields\":\"userEnteredValue\",\"rows\":[{\"values\":[";
    const QString *texts[] = {&row.platform, &row.sprint, &row.initiative, &row.epic, &row.task, &row.activity};
    for (int i = 0; i < 6; ++i) {
        if (i > 0)
            out += ',';
        out += "{\"userEnteredValue\":{\"stringValue\":";
        appendJsonString(out, *texts[i]);
        out += "}}";
    }
    out += "]}]}}";
    out += ",{\"updateCells\":{\"range\":";
    appendRange(out, sheetID, r, 8, 9);
    out += row.link ? ",\"fields\":\"userEnteredValue,textFormatRuns\"" : ",\"fields\":\"userEnteredValue\"";
    out += ",\"rows\":[{\"values\":[{\"userEnteredValue\":{\"stringValue\":";
    appendJsonString(out, row.evidence);
    out += '}';
    // A single run from index 0 links the whole evidence text, shown black and without underline.
    if (row.link) {
        out += ",\"textFormatRuns\":[{\"startIndex\":0,\"format\":{\"link\":{\"uri\":";
        appendJsonString(out, *row.link);
        out += "},\"underline\":false,\"foregroundColorStyle\":{\"rgbColor\":{\"red\":0,\"green\":0,\"blue\":0}}}}]";
    }
    out += "}]}]}}";
}

} // namespace

QString sheetCellText(const QJsonValue &cell)
{
    switch (cell.type()) {
    case QJsonValue::String: return cell.toString();
    // Shortest round-trip form: 45292 stays "45292" and 0.5 stays "0.5", with no fixed decimals.
    case QJsonValue::Double: return QString::number(cell.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QJsonValue::Bool: return cell.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default: return {};
    }
}

QJsonArray GoogleSheetPlanner::Plan::requests() const
{
    // Parses the accumulated text anew on every call; hasRequests answers whether there is any
    // work without parsing.
    return QJsonDocument::fromJson(requestText).array();
}

QString GoogleSheetPlanner::dayString(const QJsonValue &value)
{
    if (value.isDouble()) {
        // A serial day number (days since 1899-12-30), checked before the
        // cast: about 8000 years either way, anything beyond is no day.
        const double days = std::floor(value.toDouble());
        // Written as a negated <= so that a NaN also returns an empty day, as does any value
        // beyond three million days.
        if (!(std::abs(days) <= 3.0e6))
            return {};
        // Serial 45292 is 45292 days after 1899-12-30, which is 2024-01-01. floor drops the time
        // of day, so 45292.75 gives the same day and -0.5 gives 1899-12-29.
        return dayKey(QDate(1899, 12, 30).addDays(qint64(days)));
    }
    // Text keeps its first ten characters, so "2024-01-05 08:00" yields "2024-01-05"; text in any
    // other layout is kept as it is and matches only identical text.
    return trimmed(sheetCellText(value), false).left(10);
}

QString GoogleSheetPlanner::dayString(const QDateTime &date)
{
    // The local time zone decides the day: an instant just after midnight UTC may still fall on
    // the previous local day.
    return dayKey(date.toLocalTime().date());
}

QString GoogleSheetPlanner::key(const QString &day, const QString &activity)
{
    // Lower case; without a leading "MM-DD" followed by underscores or
    // spaces; white-space runs as one space; no blanks at the ends.
    const QString lower = activity.toLower();
    // The prefix is dropped only when a separator follows it: "01-05_Meeting" and "01-05 meeting"
    // both become "meeting", while "01-05meeting" stays whole.
    const auto isDigit = [&lower](qsizetype i) { return lower.at(i) >= u'0' && lower.at(i) <= u'9'; };
    qsizetype begin = 0;
    if (lower.size() > 5 && isDigit(0) && isDigit(1) && lower.at(2) == u'-' && isDigit(3) && isDigit(4)
        && (lower.at(5) == u'_' || lower.at(5) == u' ')) {
        begin = 5;
        while (begin < lower.size() && (lower.at(begin) == u'_' || lower.at(begin) == u' '))
            ++begin;
    }
    QString result;
    result.reserve(day.size() + 1 + lower.size() - begin);
    result += day;
    result += QLatin1Char('|');
    // No space is added while result is still at start, and a trailing run emits nothing because a
    // space is added only before a following character: "  a \t b  " becomes "a b".
    const qsizetype start = result.size();
    bool inSpace = false;
    for (qsizetype i = begin; i < lower.size(); ++i) {
        const QChar c = lower.at(i);
        if (c.isSpace()) {
            inSpace = true;
            continue;
        }
        if (inSpace && result.size() > start)
            result += QLatin1Char(' ');
        inSpace = false;
        result += c;
    }
    return result;
}

GoogleResult<GoogleSheetPlanner::Plan> GoogleSheetPlanner::plan(const QList<QJsonArray> &values,
                                                               const QList<Row> &rows, qint64 sheetID)
{
    // The header cell is matched exactly after trimming spaces and tabs; without it there is no
    // place to insert rows, so an error is returned.
    const auto header = headerRow(values, QStringLiteral("Tanggal"), false);
    if (!header) {
        return GoogleError::server(QStringLiteral("Baris judul \"Tanggal\" tidak ditemukan di Google Sheet. Pastikan Sheet "
                                                  "yang dipilih adalah Log Aktivitas Harian Individu."));
    }
    const qsizetype h = *header;

    QStringList days;
    QSet<QString> existing;
    // The data rows are the unbroken run under the header: the first empty column-B cell ends it,
    // so rows after a gap are neither checked for duplicates nor used for placement.
    for (qsizetype r = h + 1; r < values.size(); ++r) {
        if (cell(values, r, 0, false).isEmpty())
            break;
        const QJsonArray &row = values.at(r);
        const QString day = dayString(row.at(0));
        days.append(day);
        // Cell 6 is column H, the column that receives the activity text below.
        existing.insert(key(day, cell(values, r, 6, false)));
    }

    Plan plan;
    plan.firstDataRow = int(h + 1);
    // Each date is turned into its instant and local day once: time-zone
    // work is the dear part of planning.
    struct Fresh
    {
        const Row *row;
        qint64 instant;
        QDate day;
        QString dayText;
    };
    QList<Fresh> fresh;
    for (const Row &row : rows) {
        // The same local day and key form as the existing rows is used; a new row matching an
        // existing row is counted as skipped and gets no requests.
        const QDate localDay = row.date.toLocalTime().date();
        const QString d = dayKey(localDay);
        if (existing.contains(key(d, row.activity)))
            ++plan.skipped;
        else
            fresh.append({&row, row.date.toMSecsSinceEpoch(), localDay, d});
    }
    // stable_sort keeps the caller's order for rows with the same instant, and that order then
    // carries into the sheet.
    std::stable_sort(fresh.begin(), fresh.end(), [](const Fresh &a, const Fresh &b) { return a.instant < b.instant; });

    const QDate epoch(1899, 12, 30);
    QByteArray text("[");
    // A reserve estimate of about 900 bytes per row; exceeding it only costs a reallocation.
    text.reserve(fresh.size() * 900);
    for (const Fresh &entry : std::as_const(fresh)) {
        const Row &row = *entry.row;
        const QString &d = entry.dayText;
        // Below the last existing day not after d; found from the end since
        // new rows are mostly the latest.
        qsizetype r = h + 1;
        // Example: with the header at row 3 and days ["2024-01-01", "2024-01-03"], a row for
        // 2024-01-02 matches i = 0 and gets r = 5, right after row 4. With no earlier day, r stays
        // 4, right under the header. An equal day goes after the last row of that day.
        for (qsizetype i = days.size() - 1; i >= 0; --i) {
            if (days.at(i) <= d) {
                r = h + 2 + i;
                break;
            }
        }
        // The spreadsheet day serial of the local day.
        appendRowRequests(text, sheetID, r, r > h + 1, epoch.daysTo(entry.day), row);
        // Keeps days in step with the sheet after the insertion, at index r - (h + 1), so a later
        // row with the same or a later day lands below this one.
        days.insert(r - (h + 1), d);
        plan.added.append(row);
    }
    text += ']';
    plan.requestText = std::move(text);
    return plan;
}

QList<GoogleSheetPlanner::TaskPair> GoogleSheetPlanner::uniqueTasks(const QList<QJsonArray> &sheet1)
{
    QList<TaskPair> result;
    // Line breaks count as blank here, unlike in plan, so a cell holding only a line break reads
    // as empty.
    const auto header = headerRow(sheet1, QStringLiteral("Tanggal"), true);
    if (!header)
        return result;
    // Tasks in this set, and an empty task, are never listed.
    static const QSet<QString> leave{QStringLiteral("Cuti Personal"), QStringLiteral("Sakit"),
                                     QStringLiteral("Cuti Sakit"), QStringLiteral("Cuti Sakit Surat Dokter"),
                                     QString()};
    QSet<QString> seen;
    for (qsizetype r = *header + 1; r < sheet1.size(); ++r) {
        if (cell(sheet1, r, 0, true).isEmpty())
            break;
        const QString task = cell(sheet1, r, 5, true);
        // A task is listed once, with the platform from column C of its first row, in sheet order.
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
    // A platform counts as main only when it equals mainPlatform exactly; every other pair counts
    // as assisting.
    const auto main = std::count_if(tasks.begin(), tasks.end(),
                                    [&](const TaskPair &pair) { return pair.platform == mainPlatform; });
    const qsizetype assisting = tasks.size() - main;
    QJsonArray requests;
    const std::pair<QString, qsizetype> labels[] = {{QStringLiteral("Jumlah Task Platform Utama"), main},
                                                    {QStringLiteral("Jumlah Task Platform Perbantuan"), assisting}};
    for (const auto &[label, count] : labels) {
        // The whole sheet is searched for each label; only its first row gets the count in column
        // D, and a missing label adds no request.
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
    // Without the header row, no requests are made.
    const auto header = headerRow(pd7, QStringLiteral("Nama Platform"), true);
    if (!header)
        return requests;
    const qsizetype h = *header;
    QList<qsizetype> freeRows;
    QSet<QString> listed;
    // Within the window, a row with both column B and column C empty is free; any other row lists
    // its column-C task.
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
    // Overflow rows are inserted one after another from just past the window, each inheriting the
    // format of the row above it and getting C:D, E:F and G:H merged.
    qsizetype next = h + pd7Window + 1;
    for (const TaskPair &pair : tasks) {
        if (listed.contains(pair.task))
            continue;
        qsizetype t = 0;
        if (!freeRows.isEmpty()) {
            // Free rows are used top first, so the window's gaps fill in order before any row is
            // inserted.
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
        // Every used row, free or inserted, gets the platform in column B, the task in column C
        // and a placeholder text in column E.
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
