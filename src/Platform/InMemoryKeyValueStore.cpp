/*
 * Keeps every value in one QJsonObject that lives and dies with the object; writes change it, emit
 * valueChanged and always succeed, since nothing is persisted.
 */
#include "Platform/InMemoryKeyValueStore.h"

namespace Lumio {

InMemoryKeyValueStore::InMemoryKeyValueStore(QJsonObject values, QObject *parent)
    : KeyValueStore(parent), m_values(std::move(values))
{
}

std::optional<QJsonValue> InMemoryKeyValueStore::value(const QString &key) const
{
    const auto found = m_values.constFind(key);
    if (found == m_values.constEnd())
        return std::nullopt;
    return found.value();
}

Result<void> InMemoryKeyValueStore::setValue(const QString &key, const QJsonValue &value)
{
    // An undefined value goes through remove(), so the key disappears instead of being stored.
    if (value.isUndefined())
        return remove(key);
    m_values.insert(key, value);
    emit valueChanged(key);
    return {};
}

Result<void> InMemoryKeyValueStore::remove(const QString &key)
{
    m_values.remove(key);
    emit valueChanged(key);
    return {};
}

} // namespace Lumio
