#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "Utils/Result.h"
#include "LocalLog/XLSXSheet.h"

namespace Lumio {

// Assembles a SpreadsheetML workbook file: the fixed package parts, the given
// styles and theme parts and one worksheet part per sheet, stored in a ZIP
// archive. The same input always gives the same bytes.
namespace XLSXPackage {

// sheets in tab order; styles and theme are written unchanged. Fails only
// past the ZIP format's limits.
Result<QByteArray> build(const QList<XLSXSheet> &sheets, const QString &styles, const QString &theme);

} // namespace XLSXPackage

} // namespace Lumio
