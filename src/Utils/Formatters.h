#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// Shared formats for dates, times and sizes shown to the user (Indonesian).
// Dates are written in local time.
namespace Lumio::Formatters {

// The Indonesian locale of every date shown to the user.
const QLocale &indonesianLocale();

// Short day name, day, short month name and year: "Sen, 3 Mar 2025".
QString activityDate(const QDateTime &dateTime);
// Day name, day, month name and year: "Senin, 3 Maret 2025".
QString longDate(const QDateTime &dateTime);
// Day, month name and year: "3 Maret 2025".
QString mediumDate(const QDateTime &dateTime);
// 24-hour time with a point: "08.05".
QString time(const QDateTime &dateTime);
// Month name and year: "September 2025".
QString monthTitle(const QDate &date);
// Full weekday name: "Senin".
QString weekdayName(const QDate &date);

// The month title of a period key ("2025-09"): the key is split at every
// "-", empty and non-numeric pieces dropped; exactly two numbers left that
// name an existing month give its title. Anything else (one or three
// numbers, a month outside 1 to 12) returns the key unchanged.
QString monthTitle(const QString &key);

// A file's size in decimal units: "850 byte", "12 KB", "1,5 MB", "2,25 GB".
QString fileSize(qint64 bytes);

} // namespace Lumio::Formatters
