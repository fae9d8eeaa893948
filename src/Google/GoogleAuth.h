#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include "Google/GoogleConfig.h"
#include "Google/GoogleEndpoints.h"
#include "Google/GoogleError.h"
#include "Google/LoopbackServer.h"

class QNetworkAccessManager;

namespace Lumio {

class Clock;
class SecretStore;

// The user's Google account: sign-in through the browser with a loopback
// redirect (authorization code with PKCE), the refresh token and e-mail in
// the secret store under "google-oauth", and access tokens kept in memory.
// Lives on the main thread.
class GoogleAuth : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GoogleAuth)

public:
    using UrlOpener = std::function<void(const QUrl &)>;

    static inline const QString account = QStringLiteral("google-oauth");
    static constexpr std::chrono::seconds signInTimeout{300};

    GoogleAuth(std::optional<GoogleConfig> config, std::unique_ptr<SecretStore> secrets,
               QNetworkAccessManager &network, const Clock &clock, GoogleEndpoints endpoints = {},
               QObject *parent = nullptr);
    ~GoogleAuth() override;

    const std::optional<GoogleConfig> &config() const { return m_config; }
    void setConfig(std::optional<GoogleConfig> config) { m_config = std::move(config); }
    const GoogleEndpoints &endpoints() const { return m_endpoints; }
    void setEndpoints(GoogleEndpoints endpoints) { m_endpoints = std::move(endpoints); }
    QNetworkAccessManager &network() const { return m_network; }

    const std::optional<QString> &email() const { return m_email; }
    bool busy() const { return m_busy; }
    // An e-mail is known and the secret store holds the account.
    bool isSignedIn() const;
    // What the account pages show.
    QString statusText() const;

    // The cached access token while it is valid for more than 60 s, else a
    // new one from the stored refresh token. A refresh refused with 400
    // signs the user out.
    QCoro::Task<GoogleResult<QString>> validAccessToken(bool forceRefresh);
    // Opens Google's consent page through openURL and waits (300 s at most)
    // for the browser to come back to the loopback server.
    QCoro::Task<GoogleResult<void>> signIn(UrlOpener openURL);
    // Revokes the refresh token (best effort) and forgets the account.
    QCoro::Task<> signOut();

    static QString randomURLSafe(int byteCount);
    static QString codeChallenge(const QString &verifier);
    static std::optional<QString> emailFromIDToken(const QString &token);
    // The small page the browser shows after the redirect.
    static LoopbackResponse callbackPage(const QString &title, const QString &colour, const QString &text);

Q_SIGNALS:
    void emailChanged();
    void busyChanged();

private:
    struct Stored
    {
        QString refreshToken;
        std::optional<QString> email;
    };
    std::optional<Stored> readStored() const;
    QCoro::Task<GoogleResult<QJsonObject>> tokenRequest(QList<std::pair<QString, QString>> form);
    void remember(const QJsonObject &response);
    void setEmail(const std::optional<QString> &email);
    void setBusy(bool busy);

    std::optional<GoogleConfig> m_config;
    std::unique_ptr<SecretStore> m_secrets;
    QNetworkAccessManager &m_network;
    const Clock &m_clock;
    GoogleEndpoints m_endpoints;
    std::optional<QString> m_email;
    bool m_busy = false;
    struct AccessToken
    {
        QString value;
        QDateTime expires;
    };
    std::optional<AccessToken> m_accessToken;
};

} // namespace Lumio
