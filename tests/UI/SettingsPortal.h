#pragma once

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>
#include <QStringList>
#include <QTest>

#include "Support/TestFiles.h"
#include "Support/TestTime.h"

namespace Lumio::Test {

// The desktop's settings portal in a process of its own on a private
// session bus (python-dbusmock with the template in data/): it answers
// ReadOne and Read and sends SettingChanged for org.freedesktop.appearance
// color-scheme as xdg-desktop-portal does. The bus is one of its own, or the
// given one (the test session's) when no portal is on it yet. Without
// dbus-daemon or python3-dbusmock, or with another portal on the given bus,
// available() is false.
class SettingsPortal
{
public:
    // version 1 is a portal that knows only the older Read call.
    explicit SettingsPortal(uint colorScheme, uint version = 2, const QString &busAddress = QString())
    {
        if (busAddress.isEmpty()) {
            m_bus.start(QStringLiteral("dbus-daemon"),
                        {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
            if (!m_bus.waitForStarted(5000) || !m_bus.waitForReadyRead(5000))
                return;
            m_address = QString::fromUtf8(m_bus.readLine().trimmed());
        } else {
            m_address = busAddress;
            QDBusConnection before = connection(QStringLiteral("lumio-portal-probe"));
            if (!before.isConnected()
                || before.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.portal.Desktop")))
                return;
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
        m_portal.setProcessEnvironment(environment);
        m_portal.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_portal.start(QStringLiteral("/usr/bin/python3"),
                       {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--template"),
                        dataPath(QStringLiteral("data/settings_portal.py")), QStringLiteral("-p"),
                        QStringLiteral("{\"color-scheme\": %1, \"version\": %2}").arg(colorScheme).arg(version)});
        QDBusConnection probe = connection(QStringLiteral("lumio-portal-probe"));
        m_ready = Test::waitFor(
            [&probe]() { return probe.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.portal.Desktop")); },
            15000);
    }
    ~SettingsPortal()
    {
        for (const QString &name : std::as_const(m_names))
            QDBusConnection::disconnectFromBus(name);
        for (QProcess *process : {&m_portal, &m_bus}) {
            if (process->state() != QProcess::NotRunning) {
                process->terminate();
                if (!process->waitForFinished(3000))
                    process->kill();
                process->waitForFinished(3000);
            }
        }
    }
    SettingsPortal(const SettingsPortal &) = delete;
    SettingsPortal &operator=(const SettingsPortal &) = delete;

    bool available() const { return m_ready; }
    QString address() const { return m_address; }
    // A connection of this program to the private bus, under its own name.
    QDBusConnection connection(const QString &name)
    {
        if (!m_names.contains(name))
            m_names.append(name);
        return QDBusConnection::connectToBus(m_address, name);
    }
    // The desktop changes its preference: 1 dark, 2 light, 0 none.
    bool setColorScheme(uint scheme)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
            QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("SetColorScheme"));
        call << scheme;
        return connection(QStringLiteral("lumio-portal-probe")).call(call).type() == QDBusMessage::ReplyMessage;
    }

private:
    QProcess m_bus;
    QProcess m_portal;
    QString m_address;
    QStringList m_names;
    bool m_ready = false;
};

} // namespace Lumio::Test
