#pragma once

#include <QImage>
#include <QString>

#include "Utils/Result.h"

namespace Lumio::OcrImageLoader {

// Decodes the first image of a file at full size, turned upright by its
// orientation tag (PNG and JPEG through QImageReader, HEIC through libheif),
// as 8-bit grey on a white background. Fails with OCRError::unreadableImage.
Result<QImage> load(const QString &path);

// 8-bit grey, transparent parts over white.
QImage toGrey(const QImage &image);

} // namespace Lumio::OcrImageLoader
