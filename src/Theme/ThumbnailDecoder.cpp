/*
 * Decodes an image file into a thumbnail bounded by a pixel box. HEIF data, recognised from the
 * first 64 bytes, goes to HeifImage; everything else goes through QImageReader, which is asked to
 * decode at reduced size when its handler supports it. fitted then scales down whatever still
 * exceeds the box.
 */
#include "Theme/ThumbnailDecoder.h"

#include <QFile>
#include <QImageReader>

#include "Platform/HeifImage.h"

namespace Lumio {

namespace {

QImage fitted(const QImage &image, const QSize &box)
{
    if (image.isNull())
        return {};
    // Images already inside the box are returned as they are, so fitted never enlarges.
    if (image.width() <= box.width() && image.height() <= box.height())
        return image;
    return image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

QImage decodeThumbnail(const QString &path, const QSize &box)
{
    if (box.isEmpty())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    if (HeifImage::looksLikeHeif(file.peek(64))) {
        file.close();
        const auto heif = HeifImage::open(path);
        return heif ? fitted(heif->decode(), box) : QImage();
    }
    QImageReader reader(&file);
    reader.setAutoTransform(true);
    QSize stored = reader.size();
    if (stored.isValid()) {
        // The box applies to the displayed orientation, so a 90° rotation swaps the stored size
        // first: a stored 4000×3000 becomes 3000×4000, fits a 200×200 box as 150×200, and is read
        // as 200×150.
        if (reader.transformation() & QImageIOHandler::TransformationRotate90)
            stored.transpose();
        const QSize target = stored.scaled(box, Qt::KeepAspectRatio);
        if (target.width() < stored.width() && reader.supportsOption(QImageIOHandler::ScaledSize)) {
            // The scaled size is in the stored orientation.
            QSize read = target;
            if (reader.transformation() & QImageIOHandler::TransformationRotate90)
                read.transpose();
            reader.setScaledSize(read);
        }
    }
    return fitted(reader.read(), box);
}

} // namespace Lumio
