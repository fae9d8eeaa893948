/*
 * Converts activity records to and from JSON. readRecord is templated over three input forms
 * (QJsonObject, JsonNode and ActivityRecordMembers). It reads every key through FieldReader, which
 * keeps only the first type error and lets reading continue, so one check at the end is enough; id
 * and originalFileURL are required, and the other fields fall back to defaults. writeFields lists
 * every written key once and hands it to a sink. ObjectSink builds a QJsonObject for toJson(), and
 * StreamSink sorts the keys and writes JsonWriter's indented layout directly as bytes for
 * appendJson(). The last three methods derive display text from a record.
 */
#include "Models/ActivityRecord.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>
#include <type_traits>
#include <vector>

#include <QJsonArray>

#include "Models/ActivityRecordMembers.h"
#include "Models/RecordUrl.h"
#include "Utils/JsonWriter.h"

namespace Lumio {

namespace {

using namespace Qt::StringLiterals;

// Needed because QUuid::fromString returns the null UUID both for this text and for text it cannot
// parse.
const QString nilUuidText = u"00000000-0000-0000-0000-000000000000"_s;

// Without braces and in upper case, the form uuid() below reads back.
QString uuidText(const QUuid &uuid)
{
    return uuid.toString(QUuid::WithoutBraces).toUpper();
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
    // Trailing slashes are dropped, but a lone "/" is kept: "/a/b/" gives "b", "/" gives "/", and
    // a path without any slash is returned whole.
    QString path = url.path(QUrl::FullyDecoded);
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 || path.size() == 1 ? path : path.mid(slash + 1);
}

bool isSpaceOrTab(QChar c)
{
    // A tab or any Unicode space separator. Line feeds are neither, so trimSpaces keeps them.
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
    // The date in local time, zero-padded: 5 March gives "03-05".
    return u"%1-%2"_s.arg(date.month(), 2, 10, QChar(u'0')).arg(date.day(), 2, 10, QChar(u'0'));
}

// Reads the keys of one record object: a QJsonObject, a JsonNode or the
// members a reader gathered. A key holding null counts as missing. The first
// key with a value of the wrong type marks the whole read failed.
template<typename Object>
class FieldReader
{
public:
    // Only a reference is held, so object must outlive the reader.
    explicit FieldReader(const Object &object) : m_object(object) {}

    bool failed() const { return !m_failedKey.isEmpty(); }
    Error error() const
    {
        return makeError(ErrorCode::Corrupt, u"Data aktivitas tidak dapat dibaca."_s,
                         u"record field \"%1\": %2"_s.arg(m_failedKey, m_reason));
    }

    std::optional<QString> string(QLatin1StringView key)
    {
        // A reference to a temporary extends its lifetime, so this works whether value() returns
        // by value or by reference.
        const auto &value = m_object.value(key);
        if (absent(value))
            return std::nullopt;
        if (!value.isString())
            return fail(key, "expected a string");
        return value.toString();
    }

    // A string that may stay the literal a reader of the file kept.
    LazyText lazyText(QLatin1StringView key)
    {
        if constexpr (std::is_same_v<Object, ActivityRecordMembers>) {
            if (const LazyText *literal = m_object.literal(key))
                return *literal;
        }
        return string(key);
    }

    std::optional<qint64> integer(QLatin1StringView key)
    {
        const auto &value = m_object.value(key);
        if (absent(value))
            return std::nullopt;
        // toInteger returns its default when the value is not whole. Asking a second time with
        // default 1 tells a real 0 from that fallback: 2.5 gives 0 and then 1, so it fails, while
        // 0 gives 0 both times.
        const qint64 number = value.toInteger(0);
        if (!value.isDouble() || (number == 0 && value.toInteger(1) != 0))
            return fail(key, "expected an integer");
        return number;
    }

    std::optional<Moment> moment(QLatin1StringView key)
    {
        const auto &value = m_object.value(key);
        if (absent(value))
            return std::nullopt;
        if (!value.isDouble())
            return fail(key, "expected a number of seconds");
        // Out-of-range seconds are refused before a Moment is built.
        if (!Moment::isValidSeconds(value.toDouble()))
            return fail(key, "date out of range");
        return Moment{value.toDouble()};
    }

    std::optional<bool> boolean(QLatin1StringView key)
    {
        const auto &value = m_object.value(key);
        if (absent(value))
            return std::nullopt;
        if (!value.isBool())
            return fail(key, "expected a Boolean");
        return value.toBool();
    }

    std::optional<QStringList> strings(QLatin1StringView key)
    {
        const auto &value = m_object.value(key);
        if (absent(value))
            return std::nullopt;
        if (!value.isArray())
            return fail(key, "expected an array");
        const auto &array = elementsOf(value);
        QStringList list;
        list.reserve(qsizetype(array.size()));
        for (const auto &element : array) {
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
        auto url = RecordUrl::read(*text);
        if (!url)
            return fail(key, "malformed URL");
        return url;
    }

    std::optional<QUuid> uuid(QLatin1StringView key)
    {
        const auto text = string(key);
        if (!text)
            return std::nullopt;
        const QUuid uuid = QUuid::fromString(*text);
        // Exactly 36 characters are required, so braced or unhyphenated forms fail. A null result
        // passes only when the text is the nil UUID, in any letter case.
        if (text->size() != 36 || (uuid.isNull() && text->compare(nilUuidText, Qt::CaseInsensitive) != 0))
            return fail(key, "malformed UUID");
        return uuid;
    }

    // Unreadable states give nothing; they never fail the record.
    template<typename E>
    std::optional<E> enumeration(QLatin1StringView key) const
    {
        const auto &value = m_object.value(key);
        // A wrong type or an unknown name gives nothing, and the caller applies its default.
        return value.isString() ? enumFromString<E>(value.toString()) : std::nullopt;
    }

    // A nested value, for the nested types' own readers.
    decltype(auto) nested(QLatin1StringView key) const { return m_object.value(key); }

    void require(QLatin1StringView key)
    {
        // Records the missing key only when no earlier problem was recorded, so the first problem
        // is the one reported.
        if (!failed())
            fail(key, "missing");
    }

private:
    template<typename Value>
    static bool absent(const Value &value)
    {
        return value.isUndefined() || value.isNull();
    }

    // Returns nullopt so every reader can end with return fail(...). Later failures never
    // overwrite the first one.
    std::nullopt_t fail(QLatin1StringView key, const char *reason)
    {
        if (!failed()) {
            m_failedKey = key;
            m_reason = QString::fromLatin1(reason);
        }
        return std::nullopt;
    }

    const Object &m_object;
    QString m_failedKey;
    QString m_reason;
};

template<typename Object>
Result<ActivityRecord> readRecord(const Object &object, Moment now)
{
    FieldReader<Object> in(object);
    ActivityRecord r;

    const auto id = in.uuid("id"_L1);
    if (!id)
        in.require("id"_L1);
    const auto originalURL = in.url("originalFileURL"_L1);
    if (!originalURL)
        in.require("originalFileURL"_L1);
    // Stops here because the two values are dereferenced below.
    if (in.failed())
        return in.error();
    r.id = *id;
    r.originalFileURL = *originalURL;
    // A current URL that has the wrong type still falls back to the original URL here. Its failure
    // is reported at the final check.
    r.currentFileURL = in.url("currentFileURL"_L1).value_or(r.originalFileURL);
    // The names from the addresses only where the record has none.
    const auto originalFilename = in.string("originalFilename"_L1);
    r.originalFilename = originalFilename ? *originalFilename : lastPathComponent(r.originalFileURL);
    const auto currentFilename = in.string("currentFilename"_L1);
    r.currentFilename = currentFilename ? *currentFilename : lastPathComponent(r.currentFileURL);
    r.contentHash = in.string("contentHash"_L1).value_or(QString());
    r.sourceContentHash = in.string("sourceContentHash"_L1);
    r.periodKey = in.string("periodKey"_L1);
    r.fileSize = in.integer("fileSize"_L1);
    r.pixelWidth = in.integer("pixelWidth"_L1);
    r.pixelHeight = in.integer("pixelHeight"_L1);
    r.activityDate = in.moment("activityDate"_L1);
    r.dateSource = in.template enumeration<DateSource>("dateSource"_L1);
    // With no stored flag, a record without an activity date needs confirmation.
    r.dateNeedsConfirmation = in.boolean("dateNeedsConfirmation"_L1).value_or(!r.activityDate.has_value());
    r.activityTitle = in.string("activityTitle"_L1);
    r.activityCategory = in.string("activityCategory"_L1);
    r.projectCategory = in.string("projectCategory"_L1);
    r.ocrText = in.lazyText("ocrText"_L1);
    r.ocrContentHash = in.string("ocrContentHash"_L1);
    r.ocrMeetingContext = MeetingDateContext::fromJson(in.nested("ocrMeetingContext"_L1));
    r.recommendationCandidates = in.strings("recommendationCandidates"_L1).value_or(QStringList());
    r.selectedRecommendation = in.string("selectedRecommendation"_L1);
    // Unreadable or missing states take these defaults instead of failing the record.
    r.renameStatus = in.template enumeration<RenameStatus>("renameStatus"_L1).value_or(RenameStatus::original);
    r.slackWorkspaceID = in.string("slackWorkspaceID"_L1);
    r.slackChannelID = in.string("slackChannelID"_L1);
    r.slackMessageTS = in.string("slackMessageTS"_L1);
    r.slackThreadTS = in.string("slackThreadTS"_L1);
    r.slackMessagePermalink = in.string("slackMessagePermalink"_L1);
    r.deliveryStatus =
        in.template enumeration<DeliveryStatus>("deliveryStatus"_L1).value_or(DeliveryStatus::deliveryUncertain);
    r.lastDeliveryError = in.string("lastDeliveryError"_L1);
    r.slackFileID = in.string("slackFileID"_L1);
    r.deliveryAttemptID = in.uuid("deliveryAttemptID"_L1);
    r.deliveryAttemptedAt = in.moment("deliveryAttemptedAt"_L1);
    r.deliveryVerifiedAt = in.moment("deliveryVerifiedAt"_L1);
    r.deliveryMethod = in.template enumeration<DeliveryMethod>("deliveryMethod"_L1);
    r.reportStatus =
        in.template enumeration<ReportStatus>("reportStatus"_L1).value_or(ReportStatus::needsVerification);
    r.botResponseText = in.string("botResponseText"_L1);
    r.botResponseTS = in.string("botResponseTS"_L1);
    r.logTask = LogTaskSelection::fromJson(in.nested("logTask"_L1));
    r.loggedAt = in.moment("loggedAt"_L1);
    r.publishedEvidencePath = in.string("publishedEvidencePath"_L1);
    r.publishedEvidenceCreated = in.boolean("publishedEvidenceCreated"_L1);
    r.aiSuggestions = in.strings("aiSuggestions"_L1);
    r.aiSuggestionsKey = in.string("aiSuggestionsKey"_L1);
    r.googleFileID = in.string("googleFileID"_L1);
    r.googleFileLink = in.string("googleFileLink"_L1);
    r.googleSheetSynced = in.boolean("googleSheetSynced"_L1);
    // createdAt defaults to now, and updatedAt defaults to createdAt.
    r.createdAt = in.moment("createdAt"_L1).value_or(now);
    r.updatedAt = in.moment("updatedAt"_L1).value_or(r.createdAt);
    // All keys have been read, but any type error recorded along the way fails the whole record.
    if (in.failed())
        return in.error();
    return r;
}

// Hands every field that is written, with its key, to a sink: the one list
// behind both toJson() and appendJson().
template<typename Sink>
void writeFields(const ActivityRecord &r, Sink &out)
{
    // These helpers skip empty optionals, so an absent field stays absent in the output instead of
    // becoming null.
    const auto text = [&](QLatin1StringView key, const std::optional<QString> &value) {
        if (value)
            out.text(key, *value);
    };
    const auto integer = [&](QLatin1StringView key, const std::optional<qint64> &value) {
        if (value)
            out.integer(key, *value);
    };
    const auto moment = [&](QLatin1StringView key, const std::optional<Moment> &value) {
        if (value)
            out.number(key, value->seconds);
    };
    const auto boolean = [&](QLatin1StringView key, const std::optional<bool> &value) {
        if (value)
            out.boolean(key, *value);
    };
    // These keys are always written, so readRecord always finds id and originalFileURL.
    out.text("id"_L1, uuidText(r.id));
    out.text("originalFileURL"_L1, RecordUrl::text(r.originalFileURL));
    out.text("currentFileURL"_L1, RecordUrl::text(r.currentFileURL));
    out.text("originalFilename"_L1, r.originalFilename);
    out.text("currentFilename"_L1, r.currentFilename);
    out.text("contentHash"_L1, r.contentHash);
    text("sourceContentHash"_L1, r.sourceContentHash);
    text("periodKey"_L1, r.periodKey);
    integer("fileSize"_L1, r.fileSize);
    integer("pixelWidth"_L1, r.pixelWidth);
    integer("pixelHeight"_L1, r.pixelHeight);
    moment("activityDate"_L1, r.activityDate);
    if (r.dateSource)
        out.text("dateSource"_L1, enumToString(*r.dateSource));
    out.boolean("dateNeedsConfirmation"_L1, r.dateNeedsConfirmation);
    text("activityTitle"_L1, r.activityTitle);
    text("activityCategory"_L1, r.activityCategory);
    text("projectCategory"_L1, r.projectCategory);
    if (r.ocrText)
        out.lazyText("ocrText"_L1, r.ocrText);
    text("ocrContentHash"_L1, r.ocrContentHash);
    if (r.ocrMeetingContext)
        out.meetingContext("ocrMeetingContext"_L1, *r.ocrMeetingContext);
    // Written even when empty, while aiSuggestions is written only when present, so its empty and
    // absent states round-trip as different values.
    out.strings("recommendationCandidates"_L1, r.recommendationCandidates);
    text("selectedRecommendation"_L1, r.selectedRecommendation);
    out.text("renameStatus"_L1, enumToString(r.renameStatus));
    text("slackWorkspaceID"_L1, r.slackWorkspaceID);
    text("slackChannelID"_L1, r.slackChannelID);
    text("slackMessageTS"_L1, r.slackMessageTS);
    text("slackThreadTS"_L1, r.slackThreadTS);
    text("slackMessagePermalink"_L1, r.slackMessagePermalink);
    out.text("deliveryStatus"_L1, enumToString(r.deliveryStatus));
    text("lastDeliveryError"_L1, r.lastDeliveryError);
    text("slackFileID"_L1, r.slackFileID);
    if (r.deliveryAttemptID)
        out.text("deliveryAttemptID"_L1, uuidText(*r.deliveryAttemptID));
    moment("deliveryAttemptedAt"_L1, r.deliveryAttemptedAt);
    moment("deliveryVerifiedAt"_L1, r.deliveryVerifiedAt);
    if (r.deliveryMethod)
        out.text("deliveryMethod"_L1, enumToString(*r.deliveryMethod));
    out.text("reportStatus"_L1, enumToString(r.reportStatus));
    text("botResponseText"_L1, r.botResponseText);
    text("botResponseTS"_L1, r.botResponseTS);
    if (r.logTask)
        out.logTask("logTask"_L1, *r.logTask);
    moment("loggedAt"_L1, r.loggedAt);
    text("publishedEvidencePath"_L1, r.publishedEvidencePath);
    boolean("publishedEvidenceCreated"_L1, r.publishedEvidenceCreated);
    if (r.aiSuggestions)
        out.strings("aiSuggestions"_L1, *r.aiSuggestions);
    text("aiSuggestionsKey"_L1, r.aiSuggestionsKey);
    text("googleFileID"_L1, r.googleFileID);
    text("googleFileLink"_L1, r.googleFileLink);
    boolean("googleSheetSynced"_L1, r.googleSheetSynced);
    // Moments are written as plain seconds, which moment() reads back.
    out.number("createdAt"_L1, r.createdAt.seconds);
    out.number("updatedAt"_L1, r.updatedAt.seconds);
}

struct ObjectSink
{
    QJsonObject object;
    void text(QLatin1StringView key, const QString &value) { object.insert(key, value); }
    // value() yields the text as a QString, so the object holds a plain JSON string.
    void lazyText(QLatin1StringView key, const LazyText &value) { object.insert(key, value.value()); }
    void integer(QLatin1StringView key, qint64 value) { object.insert(key, value); }
    void number(QLatin1StringView key, double value) { object.insert(key, value); }
    void boolean(QLatin1StringView key, bool value) { object.insert(key, value); }
    void strings(QLatin1StringView key, const QStringList &value) { object.insert(key, stringArray(value)); }
    void meetingContext(QLatin1StringView key, const MeetingDateContext &value) { object.insert(key, value.toJson()); }
    void logTask(QLatin1StringView key, const LogTaskSelection &value) { object.insert(key, value.toJson()); }
};

// The pieces of JsonWriter's layout the record's own writer needs, written
// without building QJsonValues: an integer as integer, a double in its
// shortest form (whole ones as integers), and objects with their members
// in key order, each line indented two spaces a level.
void appendInteger(QByteArray &out, qint64 value)
{
    // 24 bytes hold the 20 characters of the most negative qint64.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr - buffer);
}

void appendNumber(QByteArray &out, double value)
{
    // 2^63 is the first double beyond the range; every smaller whole double fits.
    if (std::trunc(value) == value && value >= -9223372036854775808.0 && value < 9223372036854775808.0)
        appendInteger(out, qint64(value));
    else
        out.append(JsonWriter::writeNumber(value));
}

void appendBoolean(QByteArray &out, bool value)
{
    out.append(value ? "true" : "false");
}

void appendIndent(QByteArray &out, int depth)
{
    // Two spaces for each level of depth.
    out.append(qsizetype(depth) * 2, ' ');
}

// Opens the member key of an object at depth (the first one when first).
void appendKey(QByteArray &out, const char *key, int depth, bool first)
{
    // At depth 0 the first key gives "{\n  \"key\" : ". The key is written unescaped.
    out.append(first ? "{\n" : ",\n");
    appendIndent(out, depth + 1);
    out.append('"').append(key).append("\" : ");
}

void appendClose(QByteArray &out, int depth)
{
    out.append('\n');
    appendIndent(out, depth);
    out.append('}');
}

void appendStrings(QByteArray &out, const QStringList &list, int depth)
{
    // An empty list stays on one line. Otherwise each element sits on its own line at depth + 1,
    // and the closing bracket sits at depth.
    if (list.isEmpty()) {
        out.append("[]");
        return;
    }
    out.append("[\n");
    for (qsizetype n = 0; n < list.size(); ++n) {
        appendIndent(out, depth + 1);
        JsonWriter::appendString(out, list.at(n));
        out.append(n + 1 < list.size() ? ",\n" : "\n");
    }
    appendIndent(out, depth);
    out.append(']');
}

void appendMeetingContext(QByteArray &out, const MeetingDateContext &context, int depth)
{
    bool first = true;
    // The keys are written by hand in sorted order (app, ignoredOtherContent, meetingDates). first
    // records whether app opened the brace.
    if (context.app) {
        appendKey(out, "app", depth, first);
        JsonWriter::appendString(out, meetingAppToString(*context.app));
        first = false;
    }
    appendKey(out, "ignoredOtherContent", depth, first);
    appendBoolean(out, context.ignoredOtherContent);
    appendKey(out, "meetingDates", depth, false);
    if (context.meetingDates.isEmpty()) {
        out.append("[]");
    } else {
        out.append("[\n");
        for (qsizetype n = 0; n < context.meetingDates.size(); ++n) {
            const TextDateMatch &match = context.meetingDates.at(n);
            // Each element sits one level inside the array, which itself is one level inside this
            // object.
            const int inner = depth + 2;
            appendIndent(out, inner);
            appendKey(out, "day", inner, true);
            appendInteger(out, match.day);
            appendKey(out, "isLabeled", inner, false);
            appendBoolean(out, match.isLabeled);
            appendKey(out, "month", inner, false);
            appendInteger(out, match.month);
            if (match.year) {
                appendKey(out, "year", inner, false);
                appendInteger(out, *match.year);
            }
            appendClose(out, inner);
            out.append(n + 1 < context.meetingDates.size() ? ",\n" : "\n");
        }
        // The closing bracket lines up with the meetingDates key.
        appendIndent(out, depth + 1);
        out.append(']');
    }
    appendClose(out, depth);
}

void appendLogTask(QByteArray &out, const LogTaskSelection &task, int depth)
{
    // Keys in sorted order: epic, initiative, task.
    appendKey(out, "epic", depth, true);
    JsonWriter::appendString(out, task.epic);
    appendKey(out, "initiative", depth, false);
    JsonWriter::appendString(out, task.initiative);
    appendKey(out, "task", depth, false);
    JsonWriter::appendString(out, task.task);
    appendClose(out, depth);
}

// Collects the members, then writes them in JsonWriter's layout with the keys
// sorted. Texts are written straight from the record's strings, other values
// without building QJsonValues.
class StreamSink
{
public:
    StreamSink() { m_members.reserve(64); }

    void text(QLatin1StringView key, const QString &value) { add(key, Kind::text).text = value; }
    void lazyText(QLatin1StringView key, const LazyText &value) { add(key, Kind::lazyText).lazyText = &value; }
    void integer(QLatin1StringView key, qint64 value) { add(key, Kind::integer).integer = value; }
    void number(QLatin1StringView key, double value) { add(key, Kind::number).number = value; }
    // A Boolean is stored in integer as 0 or 1.
    void boolean(QLatin1StringView key, bool value) { add(key, Kind::boolean).integer = value; }
    void strings(QLatin1StringView key, const QStringList &value) { add(key, Kind::strings).strings = &value; }
    void meetingContext(QLatin1StringView key, const MeetingDateContext &value)
    {
        add(key, Kind::meetingContext).meetingContext = &value;
    }
    void logTask(QLatin1StringView key, const LogTaskSelection &value) { add(key, Kind::logTask).logTask = &value; }

    void write(QByteArray &out, int depth)
    {
        // writeFields gives each key once, so an unstable sort is enough. Comparing the ASCII
        // bytes orders the keys by code point.
        std::sort(m_members.begin(), m_members.end(),
                  [](const Member &a, const Member &b) { return a.name() < b.name(); });
        out.append('{');
        for (const Member &member : m_members) {
            // The first member follows the brace with a newline only, and the rest add a comma
            // first.
            out.append(&member == &m_members.front() ? "\n" : ",\n");
            appendIndent(out, depth + 1);
            // Keys are plain ASCII names: nothing to escape.
            out.append('"').append(member.key.data(), member.key.size()).append("\" : ");
            switch (member.kind) {
            case Kind::text:
                JsonWriter::appendString(out, member.text);
                break;
            case Kind::lazyText:
                member.lazyText->appendJson(out);
                break;
            case Kind::integer:
                appendInteger(out, member.integer);
                break;
            case Kind::number:
                appendNumber(out, member.number);
                break;
            case Kind::boolean:
                appendBoolean(out, member.integer != 0);
                break;
            case Kind::strings:
                // Nested values open at depth + 1, so their closing brackets line up with their
                // keys.
                appendStrings(out, *member.strings, depth + 1);
                break;
            case Kind::meetingContext:
                appendMeetingContext(out, *member.meetingContext, depth + 1);
                break;
            case Kind::logTask:
                appendLogTask(out, *member.logTask, depth + 1);
                break;
            }
        }
        out.append('\n');
        appendIndent(out, depth);
        out.append('}');
    }

private:
    enum class Kind : quint8 { text, lazyText, integer, number, boolean, strings, meetingContext, logTask };

    // Only the field that matches kind is read. The others keep their defaults.
    struct Member
    {
        QLatin1StringView key;
        Kind kind = Kind::text;
        QString text;
        qint64 integer = 0;
        double number = 0;
        const QStringList *strings = nullptr;
        const LazyText *lazyText = nullptr;
        const MeetingDateContext *meetingContext = nullptr;
        const LogTaskSelection *logTask = nullptr;

        std::string_view name() const { return {key.data(), std::size_t(key.size())}; }
    };

    Member &add(QLatin1StringView key, Kind kind)
    {
        // The returned reference is valid only until the next add, and each caller fills it at
        // once.
        Member &member = m_members.emplace_back();
        member.key = key;
        member.kind = kind;
        return member;
    }

    std::vector<Member> m_members;
};

} // namespace

QJsonObject ActivityRecord::toJson() const
{
    ObjectSink sink;
    writeFields(*this, sink);
    return sink.object;
}

void ActivityRecord::appendJson(QByteArray &out, int depth) const
{
    StreamSink sink;
    writeFields(*this, sink);
    // depth sets the indent of the closing brace and of the members. The opening brace goes
    // wherever out currently ends.
    sink.write(out, depth);
}

Result<ActivityRecord> ActivityRecord::fromJson(const QJsonValue &value, Moment now)
{
    // A value that is not an object is refused before any key is read.
    if (!value.isObject())
        return makeError(ErrorCode::Corrupt, u"Data aktivitas tidak dapat dibaca."_s, u"record is not an object"_s);
    return readRecord(value.toObject(), now);
}

Result<ActivityRecord> ActivityRecord::fromJson(const JsonNode &value, Moment now)
{
    if (!value.isObject())
        return makeError(ErrorCode::Corrupt, u"Data aktivitas tidak dapat dibaca."_s, u"record is not an object"_s);
    return readRecord(value, now);
}

Result<ActivityRecord> ActivityRecord::fromJson(const ActivityRecordMembers &members, Moment now)
{
    return readRecord(members, now);
}

QString ActivityRecord::displayTitle() const
{
    if (activityTitle && !activityTitle->isEmpty())
        return *activityTitle;
    const qsizetype dot = currentFilename.lastIndexOf(u'.');
    // A dot before the last slash is not an extension: "report.final.png" gives "report.final",
    // but "a.b/c" is returned whole.
    if (dot < 0 || dot < currentFilename.lastIndexOf(u'/'))
        return currentFilename;
    return currentFilename.left(dot);
}

std::optional<QString> ActivityRecord::slackCaption() const
{
    if (!activityDate || !activityTitle)
        return std::nullopt;
    // Needs a date and a title that is not blank after trimming: 5 March with "  Standup " gives
    // "03-05_Standup".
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
    // Prefixes the caption with the date again: "03-05 03-05_Standup".
    return monthDay(*activityDate) + u' ' + *caption;
}

} // namespace Lumio
