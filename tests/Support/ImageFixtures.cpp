/*
 * Builds byte-exact image files with EXIF metadata: tiffBlock lays out a little-endian TIFF stream
 * from entries through directory, and jpegWithExif or pngWithExif splice that stream into an image
 * Qt encoded. Offsets in the stream count from the TIFF header, so directory takes its own start,
 * and tiffBlock patches the EXIF pointer once the first directory's size is known. noiseImage and
 * makeHeic supply large and HEIC inputs.
 */
#include "Support/ImageFixtures.h"

#include <QBuffer>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>

namespace Lumio::Test {

namespace {

// Low byte first, matching the "II" order tiffBlock declares: 0x1234 becomes 34 12.
void put16(QByteArray &out, quint16 value)
{
    out.append(char(value & 0xFF));
    out.append(char(value >> 8));
}

void put32(QByteArray &out, quint32 value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.append(char((value >> shift) & 0xFF));
}

// High byte first, as PNG stores chunk lengths and CRCs.
void putBig32(QByteArray &out, quint32 value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(char((value >> shift) & 0xFF));
}

// The CRC each PNG chunk ends with, computed bit by bit: it starts from all ones and is inverted
// at the end.
quint32 crc32(const QByteArray &data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : data) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

// Writes one directory at offset start; long values follow it.
QByteArray directory(const QList<TiffEntry> &entries, quint32 start)
{
    QByteArray head;
    QByteArray data;
    // The data area follows the count (2 bytes), twelve bytes per entry and the next-directory
    // link (4): one entry at start 8 gives 26.
    const quint32 dataStart = start + 2 + 12 * quint32(entries.size()) + 4;
    put16(head, quint16(entries.size()));
    for (const TiffEntry &entry : entries) {
        put16(head, entry.tag);
        put16(head, entry.type);
        put32(head, entry.count);
        if (entry.value.size() <= 4) {
            // A value of up to four bytes sits in the entry itself, padded with NULs on the right.
            head.append(entry.value.leftJustified(4, '\0'));
        } else {
            put32(head, dataStart + quint32(data.size()));
            data.append(entry.value);
            // Keeps each value in the data area at an even offset.
            if (data.size() % 2)
                data.append('\0');
        }
    }
    put32(head, 0);
    return head + data;
}

QByteArray encoded(const QImage &image, const char *format, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

} // namespace

TiffEntry asciiEntry(quint16 tag, const QByteArray &text)
{
    // count includes the NUL, so a 19-byte text gives count 20 and a 20-byte value, which goes to
    // the data area.
    return {tag, tiffAscii, quint32(text.size() + 1), text + '\0'};
}

QByteArray tiffBlock(const QList<TiffEntry> &ifd0, const QList<TiffEntry> &exifIfd)
{
    QList<TiffEntry> first = ifd0;
    if (!exifIfd.isEmpty()) {
        // The pointer value is patched once the first directory's size is known.
        first.append({0x8769, 4, 1, QByteArray(4, '\0')});
    }
    QByteArray tiff("II*\0", 4);
    put32(tiff, 8);
    QByteArray firstDirectory = directory(first, 8);
    if (!exifIfd.isEmpty()) {
        // The EXIF directory follows the first directly: with no ifd0 entries the first is 2 + 12
        // + 4 = 18 bytes, so exifStart is 26.
        const quint32 exifStart = 8 + quint32(firstDirectory.size());
        QByteArray offset;
        put32(offset, exifStart);
        // The pointer entry is the last one of the first directory.
        const qsizetype at = 2 + 12 * (first.size() - 1) + 8;
        // The last entry starts at 2 + 12 × (n − 1) and its value field 8 bytes later; in the
        // example above that is byte 10.
        firstDirectory.replace(at, 4, offset);
        tiff += firstDirectory + directory(exifIfd, exifStart);
    } else {
        tiff += firstDirectory;
    }
    return tiff;
}

QByteArray exifWithOriginalDate(const QByteArray &dateText)
{
    return tiffBlock({}, {asciiEntry(tagDateTimeOriginal, dateText)});
}

QByteArray jpegWithExif(const QImage &image, const QByteArray &tiff, int quality)
{
    QByteArray jpeg = encoded(image, "JPEG", quality);
    if (tiff.isEmpty())
        return jpeg;
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xFF\xE1", 2);
    // The length field counts its own two bytes and the payload but not the FF E1 marker.
    const int length = int(payload.size()) + 2;
    segment.append(char(length >> 8));
    segment.append(char(length & 0xFF));
    segment.append(payload);
    // Right after the two-byte start-of-image marker, before everything Qt wrote.
    jpeg.insert(2, segment);
    return jpeg;
}

QByteArray pngWithExif(const QImage &image, const QByteArray &tiff)
{
    QByteArray png = encoded(image, "PNG", -1);
    if (tiff.isEmpty())
        return png;
    QByteArray chunk;
    // The length covers the TIFF data only; the CRC below covers type and data.
    putBig32(chunk, quint32(tiff.size()));
    const QByteArray typed = QByteArray("eXIf") + tiff;
    chunk.append(typed);
    putBig32(chunk, crc32(typed));
    // After the signature (8 bytes) and the IHDR chunk (25 bytes).
    png.insert(33, chunk);
    return png;
}

QImage noiseImage(int width, int height, quint32 seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = 0xFF000000u | (random.generate() & 0xFFFFFFu);
    }
    return image;
}

bool heifEncAvailable()
{
    return !QStandardPaths::findExecutable(QStringLiteral("heif-enc")).isEmpty();
}

bool makeHeic(const QString &inputImage, const QString &outputHeic)
{
    if (!heifEncAvailable())
        return false;
    QProcess process;
    process.start(QStringLiteral("heif-enc"), {inputImage, QStringLiteral("-o"), outputHeic});
    // Also false when the tool cannot start or runs past 60 seconds, as waitForFinished then
    // returns false.
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace Lumio::Test
