/*
 * Builds the Absensi menu: two disabled entries that show the connector's state and any problem,
 * then the connector actions, the reminder toggle and test, and manual clock-in and clock-out
 * marks. The actions call the connector or the service directly. refresh() re-reads the state
 * text, browser-unavailable reason, reminder problem, syncing flag, snapshot and reminder flag to
 * set texts, enabled states and the check mark. It runs on construction, on the connector's state
 * signal, on the service's notification and reminder signals, and each time the menu is about to
 * show.
 */
#include "UI/AttendanceMenu.h"

#include <QMessageBox>

#include "Attendance/AttendanceService.h"

namespace Lumio {

AttendanceMenu::AttendanceMenu(AttendanceService &attendance, QWidget *parent)
    : QMenu(QStringLiteral("&Absensi"), parent), m_attendance(attendance)
{
    setObjectName(QStringLiteral("attendanceMenu"));
    TalentaConnector &talenta = attendance.talenta();
    m_state = addAction(QString());
    // Disabled so the line is information only and cannot be triggered.
    m_state->setEnabled(false);
    m_problem = addAction(QString());
    m_problem->setEnabled(false);
    addSeparator();
    m_connect = addAction(QStringLiteral("Hubungkan ke Talenta…"));
    connect(m_connect, &QAction::triggered, &talenta, &TalentaConnector::showLogin);
    m_sync = addAction(QStringLiteral("Sinkronkan Talenta Sekarang"));
    connect(m_sync, &QAction::triggered, &talenta, &TalentaConnector::sync);
    m_disconnect = addAction(QStringLiteral("Putuskan Talenta…"));
    connect(m_disconnect, &QAction::triggered, this, [this, &talenta]() {
        // QMessageBox::question offers Yes and No and blocks until answered; only Yes disconnects.
        const auto answer = QMessageBox::question(
            parentWidget(), QStringLiteral("Putuskan Talenta?"),
            QStringLiteral("Data Talenta dan sesi login di komputer ini dihapus. Tanda absen Anda sendiri tetap ada."));
        if (answer == QMessageBox::Yes)
            talenta.disconnect();
    });
    addSeparator();
    m_reminders = addAction(QStringLiteral("Pengingat Clock-in dan Clock-out"));
    m_reminders->setCheckable(true);
    // The click flips the check mark; refresh() later sets it from remindersEnabled() again, on
    // the reminders signal or the next time the menu shows.
    connect(m_reminders, &QAction::triggered, this, [this](bool on) { m_attendance.setRemindersEnabled(on); });
    QAction *test = addAction(QStringLiteral("Uji Pengingat"));
    connect(test, &QAction::triggered, this, [this]() { m_attendance.notifier().sendTest(); });
    addSeparator();
    QAction *clockIn = addAction(QStringLiteral("Tandai Sudah Clock-in Hari Ini"));
    connect(clockIn, &QAction::triggered, this, [this]() { m_attendance.mark(AttendanceKind::clockIn); });
    QAction *clockOut = addAction(QStringLiteral("Tandai Sudah Clock-out Hari Ini"));
    connect(clockOut, &QAction::triggered, this, [this]() { m_attendance.mark(AttendanceKind::clockOut); });

    connect(&talenta, &TalentaConnector::stateChanged, this, &AttendanceMenu::refresh);
    connect(&attendance, &AttendanceService::notificationsAllowedChanged, this, &AttendanceMenu::refresh);
    connect(&attendance, &AttendanceService::remindersChanged, this, &AttendanceMenu::refresh);
    // Refreshing before each show catches anything that changed without one of the signals above,
    // such as the syncing flag.
    connect(this, &QMenu::aboutToShow, this, &AttendanceMenu::refresh);
    refresh();
}

void AttendanceMenu::refresh()
{
    const TalentaConnector &talenta = m_attendance.talenta();
    m_state->setText(QStringLiteral("Talenta: ") + talenta.stateText());
    const QString &noBrowser = talenta.webUnavailableReason();
    // A missing browser outranks the reminder problem: there is one problem line, so when both
    // exist only the browser reason appears.
    const QString problem = noBrowser.isEmpty() ? m_attendance.reminderProblem() : noBrowser;
    m_problem->setText(problem);
    m_problem->setVisible(!problem.isEmpty());
    m_connect->setEnabled(noBrowser.isEmpty());
    // Sync also stays disabled while a sync is already running.
    m_sync->setEnabled(noBrowser.isEmpty() && !talenta.isSyncing());
    // Disconnect is offered when a snapshot employee ID exists or the state is anything other than
    // notConnected.
    m_disconnect->setEnabled(talenta.snapshot().employeeID.has_value() || talenta.state() != TalentaConnector::State::notConnected);
    // The check mark follows the service's value, not the last click.
    m_reminders->setChecked(m_attendance.remindersEnabled());
}

} // namespace Lumio
