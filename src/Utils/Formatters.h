#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// Shared formats for dates shown to the user (Indonesian).
namespace Lumio::Formatters {

// The Indonesian locale of every date shown to the user.
const QLocale &indonesianLocale();

// Day name, day, month name and year in local time: "Senin, 3 Maret 2025".
QString longDate(const QDateTime &dateTime);

} // namespace Lumio::Formatters
