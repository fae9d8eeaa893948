/*
 * Checks the ZIP writer in three ways: the exact bytes of a tiny archive, read-back by the unzip
 * tool and Python's zipfile module, and behaviour when input is refused or writing fails.
 * ZipWriter is used either step by step, through add and finish, or in one call, through write to
 * a QIODevice or writeFile to a path via a FileOps object. FailDevice and FullDiskFileOps cut
 * output off after a chosen number of bytes. The file tests then use visibleAndHidden to check
 * that no partial or temporary file remains and that any older archive is left unchanged.
 */
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include "ArchiveCheck.h"
#include "LocalLog/CRC32.h"
#include "LocalLog/ZipWriter.h"
#include "Support/FullDiskFileOps.h"
#include "Support/TestFiles.h"
#include "Support/TestMain.h"

using namespace Lumio;
using namespace Lumio::Test;
using namespace Qt::StringLiterals;

using Files = QList<ZipWriter::File>;
// Registers the file list type so QFETCH can carry it between the _data functions and the test
// slots.
Q_DECLARE_METATYPE(Files)

namespace ZipWriterTests {

namespace {

// Lists an archive as Python's zipfile reads it, contents included.
const char *const ListScript = R"(
import sys, zipfile, json, base64
with zipfile.ZipFile(sys.argv[1]) as z:
    entries = []
    for i in z.infolist():
        entries.append(dict(name=i.filename, size=i.file_size, compressed=i.compress_size, crc=i.CRC,
                            method=i.compress_type, utf8=bool(i.flag_bits & 0x800), date=list(i.date_time),
                            data=base64.b64encode(z.read(i)).decode()))
    print(json.dumps(dict(bad=z.testzip(), entries=entries)))
)";

// A device that takes limit bytes and then fails, as a full disk does.
class FailDevice : public QIODevice
{
public:
    // The device opens itself write-only, so writers can use it at once.
    explicit FailDevice(qint64 limit) : m_limit(limit) { open(QIODevice::WriteOnly); }
    // Collects exactly the bytes accepted, never more than the limit.
    QByteArray written;

protected:
    qint64 readData(char *, qint64) override { return -1; }
    // A write that would pass the limit is cut short and reports only the bytes that fit; every
    // later write returns -1 with an error string, so both short writes and hard failures are
    // exercised. For example, with limit 10 a 30-byte write stores 10 and returns 10, and the next
    // write fails.
    qint64 writeData(const char *data, qint64 length) override
    {
        const qint64 room = std::min(length, m_limit - written.size());
        if (room <= 0) {
            setErrorString(u"No space left on device"_s);
            return -1;
        }
        written.append(data, room);
        return room;
    }

private:
    qint64 m_limit;
};


// Builds a QDateTime in the local time zone, since no zone is given.
QDateTime at(int year, int month, int day, int hour, int minute, int second)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

Files manyFiles(int count)
{
    Files files;
    for (int n = 0; n < count; ++n)
        files.append({u"berkas/%1.txt"_s.arg(n, 4, 10, QChar(u'0')), QByteArray("baris\n").repeated(n % 7),
                      at(2026, 1 + n % 12, 1 + n % 28, n % 24, n % 60, n % 60)});
    return files;
}

Files sampleFiles()
{
    // Since 37 and 256 share no factor, each byte value from 0 to 255 appears in the 1000 bytes.
    QByteArray binary;
    for (int n = 0; n < 1000; ++n)
        binary.append(char((n * 37) % 256));
    return {
        {u"ringkasan.txt"_s, "Laporan bulan Maret\n", at(2026, 3, 31, 17, 45, 10)},
        {u"Pengeluaran – Rapat Ibu Sri.txt"_s, "Rp 150.000\n", at(2026, 3, 2, 8, 0, 0)},
        {u"catatan/Jum’at Sélasa 😀.txt"_s, QByteArray(), at(2026, 3, 6, 11, 12, 14)},
        {u"📸/tangkapan layar 👩‍💻.png"_s, binary, at(2026, 3, 7, 23, 59, 58)},
    };
}

// Entries with no modification time, some with empty contents.
Files emptyFiles()
{
    return {
        {u"kosong.txt"_s, QByteArray(), QDateTime()},
        {u"log/isi.log"_s, "satu baris\n", QDateTime()},
        {u"log/kosong juga.log"_s, QByteArray(), QDateTime()},
    };
}

// Mirrors the conversion the writer is expected to make. No time becomes 1980-01-01 00:00:00;
// other times are converted to local time, and odd seconds round down because DOS time stores
// seconds in two-second steps. It does not clamp years, so callers pass it only in-range dates.
QJsonArray dosDate(const QDateTime &modified)
{
    if (!modified.isValid())
        return {1980, 1, 1, 0, 0, 0};
    const QDateTime local = modified.toLocalTime();
    return {local.date().year(), local.date().month(), local.date().day(), local.time().hour(),
            local.time().minute(), local.time().second() / 2 * 2};
}

// Any refused add or failed finish yields an empty array, so callers check that the result is
// non-empty before comparing.
QByteArray inMemory(const Files &files)
{
    ZipWriter zip;
    for (const auto &file : files) {
        if (!zip.add(file.name, file.data, file.modified))
            return {};
    }
    auto archive = zip.finish();
    return archive ? archive.value() : QByteArray();
}

// Hidden entries are included so that a leftover temporary file would show up.
QStringList visibleAndHidden(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

class TestZipWriter : public QObject
{
    Q_OBJECT

    FileOps m_fileOps;

private slots:
    void singleEntryLayout()
    {
        ZipWriter zip;
        QVERIFY(zip.add(u"a.txt"_s, u"hello"_s));
        const auto archive = zip.finish();
        QVERIFY(archive);
        // The expected bytes follow the ZIP order: local header, name and stored data, central
        // directory record, the name again, then the end record.
        const QByteArray expected = QByteArray::fromHex("504b0304" "1400" "0008" "0000" "0000" "2100" "86a61036"
                                                        "05000000" "05000000" "0500" "0000")
            + "a.txthello"
            + QByteArray::fromHex("504b0102" "1403" "1400" "0008" "0000" "0000" "2100" "86a61036" "05000000"
                                  "05000000" "0500" "0000" "0000" "0000" "0000" "0000a481" "00000000")
            + "a.txt"
            + QByteArray::fromHex("504b0506" "0000" "0000" "0100" "0100" "33000000" "28000000" "0000");
        // Comparing space-separated hex shows exactly which byte differs on failure.
        QCOMPARE(archive.value().toHex(' '), expected.toHex(' '));
    }

    void entriesRecordOffsetsAndByteLengths()
    {
        ZipWriter zip;
        QVERIFY(zip.add(u"kosong"_s, QByteArray()));
        QVERIFY(zip.add(u"Sélasa 😀"_s, u"isi"_s));
        const QList<ZipWriter::Entry> entries = zip.entries();
        QCOMPARE(entries.size(), 2);
        // An empty entry has CRC 0 and size 0, and the first entry starts at offset 0.
        QCOMPARE(entries[0].crc, 0U);
        QCOMPARE(entries[0].size, 0U);
        QCOMPARE(entries[0].offset, 0U);
        QCOMPARE(entries[1].name, u"Sélasa 😀"_s.toUtf8());
        // The second entry starts right after the first's 30-byte local header and the 6-byte name
        // "kosong"; no data follows an empty entry.
        QCOMPARE(entries[1].offset, quint32(30 + 6));
        const QByteArray archive = zip.finish().value();
        // The name length field counts UTF-8 bytes, not characters.
        QCOMPARE(qFromLittleEndian<quint16>(archive.constData() + entries[1].offset + 26), quint16(12));
        // The 12 bytes are S, é as two bytes, "lasa", a space and the emoji as four bytes; they
        // begin right after the 30-byte local header.
        QCOMPARE(archive.mid(entries[1].offset + 30, 12), u"Sélasa 😀"_s.toUtf8());
    }

    void sameInputSameBytes()
    {
        const Files files = sampleFiles() + emptyFiles();
        // Building twice from the same list must give identical bytes, so nothing run-dependent,
        // such as the current time, may enter the archive.
        const QByteArray first = inMemory(files);
        QVERIFY(!first.isEmpty());
        QCOMPARE(inMemory(files), first);

        // Streaming gives exactly what the in-memory writer gives.
        QBuffer buffer;
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        QVERIFY(ZipWriter::write(buffer, files));
        QCOMPARE(buffer.data(), first);
    }

    void readBackByTools_data()
    {
        QTest::addColumn<Files>("files");
        // 2000 entries with varied dates and some empty files; the empty list checks that a
        // zero-entry archive still opens in Python.
        QTest::newRow("2000 entries") << manyFiles(2000);
        QTest::newRow("empty files") << emptyFiles();
        QTest::newRow("non-ASCII names and binary data") << sampleFiles();
        QTest::newRow("no entries") << Files();
    }
    void readBackByTools()
    {
        QFETCH(Files, files);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"diagnostik.zip"_s);
        const auto written = ZipWriter::writeFile(m_fileOps, path, files, FileKind::personal);
        QVERIFY2(written, qPrintable(written ? QString() : written.error().detail));

        // unzip warns about an empty archive (exit code 1) and lists nothing.
        if (!files.isEmpty()) {
            // unzip -t checks each entry's CRC; on failure only the last 2000 bytes of output are
            // shown.
            const ToolRun test = runTool(u"unzip"_s, {u"-t"_s, path});
            QVERIFY2(test.exitCode == 0, test.output.right(2000).constData());
            QVERIFY(test.output.contains("No errors detected"));
            const ToolRun list = runTool(u"unzip"_s, {u"-l"_s, path});
            QCOMPARE(list.exitCode, 0);
            const QString listing = QString::fromUtf8(list.output);
            // unzip -l ends with a count line; "%1 file" matches both singular and plural.
            QVERIFY2(listing.contains(u"%1 file"_s.arg(files.size())), qPrintable(listing.right(300)));
            for (const auto &file : std::as_const(files))
                QVERIFY2(listing.contains(file.name), qPrintable(file.name));

            // Extracted files keep their names, contents and a usable mode.
            const QString out = dir.filePath(u"isi"_s);
            QCOMPARE(runTool(u"unzip"_s, {u"-q"_s, u"-d"_s, out, path}).exitCode, 0);
            for (const auto &file : std::as_const(files)) {
                // Names with folders extract into subfolders under out.
                const QString extracted = out + u'/' + file.name;
                QCOMPARE(readFile(extracted), file.data);
                // Checks the permission bits that the writer records for each entry.
                QCOMPARE(unixMode(extracted), 0644);
            }
        }

        // Python runs even for the empty archive, where it must report zero entries.
        const QJsonObject read = runPython(ListScript, {path}).object();
        QVERIFY(read.value(u"bad"_s).isNull());
        const QJsonArray entries = read.value(u"entries"_s).toArray();
        QCOMPARE(entries.size(), files.size());
        for (qsizetype n = 0; n < files.size(); ++n) {
            const QJsonObject entry = entries.at(n).toObject();
            const auto &file = files.at(n);
            QCOMPARE(entry.value(u"name"_s).toString(), file.name);
            QCOMPARE(entry.value(u"size"_s).toInteger(), file.data.size());
            // Compressed size equal to size, together with method 0, means entries are stored, not
            // deflated.
            QCOMPARE(entry.value(u"compressed"_s).toInteger(), file.data.size());
            QCOMPARE(entry.value(u"method"_s).toInt(), 0);
            // The UTF-8 flag (bit 11) must be set so that non-ASCII names read back correctly.
            QCOMPARE(entry.value(u"utf8"_s).toBool(), true);
            QCOMPARE(entry.value(u"crc"_s).toInteger(), qint64(CRC32::checksum(file.data)));
            QCOMPARE(entry.value(u"date"_s).toArray(), dosDate(file.modified));
            QCOMPARE(QByteArray::fromBase64(entry.value(u"data"_s).toString().toLatin1()), file.data);
        }
    }

    void modificationTimes_data()
    {
        QTest::addColumn<QDateTime>("modified");
        QTest::addColumn<QJsonArray>("expected");
        // No time gives the earliest DOS date.
        QTest::newRow("none") << QDateTime() << QJsonArray{1980, 1, 1, 0, 0, 0};
        QTest::newRow("even second") << at(2026, 3, 14, 9, 30, 42) << QJsonArray{2026, 3, 14, 9, 30, 42};
        QTest::newRow("odd second goes down") << at(2026, 3, 14, 9, 30, 43) << QJsonArray{2026, 3, 14, 9, 30, 42};
        // The expected values assume a local zone seven hours ahead of UTC: 20:00 UTC on 31
        // December becomes 03:00 on 1 January.
        QTest::newRow("UTC stored as local time")
            << QDateTime(QDate(2026, 12, 31), QTime(20, 0), Qt::UTC) << QJsonArray{2027, 1, 1, 3, 0, 0};
        // Dates outside the DOS range are clamped to its first or last representable moment, and
        // the latest is 2107-12-31 23:59:58.
        QTest::newRow("before 1980") << at(1975, 6, 1, 12, 0, 0) << QJsonArray{1980, 1, 1, 0, 0, 0};
        QTest::newRow("after 2107") << at(2150, 6, 1, 12, 0, 0) << QJsonArray{2107, 12, 31, 23, 59, 58};
    }
    void modificationTimes()
    {
        QFETCH(QDateTime, modified);
        QFETCH(QJsonArray, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"waktu.zip"_s);
        QVERIFY(ZipWriter::writeFile(m_fileOps, path, {{u"a.txt"_s, "a", modified}}, FileKind::personal));
        const QJsonArray entries = runPython(ListScript, {path}).object().value(u"entries"_s).toArray();
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.at(0).toObject().value(u"date"_s).toArray(), expected);
    }

    void refusesUnsafeNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << QString();
        // Each name here must be refused: empty, absolute, leaving the archive root through "..",
        // a backslash separator, an embedded NUL, or a duplicate of the first entry.
        QTest::newRow("absolute") << u"/etc/cron.d/job"_s;
        QTest::newRow("parent folder") << u"../luar.txt"_s;
        QTest::newRow("parent inside") << u"log/../../luar.txt"_s;
        QTest::newRow("backslash") << u"log\\luar.txt"_s;
        QTest::newRow("NUL") << (u"a"_s + QChar(0) + u"b.txt"_s);
        QTest::newRow("duplicate") << u"ringkasan.txt"_s;
    }
    void refusesUnsafeNames()
    {
        QFETCH(QString, name);
        const Files files{{u"ringkasan.txt"_s, "isi", QDateTime()}, {name, "jahat", QDateTime()}};

        ZipWriter zip;
        QVERIFY(zip.add(files[0].name, files[0].data));
        const auto added = zip.add(name, files[1].data);
        // A refused add returns an error and leaves the entry list as it was.
        QVERIFY(!added);
        QCOMPARE(added.error().code, ErrorCode::InvalidInput);
        QCOMPARE(zip.entries().size(), 1);

        // The whole-archive write checks before writing anything.
        QBuffer buffer;
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        const auto written = ZipWriter::write(buffer, files);
        QVERIFY(!written);
        QCOMPARE(written.error().code, ErrorCode::InvalidInput);
        // The buffer stays empty even though the first file is valid.
        QVERIFY(buffer.data().isEmpty());
    }

    void formatLimits()
    {
        ZipWriter longNames;
        // 0xFFFF bytes is the most the 16-bit name-length field holds; one byte more is refused.
        QVERIFY(longNames.add(QString(0xFFFF, u'n'), QByteArray("a")));
        const auto tooLong = longNames.add(QString(0x10000, u'm'), QByteArray("b"));
        QVERIFY(!tooLong);
        QCOMPARE(tooLong.error().code, ErrorCode::InvalidInput);
        // Two-byte letters: 32,768 of them make 65,536 bytes.
        QVERIFY(!longNames.add(QString(0x8000, u'é'), QByteArray("c")));

        ZipWriter many;
        // 65,535 entries fill the 16-bit entry count.
        for (int n = 0; n < 0xFFFF; ++n)
            QVERIFY(many.add(QString::number(n), QByteArray()));
        // The name "65535" is not yet used, since names run from 0 to 65534, so the refusal comes
        // from the count, not from a duplicate.
        const auto oneMore = many.add(u"65535"_s, QByteArray());
        QVERIFY(!oneMore);
        QCOMPARE(oneMore.error().code, ErrorCode::InvalidInput);
        // finish still succeeds after a refused add.
        const auto archive = many.finish();
        QVERIFY(archive);
        // With no comment written, the end-of-central-directory record is the last 22 bytes, and
        // its total entry count sits at offset 10.
        const char *end = archive.value().constData() + archive.value().size() - 22;
        QCOMPARE(qFromLittleEndian<quint32>(end), 0x06054B50U);
        QCOMPARE(qFromLittleEndian<quint16>(end + 10), quint16(0xFFFF));
    }

    void failingDeviceReportsFailure_data()
    {
        QTest::addColumn<qint64>("limit");
        // total is the full size of the sample archive, so the limits below cut output at
        // different stages.
        const qint64 total = inMemory(sampleFiles()).size();
        QTest::newRow("nothing fits") << qint64(0);
        QTest::newRow("inside the first header") << qint64(10);
        QTest::newRow("inside the data") << qint64(200);
        QTest::newRow("inside the central directory") << total - 40;
        // One byte short checks that a failure in the very last write is still reported.
        QTest::newRow("one byte short") << total - 1;
    }
    void failingDeviceReportsFailure()
    {
        QFETCH(qint64, limit);
        FailDevice device(limit);
        const auto written = ZipWriter::write(device, sampleFiles());
        QVERIFY(!written);
        QCOMPARE(written.error().code, ErrorCode::Io);
        QVERIFY(device.written.size() <= limit);
    }

    void failedFileWriteLeavesNothing_data()
    {
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<bool>("oldFile");
        QTest::newRow("fails at once") << qint64(0) << false;
        QTest::newRow("fails midway") << qint64(500) << false;
        QTest::newRow("fails midway, old archive there") << qint64(500) << true;
        // The limit falls one byte short of the complete archive.
        QTest::newRow("last byte missing, old archive there") << qint64(inMemory(sampleFiles()).size() - 1) << true;
    }
    void failedFileWriteLeavesNothing()
    {
        QFETCH(qint64, limit);
        QFETCH(bool, oldFile);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"diagnostik.zip"_s);
        // oldFile puts a previous archive at the path, to check that it is kept when the new write
        // fails.
        if (oldFile)
            QVERIFY(writeFile(path, "arsip lama"));
        // Built with the same kind of byte limit as FailDevice above.
        FullDiskFileOps full(limit);
        const auto written = ZipWriter::writeFile(full, path, sampleFiles(), FileKind::personal);
        QVERIFY(!written);
        QCOMPARE(written.error().code, ErrorCode::Io);
        // The folder then holds only the old archive, or nothing, and never a partial or temporary
        // file.
        QCOMPARE(visibleAndHidden(dir.path()), oldFile ? QStringList{u"diagnostik.zip"_s} : QStringList());
        if (oldFile)
            QCOMPARE(readFile(path), QByteArray("arsip lama"));
    }

    void refusedInputLeavesOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"diagnostik.zip"_s);
        QVERIFY(writeFile(path, "arsip lama"));
        // A refused name must fail before any file is created, so the folder still holds only the
        // old archive with its old contents.
        const auto written = ZipWriter::writeFile(m_fileOps, path, {{u"../luar.txt"_s, "x", QDateTime()}},
                                                  FileKind::personal);
        QVERIFY(!written);
        QCOMPARE(written.error().code, ErrorCode::InvalidInput);
        QCOMPARE(visibleAndHidden(dir.path()), QStringList{u"diagnostik.zip"_s});
        QCOMPARE(readFile(path), QByteArray("arsip lama"));
    }

    void fileWriteReplacesWithMode()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"diagnostik.zip"_s);
        QVERIFY(writeFile(path, "arsip lama"));
        QVERIFY(ZipWriter::writeFile(m_fileOps, path, sampleFiles(), FileKind::personal));
        // The existing file is replaced by exactly the bytes the in-memory writer produces.
        QCOMPARE(readFile(path), inMemory(sampleFiles()));
        // FileKind::personal gives mode 0600, which only the owner can read and write.
        QCOMPARE(unixMode(path), 0600);
        QCOMPARE(visibleAndHidden(dir.path()), QStringList{u"diagnostik.zip"_s});

        // A missing parent folder is reported as an Io error, not as InvalidInput.
        const auto missingFolder = ZipWriter::writeFile(m_fileOps, dir.filePath(u"tidak-ada/arsip.zip"_s), sampleFiles(),
                                                        FileKind::personal);
        QVERIFY(!missingFolder);
        QCOMPARE(missingFolder.error().code, ErrorCode::Io);
    }
};

LUMIO_TEST_GUILESS_MAIN(TestZipWriter)

} // namespace ZipWriterTests
#include "TestZipWriter.moc"
