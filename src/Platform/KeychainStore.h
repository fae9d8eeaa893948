#pragma once

#include "Platform/SecretStore.h"

namespace Lumio {

// Secrets kept as items of the user's Secret Service keyring (libsecret), in
// the default collection. Every item carries two attributes: "service" (the
// store's service name) and "account". There is no fallback to a file: when
// the Secret Service cannot be reached, writing fails and reading finds
// nothing.
class KeychainStore final : public SecretStore
{
public:
    // Name of the item schema; the Secret Service matches it on lookup.
    static constexpr char schemaName[] = "id.lumio.duradu.Secret";

    explicit KeychainStore(QString service);

    QString service() const { return m_service; }

    // Nothing when there is no item, when the Secret Service fails, or when
    // the stored bytes are not UTF-8.
    std::optional<QString> read(const QString &account) override;
    // Removes the old item first, then adds the new one: a failed write
    // leaves no secret for the account.
    Result<void> write(const QString &value, const QString &account) override;
    void remove(const QString &account) override;

private:
    QString m_service;
};

} // namespace Lumio
