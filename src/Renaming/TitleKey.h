#pragma once

#include <optional>

#include <QDateTime>
#include <QString>

namespace Lumio {

// The comparable forms of activity names.
namespace TitleKey {

// Case and accents folded as the Indonesian locale folds them, lower case,
// white-space runs joined to single spaces; punctuation stays. Used for typed
// text and for titles offered while typing.
QString folded(const QString &text);

// Two activity names are the same name when their keys are equal: the name
// cleaned for file names, then folded.
QString of(const QString &title);

// "YYYY-MM" of the date in local time; absent for an absent date.
std::optional<QString> monthKey(const std::optional<QDateTime> &date);

// The month a record's name must be unique in: its period key when it has
// one, else the month of its activity date.
std::optional<QString> namingMonth(const std::optional<QString> &periodKey,
                                   const std::optional<QDateTime> &activityDate);

} // namespace TitleKey

} // namespace Lumio
