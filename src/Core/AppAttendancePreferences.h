/*
 * Adapts AppSettings to the AttendancePreferences interface that the attendance service reads,
 * forwarding every override to the settings object.
 */
#pragma once

#include "Attendance/AttendancePreferences.h"

namespace Lumio {

class AppSettings;

// The attendance settings, kept in the application's settings.
class AppAttendancePreferences final : public AttendancePreferences
{
public:
    // Holds a reference, not a copy: the settings must outlive this object, and a change made
    // through either is seen by both.
    explicit AppAttendancePreferences(AppSettings &settings) : m_settings(settings) {}

    bool remindersEnabled() const override;
    void setRemindersEnabled(bool enabled) override;
    qint64 clockInMinutes() const override;
    qint64 clockOutMinutes() const override;
    bool useTalentaSchedule() const override;
    CountMap leaveBalances() const override;
    void setLeaveBalances(const CountMap &balances) override;
    TextMap leaveBalanceDates() const override;
    void setLeaveBalanceDates(const TextMap &dates) override;
    std::optional<QUrl> talentaURL() const override;
    std::optional<QUrl> talentaAttendanceLogURL() const override;

private:
    AppSettings &m_settings;
};

} // namespace Lumio
