#pragma once

#include <optional>

#include <QDate>
#include <QList>
#include <QStringList>

namespace Lumio::MonthGrid {

// Column headers, Monday first: "Sen" … "Min".
const QStringList &weekdayHeaders();

// The cells of a month's sheet with weeks from Monday to Sunday: one empty
// cell for each weekday before day 1, then every day of the month. Empty
// for a month that does not exist.
QList<std::optional<int>> cells(int year, int month);

// Whether day of that month falls on a Saturday or Sunday; false when the
// date does not exist.
bool isWeekend(int year, int month, int day);

} // namespace Lumio::MonthGrid
