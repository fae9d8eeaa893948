#pragma once

#include <memory>

#include <QFuture>
#include <QList>
#include <QNetworkCookie>
#include <QObject>
#include <QUrl>
#include <QVariant>

namespace Lumio {

// One hidden browser page, alive for one sync run.
class TalentaWebPage : public QObject
{
    Q_OBJECT

public:
    // Where a script runs: beside the page's own scripts, or in a world of
    // ours that shares the document but not the page's script objects.
    enum class World { page, isolated };

    using QObject::QObject;

    virtual void load(const QUrl &url) = 0;
    virtual QUrl url() const = 0;
    virtual bool isLoading() const = 0;
    // Whether the last load found no way to the server (no network, an
    // unknown name, a connection refused or cut): the browser shows its own
    // error page instead.
    virtual bool isUnreachable() const = 0;
    // The script's completion value (lists and objects as QVariantList and
    // QVariantMap); an invalid QVariant when it threw or answered nothing.
    // Promises are not awaited.
    virtual QFuture<QVariant> runScript(const QString &script, World world) = 0;

Q_SIGNALS:
    void loadFinished(bool ok);
};

// The browser side of the HR connection: one profile used for the HR service
// alone, its cookies, its visible login window and hidden pages.
class TalentaWeb : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual std::unique_ptr<TalentaWebPage> createPage() = 0;
    // Every cookie the profile holds now.
    virtual QList<QNetworkCookie> cookies() const = 0;
    virtual void setCookie(const QNetworkCookie &cookie) = 0;
    // Forgets every cookie and the cache of the profile.
    virtual void clearSiteData() = 0;

    // Opens the login window on the URL, or raises it (no reload) when open.
    virtual void showLogin(const QUrl &url) = 0;
    virtual void closeLogin() = 0;
    virtual bool isLoginOpen() const = 0;

Q_SIGNALS:
    // A page of the login window finished loading on this address.
    void loginPageFinished(const QUrl &url);
};

} // namespace Lumio
