/*
 * Loads an image file into 8-bit grey for OCR. QImageReader is tried first, and HEIF decoding only
 * when that yields nothing. Transparent images are flattened onto white before conversion.
 */
#include "OCR/OcrImageLoader.h"

#include <QImageReader>
#include <QPainter>

#include "OCR/OCRError.h"
#include "Platform/HeifImage.h"
#include "Platform/ImageLimits.h"

namespace Lumio::OcrImageLoader {

QImage toGrey(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_Grayscale8);
    // Images with alpha are drawn over opaque white first, so transparent pixels read as white.
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        // The painter's scope ends before the conversion, so drawing is finished by then.
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
    }
    return flat.convertToFormat(QImage::Format_Grayscale8);
}

Result<QImage> load(const QString &path)
{
    ImageLimits::apply();
    QImageReader reader(path);
    reader.setAutoTransform(true); // orientation tag 1...8; anything else reads as upright
    QImage image = reader.read();
    if (image.isNull()) {
        if (const auto heif = HeifImage::open(path))
            image = heif->decode();
    }
    if (image.isNull())
        return makeOcrError(OCRError::unreadableImage, reader.errorString());
    return toGrey(image);
}

} // namespace Lumio::OcrImageLoader
