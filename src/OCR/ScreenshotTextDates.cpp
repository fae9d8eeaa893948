/*
 * Reads calendar dates from screen text and picks the meeting date to warn about. Each pattern is
 * compiled once, on first use, into a function-local static, and the month table feeds both a name
 * lookup and the alternation inside the two month-name patterns. datesInText splits the text into
 * lines and runs the four patterns on each line in a fixed order. readMatch turns each match into
 * month, day and year text, and matches are then filtered by overlap, calendar validity and nearby
 * labels. mismatchedMeetingDate compares a context's list of such matches with the activity's day.
 */
#include "OCR/ScreenshotTextDates.h"

#include <algorithm>
#include <utility>

#include <QDate>
#include <QHash>

namespace Lumio::ScreenshotDateExtractor {

namespace {

using Pattern = QRegularExpression;

// Ends the program through qFatal when a pattern does not compile, so a broken pattern shows on
// its first use; optimize() compiles it at once instead of at the first match.
QRegularExpression compile(const QString &pattern, bool caseInsensitive)
{
    Pattern::PatternOptions options = Pattern::UseUnicodePropertiesOption;
    if (caseInsensitive)
        options |= Pattern::CaseInsensitiveOption;
    QRegularExpression expression(pattern, options);
    if (!expression.isValid())
        qFatal("bad date pattern: %s", qPrintable(expression.errorString()));
    expression.optimize();
    return expression;
}

const QHash<QString, int> &monthNames()
{
    static const QHash<QString, int> names = [] {
        const std::pair<const char *, int> table[] = {
            {"januari", 1},   {"jan", 1},       {"january", 1},   {"februari", 2}, {"feb", 2},
            {"pebruari", 2},  {"february", 2},  {"maret", 3},     {"mar", 3},      {"march", 3},
            {"april", 4},     {"apr", 4},       {"mei", 5},       {"may", 5},      {"juni", 6},
            {"jun", 6},       {"june", 6},      {"juli", 7},      {"jul", 7},      {"july", 7},
            {"agustus", 8},   {"agu", 8},       {"agt", 8},       {"ags", 8},      {"aug", 8},
            {"august", 8},    {"september", 9}, {"sep", 9},       {"sept", 9},     {"oktober", 10},
            {"okt", 10},      {"oct", 10},      {"october", 10},  {"november", 11}, {"nov", 11},
            {"nopember", 11}, {"desember", 12}, {"des", 12},      {"dec", 12},     {"december", 12},
        };
        QHash<QString, int> result;
        for (const auto &[name, month] : table)
            result.insert(QString::fromLatin1(name), month);
        return result;
    }();
    return names;
}

// Longest names first, so that "september" wins over "sep".
const QString &monthAlternation()
{
    static const QString alternation = [] {
        QStringList names = monthNames().keys();
        // Names of equal length sort alphabetically, so the joined alternation is the same on
        // every run even though QHash returns its keys in no fixed order.
        std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
            return a.size() != b.size() ? a.size() > b.size() : a < b;
        });
        return names.join(QLatin1Char('|'));
    }();
    return alternation;
}

const Pattern &numericYMD()
{
    // The back-reference \2 demands the same separator twice: "2024-03-05" matches, "2024-03/05"
    // does not.
    static const Pattern p = compile(QStringLiteral(R"((?<![\d.:/\-])(20\d{2})([/.\-])(\d{1,2})\2(\d{1,2})(?![\d:]))"), false);
    return p;
}

const Pattern &numericDMY()
{
    static const Pattern p = compile(
        QStringLiteral(R"((?<![\d.:/\-])(\d{1,2})([/.\-])(\d{1,2})\2(20\d{2}|\d{2})(?![\d.:/\-]\d))"), false);
    return p;
}

const Pattern &dayMonthName()
{
    // Group 1 is the day, group 2 the month name and group 3 the optional year, as readMatch reads
    // them; an ordinal ("5th") and up to three blanks, dots, hyphens or slashes may sit between
    // day and month.
    static const Pattern p = compile(QStringLiteral(R"((?<![\p{L}\d])(\d{1,2})(?:st|nd|rd|th)?[\s.\-/]{0,3}()")
                                         + monthAlternation()
                                         + QStringLiteral(R"()\.?(?![\p{L}])(?:[\s,.\-/]{1,3}(20\d{2}))?(?!\d))"),
                                     true);
    return p;
}

const Pattern &monthNameDay()
{
    // A digit, colon or dot after the day rejects the match, so "Mar 5:30" is not read as a date.
    static const Pattern p = compile(QStringLiteral(R"((?<![\p{L}])()") + monthAlternation()
                                         + QStringLiteral(R"()\.?\s{1,3}(\d{1,2})(?:st|nd|rd|th)?(?:,?\s{1,3}(20\d{2}))?(?![\d:.]))"),
                                     true);
    return p;
}

const Pattern &labelBefore()
{
    // Ends in $ because it is matched against the text before the date, so the label must close
    // that text, with at most a weekday after it: "Tanggal: Senin, 5 Mei 2024" counts, "Tanggal
    // lahir 5 Mei" does not.
    static const Pattern p = compile(
        QStringLiteral(R"((?<![\p{L}])(?:hari\s*/\s*tanggal|tanggal|tgl\.?|date|meeting date))"
                       R"((?:\s+(?:rapat|meeting|pelaksanaan|kegiatan|notulen))?\s*[:：]?\s*)"
                       R"((?:(?:senin|selasa|rabu|kamis|jumat|jum'at|sabtu|minggu|ahad|monday|tuesday|wednesday|)"
                       R"(thursday|friday|saturday|sunday|mon|tue|wed|thu|fri|sat|sun)\.?,?\s*)?$)"),
        true);
    return p;
}

const Pattern &labelOnlyLine()
{
    static const Pattern p = compile(QStringLiteral(R"(^\s*(?:hari\s*/\s*tanggal|tanggal|tgl\.?|date|meeting date))"
                                                    R"((?:\s+(?:rapat|meeting|pelaksanaan|kegiatan|notulen))?\s*[:：]?\s*$)"),
                                     true);
    return p;
}

const Pattern &nonMeetingDateLabel()
{
    static const Pattern p = compile(
        QStringLiteral(R"((?<![\p{L}])(upload|uploaded|unggah|diunggah|publish|published|publikasi|terbit|tayang|)"
                       R"(posting|post date|deadline|tenggat|due|batas|rilis|release|launch|go live|expired|)"
                       R"(kedaluwarsa|berlaku|created|dibuat|modified|diperbarui|updated|edited|diubah)(?![\p{L}]))"),
        true);
    return p;
}

bool isLineBreak(QChar c)
{
    switch (c.unicode()) {
    case 0x000A: case 0x000B: case 0x000C: case 0x000D: case 0x0085: case 0x2028: case 0x2029:
        return true;
    default:
        return false;
    }
}

// Every break character ends a line, so "\r\n" yields an empty line between its two characters,
// and a trailing break yields a final empty line; both count as blank in datesInText.
QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isLineBreak(text.at(i))) {
            lines.append(text.mid(start, i - start));
            start = i + 1;
        }
    }
    lines.append(text.mid(start));
    return lines;
}

bool isBlank(const QString &line)
{
    // An empty line is blank; otherwise only tabs and space separators may appear.
    return std::all_of(line.cbegin(), line.cend(), [](QChar c) {
        return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
    });
}

bool isRealDate(int year, int month, int day)
{
    // For example, 29 February 2023 is invalid, so its match is skipped.
    return QDate(year, month, day).isValid();
}

std::optional<int> wholeNumber(const QString &text)
{
    // An optional group that did not take part captures an empty string, which toInt rejects,
    // giving nullopt.
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

std::optional<int> monthNumber(const QString &name)
{
    // Lower-cased because the name patterns ignore case: "MEI" finds "mei", month 5.
    const auto it = monthNames().constFind(name.toLower());
    return it == monthNames().cend() ? std::nullopt : std::optional(*it);
}

enum class Kind { yearFirst, dayFirst, dayMonthName, monthNameDay };

struct MonthDay
{
    std::optional<int> month;
    std::optional<int> day;
    QString yearText;
};

MonthDay readMatch(Kind kind, const QRegularExpressionMatch &m)
{
    switch (kind) {
    case Kind::yearFirst:
        return {wholeNumber(m.captured(3)), wholeNumber(m.captured(4)), m.captured(1)};
    case Kind::dayFirst: {
        const auto a = wholeNumber(m.captured(1));
        const auto b = wholeNumber(m.captured(3));
        if (!a || !b)
            return {};
        // Day first unless the second number cannot be a month: "05/06/2024" reads as 5 June,
        // while "03/25/2024" reads as 25 March.
        if (*b <= 12 || *a > 12)
            return {b, a, m.captured(4)};
        return {a, b, m.captured(4)};
    }
    case Kind::dayMonthName:
        return {monthNumber(m.captured(2)), wholeNumber(m.captured(1)), m.captured(3)};
    case Kind::monthNameDay:
        return {monthNumber(m.captured(1)), wholeNumber(m.captured(2)), m.captured(3)};
    }
    return {};
}

} // namespace

const QRegularExpression &meetingNotesSignal()
{
    static const Pattern p = compile(
        QStringLiteral(R"((?<![\p{L}])(notulen|notula|notulensi|minutes of meeting|mom|attendees|peserta rapat|)"
                       R"(daftar hadir|action items?|tindak lanjut|agenda rapat|pembahasan|meeting notes|)"
                       R"(catatan rapat|hasil rapat|hari\s*/\s*tanggal)(?![\p{L}]))"),
        true);
    return p;
}

QList<TextDateMatch> datesInText(const QString &text, const QStringList &contextAbove)
{
    // In this order, an earlier pattern claims its span first, and a later match overlapping it is
    // dropped.
    const std::pair<Kind, const Pattern *> patterns[] = {
        {Kind::yearFirst, &numericYMD()},
        {Kind::dayFirst, &numericDMY()},
        {Kind::dayMonthName, &dayMonthName()},
        {Kind::monthNameDay, &monthNameDay()},
    };
    // Seeds the window of the three preceding non-blank lines with the caller's last three context
    // lines.
    QStringList recent = contextAbove.mid(std::max<qsizetype>(0, contextAbove.size() - 3));
    bool pendingLabel = false;
    QList<TextDateMatch> result;

    for (const QString &line : splitLines(text)) {
        // Built only from the lines above, before this line joins the window, so an "upload" word
        // on any of the three preceding non-blank lines drops every date on this line.
        const bool otherPurpose = std::any_of(recent.cbegin(), recent.cend(), [](const QString &above) {
            return nonMeetingDateLabel().match(above).hasMatch();
        });
        QList<std::pair<qsizetype, qsizetype>> taken;
        for (const auto &[kind, pattern] : patterns) {
            auto it = pattern->globalMatch(line);
            while (it.hasNext()) {
                const QRegularExpressionMatch m = it.next();
                const MonthDay read = readMatch(kind, m);
                // A yearless date gets only this range check, so "31 Februari" passes here and is
                // left for mismatchedMeetingDate to reject.
                if (!read.month || !read.day || *read.month < 1 || *read.month > 12 || *read.day < 1 || *read.day > 31)
                    continue;
                const qsizetype start = m.capturedStart(0);
                const qsizetype end = m.capturedEnd(0);
                // Half-open ranges: two spans overlap when each starts before the other ends.
                if (std::any_of(taken.cbegin(), taken.cend(),
                                [&](const auto &range) { return start < range.second && range.first < end; }))
                    continue;
                std::optional<int> year;
                if (!read.yearText.isEmpty()) {
                    year = wholeNumber(read.yearText);
                    if (!year)
                        continue;
                    // Only the day-first pattern yields a two-digit year: "24" becomes 2024.
                    if (*year < 100)
                        *year += 2000;
                    if (!isRealDate(*year, *read.month, *read.day))
                        continue;
                }
                // Recorded before the purpose check, so a date dropped for its label still stops
                // later patterns from reading the same characters as another date.
                taken.append({start, end});
                const QString prefix = line.left(start);
                if (otherPurpose || nonMeetingDateLabel().match(prefix).hasMatch())
                    continue;
                const bool labelled = pendingLabel || labelBefore().match(prefix).hasMatch();
                result.append(TextDateMatch{year, *read.month, *read.day, labelled});
            }
        }
        // A blank line changes neither the pending label nor the window, so a label line followed
        // by an empty line still labels the date below it.
        if (!isBlank(line)) {
            pendingLabel = labelOnlyLine().match(line).hasMatch();
            recent.append(line);
            if (recent.size() > 3)
                recent.removeFirst();
        }
    }
    return result;
}

std::optional<QDateTime> mismatchedMeetingDate(const MeetingDateContext &context, const QDateTime &activityDate,
                                               const QTimeZone &zone)
{
    // The day is taken in zone: 23:30 UTC on 4 May falls on 5 May in a UTC+7 zone.
    const QDate activityDay = activityDate.toTimeZone(zone).date();
    if (!activityDay.isValid() || context.meetingDates.isEmpty())
        return std::nullopt;
    struct Day
    {
        int year, month, day;
    };
    QList<Day> days;
    for (const TextDateMatch &date : context.meetingDates) {
        // A yearless date borrows the activity's year; a meeting date equal to the activity day in
        // day, month and year cancels the warning.
        const Day resolved{date.year.value_or(activityDay.year()), date.month, date.day};
        if (resolved.year == activityDay.year() && resolved.month == activityDay.month()
            && resolved.day == activityDay.day())
            return std::nullopt;
        days.append(resolved);
    }
    const QDate first(days.first().year, days.first().month, days.first().day);
    if (!first.isValid())
        return std::nullopt;
    return QDateTime(first, QTime(12, 0), zone);
}

} // namespace Lumio::ScreenshotDateExtractor
