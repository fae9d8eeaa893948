/*
 * Named constructors for cell values. Each sets the kind and only the fields that kind reads, and
 * leaves the rest at their defaults, so equal contents compare equal.
 */
#include "LocalLog/XLSXValue.h"

namespace Lumio {

XLSXValue XLSXValue::text(const QString &text)
{
    XLSXValue value;
    value.m_kind = Kind::Text;
    value.m_string = text;
    return value;
}

XLSXValue XLSXValue::number(double number)
{
    XLSXValue value;
    value.m_kind = Kind::Number;
    value.m_number = number;
    return value;
}

XLSXValue XLSXValue::formula(const QString &formula, const QString &cached)
{
    XLSXValue value;
    value.m_kind = Kind::Formula;
    value.m_string = formula;
    value.m_cached = cached;
    return value;
}

XLSXValue XLSXValue::empty()
{
    // A default-constructed value already has kind Empty.
    return {};
}

} // namespace Lumio
