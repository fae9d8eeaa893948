#include "Google/GoogleAuth.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "Platform/ResourceLocator.h"
#include "Platform/SecretStore.h"

namespace Lumio {

std::optional<GoogleConfig> GoogleConfig::load(const ResourceLocator &resources)
{
    for (const QString &name : {QStringLiteral("GoogleOAuthWebClient"), QStringLiteral("GoogleOAuthClient")}) {
        const auto bytes = resources.read(name, QStringLiteral("json"));
        if (!bytes)
            continue;
        const QJsonObject root = QJsonDocument::fromJson(*bytes).object();
        // Both the bare form and the console's download ("web"/"installed").
        QJsonObject client = root;
        for (const QString &wrapper : {QStringLiteral("web"), QStringLiteral("installed")}) {
            if (root.value(wrapper).isObject())
                client = root.value(wrapper).toObject();
        }
        const QString id = client.value(QStringLiteral("client_id")).toString();
        if (id.isEmpty())
            continue;
        GoogleConfig config;
        config.clientID = id;
        config.clientSecret = client.value(QStringLiteral("client_secret")).toString();
        if (const auto key = resources.read(QStringLiteral("GoogleAPIKey"), QStringLiteral("txt"))) {
            const QString trimmed = QString::fromUtf8(*key).trimmed();
            if (!trimmed.isEmpty())
                config.pickerAPIKey = trimmed;
        }
        return config;
    }
    return std::nullopt;
}

GoogleAuth::GoogleAuth(std::optional<GoogleConfig> config, std::unique_ptr<SecretStore> secrets)
    : m_config(std::move(config)), m_secrets(std::move(secrets))
{
}

GoogleAuth::~GoogleAuth() = default;

QString GoogleAuth::statusText() const
{
    return QStringLiteral("Akun Google belum terhubung.");
}

} // namespace Lumio
