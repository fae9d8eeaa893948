/*
 * Keeps secrets in a QHash keyed by account; write replaces any earlier value and always succeeds,
 * and removing a missing account does nothing.
 */
#include "Platform/InMemorySecretStore.h"

namespace Lumio {

std::optional<QString> InMemorySecretStore::read(const QString &account)
{
    const auto found = m_values.constFind(account);
    if (found == m_values.constEnd())
        return std::nullopt;
    return found.value();
}

Result<void> InMemorySecretStore::write(const QString &value, const QString &account)
{
    m_values.insert(account, value);
    return {};
}

void InMemorySecretStore::remove(const QString &account)
{
    m_values.remove(account);
}

} // namespace Lumio
