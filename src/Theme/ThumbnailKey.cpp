/*
 * Builds the string keys that tell thumbnails apart, formatting each number so that equal sizes
 * and scales always give equal text.
 */
#include "Theme/ThumbnailKey.h"

#include <cmath>
#include <limits>

#include <QLocale>

namespace Lumio {

namespace {

QString whole(double value)
{
    // Negative, infinite and NaN sizes all become "0".
    if (!std::isfinite(value) || value < 0)
        return QStringLiteral("0");
    return QString::number(std::trunc(value), 'f', 0);
}

QString scaleText(double scale)
{
    QString text = QString::number(scale, 'g', QLocale::FloatingPointShortest);
    // A whole scale gets ".0", so 2 reads "2.0"; infinities and NaN are left as QString::number
    // writes them.
    if (std::isfinite(scale) && !text.contains(u'.') && !text.contains(u'e'))
        text += QStringLiteral(".0");
    return text;
}

} // namespace

QString thumbnailCacheKey(const QString &key, const QSizeF &size, double scale)
{
    return key + u'|' + whole(size.width()) + u'x' + whole(size.height()) + u'@' + scaleText(scale);
}

QString thumbnailIdentity(const QString &key, const QString &path, const QSizeF &size)
{
    return key + path + whole(size.width()) + u'x' + whole(size.height());
}

} // namespace Lumio
