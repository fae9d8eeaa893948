#pragma once

#include <optional>

#include <QString>
#include <QStringList>

namespace Lumio {

class ResourceLocator;

// The OAuth client of the deployment, when one is shipped.
struct GoogleConfig
{
    QString clientID;
    QString clientSecret;
    std::optional<QString> pickerAPIKey;
    // Set when the client is registered for one fixed localhost port.
    std::optional<quint16> fixedPort;

    static QStringList scopes();

    // Reads "GoogleOAuthWebClient.json", else "GoogleOAuthClient.json", and
    // the optional "GoogleAPIKey.txt"; nothing when no usable client is
    // shipped.
    static std::optional<GoogleConfig> load(const ResourceLocator &resources);
    static std::optional<GoogleConfig> fromJson(const QByteArray &client, const std::optional<QByteArray> &apiKey);

    // "http://localhost:P" for a fixed-port client, else "http://127.0.0.1:P".
    QString baseURL(quint16 port) const;
    // The leading digits of the client ID (the Picker's application ID).
    QString projectNumber() const;
};

} // namespace Lumio
