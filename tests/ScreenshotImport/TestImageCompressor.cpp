/*
 * Exercises ImageCompressor's import path. copyForImport either copies a file no larger than the
 * target byte for byte, or re-encodes it as JPEG into the month folder; either way it leaves the
 * source as it was, keeps its modification time and takes a free name. compressedJPEG is tested on
 * its own for the quality it picks, the pixel-size floor it shrinks to, colours across pixel
 * formats and EXIF orientation. Helpers build fixed-quality JPEGs, a PNG whose header claims huge
 * dimensions, and a FileOps whose final rename always fails, so failed or refused imports can be
 * checked to leave the month folder empty.
 */
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

#include "LocalLog/CRC32.h"
#include "OCR/OcrImageLoader.h"
#include "Platform/FileOps.h"
#include "ScreenshotImport/ImageCompressor.h"
#include "Support/ImageFixtures.h"
#include "Support/TestFiles.h"
#include "Support/TestMain.h"

using namespace Lumio;
using namespace Lumio::Test;

namespace ImageCompressorTests {

namespace {

// The final no-replace rename fails, as when another writer takes the name
// between our check and our write.
class LosingRaceFileOps : public FileOps
{
public:
    // Every call reports AlreadyExists whatever the source is, so any import that ends in
    // renameNoReplace fails at its very last step.
    Result<void> renameNoReplace(const QString &, const QString &to) override
    {
        return makeError(ErrorCode::AlreadyExists, QStringLiteral("File “%1” sudah ada.").arg(QFileInfo(to).fileName()),
                         QStringLiteral("taken by test"));
    }
};

QStringList everything(const QString &folder)
{
    // Hidden and system entries are listed too, so a leftover dot-named file would still show up.
    // Sorting by name lets results be compared as plain lists.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray jpegAt(const QImage &image, int quality)
{
    // The image is encoded at a fixed quality into memory. The quality test expects
    // compressedJPEG's bytes to equal this output exactly for the chosen quality.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", quality);
    return bytes;
}

// A PNG whose header claims width x height RGB pixels, with one tiny block
// of data: what a decompression bomb shows a reader before it decodes.
QByteArray pngClaiming(quint32 width, quint32 height)
{
    // Each chunk is written as a 4-byte big-endian length of the data, then the type and the data,
    // then the CRC32 of type plus data.
    const auto chunk = [](const QByteArray &type, const QByteArray &data) {
        QByteArray out;
        const auto big = [&out](quint32 value) {
            // Shifts of 24, 16, 8 and 0 write the value most significant byte first.
            for (int shift = 24; shift >= 0; shift -= 8)
                out.append(char((value >> shift) & 0xFF));
        };
        big(quint32(data.size()));
        out += type + data;
        big(CRC32::checksum(type + data));
        return out;
    };
    QByteArray header;
    // Width and then height, each as four big-endian bytes, open the IHDR data.
    for (const quint32 value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            header.append(char((value >> shift) & 0xFF));
    header += QByteArray("\x08\x02\x00\x00\x00", 5);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header)
        + chunk("IDAT", QByteArray("\x78\x9c\x63\x00\x00\x00\x01\x00\x01", 9)) + chunk("IEND", {});
}

void setModified(const QString &path, const QDateTime &when)
{
    QFile file(path);
    // On failure QVERIFY returns only from this void helper. The failure is still recorded for the
    // running test, but the caller carries on.
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(when, QFileDevice::FileModificationTime));
}

// EXIF orientation 6: the stored pixels are shown turned 90 degrees clockwise.
QByteArray rotatedQuarterTurn()
{
    return tiffBlock({TiffEntry{0x0112, tiffShort, 1, QByteArray("\x06\x00", 2)}}, {});
}

// The date is stored as local time, so it compares directly with QFileInfo::lastModified, which
// reports local time.
const QDateTime oldDate(QDate(2024, 5, 6), QTime(7, 8, 9), Qt::LocalTime);

} // namespace

class TestImageCompressor : public QObject
{
    Q_OBJECT

private slots:
    void smallFilesAreCopiedAsTheyAre_data()
    {
        // Both rows expect a plain copy: the file is 1 byte under the target or exactly at it. The
        // fallback is twice the file size, so it plays no part.
        QTest::addColumn<qint64>("extraTarget");
        QTest::newRow("below the target") << qint64(1);
        QTest::newRow("exactly the target") << qint64(0);
    }
    void smallFilesAreCopiedAsTheyAre()
    {
        QFETCH(qint64, extraTarget);
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("Shot.PNG"));
        const QByteArray content = pngWithExif(noiseImage(60, 40), exifWithOriginalDate("2025:03:13 09:00:00"));
        QVERIFY(writeFile(source, content));
        setModified(source, oldDate);
        const QString month = dir.filePath(QStringLiteral("03.Maret"));
        QVERIFY(QDir().mkpath(month));

        FileOps ops;
        const auto output =
            ImageCompressor::copyForImport(source, month, content.size() + extraTarget, content.size() * 2, ops);
        QVERIFY(output);
        // A copy keeps the exact name, upper-case extension included, and has all three flags
        // false.
        QCOMPARE(output.value(), (ImageCompressor::Output{QDir(month).filePath(QStringLiteral("Shot.PNG")), false, false, false}));
        QCOMPARE(readFile(output->path), content);
        // The copy carries the source's modification time, not the time it was written.
        QCOMPARE(QFileInfo(output->path).lastModified(), oldDate);
        // Exactly one entry, so no temporary or extra file is left next to the copy.
        QCOMPARE(everything(month), QStringList{QStringLiteral("Shot.PNG")});
    }

    void largeImagesBecomeJpeg()
    {
        QTemporaryDir dir;
        // A noisy screenshot with a transparent band at the top.
        QImage image = noiseImage(900, 600).convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgba(0, 0, 0, 0));
        const QString source = dir.filePath(QStringLiteral("a.b.png"));
        QVERIFY(image.save(source, "PNG"));
        setModified(source, oldDate);
        const QByteArray original = readFile(source);
        const QString month = dir.filePath(QStringLiteral("month"));
        QVERIFY(QDir().mkpath(month));

        FileOps ops;
        // No JPEG of 900 x 600 noise fits in 100 bytes, while 100 MB is ample. So the test expects
        // a compressed result that is over the target but within the fallback.
        const auto output = ImageCompressor::copyForImport(source, month, 100, 100'000'000, ops);
        QVERIFY(output);
        // Only the last suffix changes: a.b.png becomes a.b.jpg.
        QCOMPARE(output->path, QDir(month).filePath(QStringLiteral("a.b.jpg")));
        QVERIFY(output->compressed);
        QVERIFY(output->exceedsTarget);
        QVERIFY(!output->exceedsFallback);
        QCOMPARE(readFile(source), original);
        QCOMPARE(QFileInfo(output->path).lastModified(), oldDate);
        QVERIFY(QFileInfo(output->path).size() < original.size());

        QImageReader reader(output->path);
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        const QImage copy = reader.read();
        QCOMPARE(copy.size(), image.size());
        // Row 50 lies in the transparent band. JPEG has no alpha, and the test expects that band
        // to come out near white rather than taking the zeroed colour channels as black.
        const QColor top = copy.pixelColor(450, 50);
        QVERIFY2(top.red() > 245 && top.green() > 245 && top.blue() > 245, qPrintable(top.name()));
        QCOMPARE(everything(month), QStringList{QStringLiteral("a.b.jpg")});
    }

    void pixelFormatsKeepTheirColours_data()
    {
        QTest::addColumn<int>("format");
        QTest::newRow("palette") << int(QImage::Format_Indexed8);
        QTest::newRow("16 bits per channel") << int(QImage::Format_RGBX64);
        QTest::newRow("16 bits with alpha") << int(QImage::Format_RGBA64);
    }
    void pixelFormatsKeepTheirColours()
    {
        QFETCH(int, format);
        QTemporaryDir dir;
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(qRgb(200, 30, 30));
        for (int y = 0; y < image.height(); ++y)
            for (int x = 200; x < image.width(); ++x)
                image.setPixel(x, y, qRgb(30, 30, 200));
        const auto target = QImage::Format(format);
        // Indexed8 needs an explicit colour table; these two colours are the only ones in the
        // image, so the palette is exact.
        image = target == QImage::Format_Indexed8 ? image.convertToFormat(target, {qRgb(200, 30, 30), qRgb(30, 30, 200)})
                                                  : image.convertToFormat(target);
        const QString source = dir.filePath(QStringLiteral("shot.png"));
        QVERIFY(image.save(source, "PNG"));
        // The PNG must read back in the tested format, or the row would test some other format
        // after conversion.
        QCOMPARE(QImageReader(source).read().format(), target);

        // A 1-byte target forces re-encoding. Only colours are checked afterwards, so the size
        // reached doesn't matter.
        const auto compressed = ImageCompressor::compressedJPEG(source, 1, 100'000'000);
        QVERIFY(compressed);
        QImage copy;
        QVERIFY(copy.loadFromData(compressed->jpeg, "JPEG"));
        const QColor left = copy.pixelColor(100, 150);
        const QColor right = copy.pixelColor(300, 150);
        // The limits leave about 30 levels of room on each side of the 200 and 30 channel values
        // for JPEG error.
        QVERIFY2(left.red() > 170 && left.blue() < 70, qPrintable(left.name()));
        QVERIFY2(right.blue() > 170 && right.red() < 70, qPrintable(right.name()));
    }

    void qualityLadderPicksTheRightEncoding_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<int>("expectedQuality");
        QTest::addColumn<bool>("withinTarget");
        QTest::addColumn<bool>("withinFallback");
        // Each row names the limit that is set to a real encoded size; the limit left unset stays
        // at 1 byte.
        QTest::newRow("first encoding within the target") << QStringLiteral("target at 85") << 85 << true << true;
        QTest::newRow("first quality within the target") << QStringLiteral("target at 70") << 70 << true << true;
        QTest::newRow("best quality within the fallback") << QStringLiteral("fallback at 78") << 78 << false << true;
        QTest::newRow("smallest when nothing fits") << QStringLiteral("nothing") << 60 << false << false;
    }
    void qualityLadderPicksTheRightEncoding()
    {
        QFETCH(QString, rule);
        QFETCH(int, expectedQuality);
        QFETCH(bool, withinTarget);
        QFETCH(bool, withinFallback);
        QTemporaryDir dir;
        // 1400 pixels wide: below the 1600-pixel floor, so one pass only.
        const QImage image = noiseImage(1400, 900);
        const QString source = dir.filePath(QStringLiteral("shot.png"));
        QVERIFY(image.save(source, "PNG"));
        QMap<int, qint64> sizes;
        // These are reference sizes at each quality the test expects to be tried. The strict
        // ordering check guards the rows, which assume each lower quality is smaller.
        for (const int quality : {85, 78, 70, 64, 60})
            sizes[quality] = jpegAt(image, quality).size();
        QVERIFY(sizes[85] > sizes[78] && sizes[78] > sizes[70] && sizes[70] > sizes[64] && sizes[64] > sizes[60]);

        // No encoding fits in 1 byte, so a limit left at 1 rules itself out. For example, with the
        // fallback at sizes[78], nothing meets the target and 85 is over the fallback, so 78 is
        // the best quality that fits. With both limits at 1, the smallest encoding, 60, is
        // expected.
        qint64 target = 1;
        qint64 fallback = 1;
        if (rule == QLatin1String("target at 85"))
            target = sizes[85];
        else if (rule == QLatin1String("target at 70"))
            target = sizes[70];
        else if (rule == QLatin1String("fallback at 78"))
            fallback = sizes[78];

        const auto compressed = ImageCompressor::compressedJPEG(source, target, fallback);
        QVERIFY(compressed);
        // Byte equality with jpegAt means the expected output is the unscaled image encoded by Qt
        // at that quality.
        QCOMPARE(compressed->jpeg, jpegAt(image, expectedQuality));
        QCOMPARE(compressed->withinTarget, withinTarget);
        QCOMPARE(compressed->withinFallback, withinFallback);
    }

    void shrinksNoFurtherThanTheFloor_data()
    {
        QTest::addColumn<QString>("container");
        QTest::addColumn<QSize>("expected");
        // The longer side is expected to stop at 1600 pixels with the aspect ratio kept. 2000 x
        // 300 becomes 1600 x 240, since 300 × 1600 / 2000 = 240. The rotated JPEG is upright at
        // 300 x 2000 and so becomes 240 x 1600.
        QTest::newRow("png") << QStringLiteral("png") << QSize(1600, 240);
        QTest::newRow("jpeg") << QStringLiteral("jpeg") << QSize(1600, 240);
        QTest::newRow("jpeg turned a quarter") << QStringLiteral("rotated jpeg") << QSize(240, 1600);
        QTest::newRow("heic") << QStringLiteral("heic") << QSize(1600, 240);
    }
    void shrinksNoFurtherThanTheFloor()
    {
        QFETCH(QString, container);
        QFETCH(QSize, expected);
        QTemporaryDir dir;
        const QImage image = noiseImage(2000, 300);
        QString source = dir.filePath(QStringLiteral("wide.png"));
        QVERIFY(image.save(source, "PNG"));
        if (container == QLatin1String("jpeg") || container == QLatin1String("rotated jpeg")) {
            source = dir.filePath(QStringLiteral("wide.jpg"));
            // The plain JPEG row gets no TIFF block; the rotated row gets the orientation-6 block.
            const QByteArray tiff = container == QLatin1String("jpeg") ? QByteArray() : rotatedQuarterTurn();
            QVERIFY(writeFile(source, jpegWithExif(image, tiff, 95)));
        } else if (container == QLatin1String("heic")) {
            if (!heifEncAvailable())
                QSKIP("heif-enc is not installed");
            const QString png = source;
            source = dir.filePath(QStringLiteral("wide.heic"));
            QVERIFY(makeHeic(png, source));
        }
        // Nothing fits: the smallest encoding, from the last pass, wins.
        const auto compressed = ImageCompressor::compressedJPEG(source, 1, 1);
        QVERIFY(compressed);
        QVERIFY(!compressed->withinFallback);
        QImage smallest;
        QVERIFY(smallest.loadFromData(compressed->jpeg, "JPEG"));
        QCOMPARE(smallest.size(), expected);
    }

    void jpegOrientationIsApplied()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("photo.jpg"));
        QVERIFY(writeFile(source, jpegWithExif(noiseImage(300, 200), rotatedQuarterTurn(), 95)));
        const QString month = dir.filePath(QStringLiteral("month"));
        // A file already named photo.jpg in the month folder makes the import take photo (2).jpg.
        QVERIFY(writeFile(QDir(month).filePath(QStringLiteral("photo.jpg")), "taken"));
        FileOps ops;
        // A 1000-byte target forces re-encoding even for a 300 x 200 image.
        const auto output = ImageCompressor::copyForImport(source, month, 1000, 100'000'000, ops);
        QVERIFY(output);
        QCOMPARE(output->path, QDir(month).filePath(QStringLiteral("photo (2).jpg")));
        QImageReader reader(output->path);
        // With auto-transform off, the reader reports the stored size. 200 x 300 from a 300 x 200
        // source shows the pixels themselves were turned in the written file.
        reader.setAutoTransform(false);
        QCOMPARE(reader.size(), QSize(200, 300));
    }

    void namesNeverCollide_data()
    {
        QTest::addColumn<QString>("sourceName");
        QTest::addColumn<bool>("large");
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("expected");
        // A compressed import is checked against .jpg names and a plain copy against .png names.
        // Numbering starts at (2) and moves past numbers already taken.
        QTest::newRow("compressed next to shot.jpg")
            << QStringLiteral("shot.png") << true << QStringList{QStringLiteral("shot.jpg")} << QStringLiteral("shot (2).jpg");
        QTest::newRow("compressed, 2 taken too")
            << QStringLiteral("shot.png") << true << QStringList{QStringLiteral("shot.jpg"), QStringLiteral("shot (2).jpg")}
            << QStringLiteral("shot (3).jpg");
        QTest::newRow("copy next to shot.png")
            << QStringLiteral("shot.png") << false << QStringList{QStringLiteral("shot.png")} << QStringLiteral("shot (2).png");
        // A folder holding the name counts as taken, just like a file.
        QTest::newRow("copy, name held by a folder")
            << QStringLiteral("shot.png") << false << QStringList{QStringLiteral("shot.png/")} << QStringLiteral("shot (2).png");
    }
    void namesNeverCollide()
    {
        QFETCH(QString, sourceName);
        QFETCH(bool, large);
        QFETCH(QStringList, existing);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString source = dir.filePath(sourceName);
        QVERIFY(noiseImage(300, 200).save(source, "PNG"));
        const QString month = dir.filePath(QStringLiteral("month"));
        for (const QString &name : existing) {
            // A trailing slash marks an entry to create as a folder rather than a file.
            if (name.endsWith(QLatin1Char('/')))
                QVERIFY(QDir().mkpath(QDir(month).filePath(name)));
            else
                QVERIFY(writeFile(QDir(month).filePath(name), "taken"));
        }
        FileOps ops;
        // 1000 bytes is below the PNG of 300 x 200 noise, which forces compression; 100 MB lets
        // the file be copied as it is.
        const qint64 target = large ? 1000 : 100'000'000;
        const auto output = ImageCompressor::copyForImport(source, month, target, target, ops);
        QVERIFY(output);
        QCOMPARE(output->path, QDir(month).filePath(expected));
        // Every pre-existing file still holds "taken", so no import overwrote one.
        for (const QString &name : existing) {
            if (!name.endsWith(QLatin1Char('/')))
                QCOMPARE(readFile(QDir(month).filePath(name)), QByteArray("taken"));
        }
    }

    void failedWriteLeavesNothing_data()
    {
        QTest::addColumn<bool>("large");
        QTest::newRow("compressed write") << true;
        QTest::newRow("plain copy") << false;
    }
    void failedWriteLeavesNothing()
    {
        QFETCH(bool, large);
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("shot.png"));
        QVERIFY(noiseImage(300, 200).save(source, "PNG"));
        const QString month = dir.filePath(QStringLiteral("month"));
        QVERIFY(QDir().mkpath(month));
        LosingRaceFileOps ops;
        const qint64 target = large ? 1000 : 100'000'000;
        // Both the compressed write and the plain copy end in the refused rename. The empty
        // listing shows nothing written before that rename is left behind.
        const auto output = ImageCompressor::copyForImport(source, month, target, target, ops);
        QVERIFY(!output);
        QCOMPARE(output.error().code, ErrorCode::AlreadyExists);
        QCOMPARE(everything(month), QStringList());
    }

    // A genuine scrolling capture takes more memory decoded than Qt allows by
    // default; it is read. A header claiming far more is refused without
    // taking the memory, for reading and for import.
    void tallScreenshotsAndDecompressionBombs_data()
    {
        QTest::addColumn<bool>("bomb");
        QTest::newRow("tall scrolling capture") << false;
        QTest::newRow("60000 x 60000 claim") << true;
    }
    void tallScreenshotsAndDecompressionBombs()
    {
        QFETCH(bool, bomb);
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("scroll.png"));
        if (bomb) {
            // 60000 x 60000 RGB pixels at three bytes each would claim about 10.8 GB decoded,
            // while the file itself is only a few dozen bytes.
            QVERIFY(writeFile(source, pngClaiming(60000, 60000)));
        } else {
            // 1440 x 25000 at four bytes a pixel is 36 million pixels, about 144 MB decoded.
            QImage tall(1440, 25000, QImage::Format_RGB32);
            tall.fill(Qt::white);
            for (int y = 0; y < tall.height(); y += 40)
                for (int x = 20; x < 700; ++x)
                    tall.setPixel(x, y, qRgb(20, 20, 20));
            QVERIFY(tall.save(source, "PNG"));
        }
        const auto pixels = OcrImageLoader::load(source);
        if (!bomb) {
            QVERIFY(pixels);
            QCOMPARE(pixels->size(), QSize(1440, 25000));
            // The tall capture only has to load. The import side is checked only for the claiming
            // header.
            return;
        }
        QVERIFY(!pixels);
        const QString month = dir.filePath(QStringLiteral("month"));
        QVERIFY(QDir().mkpath(month));
        FileOps ops;
        // A 10-byte target sends the import to decoding, which must fail on the header instead of
        // falling back to a copy.
        QVERIFY(!ImageCompressor::copyForImport(source, month, 10, 100'000'000, ops));
        QCOMPARE(everything(month), QStringList());
    }

    void unreadableSources_data()
    {
        QTest::addColumn<bool>("large");
        QTest::newRow("above the target fails") << true;
        QTest::newRow("below the target is copied") << false;
    }
    void unreadableSources()
    {
        QFETCH(bool, large);
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("shot.png"));
        // The file holds 5000 bytes of text under a .png name, so it cannot be decoded as an
        // image.
        const QByteArray text(5000, 'x');
        QVERIFY(writeFile(source, text));
        const QString month = dir.filePath(QStringLiteral("month"));
        QVERIFY(QDir().mkpath(month));
        FileOps ops;
        // The 1000-byte target forces a decode that fails with the given message. The 10000-byte
        // target lets the 5000-byte file be copied without ever being decoded.
        const qint64 target = large ? 1000 : 10000;
        const auto output = ImageCompressor::copyForImport(source, month, target, target, ops);
        if (large) {
            QVERIFY(!output);
            QCOMPARE(output.error().message, QStringLiteral("Gambar tidak dapat dibaca untuk dikompres."));
            QCOMPARE(everything(month), QStringList());
        } else {
            QVERIFY(output);
            QCOMPARE(readFile(output->path), text);
        }
        // A source that does not exist fails too.
        QVERIFY(!ImageCompressor::copyForImport(dir.filePath(QStringLiteral("gone.png")), month, 1, 1, ops));
    }

    void heicIsDecodedWithLibheif()
    {
        if (!heifEncAvailable())
            QSKIP("heif-enc is not installed");
        QTemporaryDir dir;
        QImage image(320, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        // The left half is blue and the right half white, so a turn or a mirror would show in the
        // sampled pixels as well as in the size.
        for (int x = 0; x < 160; ++x)
            for (int y = 0; y < 200; ++y)
                image.setPixel(x, y, qRgb(0, 0, 255));
        // heif-enc keeps the EXIF block, orientation 6 included, but adds no
        // rotation of its own: the decoded HEIC is upright as it is and the
        // EXIF orientation must not turn it a second time.
        const QString jpeg = dir.filePath(QStringLiteral("in.jpg"));
        QVERIFY(writeFile(jpeg, jpegWithExif(image, rotatedQuarterTurn(), 95)));
        const QString source = dir.filePath(QStringLiteral("IMG_0001.HEIC"));
        QVERIFY(makeHeic(jpeg, source));
        const QString month = dir.filePath(QStringLiteral("month"));
        QVERIFY(QDir().mkpath(month));
        FileOps ops;
        const auto output = ImageCompressor::copyForImport(source, month, 100, 100'000'000, ops);
        QVERIFY(output);
        // Only the extension changes to .jpg; the upper-case base name stays.
        QCOMPARE(output->path, QDir(month).filePath(QStringLiteral("IMG_0001.jpg")));
        const QImage copy(output->path);
        // 320 x 200, not 200 x 320, shows the orientation tag was not applied on top of the
        // decoded image.
        QCOMPARE(copy.size(), QSize(320, 200));
        QVERIFY(copy.pixelColor(40, 100).blue() > 200 && copy.pixelColor(40, 100).red() < 60);
        QVERIFY(copy.pixelColor(280, 100).red() > 200);
    }
};

LUMIO_TEST_GUILESS_MAIN(TestImageCompressor)

} // namespace ImageCompressorTests
#include "TestImageCompressor.moc"
