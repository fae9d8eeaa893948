#pragma once

#include <functional>
#include <optional>

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "CalendarIntegration/CalendarEvent.h"

namespace Lumio {

class ReportPeriod;

// What the calendar page shows of the month: its header, the calendar
// card's subtitle and one tile per day with the day's timed agenda entries
// and screenshots. Pure.
namespace AgendaGridRules {

// "Tribe A · B · Susun bukti kerja. Siapkan laporan." or the sentence alone.
QString pageSubtitle(const QStringList &tribes);
// "Maret 2026 · 42 agenda", or "… · Kalender belum terhubung" without access.
QString cardSubtitle(const ReportPeriod &period, bool hasAccess, qsizetype entries);

// Entries with a time of day; all-day entries do not count.
int timedCount(const QList<CalendarEvent> &events);

struct DayTile
{
    int day = 0;
    QDate date;
    // "3 agenda", or "—" (dim) without timed entries.
    QString agenda;
    bool hasAgenda = false;
    // "2 screenshot"; empty without screenshots.
    QString screenshots;
    // Grey on weekends, else the accent colour.
    bool weekend = false;
    double strength = 0.12;
    bool selected = false;

    friend bool operator==(const DayTile &, const DayTile &) = default;
};

// A day's timed entries and screenshots.
struct DayCounts
{
    int timed = 0;
    qint64 screenshots = 0;
};

// The month's places from Monday: none for each weekday before the 1st,
// then a tile per day.
QList<std::optional<DayTile>> tiles(const ReportPeriod &period, const std::function<DayCounts(const QDate &)> &counts,
                                    const std::optional<QDate> &selected);

DayTile tile(const QDate &date, const DayCounts &counts, bool selected);

} // namespace AgendaGridRules

} // namespace Lumio
