#pragma once

#include <optional>

#include <QDBusConnection>
#include <QDBusVariant>
#include <QObject>
#include <QString>
#include <QVariant>

namespace Lumio {

// The desktop's light or dark preference, read from the settings portal
// (org.freedesktop.appearance, color-scheme) and followed as it changes.
// Without a portal, or with no preference, the desktop counts as light.
class ColorSchemePortal : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ColorSchemePortal)

public:
    static constexpr char16_t defaultService[] = u"org.freedesktop.portal.Desktop";

    // Starts the first read at once; changed() follows when it answers dark.
    explicit ColorSchemePortal(const QDBusConnection &bus, const QString &service = QString::fromUtf16(defaultService),
                               QObject *parent = nullptr);
    ~ColorSchemePortal() override;

    bool prefersDark() const { return m_prefersDark; }

    // The preference in a portal answer: 1 is dark, anything else (0 no
    // preference, 2 light, a missing or odd value) is not; nested variants
    // of the older Read call are unwrapped.
    static bool prefersDarkIn(const QVariant &answer);

Q_SIGNALS:
    void changed(bool prefersDark);

private Q_SLOTS:
    void onSettingChanged(const QString &nameSpace, const QString &key, const QDBusVariant &value);

private:
    void read(const QString &method);
    void apply(bool dark);

    QDBusConnection m_bus;
    QString m_service;
    bool m_prefersDark = false;
};

} // namespace Lumio
