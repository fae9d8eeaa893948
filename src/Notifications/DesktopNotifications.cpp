/*
 * Talks to the freedesktop notification server over D-Bus. capabilities() and notify() send method
 * calls as coroutines with a five-second timeout, and each successful reply stores the answering
 * connection's bus name in m_owner. The constructor subscribes to the server's ActionInvoked and
 * NotificationClosed signals, and the slots pass them on only when they came from m_owner, so no
 * signal is forwarded until a call has been answered. A QPointer taken before each await lets a
 * coroutine see that the object was destroyed while it waited.
 */
#include "Notifications/DesktopNotifications.h"

#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QLoggingCategory>
#include <QPointer>

#include <QCoro/QCoroDBusPendingCall>

Q_LOGGING_CATEGORY(lcNotifications, "lumio.notifications")

namespace Lumio {

namespace {

const QString path = QStringLiteral("/org/freedesktop/Notifications");

// The service name doubles as the interface name, on the fixed object path.
QDBusMessage call(const QString &method)
{
    return QDBusMessage::createMethodCall(DesktopNotifications::service, path, DesktopNotifications::service, method);
}

} // namespace

DesktopNotifications::DesktopNotifications(QDBusConnection bus, QObject *parent) : QObject(parent), m_bus(std::move(bus))
{
    // The sender is checked again in the slots against m_owner.
    m_bus.connect(service, path, service, QStringLiteral("ActionInvoked"), this,
                  SLOT(onActionInvoked(uint, QString, QDBusMessage)));
    m_bus.connect(service, path, service, QStringLiteral("NotificationClosed"), this,
                  SLOT(onClosed(uint, uint, QDBusMessage)));
}

DesktopNotifications::~DesktopNotifications() = default;

QCoro::Task<QStringList> DesktopNotifications::capabilities()
{
    // If this object is deleted while the call is pending, self becomes null and the coroutine
    // returns without touching members.
    QPointer<DesktopNotifications> self(this);
    if (!m_bus.isConnected())
        co_return QStringList();
    const QDBusMessage request = call(QStringLiteral("GetCapabilities"));
    const QDBusMessage reply = co_await m_bus.asyncCall(request, 5000);
    // No server, an error reply or a timeout all give an empty list.
    if (!self || reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        co_return QStringList();
    m_owner = reply.service();
    co_return reply.arguments().constFirst().toStringList();
}

QCoro::Task<std::optional<uint>> DesktopNotifications::notify(const Notification &notification)
{
    QPointer<DesktopNotifications> self(this);
    if (!m_bus.isConnected())
        co_return std::nullopt;
    QDBusMessage message = call(QStringLiteral("Notify"));
    QVariantMap hints;
    if (!notification.category.isEmpty())
        hints.insert(QStringLiteral("category"), notification.category);
    if (notification.sound)
        hints.insert(QStringLiteral("sound-name"), QStringLiteral("message-new-instant"));
    // Notify's arguments in order: app name, replaces-id 0 for a new notification, icon name,
    // summary, body, actions, hints, and expire timeout -1 for the server's default.
    message << QStringLiteral("Lumio") << uint(0) << QStringLiteral("appointment-soon") << notification.summary
            << notification.body << notification.actions << hints << int(-1);
    const QDBusMessage reply = co_await m_bus.asyncCall(message, 5000);
    if (!self)
        co_return std::nullopt;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        qCWarning(lcNotifications) << "notification not shown:" << reply.errorName();
        co_return std::nullopt;
    }
    // The only sender whose signals the slots will then forward.
    m_owner = reply.service();
    co_return reply.arguments().constFirst().toUInt();
}

void DesktopNotifications::onActionInvoked(uint id, const QString &actionKey, const QDBusMessage &message)
{
    // Before any call has been answered m_owner is empty and every action signal is dropped.
    if (m_owner.isEmpty() || message.service() != m_owner) {
        qCWarning(lcNotifications) << "action signal from a connection that is not the server ignored";
        return;
    }
    Q_EMIT actionInvoked(id, actionKey);
}

void DesktopNotifications::onClosed(uint id, uint, const QDBusMessage &message)
{
    // The close reason is ignored; closes from other senders are dropped without the warning
    // actions get.
    if (!m_owner.isEmpty() && message.service() == m_owner)
        Q_EMIT closed(id);
}

} // namespace Lumio
