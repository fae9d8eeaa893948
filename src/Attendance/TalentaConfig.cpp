/*
 * Builds the HR service's page addresses from one origin, and recognises its logged-in pages and
 * session cookie domains.
 */
#include "Attendance/TalentaConfig.h"

namespace Lumio {

TalentaConfig TalentaConfig::deployment()
{
    return {QUrl(QStringLiteral("https://hr.talenta.co")), {QStringLiteral("talenta.co"), QStringLiteral("mekari.com")}};
}

QUrl TalentaConfig::page(const QString &pathAndQuery) const
{
    QUrl url = origin;
    // Splits at the first '?': "/my-info/time-off?id=42" gives path "/my-info/time-off" and query
    // "id=42". Without a '?', any query of the origin is cleared.
    const qsizetype query = pathAndQuery.indexOf(QLatin1Char('?'));
    url.setPath(query < 0 ? pathAndQuery : pathAndQuery.left(query));
    url.setQuery(query < 0 ? QString() : pathAndQuery.mid(query + 1));
    return url;
}

QUrl TalentaConfig::logURL(qint64 employeeID) const
{
    return page(QStringLiteral("/employee/view-attendance/") + QString::number(employeeID) + QStringLiteral("/detail"));
}

QUrl TalentaConfig::timeOffURL(qint64 employeeID) const
{
    return page(QStringLiteral("/my-info/time-off?id=") + QString::number(employeeID));
}

bool TalentaConfig::isEmployeePage(const QString &path)
{
    return path.startsWith(QLatin1String("/employee")) || path.startsWith(QLatin1String("/live-attendance"))
           || path.startsWith(QLatin1String("/my-info"));
}

bool TalentaConfig::isLoggedIn(const QUrl &url) const
{
    // The empty-host check keeps an origin without a host from matching addresses that have none.
    return url.isValid() && !url.host().isEmpty() && url.host() == webHost() && isEmployeePage(url.path());
}

bool TalentaConfig::belongs(const QString &cookieDomain) const
{
    // A match needs the whole name, or a dot before the base, so "hr.talenta.co" belongs while
    // "xtalenta.co" does not.
    const QString domain = cookieDomain.startsWith(QLatin1Char('.')) ? cookieDomain.mid(1) : cookieDomain;
    for (const QString &base : sessionDomains) {
        if (domain == base || domain.endsWith(QLatin1Char('.') + base))
            return true;
    }
    return false;
}

} // namespace Lumio
