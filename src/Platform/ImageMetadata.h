#pragma once

#include <optional>

#include <QByteArray>
#include <QString>

namespace Lumio {

// What the intake needs to know about the first image of a file, read without
// decoding its pixels.
struct ImageProperties
{
    // Size as stored, before any orientation is applied.
    int pixelWidth = 0;
    int pixelHeight = 0;
    // Date texts of the photo metadata ("yyyy:MM:dd HH:mm:ss"), each present
    // only when the file stores it as text.
    std::optional<QString> exifDateTimeOriginal;
    std::optional<QString> exifDateTimeDigitized;
    std::optional<QString> tiffDateTime;

    friend bool operator==(const ImageProperties &, const ImageProperties &) = default;
};

// Reads image properties: sizes with QImageReader or libheif, EXIF with
// libexif from a JPEG APP1 segment, a PNG eXIf chunk or a HEIF Exif item.
namespace ImageMetadata {

// Nothing when the file cannot be opened or holds no readable image. Missing
// or broken EXIF only leaves the date texts out.
std::optional<ImageProperties> read(const QString &path);

// Fills the date texts of properties from an EXIF block: "Exif\0\0" and a
// TIFF stream, or the TIFF stream alone. Malformed blocks add nothing.
void readExifDates(const QByteArray &block, ImageProperties &properties);

} // namespace ImageMetadata

} // namespace Lumio
