#pragma once

#include <optional>

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include "Utils/JsonNode.h"
#include "Utils/LazyText.h"
#include "Utils/Result.h"
#include "Models/LogTaskSelection.h"
#include "Models/MeetingDateContext.h"
#include "Models/ReferenceDate.h"
#include "Models/StatusEnums.h"

namespace Lumio {

class ActivityRecordMembers;

// One screenshot, one activity. The field names are the keys of the record
// file, so renaming a field changes the file format.
struct ActivityRecord
{
    QUuid id;
    QUrl originalFileURL;
    QUrl currentFileURL;
    QString originalFilename;
    QString currentFilename;
    QString contentHash;
    std::optional<QString> sourceContentHash;
    std::optional<QString> periodKey;
    std::optional<qint64> fileSize;
    std::optional<qint64> pixelWidth;
    std::optional<qint64> pixelHeight;
    std::optional<Moment> activityDate;
    std::optional<DateSource> dateSource;
    bool dateNeedsConfirmation = true;
    std::optional<QString> activityTitle;
    std::optional<QString> activityCategory;
    std::optional<QString> projectCategory;
    // Loaded from the record file, it stays the file's bytes until read.
    LazyText ocrText;
    std::optional<QString> ocrContentHash;
    std::optional<MeetingDateContext> ocrMeetingContext;
    QStringList recommendationCandidates;
    std::optional<QString> selectedRecommendation;
    RenameStatus renameStatus = RenameStatus::original;
    // Chat-bot delivery and report fields: read, kept and written back as they are.
    std::optional<QString> slackWorkspaceID;
    std::optional<QString> slackChannelID;
    std::optional<QString> slackMessageTS;
    std::optional<QString> slackThreadTS;
    std::optional<QString> slackMessagePermalink;
    DeliveryStatus deliveryStatus = DeliveryStatus::notSent;
    std::optional<QString> lastDeliveryError;
    std::optional<QString> slackFileID;
    std::optional<QUuid> deliveryAttemptID;
    std::optional<Moment> deliveryAttemptedAt;
    std::optional<Moment> deliveryVerifiedAt;
    std::optional<DeliveryMethod> deliveryMethod;
    ReportStatus reportStatus = ReportStatus::notStarted;
    std::optional<QString> botResponseText;
    std::optional<QString> botResponseTS;
    std::optional<LogTaskSelection> logTask;
    std::optional<Moment> loggedAt;
    std::optional<QString> publishedEvidencePath;
    std::optional<bool> publishedEvidenceCreated;
    std::optional<QStringList> aiSuggestions;
    std::optional<QString> aiSuggestionsKey;
    std::optional<QString> googleFileID;
    std::optional<QString> googleFileLink;
    std::optional<bool> googleSheetSynced;
    Moment createdAt;
    Moment updatedAt;

    // Every non-optional field, and each optional one that holds a value.
    QJsonObject toJson() const;
    // Reads older and partly damaged entries: missing fields take their
    // defaults and unreadable states fall back to safe values. Fails when id
    // or originalFileURL is missing, or a field holds a value of the wrong
    // type. now becomes createdAt when the entry has none.
    static Result<ActivityRecord> fromJson(const QJsonValue &value, Moment now);
    // The same from a parsed tree, sharing its strings (record file loading).
    static Result<ActivityRecord> fromJson(const JsonNode &value, Moment now);
    // The same from the members a reader of the record file gathered itself.
    static Result<ActivityRecord> fromJson(const ActivityRecordMembers &members, Moment now);
    // Appends exactly what JsonWriter writes for toJson() at this depth,
    // without building the object (record file saving).
    void appendJson(QByteArray &out, int depth) const;

    // Entered in the local activity log.
    bool isLocallyLogged() const { return logTask.has_value() && loggedAt.has_value(); }
    // The activity name, else the file name without its extension.
    QString displayTitle() const;
    // "03-15_Rapat koordinasi": month and day of the activity in local time and
    // the trimmed title; nothing without a date or a title.
    std::optional<QString> slackCaption() const;
    // "03-15 03-15_Rapat koordinasi": the caption behind its month and day.
    std::optional<QString> evidenceLabel() const;

    friend bool operator==(const ActivityRecord &, const ActivityRecord &) = default;
};

} // namespace Lumio
