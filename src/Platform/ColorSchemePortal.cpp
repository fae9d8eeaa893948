/*
 * Reads the desktop's colour-scheme preference over D-Bus and keeps it current. The constructor
 * subscribes to the portal's SettingChanged signal and starts an asynchronous ReadOne call. Both
 * the answer and later signals pass through prefersDarkIn and then apply, which stores the value
 * and emits changed only when it flips. If the portal does not know ReadOne, the read is retried
 * once with Read.
 */
#include "Platform/ColorSchemePortal.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QLoggingCategory>

namespace Lumio {

namespace {

Q_LOGGING_CATEGORY(lcPortal, "lumio.platform")

const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceNamespace = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");

} // namespace

ColorSchemePortal::ColorSchemePortal(const QDBusConnection &bus, const QString &service, QObject *parent)
    : QObject(parent), m_bus(bus), m_service(service)
{
    // Without a connection nothing is subscribed or read, so prefersDark stays false and changed
    // is never emitted.
    if (!m_bus.isConnected())
        return;
    // The bus finds the slot by its parameters' type names: QDBusVariant
    // must be known by name before the first message carried one, or the
    // signal is never followed.
    qRegisterMetaType<QDBusVariant>();
    if (!m_bus.connect(m_service, portalPath, settingsInterface, QStringLiteral("SettingChanged"), this,
                       SLOT(onSettingChanged(QString, QString, QDBusVariant))))
        qCWarning(lcPortal) << "the desktop's colour-scheme changes cannot be followed:" << m_bus.lastError().message();
    read(QStringLiteral("ReadOne"));
}

ColorSchemePortal::~ColorSchemePortal() = default;

bool ColorSchemePortal::prefersDarkIn(const QVariant &answer)
{
    QVariant value = answer;
    // Read wraps the value one level deeper than ReadOne, and the loop stops after at most four
    // levels. For example, an answer of QDBusVariant(QDBusVariant(1u)) unwraps in two steps to the
    // uint 1, which gives true.
    for (int depth = 0; depth < 4 && value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>();
         ++depth)
        value = value.value<QDBusVariant>().variant();
    // Only integer types count, so a string such as "1" gives false.
    if (value.typeId() != QMetaType::UInt && value.typeId() != QMetaType::Int)
        return false;
    return value.toUInt() == 1;
}

void ColorSchemePortal::read(const QString &method)
{
    QDBusMessage call = QDBusMessage::createMethodCall(m_service, portalPath, settingsInterface, method);
    call << appearanceNamespace << colorSchemeKey;
    // The call times out after 3000 ms. The watcher is a child of this object, so it goes away
    // with the portal.
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, 3000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, method](QDBusPendingCallWatcher *done) {
        // The watcher is still emitting finished, so it is deleted later rather than at once.
        done->deleteLater();
        const QDBusMessage reply = done->reply();
        // Any other failure ends here, and the stored preference stays as it was.
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            // Portals before version 2 only know the older Read call.
            if (method == u"ReadOne" && reply.errorName() == u"org.freedesktop.DBus.Error.UnknownMethod")
                read(QStringLiteral("Read"));
            return;
        }
        apply(prefersDarkIn(reply.arguments().constFirst()));
    });
}

void ColorSchemePortal::onSettingChanged(const QString &nameSpace, const QString &key, const QDBusVariant &value)
{
    if (nameSpace == appearanceNamespace && key == colorSchemeKey)
        apply(prefersDarkIn(value.variant()));
}

void ColorSchemePortal::apply(bool dark)
{
    // Because m_prefersDark starts false, a first answer of light or no preference emits nothing.
    if (dark == m_prefersDark)
        return;
    m_prefersDark = dark;
    Q_EMIT changed(dark);
}

} // namespace Lumio
