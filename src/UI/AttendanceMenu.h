#pragma once

#include <QMenu>

namespace Lumio {

class AttendanceService;

// The attendance commands until the attendance page comes: connecting to
// the HR service, syncing and disconnecting, the reminder switch with its
// test, and the day's marks. Shows the connection state and, when reminders
// cannot reach the user, says so.
class AttendanceMenu final : public QMenu
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AttendanceMenu)

public:
    explicit AttendanceMenu(AttendanceService &attendance, QWidget *parent = nullptr);

private:
    void refresh();

    AttendanceService &m_attendance;
    QAction *m_state = nullptr;
    QAction *m_problem = nullptr;
    QAction *m_connect = nullptr;
    QAction *m_sync = nullptr;
    QAction *m_disconnect = nullptr;
    QAction *m_reminders = nullptr;
};

} // namespace Lumio
