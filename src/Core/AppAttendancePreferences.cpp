/*
 * Implements the attendance preferences by passing every read and write straight to the
 * AppSettings it holds. Nothing is kept here, so each getter answers with the settings as they
 * stand at the call, and each setter leaves the storing to AppSettings.
 */
#include "Core/AppAttendancePreferences.h"

#include "Core/AppSettings.h"

namespace Lumio {

bool AppAttendancePreferences::remindersEnabled() const
{
    return m_settings.attendanceRemindersEnabled();
}

void AppAttendancePreferences::setRemindersEnabled(bool enabled)
{
    m_settings.setAttendanceRemindersEnabled(enabled);
}

qint64 AppAttendancePreferences::clockInMinutes() const
{
    return m_settings.clockInMinutes();
}

qint64 AppAttendancePreferences::clockOutMinutes() const
{
    return m_settings.clockOutMinutes();
}

bool AppAttendancePreferences::useTalentaSchedule() const
{
    return m_settings.useTalentaSchedule();
}

AttendancePreferences::CountMap AppAttendancePreferences::leaveBalances() const
{
    return m_settings.leaveBalances();
}

void AppAttendancePreferences::setLeaveBalances(const CountMap &balances)
{
    m_settings.setLeaveBalances(balances);
}

AttendancePreferences::TextMap AppAttendancePreferences::leaveBalanceDates() const
{
    return m_settings.leaveBalanceDates();
}

void AppAttendancePreferences::setLeaveBalanceDates(const TextMap &dates)
{
    m_settings.setLeaveBalanceDates(dates);
}

// An absent address comes back as nullopt, passed on as the settings return it; the attendance log
// address below works the same way.
std::optional<QUrl> AppAttendancePreferences::talentaURL() const
{
    return m_settings.talentaURL();
}

std::optional<QUrl> AppAttendancePreferences::talentaAttendanceLogURL() const
{
    return m_settings.talentaAttendanceLogURL();
}

} // namespace Lumio
