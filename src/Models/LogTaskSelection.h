#pragma once

#include <optional>

#include <QJsonObject>
#include <QString>

namespace Lumio {

class JsonNode;

// The task a record is filed under in the local activity log.
struct LogTaskSelection
{
    QString task;
    QString initiative;
    QString epic;

    // All three keys, always.
    QJsonObject toJson() const;
    // Nothing unless all three keys hold strings.
    static std::optional<LogTaskSelection> fromJson(const QJsonValue &value);
    static std::optional<LogTaskSelection> fromJson(const JsonNode &value);

    friend bool operator==(const LogTaskSelection &, const LogTaskSelection &) = default;
};

size_t qHash(const LogTaskSelection &selection, size_t seed = 0);

} // namespace Lumio
