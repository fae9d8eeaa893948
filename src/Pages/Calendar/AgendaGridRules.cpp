/*
 * Builds the calendar page's texts and its month grid of day tiles from a report period and
 * per-day counts. tiles walks MonthGrid's cells for the period and keeps an empty slot for each
 * blank cell. For each real day it asks the caller's counts function, and tile turns the result
 * into the label, weekend flag and tint strength.
 */
#include "Pages/Calendar/AgendaGridRules.h"

#include <algorithm>

#include "Models/ReportPeriod.h"
#include "Pages/Dashboard/DashboardTexts.h"
#include "Theme/MonthGrid.h"

namespace Lumio::AgendaGridRules {

QString pageSubtitle(const QStringList &tribes)
{
    return DashboardTexts::subtitle(tribes);
}

QString cardSubtitle(const ReportPeriod &period, bool hasAccess, qsizetype entries)
{
    // The entry count appears only with access; without it the not-connected text takes its place.
    return period.title() + QStringLiteral(" \u00b7 ")
        + (hasAccess ? QString::number(entries) + QStringLiteral(" agenda") : QStringLiteral("Kalender belum terhubung"));
}

int timedCount(const QList<CalendarEvent> &events)
{
    // An empty list, or one holding only all-day entries, gives 0.
    return int(std::count_if(events.cbegin(), events.cend(), [](const CalendarEvent &event) { return !event.isAllDay; }));
}

DayTile tile(const QDate &date, const DayCounts &counts, bool selected)
{
    DayTile tile;
    tile.day = date.day();
    tile.date = date;
    tile.hasAgenda = counts.timed > 0;
    tile.agenda = tile.hasAgenda ? QString::number(counts.timed) + QStringLiteral(" agenda") : QStringLiteral("\u2014");
    if (counts.screenshots >= 1)
        tile.screenshots = QString::number(counts.screenshots) + QStringLiteral(" screenshot");
    tile.weekend = MonthGrid::isWeekend(date.year(), date.month(), date.day());
    // A day with timed entries is drawn at 0.32 strength, an empty day at 0.12.
    tile.strength = tile.hasAgenda ? 0.32 : 0.12;
    tile.selected = selected;
    return tile;
}

QList<std::optional<DayTile>> tiles(const ReportPeriod &period, const std::function<DayCounts(const QDate &)> &counts,
                                    const std::optional<QDate> &selected)
{
    QList<std::optional<DayTile>> result;
    for (const std::optional<int> &cell : MonthGrid::cells(int(period.year()), int(period.month()))) {
        if (!cell) {
            result.append(std::nullopt);
            continue;
        }
        const QDate date(int(period.year()), int(period.month()), *cell);
        // counts is called once per day of the month. A tile is selected only when a date is
        // chosen and it equals this day.
        result.append(tile(date, counts(date), selected && *selected == date));
    }
    return result;
}

} // namespace Lumio::AgendaGridRules
