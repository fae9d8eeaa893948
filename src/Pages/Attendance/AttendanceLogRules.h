#pragma once

#include <optional>

#include <QDate>
#include <QList>
#include <QString>
#include <QTimeZone>

#include "Attendance/AttendanceService.h"
#include "Pages/Dashboard/Tone.h"

namespace Lumio {

class ReportPeriod;

// What the attendance log card shows for a month: a line per workday with
// its schedule, times, code and remark, and the days that need checking.
// Pure; "today" is the attendance service's.
namespace AttendanceLogRules {

// Why an HR day needs checking: a missing clock-in, or a missing clock-out
// once the day is over. Only the HR service's times count; days off, time
// off and the user's leave never need it.
std::optional<QString> issue(const AttendanceService::LogRow &row, const QDate &today);

struct Remark
{
    QString text;
    std::optional<QString> icon;
    Tone tint = Tone::secondary;

    friend bool operator==(const Remark &, const Remark &) = default;
};

struct Line
{
    QDate date;
    QString dateText;
    QString schedule;
    // A time ("08.02"), or none for "—".
    std::optional<QString> clockIn;
    std::optional<QString> clockOut;
    QString code;
    Remark remark;
};

Line line(const AttendanceService::LogRow &row, const QDate &today, const QTimeZone &zone);

struct View
{
    QString title;
    // The rows with an issue; the pill shows them from one on.
    int toCheck = 0;
    QString pill;
    QList<Line> lines;
    // Without lines: what stands instead of the table.
    QString emptyText;
    QString sourceNote;
};

View view(const QList<AttendanceService::LogRow> &rows, const ReportPeriod &period, const QDate &today, bool linked,
          const QTimeZone &zone);

} // namespace AttendanceLogRules

} // namespace Lumio
