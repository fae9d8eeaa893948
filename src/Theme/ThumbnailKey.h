#pragma once

#include <QSizeF>
#include <QString>

namespace Lumio {

// The cache key of one thumbnail: the caller's key, "|", the whole-number
// width, "x", the whole-number height, "@" and the display scale in its
// shortest exact form with a fractional part ("K|96x72@2.0"). Fractions of
// a size are cut toward zero; a size that is not a finite number counts 0.
QString thumbnailCacheKey(const QString &key, const QSizeF &size, double scale);

// What a shown thumbnail loads for: the caller's key, the file path, the
// whole-number width, "x" and height. The scale is not part of it.
QString thumbnailIdentity(const QString &key, const QString &path, const QSizeF &size);

} // namespace Lumio
