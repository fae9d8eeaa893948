/*
 * Result carries either a value or an Error, so a fallible call returns one object that the caller
 * tests with hasValue() or operator bool before reading it. The general form keeps both
 * alternatives in a std::variant, with the value at index 0 and the error at index 1. The void
 * form keeps only an error and a failure flag.
 */
#pragma once

#include <utility>
#include <variant>

#include <QString>

namespace Lumio {

enum class ErrorCode {
    Unknown,
    Io,
    NotFound,
    AlreadyExists,
    Corrupt,
    NewerSchema,
    InvalidInput,
    Unavailable,
    Cancelled,
    Network,
    Timeout,
    PermissionDenied,
    Busy,
};

// message is Indonesian and shown to the user; detail is for logs and never
// carries secrets or screen text.
struct Error
{
    ErrorCode code = ErrorCode::Unknown;
    QString message;
    QString detail;

    friend bool operator==(const Error &, const Error &) = default;
};

template<typename T, typename E = Error>
class [[nodiscard]] Result
{
public:
    // The constructors are implicit, so a function returning Result<T> can return a T or an Error
    // directly.
    Result(const T &value) : m_value(std::in_place_index<0>, value) {}
    Result(T &&value) : m_value(std::in_place_index<0>, std::move(value)) {}
    Result(const E &error) : m_value(std::in_place_index<1>, error) {}
    Result(E &&error) : m_value(std::in_place_index<1>, std::move(error)) {}

    bool hasValue() const { return m_value.index() == 0; }
    explicit operator bool() const { return hasValue(); }

    // Reading the wrong side throws std::bad_variant_access through std::get.
    T &value() & { return std::get<0>(m_value); }
    const T &value() const & { return std::get<0>(m_value); }
    T &&value() && { return std::get<0>(std::move(m_value)); }
    const E &error() const { return std::get<1>(m_value); }

    T valueOr(T fallback) const { return hasValue() ? value() : std::move(fallback); }

    T &operator*() & { return value(); }
    const T &operator*() const & { return value(); }
    T *operator->() { return &value(); }
    const T *operator->() const { return &value(); }

private:
    std::variant<T, E> m_value;
};

template<typename E>
class [[nodiscard]] Result<void, E>
{
public:
    Result() = default;
    Result(const E &error) : m_error(error), m_failed(true) {}
    Result(E &&error) : m_error(std::move(error)), m_failed(true) {}

    bool hasValue() const { return !m_failed; }
    explicit operator bool() const { return hasValue(); }
    const E &error() const { return m_error; }

private:
    // On success this stays default-constructed, so error() returns an Error with code Unknown and
    // empty texts.
    E m_error{};
    bool m_failed = false;
};

inline Error makeError(ErrorCode code, QString message, QString detail = {})
{
    return Error{code, std::move(message), std::move(detail)};
}

} // namespace Lumio
