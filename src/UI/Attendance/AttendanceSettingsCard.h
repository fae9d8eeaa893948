#pragma once

#include <QWidget>

class QLabel;

namespace Lumio {

class AppSettings;
class AttendanceService;
namespace Kit {
class GlassField;
class GlassSwitch;
class GlassTimeField;
class SoftButton;
}

// "Absensi Talenta", the reminder settings: the clock-in and clock-out
// reminders and whether they follow the HR shift schedule, the two fixed
// times, a test reminder, the warning while no notification service
// answers, and the two HR addresses with links into the service. A card of
// its own over the attendance service and the settings; placed on a page
// by whoever shows it.
class AttendanceSettingsCard final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AttendanceSettingsCard)

public:
    AttendanceSettingsCard(AttendanceService &attendance, AppSettings &settings, QWidget *parent = nullptr);
    ~AttendanceSettingsCard() override;

    Kit::GlassSwitch *reminderSwitch() const { return m_reminders; }
    Kit::GlassSwitch *scheduleSwitch() const { return m_schedule; }
    Kit::GlassTimeField *clockInEdit() const { return m_clockIn; }
    Kit::GlassTimeField *clockOutEdit() const { return m_clockOut; }
    Kit::SoftButton *testButton() const { return m_test; }
    Kit::SoftButton *allowButton() const { return m_allow; }
    Kit::GlassField *addressField() const { return m_address; }
    Kit::GlassField *logAddressField() const { return m_logAddress; }
    // The notifications warning, empty while hidden.
    QString warning() const;
    // The address error, empty while hidden.
    QString addressError() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void showTimes();

    AttendanceService &m_attendance;
    AppSettings &m_settings;
    Kit::GlassSwitch *m_reminders = nullptr;
    Kit::GlassSwitch *m_schedule = nullptr;
    QLabel *m_timeCaption = nullptr;
    QWidget *m_times = nullptr;
    Kit::GlassTimeField *m_clockIn = nullptr;
    Kit::GlassTimeField *m_clockOut = nullptr;
    Kit::SoftButton *m_test = nullptr;
    Kit::SoftButton *m_allow = nullptr;
    QLabel *m_warning = nullptr;
    Kit::GlassField *m_address = nullptr;
    QLabel *m_addressError = nullptr;
    QLabel *m_logNote = nullptr;
    QWidget *m_logSection = nullptr;
    Kit::GlassField *m_logAddress = nullptr;
};

} // namespace Lumio
