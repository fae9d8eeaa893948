/*
 * Holds the fixed labels and symbol names for attendance kinds and leave types, plus a clock
 * formatter that the card rules share.
 */
#include "Pages/Attendance/AttendanceTexts.h"

namespace Lumio::AttendanceTexts {

QString kindTitle(AttendanceKind kind)
{
    // Every kind other than clockIn reads as Clock-out.
    return kind == AttendanceKind::clockIn ? QStringLiteral("Clock-in") : QStringLiteral("Clock-out");
}

QString leaveTitle(LeaveType type)
{
    switch (type) {
    case LeaveType::annual:
        return QStringLiteral("Cuti Tahunan");
    case LeaveType::sick:
        return QStringLiteral("Cuti Sakit \u2013 Surat Dokter");
    case LeaveType::personal:
        return QStringLiteral("Cuti Personal");
    case LeaveType::holiday:
        return QStringLiteral("Libur / cuti bersama");
    }
    // Reached only for a value outside the listed enumerators, which gets an empty title.
    return {};
}

QString leaveIcon(LeaveType type)
{
    switch (type) {
    case LeaveType::annual:
        return QStringLiteral("airplane");
    case LeaveType::sick:
        return QStringLiteral("cross.case");
    case LeaveType::personal:
        return QStringLiteral("person.crop.circle.badge.clock");
    case LeaveType::holiday:
        return QStringLiteral("moon");
    }
    return {};
}

QString clockText(int minutes)
{
    // Negative minutes clamp to "00.00". Hours keep counting past a day: 470 gives "07.50" and
    // 1500 gives "25.00".
    minutes = qMax(0, minutes);
    return QStringLiteral("%1.%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

} // namespace Lumio::AttendanceTexts
