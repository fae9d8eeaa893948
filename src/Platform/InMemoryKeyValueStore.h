#pragma once

#include <QJsonObject>

#include "Platform/KeyValueStore.h"

namespace Lumio {

// A key-value store that lives as long as the object; for tests and previews.
class InMemoryKeyValueStore final : public KeyValueStore
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InMemoryKeyValueStore)

public:
    explicit InMemoryKeyValueStore(QJsonObject values = {}, QObject *parent = nullptr);

    std::optional<QJsonValue> value(const QString &key) const override;
    Result<void> setValue(const QString &key, const QJsonValue &value) override;
    Result<void> remove(const QString &key) override;

    QJsonObject values() const { return m_values; }

private:
    QJsonObject m_values;
};

} // namespace Lumio
