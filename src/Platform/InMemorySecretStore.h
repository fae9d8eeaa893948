#pragma once

#include <QHash>

#include "Platform/SecretStore.h"

namespace Lumio {

// Secrets kept in memory for the lifetime of the object (isolated runs, tests).
class InMemorySecretStore final : public SecretStore
{
public:
    std::optional<QString> read(const QString &account) override;
    Result<void> write(const QString &value, const QString &account) override;
    void remove(const QString &account) override;

private:
    QHash<QString, QString> m_values;
};

} // namespace Lumio
