/*
 * Lays out one month for a Monday-first calendar sheet, with fixed weekday headers, empty cells
 * before day 1 and the day numbers, plus a weekend test for a single day.
 */
#include "Theme/MonthGrid.h"

namespace Lumio::MonthGrid {

const QStringList &weekdayHeaders()
{
    static const QStringList headers{QStringLiteral("Sen"), QStringLiteral("Sel"), QStringLiteral("Rab"),
                                     QStringLiteral("Kam"), QStringLiteral("Jum"), QStringLiteral("Sab"),
                                     QStringLiteral("Min")};
    return headers;
}

QList<std::optional<int>> cells(int year, int month)
{
    const QDate first(year, month, 1);
    if (!first.isValid())
        return {};
    // Monday is 1 and Sunday 7, so Monday starts without leading cells.
    const int leading = first.dayOfWeek() - 1;
    QList<std::optional<int>> result;
    result.reserve(leading + first.daysInMonth());
    for (int i = 0; i < leading; ++i)
        result.append(std::nullopt);
    for (int day = 1; day <= first.daysInMonth(); ++day)
        result.append(day);
    return result;
}

bool isWeekend(int year, int month, int day)
{
    const QDate first(year, month, 1);
    if (!first.isValid() || day < 1)
        return false;
    const QDate date = first.addDays(day - 1);
    // Qt numbers Saturday 6 and Sunday 7, so the >= test covers both weekend days.
    return date.isValid() && date.dayOfWeek() >= Qt::Saturday;
}

} // namespace Lumio::MonthGrid
