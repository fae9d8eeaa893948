#pragma once

#include <QStringList>
#include <QUrl>

namespace Lumio {

// Where the HR web service lives: its web origin (every page is the origin
// and a path) and the two registrable domains whose session cookies make up
// a sign-in (the service's and its maker's). Deployment values; tests point
// them at a local server.
struct TalentaConfig
{
    QUrl origin;
    QStringList sessionDomains;

    static TalentaConfig deployment();

    QString webHost() const { return origin.host(); }
    QUrl page(const QString &pathAndQuery) const;
    QUrl dashboardURL() const { return page(QStringLiteral("/employee/dashboard")); }
    QUrl logURL(qint64 employeeID) const;
    QUrl timeOffURL(qint64 employeeID) const;

    static bool isEmployeePage(const QString &path);
    // An employee page of the service's own web host.
    bool isLoggedIn(const QUrl &url) const;
    // A cookie domain of the service or its maker ("." and subdomains too).
    bool belongs(const QString &cookieDomain) const;
};

} // namespace Lumio
