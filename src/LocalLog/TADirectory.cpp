/*
 * Parses the staff directory JSON into a TADirectory and answers squad, platform and name queries
 * about it. Any parse failure becomes one Corrupt error with a detail text. TANameIndex folds
 * every name once into a key and keeps pointers to the directory's people, so the people list must
 * stay unchanged while an index exists.
 */
#include "LocalLog/TADirectory.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <algorithm>

#include "Utils/JsonFields.h"
#include "Platform/TextFolding.h"

namespace Lumio {

namespace {

Error unreadableDirectory(const QString &detail)
{
    return makeError(ErrorCode::Corrupt, QStringLiteral("Direktori tenaga ahli tidak dapat dibaca."), detail);
}

using JsonFields::textList;

} // namespace

// Checks run in order and the first failure returns, so one unreadable person fails the whole
// directory.
Result<TADirectory> TADirectory::fromJson(const QByteArray &data)
{
    QString why;
    const std::optional<QJsonObject> parsed = JsonFields::objectFrom(data, &why);
    if (!parsed)
        return unreadableDirectory(why);
    const QJsonObject &object = *parsed;

    TADirectory directory;
    const QJsonValue source = object.value(u"source");
    // A source of the wrong type is an error, while a missing or null source leaves it unset.
    if (source.isString())
        directory.source = source.toString();
    else if (!source.isUndefined() && !source.isNull())
        return unreadableDirectory(QStringLiteral("source is not a text"));

    const std::optional<QStringList> squads = textList(object.value(u"squads"));
    if (!squads)
        return unreadableDirectory(QStringLiteral("squads missing or not a list of texts"));
    directory.squads = *squads;

    const QJsonValue platforms = object.value(u"platforms");
    // A missing or null platforms stays nullopt, which is distinct from an empty list.
    if (!platforms.isUndefined() && !platforms.isNull()) {
        directory.platforms = textList(platforms);
        if (!directory.platforms)
            return unreadableDirectory(QStringLiteral("platforms is not a list of texts"));
    }

    const QJsonValue people = object.value(u"people");
    if (!people.isArray())
        return unreadableDirectory(QStringLiteral("people missing or not a list"));
    for (const QJsonValue &entry : people.toArray()) {
        auto person = TAPerson::fromJson(entry);
        if (!person)
            return unreadableDirectory(person.error().detail);
        directory.people.append(std::move(person).value());
    }
    return directory;
}

QList<TAPerson> TADirectory::peopleIn(const std::optional<QString> &squad) const
{
    if (!squad || squad->isEmpty())
        return people;
    QList<TAPerson> members;
    for (const TAPerson &person : people) {
        // Squad names compare exactly, case included.
        if (person.squad == *squad)
            members.append(person);
    }
    return members;
}

QStringList TADirectory::platformOptions() const
{
    QStringList all = platforms.value_or(QStringList());
    for (const TAPerson &person : people)
        all.append(person.platform);
    QStringList options;
    // The first occurrence is kept, so the declared order comes first. Example: declared [A] with
    // people on B, A and "" gives [A, B].
    for (const QString &name : std::as_const(all)) {
        if (!name.isEmpty() && !options.contains(name))
            options.append(name);
    }
    return options;
}

QList<TAPerson> TADirectory::suggestions(const QString &typed, int limit) const
{
    // Builds a fresh index on each call, folding every name each time; to avoid that, a caller can
    // keep one TANameIndex.
    return TANameIndex(*this).suggestions(typed, limit);
}

QString TADirectory::nameKey(const QString &name)
{
    return TextFolding::fold(name).simplified();
}

TANameIndex::TANameIndex(const TADirectory &directory)
{
    m_entries.reserve(directory.people.size());
    for (const TAPerson &person : directory.people)
        m_entries.append({TADirectory::nameKey(person.name), &person});
    // The first person in directory order wins a shared key.
    for (qsizetype i = m_entries.size() - 1; i >= 0; --i)
        m_firstByKey.insert(m_entries.at(i).key, i);
}

std::optional<TAPerson> TANameIndex::exactMatch(const QString &name) const
{
    const QString key = TADirectory::nameKey(name);
    // An empty key never matches, even when a person's name folds to nothing.
    if (key.isEmpty())
        return std::nullopt;
    const auto found = m_firstByKey.constFind(key);
    if (found == m_firstByKey.constEnd())
        return std::nullopt;
    return *m_entries.at(found.value()).person;
}

QList<TAPerson> TANameIndex::suggestions(const QString &typed, int limit) const
{
    const QString text = TADirectory::nameKey(typed);
    // Length is counted after folding and simplifying, so "a " becomes "a" and gives no
    // suggestions.
    if (text.size() < 2 || limit <= 0)
        return {};
    // Keys are simplified, so each word inside a key follows exactly one space. Example: for typed
    // "ra", "rara x" ranks 0, "a rani" ranks 1 and "kara" ranks 2.
    const QString wordStart = QLatin1Char(' ') + text;
    struct Ranked
    {
        int rank;
        const TAPerson *person;
    };
    QList<Ranked> ranked;
    for (const Entry &entry : m_entries) {
        if (entry.key == text)
            continue;
        int rank = -1;
        if (entry.key.startsWith(text))
            rank = 0;
        else if (entry.key.contains(wordStart))
            rank = 1;
        else if (entry.key.contains(text))
            rank = 2;
        if (rank >= 0)
            ranked.append({rank, entry.person});
    }
    // Within a rank, entries sort by the raw name, not the key, so case affects the order. Because
    // the sort is stable, equal names keep directory order.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked &a, const Ranked &b) {
        if (a.rank != b.rank)
            return a.rank < b.rank;
        return a.person->name < b.person->name;
    });
    QList<TAPerson> out;
    for (qsizetype i = 0; i < ranked.size() && i < limit; ++i)
        out.append(*ranked.at(i).person);
    return out;
}


} // namespace Lumio
