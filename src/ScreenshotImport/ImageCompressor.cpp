#include "ScreenshotImport/ImageCompressor.h"

#include <cmath>
#include <optional>

#include <QBuffer>
#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include "Platform/FileOps.h"
#include "Platform/FileStatus.h"
#include "Platform/HeifImage.h"
#include "Platform/ImageLimits.h"
#include "Platform/ImageMetadata.h"
#include "Renaming/AvailablePath.h"

namespace Lumio::ImageCompressor {

namespace {

// Hands out bitmaps of the source with the longest side at a given size and
// the image's orientation applied.
class BitmapSource
{
public:
    static std::optional<BitmapSource> open(const QString &path)
    {
        ImageLimits::apply();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        BitmapSource source;
        source.m_path = path;
        if (HeifImage::looksLikeHeif(file.peek(64))) {
            file.close();
            std::optional<HeifImage> heif = HeifImage::open(path);
            if (!heif)
                return std::nullopt;
            source.m_size = QSize(heif->storedWidth(), heif->storedHeight());
            source.m_heif.emplace(std::move(*heif));
        } else {
            QImageReader reader(&file);
            source.m_size = reader.size();
            source.m_scaledDecoding = reader.supportsOption(QImageIOHandler::ScaledSize);
        }
        if (!source.m_size.isValid() || source.m_size.isEmpty())
            return std::nullopt;
        return source;
    }

    int longestSide() const { return std::max(m_size.width(), m_size.height()); }

    // Null when the pixels cannot be decoded.
    QImage bitmap(int maxPixelSize)
    {
        const QSize target = scaledSize(m_size, maxPixelSize);
        if (m_scaledDecoding) {
            QImageReader reader(m_path);
            reader.setAutoTransform(true);
            if (target != m_size)
                reader.setScaledSize(target);
            return reader.read();
        }
        // Without scaled decoding (PNG, HEIC) every pass would decode the
        // whole image again: decode once and scale from that. Decoding
        // applies the orientation (libheif does so itself), so the decoded
        // size may be the stored one turned a quarter.
        if (m_decoded.isNull())
            m_decoded = m_heif ? m_heif->decode() : readWhole();
        if (m_decoded.isNull() || target == m_size)
            return m_decoded;
        const QSize oriented = m_decoded.size() == m_size ? target : target.transposed();
        return m_decoded.scaled(oriented, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }

private:
    static QSize scaledSize(QSize size, int maxPixelSize)
    {
        const int longest = std::max(size.width(), size.height());
        if (maxPixelSize >= longest)
            return size;
        const double factor = double(maxPixelSize) / longest;
        return QSize(std::max(1, int(std::lround(size.width() * factor))),
                     std::max(1, int(std::lround(size.height() * factor))));
    }

    QImage readWhole() const
    {
        QImageReader reader(m_path);
        reader.setAutoTransform(true);
        return reader.read();
    }

    QString m_path;
    QSize m_size;
    bool m_scaledDecoding = false;
    std::optional<HeifImage> m_heif;
    QImage m_decoded;
};

// The pixels alone, on white where they were transparent: no text chunks or
// other metadata of the source travel into the JPEG.
QImage opaquePixels(const QImage &image)
{
    // Palette images are painted too: their bits alone mean nothing.
    if (image.hasAlphaChannel() || image.colorCount() > 0) {
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        flat.setColorSpace(image.colorSpace());
        QPainter painter(&flat);
        painter.drawImage(0, 0, image);
        painter.end();
        return flat;
    }
    QImage bare(image.constBits(), image.width(), image.height(), image.bytesPerLine(), image.format());
    bare.setColorSpace(image.colorSpace());
    return bare;
}

Result<QByteArray> encodeJPEG(const QImage &image, double quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(int(std::lround(quality * 100)));
    if (!writer.write(image))
        return error(ImageCompressionError::encodeFailed);
    return bytes;
}

QString jpegName(const QString &fileName)
{
    return splitExtension(fileName).base + QStringLiteral(".jpg");
}

} // namespace

Error error(ImageCompressionError reason)
{
    switch (reason) {
    case ImageCompressionError::unreadable:
        return makeError(ErrorCode::Corrupt, QStringLiteral("Gambar tidak dapat dibaca untuk dikompres."),
                         QStringLiteral("unreadable image"));
    case ImageCompressionError::encodeFailed:
        return makeError(ErrorCode::Io, QStringLiteral("Gambar gagal dikompres."), QStringLiteral("JPEG encoding failed"));
    }
    Q_UNREACHABLE();
}

Result<Compressed> compressedJPEG(const QString &source, qint64 targetBytes, qint64 fallbackBytes)
{
    std::optional<BitmapSource> bitmaps = BitmapSource::open(source);
    if (!bitmaps)
        return error(ImageCompressionError::unreadable);

    const int longest = bitmaps->longestSide();
    const int floor = std::min(longest, longestSideFloor);
    std::optional<QByteArray> fallback;
    std::optional<QByteArray> smallest;
    for (int current = longest;;) {
        const QImage bitmap = bitmaps->bitmap(current);
        if (bitmap.isNull())
            return error(ImageCompressionError::unreadable);
        const QImage pixels = opaquePixels(bitmap);
        for (const double quality : qualities) {
            Result<QByteArray> jpeg = encodeJPEG(pixels, quality);
            if (!jpeg)
                return jpeg.error();
            if (jpeg->size() <= targetBytes)
                return Compressed{std::move(jpeg).value(), true, true};
            if (!fallback && jpeg->size() <= fallbackBytes)
                fallback = jpeg.value();
            if (!smallest || jpeg->size() < smallest->size())
                smallest = std::move(jpeg).value();
        }
        if (current <= floor)
            break;
        current = std::max(floor, int(current * scaleStep));
    }
    if (fallback)
        return Compressed{*fallback, false, true};
    return Compressed{*smallest, false, false};
}

Result<Output> copyForImport(const QString &source, const QString &folder, qint64 targetBytes, qint64 fallbackBytes,
                             FileOps &fileOps)
{
    // Size and dates of what the copy will hold, a linked file's included.
    const Result<FileStatus> status = FileStatus::read(source, FileStatus::Links::follow);
    if (!status)
        return status.error();
    const QString fileName = QFileInfo(source).fileName();

    Output output;
    if (status->size > targetBytes) {
        const Result<Compressed> compressed = compressedJPEG(source, targetBytes, fallbackBytes);
        if (!compressed)
            return compressed.error();
        output.path = availablePath(QDir(folder).filePath(jpegName(fileName)));
        // The bytes go to a temporary file beside the target that is renamed
        // into place without replacing anything, and removed on failure.
        if (auto written = fileOps.writeNewFile(output.path, compressed->jpeg, FileKind::document); !written)
            return written.error();
        output.compressed = true;
        output.exceedsTarget = !compressed->withinTarget;
        output.exceedsFallback = !compressed->withinFallback;
    } else {
        output.path = availablePath(QDir(folder).filePath(fileName));
        if (auto copied = fileOps.copyNoReplace(source, output.path, FileKind::document); !copied)
            return copied.error();
    }
    // Birth times cannot be set on Linux; the modification time carries the
    // date over. A failure here leaves the copy as it is.
    copyModificationTime(*status, output.path);
    return output;
}

} // namespace Lumio::ImageCompressor
