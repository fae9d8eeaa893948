/*
 * Decodes and encodes the activity dictionary's JSON, and loads it from resources. fromJson()
 * checks the top-level shape, then walks the entries and synonyms with one Reader that records the
 * first bad field, and stops at the first failing item. toJson() writes the same field names back
 * and leaves out absent optional fields. load() reads the resource through ResourceLocator and
 * passes the bytes to fromJson().
 */
#include "Recommendation/KnowledgeBase.h"

#include <cmath>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "Platform/ResourceLocator.h"

namespace Lumio {

namespace {

// Collects the first decoding problem; later reads become no-ops.
class Reader
{
public:
    // A value that is missing, null or not a string records the key as the problem and yields an
    // empty string. Callers therefore check ok() before trusting what they read.
    QString requiredText(const QJsonObject &object, const char *key)
    {
        const QJsonValue value = object.value(QLatin1String(key));
        if (!value.isString()) {
            fail(key);
            return {};
        }
        return value.toString();
    }

    std::optional<QString> optionalText(const QJsonObject &object, const char *key)
    {
        const QJsonValue value = object.value(QLatin1String(key));
        // Absent and null both mean no value. Only a present value that is not a string, such as a
        // number, is an error.
        if (value.isUndefined() || value.isNull())
            return std::nullopt;
        if (!value.isString()) {
            fail(key);
            return std::nullopt;
        }
        return value.toString();
    }

    qint64 requiredInteger(const QJsonObject &object, const char *key)
    {
        const QJsonValue value = object.value(QLatin1String(key));
        // All JSON numbers report isDouble(). Qt keeps integral numbers as 64-bit integers, which
        // toVariant() returns as LongLong. Other numbers arrive as double and are checked below.
        if (!value.isDouble()) {
            fail(key);
            return 0;
        }
        const QVariant variant = value.toVariant();
        if (variant.typeId() == QMetaType::LongLong || variant.typeId() == QMetaType::Int)
            return variant.toLongLong();
        const double number = value.toDouble();
        // Whole numbers only, within the signed 64-bit range.
        if (!std::isfinite(number) || std::trunc(number) != number || number < -9.2233720368547758e18
            || number >= 9.2233720368547758e18) {
            fail(key);
            return 0;
        }
        return qint64(number);
    }

    void fail(const char *key)
    {
        // Only the first problem is kept, so the message names the earliest bad field even when
        // several are wrong.
        if (m_problem.isEmpty())
            m_problem = QStringLiteral("field %1 missing or of the wrong type").arg(QLatin1String(key));
    }

    bool ok() const { return m_problem.isEmpty(); }
    QString problem() const { return m_problem; }

private:
    QString m_problem;
};

// Leaves the key out when there is no value, which optionalText() reads back as nothing.
void putOptional(QJsonObject &object, const char *key, const std::optional<QString> &value)
{
    if (value)
        object.insert(QLatin1String(key), *value);
}

// Every decoding failure carries the Corrupt code and the same user message. The detail holds the
// parser's or the Reader's text.
Error undecodable(const QString &detail)
{
    return makeError(ErrorCode::Corrupt, QStringLiteral("Kamus aktivitas tidak dapat dibaca."), detail);
}

} // namespace

Result<KnowledgeBase> KnowledgeBase::fromJson(const QByteArray &json)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    // Malformed bytes fail here with Qt's parse message, before any field is read.
    if (parseError.error != QJsonParseError::NoError)
        return undecodable(parseError.errorString());
    if (!document.isObject())
        return undecodable(QStringLiteral("not an object"));
    const QJsonObject root = document.object();

    Reader reader;
    KnowledgeBase base;
    // source goes through the same Reader, so a source that is not a string fails together with
    // the array checks below.
    base.source = reader.optionalText(root, "source");
    const QJsonValue entries = root.value(QLatin1String("entries"));
    const QJsonValue synonyms = root.value(QLatin1String("synonyms"));
    if (!entries.isArray())
        reader.fail("entries");
    if (!synonyms.isArray())
        reader.fail("synonyms");
    // entries and synonyms must both be present as arrays, even if empty; otherwise the whole
    // decode fails.
    if (!reader.ok())
        return undecodable(reader.problem());

    const QJsonArray entryArray = entries.toArray();
    base.entries.reserve(entryArray.size());
    for (const QJsonValue &value : entryArray) {
        // An element that is not an object stops decoding at once with its own message, without
        // going through the Reader.
        if (!value.isObject())
            return undecodable(QStringLiteral("entry is not an object"));
        const QJsonObject o = value.toObject();
        KnowledgeEntry e;
        e.id = reader.requiredText(o, "id");
        e.category = reader.optionalText(o, "category");
        e.project = reader.optionalText(o, "project");
        e.keyword = reader.optionalText(o, "keyword");
        e.meetingType = reader.optionalText(o, "meetingType");
        e.informal = reader.optionalText(o, "informal");
        e.formal = reader.requiredText(o, "formal");
        e.organic = reader.optionalText(o, "organic");
        e.verb = reader.optionalText(o, "verb");
        e.object = reader.optionalText(o, "object");
        e.domain = reader.optionalText(o, "domain");
        e.workType = reader.optionalText(o, "workType");
        e.channel = reader.optionalText(o, "channel");
        e.frequency = reader.requiredInteger(o, "frequency");
        // Checked once per entry, after all of its fields are read. A failing entry is never
        // appended, and nothing decoded so far is returned.
        if (!reader.ok())
            return undecodable(reader.problem());
        base.entries.append(std::move(e));
    }

    const QJsonArray synonymArray = synonyms.toArray();
    base.synonyms.reserve(synonymArray.size());
    for (const QJsonValue &value : synonymArray) {
        if (!value.isObject())
            return undecodable(QStringLiteral("synonym is not an object"));
        const QJsonObject o = value.toObject();
        KnowledgeSynonym s;
        s.id = reader.requiredText(o, "id");
        s.type = reader.optionalText(o, "type");
        s.term = reader.requiredText(o, "term");
        s.normalized = reader.requiredText(o, "normalized");
        s.relation = reader.optionalText(o, "relation");
        // Same rule as for entries: the first synonym with a bad field ends decoding with that
        // field's name.
        if (!reader.ok())
            return undecodable(reader.problem());
        base.synonyms.append(std::move(s));
    }
    return base;
}

// Both arrays are written even when empty, and required fields are written even when they are
// empty strings, so fromJson() finds every key it requires.
QByteArray KnowledgeBase::toJson() const
{
    QJsonObject root;
    putOptional(root, "source", source);
    QJsonArray entryArray;
    for (const KnowledgeEntry &e : entries) {
        QJsonObject o;
        o.insert(QLatin1String("id"), e.id);
        putOptional(o, "category", e.category);
        putOptional(o, "project", e.project);
        putOptional(o, "keyword", e.keyword);
        putOptional(o, "meetingType", e.meetingType);
        putOptional(o, "informal", e.informal);
        o.insert(QLatin1String("formal"), e.formal);
        putOptional(o, "organic", e.organic);
        putOptional(o, "verb", e.verb);
        putOptional(o, "object", e.object);
        putOptional(o, "domain", e.domain);
        putOptional(o, "workType", e.workType);
        putOptional(o, "channel", e.channel);
        // frequency is stored as a 64-bit integer, which requiredInteger() reads back exactly.
        o.insert(QLatin1String("frequency"), e.frequency);
        entryArray.append(o);
    }
    root.insert(QLatin1String("entries"), entryArray);
    QJsonArray synonymArray;
    for (const KnowledgeSynonym &s : synonyms) {
        QJsonObject o;
        o.insert(QLatin1String("id"), s.id);
        putOptional(o, "type", s.type);
        o.insert(QLatin1String("term"), s.term);
        o.insert(QLatin1String("normalized"), s.normalized);
        putOptional(o, "relation", s.relation);
        synonymArray.append(o);
    }
    root.insert(QLatin1String("synonyms"), synonymArray);
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

Result<KnowledgeBase> KnowledgeBase::load(const ResourceLocator &resources)
{
    auto data = resources.read(QStringLiteral("ActivityKnowledgeBase"), QStringLiteral("json"));
    // A missing or unreadable resource passes the locator's error through unchanged, such as
    // NotFound.
    if (!data)
        return data.error();
    return fromJson(*data);
}

} // namespace Lumio
