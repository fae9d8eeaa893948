/*
 * Converts a TalentaSnapshot to and from its compact JSON file form, and answers two small
 * questions about its records. toJson writes every member and leaves out the optional ones that
 * are absent. fromJson reads them back through a Reader that notes any missing or mistyped member
 * in one failed flag instead of stopping, so the whole document is walked and a single Corrupt
 * error is returned at the end. Dates are written as UTC ISO text and are read back only when
 * their UTC year lies in 1 to 9999. taken sums one year's time-off entries and uses
 * TalentaParser's code matching so that each entry counts under one policy.
 */
#include "Attendance/TalentaData.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QStringList>

#include "Attendance/TalentaParser.h"
#include "Utils/JsonFields.h"

namespace Lumio {

namespace {

// Qt::ISODate drops milliseconds, so a moment that had them reads back as a slightly different
// value.
QString isoText(const QDateTime &moment)
{
    return moment.toUTC().toString(Qt::ISODate);
}

// Where a member is missing, null or of the wrong type.
struct Reader
{
    // Set by any read that meets a wrong type or a missing required member and never cleared, so
    // one failure anywhere marks the whole read as failed.
    bool failed = false;

    // An absent key and a JSON null are both treated as nothing; this is what lets null stand for
    // an empty optional member.
    std::optional<QJsonValue> member(const QJsonObject &object, const QString &key)
    {
        const QJsonValue value = object.value(key);
        if (value.isUndefined() || value.isNull())
            return std::nullopt;
        return value;
    }
    std::optional<QString> optionalText(const QJsonObject &object, const QString &key)
    {
        const auto value = member(object, key);
        if (!value)
            return std::nullopt;
        if (!value->isString()) {
            failed = true;
            return std::nullopt;
        }
        return value->toString();
    }
    // A required text: absence sets failed here, and a wrong type sets it through optionalText.
    // Either way an empty string comes back so reading can go on.
    QString text(const QJsonObject &object, const QString &key)
    {
        const auto value = member(object, key);
        if (!value)
            failed = true;
        return optionalText(object, key).value_or(QString());
    }
    // Only a JSON number is accepted; a numeric string such as "1.5" sets failed.
    std::optional<double> optionalNumber(const QJsonObject &object, const QString &key)
    {
        const auto value = member(object, key);
        if (!value)
            return std::nullopt;
        if (!value->isDouble()) {
            failed = true;
            return std::nullopt;
        }
        return value->toDouble();
    }
    // A required number: absence sets failed and yields 0.0, and a wrong type sets it through
    // optionalNumber.
    double number(const QJsonObject &object, const QString &key)
    {
        if (!member(object, key))
            failed = true;
        return optionalNumber(object, key).value_or(0.0);
    }
    // A non-string value sets failed through optionalText before any date parsing is tried.
    std::optional<QDateTime> optionalDate(const QJsonObject &object, const QString &key)
    {
        const auto text = optionalText(object, key);
        if (!text)
            return std::nullopt;
        // Only a moment the file can hold again: a UTC year of 1 to 9999.
        const QDateTime moment = QDateTime::fromString(*text, Qt::ISODate).toUTC();
        // An offset text such as 2024-05-01T10:00:00+07:00 is held as 03:00 UTC, so a later toJson
        // writes it as 2024-05-01T03:00:00Z.
        if (!moment.isValid() || moment.date().year() < 1 || moment.date().year() > 9999) {
            failed = true;
            return std::nullopt;
        }
        return moment;
    }
    // A non-object value sets failed and yields an empty object, so the member reads that follow
    // simply find nothing.
    QJsonObject object(const QJsonValue &value)
    {
        if (!value.isObject())
            failed = true;
        return value.toObject();
    }
};

// Absent text leaves the key out of the file instead of writing null; fromJson treats both the
// same.
void putText(QJsonObject &object, const QString &key, const std::optional<QString> &text)
{
    if (text)
        object.insert(key, *text);
}

} // namespace

// "DayOff" and "DAYOFF" also count; an empty shift is not a day off.
bool TalentaDay::isDayOff() const
{
    return shift.compare(QLatin1String("dayoff"), Qt::CaseInsensitive) == 0;
}

// Splits on colons, dropping empty pieces, and keeps only pieces that are whole signed decimals
// that fit an int. Other pieces are skipped rather than refusing the text. Exactly two numbers
// must remain: "08:30" gives 510, "8:5" gives 485, and "08:30:00" gives nothing.
std::optional<int> TalentaDay::minutes(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    QList<int> numbers;
    for (const QString &piece : text->split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        // Whole decimal integers with an optional sign only.
        qsizetype start = (piece.startsWith(QLatin1Char('+')) || piece.startsWith(QLatin1Char('-'))) ? 1 : 0;
        // A bare "+" or "-" piece holds no number.
        if (start == piece.size())
            continue;
        bool digits = true;
        for (qsizetype i = start; i < piece.size(); ++i)
            digits = digits && piece.at(i) >= QLatin1Char('0') && piece.at(i) <= QLatin1Char('9');
        bool ok = false;
        // toInt clears ok on overflow, so an over-long run of digits is dropped too.
        const int value = piece.toInt(&ok);
        if (digits && ok)
            numbers.append(value);
    }
    if (numbers.size() != 2)
        return std::nullopt;
    const int hour = numbers.at(0);
    const int minute = numbers.at(1);
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return std::nullopt;
    return hour * 60 + minute;
}

// The prefix is the zero-padded year and a dash, "2024-" for 2024, matching the yyyy-MM-dd day
// keys.
double TalentaSnapshot::taken(const QString &policyName, int year) const
{
    const QString prefix = QString::asprintf("%04d-", year);
    // A code that matches several of the snapshot's policies counts under
    // the one it fits best, not under each.
    QStringList policies{policyName};
    // The asked-for name goes first so it is always a candidate, even when no balance carries it.
    for (const TalentaBalance &balance : balances)
        policies.append(balance.policyName);
    double sum = 0.0;
    for (const TalentaTimeOffTaken &entry : timeOffTaken) {
        // For example, a "CT" entry with policies "Cuti" and "Cuti Tahunan" matches both, but
        // policiesOfCode keeps only "Cuti Tahunan". Its days therefore count toward that policy
        // and add nothing for "Cuti".
        if (entry.dayKey.startsWith(prefix) && TalentaParser::codeMatches(entry.code, policyName)
            && TalentaParser::policiesOfCode(entry.code, policies).contains(policyName))
            sum += entry.days;
    }
    return sum;
}

QByteArray TalentaSnapshot::toJson() const
{
    QJsonObject root;
    QJsonArray balanceArray;
    for (const TalentaBalance &item : balances) {
        QJsonObject object{{QStringLiteral("policyID"), item.policyID},
                           {QStringLiteral("policyName"), item.policyName},
                           {QStringLiteral("balance"), item.balance}};
        if (item.total)
            object.insert(QStringLiteral("total"), *item.total);
        balanceArray.append(object);
    }
    root.insert(QStringLiteral("balances"), balanceArray);
    putText(root, QStringLiteral("companyName"), companyName);
    QJsonObject dayObject;
    // Each day goes under its map key and also carries its own dayKey field; fromJson reads both
    // back.
    for (auto it = days.cbegin(); it != days.cend(); ++it) {
        const TalentaDay &day = it.value();
        QJsonObject object{{QStringLiteral("dayKey"), day.dayKey}, {QStringLiteral("shift"), day.shift}};
        putText(object, QStringLiteral("scheduleIn"), day.scheduleIn);
        putText(object, QStringLiteral("scheduleOut"), day.scheduleOut);
        putText(object, QStringLiteral("clockIn"), day.clockIn);
        putText(object, QStringLiteral("clockOut"), day.clockOut);
        putText(object, QStringLiteral("attendanceCode"), day.attendanceCode);
        putText(object, QStringLiteral("timeOffCode"), day.timeOffCode);
        dayObject.insert(it.key(), object);
    }
    root.insert(QStringLiteral("days"), dayObject);
    // Written as a JSON number, which holds the ID exactly because fromJson and the parser keep it
    // within maxEmployeeID.
    if (employeeID)
        root.insert(QStringLiteral("employeeID"), *employeeID);
    if (syncedAt)
        root.insert(QStringLiteral("syncedAt"), isoText(*syncedAt));
    if (timeOffSyncedAt)
        root.insert(QStringLiteral("timeOffSyncedAt"), isoText(*timeOffSyncedAt));
    QJsonArray takenArray;
    for (const TalentaTimeOffTaken &item : timeOffTaken) {
        takenArray.append(QJsonObject{{QStringLiteral("code"), item.code},
                                      {QStringLiteral("dayKey"), item.dayKey},
                                      {QStringLiteral("days"), item.days}});
    }
    root.insert(QStringLiteral("timeOffTaken"), takenArray);
    // QJsonObject keeps its keys sorted, so the compact form is sorted too.
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

Result<TalentaSnapshot> TalentaSnapshot::fromJson(const QByteArray &data)
{
    // Every failure is the same Corrupt error with an Indonesian user message; only the detail
    // text differs.
    const auto corrupt = [](const QString &detail) {
        return makeError(ErrorCode::Corrupt, QStringLiteral("Data Talenta tersimpan tidak terbaca."), detail);
    };
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    // Unparsable bytes and a top-level value that is not an object both fail here.
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return corrupt(QStringLiteral("talenta.json is no JSON object"));
    const QJsonObject root = document.object();
    Reader read;
    TalentaSnapshot snapshot;
    if (const auto id = read.member(root, QStringLiteral("employeeID"))) {
        // An ID that JsonFields::integerIn refuses for the bounds of plus or minus maxEmployeeID
        // fails the read. A present ID is never silently dropped.
        snapshot.employeeID = JsonFields::integerIn(*id, -maxEmployeeID, maxEmployeeID);
        if (!snapshot.employeeID)
            read.failed = true;
    }
    snapshot.companyName = read.optionalText(root, QStringLiteral("companyName"));
    snapshot.syncedAt = read.optionalDate(root, QStringLiteral("syncedAt"));
    snapshot.timeOffSyncedAt = read.optionalDate(root, QStringLiteral("timeOffSyncedAt"));
    if (const auto list = read.member(root, QStringLiteral("balances"))) {
        // When the member is not an array, toArray gives an empty array, so the loop below does
        // not run.
        if (!list->isArray())
            read.failed = true;
        for (const QJsonValue &element : list->toArray()) {
            const QJsonObject object = read.object(element);
            TalentaBalance balance;
            balance.policyID = read.text(object, QStringLiteral("policyID"));
            balance.policyName = read.text(object, QStringLiteral("policyName"));
            balance.balance = read.number(object, QStringLiteral("balance"));
            balance.total = read.optionalNumber(object, QStringLiteral("total"));
            snapshot.balances.append(balance);
        }
    }
    if (const auto map = read.member(root, QStringLiteral("days"))) {
        const QJsonObject dayMap = read.object(*map);
        // The map key and the record's dayKey are read separately and are not checked to agree.
        for (auto it = dayMap.constBegin(); it != dayMap.constEnd(); ++it) {
            const QJsonObject object = read.object(it.value());
            TalentaDay day;
            day.dayKey = read.text(object, QStringLiteral("dayKey"));
            day.shift = read.text(object, QStringLiteral("shift"));
            day.scheduleIn = read.optionalText(object, QStringLiteral("scheduleIn"));
            day.scheduleOut = read.optionalText(object, QStringLiteral("scheduleOut"));
            day.clockIn = read.optionalText(object, QStringLiteral("clockIn"));
            day.clockOut = read.optionalText(object, QStringLiteral("clockOut"));
            day.attendanceCode = read.optionalText(object, QStringLiteral("attendanceCode"));
            day.timeOffCode = read.optionalText(object, QStringLiteral("timeOffCode"));
            snapshot.days.insert(it.key(), day);
        }
    }
    if (const auto list = read.member(root, QStringLiteral("timeOffTaken"))) {
        if (!list->isArray())
            read.failed = true;
        for (const QJsonValue &element : list->toArray()) {
            const QJsonObject object = read.object(element);
            TalentaTimeOffTaken entry;
            entry.code = read.text(object, QStringLiteral("code"));
            entry.dayKey = read.text(object, QStringLiteral("dayKey"));
            entry.days = read.number(object, QStringLiteral("days"));
            snapshot.timeOffTaken.append(entry);
        }
    }
    // Any single bad member refuses the whole file, and the partly filled snapshot is discarded.
    if (read.failed)
        return corrupt(QStringLiteral("talenta.json has a member of the wrong type"));
    return snapshot;
}

} // namespace Lumio
