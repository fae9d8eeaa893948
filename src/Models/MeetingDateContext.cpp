/*
 * Converts TextDateMatch and MeetingDateContext to and from JSON and hashes them. Both fromJson
 * overloads of each type forward to one template reader that works on a QJsonValue or a JsonNode
 * alike: objectOf gives it something answering value(key), and intValue accepts only whole numbers
 * inside int range. Any missing required key or wrongly typed value makes the whole read return
 * nothing. toJson writes the optional year and app only when set, and the readers accept them
 * missing or null.
 */
#include "Models/MeetingDateContext.h"

#include <limits>

#include <QHash>
#include <QJsonArray>

#include "Utils/JsonNode.h"

namespace Lumio {

namespace {

// Each name's index is the MeetingApp value it stands for, so this order must match the enum's
// declaration order: meetingAppToString indexes it and meetingAppFromString returns the index.
const char16_t *const appNames[] = {u"googleMeet", u"zoom", u"teams", u"webex", u"other"};

// Reads members of a QJsonObject or a JsonNode alike.
struct QtObject
{
    QJsonObject object;
    QJsonValue value(QLatin1StringView key) const { return object.value(key); }
};

// A non-object gives an empty object, but both readers check isObject first.
QtObject objectOf(const QJsonValue &value)
{
    return {value.toObject()};
}

// JsonNode already answers value(key), so it is returned as it is.
const JsonNode &objectOf(const JsonNode &value)
{
    return value;
}

template<typename Value>
std::optional<int> intValue(const Value &value)
{
    if (!value.isDouble())
        return std::nullopt;
    // Example: 3.0 gives 3; 3.5 fails the whole-number test; 3e10 fails the range test, as does
    // NaN, whose comparisons are all false.
    const double d = value.toDouble();
    // Range first: converting a double beyond int is undefined.
    if (!(d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()) || d != double(int(d)))
        return std::nullopt;
    return int(d);
}

} // namespace

QJsonObject TextDateMatch::toJson() const
{
    QJsonObject object{{QStringLiteral("month"), month},
                       {QStringLiteral("day"), day},
                       {QStringLiteral("isLabeled"), isLabeled}};
    // Left out when unknown; the reader treats a missing or null year the same way.
    if (year)
        object.insert(QStringLiteral("year"), *year);
    return object;
}

namespace {

using namespace Qt::StringLiterals;

template<typename Value>
std::optional<TextDateMatch> readMatch(const Value &value)
{
    if (!value.isObject())
        return std::nullopt;
    const auto &object = objectOf(value);
    TextDateMatch match;
    const auto &year = object.value("year"_L1);
    // A year that is present but not a whole int rejects the match rather than dropping the year.
    if (!year.isUndefined() && !year.isNull()) {
        match.year = intValue(year);
        if (!match.year)
            return std::nullopt;
    }
    const auto month = intValue(object.value("month"_L1));
    const auto day = intValue(object.value("day"_L1));
    const auto &labeled = object.value("isLabeled"_L1);
    // Only the ranges are checked, not the month's length, so 31 February is accepted.
    if (!month || !day || !labeled.isBool() || *month < 1 || *month > 12 || *day < 1 || *day > 31)
        return std::nullopt;
    match.month = *month;
    match.day = *day;
    match.isLabeled = labeled.toBool();
    return match;
}

template<typename Value>
std::optional<MeetingDateContext> readContext(const Value &value)
{
    if (!value.isObject())
        return std::nullopt;
    const auto &object = objectOf(value);
    MeetingDateContext context;
    const auto &app = object.value("app"_L1);
    // The app may be missing or null, but an unknown name rejects the whole context.
    if (!app.isUndefined() && !app.isNull()) {
        if (!app.isString())
            return std::nullopt;
        context.app = meetingAppFromString(app.toString());
        if (!context.app)
            return std::nullopt;
    }
    const auto &dates = object.value("meetingDates"_L1);
    const auto &ignored = object.value("ignoredOtherContent"_L1);
    if (!dates.isArray() || !ignored.isBool())
        return std::nullopt;
    // One bad entry rejects the whole context, not just that entry.
    for (const auto &entry : elementsOf(dates)) {
        const auto match = readMatch(entry);
        if (!match)
            return std::nullopt;
        context.meetingDates.append(*match);
    }
    context.ignoredOtherContent = ignored.toBool();
    return context;
}

} // namespace

std::optional<TextDateMatch> TextDateMatch::fromJson(const QJsonValue &value)
{
    return readMatch(value);
}

std::optional<TextDateMatch> TextDateMatch::fromJson(const JsonNode &value)
{
    return readMatch(value);
}

size_t qHash(const TextDateMatch &match, size_t seed)
{
    // has_value is hashed alongside value_or(-1) so a missing year and a stored year of -1 feed
    // different inputs.
    return qHashMulti(seed, match.year.value_or(-1), match.year.has_value(), match.month, match.day, match.isLabeled);
}

QString meetingAppToString(MeetingApp app)
{
    return QString::fromUtf16(appNames[int(app)]);
}

std::optional<MeetingApp> meetingAppFromString(const QString &text)
{
    // 5 is the number of entries in appNames; the comparison is exact and case-sensitive.
    for (int i = 0; i < 5; ++i) {
        if (text == QStringView(appNames[i]))
            return MeetingApp(i);
    }
    return std::nullopt;
}

QList<MeetingApp> allMeetingApps()
{
    return {MeetingApp::googleMeet, MeetingApp::zoom, MeetingApp::teams, MeetingApp::webex, MeetingApp::other};
}

QJsonObject MeetingDateContext::toJson() const
{
    QJsonArray dates;
    for (const TextDateMatch &match : meetingDates)
        dates.append(match.toJson());
    QJsonObject object{{QStringLiteral("meetingDates"), dates},
                       {QStringLiteral("ignoredOtherContent"), ignoredOtherContent}};
    if (app)
        object.insert(QStringLiteral("app"), meetingAppToString(*app));
    return object;
}

std::optional<MeetingDateContext> MeetingDateContext::fromJson(const QJsonValue &value)
{
    return readContext(value);
}

std::optional<MeetingDateContext> MeetingDateContext::fromJson(const JsonNode &value)
{
    return readContext(value);
}

size_t qHash(const MeetingDateContext &context, size_t seed)
{
    // A missing app hashes as -1, outside the enum's 0 to 4. Dates are chained in list order, as
    // operator== compares them.
    size_t h = qHashMulti(seed, context.app ? int(*context.app) : -1, context.ignoredOtherContent);
    for (const TextDateMatch &match : context.meetingDates)
        h = qHash(match, h);
    return h;
}

} // namespace Lumio
