#pragma once

#include <QObject>

namespace Lumio {

// What the desktop session tells the program: the application became active,
// and the computer woke from sleep (from the login manager over the system
// bus, where there is one).
class SessionEvents : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SessionEvents)

public:
    explicit SessionEvents(QObject *parent = nullptr);
    ~SessionEvents() override;

    // True when the login manager's sleep signal is being listened to.
    bool watchesSleep() const { return m_watchesSleep; }

Q_SIGNALS:
    void activated();
    void resumed();

private Q_SLOTS:
    void onPrepareForSleep(bool goingToSleep);

private:
    bool m_watchesSleep = false;
};

} // namespace Lumio
