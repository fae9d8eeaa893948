#pragma once

#include <optional>

#include <QMap>
#include <QString>
#include <QUrl>

namespace Lumio {

// The settings the attendance service reads and writes; the application's
// settings object stands behind them.
class AttendancePreferences
{
public:
    using CountMap = QMap<QString, qint64>;
    using TextMap = QMap<QString, QString>;

    virtual ~AttendancePreferences() = default;

    virtual bool remindersEnabled() const = 0;
    virtual void setRemindersEnabled(bool enabled) = 0;
    virtual qint64 clockInMinutes() const = 0;
    virtual qint64 clockOutMinutes() const = 0;
    virtual bool useTalentaSchedule() const = 0;
    // Manual leave balances by leave-type name, and the day each was entered.
    virtual CountMap leaveBalances() const = 0;
    virtual void setLeaveBalances(const CountMap &balances) = 0;
    virtual TextMap leaveBalanceDates() const = 0;
    virtual void setLeaveBalanceDates(const TextMap &dates) = 0;
    // The HR address and the attendance-log address: https with a host only.
    virtual std::optional<QUrl> talentaURL() const = 0;
    virtual std::optional<QUrl> talentaAttendanceLogURL() const = 0;
};

} // namespace Lumio
