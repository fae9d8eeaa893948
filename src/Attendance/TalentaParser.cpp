/*
 * Turns HR service responses into snapshot records: JSON bodies for identity and leave balances,
 * and pre-split table rows for the attendance log and the time-off history. Failures come in two
 * kinds. Unparsable JSON is Corrupt, while well-formed JSON of an unexpected shape becomes
 * formatChanged, an InvalidInput whose detail names the part that broke, so callers can test it
 * with isFormatChanged. Dates are read against ten fixed English and Indonesian patterns and
 * stored as yyyy-MM-dd day keys. codeMatches and policiesOfCode link a short time-off code to
 * leave policy names by letter subsequence and word initials.
 */
#include "Attendance/TalentaParser.h"

#include <array>
#include <cmath>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QLocale>

#include "Utils/JsonFields.h"

namespace Lumio::TalentaParser {

namespace {

struct DatePattern
{
    QLocale locale;
    QString format;
    // True for the forms that start with a weekday, which are the only ones holding a comma.
    bool weekday;
};

// Five forms in English, then the same five in Indonesian.
const QList<DatePattern> &datePatterns()
{
    // Built once on first use. Order matters: English comes before Indonesian and the first
    // pattern that reads the text wins.
    static const QList<DatePattern> patterns = [] {
        const std::array<std::pair<const char16_t *, bool>, 5> forms{{{u"ddd, d MMM yyyy", true},
                                                                      {u"dddd, d MMM yyyy", true},
                                                                      {u"dddd, d MMMM yyyy", true},
                                                                      {u"d MMM yyyy", false},
                                                                      {u"yyyy-MM-dd", false}}};
        QList<DatePattern> list;
        for (const QLocale &locale :
             {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::Indonesian, QLocale::Indonesia)}) {
            for (const auto &[form, weekday] : forms)
                list.append({locale, QString::fromUtf16(form), weekday});
        }
        return list;
    }();
    return patterns;
}

std::optional<QDate> readWith(const DatePattern &pattern, const QString &text)
{
    // Only the weekday forms hold a comma: the others cannot read such a
    // text, and the weekday forms cannot read one without (a quick way past
    // the costly locale parser).
    if (pattern.weekday != text.contains(QLatin1Char(',')))
        return std::nullopt;
    // An invalid date means the text did not fit this locale and format.
    const QDate date = pattern.locale.toDate(text, pattern.format);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

// Header texts accepted for each column key, tried in order.
struct Column
{
    const char *key;
    // Unused slots are null pointers, and both loops in findColumn skip them.
    std::array<const char *, 6> aliases;
};

// Kept in ColumnIndex order, since findColumn looks a column up by its enum value.
constexpr std::array<Column, 8> headerAliases{{
    {"date", {"date", "tanggal"}},
    {"shift", {"shift", "sif", "jadwal kerja"}},
    {"schedule in", {"schedule in", "jadwal masuk"}},
    {"schedule out", {"schedule out", "jadwal keluar", "jadwal pulang"}},
    {"clock in", {"clock in", "jam masuk", "absen masuk", "masuk"}},
    {"clock out", {"clock out", "jam keluar", "absen keluar", "jam pulang", "keluar", "pulang"}},
    {"attendance code", {"attendance code", "kode kehadiran", "kode absensi"}},
    {"time off code", {"time off code", "kode cuti", "kode izin"}},
}};

enum ColumnIndex { DateColumn, ShiftColumn, ScheduleIn, ScheduleOut, ClockIn, ClockOut, AttendanceCode, TimeOffCode };

// Expects headers already trimmed and lowercased. The first pass takes the leftmost header equal
// to any alias. The second pass looks for headers containing an alias, but only for aliases with a
// space, so "jadwal masuk" never counts as the one-word clock-in alias "masuk", while "clock in
// (local)" still matches "clock in". As a last resort, a table with at least eight headers is
// assumed to be in the standard order, and the key itself is returned as the index; otherwise the
// result is -1.
qsizetype findColumn(int key, const QStringList &headers)
{
    const Column &column = headerAliases.at(static_cast<size_t>(key));
    for (qsizetype i = 0; i < headers.size(); ++i) {
        for (const char *alias : column.aliases) {
            if (alias && headers.at(i) == QLatin1String(alias))
                return i;
        }
    }
    for (qsizetype i = 0; i < headers.size(); ++i) {
        for (const char *alias : column.aliases) {
            if (alias && QByteArrayView(alias).contains(' ') && headers.at(i).contains(QLatin1String(alias)))
                return i;
        }
    }
    if (headers.size() >= 8)
        return key;
    return -1;
}

// A negative column or a short row gives nothing, and so does a blank cell or a "-" placeholder.
std::optional<QString> cell(const QStringList &row, qsizetype column)
{
    if (column < 0 || column >= row.size())
        return std::nullopt;
    const QString text = row.at(column).trimmed();
    if (text.isEmpty() || text == QLatin1String("-"))
        return std::nullopt;
    return text;
}

// Only unparsable text is Corrupt; a top-level array or an empty object counts as a changed
// format.
Result<QJsonObject> jsonObject(const QByteArray &json, const QString &detail)
{
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        return makeError(ErrorCode::Corrupt, QStringLiteral("Jawaban Talenta bukan JSON yang sah."),
                         detail + QStringLiteral(": ") + parseError.errorString());
    }
    if (!document.isObject() || document.object().isEmpty())
        return formatChanged(detail);
    return document.object();
}

// "+12" and "-7" pass; "", "+", "1.0" and " 12" do not.
bool wholeDecimal(const QString &text)
{
    qsizetype start = (text.startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('-'))) ? 1 : 0;
    if (start == text.size())
        return false;
    for (qsizetype i = start; i < text.size(); ++i) {
        if (text.at(i) < QLatin1Char('0') || text.at(i) > QLatin1Char('9'))
            return false;
    }
    return true;
}

// A finite number, given as one or as its text: "nan" or "inf" would be
// saved as null and fail the snapshot file at the next start.
std::optional<double> number(const QJsonValue &value)
{
    double parsed = 0;
    bool ok = value.isDouble();
    if (ok)
        parsed = value.toDouble();
    else if (value.isString())
        parsed = QLocale::c().toDouble(value.toString(), &ok);
    if (!ok || !std::isfinite(parsed))
        return std::nullopt;
    return parsed;
}

// Lowercased letters only, so "C-T 01" gives "ct".
QString lettersOf(const QString &text)
{
    QString letters;
    for (const QChar c : text.toLower()) {
        if (c.isLetter())
            letters.append(c);
    }
    return letters;
}

} // namespace

// The detail appears both in the user message and in the error's detail field, which
// isFormatChanged compares.
Error formatChanged(const QString &detail)
{
    return makeError(ErrorCode::InvalidInput,
                     QStringLiteral("Format data Talenta berubah (") + detail + QStringLiteral("). Data lama tetap dipakai."),
                     detail);
}

// The detail must match exactly, so "identity.id" is not "identity".
bool isFormatChanged(const Error &error, const QString &detail)
{
    return error.code == ErrorCode::InvalidInput && error.detail == detail;
}

QString dayKey(const QDate &date)
{
    // Zero-padded, so 5 March 2024 gives "2024-03-05", the form the year prefix in
    // TalentaSnapshot::taken relies on.
    return QString::asprintf("%04d-%02d-%02d", date.year(), date.month(), date.day());
}

Result<Identity> identity(const QByteArray &json)
{
    const QString detail = QStringLiteral("identity");
    auto root = jsonObject(json, detail);
    if (!root)
        return root.error();
    const QJsonValue data = root->value(QStringLiteral("data"));
    if (!data.isObject())
        return formatChanged(detail);
    const QJsonObject object = data.toObject();
    const QJsonValue id = object.value(QStringLiteral("id"));
    Identity result;
    bool found = false;
    // Only an ID the snapshot file can hold exactly is taken: one beyond it
    // would be saved and then refused, with the whole snapshot, at the next
    // start.
    if (id.isDouble()) {
        const auto value = JsonFields::integerIn(id, -TalentaSnapshot::maxEmployeeID, TalentaSnapshot::maxEmployeeID);
        found = value.has_value();
        result.employeeID = value.value_or(0);
    } else if (id.isString() && wholeDecimal(id.toString())) {
        bool ok = false;
        result.employeeID = id.toString().toLongLong(&ok);
        found = ok && TalentaSnapshot::isValidEmployeeID(result.employeeID);
    }
    if (!found)
        return formatChanged(QStringLiteral("identity.id"));
    const QJsonValue company = object.value(QStringLiteral("company_name"));
    // A missing or non-string company name just leaves it absent.
    if (company.isString())
        result.companyName = company.toString();
    return result;
}

Result<QList<TalentaBalance>> balances(const QByteArray &json)
{
    const QString detail = QStringLiteral("time-off-balance");
    auto root = jsonObject(json, detail);
    if (!root)
        return root.error();
    const QJsonValue data = root->value(QStringLiteral("data"));
    if (!data.isArray())
        return formatChanged(detail);
    const QJsonArray array = data.toArray();
    // Checked before any element is read, as is each element being an object in the loop below, so
    // one non-object element rejects the whole response.
    if (array.size() > maxRows)
        return formatChanged(detail);
    QList<TalentaBalance> list;
    for (const QJsonValue &element : array) {
        if (!element.isObject())
            return formatChanged(detail);
    }
    for (const QJsonValue &element : array) {
        const QJsonObject object = element.toObject();
        const QJsonValue name = object.value(QStringLiteral("policy_name"));
        // Entries without a text policy name are skipped rather than failing the list.
        if (!name.isString())
            continue;
        TalentaBalance balance;
        balance.policyName = name.toString();
        const QJsonValue id = object.value(QStringLiteral("policy_id"));
        // The ID is taken as text, or else an exact integer written as digits, or else the policy
        // name stands in as the ID.
        if (id.isString()) {
            balance.policyID = id.toString();
        } else if (const auto number = JsonFields::integerIn(id, -JsonFields::maxExactInteger,
                                                             JsonFields::maxExactInteger)) {
            balance.policyID = QString::number(*number);
        } else {
            balance.policyID = balance.policyName;
        }
        // An unreadable or missing balance becomes 0, while an unreadable total stays absent.
        balance.balance = number(object.value(QStringLiteral("balance"))).value_or(0.0);
        balance.total = number(object.value(QStringLiteral("total")));
        list.append(balance);
    }
    return list;
}

std::optional<QDate> parseDate(const QString &text)
{
    const QString trimmed = text.trimmed();
    // Overlong text is refused before any locale parsing.
    if (trimmed.isEmpty() || trimmed.size() > 64)
        return std::nullopt;
    for (const DatePattern &pattern : datePatterns()) {
        if (auto date = readWith(pattern, trimmed))
            return date;
    }
    // Fallback for an unknown weekday word. In "Someday, 5 Mar 2024", the part after the first
    // comma, "5 Mar 2024", is read with the five forms that have no weekday.
    const qsizetype comma = trimmed.indexOf(QLatin1Char(','));
    if (comma < 0)
        return std::nullopt;
    QString rest = trimmed.mid(comma + 1);
    while (rest.startsWith(QLatin1Char(' ')) || rest.startsWith(QLatin1Char('\t')))
        rest.remove(0, 1);
    while (rest.endsWith(QLatin1Char(' ')) || rest.endsWith(QLatin1Char('\t')))
        rest.chop(1);
    for (const DatePattern &pattern : datePatterns()) {
        if (pattern.weekday)
            continue;
        if (auto date = readWith(pattern, rest))
            return date;
    }
    return std::nullopt;
}

// Each row is a code, a date and an optional note. Rows with an empty code or an unreadable date
// are skipped, and repeated rows are all kept.
QList<TalentaTimeOffTaken> timeOffTaken(const Rows &rows)
{
    static const DatePattern taken{QLocale(QLocale::English, QLocale::UnitedStates), QStringLiteral("dddd, d MMM yyyy"),
                                   true};
    QList<TalentaTimeOffTaken> entries;
    for (const QStringList &row : rows) {
        if (row.size() < 2)
            continue;
        const QString code = row.at(0).trimmed();
        if (code.isEmpty())
            continue;
        const QString dateText = row.at(1).trimmed();
        // The English long weekday form is tried first, and the full pattern list only if it
        // fails.
        std::optional<QDate> date = readWith(taken, dateText);
        if (!date)
            date = parseDate(dateText);
        if (!date)
            continue;
        const QString note = row.size() >= 3 ? row.at(2).toLower() : QString();
        // A note containing "half" or "setengah" in any case makes the entry half a day; anything
        // else is a whole day.
        const bool half = note.contains(QLatin1String("half")) || note.contains(QLatin1String("setengah"));
        entries.append({code, dayKey(*date), half ? 0.5 : 1.0});
    }
    return entries;
}

Result<QList<TalentaDay>> attendanceRows(const QStringList &headers, const Rows &rows)
{
    QStringList normalised;
    for (const QString &header : headers)
        normalised.append(header.trimmed().toLower());
    std::array<qsizetype, 8> columns{};
    for (int key = 0; key < 8; ++key)
        columns.at(static_cast<size_t>(key)) = findColumn(key, normalised);
    // Only the date and both clock columns are required; any other column may be -1, which leaves
    // its cells absent.
    if (columns[DateColumn] < 0 || columns[ClockIn] < 0 || columns[ClockOut] < 0)
        return formatChanged(QStringLiteral("kolom tabel log"));
    if (rows.size() > maxRows)
        return formatChanged(QStringLiteral("tabel log terlalu besar"));
    QList<TalentaDay> days;
    for (const QStringList &row : rows) {
        const auto dateText = cell(row, columns[DateColumn]);
        // Rows with a blank or unreadable date are dropped, and rows sharing a date are all kept.
        const std::optional<QDate> date = dateText ? parseDate(*dateText) : std::nullopt;
        if (!date)
            continue;
        TalentaDay day;
        day.dayKey = dayKey(*date);
        day.shift = cell(row, columns[ShiftColumn]).value_or(QString());
        // A day off keeps no schedule times even when the row shows them.
        if (!day.isDayOff()) {
            day.scheduleIn = cell(row, columns[ScheduleIn]);
            day.scheduleOut = cell(row, columns[ScheduleOut]);
        }
        day.clockIn = cell(row, columns[ClockIn]);
        day.clockOut = cell(row, columns[ClockOut]);
        day.attendanceCode = cell(row, columns[AttendanceCode]);
        day.timeOffCode = cell(row, columns[TimeOffCode]);
        days.append(day);
    }
    return days;
}

// The code's letters must appear in order within the name's letters, starting with the same first
// letter. "CT" fits "Cuti Tahunan" (c, then the t of "cuti"), and "TC" does not. A code with no
// letters, such as "01", never matches.
bool codeMatches(const QString &code, const QString &policyName)
{
    const QString codeLetters = lettersOf(code);
    const QString nameLetters = lettersOf(policyName);
    if (codeLetters.isEmpty() || nameLetters.isEmpty() || codeLetters.front() != nameLetters.front())
        return false;
    qsizetype position = 0;
    for (const QChar c : nameLetters) {
        if (position < codeLetters.size() && c == codeLetters.at(position))
            ++position;
    }
    return position == codeLetters.size();
}

QStringList policiesOfCode(const QString &code, const QStringList &policyNames)
{
    QStringList matching;
    for (const QString &name : policyNames) {
        // Duplicate names are kept once.
        if (codeMatches(code, name) && !matching.contains(name))
            matching.append(name);
    }
    // With fewer than two matches there is nothing to choose between.
    if (matching.size() < 2)
        return matching;
    const QString codeLetters = lettersOf(code);
    const auto initialsOf = [](const QString &name) {
        QString initials;
        bool inWord = false;
        // A word starts at each letter after a non-letter, so "Cuti-Tahunan" and "Cuti Tahunan"
        // both give "ct".
        for (const QChar c : name.toLower()) {
            if (c.isLetter() && !inWord)
                initials.append(c);
            inWord = c.isLetter();
        }
        return initials;
    };
    QStringList best;
    for (const QString &name : std::as_const(matching)) {
        if (initialsOf(name) == codeLetters)
            best.append(name);
    }
    // For "CT" against "Cuti" and "Cuti Tahunan", the initials are "c" and "ct", so only "Cuti
    // Tahunan" is kept. When no name's initials fit, all matches are returned.
    return best.isEmpty() ? matching : best;
}

} // namespace Lumio::TalentaParser
