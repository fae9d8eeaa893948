#pragma once

#include <QList>
#include <QString>

namespace Lumio {

// One calendar: an iCalendar file the user put in the calendars folder, or
// the desktop's own local calendar.
struct CalendarInfo
{
    // Stable identifier: the file name for files in the calendars folder.
    QString id;
    // X-WR-CALNAME of the file, else a name made from the file.
    QString title;
    // The account (source) that holds the calendar.
    QString accountTitle;
    QString filePath;

    friend bool operator==(const CalendarInfo &, const CalendarInfo &) = default;
};

// Calendars grouped by the account that holds them.
struct CalendarAccount
{
    QString title;
    QList<CalendarInfo> calendars;

    friend bool operator==(const CalendarAccount &, const CalendarAccount &) = default;
};

} // namespace Lumio
