/*
 * Counts a month's dated records per local day, then sums each weekday's counts, capped at the
 * target. This gives the collected and reported totals, set against a quota of weekdays times the
 * target.
 */
#include "Core/CompletionProgress.h"

#include <algorithm>
#include <limits>

#include <QDate>
#include <QHash>

#include "Core/DayStarts.h"
#include "Models/ActivityRecord.h"
#include "Models/ReportPeriod.h"

namespace Lumio {

std::optional<CompletionProgress> CompletionProgress::compute(
    const RecordList &records, const ReportPeriod &period, qint64 target,
    const std::function<bool(const ActivityRecord &)> &isReported)
{
    if (target < 1)
        return std::nullopt;
    // QDate takes an int year, so a year outside the int range would be cut short by the cast;
    // such periods give nothing.
    if (period.year() < std::numeric_limits<int>::min() || period.year() > std::numeric_limits<int>::max())
        return std::nullopt;
    const QDate first(int(period.year()), int(period.month()), 1);
    if (!first.isValid())
        return std::nullopt;

    QHash<QDate, qint64> collectedPerDay;
    QHash<QDate, qint64> reportedPerDay;
    DayStarts days;
    for (const ActivityRecord &record : records) {
        if (!record.activityDate)
            continue;
        // Records outside the month are counted too but never looked up, since only the month's
        // own days are read below; a weekend record counts nowhere.
        const QDate day = days.of(*record.activityDate).date();
        ++collectedPerDay[day];
        if (isReported(record))
            ++reportedPerDay[day];
    }

    CompletionProgress progress;
    qint64 workingDays = 0;
    for (int d = 1; d <= first.daysInMonth(); ++d) {
        const QDate day(first.year(), first.month(), d);
        if (day.dayOfWeek() == Qt::Saturday || day.dayOfWeek() == Qt::Sunday)
            continue;
        ++workingDays;
        // Days without records read 0. With target 3, a day with 5 collected and 2 reported adds 3
        // and 2; a month of 22 weekdays gives a quota of 66.
        progress.collected += std::min(collectedPerDay.value(day), target);
        progress.reported += std::min(reportedPerDay.value(day), target);
    }
    progress.quota = workingDays * target;
    return progress;
}

} // namespace Lumio
