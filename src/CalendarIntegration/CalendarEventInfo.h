#pragma once

#include <QDateTime>
#include <QString>

namespace Lumio {

// One agenda entry handed to the name matcher.
struct CalendarEventInfo
{
    QString id;
    QString title;
    QDateTime start;
    QDateTime end;
    bool isAllDay = false;

    friend bool operator==(const CalendarEventInfo &, const CalendarEventInfo &) = default;
};

} // namespace Lumio
