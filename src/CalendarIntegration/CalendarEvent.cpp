/*
 * Turns an occurrence into the matcher's entry; an empty UID becomes a new uppercase, brace-less
 * UUID.
 */
#include "CalendarIntegration/CalendarEvent.h"

#include <QUuid>

namespace Lumio {

CalendarEventInfo CalendarEvent::toInfo() const
{
    const QString infoId = id.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() : id;
    return CalendarEventInfo{infoId, title, start, end, isAllDay};
}

} // namespace Lumio
