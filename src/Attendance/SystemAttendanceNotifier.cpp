/*
 * Shows attendance reminders and notices through the desktop notification server, which schedules
 * nothing itself. replace swaps the planned reminders into a pending list, and arm sets a
 * single-shot timer for the earliest due minute, never more than a minute away. When it fires,
 * deliverDue takes out the due reminders and posts them. The user info of each posted notification
 * is kept under the server's id, so a button press is emitted again as responded with that info
 * until the server reports the notification closed.
 */
#include "Attendance/SystemAttendanceNotifier.h"

#include <algorithm>

#include <QPointer>

#include <QCoro/QCoroTimer>

#include "Notifications/DesktopNotifications.h"
#include "Platform/Clock.h"

namespace Lumio {

namespace {

QString kindWord(AttendanceKind kind)
{
    return kind == AttendanceKind::clockIn ? QStringLiteral("Clock-in") : QStringLiteral("Clock-out");
}

QStringList reminderActions()
{
    // A flat list of action key and label pairs. The default action also has a label, so a click
    // on the notification body is reported like the open button.
    return {DesktopNotifications::defaultAction, QStringLiteral("Buka Talenta"), AttendanceNotifying::openAction,
            QStringLiteral("Buka Talenta"), AttendanceNotifying::markDoneAction, QStringLiteral("Sudah Absen")};
}

// The start of the minute of a moment: reminders go out on the minute.
QDateTime minuteOf(const QDateTime &moment)
{
    // The double remainder stays in 0..59999 even for moments before the epoch: 125000 ms gives
    // 120000, and -1000 gives -60000 rather than 0.
    const qint64 ms = moment.toMSecsSinceEpoch();
    return QDateTime::fromMSecsSinceEpoch(ms - ((ms % 60000) + 60000) % 60000, Qt::UTC);
}

} // namespace

SystemAttendanceNotifier::SystemAttendanceNotifier(DesktopNotifications &desktop, const Clock &clock, QObject *parent)
    : AttendanceNotifying(parent), m_desktop(desktop), m_clock(clock)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &SystemAttendanceNotifier::recheck);
    connect(&m_desktop, &DesktopNotifications::actionInvoked, this, [this](uint id, const QString &action) {
        // Only notifications posted here get an answer; an id that was already closed, or one from
        // another program, is ignored.
        const auto shown = m_shown.constFind(id);
        if (shown != m_shown.cend())
            Q_EMIT responded(action, *shown);
    });
    connect(&m_desktop, &DesktopNotifications::closed, this, [this](uint id) { m_shown.remove(id); });
}

SystemAttendanceNotifier::~SystemAttendanceNotifier() = default;

QCoro::Task<bool> SystemAttendanceNotifier::requestAuthorization()
{
    // A desktop server asks no permission: allowed when one answers and can
    // show the two buttons.
    co_return co_await authorizationGranted();
}

QCoro::Task<bool> SystemAttendanceNotifier::authorizationGranted()
{
    const QStringList capabilities = co_await m_desktop.capabilities();
    co_return capabilities.contains(QStringLiteral("actions"));
}

QCoro::Task<> SystemAttendanceNotifier::replace(QList<AttendanceReminder> reminders)
{
    // Only planned reminders, whose ids carry the schedule prefix, are dropped. Any other pending
    // entry stays, and the new list is appended after it in the order given.
    m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(),
                                   [](const AttendanceReminder &reminder) {
                                       return reminder.id.startsWith(AttendanceSchedule::reminderPrefix);
                                   }),
                    m_pending.end());
    m_pending.append(reminders);
    arm();
    co_return;
}

void SystemAttendanceNotifier::recheck()
{
    deliverDue();
}

void SystemAttendanceNotifier::arm()
{
    // At least once a minute: a timer does not run while the computer
    // sleeps, and the wall clock may be set.
    qint64 wait = 60000;
    const QDateTime now = m_clock.now();
    for (const AttendanceReminder &reminder : std::as_const(m_pending))
        wait = std::min(wait, now.msecsTo(minuteOf(reminder.fireDate)));
    m_timer.start(std::chrono::milliseconds(std::max<qint64>(wait, 0)));
}

QCoro::Task<> SystemAttendanceNotifier::deliverDue()
{
    QPointer<SystemAttendanceNotifier> self(this);
    const QDateTime now = m_clock.now();
    QList<AttendanceReminder> due;
    // Due reminders leave the pending list before any posting, so a firing or a new plan during
    // the awaits below cannot show them twice.
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        if (minuteOf(it->fireDate) <= now) {
            due.append(*it);
            it = m_pending.erase(it);
        } else {
            ++it;
        }
    }
    // Rearmed before the awaits, so the next reminder keeps its timer however long the posting
    // takes.
    arm();
    for (qsizetype i = 0; i < due.size(); ++i) {
        const AttendanceReminder &reminder = due.at(i);
        // After a long sleep a follow-up stands for its first reminder.
        const bool superseded = std::any_of(due.cbegin() + i + 1, due.cend(), [&](const AttendanceReminder &later) {
            return later.dayKey == reminder.dayKey && later.kind == reminder.kind;
        });
        // The check looks only forward, so the last due entry for each day and kind, in plan
        // order, is the one posted.
        if (superseded)
            continue;
        const QString word = kindWord(reminder.kind);
        const QString summary = reminder.isFollowUp ? QStringLiteral("Belum ") + word + QStringLiteral(" di Talenta?")
                                                    : QStringLiteral("Waktunya ") + word + QStringLiteral(" di Talenta");
        const QString body =
            QStringLiteral("Buka Talenta, lakukan ") + word + QStringLiteral(" sendiri, lalu tandai Sudah Absen.");
        QVariantMap userInfo;
        userInfo.insert(QStringLiteral("kind"), attendanceKindName(reminder.kind));
        userInfo.insert(QStringLiteral("day"), reminder.dayKey);
        const QStringList actions = reminderActions();
        co_await post(summary, body, actions, category, userInfo);
        // The notifier may be destroyed while a post waits; the remaining reminders are then
        // dropped without touching members.
        if (!self)
            co_return;
    }
}

QCoro::Task<> SystemAttendanceNotifier::post(QString summary, QString body, QStringList actions, QString group,
                                             QVariantMap userInfo)
{
    QPointer<SystemAttendanceNotifier> self(this);
    // Named, not a braced temporary inside the co_await: GCC 12 destroys such
    // temporaries twice.
    const DesktopNotifications::Notification notification{summary, body, actions, group, true};
    const auto id = co_await m_desktop.notify(notification);
    // No id means nothing was shown, so no user info is kept for it.
    if (self && id)
        m_shown.insert(*id, userInfo);
}

QCoro::Task<> SystemAttendanceNotifier::sendTest()
{
    QPointer<SystemAttendanceNotifier> self(this);
    // Not one of the planned reminders: a new plan never takes it away.
    co_await QCoro::sleepFor(std::chrono::seconds(testDelaySeconds));
    if (!self)
        co_return;
    const QString summary = QStringLiteral("Uji pengingat absensi");
    const QString body = QStringLiteral("Pengingat Talenta berfungsi. Tombol: Buka Talenta · Sudah Absen.");
    QVariantMap userInfo;
    // A kind but no day, so a press on its buttons carries no day key.
    userInfo.insert(QStringLiteral("kind"), QStringLiteral("clockIn"));
    const QStringList actions = reminderActions();
    co_await post(summary, body, actions, category, userInfo);
}

QCoro::Task<> SystemAttendanceNotifier::sendLoginNeeded()
{
    const QString summary = QStringLiteral("Sesi Talenta berakhir");
    const QString body = QStringLiteral("Klik untuk login ulang ke Talenta. Data presensi terakhir tetap ditampilkan.");
    const QStringList actions{DesktopNotifications::defaultAction, QStringLiteral("Login ulang")};
    QVariantMap userInfo;
    // A login flag instead of a kind and day; the empty group posts it outside the reminder
    // category.
    userInfo.insert(QStringLiteral("talentaLogin"), true);
    const QString noGroup;
    co_await post(summary, body, actions, noGroup, userInfo);
}

} // namespace Lumio
