#include "LocalLog/TADirectory.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QRegularExpression>

#include "Utils/JsonFields.h"
#include "Platform/TextFolding.h"

namespace Lumio {

namespace {

Error unreadable(const QString &detail)
{
    return makeError(ErrorCode::Corrupt, QStringLiteral("Direktori tenaga ahli tidak dapat dibaca."), detail);
}

using JsonFields::textList;

} // namespace

Result<TADirectory> TADirectory::fromJson(const QByteArray &data)
{
    QString why;
    const std::optional<QJsonObject> parsed = JsonFields::objectFrom(data, &why);
    if (!parsed)
        return unreadable(why);
    const QJsonObject &object = *parsed;

    TADirectory directory;
    const QJsonValue source = object.value(u"source");
    if (source.isString())
        directory.source = source.toString();
    else if (!source.isUndefined() && !source.isNull())
        return unreadable(QStringLiteral("source is not a text"));

    const std::optional<QStringList> squads = textList(object.value(u"squads"));
    if (!squads)
        return unreadable(QStringLiteral("squads missing or not a list of texts"));
    directory.squads = *squads;

    const QJsonValue platforms = object.value(u"platforms");
    if (!platforms.isUndefined() && !platforms.isNull()) {
        directory.platforms = textList(platforms);
        if (!directory.platforms)
            return unreadable(QStringLiteral("platforms is not a list of texts"));
    }

    const QJsonValue people = object.value(u"people");
    if (!people.isArray())
        return unreadable(QStringLiteral("people missing or not a list"));
    for (const QJsonValue &entry : people.toArray()) {
        auto person = TAPerson::fromJson(entry);
        if (!person)
            return unreadable(person.error().detail);
        directory.people.append(std::move(person).value());
    }
    return directory;
}

namespace {

// Folded for comparing names: no case, no accents, single spaces.
QString normalisedName(const QString &text)
{
    return TextFolding::fold(text).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)
        .join(QLatin1Char(' '));
}

} // namespace

QList<TAPerson> TADirectory::peopleIn(const std::optional<QString> &squad) const
{
    if (!squad || squad->isEmpty())
        return people;
    QList<TAPerson> members;
    for (const TAPerson &person : people) {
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
    for (const QString &name : std::as_const(all)) {
        if (!name.isEmpty() && !options.contains(name))
            options.append(name);
    }
    return options;
}

QList<TAPerson> TADirectory::suggestions(const QString &typed, int limit) const
{
    const QString text = normalisedName(typed);
    if (text.size() < 2 || limit <= 0)
        return {};
    struct Ranked
    {
        int rank;
        const TAPerson *person;
    };
    QList<Ranked> ranked;
    for (const TAPerson &person : people) {
        const QString name = normalisedName(person.name);
        if (name == text)
            continue;
        int rank = -1;
        if (name.startsWith(text))
            rank = 0;
        else if (name.contains(QLatin1Char(' ') + text))
            rank = 1;
        else if (name.contains(text))
            rank = 2;
        if (rank >= 0)
            ranked.append({rank, &person});
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked &a, const Ranked &b) {
        if (a.rank != b.rank)
            return a.rank < b.rank;
        return a.person->name < b.person->name;
    });
    QList<TAPerson> out;
    for (qsizetype i = 0; i < ranked.size() && i < limit; ++i)
        out.append(*ranked[i].person);
    return out;
}

} // namespace Lumio
