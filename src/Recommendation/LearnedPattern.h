#pragma once

#include <memory>
#include <optional>

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include "Utils/Result.h"
#include "Models/ReferenceDate.h"

namespace Lumio {

// A learned name's words as the recommender compares them: its distinct
// keywords and the words of its normalised title, so that scoring neither
// normalises, de-duplicates nor sorts anything per pattern.
struct LearnedPatternWords
{
    QStringList keywords;   // distinct, in the order first used
    QStringList titleWords; // of the normalised title
    // What they were made from.
    QString sourceTitle;
    QStringList sourceKeywords;

    static std::shared_ptr<const LearnedPatternWords> make(const QString &title, const QStringList &keywords);
};

// An activity name the user confirmed, with the screen words that went with it.
struct LearnedPattern
{
    QUuid id;
    QString title; // as first learned; never changed
    std::optional<QString> projectCategory;
    std::optional<QString> activityCategory;
    std::optional<QString> entryID;
    QStringList keywords; // oldest first
    qint64 useCount = 1;
    Moment lastUsedAt;

    // Made by prepare() when the pattern is learned or loaded; no part of the
    // pattern's value (neither stored nor compared).
    std::shared_ptr<const LearnedPatternWords> words;
    void prepare();
    // The prepared words while they match the title and keywords, else
    // words made now and kept in holder.
    const LearnedPatternWords &scoringWords(std::shared_ptr<const LearnedPatternWords> &holder) const
    {
        if (hasCurrentWords())
            return *words;
        holder = LearnedPatternWords::make(title, keywords);
        return *holder;
    }
    // A changed list or title no longer shares its data with the one
    // prepared (which holds on to it, so the memory is not reused).
    bool hasCurrentWords() const
    {
        return words && words->sourceKeywords.isSharedWith(keywords) && words->sourceTitle.size() == title.size()
               && words->sourceTitle.constData() == title.constData();
    }

    QJsonObject toJson() const;
    static std::optional<LearnedPattern> fromJson(const QJsonValue &value);

    // The file form: one compact JSON array.
    static QByteArray encodeList(const QList<LearnedPattern> &patterns);
    // The whole list or an error; one bad element spoils the file.
    static Result<QList<LearnedPattern>> decodeList(const QByteArray &data);

    friend bool operator==(const LearnedPattern &a, const LearnedPattern &b)
    {
        return a.id == b.id && a.title == b.title && a.projectCategory == b.projectCategory
               && a.activityCategory == b.activityCategory && a.entryID == b.entryID && a.keywords == b.keywords
               && a.useCount == b.useCount && a.lastUsedAt == b.lastUsedAt;
    }
};

} // namespace Lumio
