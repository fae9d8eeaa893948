/*
 * Turns one JSON value into a TAPerson, failing with a Corrupt error that names the key at fault
 * when the value is not an object, a required key is missing or not a string, or a support key
 * holds a non-string.
 */
#include "LocalLog/TAPerson.h"

#include <QJsonObject>

namespace Lumio {

namespace {

Error unreadablePerson(const QString &detail)
{
    return makeError(ErrorCode::Corrupt, QStringLiteral("Data tenaga ahli tidak dapat dibaca."), detail);
}

} // namespace

Result<TAPerson> TAPerson::fromJson(const QJsonValue &json)
{
    if (!json.isObject())
        return unreadablePerson(QStringLiteral("person is not an object"));
    const QJsonObject object = json.toObject();
    TAPerson person;
    // Each key is paired with the field it fills, so one loop checks and assigns all six, and the
    // first failure returns at once, dropping the partly filled person.
    const std::pair<const char16_t *, QString *> required[] = {
        {u"name", &person.name},         {u"rumpun", &person.rumpun},     {u"level", &person.level},
        {u"category", &person.category}, {u"platform", &person.platform}, {u"squad", &person.squad},
    };
    for (const auto &[key, field] : required) {
        const QJsonValue value = object.value(QStringView(key));
        if (!value.isString())
            return unreadablePerson(QStringLiteral("person.%1 missing or not a text").arg(QStringView(key)));
        *field = value.toString();
    }
    const std::pair<const char16_t *, std::optional<QString> *> optional[] = {
        {u"supportPlatform", &person.supportPlatform},
        {u"supportSquad", &person.supportSquad},
    };
    for (const auto &[key, field] : optional) {
        const QJsonValue value = object.value(QStringView(key));
        // A missing key and an explicit null both leave the optional empty.
        if (value.isUndefined() || value.isNull())
            continue;
        if (!value.isString())
            return unreadablePerson(QStringLiteral("person.%1 not a text").arg(QStringView(key)));
        *field = value.toString();
    }
    return person;
}

} // namespace Lumio
