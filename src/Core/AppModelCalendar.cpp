// Name candidates from the calendar events of a screenshot's day.
#include "Core/AppModel.h"

#include "CalendarIntegration/CalendarMatcher.h"
#include "CalendarIntegration/CalendarService.h"
#include "Core/AppSettings.h"

namespace Lumio {

// Returns no candidates without calendar access or without a record date; otherwise the day's
// events become info values that CalendarMatcher weighs against the capture time, the OCR text
// (empty when there is none) and the evidence.
QList<ActivityRecommendation> AppModel::calendarCandidates(const ActivityRecord &record,
                                                          const QSet<ActivityEvidence> &evidence)
{
    if (!m_calendar->hasAccess() || !record.activityDate)
        return {};
    QList<CalendarEventInfo> infos;
    for (const CalendarEvent &event : m_calendar->events(record.activityDate->toDateTime()))
        infos.append(event.toInfo());
    return CalendarMatcher::candidates(infos, captureTime(record), record.ocrText.value_or(QString()), evidence,
                                       m_settings.nameStyle());
}

} // namespace Lumio
