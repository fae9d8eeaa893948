#pragma once

#include <optional>

#include <QByteArray>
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

    friend bool operator==(const TADirectory &, const TADirectory &) = default;
};

} // namespace Lumio
