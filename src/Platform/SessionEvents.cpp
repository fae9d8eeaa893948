/*
 * Turns two session signals into this class's signals. Qt's application-state change becomes
 * activated() when the application turns active. login1's PrepareForSleep signal on the system bus
 * becomes resumed() when it reports waking. Both connections are made only in the constructor.
 */
#include "Platform/SessionEvents.h"

#include <QDBusConnection>
#include <QGuiApplication>

#include "Platform/PlatformLog.h"

namespace Lumio {

SessionEvents::SessionEvents(QObject *parent) : QObject(parent)
{
    // Without a QGuiApplication there is no state signal to follow, so activated() is never
    // emitted.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                Q_EMIT activated();
        });
    }
    QDBusConnection bus = QDBusConnection::systemBus();
    if (bus.isConnected()) {
        // connect() returns false when the match cannot be registered, and that result is what
        // watchesSleep() reports.
        m_watchesSleep = bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                                     QStringLiteral("org.freedesktop.login1.Manager"),
                                     QStringLiteral("PrepareForSleep"), this, SLOT(onPrepareForSleep(bool)));
    }
    if (!m_watchesSleep)
        qCDebug(lcPlatform) << "no login manager on the system bus; waking from sleep is seen on activation only";
}

SessionEvents::~SessionEvents() = default;

void SessionEvents::onPrepareForSleep(bool goingToSleep)
{
    // PrepareForSleep arrives with true before sleeping and false after waking; only the waking
    // one is forwarded.
    if (!goingToSleep)
        Q_EMIT resumed();
}

} // namespace Lumio
