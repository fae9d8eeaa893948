/*
 * Tests the thumbnail helpers: the text keys under which thumbnails are cached, a cache bounded
 * both by entry count and by bytes that evicts the least recently used entry, and the decoder that
 * reads an image file scaled to fit a box. The key tests are data-driven, and each row gives a
 * size, a scale and the exact key expected. The cache tests fill the cache past a limit and check
 * which keys survive. The decoding tests first write a real image file into a temporary directory
 * and then decode it back.
 */
#include <QTest>

#include <QBuffer>
#include <QImageWriter>
#include <QTemporaryDir>

#include "Support/TestMain.h"
#include "Theme/ThumbnailCache.h"
#include "Theme/ThumbnailDecoder.h"
#include "Theme/ThumbnailKey.h"

using namespace Lumio;

namespace ThumbnailsTests {

namespace {

// Solid RGB32 image at four bytes per pixel, so a w×h image takes 4·w·h bytes; the byte-limit test
// relies on that arithmetic.
QImage filled(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return image;
}

} // namespace

class TestThumbnails : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cacheKeys_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QString>("expected");
        // The width 96.7 becomes 96, not 97, because the size is truncated, so 96.2 and 96.8 share
        // one key; the scale always prints with a decimal, so 2 gives 2.0 while 1.25 keeps both
        // digits.
        QTest::newRow("fraction cut off") << QSizeF(96.7, 72) << 2.0 << QStringLiteral("K|96x72@2.0");
        QTest::newRow("96.2 shares with 96.8") << QSizeF(96.2, 72.9) << 2.0 << QStringLiteral("K|96x72@2.0");
        QTest::newRow("scale 1") << QSizeF(96, 72) << 1.0 << QStringLiteral("K|96x72@1.0");
        QTest::newRow("scale 1.5") << QSizeF(96, 72) << 1.5 << QStringLiteral("K|96x72@1.5");
        QTest::newRow("scale 1.25") << QSizeF(10, 10) << 1.25 << QStringLiteral("K|10x10@1.25");
        QTest::newRow("not finite counts 0") << QSizeF(qInf(), -3) << 1.0 << QStringLiteral("K|0x0@1.0");
    }
    void cacheKeys()
    {
        QFETCH(QSizeF, size);
        QFETCH(double, scale);
        QFETCH(QString, expected);
        QCOMPARE(thumbnailCacheKey(QStringLiteral("K"), size, scale), expected);
    }

    void identityLeavesTheScaleOut()
    {
        // The parts are joined with no separator and the width 120.9 is truncated to 120; unlike
        // the cache key, no scale appears.
        QCOMPARE(thumbnailIdentity(QStringLiteral("id"), QStringLiteral("/a/b.png"), QSizeF(120.9, 80)),
                 QStringLiteral("id/a/b.png120x80"));
    }

    void cacheKeepsTheMostRecentWithinCount()
    {
        // Count limit 3 with a 1 GiB byte limit, so only the count can evict in this test.
        ThumbnailCache cache(3, 1LL << 30);
        for (int i = 0; i < 3; ++i)
            cache.insert(QString::number(i), filled(4, 4));
        // find marks the entry as used, so 1 becomes the oldest and is the one evicted when 3
        // arrives.
        QVERIFY(!cache.find(QStringLiteral("0")).isNull()); // 0 is now the most recent
        cache.insert(QStringLiteral("3"), filled(4, 4));
        QCOMPARE(cache.count(), 3);
        QVERIFY(cache.contains(QStringLiteral("0")));
        QVERIFY(!cache.contains(QStringLiteral("1")));
        QVERIFY(cache.find(QStringLiteral("1")).isNull());
    }

    void cacheIsBoundedByBytes()
    {
        const QImage big = filled(1000, 1000); // 4 MB
        // Byte limit 10,000,000 and a count limit that never binds: two 4,000,000-byte images fit
        // (8,000,000), a third would reach 12,000,000, so each insert past the second evicts the
        // oldest, leaving 8 and 9.
        ThumbnailCache cache(400, 10LL * 1000 * 1000);
        for (int i = 0; i < 10; ++i)
            cache.insert(QString::number(i), big);
        QCOMPARE(cache.count(), 2);
        QVERIFY(cache.bytes() <= cache.byteLimit());
        QVERIFY(cache.contains(QStringLiteral("9")) && cache.contains(QStringLiteral("8")));

        cache.insert(QStringLiteral("8"), filled(10, 10)); // replacing frees the old bytes
        // Expected total is 4,000,000 for image 9 plus 400 for the 10×10 image now stored under 8.
        QCOMPARE(cache.bytes(), big.sizeInBytes() + filled(10, 10).sizeInBytes());
        // 2000×2000 takes 16,000,000 bytes, over the whole 10,000,000 budget, so it is refused and
        // the two held entries stay.
        cache.insert(QStringLiteral("huge"), filled(2000, 2000)); // larger than the whole budget
        QVERIFY(!cache.contains(QStringLiteral("huge")));
        QCOMPARE(cache.count(), 2);
        cache.insert(QStringLiteral("null"), QImage());
        QVERIFY(!cache.contains(QStringLiteral("null")));
    }

    void decoding_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QSize>("source");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<QSize>("expected");
        // 2880×1800 into 240×240 is limited by width, a factor of 1/12, giving height 150; the
        // tall row is limited by height, 600×1200 to 100×200; an image already inside the box is
        // not enlarged.
        QTest::newRow("jpeg wide") << QByteArray("jpg") << QSize(2880, 1800) << QSize(240, 240) << QSize(240, 150);
        QTest::newRow("png tall") << QByteArray("png") << QSize(600, 1200) << QSize(200, 200) << QSize(100, 200);
        QTest::newRow("small stays") << QByteArray("png") << QSize(50, 40) << QSize(200, 200) << QSize(50, 40);
    }
    void decoding()
    {
        QFETCH(QByteArray, format);
        QFETCH(QSize, source);
        QFETCH(QSize, box);
        QFETCH(QSize, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("shot.") + QString::fromLatin1(format));
        QVERIFY(filled(source.width(), source.height()).save(path, format.constData()));
        const QImage thumbnail = decodeThumbnail(path, box);
        QCOMPARE(thumbnail.size(), expected);
        // An empty box yields a null image rather than a zero-sized one.
        QVERIFY(decodeThumbnail(path, QSize()).isNull());
    }

    void unreadableFilesGiveNothing()
    {
        QTemporaryDir dir;
        // A missing file and a file of non-image bytes with a .png name both decode to a null
        // image.
        QVERIFY(decodeThumbnail(dir.filePath(QStringLiteral("missing.png")), QSize(100, 100)).isNull());
        QFile junk(dir.filePath(QStringLiteral("junk.png")));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("not an image at all");
        junk.close();
        QVERIFY(decodeThumbnail(junk.fileName(), QSize(100, 100)).isNull());
    }
};

LUMIO_TEST_GUILESS_MAIN(TestThumbnails)

} // namespace ThumbnailsTests
#include "TestThumbnails.moc"
