/*
 * Reads an image's stored pixel size and its three EXIF date strings without decoding any pixels.
 * read looks at the first 64 bytes: HEIF goes through HeifImage, everything else through
 * QImageReader's header, after which PNG and JPEG files are walked on the same open file for their
 * EXIF block. readExifDates makes each block start with the Exif header and lets libexif parse it,
 * filling only the date fields.
 */
#include "Platform/ImageMetadata.h"

#include <cstring>
#include <memory>

#include <libexif/exif-data.h>

#include <QFile>
#include <QImageReader>

#include "Platform/HeifImage.h"

namespace Lumio::ImageMetadata {

namespace {

constexpr char exifHeader[] = "Exif\0\0";
constexpr qsizetype exifHeaderSize = 6;
constexpr char pngSignature[] = "\x89PNG\r\n\x1a\n";
constexpr qsizetype pngSignatureSize = 8;

quint32 bigEndian32(const uchar *bytes)
{
    return (quint32(bytes[0]) << 24) | (quint32(bytes[1]) << 16) | (quint32(bytes[2]) << 8) | bytes[3];
}

// The payload of the first APP1 segment that holds EXIF, scanning the marker
// segments up to the start of the image data.
QByteArray jpegExifBlock(QFile &file)
{
    // Skips the two-byte start-of-image marker; each segment after it must begin with 0xFF.
    if (!file.seek(2))
        return {};
    for (;;) {
        char byte = 0;
        if (!file.getChar(&byte) || uchar(byte) != 0xFF)
            return {};
        // Any run of 0xFF fill bytes before the marker byte is skipped.
        do {
            if (!file.getChar(&byte))
                return {};
        } while (uchar(byte) == 0xFF);
        const uchar marker = uchar(byte);
        if (marker == 0xD9 || marker == 0xDA) // end of image, start of scan
            return {};
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) // segments without a length
            continue;
        const QByteArray lengthBytes = file.read(2);
        if (lengthBytes.size() != 2)
            return {};
        // The big-endian length counts its own two bytes: a length of 16 means 14 payload bytes
        // follow.
        const int length = (uchar(lengthBytes[0]) << 8) | uchar(lengthBytes[1]);
        if (length < 2)
            return {};
        // An APP1 too short for the Exif header is skipped like any other segment; one holding
        // other data is read whole, leaving the file at the next segment.
        if (marker == 0xE1 && length - 2 >= exifHeaderSize) {
            const QByteArray payload = file.read(length - 2);
            if (payload.size() != length - 2)
                return {};
            if (payload.startsWith(QByteArrayView(exifHeader, exifHeaderSize)))
                return payload;
            continue;
        }
        // Jumps over the payload to the next segment's 0xFF.
        if (!file.seek(file.pos() + length - 2))
            return {};
    }
}

// The data of the eXIf chunk, walking the chunk list up to IEND.
QByteArray pngExifBlock(QFile &file)
{
    // Each chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC, hence the 12 bytes
    // added to every length.
    qint64 position = pngSignatureSize;
    const qint64 size = file.size();
    while (position + 12 <= size) {
        if (!file.seek(position))
            return {};
        const QByteArray header = file.read(8);
        if (header.size() != 8)
            return {};
        const quint32 length = bigEndian32(reinterpret_cast<const uchar *>(header.constData()));
        const QByteArrayView type(header.constData() + 4, 4);
        // A length beyond what is left after the chunk's 12 fixed bytes ends the walk, so a
        // damaged length never reads past the file.
        if (length > 0x7FFFFFFFu || qint64(length) > size - position - 12)
            return {};
        if (type == "eXIf")
            return file.read(length);
        if (type == "IEND")
            return {};
        position += 12 + qint64(length);
    }
    return {};
}

std::optional<QString> asciiEntry(ExifData *data, ExifIfd ifd, ExifTag tag)
{
    ExifEntry *entry = exif_content_get_entry(data->ifd[ifd], tag);
    // Only ASCII entries with data count; a date stored in any other format reads as absent.
    if (!entry || entry->format != EXIF_FORMAT_ASCII || !entry->data)
        return std::nullopt;
    const auto *text = reinterpret_cast<const char *>(entry->data);
    // strnlen stops at the first NUL inside the entry's size, so a missing terminator never reads
    // past it.
    return QString::fromLatin1(text, qsizetype(strnlen(text, entry->size)));
}

} // namespace

void readExifDates(const QByteArray &block, ImageProperties &properties)
{
    if (block.isEmpty())
        return;
    QByteArray data = block;
    // PNG chunks and some HEIF blocks start straight with the TIFF header; prepending makes every
    // block look like a JPEG APP1 payload to libexif.
    if (!data.startsWith(QByteArrayView(exifHeader, exifHeaderSize)))
        data.prepend(exifHeader, exifHeaderSize);
    std::unique_ptr<ExifData, decltype(&exif_data_unref)> exif(exif_data_new(), &exif_data_unref);
    if (!exif)
        return;
    // Following the specification would "fix" the block by adding the
    // mandatory tags, a DateTime of the current moment among them.
    exif_data_unset_option(exif.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    // Load failures are not checked: each field below is assigned, so a damaged block or absent
    // tag leaves that field empty.
    exif_data_load_data(exif.get(), reinterpret_cast<const unsigned char *>(data.constData()), uint(data.size()));
    properties.exifDateTimeOriginal = asciiEntry(exif.get(), EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL);
    properties.exifDateTimeDigitized = asciiEntry(exif.get(), EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_DIGITIZED);
    properties.tiffDateTime = asciiEntry(exif.get(), EXIF_IFD_0, EXIF_TAG_DATE_TIME);
}

std::optional<ImageProperties> read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // peek leaves the position at zero, so QImageReader and the walkers still start from the
    // file's beginning.
    const QByteArray head = file.peek(64);
    ImageProperties properties;

    if (HeifImage::looksLikeHeif(head)) {
        // Closed because libheif opens the path on its own.
        file.close();
        const std::optional<HeifImage> heif = HeifImage::open(path);
        if (!heif)
            return std::nullopt;
        properties.pixelWidth = heif->storedWidth();
        properties.pixelHeight = heif->storedHeight();
        if (properties.pixelWidth < 1 || properties.pixelHeight < 1)
            return std::nullopt;
        readExifDates(heif->exif(), properties);
        return properties;
    }

    {
        // QImageReader reads the header only; size() is the stored size.
        QImageReader reader(&file);
        const QSize size = reader.size();
        if (!size.isValid() || size.width() < 1 || size.height() < 1)
            return std::nullopt;
        properties.pixelWidth = size.width();
        properties.pixelHeight = size.height();
    }
    // Any other format keeps its size and reports no dates.
    if (head.startsWith(QByteArrayView(pngSignature, pngSignatureSize)))
        readExifDates(pngExifBlock(file), properties);
    else if (head.startsWith("\xFF\xD8"))
        readExifDates(jpegExifBlock(file), properties);
    return properties;
}

} // namespace Lumio::ImageMetadata
