/*
 * Checks `ActivityStore`, which saves the activity records as one JSON envelope and loads them
 * back. It covers round trips, the exact bytes and file modes it writes, schema-version rules, and
 * how damaged files or other entries in the record file's place are handled. Failure injection
 * comes from `FileOps` and `QIODevice` subclasses, so no real full disk is needed. Many tests hold
 * the quick reader, `decode`, to the same verdicts and records as the tree reader, `decodeTree`,
 * from fixed rows to random bytes. A crash test kills the `SaveLoopHelper` process mid-save and
 * checks that the file is always one whole list. `StoreFixture` gives each test its own temporary
 * folder and a clock fixed at one moment.
 */
#include <sys/stat.h>

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include "Support/TestMain.h"
#include "Utils/JsonWriter.h"
#include "Persistence/ActivityStore.h"
#include "Platform/FileOps.h"
#include "SaveLoop.h"
#include "Support/FakeClock.h"
#include "Support/FullDiskFileOps.h"
#include "Support/RandomInputs.h"
#include "Support/SampleRecords.h"
#include "Support/TestFiles.h"

using namespace Lumio;
using namespace Lumio::Test;
using namespace Qt::StringLiterals;

namespace ActivityStoreTests {

namespace {

// One minimal record, holding only an id and an original file address, with slashes escaped as the
// store writes them. It forms the records part of `envelope` and the "version missing" row.
const QByteArray validRecords =
    "\"records\":[{\"id\":\"6F9619FF-8B86-D011-B42D-00C04FC964FF\",\"originalFileURL\":\"file:\\/\\/\\/a\\/b.png\"}]";

// The version is spliced in unquoted, so callers can pass "1", "1.0", "-3" or a quoted "\"2\"" and
// test how each is judged.
QByteArray envelope(const QByteArray &schemaVersion)
{
    return "{\"schemaVersion\":" + schemaVersion + "," + validRecords + "}";
}

// Lists hidden and system entries too, so a leftover temporary file or backup cannot slip past a
// check. Entries are sorted by name for stable comparison.
QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Drives the real atomic-stream path, but hands it a broken writer: it writes half of what the
// store produced, then reports failure. This tests that a failed write leaves the previous file in
// place.
class FailingWrite final : public FileOps
{
public:
    // Writes part of the data, then the disk is full.
    Result<void> streamAtomically(const QString &path, const std::function<bool(QIODevice &)> &write,
                                  FileKind kind) override
    {
        return FileOps::streamAtomically(
            path,
            [&](QIODevice &file) {
                // The store's whole output is first captured in memory, so that exactly half of it
                // can be forwarded.
                QByteArray data;
                QBuffer buffer(&data);
                buffer.open(QIODevice::WriteOnly);
                write(buffer);
                file.write(data.left(data.size() / 2));
                // Returning false makes the base `streamAtomically` see a failed write after
                // partial data reached the file.
                return false;
            },
            kind);
    }
};

// Accepts limit bytes, then fails every write.
class FailAfter final : public QIODevice
{
public:
    // The device opens itself write-only so that writes reach `writeData` straight away.
    explicit FailAfter(qint64 limit) : m_left(limit) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    // Each write is all or nothing. With a limit of 1000, a 600-byte write succeeds and leaves
    // 400, and the next 600-byte write returns -1 instead of writing part of it.
    qint64 writeData(const char *, qint64 length) override
    {
        if (length > m_left)
            return -1;
        m_left -= length;
        return length;
    }

private:
    qint64 m_left;
};

// A store over a fresh temporary data folder with a clock at a fixed moment.
struct StoreFixture
{
    // Members initialize in declaration order. The folder, clock and file ops must be declared
    // before `store`, which reads them in its initializer.
    QTemporaryDir dir;
    // This fixed moment is what `backupFile` spells out as "2026-12-13T01-23-45Z".
    FakeClock clock{QDateTime(QDate(2026, 12, 13), QTime(1, 23, 45), Qt::UTC)};
    FileOps fileOps;
    ActivityStore store{dir.path(), clock, fileOps};

    QString recordFile() const { return store.filePath(); }
    // The expected backup name: "activities.corrupt-", then the clock's UTC time with hyphens for
    // colons, then "Z.json".
    QString backupFile() const { return dir.filePath(u"activities.corrupt-2026-12-13T01-23-45Z.json"_s); }
};

} // namespace

// Each slot builds its own fixture, so no test sees another's files.
class TestActivityStore : public QObject
{
    Q_OBJECT

private slots:
    // Records read ahead while the program starts reach the first load,
    // a damaged file's move aside included; later loads read the file again.
    void recordsReadAhead()
    {
        StoreFixture f;
        const QList<ActivityRecord> records{fullRecord(0), fullRecord(1)};
        QVERIFY(f.store.save(records));
        // A second store over the same folder, so the read-ahead picks up the file the fixture's
        // store just saved.
        ActivityStore store(f.dir.path(), f.clock, f.fileOps);
        store.startLoading();
        store.startLoading(); // a second start keeps the first read
        const auto loaded = store.load();
        QVERIFY(loaded);
        QCOMPARE(*loaded, records);

        // Truncated JSON written after the first load: a second `load` must read the file again
        // rather than reuse the read-ahead. That load then moves the damaged file aside under the
        // backup name.
        QVERIFY(writeFile(f.recordFile(), "{\"records\":["));
        const auto reread = store.load();
        QVERIFY(!reread);
        QCOMPARE(reread.error(), ActivityStoreError::corrupted(QUrl::fromLocalFile(f.backupFile())));

        // A restarted read-ahead reports a newer schema like a direct load would, and leaves the
        // file where it is.
        QVERIFY(writeFile(f.recordFile(), "{\"records\":[],\"schemaVersion\":7}"));
        store.startLoading();
        const auto newer = store.load();
        QVERIFY(!newer);
        QCOMPARE(newer.error(), ActivityStoreError::newerSchema(7));
        QVERIFY(QFile::exists(f.recordFile()));
    }

    // The load goes through a fresh store, so the records can only come from the file on disk.
    void savedRecordsReload()
    {
        StoreFixture f;
        const QList<ActivityRecord> records{fullRecord(0), fullRecord(1), fullRecord(2)};
        QVERIFY(f.store.save(records));
        const auto loaded = ActivityStore(f.dir.path(), f.clock, f.fileOps).load();
        QVERIFY(loaded);
        QCOMPARE(*loaded, records);
    }

    // Even an empty save holds both members. Keys are sorted, so "records" precedes
    // "schemaVersion" and "activityDate" precedes "contentHash". The text spans several lines, and
    // slashes in addresses are written as "\/".
    void writesSortedEscapedEnvelope()
    {
        StoreFixture f;
        QVERIFY(f.store.save({}));
        const QByteArray empty = readFile(f.recordFile());
        QCOMPARE(QJsonDocument::fromJson(empty).object(),
                 (QJsonObject{{u"schemaVersion"_s, 1}, {u"records"_s, QJsonArray{}}}));
        QVERIFY(empty.indexOf("\"records\"") < empty.indexOf("\"schemaVersion\""));
        QVERIFY(empty.contains('\n'));

        QVERIFY(f.store.save({fullRecord()}));
        const QByteArray text = readFile(f.recordFile());
        QVERIFY(text.contains("\"file:\\/\\/\\/home\\/ayu\\/"));
        QVERIFY(!text.contains("file:///"));
        QVERIFY(text.indexOf("\"activityDate\"") < text.indexOf("\"contentHash\""));
        QVERIFY(text.indexOf("\"epic\"") < text.indexOf("\"task\""));
    }

    // save() streams the file; it must be the very text JsonWriter makes of
    // the envelope, so the layout rules live in one place.
    void streamedTextMatchesJsonWriter_data()
    {
        // Each row is a record list whose encoding must match, byte for byte, what `JsonWriter`
        // makes of the same envelope.
        QTest::addColumn<QList<ActivityRecord>>("records");
        // A minimal record sets only the id and the two file addresses. The space in the path
        // checks address encoding.
        ActivityRecord minimal;
        minimal.id = QUuid::createUuid();
        minimal.originalFileURL = QUrl::fromLocalFile(u"/a/b c.png"_s);
        minimal.currentFileURL = minimal.originalFileURL;
        QTest::newRow("empty") << QList<ActivityRecord>{};
        QTest::newRow("minimal") << QList<ActivityRecord>{minimal};
        QTest::newRow("full and minimal") << QList<ActivityRecord>{fullRecord(0), minimal, fullRecord(1)};
        // Values at the extremes: negative zero, a fraction before zero, a tiny positive moment,
        // the latest moment used as storable elsewhere here, the `qint64` limits, empty containers
        // and a null string in a list, plus a string holding a quote, a slash, a backslash, a
        // newline and a control character.
        ActivityRecord edges = fullRecord(2);
        edges.activityDate = Moment{-0.0};
        edges.createdAt = Moment{-978307200.125};
        edges.updatedAt = Moment{1e-7};
        edges.deliveryAttemptedAt = Moment{252423993599.0};
        edges.fileSize = std::numeric_limits<qint64>::max();
        edges.pixelWidth = std::numeric_limits<qint64>::min();
        edges.ocrMeetingContext = MeetingDateContext{std::nullopt, {}, false};
        edges.recommendationCandidates = {};
        edges.aiSuggestions = QStringList{QString(), u"\"/\\\n\u0001"_s};
        QTest::newRow("edge values") << QList<ActivityRecord>{edges};
    }
    // The expected text comes from each record's `toJson` wrapped in a version-1 envelope. Any
    // change to the writer's layout shows up here as a byte difference.
    void streamedTextMatchesJsonWriter()
    {
        QFETCH(QList<ActivityRecord>, records);
        QJsonArray array;
        for (const ActivityRecord &record : records)
            array.append(record.toJson());
        const QJsonObject envelope{{u"schemaVersion"_s, 1}, {u"records"_s, array}};
        QCOMPARE(ActivityStore::encode(records), JsonWriter::write(envelope));
    }

    // What may be saved reads back: a moment is taken in only when the
    // record file can hold it, and those at the edges of that range
    // round-trip.
    void datesAtTheEdges_data()
    {
        // The storable range is bounded in UTC, from the first second of year 1 to the last second
        // of 9999.
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<bool>("storable");
        const QTimeZone jakarta(QByteArrayLiteral("Asia/Jakarta"));
        const QTimeZone honolulu(QByteArrayLiteral("Pacific/Honolulu"));
        QTest::newRow("last second of 9999") << QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59), QTimeZone::utc())
                                             << true;
        QTest::newRow("first second of 10000") << QDateTime(QDate(10000, 1, 1), QTime(0, 0), QTimeZone::utc()) << false;
        // Twenty o'clock on the last day of 9999 in Honolulu is already past midnight UTC into
        // 10000, so it is refused.
        QTest::newRow("last evening of 9999 west of UTC") << QDateTime(QDate(9999, 12, 31), QTime(20, 0), honolulu)
                                                          << false;
        QTest::newRow("first second of year 1") << QDateTime(QDate(1, 1, 1), QTime(0, 0), QTimeZone::utc()) << true;
        // Six in the morning on 1 January of year 1 in Jakarta falls before midnight UTC, so it is
        // refused.
        QTest::newRow("first morning of year 1 east of UTC") << QDateTime(QDate(1, 1, 1), QTime(6, 0), jakarta)
                                                             << false;
        QTest::newRow("year 30000") << QDateTime(QDate(30000, 6, 1), QTime(12, 0), QTimeZone::utc()) << false;
        QTest::newRow("invalid") << QDateTime() << false;
    }
    // Moments that `storable` accepts must survive a save and load unchanged, and convert back to
    // the original instant in UTC.
    void datesAtTheEdges()
    {
        QFETCH(QDateTime, moment);
        QFETCH(bool, storable);
        const auto stored = Moment::storable(moment);
        QCOMPARE(stored.has_value(), storable);
        if (!stored)
            return;
        StoreFixture f;
        ActivityRecord record = fullRecord(0);
        record.activityDate = *stored;
        record.createdAt = *stored;
        QVERIFY(f.store.save({record}));
        const auto loaded = f.store.load();
        QVERIFY2(loaded, qPrintable(loaded ? QString() : loaded.error().description()));
        QCOMPARE(loaded->first().activityDate, std::optional(*stored));
        QCOMPARE(loaded->first().activityDate->toDateTime(), moment.toUTC());
    }

    // Loading from a folder that does not exist gives an empty list and creates nothing. The first
    // save creates both missing folder levels with mode 0700 and the file with mode 0600.
    void missingFolderIsCreatedOnSave()
    {
        StoreFixture f;
        const QString folder = f.dir.filePath(u"data/Lumio"_s);
        const ActivityStore store(folder, f.clock, f.fileOps);
        const auto loaded = store.load();
        QVERIFY(loaded);
        QVERIFY(loaded->isEmpty());
        QVERIFY(!QFileInfo::exists(f.dir.filePath(u"data"_s)));

        QVERIFY(store.save({fullRecord()}));
        QCOMPARE(unixMode(folder), 0700);
        QCOMPARE(unixMode(f.dir.filePath(u"data"_s)), 0700);
        QCOMPARE(unixMode(store.filePath()), 0600);
    }

    // An existing group- and world-readable file is made 0600 on save. The folder, given
    // `defaultFolderPermissions`, is expected at 0755 afterwards and is not tightened.
    void saveMakesFileOwnerOnly()
    {
        const ScopedUmask scoped(022);
        StoreFixture f;
        QVERIFY(writeFile(f.recordFile(), envelope("1")));
        QVERIFY(QFile::setPermissions(f.recordFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                          | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        QCOMPARE(unixMode(f.recordFile()), 0644);
        QVERIFY(QFile::setPermissions(f.dir.path(), FileOps::defaultFolderPermissions()));
        QVERIFY(f.store.save({fullRecord()}));
        QCOMPARE(unixMode(f.recordFile()), 0600);
        QCOMPARE(unixMode(f.dir.path()), 0755); // an existing folder keeps its mode
    }

    // A failed stream returns an `Io` error and leaves the previous file's bytes as they were.
    void saveFailuresKeepPreviousFile()
    {
        StoreFixture f;
        QVERIFY(f.store.save({fullRecord()}));
        const QByteArray before = readFile(f.recordFile());
        FailingWrite failing;
        const auto result = ActivityStore(f.dir.path(), f.clock, failing).save({});
        QVERIFY(!result);
        QCOMPARE(result.error().code, ErrorCode::Io);
        QCOMPARE(readFile(f.recordFile()), before);

        // Encoding two full records into a device that takes only 1000 bytes must report failure,
        // not a silent cut.
        FailAfter device(1000);
        QVERIFY(!ActivityStore::encode({fullRecord(), fullRecord(1)}, device));

        // The data folder cannot be made below a file.
        QVERIFY(writeFile(f.dir.filePath(u"plain"_s), "x"));
        QVERIFY(!ActivityStore(f.dir.filePath(u"plain/data"_s), f.clock, f.fileOps).save({}));
    }

    // A version of 1 or less is read as the current schema, including 0, negatives and the
    // integral double "1.0". `currentFilename` is derived from the address, since the file holds
    // none.
    void loadsOlderSchemas_data()
    {
        QTest::addColumn<QByteArray>("schemaVersion");
        QTest::newRow("current") << QByteArray("1");
        QTest::newRow("zero") << QByteArray("0");
        QTest::newRow("negative") << QByteArray("-3");
        QTest::newRow("integral double") << QByteArray("1.0");
    }
    void loadsOlderSchemas()
    {
        QFETCH(QByteArray, schemaVersion);
        StoreFixture f;
        QVERIFY(writeFile(f.recordFile(), envelope(schemaVersion)));
        const auto loaded = f.store.load();
        QVERIFY(loaded);
        QCOMPARE(loaded->size(), 1);
        QCOMPARE(loaded->first().currentFilename, u"b.png"_s);
    }

    // The version is judged before the records. A newer version is reported even when the records
    // are broken, and no other member of the file is needed to decide it.
    void refusesNewerSchema_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<qint64>("found");
        QTest::newRow("2 with valid records") << envelope("2") << qint64(2);
        QTest::newRow("99 with broken records") << QByteArray("{\"schemaVersion\":99,\"records\":\"?\"}") << qint64(99);
        // 2^53 + 1 has no exact double, so matching it shows the version is read as a 64-bit
        // integer.
        QTest::newRow("64-bit version") << QByteArray("{\"schemaVersion\":9007199254740993}")
                                        << qint64(9007199254740993LL);
    }
    // A newer schema blocks saving, moves nothing and leaves the bytes untouched, so an older
    // program cannot overwrite newer data.
    void refusesNewerSchema()
    {
        QFETCH(QByteArray, content);
        QFETCH(qint64, found);
        StoreFixture f;
        QVERIFY(writeFile(f.recordFile(), content));
        const auto loaded = f.store.load();
        QVERIFY(!loaded);
        QCOMPARE(loaded.error(), ActivityStoreError::newerSchema(found));
        QCOMPARE(loaded.error().description(),
                 u"Data dibuat oleh versi aplikasi yang lebih baru (skema %1). Perbarui aplikasi agar data tidak rusak."_s
                     .arg(found));
        QCOMPARE(loaded.error().toError().code, ErrorCode::NewerSchema);
        QVERIFY(loaded.error().blocksSaving());
        QCOMPARE(entriesOf(f.dir.path()), QStringList{u"activities.json"_s});
        QCOMPARE(readFile(f.recordFile()), content);
    }

    // Each row is a file that must be judged corrupted and moved aside. This includes well-formed
    // JSON of the wrong shape, wrong types and out-of-range dates.
    void movesUnreadableFileAside_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("truncated") << envelope("1").chopped(3);
        QTest::newRow("empty object") << QByteArray("{}");
        QTest::newRow("array") << QByteArray("[]");
        QTest::newRow("records missing") << QByteArray("{\"schemaVersion\":1}");
        QTest::newRow("version missing") << QByteArray("{" + validRecords + "}");
        // A quoted "2" is a string, not a newer version, so the file counts as corrupt rather than
        // newer.
        QTest::newRow("version as text 2") << envelope("\"2\"");
        QTest::newRow("version fraction") << envelope("2.5");
        QTest::newRow("records an object") << QByteArray("{\"schemaVersion\":1,\"records\":{}}");
        QTest::newRow("record without id")
            << QByteArray("{\"schemaVersion\":1,\"records\":[{\"originalFileURL\":\"file:\\/\\/\\/a.png\"}]}");
        QTest::newRow("cut right after an opening quote") << QByteArray("{\"schemaVersion\":1,\"records\":[{\"id\":\"");
        QTest::newRow("date of 9e15 seconds")
            << QByteArray("{\"schemaVersion\":1,\"records\":[{\"id\":\"6F9619FF-8B86-D011-B42D-00C04FC964FF\","
                          "\"originalFileURL\":\"file:\\/\\/\\/a.png\",\"activityDate\":9e15}]}");
        QTest::newRow("date one second past 9999-12-31")
            << QByteArray("{\"schemaVersion\":1,\"records\":[{\"id\":\"6F9619FF-8B86-D011-B42D-00C04FC964FF\","
                          "\"originalFileURL\":\"file:\\/\\/\\/a.png\",\"activityDate\":252423993600}]}");
        QTest::newRow("date of -1e300 seconds")
            << QByteArray("{\"schemaVersion\":1,\"records\":[{\"id\":\"6F9619FF-8B86-D011-B42D-00C04FC964FF\","
                          "\"originalFileURL\":\"file:\\/\\/\\/a.png\",\"createdAt\":-1e300}]}");
        QTest::newRow("file size as text")
            << QByteArray("{\"schemaVersion\":1,\"records\":[{\"id\":\"6F9619FF-8B86-D011-B42D-00C04FC964FF\","
                          "\"originalFileURL\":\"file:\\/\\/\\/a.png\",\"fileSize\":\"12\"}]}");
        // A string followed by a colon ends the first record early; the
        // members after it stand loose in the list.
        QTest::newRow("record closed early, members loose in the list")
            << QByteArray("{\"records\":[{\"\":\"\":\"\"},\"id\":\"00000001-0000-0000-0000-000000000000\","
                          "\"originalFileURL\":\"d\"}],\"schemaVersion\":0}");
        // The same in a saved file of the same size: its first member and the
        // brace before it overwritten.
        QByteArray overwritten = ActivityStore::encode({fullRecord(0), fullRecord(1)});
        // The first '{' after the records' '[' opens the first record.
        const qsizetype recordStart = overwritten.indexOf('{', overwritten.indexOf('['));
        // The `+ 1` keeps the comma, so the span runs from the record's '{' through the end of its
        // first member.
        const qsizetype firstMemberEnd = overwritten.indexOf(",\n", recordStart) + 1;
        const QByteArray stretch = "{\"\":\"\":\"\"},";
        // The replacement is padded with spaces to the span's exact length, so the file keeps its
        // size. For example, a 40-byte span gets the 11-byte stretch plus 29 spaces.
        overwritten.replace(recordStart, firstMemberEnd - recordStart,
                            stretch + QByteArray(firstMemberEnd - recordStart - stretch.size(), ' '));
        QTest::newRow("saved file with a stretch overwritten") << overwritten;
    }
    // A corrupt file is renamed to the clock-stamped backup, whose address appears in the error
    // text. The record file itself is gone afterwards, and saving is not blocked, since a copy is
    // safe.
    void movesUnreadableFileAside()
    {
        QFETCH(QByteArray, content);
        StoreFixture f;
        QVERIFY(writeFile(f.recordFile(), content));
        const auto loaded = f.store.load();
        QVERIFY(!loaded);
        const ActivityStoreError &error = loaded.error();
        QCOMPARE(error, ActivityStoreError::corrupted(QUrl::fromLocalFile(f.backupFile())));
        QCOMPARE(error.description(),
                 u"Data aktivitas tidak dapat dibaca. Salinan file lama disimpan di "_s + f.backupFile() + u"."_s);
        QCOMPARE(error.toError().code, ErrorCode::Corrupt);
        QVERIFY(!error.blocksSaving());
        QCOMPARE(entriesOf(f.dir.path()), QStringList{QFileInfo(f.backupFile()).fileName()});
        QCOMPARE(readFile(f.backupFile()), content);
    }

    // Within one second the backup name is taken: the file cannot be moved
    // aside, so it is still the only copy and saving must wait.
    void secondCorruptLoadInSameSecondKeepsFile()
    {
        // The first load moves "first" to the backup name for 01:23:45.
        StoreFixture f;
        QVERIFY(writeFile(f.recordFile(), "first"));
        QVERIFY(!f.store.load());
        QVERIFY(writeFile(f.recordFile(), "second"));
        // 900 ms later the clock is still in the same second, so the backup name is taken. The
        // second file stays in place as the only copy, the error has no backup, and saving is
        // blocked.
        f.clock.set(f.clock.now().addMSecs(900));

        const auto loaded = f.store.load();
        QVERIFY(!loaded);
        QCOMPARE(loaded.error(), ActivityStoreError::corrupted(std::nullopt));
        QCOMPARE(loaded.error().description(), u"Data aktivitas tidak dapat dibaca."_s);
        QVERIFY(loaded.error().blocksSaving());
        QCOMPARE(readFile(f.recordFile()), QByteArray("second"));
        QCOMPARE(readFile(f.backupFile()), QByteArray("first"));

        // Once the clock moves on, a free backup name exists. The next load moves the file aside
        // and unblocks saving.
        f.clock.advance(1);
        const auto later = f.store.load();
        QVERIFY(!later);
        QVERIFY(later.error().backupURL());
        QVERIFY(!later.error().blocksSaving());
        QVERIFY(!QFileInfo::exists(f.recordFile()));
    }

    // Whatever stands in the record file's place and cannot be read as one
    // is left alone, and saving over it stays blocked.
    void readFailureLeavesFileAndBlocksSaving_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder") << u"folder"_s;
        QTest::newRow("FIFO") << u"fifo"_s;
        QTest::newRow("link to a device") << u"device"_s;
        QTest::newRow("dangling link") << u"dangling"_s;
    }
    // Every such entry is reported as `readFailed` with an `Io` code. Saving is blocked, nothing
    // is moved or renamed, and no other entry appears in the folder.
    void readFailureLeavesFileAndBlocksSaving()
    {
        QFETCH(QString, kind);
        StoreFixture f;
        const QByteArray path = QFile::encodeName(f.recordFile());
        if (kind == u"folder"_s)
            QVERIFY(QDir().mkdir(f.recordFile()));
        else if (kind == u"fifo"_s)
            QCOMPARE(::mkfifo(path.constData(), 0600), 0);
        else if (kind == u"device"_s)
            QVERIFY(QFile::link(u"/dev/zero"_s, f.recordFile()));
        else
            QVERIFY(QFile::link(f.dir.filePath(u"elsewhere/activities.json"_s), f.recordFile()));
        const QFileInfo before(f.recordFile());
        const auto loaded = f.store.load();
        QVERIFY(!loaded);
        QCOMPARE(loaded.error().kind(), ActivityStoreError::Kind::readFailed);
        QCOMPARE(loaded.error().toError().code, ErrorCode::Io);
        QVERIFY(!loaded.error().description().isEmpty());
        QVERIFY(loaded.error().blocksSaving());
        const QFileInfo after(f.recordFile());
        QCOMPARE(after.isDir(), before.isDir());
        QCOMPARE(after.isSymLink(), before.isSymLink());
        QCOMPARE(entriesOf(f.dir.path()), QStringList{u"activities.json"_s});
    }

    // A disk that fills up as the last bytes go out, or that cannot flush
    // them, fails the save and leaves the previous file whole.
    void fullDiskKeepsPreviousFile()
    {
        // The rooms are byte allowances for `FullDiskFileOps`: zero, half the size, and each of
        // the last 64 bytes short of the full encoding. For a size of 5000, that gives 0, 2500 and
        // 4936 to 4999.
        StoreFixture f;
        QVERIFY(f.store.save({fullRecord()}));
        const QByteArray before = readFile(f.recordFile());
        const QList<ActivityRecord> records{fullRecord(0), fullRecord(1), fullRecord(2)};
        const qint64 size = ActivityStore::encode(records).size();
        QList<qint64> rooms{0, size / 2};
        for (qint64 room = size - 64; room < size; ++room)
            rooms.append(room);
        // For every room, the save must fail with `Io`. The previous file stays byte for byte, and
        // no partial temporary file remains.
        for (const qint64 room : std::as_const(rooms)) {
            FullDiskFileOps full(room);
            const auto saved = ActivityStore(f.dir.path(), f.clock, full).save(records);
            QVERIFY2(!saved, qPrintable(u"room %1 of %2"_s.arg(room).arg(size)));
            QCOMPARE(saved.error().code, ErrorCode::Io);
            QCOMPARE(readFile(f.recordFile()), before);
            QCOMPARE(entriesOf(f.dir.path()), QStringList{u"activities.json"_s});
        }
        // The case the slot's comment describes as a failed flush: all bytes are accepted, yet the
        // save must still fail and leave nothing new behind.
        FullDiskFileOps failingSync(-1, true);
        QVERIFY(!ActivityStore(f.dir.path(), f.clock, failingSync).save(records));
        QCOMPARE(readFile(f.recordFile()), before);
        QCOMPARE(entriesOf(f.dir.path()), QStringList{u"activities.json"_s});
    }

    // Paths are the user's and may hold anything a file name can.
    void pathsRoundTrip_data()
    {
        // Rows cover noncharacters, a character beyond the basic plane, characters with meaning in
        // addresses, control characters, a backslash and quotes.
        QTest::addColumn<QString>("path");
        QTest::newRow("noncharacter U+FFFF") << u"/home/ayu/Gambar/a\uFFFFb.png"_s;
        QTest::newRow("noncharacter U+FFFE") << u"/home/ayu/\uFFFE.png"_s;
        QTest::newRow("noncharacter U+FDD0") << u"/home/ayu/x\uFDD0.png"_s;
        QTest::newRow("noncharacter U+10FFFF") << u"/home/ayu/"_s + QString::fromUcs4(U"\U0010FFFF") + u".png"_s;
        QTest::newRow("emoji") << u"/home/ayu/"_s + QString::fromUcs4(U"\U0001F600") + u".png"_s;
        QTest::newRow("URL characters") << u"/home/ayu/50% #1 ?a=b&c;d [x].png"_s;
        QTest::newRow("line break and tab") << u"/home/ayu/a\nb\tc.png"_s;
        QTest::newRow("backslash and quote") << u"/home/ayu/a\\b \"c\".png"_s;
    }
    // The same path goes into the address, the current address (with ".jpg" added), the file name
    // and the evidence path. Each field, and the whole record, must read back unchanged.
    void pathsRoundTrip()
    {
        QFETCH(QString, path);
        StoreFixture f;
        ActivityRecord record = fullRecord();
        record.originalFileURL = QUrl::fromLocalFile(path);
        record.currentFileURL = QUrl::fromLocalFile(path + u".jpg"_s);
        record.originalFilename = QFileInfo(path).fileName();
        record.publishedEvidencePath = path;
        QVERIFY(f.store.save({record}));
        const auto loaded = f.store.load();
        QVERIFY2(loaded, qPrintable(loaded ? QString() : loaded.error().description()));
        QCOMPARE(loaded->size(), 1);
        QCOMPARE(loaded->first().originalFileURL.toLocalFile(), path);
        QCOMPARE(loaded->first().currentFileURL.toLocalFile(), path + u".jpg"_s);
        QCOMPARE(loaded->first().originalFilename, QFileInfo(path).fileName());
        QCOMPARE(loaded->first().publishedEvidencePath, std::optional<QString>(path));
        QCOMPARE(loaded->first(), record);
    }

    // Members where a reader that finds values by skipping ahead could read
    // otherwise than the tree reader, whose rules the record file keeps: the
    // records, or corrupted.
    void quickReaderKeepsTheTreeReadersRules_data()
    {
        // Each row is one member appended to a valid record. `reads` says whether both readers
        // must accept the file.
        QTest::addColumn<QByteArray>("member");
        QTest::addColumn<bool>("reads");
        // Integers too large for 64 bits are accepted in keys the store does not use and as a
        // state. A file size beyond 63 bits is refused.
        QTest::newRow("integer beyond 64 bits in an unknown key") << QByteArray("\"extra\":123456789012345678901234567890") << true;
        QTest::newRow("negative integer beyond 64 bits") << QByteArray("\"extra\":-9223372036854775809") << true;
        QTest::newRow("integer beyond 64 bits as a state") << QByteArray("\"dateSource\":99999999999999999999") << true;
        QTest::newRow("unsigned 64-bit integer") << QByteArray("\"extra\":18446744073709551615") << true;
        QTest::newRow("file size beyond 63 bits") << QByteArray("\"fileSize\":9223372036854775808") << false;
        // A number that rounds to zero by underflow, or overflows, is refused. A subnormal date
        // and a negative zero are accepted.
        QTest::newRow("fraction that underflows") << QByteArray("\"extra\":1e-400") << false;
        QTest::newRow("date that underflows") << QByteArray("\"activityDate\":1e-400") << false;
        QTest::newRow("subnormal date") << QByteArray("\"activityDate\":1e-310") << true;
        QTest::newRow("negative zero date") << QByteArray("\"activityDate\":-0.0") << true;
        QTest::newRow("overflowing number") << QByteArray("\"extra\":1e400") << false;
        QTest::newRow("deep nesting within the limit") << QByteArray("\"extra\":" + QByteArray(500, '[') + QByteArray(500, ']')) << true;
        QTest::newRow("deep nesting beyond the limit") << QByteArray("\"extra\":" + QByteArray(520, '[') + QByteArray(520, ']')) << false;
        // The limit counts from the file's start, three levels above a member.
        QTest::newRow("nesting at the limit") << QByteArray("\"extra\":" + QByteArray(509, '[') + QByteArray(509, ']')) << true;
        QTest::newRow("nesting one past the limit") << QByteArray("\"extra\":" + QByteArray(510, '[') + QByteArray(510, ']')) << false;
        QTest::newRow("broken array in an unknown key") << QByteArray("\"extra\":[1,,2]") << false;
        QTest::newRow("unclosed array in an unknown key") << QByteArray("\"extra\":[1,2}") << false;
        QTest::newRow("broken object in an unknown key") << QByteArray("\"extra\":{\"a\" 1}") << false;
        QTest::newRow("bad escape in an unknown key") << QByteArray("\"extra\":\"a\\qb\"") << false;
        QTest::newRow("lone surrogate in an unknown key") << QByteArray("\"extra\":[\"\\udc00\"]") << false;
        QTest::newRow("misspelt literal") << QByteArray("\"googleSheetSynced\":tru") << false;
        QTest::newRow("number run into a letter") << QByteArray("\"fileSize\":12x") << false;
        QTest::newRow("two values for one key") << QByteArray("\"fileSize\":1 2") << false;
        QTest::newRow("a known key holding an array") << QByteArray("\"activityTitle\":[\"a\"]") << false;
        QTest::newRow("nested values read") << QByteArray("\"logTask\":{\"epic\":\"E\",\"initiative\":\"I\",\"task\":\"T\"},"
                                                          "\"aiSuggestions\":[\"a\",\"b\"]") << true;
        // With a duplicate key, the last value wins. The "id" row repeats the prefix's id with
        // null, so the record loses its id and is refused.
        QTest::newRow("a key twice: the last counts") << QByteArray("\"activityTitle\":\"a\",\"activityTitle\":\"b\"") << true;
        QTest::newRow("a key twice, the last null") << QByteArray("\"id\":null") << false;
        QTest::newRow("escaped key") << QByteArray("\"activity\\u0054itle\":\"dari escape\"") << true;
        // Keys come in byte order: after the address the reader expects "originalFilename".
        QTest::newRow("a key the expected one begins") << QByteArray("\"originalFilenames\":\"b.png\"") << true;
        // An escape in the key the reader expects next still matches it, while an invalid escape
        // in that key is refused.
        QTest::newRow("the expected key escaped") << QByteArray("\"originalFile\\u006eame\":\"b.png\"") << true;
        QTest::newRow("the expected key escaped, wrongly") << QByteArray("\"originalFilename\\q\":1") << false;
        QTest::newRow("escaped surrogate pair") << QByteArray("\"activityTitle\":\"\\ud83d\\ude00\"") << true;
        QTest::newRow("lone surrogate escape") << QByteArray("\"activityTitle\":\"\\ud83d\"") << false;
        // Escaped noncharacters and NUL are valid, but raw control characters in values or keys
        // are not.
        QTest::newRow("noncharacter escape") << QByteArray("\"activityTitle\":\"\\uffff\"") << true;
        QTest::newRow("NUL escape") << QByteArray("\"activityTitle\":\"a\\u0000b\"") << true;
        QTest::newRow("raw control character") << QByteArray("\"activityTitle\":\"a\tb\"") << false;
        QTest::newRow("raw control character in a key") << QByteArray("\"activity\tTitle\":\"a\"") << false;
        QTest::newRow("raw control character in an escaped key") << QByteArray("\"a\\u0041\tb\":1") << false;
        QTest::newRow("escaped quote at a string's end") << QByteArray("\"activityTitle\":\"a\\\"\"") << true;
        // Invalid UTF-8, such as an overlong form or an encoded surrogate, is refused.
        QTest::newRow("overlong UTF-8") << QByteArray("\"activityTitle\":\"\xC0\xAF\"") << false;
        QTest::newRow("UTF-8 surrogate") << QByteArray("\"activityTitle\":\"\xED\xA0\x80\"") << false;
        // The screen text follows the same rules, including a duplicate whose last value is null.
        QTest::newRow("bad escape in the screen text") << QByteArray("\"ocrText\":\"a\\qb\"") << false;
        QTest::newRow("lone surrogate in the screen text") << QByteArray("\"ocrText\":\"a\\udc00\"") << false;
        QTest::newRow("raw control character in the screen text") << QByteArray("\"ocrText\":\"a\nb\"") << false;
        QTest::newRow("screen text that is no string") << QByteArray("\"ocrText\":5") << false;
        QTest::newRow("screen text twice, the last null") << QByteArray("\"ocrText\":\"a\",\"ocrText\":null") << true;
        QTest::newRow("screen text twice, the last kept") << QByteArray("\"ocrText\":null,\"ocrText\":\"b\\/\"") << true;
        // An empty member stands for a record written as "[]", one that is not an object.
        QTest::newRow("record that is no object") << QByteArray() << false;
    }
    void quickReaderKeepsTheTreeReadersRules()
    {
        QFETCH(QByteArray, member);
        QFETCH(bool, reads);
        // Any member other than the empty one is appended after a fixed id and address, so the
        // record is valid unless the member breaks it.
        const QByteArray record = member.isEmpty()
            ? QByteArray("[]")
            : "{\"id\":\"6F9619FF-8B86-D011-B42D-00C04FC964FF\",\"originalFileURL\":\"file:\\/\\/\\/a.png\"," + member + "}";
        const QByteArray text = "{\"schemaVersion\":1,\"records\":[" + record + "]}";
        StoreFixture f;
        // Both readers take the same moment, derived from the fixture's fixed clock.
        const Moment now = Moment::fromDateTime(f.clock.now());
        const auto decoded = ActivityStore::decode(text, now);
        const auto tree = ActivityStore::decodeTree(text, now);
        QCOMPARE(decoded.hasValue(), reads);
        QCOMPARE(tree.hasValue(), reads);
        // Accepted files must give equal records from both readers. A refused text gives a
        // corrupted error with no backup, since `decode` does not move files.
        if (reads)
            QCOMPARE(*decoded, *tree);
        else
            QCOMPARE(decoded.error(), ActivityStoreError::corrupted(std::nullopt));
        // Through the file, with the padding the store reads it with.
        QVERIFY(writeFile(f.recordFile(), text));
        const auto loaded = f.store.load();
        QCOMPARE(loaded.hasValue(), reads);
        if (reads)
            QCOMPARE(*loaded, *tree);
    }

    // A loaded screen text is saved as the writer writes the text it holds:
    // copied where the file holds just that, written anew otherwise.
    void loadedScreenTextSavesAsWritten_data()
    {
        QTest::addColumn<QByteArray>("literal");
        QTest::newRow("as the writer writes it") << QByteArray("\"Rapat\\n\\/x \\\"y\\\" \\u0001 \xc3\xa9\"");
        QTest::newRow("a letter escaped by code") << QByteArray("\"\\u0041\"");
        QTest::newRow("a raw slash") << QByteArray("\"a/b\"");
        QTest::newRow("upper-case digits") << QByteArray("\"\\u001F\"");
        QTest::newRow("a line break by code") << QByteArray("\"\\u000a\"");
        QTest::newRow("a surrogate pair by code") << QByteArray("\"\\ud83d\\ude00\"");
        QTest::newRow("long, the slash at the end")
            << QByteArray("\"" + QByteArray(200, 'x') + "\\n" + QByteArray(100, 'y') + "/\"");
    }
    void loadedScreenTextSavesAsWritten()
    {
        QFETCH(QByteArray, literal);
        const QByteArray text = "{\"schemaVersion\":1,\"records\":[{\"id\":\"6F9619FF-8B86-D011-B42D-00C04FC964FF\","
                                "\"originalFileURL\":\"file:\\/\\/\\/a.png\",\"ocrText\":" + literal + "}]}";
        // Any fixed moment serves here, as long as both readers get the same one.
        const Moment now{800000000.0};
        const auto decoded = ActivityStore::decode(text, now);
        const auto tree = ActivityStore::decodeTree(text, now);
        QVERIFY(decoded && tree);
        QCOMPARE(decoded->first().ocrText, tree->first().ocrText);
        QCOMPARE(ActivityStore::encode(*decoded), ActivityStore::encode(*tree));
    }

    // A text that repeats from record to record (the month, a category, the
    // task) is held once in memory, and reads as the tree reader reads it,
    // escaped or not.
    void repeatedTextsAreShared()
    {
        QList<ActivityRecord> records{fullRecord(0), fullRecord(1), fullRecord(2)};
        for (ActivityRecord &record : records) {
            record.activityCategory = u"Koordinasi \"tim\" é"_s;
            record.logTask = LogTaskSelection{u"Rapat mingguan"_s, u"Inisiatif A"_s, u"Epic 7"_s};
        }
        // The last record's "periodKey" value is overwritten in place with the same text spelled
        // using escapes by code.
        QByteArray text = ActivityStore::encode(records);
        // The last record spells its month with escapes by code.
        const qsizetype last = text.lastIndexOf("\"periodKey\"");
        // `begin` is just past the opening quote of the value after the key's colon, and the
        // replacement runs to the closing quote.
        const qsizetype begin = text.indexOf('"', text.indexOf(':', last)) + 1;
        text.replace(begin, text.indexOf('"', begin) - begin, "\\u0032026-0\\u0033");
        QVERIFY(text.contains("\"\\u0032026-0\\u0033\""));
        const Moment now{800000000.0};
        const auto decoded = ActivityStore::decode(text, now);
        const auto tree = ActivityStore::decodeTree(text, now);
        QVERIFY(decoded && tree);
        QCOMPARE(*decoded, *tree);
        QCOMPARE(decoded->at(2).periodKey, u"2026-03"_s);
        const auto &first = decoded->first();
        // Equal data pointers prove the strings share one buffer, not merely equal contents.
        for (const ActivityRecord &other : decoded->mid(1)) {
            QCOMPARE(other.activityCategory->constData(), first.activityCategory->constData());
            QCOMPARE(other.logTask->task.constData(), first.logTask->task.constData());
        }
        // Record 1's month, spelled without escapes, must share the first record's buffer.
        QCOMPARE(decoded->at(1).periodKey->constData(), first.periodKey->constData());
    }

    // The envelope around the records, read alike by both readers: the
    // number of records read, -1 for corrupted, -2 for a newer version.
    void quickReaderJudgesTheEnvelopeAlike_data()
    {
        // An outcome of 0 or more is the number of records read. -1 means corrupted, and -2 means
        // the newer schema 2.
        const QByteArray record = "{\"id\":\"6F9619FF-8B86-D011-B42D-00C04FC964FF\",\"originalFileURL\":\"file:\\/\\/\\/a.png\"}";
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("outcome");
        QTest::newRow("records before the version") << "{\"records\":[" + record + "],\"schemaVersion\":1}" << 1;
        QTest::newRow("version before the records") << "{\"schemaVersion\":1,\"records\":[" + record + "," + record + "]}" << 2;
        QTest::newRow("records twice: the last counts") << "{\"records\":[" + record + "],\"records\":[],\"schemaVersion\":1}" << 0;
        QTest::newRow("version twice: the last counts") << QByteArray("{\"records\":[],\"schemaVersion\":2,\"schemaVersion\":1}") << 0;
        // A newer version wins over unreadable records, but a syntax error anywhere (next row)
        // makes the file corrupt even with version 2.
        QTest::newRow("newer version over unreadable records") << QByteArray("{\"records\":[{\"id\":5}],\"schemaVersion\":2}") << -2;
        QTest::newRow("newer version in a broken file") << QByteArray("{\"records\":[],\"schemaVersion\":2,}") << -1;
        QTest::newRow("no version") << QByteArray("{\"records\":[]}") << -1;
        QTest::newRow("version as a fraction") << QByteArray("{\"records\":[],\"schemaVersion\":1.5}") << -1;
        QTest::newRow("records that are no array") << QByteArray("{\"records\":{},\"schemaVersion\":1}") << -1;
        QTest::newRow("a record that is no object") << QByteArray("{\"records\":[1],\"schemaVersion\":1}") << -1;
        QTest::newRow("broken value in the envelope") << QByteArray("{\"extra\":[1,,2],\"records\":[],\"schemaVersion\":1}") << -1;
        QTest::newRow("a second value after the envelope") << QByteArray("{\"records\":[],\"schemaVersion\":1} {}") << -1;
        QTest::newRow("a letter after the envelope") << QByteArray("{\"records\":[],\"schemaVersion\":1} x") << -1;
        // Only white space may follow the envelope. Any other value or character after it makes
        // the file corrupt.
        QTest::newRow("white space after the envelope") << QByteArray("{\"records\":[],\"schemaVersion\":1}\n \t") << 0;
        QTest::newRow("an envelope that is an array") << QByteArray("[{\"records\":[],\"schemaVersion\":1}]") << -1;
        QTest::newRow("nothing") << QByteArray() << -1;
    }
    // Both readers must agree on accepting, and on the error when they refuse.
    void quickReaderJudgesTheEnvelopeAlike()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, outcome);
        const Moment now{800000000.0};
        const auto decoded = ActivityStore::decode(text, now);
        const auto tree = ActivityStore::decodeTree(text, now);
        QCOMPARE(decoded.hasValue(), tree.hasValue());
        if (outcome >= 0) {
            QVERIFY(decoded);
            QCOMPARE(decoded->size(), outcome);
            QCOMPARE(*decoded, *tree);
            return;
        }
        QVERIFY(!decoded);
        QCOMPARE(decoded.error(), tree.error());
        QCOMPARE(decoded.error(), outcome == -2 ? ActivityStoreError::newerSchema(2) : ActivityStoreError::corrupted(std::nullopt));
    }

    // Whatever the bytes, reading gives records or an error, and the quick
    // reader takes a file exactly when the tree reader does; records that
    // read are written and read back the same. The fixtures hold damaged
    // files: cut short, stray tokens between records, garbage members,
    // trailing data.
    void randomRecordFiles()
    {
        // A record holding just an id and addresses, used as one of the seeds.
        ActivityRecord minimal;
        minimal.id = QUuid::fromString(u"6F9619FF-8B86-D011-B42D-00C04FC964FF"_s);
        minimal.originalFileURL = QUrl::fromLocalFile(u"/a/b c.png"_s);
        minimal.currentFileURL = minimal.originalFileURL;
        RandomInputs inputs;
        inputs.name = u"record-file"_s;
        // Valid files seed the random inputs, and the dictionary tokens (keys, escapes, brackets)
        // are the pieces they are built from.
        inputs.seeds = {ActivityStore::encode({fullRecord(0)}), ActivityStore::encode({minimal, fullRecord(1)}),
                        ActivityStore::encode({}), envelope("1")};
        inputs.dictionary = {"\"activityDate\":", "\"ocrMeetingContext\":{\"meetingDates\":[{\"month\":",
                             "\"file:\\/\\/\\/", "%EF%BF%BF", "\\u", "\"", "{", "[", ",", ":", "]", "}",
                             "\":\"", "},", "\"\":\"\"}"};
        const Moment now{800000000.0};
        // `run` returns how many inputs it tried. At least 101 are required, so the check cannot
        // pass by trying almost nothing.
        const int tried = inputs.run([&](const QByteArray &input) {
            const auto decoded = ActivityStore::decode(input, now);
            const auto tree = ActivityStore::decodeTree(input, now);
            if (decoded.hasValue() != tree.hasValue()) {
                // A mismatch shows the first 400 bytes percent-encoded, with JSON punctuation left
                // readable.
                const QString shown = QString::fromLatin1(input.left(400).toPercentEncoding("{}[]\":,\\/ "));
                QFAIL(qPrintable(u"only the %1 reader reads %2"_s.arg(decoded ? u"quick"_s : u"tree"_s, shown)));
            }
            if (!decoded) {
                QCOMPARE(decoded.error(), tree.error());
                return;
            }
            QCOMPARE(*decoded, *tree);
            // Records that read must encode and decode back to themselves.
            const auto again = ActivityStore::decode(ActivityStore::encode(*decoded), now);
            QVERIFY(again);
            QCOMPARE(*again, *decoded);
        });
        QVERIFY(tried > 100);
    }

    // Kills a process that keeps saving at random moments: the record file
    // must always hold one whole list, the last one or the one before.
    void killedSaveLeavesWholeFile()
    {
        QTemporaryDir dir;
        FakeClock clock;
        FileOps fileOps;
        const ActivityStore store(dir.path(), clock, fileOps);
        // Generation 0 is saved first, so a file exists before any kill.
        QVERIFY(store.save(generationList(0)));
        int lastGeneration = 0;
        auto *random = QRandomGenerator::global();
        for (int run = 0; run < 30; ++run) {
            QProcess helper;
            // Each run continues from the next generation, so a later load can tell whether saves
            // moved forward.
            helper.start(QStringLiteral(SAVE_LOOP_HELPER), {dir.path(), QString::number(lastGeneration + 1)});
            QVERIFY2(helper.waitForStarted(), qPrintable(helper.errorString()));
            // Run for a random while, then kill; a save takes tens of milliseconds.
            QVERIFY(!helper.waitForFinished(int(random->bounded(5, 400))));
            helper.kill();
            QVERIFY(helper.waitForFinished());

            const auto loaded = store.load();
            QVERIFY2(loaded, qPrintable(loaded ? QString() : loaded.error().description()));
            const auto generation = generationOf(*loaded);
            QVERIFY2(generation, qPrintable(u"run %1: not one whole list"_s.arg(run)));
            // The generation found may be the last one saved or a newer one, but never older than
            // the last run's.
            QVERIFY(*generation >= lastGeneration);
            lastGeneration = *generation;
            // Whatever a killed save left behind is never taken for the record file.
            const QStringList jsonFiles = QDir(dir.path()).entryList({u"*.json"_s}, QDir::Files | QDir::Hidden);
            QCOMPARE(jsonFiles, QStringList{u"activities.json"_s});
        }
        qInfo("reached generation %d", lastGeneration);
    }
};

LUMIO_TEST_GUILESS_MAIN(TestActivityStore)

} // namespace ActivityStoreTests
#include "TestActivityStore.moc"
