/*
 * Builds JSON values through static factories that set a type tag and the one field it uses.
 * Arrays and objects keep their children in a heap block that copies deeply. Objects hold their
 * members sorted by key with no duplicates, so value() can find a key by binary search.
 * toJsonValue turns the tree into Qt's JSON types recursively.
 */
#include "Utils/JsonNode.h"

#include <algorithm>
#include <cmath>

#include <QJsonArray>
#include <QJsonObject>

namespace Lumio {

// The children block is cloned, so a copy shares no children with its source; moves only hand the
// pointer over.
JsonNode::JsonNode(const JsonNode &other)
    : m_type(other.m_type), m_integer(other.m_integer), m_double(other.m_double), m_string(other.m_string),
      m_containers(other.m_containers ? std::make_unique<Containers>(*other.m_containers) : nullptr)
{
}

JsonNode &JsonNode::operator=(const JsonNode &other)
{
    // The full copy is built first and then moved in, so a copy that throws leaves this node
    // unchanged.
    if (this != &other)
        *this = JsonNode(other);
    return *this;
}

JsonNode JsonNode::null()
{
    JsonNode node;
    node.m_type = Type::Null;
    return node;
}

JsonNode JsonNode::boolean(bool value)
{
    JsonNode node;
    node.m_type = Type::Bool;
    // A boolean is kept in m_integer as 0 or 1; toBool and toJsonValue read it from there.
    node.m_integer = value;
    return node;
}

JsonNode JsonNode::integer(qint64 value)
{
    JsonNode node;
    node.m_type = Type::Integer;
    node.m_integer = value;
    return node;
}

JsonNode JsonNode::number(double value)
{
    JsonNode node;
    node.m_type = Type::Double;
    node.m_double = value;
    return node;
}

JsonNode JsonNode::string(QString value)
{
    JsonNode node;
    node.m_type = Type::String;
    node.m_string = std::move(value);
    return node;
}

JsonNode JsonNode::array(std::vector<JsonNode> elements)
{
    JsonNode node;
    node.m_type = Type::Array;
    node.m_containers = std::make_unique<Containers>(Containers{std::move(elements), {}});
    return node;
}

JsonNode JsonNode::object(Members members)
{
    JsonNode node;
    node.m_type = Type::Object;
    const auto byKey = [](const auto &a, const auto &b) { return a.first < b.first; };
    // The sort is stable, so equal keys stay in input order and the pass below can keep the last
    // one.
    if (!std::is_sorted(members.begin(), members.end(), byKey)) // our own files come sorted
        std::stable_sort(members.begin(), members.end(), byKey);
    // Keep the last of equal keys, as QJsonDocument does.
    std::size_t kept = 0;
    // Compacts in place. Example: keys a, b, b' become a, then b, and b' overwrites b in slot 1;
    // kept ends at 2.
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (kept > 0 && members[kept - 1].first == members[i].first)
            members[kept - 1] = std::move(members[i]);
        else if (kept++ != i)
            members[kept - 1] = std::move(members[i]);
    }
    members.resize(kept);
    node.m_containers = std::make_unique<Containers>(Containers{{}, std::move(members)});
    return node;
}

double JsonNode::toDouble() const
{
    if (m_type == Type::Integer)
        return double(m_integer);
    // Strings, booleans, containers and undefined nodes all give 0.0.
    return m_type == Type::Double ? m_double : 0.0;
}

qint64 JsonNode::toInteger(qint64 defaultValue) const
{
    if (m_type == Type::Integer)
        return m_integer;
    // 2^63 is the first double beyond the range; every smaller whole double fits.
    if (m_type == Type::Double && std::trunc(m_double) == m_double && m_double >= -9223372036854775808.0
        && m_double < 9223372036854775808.0)
        return qint64(m_double);
    // Example: 3.0 gives 3, while 2.5 or 1e19 gives defaultValue.
    return defaultValue;
}

const std::vector<JsonNode> &JsonNode::elements() const
{
    // A shared empty vector lets objects, scalars and moved-from nodes return a list by reference
    // without allocating.
    static const std::vector<JsonNode> none;
    return m_containers ? m_containers->elements : none;
}

const JsonNode &JsonNode::value(QLatin1StringView key) const
{
    static const JsonNode undefined;
    if (!m_containers)
        return undefined;
    const Members &members = m_containers->members;
    // This relies on object() having sorted the members by key.
    const auto it = std::lower_bound(members.begin(), members.end(), key,
                                     [](const auto &member, QLatin1StringView k) { return member.first < k; });
    if (it == members.end() || it->first != key)
        return undefined;
    return it->second;
}

QJsonValue JsonNode::toJsonValue() const
{
    switch (m_type) {
    case Type::Undefined:
        return QJsonValue(QJsonValue::Undefined);
    case Type::Null:
        return QJsonValue(QJsonValue::Null);
    case Type::Bool:
        return QJsonValue(m_integer != 0);
    case Type::Integer:
        return QJsonValue(m_integer);
    case Type::Double:
        return QJsonValue(m_double);
    case Type::String:
        return QJsonValue(m_string);
    case Type::Array: {
        QJsonArray array;
        for (const JsonNode &element : elements())
            array.append(element.toJsonValue());
        return array;
    }
    case Type::Object: {
        QJsonObject object;
        // A moved-from object node keeps its type but loses its children, so the pointer is
        // checked.
        if (m_containers) {
            for (const auto &[key, member] : m_containers->members)
                object.insert(key, member.toJsonValue());
        }
        return object;
    }
    }
    // Reached only for a type value outside the enum; a default QJsonValue is null.
    return {};
}

} // namespace Lumio
