#include "OCR/OcrImageLoader.h"

#include <memory>

#include <libheif/heif.h>

#include <QFile>
#include <QImageReader>
#include <QPainter>

#include "OCR/OCRError.h"

namespace Lumio::OcrImageLoader {

namespace {

struct HeifDeleter
{
    void operator()(heif_context *context) const { heif_context_free(context); }
    void operator()(heif_image_handle *handle) const { heif_image_handle_release(handle); }
    void operator()(heif_image *image) const { heif_image_release(image); }
};

// The primary image of a HEIF/HEIC file with its rotation and mirroring
// applied; a null image when the file is no HEIF file or cannot be decoded.
QImage decodeHeif(const QString &path)
{
    std::unique_ptr<heif_context, HeifDeleter> context(heif_context_alloc());
    if (!context)
        return {};
    const QByteArray name = QFile::encodeName(path);
    if (heif_context_read_from_file(context.get(), name.constData(), nullptr).code != heif_error_Ok)
        return {};
    heif_image_handle *rawHandle = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &rawHandle).code != heif_error_Ok)
        return {};
    std::unique_ptr<heif_image_handle, HeifDeleter> handle(rawHandle);
    heif_image *rawImage = nullptr;
    if (heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB, heif_chroma_interleaved_RGB, nullptr).code
        != heif_error_Ok)
        return {};
    std::unique_ptr<heif_image, HeifDeleter> image(rawImage);
    const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
    int stride = 0;
    const uint8_t *data = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
    if (!data || width <= 0 || height <= 0)
        return {};
    // The wrapper does not own the plane: copy before the heif image goes.
    return QImage(data, width, height, stride, QImage::Format_RGB888).copy();
}

} // namespace

QImage toGrey(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_Grayscale8);
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
    }
    return flat.convertToFormat(QImage::Format_Grayscale8);
}

Result<QImage> load(const QString &path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true); // orientation tag 1...8; anything else reads as upright
    QImage image = reader.read();
    if (image.isNull())
        image = decodeHeif(path);
    if (image.isNull())
        return makeOcrError(OCRError::unreadableImage, reader.errorString());
    return toGrey(image);
}

} // namespace Lumio::OcrImageLoader
