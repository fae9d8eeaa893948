#pragma once

#include <QString>

#include "Attendance/AttendanceSchedule.h"

namespace Lumio::AttendanceTexts {

// "Clock-in" / "Clock-out".
QString kindTitle(AttendanceKind kind);
// The one name and symbol a leave type is shown with everywhere.
QString leaveTitle(LeaveType type);
QString leaveIcon(LeaveType type);
// Minutes after midnight as "hh.mm" ("07.50"); the hour is not wrapped.
QString clockText(int minutes);

} // namespace Lumio::AttendanceTexts
