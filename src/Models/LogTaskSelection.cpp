/*
 * Converts a log task choice of task, initiative and epic to and from JSON, either from a Qt JSON
 * value or from a parsed JsonNode tree, and hashes it. Both readers accept an object only if all
 * three members are strings and give nothing otherwise; other members are ignored.
 */
#include "Models/LogTaskSelection.h"

#include <QHash>

#include "Utils/JsonNode.h"

namespace Lumio {

QJsonObject LogTaskSelection::toJson() const
{
    return QJsonObject{{QStringLiteral("task"), task},
                       {QStringLiteral("initiative"), initiative},
                       {QStringLiteral("epic"), epic}};
}

std::optional<LogTaskSelection> LogTaskSelection::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const QJsonValue task = object.value(QStringLiteral("task"));
    const QJsonValue initiative = object.value(QStringLiteral("initiative"));
    const QJsonValue epic = object.value(QStringLiteral("epic"));
    // A missing member is undefined, not a string, so it fails the same way as a wrong type.
    if (!task.isString() || !initiative.isString() || !epic.isString())
        return std::nullopt;
    return LogTaskSelection{task.toString(), initiative.toString(), epic.toString()};
}

std::optional<LogTaskSelection> LogTaskSelection::fromJson(const JsonNode &value)
{
    using namespace Qt::StringLiterals;
    if (!value.isObject())
        return std::nullopt;
    const JsonNode &task = value.value("task"_L1);
    const JsonNode &initiative = value.value("initiative"_L1);
    const JsonNode &epic = value.value("epic"_L1);
    if (!task.isString() || !initiative.isString() || !epic.isString())
        return std::nullopt;
    return LogTaskSelection{task.toString(), initiative.toString(), epic.toString()};
}

size_t qHash(const LogTaskSelection &selection, size_t seed)
{
    // Mixes the three texts in a fixed order with the seed.
    return qHashMulti(seed, selection.task, selection.initiative, selection.epic);
}

} // namespace Lumio
