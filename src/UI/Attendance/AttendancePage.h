#pragma once

#include <QWidget>

namespace Lumio {

class AppModel;
class AttendanceCard;
class AttendanceLogCard;
class LeaveQuotaCard;
class TalentaConnectionCard;

// "Absensi": the HR connection, today's clock-in and clock-out, the leave
// balance and the month's attendance log under the page header with the
// month chooser; the reminder settings are on the settings page. Holds no
// logic of its own.
class AttendancePage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AttendancePage)

public:
    explicit AttendancePage(AppModel &model, QWidget *parent = nullptr);
    ~AttendancePage() override;

    TalentaConnectionCard *connectionCard() const { return m_connection; }
    AttendanceCard *todayCard() const { return m_today; }
    LeaveQuotaCard *quotaCard() const { return m_quota; }
    AttendanceLogCard *logCard() const { return m_log; }

private:
    TalentaConnectionCard *m_connection = nullptr;
    AttendanceCard *m_today = nullptr;
    LeaveQuotaCard *m_quota = nullptr;
    AttendanceLogCard *m_log = nullptr;
};

} // namespace Lumio
