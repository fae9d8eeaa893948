#pragma once

#include <memory>
#include <optional>

#include <QString>

namespace Lumio {

class ResourceLocator;
class SecretStore;

// The OAuth client of the deployment, when one is shipped.
struct GoogleConfig
{
    QString clientID;
    QString clientSecret;
    std::optional<QString> pickerAPIKey;
    std::optional<quint16> fixedPort;

    // Reads "GoogleOAuthWebClient.json", else "GoogleOAuthClient.json", and
    // the optional "GoogleAPIKey.txt"; nothing when no client is shipped.
    static std::optional<GoogleConfig> load(const ResourceLocator &resources);
};

// The user's Google account. Signing in and the report sync are not
// available in this build: the account is never connected.
class GoogleAuth
{
public:
    GoogleAuth(std::optional<GoogleConfig> config, std::unique_ptr<SecretStore> secrets);
    ~GoogleAuth();
    Q_DISABLE_COPY_MOVE(GoogleAuth)

    const std::optional<GoogleConfig> &config() const { return m_config; }
    bool isSignedIn() const { return false; }
    // What the account pages show.
    QString statusText() const;

private:
    std::optional<GoogleConfig> m_config;
    std::unique_ptr<SecretStore> m_secrets;
};

} // namespace Lumio
