#pragma once

#include <QString>

#include "LocalLog/XLSXValue.h"

namespace Lumio {

// One cell of a worksheet row.
struct XLSXCell
{
    QString column; // column letters: "A", "K", "AB"
    int style = 0;  // index into the styles part's cell formats (cellXfs)
    XLSXValue value;

    friend bool operator==(const XLSXCell &, const XLSXCell &) = default;
};

} // namespace Lumio
