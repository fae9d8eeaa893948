#pragma once

#include <cmath>
#include <iterator>
#include <string_view>

#include <simdjson.h>

#include <QLatin1StringView>
#include <QString>

namespace Lumio {

// One value of a document parsed by simdjson, read the way a JsonNode reads:
// the same types, numbers and defaults, and of equal keys the last one
// counts. Strings are decoded only when asked for. Valid while the parser
// that produced it neither parses again nor goes away. Include this header
// only where a document is read: simdjson's header is large.
class JsonView
{
public:
    JsonView() = default; // undefined: a missing member
    explicit JsonView(simdjson::dom::element element) : m_element(element), m_defined(true) {}

    bool isUndefined() const { return !m_defined; }
    bool isNull() const { return m_defined && m_element.type() == simdjson::dom::element_type::NULL_VALUE; }
    bool isBool() const { return m_defined && m_element.type() == simdjson::dom::element_type::BOOL; }
    // True for every number, integer or not.
    bool isDouble() const
    {
        if (!m_defined)
            return false;
        const auto type = m_element.type();
        return type == simdjson::dom::element_type::INT64 || type == simdjson::dom::element_type::UINT64
               || type == simdjson::dom::element_type::DOUBLE;
    }
    bool isString() const { return m_defined && m_element.type() == simdjson::dom::element_type::STRING; }
    bool isArray() const { return m_defined && m_element.type() == simdjson::dom::element_type::ARRAY; }
    bool isObject() const { return m_defined && m_element.type() == simdjson::dom::element_type::OBJECT; }

    bool toBool() const
    {
        bool value = false;
        return isBool() && m_element.get_bool().get(value) == simdjson::SUCCESS && value;
    }
    double toDouble() const
    {
        if (!m_defined)
            return 0.0;
        switch (m_element.type()) {
        case simdjson::dom::element_type::INT64: {
            int64_t number = 0;
            return m_element.get_int64().get(number) == simdjson::SUCCESS ? double(number) : 0.0;
        }
        case simdjson::dom::element_type::UINT64: {
            // Only numbers beyond the signed 64-bit integers come as unsigned
            // ones: the nearest double, as their text reads.
            uint64_t number = 0;
            return m_element.get_uint64().get(number) == simdjson::SUCCESS ? double(number) : 0.0;
        }
        case simdjson::dom::element_type::DOUBLE: {
            double number = 0;
            return m_element.get_double().get(number) == simdjson::SUCCESS ? number : 0.0;
        }
        default:
            return 0.0;
        }
    }
    // The number when it is whole and fits 64 bits, else defaultValue.
    qint64 toInteger(qint64 defaultValue = 0) const
    {
        if (m_defined && m_element.type() == simdjson::dom::element_type::INT64) {
            int64_t number = 0;
            return m_element.get_int64().get(number) == simdjson::SUCCESS ? number : defaultValue;
        }
        if (!isDouble())
            return defaultValue;
        const double number = toDouble();
        // 2^63 is the first double beyond the range; every smaller whole double fits.
        if (std::trunc(number) == number && number >= -9223372036854775808.0 && number < 9223372036854775808.0)
            return qint64(number);
        return defaultValue;
    }
    // The text of a string (empty for anything else), decoded now.
    QString toString() const
    {
        std::string_view text;
        if (!isString() || m_element.get_string().get(text) != simdjson::SUCCESS)
            return {};
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    }

    // The elements of an array (none for anything else).
    class Elements
    {
    public:
        class iterator
        {
        public:
            using value_type = JsonView;
            using difference_type = std::ptrdiff_t;
            iterator() = default;
            explicit iterator(simdjson::dom::array::iterator at) : m_at(at) {}
            JsonView operator*() const { return JsonView(*m_at); }
            iterator &operator++()
            {
                ++m_at;
                return *this;
            }
            bool operator==(const iterator &other) const { return m_at == other.m_at; }
            bool operator!=(const iterator &other) const { return m_at != other.m_at; }

        private:
            simdjson::dom::array::iterator m_at;
        };
        Elements() = default;
        explicit Elements(simdjson::dom::array array) : m_array(array), m_valid(true) {}
        iterator begin() const { return m_valid ? iterator(m_array.begin()) : iterator(); }
        iterator end() const { return m_valid ? iterator(m_array.end()) : iterator(); }
        // Saturates at 2^24 - 1: for reserving room only.
        std::size_t size() const { return m_valid ? m_array.size() : 0; }

    private:
        simdjson::dom::array m_array;
        bool m_valid = false;
    };
    Elements elements() const
    {
        simdjson::dom::array array;
        if (!isArray() || m_element.get_array().get(array) != simdjson::SUCCESS)
            return {};
        return Elements(array);
    }

    // Calls visit(key, value) for each member of an object in file order.
    template<typename Visit>
    void forEachMember(Visit &&visit) const
    {
        simdjson::dom::object object;
        if (!isObject() || m_element.get_object().get(object) != simdjson::SUCCESS)
            return;
        for (auto it = object.begin(); it != object.end(); ++it)
            visit(it.key(), JsonView(it.value()));
    }
    // The last member named key; undefined when there is none.
    JsonView value(QLatin1StringView key) const
    {
        JsonView found;
        const std::string_view wanted(key.data(), std::size_t(key.size()));
        forEachMember([&](std::string_view name, const JsonView &member) {
            if (name == wanted)
                found = member;
        });
        return found;
    }

    const simdjson::dom::element &element() const { return m_element; }

private:
    simdjson::dom::element m_element;
    bool m_defined = false;
};

} // namespace Lumio
