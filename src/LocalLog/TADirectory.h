#pragma once

#include <optional>

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "Utils/Result.h"
#include "LocalLog/TAPerson.h"

namespace Lumio {

// The staff directory shipped with the program as "TADirectory.json".
// Default-constructed it is the empty directory.
struct TADirectory
{
    std::optional<QString> source;
    QStringList squads;
    std::optional<QStringList> platforms;
    QList<TAPerson> people;

    // "squads" and "people" are required; "source" and "platforms" may be
    // missing or null. Unknown keys are ignored.
    static Result<TADirectory> fromJson(const QByteArray &data);

    // Everybody for an absent or empty squad, else the people of exactly
    // that squad; directory order.
    QList<TAPerson> peopleIn(const std::optional<QString> &squad) const;
    // The declared platforms, then those only people carry; each once, no
    // empty names.
    QStringList platformOptions() const;
    // People whose names match typed text (two characters or more, any case
    // or accents): names beginning with it first, then names with a word
    // beginning with it, then names containing it; by name within a rank. A
    // name typed in full is not suggested again.
    QList<TAPerson> suggestions(const QString &typed, int limit) const;

    // Case and accents folded, split at white space, joined by single spaces:
    // the form in which names are compared.
    static QString nameKey(const QString &name);

    friend bool operator==(const TADirectory &, const TADirectory &) = default;
};

// A directory's names by key, worked out once, so that a keystroke looks a
// name up instead of folding every name again.
class TANameIndex
{
public:
    // directory must outlive the index.
    explicit TANameIndex(const TADirectory &directory);

    // The first person in directory order whose name has the key of name.
    std::optional<TAPerson> exactMatch(const QString &name) const;
    // As TADirectory::suggestions.
    QList<TAPerson> suggestions(const QString &typed, int limit) const;

private:
    struct Entry
    {
        QString key;
        const TAPerson *person;
    };
    QList<Entry> m_entries;
    QHash<QString, qsizetype> m_firstByKey;
};

} // namespace Lumio
