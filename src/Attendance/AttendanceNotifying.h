#pragma once

#include <QList>
#include <QObject>
#include <QVariantMap>

#include <QCoro/QCoroTask>

#include "Attendance/AttendanceSchedule.h"

namespace Lumio {

// The attendance service's one way to the user's notifications: reminders,
// the test notification and the sign-in notice. None of the operations
// fails; a failure is absorbed inside.
class AttendanceNotifying : public QObject
{
    Q_OBJECT

public:
    static inline const QString category = QStringLiteral("ATTENDANCE");
    static inline const QString openAction = QStringLiteral("OPEN_TALENTA");
    static inline const QString markDoneAction = QStringLiteral("MARK_DONE");

    using QObject::QObject;

    virtual QCoro::Task<bool> requestAuthorization() = 0;
    // Whether notifications can reach the user; never asks.
    virtual QCoro::Task<bool> authorizationGranted() = 0;
    // Makes the pending reminders equal to the plan.
    virtual QCoro::Task<> replace(QList<AttendanceReminder> reminders) = 0;
    virtual QCoro::Task<> sendTest() = 0;
    virtual QCoro::Task<> sendLoginNeeded() = 0;
    // The computer woke: reminders that fell due meanwhile go out now.
    virtual void recheck() {}

Q_SIGNALS:
    // The user acted on a notification: the action key ("default" for a
    // click on it) and what the notification carried ("kind", "day",
    // "talentaLogin").
    void responded(const QString &action, const QVariantMap &userInfo);
};

// Posts nothing and answers no; used in isolated runs.
class SilentAttendanceNotifier final : public AttendanceNotifying
{
    Q_OBJECT

public:
    using AttendanceNotifying::AttendanceNotifying;

    QCoro::Task<bool> requestAuthorization() override { co_return false; }
    QCoro::Task<bool> authorizationGranted() override { co_return false; }
    QCoro::Task<> replace(QList<AttendanceReminder>) override { co_return; }
    QCoro::Task<> sendTest() override { co_return; }
    QCoro::Task<> sendLoginNeeded() override { co_return; }
};

} // namespace Lumio
