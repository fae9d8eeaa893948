#pragma once

#include <QDateTime>
#include <QList>
#include <QNetworkCookie>

#include "Attendance/TalentaConfig.h"

namespace Lumio {

class SecretStore;

// Keeps the HR sign-in (the session cookies of the service's domains) in the
// secret store, so a restart within a week needs no new sign-in. Never
// reports an error: a failure ends in nothing stored or nothing restored.
class TalentaSessionVault
{
public:
    static inline const QString account = QStringLiteral("talenta-session-cookies");
    static constexpr qint64 defaultMaxAge = 604800;

    struct SaveOutcome
    {
        int cookies = 0;
        bool stored = false;
    };

    TalentaSessionVault(SecretStore &store, TalentaConfig config, qint64 maxAgeSeconds = defaultMaxAge);

    // The cookies a save keeps: no expiry date, a domain of the service.
    QList<QNetworkCookie> sessionCookies(const QList<QNetworkCookie> &cookies) const;
    // Stores the session cookies; with none, an earlier copy stays.
    SaveOutcome save(const QList<QNetworkCookie> &cookies, const QDateTime &now);
    // The stored cookies when the copy is younger than the maximum age; an
    // unreadable or stale copy is deleted.
    QList<QNetworkCookie> load(const QDateTime &now);
    void remove();

private:
    SecretStore &m_store;
    TalentaConfig m_config;
    qint64 m_maxAge;
};

} // namespace Lumio
