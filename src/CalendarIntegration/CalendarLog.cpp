/*
 * Defines the lcCalendar logging category, named lumio.calendar, for calendar messages.
 */
#include "CalendarIntegration/CalendarLog.h"

Q_LOGGING_CATEGORY(lcCalendar, "lumio.calendar")
