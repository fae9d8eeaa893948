#include "LocalLog/TADirectory.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include "Utils/JsonFields.h"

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

} // namespace Lumio
