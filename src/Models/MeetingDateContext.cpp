#include "Models/MeetingDateContext.h"

#include <limits>

#include <QHash>
#include <QJsonArray>

namespace Lumio {

namespace {

const char16_t *const appNames[] = {u"googleMeet", u"zoom", u"teams", u"webex", u"other"};

std::optional<int> intValue(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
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
    if (year)
        object.insert(QStringLiteral("year"), *year);
    return object;
}

std::optional<TextDateMatch> TextDateMatch::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    TextDateMatch match;
    const QJsonValue year = object.value(QStringLiteral("year"));
    if (!year.isUndefined() && !year.isNull()) {
        match.year = intValue(year);
        if (!match.year)
            return std::nullopt;
    }
    const auto month = intValue(object.value(QStringLiteral("month")));
    const auto day = intValue(object.value(QStringLiteral("day")));
    const QJsonValue labeled = object.value(QStringLiteral("isLabeled"));
    if (!month || !day || !labeled.isBool() || *month < 1 || *month > 12 || *day < 1 || *day > 31)
        return std::nullopt;
    match.month = *month;
    match.day = *day;
    match.isLabeled = labeled.toBool();
    return match;
}

size_t qHash(const TextDateMatch &match, size_t seed)
{
    return qHashMulti(seed, match.year.value_or(-1), match.year.has_value(), match.month, match.day, match.isLabeled);
}

QString meetingAppToString(MeetingApp app)
{
    return QString::fromUtf16(appNames[int(app)]);
}

std::optional<MeetingApp> meetingAppFromString(const QString &text)
{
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
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    MeetingDateContext context;
    const QJsonValue app = object.value(QStringLiteral("app"));
    if (!app.isUndefined() && !app.isNull()) {
        if (!app.isString())
            return std::nullopt;
        context.app = meetingAppFromString(app.toString());
        if (!context.app)
            return std::nullopt;
    }
    const QJsonValue dates = object.value(QStringLiteral("meetingDates"));
    const QJsonValue ignored = object.value(QStringLiteral("ignoredOtherContent"));
    if (!dates.isArray() || !ignored.isBool())
        return std::nullopt;
    for (const QJsonValue &entry : dates.toArray()) {
        const auto match = TextDateMatch::fromJson(entry);
        if (!match)
            return std::nullopt;
        context.meetingDates.append(*match);
    }
    context.ignoredOtherContent = ignored.toBool();
    return context;
}

size_t qHash(const MeetingDateContext &context, size_t seed)
{
    size_t h = qHashMulti(seed, context.app ? int(*context.app) : -1, context.ignoredOtherContent);
    for (const TextDateMatch &match : context.meetingDates)
        h = qHash(match, h);
    return h;
}

} // namespace Lumio
