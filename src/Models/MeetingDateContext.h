#pragma once

#include <optional>

#include <QJsonObject>
#include <QList>
#include <QString>

namespace Lumio {

class JsonNode;

// One date found in screen text.
struct TextDateMatch
{
    std::optional<int> year;
    int month = 1;
    int day = 1;
    bool isLabeled = false; // the text presents it as the meeting's date

    QJsonObject toJson() const;
    static std::optional<TextDateMatch> fromJson(const QJsonValue &value);
    static std::optional<TextDateMatch> fromJson(const JsonNode &value);

    friend bool operator==(const TextDateMatch &, const TextDateMatch &) = default;
};

size_t qHash(const TextDateMatch &match, size_t seed = 0);

enum class MeetingApp { googleMeet, zoom, teams, webex, other };

QString meetingAppToString(MeetingApp app);
std::optional<MeetingApp> meetingAppFromString(const QString &text);
QList<MeetingApp> allMeetingApps();

// Meeting analysis of one screenshot's text, kept in the record.
struct MeetingDateContext
{
    std::optional<MeetingApp> app;
    QList<TextDateMatch> meetingDates;
    bool ignoredOtherContent = false;

    QJsonObject toJson() const;
    // Nothing when a required key is missing or a value has the wrong type.
    static std::optional<MeetingDateContext> fromJson(const QJsonValue &value);
    static std::optional<MeetingDateContext> fromJson(const JsonNode &value);

    friend bool operator==(const MeetingDateContext &, const MeetingDateContext &) = default;
};

size_t qHash(const MeetingDateContext &context, size_t seed = 0);

} // namespace Lumio
