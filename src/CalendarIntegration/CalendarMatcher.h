#pragma once

#include <optional>

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include "CalendarIntegration/CalendarEventInfo.h"
#include "Models/NameStyle.h"
#include "Recommendation/ActivityEvidence.h"
#include "Recommendation/ActivityRecommendation.h"

namespace Lumio {

// Turns the agenda of a screenshot's day into name candidates: a meeting
// under way when the screenshot was taken, or one whose title the screen
// repeats.
namespace CalendarMatcher {

// Minutes of slack on each side of a meeting.
inline constexpr qint64 windowSeconds = 600;

// One candidate per matching event, in the order of the events; nothing is
// ranked or merged here.
QList<ActivityRecommendation> candidates(const QList<CalendarEventInfo> &events,
                                         const std::optional<QDateTime> &shotTime, const QString &ocrText,
                                         const QSet<ActivityEvidence> &evidence, NameStyle style);

} // namespace CalendarMatcher

} // namespace Lumio
