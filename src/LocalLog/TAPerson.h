#pragma once

#include <optional>

#include <QJsonValue>
#include <QString>

#include "Utils/Result.h"

namespace Lumio {

// One entry of the staff directory.
struct TAPerson
{
    QString name;
    QString rumpun;
    QString level;
    QString category;
    QString platform;
    QString squad;
    std::optional<QString> supportPlatform;
    std::optional<QString> supportSquad;

    // An object with the six texts required and the two support texts
    // optional (missing or null).
    static Result<TAPerson> fromJson(const QJsonValue &json);

    friend bool operator==(const TAPerson &, const TAPerson &) = default;
};

} // namespace Lumio
