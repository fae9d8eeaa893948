// Name candidates from the calendar events of a screenshot's day.
#include "Core/AppModel.h"

#include "CalendarIntegration/CalendarService.h"

namespace Lumio {

QList<ActivityRecommendation> AppModel::calendarCandidates(const ActivityRecord &record,
                                                          const QSet<ActivityEvidence> &evidence)
{
    if (!m_calendar->hasAccess() || !record.activityDate)
        return {};
    Q_UNUSED(evidence)
    // GAP: the calendar name matcher has not been merged yet.
    return {};
}

} // namespace Lumio
