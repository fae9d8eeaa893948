/*
 * Turns learned patterns into JSON and back, and builds the word sets that scoring compares.
 * fromJson checks every field strictly and rejects the whole pattern on the first mismatch.
 * decodeList rejects the whole file if any one element fails. encodeList writes the patterns as
 * one compact array. prepare() must follow any change to the title or keywords so that `words`
 * matches them; fromJson calls it before returning.
 */
#include "Recommendation/LearnedPattern.h"

#include <cmath>

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include "Recommendation/TextNormalizer.h"

namespace Lumio {

namespace {

// An absent or null key clears `out` and succeeds, and a string sets it. Any other type fails, so
// the caller drops the whole pattern; for example, "entryID": 5 is rejected.
bool readOptional(const QJsonObject &object, const char *key, std::optional<QString> &out)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull()) {
        out.reset();
        return true;
    }
    if (!value.isString())
        return false;
    out = value.toString();
    return true;
}

// Accepts only JSON numbers holding a whole value in qint64 range. When the variant already has an
// integer type, the value is taken from it, with no trip through double. Otherwise the double must
// be finite and whole. For example, 3.0 gives 3, while 3.5, NaN and 1e19 give nullopt.
std::optional<qint64> readInteger(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const QVariant variant = value.toVariant();
    if (variant.typeId() == QMetaType::LongLong || variant.typeId() == QMetaType::Int)
        return variant.toLongLong();
    const double number = value.toDouble();
    // The upper bound is exclusive because 2^63 itself does not fit in qint64. Converting it would
    // overflow.
    if (!std::isfinite(number) || std::trunc(number) != number || number < -9.2233720368547758e18
        || number >= 9.2233720368547758e18)
        return std::nullopt;
    return qint64(number);
}

} // namespace

// Keeps the title and keyword list it was made from, which hasCurrentWords compares by identity.
// Keywords are de-duplicated, keeping each one's first position, so ["a", "b", "a"] becomes ["a",
// "b"].
std::shared_ptr<const LearnedPatternWords> LearnedPatternWords::make(const QString &title, const QStringList &keywords)
{
    auto words = std::make_shared<LearnedPatternWords>();
    words->sourceTitle = title;
    words->sourceKeywords = keywords;
    QSet<QString> seen;
    for (const QString &keyword : keywords) {
        if (seen.contains(keyword))
            continue;
        seen.insert(keyword);
        words->keywords.append(keyword);
    }
    // Skipping empty parts keeps repeated spaces in the normalised title from producing empty
    // words.
    words->titleWords = TextNormalizer::normalize(title).split(u' ', Qt::SkipEmptyParts);
    return words;
}

void LearnedPattern::prepare()
{
    // Must run again after any change to title or keywords; until then scoringWords rebuilds the
    // words on every call.
    words = LearnedPatternWords::make(title, keywords);
}

QJsonObject LearnedPattern::toJson() const
{
    QJsonObject o;
    // The id is written braceless and upper-case, 36 characters long, which is the only form
    // fromJson accepts.
    o.insert(QLatin1String("id"), id.toString(QUuid::WithoutBraces).toUpper());
    o.insert(QLatin1String("title"), title);
    // Unset optionals are left out entirely, and fromJson reads a missing key as unset.
    if (projectCategory)
        o.insert(QLatin1String("projectCategory"), *projectCategory);
    if (activityCategory)
        o.insert(QLatin1String("activityCategory"), *activityCategory);
    if (entryID)
        o.insert(QLatin1String("entryID"), *entryID);
    o.insert(QLatin1String("keywords"), QJsonArray::fromStringList(keywords));
    o.insert(QLatin1String("useCount"), useCount);
    // The Moment's seconds are stored as a number, and fromJson rebuilds the Moment from it.
    o.insert(QLatin1String("lastUsedAt"), lastUsedAt.seconds);
    return o;
}

std::optional<LearnedPattern> LearnedPattern::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    LearnedPattern p;

    const QJsonValue id = o.value(QLatin1String("id"));
    if (!id.isString())
        return std::nullopt;
    const QString idText = id.toString();
    // Only the 36-character braceless form passes, so a braced id of 38 characters is rejected.
    if (idText.size() != 36)
        return std::nullopt;
    p.id = QUuid::fromString(idText);
    if (p.id.isNull() && idText != QStringLiteral("00000000-0000-0000-0000-000000000000"))
        return std::nullopt;

    const QJsonValue title = o.value(QLatin1String("title"));
    if (!title.isString())
        return std::nullopt;
    p.title = title.toString();

    // Evaluation stops at the first optional field of the wrong type, and that field rejects the
    // pattern.
    if (!readOptional(o, "projectCategory", p.projectCategory) || !readOptional(o, "activityCategory", p.activityCategory)
        || !readOptional(o, "entryID", p.entryID))
        return std::nullopt;

    const QJsonValue keywords = o.value(QLatin1String("keywords"));
    if (!keywords.isArray())
        return std::nullopt;
    const QJsonArray keywordArray = keywords.toArray();
    p.keywords.reserve(keywordArray.size());
    // One non-string keyword rejects the pattern rather than being skipped. Keyword order is kept.
    for (const QJsonValue &keyword : keywordArray) {
        if (!keyword.isString())
            return std::nullopt;
        p.keywords.append(keyword.toString());
    }

    const auto useCount = readInteger(o.value(QLatin1String("useCount")));
    if (!useCount)
        return std::nullopt;
    p.useCount = *useCount;

    const QJsonValue lastUsedAt = o.value(QLatin1String("lastUsedAt"));
    // Unlike useCount, the time of last use may be fractional, but it must be a finite number.
    if (!lastUsedAt.isDouble() || !std::isfinite(lastUsedAt.toDouble()))
        return std::nullopt;
    p.lastUsedAt = Moment{lastUsedAt.toDouble()};
    // A loaded pattern gets its scoring words here, so hasCurrentWords holds for it at once.
    p.prepare();
    return p;
}

QByteArray LearnedPattern::encodeList(const QList<LearnedPattern> &patterns)
{
    QJsonArray array;
    for (const LearnedPattern &pattern : patterns)
        array.append(pattern.toJson());
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

Result<QList<LearnedPattern>> LearnedPattern::decodeList(const QByteArray &data)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    // A parse error and a top level that is not an array both give Corrupt. The detail carries the
    // parser's message or "not an array".
    if (parseError.error != QJsonParseError::NoError || !document.isArray())
        return makeError(ErrorCode::Corrupt, QStringLiteral("Daftar nama yang dipelajari rusak."),
                         parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                                      : QStringLiteral("not an array"));
    const QJsonArray array = document.array();
    QList<LearnedPattern> patterns;
    patterns.reserve(array.size());
    // The first bad element aborts the decode and discards the patterns read so far. Its index
    // goes into the detail.
    for (qsizetype i = 0; i < array.size(); ++i) {
        auto pattern = fromJson(array.at(i));
        if (!pattern)
            return makeError(ErrorCode::Corrupt, QStringLiteral("Daftar nama yang dipelajari rusak."),
                             QStringLiteral("element %1 is invalid").arg(i));
        patterns.append(std::move(*pattern));
    }
    return patterns;
}

} // namespace Lumio
