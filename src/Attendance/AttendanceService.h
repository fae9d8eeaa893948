#pragma once

#include <QString>

namespace Lumio {

class AppSettings;

// Connection to the HR web service. Not available in this build: it stays
// not connected.
class TalentaConnector
{
public:
    enum class State { syncing, failed, notConnected, connected, needsLogin };

    State state() const { return State::notConnected; }
    QString stateText() const { return QStringLiteral("Belum terhubung"); }
};

// Attendance days and reminders. Not available in this build: activating it
// schedules nothing.
class AttendanceService
{
public:
    AttendanceService(QString directory, AppSettings &settings);
    Q_DISABLE_COPY_MOVE(AttendanceService)

    void activate() {}
    const TalentaConnector &talenta() const { return m_talenta; }
    const QString &directory() const { return m_directory; }

private:
    QString m_directory;
    AppSettings &m_settings;
    TalentaConnector m_talenta;
};

} // namespace Lumio
