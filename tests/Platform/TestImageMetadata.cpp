/*
 * Tests ImageMetadata::read and readExifDates by building small images with chosen EXIF blocks,
 * wrapping them as JPEG, PNG or HEIC in a temporary folder, and reading them back. Each _data
 * function supplies rows, and the slot of the same name fetches them and checks pixel size and the
 * three date fields. A damaged EXIF block must still give an image, only without dates. A damaged
 * container or a missing file must give no result at all. Randomly mutated blocks must never yield
 * a date longer than their input.
 */
#include <QTemporaryDir>
#include <QTest>

#include "Platform/ImageMetadata.h"
#include "Support/ImageFixtures.h"
#include "Support/RandomInputs.h"
#include "Support/TestFiles.h"
#include "Support/TestMain.h"

using namespace Lumio;
using namespace Lumio::Test;

namespace ImageMetadataTests {

namespace {

// Every size check below compares against these 48 by 30 pixels.
QImage sample()
{
    QImage image(48, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return image;
}

// Each directory here is 18 bytes: a 2-byte count, one 12-byte entry and a 4-byte next offset. So
// 8 + 18 gives the 26 of the EXIF pointer, and 26 + 18 gives the 44 where the 20-byte text, 19
// characters and a terminating zero, begins.
QByteArray bigEndianOriginalDate()
{
    // "MM\0*", IFD0 at 8 with one entry: the EXIF pointer to 26; the EXIF
    // directory holds DateTimeOriginal, its text at 44.
    QByteArray tiff("MM\0*\0\0\0\x08", 8);
    tiff += QByteArray("\0\x01\x87\x69\0\x04\0\0\0\x01\0\0\0\x1a\0\0\0\0", 18);
    tiff += QByteArray("\0\x01\x90\x03\0\x02\0\0\0\x14\0\0\0\x2c\0\0\0\0", 18);
    tiff += QByteArray("2025:03:04 21:41:07\0", 20);
    return tiff;
}

} // namespace

class TestImageMetadata : public QObject
{
    Q_OBJECT

private slots:
    // The TIFF date comes from the first directory's DateTime, and the other two from the EXIF
    // directory.
    void readsSizeAndDates_data()
    {
        QTest::addColumn<QString>("container");
        QTest::addColumn<QByteArray>("tiff");
        QTest::addColumn<QString>("original");
        QTest::addColumn<QString>("digitized");
        QTest::addColumn<QString>("tiffDate");

        const QByteArray all = tiffBlock({asciiEntry(tagDateTime, "2025:03:06 08:00:00")},
                                         {asciiEntry(tagDateTimeOriginal, "2025:03:04 21:41:07"),
                                          asciiEntry(tagDateTimeDigitized, "2025:03:05 10:00:00")});
        // DateTimeOriginal is stored as a SHORT instead of text, so the reader must skip that one
        // entry yet still take the digitized date beside it.
        const QByteArray dateAsNumber = tiffBlock(
            {}, {TiffEntry{tagDateTimeOriginal, tiffShort, 1, QByteArray("\x07\x00", 2)},
                 asciiEntry(tagDateTimeDigitized, "2025:03:05 10:00:00")});
        for (const char *container : {"jpeg", "png", "heic"}) {
            const QByteArray name(container);
            // With no block, all three dates are expected empty.
            QTest::newRow(name + " without metadata") << QString::fromLatin1(container) << QByteArray() << QString() << QString() << QString();
            QTest::newRow(name + " with all three dates")
                << QString::fromLatin1(container) << all << QStringLiteral("2025:03:04 21:41:07") << QStringLiteral("2025:03:05 10:00:00")
                << QStringLiteral("2025:03:06 08:00:00");
        }
        QTest::newRow("jpeg big-endian block") << QStringLiteral("jpeg") << bigEndianOriginalDate()
                                               << QStringLiteral("2025:03:04 21:41:07") << QString() << QString();
        QTest::newRow("png date stored as a number is passed over")
            << QStringLiteral("png") << dateAsNumber << QString() << QStringLiteral("2025:03:05 10:00:00") << QString();
    }
    void readsSizeAndDates()
    {
        QFETCH(QString, container);
        QFETCH(QByteArray, tiff);
        QFETCH(QString, original);
        QFETCH(QString, digitized);
        QFETCH(QString, tiffDate);

        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("shot.") + container);
        if (container == QLatin1String("png")) {
            QVERIFY(writeFile(path, pngWithExif(sample(), tiff)));
        } else if (container == QLatin1String("jpeg")) {
            QVERIFY(writeFile(path, jpegWithExif(sample(), tiff)));
        } else {
            // HEIC rows are made by converting a JPEG with the external heif-enc tool, so they
            // depend on its presence.
            if (!heifEncAvailable())
                QSKIP("heif-enc is not installed");
            const QString jpeg = dir.filePath(QStringLiteral("input.jpg"));
            QVERIFY(writeFile(jpeg, jpegWithExif(sample(), tiff)));
            QVERIFY(makeHeic(jpeg, path));
        }

        const std::optional<ImageProperties> properties = ImageMetadata::read(path);
        QVERIFY(properties);
        QCOMPARE(properties->pixelWidth, 48);
        QCOMPARE(properties->pixelHeight, 30);
        // value_or(QString()) lets an absent date match an empty expected string.
        QCOMPARE(properties->exifDateTimeOriginal.value_or(QString()), original);
        QCOMPARE(properties->exifDateTimeDigitized.value_or(QString()), digitized);
        QCOMPARE(properties->tiffDateTime.value_or(QString()), tiffDate);
    }

    void brokenExifGivesNoDate_data()
    {
        QTest::addColumn<QByteArray>("tiff");

        const QByteArray valid = exifWithOriginalDate("2025:03:04 21:41:07");
        QTest::newRow("header only") << QByteArray("II*\0", 4);
        // The first 20 bytes of a valid block end partway through a directory entry.
        QTest::newRow("truncated in the directory") << valid.left(20);
        QTest::newRow("random bytes") << QByteArray::fromHex("00ff13a7c4e1029988776655443322110fedcba9");
        // The first directory offset points far past this 40-byte block.
        QTest::newRow("first directory beyond the end") << QByteArray("II*\0\xff\xff\xff\x7f", 8) + QByteArray(32, '\0');
        QByteArray hugeCount = tiffBlock({asciiEntry(0x010F, "Maker")}, {});
        // Overwrites two bytes at offset 8 with 0xFFFF, so the first directory claims 65535
        // entries in a block far too short for them.
        hugeCount.replace(8, 2, QByteArray("\xff\xff", 2));
        QTest::newRow("65535 entries announced") << hugeCount;
        // A count near 2^31 with an offset past the end must be rejected rather than read or
        // allocated.
        QTest::newRow("text far beyond the end")
            << tiffBlock({}, {TiffEntry{tagDateTimeOriginal, tiffAscii, 0x7FFFFFF0u, QByteArray("\xf0\xff\xff\x0f", 4)}});
        // Tag 0x8769, the EXIF pointer, aims back at offset 8, so following it blindly would loop
        // over the same directory.
        QTest::newRow("exif directory pointing back at the first")
            << tiffBlock({TiffEntry{0x8769, 4, 1, QByteArray("\x08\0\0\0", 4)}}, {});
    }
    void brokenExifGivesNoDate()
    {
        QFETCH(QByteArray, tiff);
        QTemporaryDir dir;
        // Each damaged block is tried in both JPEG and PNG, and a width of 48 shows the image is
        // still read while its dates are dropped.
        for (const bool png : {false, true}) {
            const QString path = dir.filePath(png ? QStringLiteral("shot.png") : QStringLiteral("shot.jpg"));
            QVERIFY(writeFile(path, png ? pngWithExif(sample(), tiff) : jpegWithExif(sample(), tiff)));
            const std::optional<ImageProperties> properties = ImageMetadata::read(path);
            QVERIFY(properties);
            QCOMPARE(properties->pixelWidth, 48);
            QVERIFY(!properties->exifDateTimeOriginal);
            QVERIFY(!properties->exifDateTimeDigitized);
            QVERIFY(!properties->tiffDateTime);
        }
    }

    void brokenContainersAreNotImages_data()
    {
        QTest::addColumn<QByteArray>("content");
        const QByteArray png = pngWithExif(sample(), {});
        const QByteArray jpeg = jpegWithExif(sample(), {});
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text") << QByteArray("not an image at all\n");
        QTest::newRow("png signature only") << png.left(8);
        QTest::newRow("png cut inside the header chunk") << png.left(20);
        QTest::newRow("jpeg start marker only") << jpeg.left(2);
        // A lone 24-byte ftyp box naming the heic brand, with none of the boxes that would hold
        // the image.
        QTest::newRow("heif brand without boxes") << QByteArray("\0\0\0\x18" "ftypheic\0\0\0\0mif1heic", 24);
    }
    void brokenContainersAreNotImages()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("broken.png"));
        QVERIFY(writeFile(path, content));
        // Every one of these contents must make read return an empty optional.
        QVERIFY(!ImageMetadata::read(path));
    }

    void missingFileIsNotAnImage()
    {
        QTemporaryDir dir;
        // The file is never created, so nothing exists at this path.
        QVERIFY(!ImageMetadata::read(dir.filePath(QStringLiteral("gone.jpg"))));
    }

    // Any metadata block reads to dates or to nothing, within its bounds.
    void randomMetadataBlocks()
    {
        // The seeds are two valid blocks, one of each byte order. The dictionary offers the EXIF
        // pointer and DateTimeOriginal tags, all-ones and all-zero words, and both headers, so
        // mutations land on offsets, tags and byte order.
        RandomInputs inputs;
        inputs.name = QStringLiteral("exif");
        inputs.seeds = {bigEndianOriginalDate(),
                        tiffBlock({asciiEntry(0x0132, "2025:03:06 08:00:00")}, {asciiEntry(0x9003, "2025:03:04 21:41:07")})};
        inputs.dictionary = {QByteArray("\x87\x69", 2), QByteArray("\x90\x03", 2), QByteArray("\xff\xff\xff\xff", 4),
                             QByteArray("\0\0\0\0", 4), "II*\0", "MM\0*"};
        QVERIFY(inputs.run([](const QByteArray &input) {
            ImageProperties properties;
            ImageMetadata::readExifDates(input, properties);
            for (const auto &date : {properties.exifDateTimeOriginal, properties.exifDateTimeDigitized, properties.tiffDateTime})
                QVERIFY(!date || date->size() <= input.size());
        }) > 100);
    }
};

LUMIO_TEST_GUILESS_MAIN(TestImageMetadata)

} // namespace ImageMetadataTests
#include "TestImageMetadata.moc"
