/*
 * Builds the OAuth client settings from shipped resource files and derives values from them. load
 * decides which client file to read and hands its bytes, with the optional API key text, to
 * fromJson. fromJson accepts a "web" or an "installed" section with string client_id and
 * client_secret. For a web client it also takes the first usable localhost port from
 * redirect_uris, then javascript_origins, as fixedPort. baseURL and projectNumber then derive the
 * redirect base and the digit prefix of the client ID.
 */
#include "Google/GoogleConfig.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>
#include <QUrl>

#include "Platform/ResourceLocator.h"

namespace Lumio {

// The scopes asked for at sign-in: the identity scopes "openid" and "email" plus Drive's per-file
// scope.
QStringList GoogleConfig::scopes()
{
    return {QStringLiteral("openid"), QStringLiteral("email"),
            QStringLiteral("https://www.googleapis.com/auth/drive.file")};
}

std::optional<GoogleConfig> GoogleConfig::load(const ResourceLocator &resources)
{
    QString name = QStringLiteral("GoogleOAuthWebClient");
    // An empty path from the locator means the web-client file is not shipped, so the
    // installed-client name is read instead.
    if (resources.path(name, QStringLiteral("json")).isEmpty())
        name = QStringLiteral("GoogleOAuthClient");
    const auto client = resources.read(name, QStringLiteral("json"));
    // With no client file there is no config at all, even when an API key file is present.
    if (!client)
        return std::nullopt;
    std::optional<QByteArray> key;
    // A missing key file leaves key empty, and fromJson then leaves pickerAPIKey unset.
    if (auto bytes = resources.read(QStringLiteral("GoogleAPIKey"), QStringLiteral("txt")))
        key = *bytes;
    return fromJson(*client, key);
}

std::optional<GoogleConfig> GoogleConfig::fromJson(const QByteArray &client, const std::optional<QByteArray> &apiKey)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(client, &error);
    // Malformed JSON, or a top-level array or scalar, yields nothing.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject root = document.object();
    // A "web" key selects that section even when "installed" is also present.
    const bool web = root.contains(QStringLiteral("web"));
    const QJsonValue sectionValue = web ? root.value(QStringLiteral("web")) : root.value(QStringLiteral("installed"));
    const QJsonObject section = sectionValue.toObject();
    // A missing, non-object or empty section is refused.
    if (!sectionValue.isObject() || section.isEmpty())
        return std::nullopt;
    const QJsonValue id = section.value(QStringLiteral("client_id"));
    const QJsonValue secret = section.value(QStringLiteral("client_secret"));
    // Both values must be JSON strings, though an empty string still passes this check.
    if (!id.isString() || !secret.isString())
        return std::nullopt;

    GoogleConfig config;
    config.clientID = id.toString();
    config.clientSecret = secret.toString();
    // Only web clients get a fixed port; an installed client keeps fixedPort empty, so baseURL
    // falls back to 127.0.0.1.
    if (web) {
        for (const QString &listName : {QStringLiteral("redirect_uris"), QStringLiteral("javascript_origins")}) {
            const QJsonArray entries = section.value(listName).toArray();
            for (const QJsonValue &entry : entries) {
                const QUrl url(entry.toString(), QUrl::StrictMode);
                const int port = url.port();
                // Ports outside 1..65535 are passed over.
                if (!url.isValid() || url.host() != u"localhost" || port <= 0 || port > 65535)
                    continue;
                config.fixedPort = quint16(port);
                break;
            }
            // The first accepted entry wins, and javascript_origins is scanned only when
            // redirect_uris yielded no port.
            if (config.fixedPort)
                break;
        }
    }
    if (apiKey) {
        // Key bytes that are not valid UTF-8, or text that is blank after trimming, leave
        // pickerAPIKey unset, and the picker then reports a missing key.
        auto toUtf16 = QStringDecoder(QStringDecoder::Utf8);
        const QString text = QString(toUtf16(*apiKey)).trimmed();
        if (!toUtf16.hasError() && !text.isEmpty())
            config.pickerAPIKey = text;
    }
    return config;
}

QString GoogleConfig::baseURL(quint16 port) const
{
    return (fixedPort ? QStringLiteral("http://localhost:") : QStringLiteral("http://127.0.0.1:")) + QString::number(port);
}

QString GoogleConfig::projectNumber() const
{
    // Counts the leading digits: "1234-abc" gives "1234", and an ID that starts with a letter
    // gives an empty string.
    qsizetype n = 0;
    while (n < clientID.size() && clientID.at(n).isDigit())
        ++n;
    return clientID.left(n);
}

} // namespace Lumio
