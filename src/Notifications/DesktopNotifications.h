#pragma once

#include <optional>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <QCoro/QCoroTask>

namespace Lumio {

// A client of the desktop's notification server
// (org.freedesktop.Notifications on the session bus). Action and close
// signals are taken only from the connection that answered our requests.
class DesktopNotifications : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DesktopNotifications)

public:
    static inline const QString service = QStringLiteral("org.freedesktop.Notifications");
    static inline const QString defaultAction = QStringLiteral("default");

    struct Notification
    {
        QString summary;
        QString body;
        // Pairs of action key and label; "default" is a click on the body.
        QStringList actions;
        QString category;
        bool sound = true;
    };

    explicit DesktopNotifications(QDBusConnection bus = QDBusConnection::sessionBus(), QObject *parent = nullptr);
    ~DesktopNotifications() override;

    // The server's capabilities; empty when no server answers.
    QCoro::Task<QStringList> capabilities();
    // The server's id of the shown notification, or nothing.
    QCoro::Task<std::optional<uint>> notify(const Notification &notification);

Q_SIGNALS:
    void actionInvoked(uint id, const QString &actionKey);
    void closed(uint id);

private Q_SLOTS:
    void onActionInvoked(uint id, const QString &actionKey, const QDBusMessage &message);
    void onClosed(uint id, uint reason, const QDBusMessage &message);

private:
    QDBusConnection m_bus;
    // Unique bus name of the server that answered last.
    QString m_owner;
};

} // namespace Lumio
