/*
 * Tests for collecting, analysing and titling screenshot files with ScreenshotImporter, and for
 * FileHasher, all working on real files in a QTemporaryDir. The collection tests build trees with
 * hidden entries, symlinks and unsupported files, then compare the results as paths relative to
 * the temporary folder. The analyze tests write images through fixture helpers and check refusal
 * messages, the measured size, the file size, the SHA-256 and the resolved date. The hashing tests
 * compare the streaming hasher with a one-shot QCryptographicHash at sizes around its chunk
 * boundary.
 */
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "Platform/FileStatus.h"
#include "ScreenshotImport/FileHasher.h"
#include "ScreenshotImport/ScreenshotImporter.h"
#include "Support/ImageFixtures.h"
#include "Support/TestFiles.h"
#include "Support/TestMain.h"

using namespace Lumio;
using namespace Lumio::Test;

namespace ScreenshotImporterTests {

namespace {

// A plain white RGB32 image, 64×40 by default, so decoded width and height can be checked against
// known values.
QImage sample(int width = 64, int height = 40)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

QDateTime local(int year, int month, int day, int hour, int minute = 0, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::LocalTime);
}

// Results are absolute paths under a randomly named folder; making them relative lets expected
// lists be written as literals.
QStringList relative(const QTemporaryDir &dir, const QStringList &paths)
{
    QStringList result;
    for (const QString &path : paths)
        result.append(QDir(dir.path()).relativeFilePath(path));
    return result;
}

} // namespace

class TestScreenshotImporter : public QObject
{
    Q_OBJECT

private slots:
    // A hidden file given directly (outside/.g.png) is kept, but hidden entries and symlinks met
    // while walking are skipped; drop/./a.png and drop/one/../a.png collapse into the one
    // drop/a.png; missing.png is in neither list.
    void collectWalksFoldersAndSkipsHiddenAndLinks()
    {
        QTemporaryDir dir;
        const QString drop = dir.filePath(QStringLiteral("drop"));
        for (const char *name : {"drop/a.png", "drop/one/b.JPG", "drop/one/two/c.jpeg", "drop/one/two/three/d.HEIC",
                                 "drop/one/notes.txt", "drop/one/two/three/image.gif", "drop/.hidden.png",
                                 "drop/.secret/e.png", "drop/one/README", "outside/f.png", "outside/.g.png"})
            QVERIFY(writeFile(dir.filePath(QString::fromUtf8(name)), "x"));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("outside/f.png")), dir.filePath(QStringLiteral("drop/link.png"))));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("outside")), dir.filePath(QStringLiteral("drop/linked folder"))));

        const auto collected = ScreenshotImporter::collectFiles(
            {drop, dir.filePath(QStringLiteral("outside/.g.png")), dir.filePath(QStringLiteral("drop/./a.png")),
             dir.filePath(QStringLiteral("drop/one/../a.png")), dir.filePath(QStringLiteral("missing.png"))});

        // Supported files are matched in order, with .g.png ahead of the drop files; the
        // unsupported list is sorted first because its order is not being tested.
        QCOMPARE(relative(dir, collected.supported),
                 (QStringList{QStringLiteral("outside/.g.png"), QStringLiteral("drop/a.png"),
                              QStringLiteral("drop/one/b.JPG"), QStringLiteral("drop/one/two/c.jpeg"),
                              QStringLiteral("drop/one/two/three/d.HEIC")}));
        QStringList unsupported = relative(dir, collected.unsupported);
        unsupported.sort();
        QCOMPARE(unsupported, (QStringList{QStringLiteral("drop/one/README"), QStringLiteral("drop/one/notes.txt"),
                                           QStringLiteral("drop/one/two/three/image.gif")}));
    }

    // The expected order is case-insensitive, with digit runs compared as numbers, so B1, b2, b10
    // rather than b10 before b2; the .dat file is reported as unsupported under its full path.
    void collectSortsLikeAFileBrowser()
    {
        QTemporaryDir dir;
        QStringList given;
        for (const char *name : {"b10.png", "sub/a.png", "B1.png", "b2.png", "a.png", "photo.dat"}) {
            given.append(dir.filePath(QString::fromUtf8(name)));
            QVERIFY(writeFile(given.last(), "x"));
        }
        const auto collected = ScreenshotImporter::collectFiles(given);
        QCOMPARE(relative(dir, collected.supported),
                 (QStringList{QStringLiteral("sub/a.png"), QStringLiteral("a.png"), QStringLiteral("B1.png"),
                              QStringLiteral("b2.png"), QStringLiteral("b10.png")}));
        QCOMPARE(collected.unsupported, QStringList{dir.filePath(QStringLiteral("photo.dat"))});
    }

    // Only the top level is listed: sub/c.png, the hidden file, the text file, the folder named
    // folder.png and the symlink link.png are all left out, and a missing folder gives an empty
    // list.
    void imagesInFolderListsOneLevel()
    {
        QTemporaryDir dir;
        for (const char *name : {"a.png", "B.JPEG", ".hidden.png", "notes.txt", "sub/c.png"})
            QVERIFY(writeFile(dir.filePath(QString::fromUtf8(name)), "x"));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("folder.png"))));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("a.png")), dir.filePath(QStringLiteral("link.png"))));

        QStringList images = relative(dir, ScreenshotImporter::imagesInFolder(dir.path()));
        images.sort();
        QCOMPARE(images, (QStringList{QStringLiteral("B.JPEG"), QStringLiteral("a.png")}));
        QVERIFY(ScreenshotImporter::imagesInFolder(dir.filePath(QStringLiteral("missing"))).isEmpty());
    }

    void analyzeRefuses_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        // Each row pairs a kind of bad input with the exact message analyze must return.
        QTest::newRow("text file named png") << QStringLiteral("x.png") << QStringLiteral("text")
                                             << QStringLiteral("Gambar tidak dapat dibaca.");
        QTest::newRow("folder named png") << QStringLiteral("shots.png") << QStringLiteral("folder")
                                          << QStringLiteral("Bukan file biasa.");
        QTest::newRow("gif") << QStringLiteral("shot.gif") << QStringLiteral("image")
                             << QStringLiteral("Format tidak didukung (hanya PNG, JPEG, HEIC).");
        QTest::newRow("deleted file") << QStringLiteral("gone.png") << QStringLiteral("missing")
                                      << QStringLiteral("File “gone.png” tidak ditemukan.");
    }
    void analyzeRefuses()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        if (kind == QLatin1String("text"))
            QVERIFY(writeFile(path, "not an image"));
        else if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(path));
        else if (kind == QLatin1String("image"))
            QVERIFY(sample().save(path, "GIF") || writeFile(path, pngWithExif(sample(), {})));
        // The bytes are read before and after analysis, so the row also proves that analyze leaves
        // the file unchanged.
        const QByteArray before = readFile(path);

        const auto analysis = ScreenshotImporter::analyze(path, std::nullopt);
        QVERIFY(!analysis);
        QCOMPARE(analysis.error().message, message);
        QCOMPARE(readFile(path), before);
    }

    void analyzeDatesAndMeasures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("exif");
        QTest::addColumn<QString>("period");
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("confirm");
        const QByteArray march13 = exifWithOriginalDate("2025:03:13 09:00:00");
        QTest::newRow("name date against photo date")
            << QStringLiteral("2025-03-14 at 10.15.30.jpg") << march13 << QString() << local(2025, 3, 14, 10, 15, 30)
            << QStringLiteral("filename") << true;
        QTest::newRow("renamed, period's month") << QStringLiteral("03-14_Rapat.jpg") << QByteArray()
                                                 << QStringLiteral("2025-03") << local(2025, 3, 14, 12)
                                                 << QStringLiteral("filename") << false;
        QTest::newRow("renamed, other month") << QStringLiteral("03-14_Rapat.jpg") << QByteArray()
                                              << QStringLiteral("2025-04") << local(2025, 3, 14, 12)
                                              << QStringLiteral("filename") << true;
        QTest::newRow("photo date") << QStringLiteral("IMG.jpg") << march13 << QString() << local(2025, 3, 13, 9)
                                    << QStringLiteral("exif") << false;
        // An all-zero EXIF stamp is refused, so the date falls back to the file's own date; that
        // date is unknown when the row is built, so it is left invalid and filled in at check
        // time.
        QTest::newRow("absurd photo date falls to the file date")
            << QStringLiteral("IMG.jpg") << exifWithOriginalDate("0000:00:00 00:00:00") << QString() << QDateTime()
            << QStringLiteral("fileCreation") << true;
    }
    void analyzeDatesAndMeasures()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, exif);
        QFETCH(QString, period);
        QFETCH(QDateTime, date);
        QFETCH(QString, source);
        QFETCH(bool, confirm);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        const QByteArray content = jpegWithExif(sample(64, 40), exif);
        QVERIFY(writeFile(path, content));

        const auto analysis = ScreenshotImporter::analyze(path, ReportPeriod::fromKey(period));
        // On failure the error message is printed; the conditional reads error() only when
        // analysis is empty.
        QVERIFY2(analysis, qPrintable(analysis ? QString() : analysis.error().message));
        QCOMPARE(analysis->pixelWidth, 64);
        QCOMPARE(analysis->pixelHeight, 40);
        // fileSize must equal the number of bytes written, and hash the lower-case hex SHA-256 of
        // those same bytes.
        QCOMPARE(analysis->fileSize, std::optional<qint64>(content.size()));
        QCOMPARE(analysis->hash, QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex()));
        // Without a date in the name or photo metadata, the file's own date counts.
        const QDateTime expected = date.isValid() ? date : FileStatus::read(path)->creationOrModification();
        QCOMPARE(analysis->dates.date.value_or(QDateTime()), expected);
        QCOMPARE(analysis->dates.source, enumFromString<DateSource>(source));
        QCOMPARE(analysis->dates.needsConfirmation, confirm);
    }

    // Skipped when the HEIC encoder is not installed; the HEIC is made from a JPEG carrying an
    // EXIF original date, so a date with source exif shows the metadata survived conversion and
    // was read.
    void analyzeReadsHeic()
    {
        if (!heifEncAvailable())
            QSKIP("heif-enc is not installed");
        QTemporaryDir dir;
        const QString jpeg = dir.filePath(QStringLiteral("in.jpg"));
        QVERIFY(writeFile(jpeg, jpegWithExif(sample(64, 40), exifWithOriginalDate("2025:03:13 09:00:00"))));
        const QString heic = dir.filePath(QStringLiteral("IMG_0001.HEIC"));
        QVERIFY(makeHeic(jpeg, heic));
        const auto analysis = ScreenshotImporter::analyze(heic, std::nullopt);
        QVERIFY(analysis);
        QCOMPARE(analysis->pixelWidth, 64);
        QCOMPARE(analysis->pixelHeight, 40);
        QCOMPARE(analysis->dates.date.value_or(QDateTime()), local(2025, 3, 13, 9));
        QCOMPARE(analysis->dates.source, std::optional(DateSource::exif));
    }

    void titleFromRenamedFilename_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        // The title is the text after the MM-DD_ prefix and before the last dot; dots inside it
        // stay, and spaces, tabs, U+00A0 and U+202F are trimmed from both ends, but a line break
        // is kept.
        QTest::newRow("renamed") << QStringLiteral("03-14_Rapat Koordinasi Tim.png") << QStringLiteral("Rapat Koordinasi Tim");
        QTest::newRow("dots in the title") << QStringLiteral("03-14_Rapat v1.2.jpg") << QStringLiteral("Rapat v1.2");
        QTest::newRow("no extension") << QStringLiteral("03-14_Rapat") << QStringLiteral("Rapat");
        QTest::newRow("blanks trimmed") << QStringLiteral("03-14_ \t\u00A0Rapat\u202F .png") << QStringLiteral("Rapat");
        QTest::newRow("line break kept") << QStringLiteral("03-14_Rapat\n.png") << QStringLiteral("Rapat\n");
        // An empty or blank title gives nothing, as does a name failing the prefix rules
        // (one-digit month, month 13).
        QTest::newRow("empty title") << QStringLiteral("03-14_.png") << QString();
        QTest::newRow("blank title") << QStringLiteral("03-14_   .jpg") << QString();
        QTest::newRow("one-digit month") << QStringLiteral("3-14_Rapat.png") << QString();
        QTest::newRow("month 13") << QStringLiteral("13-14_Rapat.png") << QString();
    }
    void titleFromRenamedFilename()
    {
        QFETCH(QString, name);
        QFETCH(QString, title);
        QCOMPARE(ScreenshotImporter::titleFromRenamedFilename(name).value_or(QString()), title);
    }

    void hashStreamsWholeFile_data()
    {
        QTest::addColumn<qint64>("size");
        // The sizes straddle FileHasher::chunkSize: nothing, one byte, exactly one chunk, and
        // three chunks plus 17 bytes, so a final partial chunk must be read.
        QTest::newRow("empty") << qint64(0);
        QTest::newRow("one byte") << qint64(1);
        QTest::newRow("exactly one chunk") << FileHasher::chunkSize;
        QTest::newRow("three chunks and a bit") << 3 * FileHasher::chunkSize + 17;
    }
    void hashStreamsWholeFile()
    {
        QFETCH(qint64, size);
        QTemporaryDir dir;
        QByteArray content(size, Qt::Uninitialized);
        // Each byte is set to (i * 7919) % 251, so the content is deterministic and not all one
        // value.
        for (qint64 i = 0; i < size; ++i)
            content[i] = char((i * 7919) % 251);
        const QString path = dir.filePath(QStringLiteral("file.bin"));
        QVERIFY(writeFile(path, content));
        const auto hash = FileHasher::sha256(path);
        QVERIFY(hash);
        QCOMPARE(hash.value(), QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex()));
        // A SHA-256 digest is 32 bytes, which is 64 hex characters.
        QCOMPARE(hash->size(), 64);
        if (size == 0)
            QCOMPARE(hash.value(), QStringLiteral("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
    }

    void hashOfMissingFileFails()
    {
        QTemporaryDir dir;
        const auto hash = FileHasher::sha256(dir.filePath(QStringLiteral("gone.png")));
        QVERIFY(!hash);
        // A missing file yields an error with ErrorCode::NotFound rather than a hash.
        QCOMPARE(hash.error().code, ErrorCode::NotFound);
    }
};

LUMIO_TEST_GUILESS_MAIN(TestScreenshotImporter)

} // namespace ScreenshotImporterTests
#include "TestScreenshotImporter.moc"
