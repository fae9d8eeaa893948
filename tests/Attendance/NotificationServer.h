/*
 * Runs a private dbus-daemon session bus for tests and, unless the capabilities string is null, a
 * python-dbusmock notification_daemon template on it that logs each call to a file in a temporary
 * directory. The constructor reads the bus address from the daemon's stdout, points the mock at it
 * through DBUS_SESSION_BUS_ADDRESS, then decides readiness with a probe connection. Every named
 * connection made through connection() is recorded so the destructor can drop it after both
 * processes have stopped. invoke() asks the mock to emit ActionInvoked itself, so the signal comes
 * from the connection that owns the notification name.
 */
#pragma once

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "Support/TestTime.h"

namespace Lumio::Test {

// A private session bus with a mock notification server (python-dbusmock)
// that logs every call it gets. Without the tools, available() is false.
class NotificationServer
{
public:
    // A null QString starts the bus alone; an empty but non-null string still starts the mock,
    // with empty capabilities.
    explicit NotificationServer(const QString &capabilities = QStringLiteral("body actions"))
    {
        // --nofork keeps the daemon as this child process so terminate() reaches it, and
        // --print-address=1 writes its address to stdout.
        m_bus.start(QStringLiteral("dbus-daemon"),
                    {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        // On either timeout the constructor returns early, leaving m_address empty and m_ready
        // false.
        if (!m_bus.waitForStarted(5000) || !m_bus.waitForReadyRead(5000))
            return;
        // trimmed() drops the newline after the address.
        m_address = QString::fromUtf8(m_bus.readLine().trimmed());
        if (!capabilities.isNull()) {
            // The mock keeps the rest of the environment but registers on the private bus instead
            // of the user's session bus.
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
            m_mock.setProcessEnvironment(environment);
            m_mock.start(QStringLiteral("/usr/bin/python3"),
                         {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--template"),
                          QStringLiteral("notification_daemon"), QStringLiteral("-l"), logPath(),
                          QStringLiteral("-p"),
                          QStringLiteral("{\"capabilities\": \"%1\"}").arg(capabilities)});
        }
        // The probe name is reused by invoke(); Qt's connectToBus returns the existing connection
        // when the name is already in use.
        QDBusConnection bus = connection(QStringLiteral("lumio-test-probe"));
        if (!capabilities.isNull()) {
            m_ready = Test::waitFor(
                [&bus]() { return bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.Notifications")); },
                15000);
        } else {
            // With no mock, readiness only means the probe reached the private bus.
            m_ready = bus.isConnected();
        }
    }
    ~NotificationServer()
    {
        // The mock is stopped before the bus it depends on; each process gets SIGTERM and, after 3
        // s, SIGKILL.
        for (QProcess *process : {&m_mock, &m_bus}) {
            if (process->state() != QProcess::NotRunning) {
                process->terminate();
                if (!process->waitForFinished(3000))
                    process->kill();
                process->waitForFinished(3000);
            }
        }
        // Connections are dropped only after the processes are gone.
        for (const QString &name : std::as_const(m_names))
            QDBusConnection::disconnectFromBus(name);
    }

    bool available() const { return m_ready; }
    QDBusConnection connection(const QString &name)
    {
        m_names.append(name);
        return QDBusConnection::connectToBus(m_address, name);
    }
    // Gives an empty string while the mock has not yet created the log.
    QString log() const
    {
        QFile file(logPath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // The server tells that the user chose an action.
    void invoke(uint id, const QString &action)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
            QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("EmitSignal"));
        // EmitSignal takes the interface, the signal name, the signature "us" and the arguments
        // wrapped as variants.
        call << QStringLiteral("org.freedesktop.Notifications") << QStringLiteral("ActionInvoked") << QStringLiteral("us")
             << QVariantList{QVariant::fromValue(QDBusVariant(id)), QVariant::fromValue(QDBusVariant(action))};
        // A blocking call, so the signal has been emitted when invoke() returns.
        connection(QStringLiteral("lumio-test-probe")).call(call);
    }

private:
    // The log lives in m_dir and disappears with it.
    QString logPath() const { return m_dir.filePath(QStringLiteral("calls.log")); }

    QTemporaryDir m_dir;
    QProcess m_bus;
    QProcess m_mock;
    QString m_address;
    QStringList m_names;
    bool m_ready = false;
};

} // namespace Lumio::Test
