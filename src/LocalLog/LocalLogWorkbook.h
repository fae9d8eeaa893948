#pragma once

#include <QList>
#include <QString>
#include <QTimeZone>

#include "LocalLog/LogProfile.h"
#include "LocalLog/LogRow.h"
#include "LocalLog/XLSXSheet.h"
#include "Models/ReportPeriod.h"

namespace Lumio {

// The two sheets of the monthly activity-log workbook: "Sheet1", the
// individual daily log, and "PD-7 Autofilled", the month's distinct tasks
// with the identity taken from Sheet1 by formulas. Pure functions; the style
// indices refer to the shipped styles part, which defines 0...57.
namespace LocalLogWorkbook {

struct TaskPlatform
{
    QString task;
    QString platform;

    friend bool operator==(const TaskPlatform &, const TaskPlatform &) = default;
};

// "Log Aktivitas Harian Individu - <name> - Maret - 2026.xlsx"; a name that
// cleans to nothing becomes "Tanpa Nama".
QString filename(const QString &profileName, const ReportPeriod &period);
// Each task once, with the platform of its first row; leave and sick days
// and empty tasks are not tasks.
QList<TaskPlatform> uniqueTasks(const QList<LogRow> &rows);
// The spreadsheet day serial (1900 date system) of the calendar day of
// moment in zone: 2024-01-01 is 45292.
double serial(const QDateTime &moment, const QTimeZone &zone = QTimeZone::systemTimeZone());

XLSXSheet logSheet(const LogProfile &profile, const ReportPeriod &period, const QList<LogRow> &rows,
                   const QTimeZone &zone = QTimeZone::systemTimeZone());
XLSXSheet pd7Sheet(const LogProfile &profile, const ReportPeriod &period, const QList<LogRow> &rows);

} // namespace LocalLogWorkbook

// Sprints run two per calendar month: days 1-15 and 16 to the end.
namespace LogSprint {
// Counted from sprint 1 in the first half of start; earlier dates give 0 or
// less.
qint64 number(const QDate &date, const ReportPeriod &start);
} // namespace LogSprint

} // namespace Lumio
