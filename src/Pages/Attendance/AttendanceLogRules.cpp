/*
 * Turns the attendance service's log rows into the log card's lines for a period. view walks the
 * rows once, builds each line with line, and counts the rows for which issue reports a problem.
 * line calls issue again to pick its warning remark, so the count and the warnings follow one
 * rule. Times come from the HR day when it has them, else from the user's own marks, converted to
 * the given zone.
 */
#include "Pages/Attendance/AttendanceLogRules.h"

#include "Models/ReportPeriod.h"
#include "Pages/Attendance/AttendanceTexts.h"
#include "Utils/Formatters.h"

namespace Lumio::AttendanceLogRules {

namespace {

// Stands for a missing schedule or code.
const QString dash = QStringLiteral("\u2014");

// The HR time wins over the manual mark. An HR time has its colon swapped for a point; a mark is
// converted to the zone and shown as hours and minutes. With neither there is no time, and the
// card shows a dash.
std::optional<QString> timeOf(const std::optional<QString> &hrTime, const std::optional<QDateTime> &mark,
                              const QTimeZone &zone)
{
    if (hrTime)
        return QString(*hrTime).replace(u':', u'.');
    if (mark)
        return mark->toTimeZone(zone).toString(QStringLiteral("HH.mm"));
    return std::nullopt;
}

} // namespace

std::optional<QString> issue(const AttendanceService::LogRow &row, const QDate &today)
{
    // A row without an HR day holds only the user's own marks and never needs checking.
    if (!row.talenta)
        return std::nullopt;
    const TalentaDay &day = *row.talenta;
    if (day.isDayOff() || day.timeOffCode)
        return std::nullopt;
    if (row.manual && row.manual->leave)
        return std::nullopt;
    // A clock-out without a clock-in is flagged on any day, today included. A missing clock-out,
    // or no times at all, waits until the day is over: today with neither time gives none, an
    // earlier day gives "Tanpa clock-in & clock-out".
    const bool isToday = row.date == today;
    if (!day.clockIn && day.clockOut)
        return QStringLiteral("Tanpa clock-in");
    if (!day.clockIn && !day.clockOut)
        return isToday ? std::nullopt : std::optional<QString>(QStringLiteral("Tanpa clock-in & clock-out"));
    if (day.clockIn && !day.clockOut)
        return isToday ? std::nullopt : std::optional<QString>(QStringLiteral("Tanpa clock-out"));
    return std::nullopt;
}

Line line(const AttendanceService::LogRow &row, const QDate &today, const QTimeZone &zone)
{
    Line line;
    line.date = row.date;
    line.dateText = Formatters::indonesianLocale().toString(row.date, QStringLiteral("ddd, d MMM yyyy"));
    const std::optional<TalentaDay> &hr = row.talenta;
    // The schedule is "in–out" when HR gives an in time; without an out time nothing follows the
    // en dash.
    line.schedule = hr && hr->scheduleIn ? *hr->scheduleIn + u'\u2013' + hr->scheduleOut.value_or(QString()) : dash;
    const std::optional<AttendanceDay> &manual = row.manual;
    line.clockIn = timeOf(hr ? hr->clockIn : std::nullopt, manual ? manual->clockInMarkedAt : std::nullopt, zone);
    line.clockOut = timeOf(hr ? hr->clockOut : std::nullopt, manual ? manual->clockOutMarkedAt : std::nullopt, zone);
    // Code order: the HR time-off code, then the HR attendance code, then a dash. A row without an
    // HR day always gets a dash.
    line.code = !hr ? dash : hr->timeOffCode.value_or(hr->attendanceCode.value_or(dash));

    // Remark order: HR time off, then the user's leave, then the issue warning, then a note for a
    // manual clock-in on a day without HR data. A row that matches none keeps the default empty
    // remark.
    if (hr && hr->timeOffCode)
        line.remark = {QStringLiteral("Time off di Talenta"), QStringLiteral("airplane"), Tone::secondary};
    else if (manual && manual->leave)
        line.remark = {AttendanceTexts::leaveTitle(*manual->leave), AttendanceTexts::leaveIcon(*manual->leave),
                       Tone::secondary};
    else if (const auto problem = issue(row, today))
        line.remark = {*problem, QStringLiteral("exclamationmark.triangle.fill"), Tone::warning};
    else if (!hr && manual && manual->clockInMarkedAt)
        line.remark = {QStringLiteral("Tanda manual"), std::nullopt, Tone::secondary};
    return line;
}

View view(const QList<AttendanceService::LogRow> &rows, const ReportPeriod &period, const QDate &today, bool linked,
          const QTimeZone &zone)
{
    View view;
    view.title = QStringLiteral("Log presensi ") + period.title();
    for (const AttendanceService::LogRow &row : rows) {
        view.lines.append(line(row, today, zone));
        // Any row issue flags also gets the warning remark from line, because issue already
        // returns none for time off and leave. The pill's number therefore matches the warnings in
        // the table.
        if (issue(row, today))
            ++view.toCheck;
    }
    // There is no pill at zero; three rows with issues give "3 perlu dicek".
    if (view.toCheck >= 1)
        view.pill = QString::number(view.toCheck) + QStringLiteral(" perlu dicek");
    view.emptyText = QStringLiteral("Belum ada hari kerja pada periode ini.");
    // The note follows the linked input, not whether the rows carry HR data.
    view.sourceNote = linked
        ? QStringLiteral("Clock-in/out dari Talenta (hanya baca). Koreksi lewat Request attendance di Talenta.")
        : QStringLiteral("Log ini dari tanda yang Anda buat di aplikasi. Hubungkan Talenta untuk data resmi.");
    return view;
}

} // namespace Lumio::AttendanceLogRules
