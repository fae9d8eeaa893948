#include "Models/ActivityRecord.h"

#include <QJsonArray>

namespace Lumio {

namespace {

using namespace Qt::StringLiterals;

const QString nilUuidText = u"00000000-0000-0000-0000-000000000000"_s;

QString uuidText(const QUuid &uuid)
{
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}

QString urlText(const QUrl &url)
{
    return url.toString(QUrl::FullyEncoded);
}

QJsonArray stringArray(const QStringList &list)
{
    QJsonArray array;
    for (const QString &text : list)
        array.append(text);
    return array;
}

QString lastPathComponent(const QUrl &url)
{
    QString path = url.path(QUrl::FullyDecoded);
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 || path.size() == 1 ? path : path.mid(slash + 1);
}

bool isSpaceOrTab(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

// Trims space separators and tabs, but keeps line breaks.
QString trimSpaces(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isSpaceOrTab(text.at(begin)))
        ++begin;
    while (end > begin && isSpaceOrTab(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

QString monthDay(const Moment &moment)
{
    const QDate date = moment.toDateTime().toLocalTime().date();
    return u"%1-%2"_s.arg(date.month(), 2, 10, QChar(u'0')).arg(date.day(), 2, 10, QChar(u'0'));
}

// Reads the keys of one record object. A key holding null counts as missing.
// The first key with a value of the wrong type marks the whole read failed.
class FieldReader
{
public:
    explicit FieldReader(const QJsonObject &object) : m_object(object) {}

    bool failed() const { return !m_failedKey.isEmpty(); }
    Error error() const
    {
        return makeError(ErrorCode::Corrupt, u"Data aktivitas tidak dapat dibaca."_s,
                         u"record field \"%1\": %2"_s.arg(m_failedKey, m_reason));
    }

    std::optional<QString> string(QLatin1StringView key)
    {
        const QJsonValue value = present(key);
        if (value.isUndefined())
            return std::nullopt;
        if (!value.isString())
            return fail(key, "expected a string");
        return value.toString();
    }

    std::optional<qint64> integer(QLatin1StringView key)
    {
        const QJsonValue value = present(key);
        if (value.isUndefined())
            return std::nullopt;
        const qint64 number = value.toInteger(0);
        if (!value.isDouble() || (number == 0 && value.toInteger(1) != 0))
            return fail(key, "expected an integer");
        return number;
    }

    std::optional<Moment> moment(QLatin1StringView key)
    {
        const QJsonValue value = present(key);
        if (value.isUndefined())
            return std::nullopt;
        if (!value.isDouble())
            return fail(key, "expected a number of seconds");
        return Moment{value.toDouble()};
    }

    std::optional<bool> boolean(QLatin1StringView key)
    {
        const QJsonValue value = present(key);
        if (value.isUndefined())
            return std::nullopt;
        if (!value.isBool())
            return fail(key, "expected a Boolean");
        return value.toBool();
    }

    std::optional<QStringList> strings(QLatin1StringView key)
    {
        const QJsonValue value = present(key);
        if (value.isUndefined())
            return std::nullopt;
        if (!value.isArray())
            return fail(key, "expected an array");
        const QJsonArray array = value.toArray();
        QStringList list;
        list.reserve(array.size());
        for (const QJsonValue &element : array) {
            if (!element.isString())
                return fail(key, "expected an array of strings");
            list.append(element.toString());
        }
        return list;
    }

    std::optional<QUrl> url(QLatin1StringView key)
    {
        const auto text = string(key);
        if (!text)
            return std::nullopt;
        const QUrl url(*text, QUrl::StrictMode);
        if (text->isEmpty() || !url.isValid())
            return fail(key, "malformed URL");
        return url;
    }

    std::optional<QUuid> uuid(QLatin1StringView key)
    {
        const auto text = string(key);
        if (!text)
            return std::nullopt;
        const QUuid uuid = QUuid::fromString(*text);
        if (text->size() != 36 || (uuid.isNull() && text->compare(nilUuidText, Qt::CaseInsensitive) != 0))
            return fail(key, "malformed UUID");
        return uuid;
    }

    // Unreadable states give nothing; they never fail the record.
    template<typename E>
    std::optional<E> enumeration(QLatin1StringView key) const
    {
        const QJsonValue value = m_object.value(key);
        return value.isString() ? enumFromString<E>(value.toString()) : std::nullopt;
    }

    QJsonValue present(QLatin1StringView key) const
    {
        const QJsonValue value = m_object.value(key);
        return value.isNull() ? QJsonValue(QJsonValue::Undefined) : value;
    }

    void require(QLatin1StringView key)
    {
        if (!failed())
            fail(key, "missing");
    }

private:
    std::nullopt_t fail(QLatin1StringView key, const char *reason)
    {
        if (!failed()) {
            m_failedKey = key;
            m_reason = QString::fromLatin1(reason);
        }
        return std::nullopt;
    }

    const QJsonObject &m_object;
    QString m_failedKey;
    QString m_reason;
};

template<typename T>
void insertIf(QJsonObject &object, QLatin1StringView key, const std::optional<T> &value)
{
    if (value)
        object.insert(key, *value);
}

void insertIf(QJsonObject &object, QLatin1StringView key, const std::optional<Moment> &value)
{
    if (value)
        object.insert(key, value->seconds);
}

} // namespace

QJsonObject ActivityRecord::toJson() const
{
    QJsonObject o;
    o.insert("id"_L1, uuidText(id));
    o.insert("originalFileURL"_L1, urlText(originalFileURL));
    o.insert("currentFileURL"_L1, urlText(currentFileURL));
    o.insert("originalFilename"_L1, originalFilename);
    o.insert("currentFilename"_L1, currentFilename);
    o.insert("contentHash"_L1, contentHash);
    insertIf(o, "sourceContentHash"_L1, sourceContentHash);
    insertIf(o, "periodKey"_L1, periodKey);
    insertIf(o, "fileSize"_L1, fileSize);
    insertIf(o, "pixelWidth"_L1, pixelWidth);
    insertIf(o, "pixelHeight"_L1, pixelHeight);
    insertIf(o, "activityDate"_L1, activityDate);
    if (dateSource)
        o.insert("dateSource"_L1, enumToString(*dateSource));
    o.insert("dateNeedsConfirmation"_L1, dateNeedsConfirmation);
    insertIf(o, "activityTitle"_L1, activityTitle);
    insertIf(o, "activityCategory"_L1, activityCategory);
    insertIf(o, "projectCategory"_L1, projectCategory);
    insertIf(o, "ocrText"_L1, ocrText);
    insertIf(o, "ocrContentHash"_L1, ocrContentHash);
    if (ocrMeetingContext)
        o.insert("ocrMeetingContext"_L1, ocrMeetingContext->toJson());
    o.insert("recommendationCandidates"_L1, stringArray(recommendationCandidates));
    insertIf(o, "selectedRecommendation"_L1, selectedRecommendation);
    o.insert("renameStatus"_L1, enumToString(renameStatus));
    insertIf(o, "slackWorkspaceID"_L1, slackWorkspaceID);
    insertIf(o, "slackChannelID"_L1, slackChannelID);
    insertIf(o, "slackMessageTS"_L1, slackMessageTS);
    insertIf(o, "slackThreadTS"_L1, slackThreadTS);
    insertIf(o, "slackMessagePermalink"_L1, slackMessagePermalink);
    o.insert("deliveryStatus"_L1, enumToString(deliveryStatus));
    insertIf(o, "lastDeliveryError"_L1, lastDeliveryError);
    insertIf(o, "slackFileID"_L1, slackFileID);
    if (deliveryAttemptID)
        o.insert("deliveryAttemptID"_L1, uuidText(*deliveryAttemptID));
    insertIf(o, "deliveryAttemptedAt"_L1, deliveryAttemptedAt);
    insertIf(o, "deliveryVerifiedAt"_L1, deliveryVerifiedAt);
    if (deliveryMethod)
        o.insert("deliveryMethod"_L1, enumToString(*deliveryMethod));
    o.insert("reportStatus"_L1, enumToString(reportStatus));
    insertIf(o, "botResponseText"_L1, botResponseText);
    insertIf(o, "botResponseTS"_L1, botResponseTS);
    if (logTask)
        o.insert("logTask"_L1, logTask->toJson());
    insertIf(o, "loggedAt"_L1, loggedAt);
    insertIf(o, "publishedEvidencePath"_L1, publishedEvidencePath);
    insertIf(o, "publishedEvidenceCreated"_L1, publishedEvidenceCreated);
    if (aiSuggestions)
        o.insert("aiSuggestions"_L1, stringArray(*aiSuggestions));
    insertIf(o, "aiSuggestionsKey"_L1, aiSuggestionsKey);
    insertIf(o, "googleFileID"_L1, googleFileID);
    insertIf(o, "googleFileLink"_L1, googleFileLink);
    insertIf(o, "googleSheetSynced"_L1, googleSheetSynced);
    o.insert("createdAt"_L1, createdAt.seconds);
    o.insert("updatedAt"_L1, updatedAt.seconds);
    return o;
}

Result<ActivityRecord> ActivityRecord::fromJson(const QJsonValue &value, Moment now)
{
    if (!value.isObject())
        return makeError(ErrorCode::Corrupt, u"Data aktivitas tidak dapat dibaca."_s, u"record is not an object"_s);
    const QJsonObject object = value.toObject();
    FieldReader in(object);
    ActivityRecord r;

    const auto id = in.uuid("id"_L1);
    if (!id)
        in.require("id"_L1);
    const auto originalURL = in.url("originalFileURL"_L1);
    if (!originalURL)
        in.require("originalFileURL"_L1);
    if (in.failed())
        return in.error();
    r.id = *id;
    r.originalFileURL = *originalURL;
    r.currentFileURL = in.url("currentFileURL"_L1).value_or(r.originalFileURL);
    r.originalFilename = in.string("originalFilename"_L1).value_or(lastPathComponent(r.originalFileURL));
    r.currentFilename = in.string("currentFilename"_L1).value_or(lastPathComponent(r.currentFileURL));
    r.contentHash = in.string("contentHash"_L1).value_or(QString());
    r.sourceContentHash = in.string("sourceContentHash"_L1);
    r.periodKey = in.string("periodKey"_L1);
    r.fileSize = in.integer("fileSize"_L1);
    r.pixelWidth = in.integer("pixelWidth"_L1);
    r.pixelHeight = in.integer("pixelHeight"_L1);
    r.activityDate = in.moment("activityDate"_L1);
    r.dateSource = in.enumeration<DateSource>("dateSource"_L1);
    r.dateNeedsConfirmation = in.boolean("dateNeedsConfirmation"_L1).value_or(!r.activityDate.has_value());
    r.activityTitle = in.string("activityTitle"_L1);
    r.activityCategory = in.string("activityCategory"_L1);
    r.projectCategory = in.string("projectCategory"_L1);
    r.ocrText = in.string("ocrText"_L1);
    r.ocrContentHash = in.string("ocrContentHash"_L1);
    r.ocrMeetingContext = MeetingDateContext::fromJson(in.present("ocrMeetingContext"_L1));
    r.recommendationCandidates = in.strings("recommendationCandidates"_L1).value_or(QStringList());
    r.selectedRecommendation = in.string("selectedRecommendation"_L1);
    r.renameStatus = in.enumeration<RenameStatus>("renameStatus"_L1).value_or(RenameStatus::original);
    r.slackWorkspaceID = in.string("slackWorkspaceID"_L1);
    r.slackChannelID = in.string("slackChannelID"_L1);
    r.slackMessageTS = in.string("slackMessageTS"_L1);
    r.slackThreadTS = in.string("slackThreadTS"_L1);
    r.slackMessagePermalink = in.string("slackMessagePermalink"_L1);
    r.deliveryStatus = in.enumeration<DeliveryStatus>("deliveryStatus"_L1).value_or(DeliveryStatus::deliveryUncertain);
    r.lastDeliveryError = in.string("lastDeliveryError"_L1);
    r.slackFileID = in.string("slackFileID"_L1);
    r.deliveryAttemptID = in.uuid("deliveryAttemptID"_L1);
    r.deliveryAttemptedAt = in.moment("deliveryAttemptedAt"_L1);
    r.deliveryVerifiedAt = in.moment("deliveryVerifiedAt"_L1);
    r.deliveryMethod = in.enumeration<DeliveryMethod>("deliveryMethod"_L1);
    r.reportStatus = in.enumeration<ReportStatus>("reportStatus"_L1).value_or(ReportStatus::needsVerification);
    r.botResponseText = in.string("botResponseText"_L1);
    r.botResponseTS = in.string("botResponseTS"_L1);
    r.logTask = LogTaskSelection::fromJson(in.present("logTask"_L1));
    r.loggedAt = in.moment("loggedAt"_L1);
    r.publishedEvidencePath = in.string("publishedEvidencePath"_L1);
    r.publishedEvidenceCreated = in.boolean("publishedEvidenceCreated"_L1);
    r.aiSuggestions = in.strings("aiSuggestions"_L1);
    r.aiSuggestionsKey = in.string("aiSuggestionsKey"_L1);
    r.googleFileID = in.string("googleFileID"_L1);
    r.googleFileLink = in.string("googleFileLink"_L1);
    r.googleSheetSynced = in.boolean("googleSheetSynced"_L1);
    r.createdAt = in.moment("createdAt"_L1).value_or(now);
    r.updatedAt = in.moment("updatedAt"_L1).value_or(r.createdAt);
    if (in.failed())
        return in.error();
    return r;
}

QString ActivityRecord::displayTitle() const
{
    if (activityTitle && !activityTitle->isEmpty())
        return *activityTitle;
    const qsizetype dot = currentFilename.lastIndexOf(u'.');
    if (dot < 0 || dot < currentFilename.lastIndexOf(u'/'))
        return currentFilename;
    return currentFilename.left(dot);
}

std::optional<QString> ActivityRecord::slackCaption() const
{
    if (!activityDate || !activityTitle)
        return std::nullopt;
    const QString title = trimSpaces(*activityTitle);
    if (title.isEmpty())
        return std::nullopt;
    return monthDay(*activityDate) + u'_' + title;
}

std::optional<QString> ActivityRecord::evidenceLabel() const
{
    const auto caption = slackCaption();
    if (!activityDate || !caption)
        return std::nullopt;
    return monthDay(*activityDate) + u' ' + *caption;
}

} // namespace Lumio
