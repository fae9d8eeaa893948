#pragma once

#include <optional>

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include "Utils/Result.h"
#include "Models/ReferenceDate.h"

namespace Lumio {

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

    QJsonObject toJson() const;
    static std::optional<LearnedPattern> fromJson(const QJsonValue &value);

    // The file form: one compact JSON array.
    static QByteArray encodeList(const QList<LearnedPattern> &patterns);
    // The whole list or an error; one bad element spoils the file.
    static Result<QList<LearnedPattern>> decodeList(const QByteArray &data);

    friend bool operator==(const LearnedPattern &, const LearnedPattern &) = default;
};

} // namespace Lumio
