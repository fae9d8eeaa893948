#pragma once

#include <QString>

namespace Lumio {

// The content of one worksheet cell.
class XLSXValue
{
public:
    enum class Kind {
        Text,    // an inline string
        Number,  // a numeric value
        Formula, // a formula with a cached string result
        Empty,   // a styled cell without value
    };

    XLSXValue() = default; // empty

    static XLSXValue text(const QString &text);
    static XLSXValue number(double number);
    // formula is written without a leading equals sign ("Sheet1!D4").
    static XLSXValue formula(const QString &formula, const QString &cached);
    static XLSXValue empty();

    Kind kind() const { return m_kind; }
    // The text of a text value, the formula of a formula; empty otherwise.
    const QString &string() const { return m_string; }
    // The cached result of a formula; empty otherwise.
    const QString &cached() const { return m_cached; }
    double number() const { return m_number; }

    friend bool operator==(const XLSXValue &, const XLSXValue &) = default;

private:
    Kind m_kind = Kind::Empty;
    QString m_string;
    QString m_cached;
    double m_number = 0.0;
};

} // namespace Lumio
