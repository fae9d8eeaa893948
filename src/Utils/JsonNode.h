#pragma once

#include <memory>
#include <utility>
#include <vector>

#include <QJsonArray>
#include <QJsonValue>
#include <QLatin1StringView>
#include <QString>

namespace Lumio {

// A parsed JSON value (see JsonReader). It reads like a QJsonValue but keeps
// its strings as QString, so taking a long string out of it shares the text
// instead of copying it, which the record file's screen text needs.
class JsonNode
{
public:
    enum class Type : quint8 { Undefined, Null, Bool, Integer, Double, String, Array, Object };
    using Members = std::vector<std::pair<QString, JsonNode>>;

    JsonNode() = default;
    JsonNode(const JsonNode &other);
    JsonNode(JsonNode &&) noexcept = default;
    JsonNode &operator=(const JsonNode &other);
    JsonNode &operator=(JsonNode &&) noexcept = default;
    ~JsonNode() = default;

    static JsonNode null();
    static JsonNode boolean(bool value);
    static JsonNode integer(qint64 value);
    static JsonNode number(double value);
    static JsonNode string(QString value);
    static JsonNode array(std::vector<JsonNode> elements);
    // Members sorted by key; of equal keys only the last one counts.
    static JsonNode object(Members members);

    Type type() const { return m_type; }
    bool isUndefined() const { return m_type == Type::Undefined; }
    bool isNull() const { return m_type == Type::Null; }
    bool isBool() const { return m_type == Type::Bool; }
    // True for every number, integer or not, as for QJsonValue.
    bool isDouble() const { return m_type == Type::Integer || m_type == Type::Double; }
    bool isString() const { return m_type == Type::String; }
    bool isArray() const { return m_type == Type::Array; }
    bool isObject() const { return m_type == Type::Object; }

    bool toBool() const { return m_type == Type::Bool && m_integer != 0; }
    double toDouble() const;
    // The number when it is whole and fits 64 bits, else defaultValue.
    qint64 toInteger(qint64 defaultValue = 0) const;
    const QString &toString() const { return m_string; }
    const std::vector<JsonNode> &elements() const;
    // The member's value; an undefined node when the key is missing.
    const JsonNode &value(QLatin1StringView key) const;

    QJsonValue toJsonValue() const;

private:
    // Only arrays and objects hold them: a scalar or a string is freed
    // without a walk over empty lists.
    struct Containers
    {
        std::vector<JsonNode> elements;
        Members members;
    };

    Type m_type = Type::Undefined;
    qint64 m_integer = 0;
    double m_double = 0;
    QString m_string;
    std::unique_ptr<Containers> m_containers;
};

// The elements of an array, alike for both kinds of parsed value.
inline QJsonArray elementsOf(const QJsonValue &value)
{
    return value.toArray();
}
inline const std::vector<JsonNode> &elementsOf(const JsonNode &value)
{
    return value.elements();
}

} // namespace Lumio
