#include "Attendance/AttendanceService.h"

namespace Lumio {

AttendanceService::AttendanceService(QString directory, AppSettings &settings)
    : m_directory(std::move(directory)), m_settings(settings)
{
}

} // namespace Lumio
