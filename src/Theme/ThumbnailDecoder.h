#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace Lumio {

// A thumbnail of an image file that fits within box (in pixels), aspect
// ratio kept, the file's orientation applied. Decoders that can scale while
// reading (JPEG) do so. HEIC goes through libheif. A null image when the
// file cannot be read or the box is empty.
QImage decodeThumbnail(const QString &path, const QSize &box);

} // namespace Lumio
