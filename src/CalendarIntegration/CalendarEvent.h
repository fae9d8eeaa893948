#pragma once

#include <QDateTime>
#include <QString>
#include <QUrl>

#include "CalendarIntegration/CalendarEventInfo.h"

namespace Lumio {

// One occurrence of an event as read from a calendar file. Occurrences of a
// recurring event share the event's id (its UID).
struct CalendarEvent
{
    QString id;
    QString calendarId;
    QString title;
    QDateTime start;
    // Exclusive end; for all-day events local midnight after the last day.
    QDateTime end;
    bool isAllDay = false;
    QUrl url;
    QString location;
    QString notes;

    // The value handed to the name matcher; an event without a UID gets a
    // fresh random identifier.
    CalendarEventInfo toInfo() const;

    friend bool operator==(const CalendarEvent &, const CalendarEvent &) = default;
};

} // namespace Lumio
