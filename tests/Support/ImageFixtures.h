#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

namespace Lumio::Test {

// One entry of a hand-made TIFF directory. value holds the raw bytes in the
// block's byte order; values longer than four bytes go to the data area.
struct TiffEntry
{
    quint16 tag = 0;
    quint16 type = 0;
    quint32 count = 0;
    QByteArray value;
};

inline constexpr quint16 tiffAscii = 2;
inline constexpr quint16 tiffShort = 3;
inline constexpr quint16 tagDateTime = 0x0132;
inline constexpr quint16 tagDateTimeOriginal = 0x9003;
inline constexpr quint16 tagDateTimeDigitized = 0x9004;

// An ASCII entry with its terminating NUL.
TiffEntry asciiEntry(quint16 tag, const QByteArray &text);

// A little-endian TIFF stream ("II*\0") with ifd0, plus an EXIF directory
// linked from it when exifIfd is not empty.
QByteArray tiffBlock(const QList<TiffEntry> &ifd0, const QList<TiffEntry> &exifIfd);

// TIFF stream with DateTimeOriginal only.
QByteArray exifWithOriginalDate(const QByteArray &dateText);

// The encoded image with the TIFF stream as an APP1 EXIF segment (JPEG) or
// an eXIf chunk (PNG); no metadata when tiff is empty.
QByteArray jpegWithExif(const QImage &image, const QByteArray &tiff, int quality = 90);
QByteArray pngWithExif(const QImage &image, const QByteArray &tiff);

// Pixels that compress badly (seeded noise), for files above a size target.
QImage noiseImage(int width, int height, quint32 seed = 1);

// Encodes a PNG or JPEG file to HEIC with heif-enc, which carries a JPEG's
// EXIF block over. False when heif-enc is missing or fails.
bool heifEncAvailable();
bool makeHeic(const QString &inputImage, const QString &outputHeic);

} // namespace Lumio::Test
