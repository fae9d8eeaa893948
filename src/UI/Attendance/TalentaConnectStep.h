#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QProgressBar;

namespace Lumio {

class AppSettings;
class AttendanceService;
namespace Kit {
class GlassSwitch;
class SoftButton;
}

// The step that links the program with the HR service: the login button
// with the connector's status beside it, and the reminder switch. Used by
// the onboarding sheet and by the first-run wizard. Does no HR work of its
// own: it opens the connector's login window and hands the switch to the
// attendance service.
class TalentaConnectStep final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TalentaConnectStep)

public:
    TalentaConnectStep(AttendanceService &attendance, AppSettings &settings, QWidget *parent = nullptr);
    ~TalentaConnectStep() override;

    Kit::SoftButton *connectButton() const { return m_connect; }
    Kit::GlassSwitch *reminderSwitch() const { return m_reminders; }
    // The status beside the button, empty when none shows.
    QString statusText() const;
    bool isSpinning() const;
    // The warning under the switch while reminders cannot reach the user.
    QString reminderWarning() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void refresh();
    void showReminderSetting();

    AttendanceService &m_attendance;
    AppSettings &m_settings;
    Kit::SoftButton *m_connect = nullptr;
    QProgressBar *m_spinner = nullptr;
    QLabel *m_statusIcon = nullptr;
    QLabel *m_status = nullptr;
    Kit::GlassSwitch *m_reminders = nullptr;
    QLabel *m_reminderWarning = nullptr;
    bool m_refreshing = false;
};

} // namespace Lumio
