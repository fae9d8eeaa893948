/*
 * Exercises the JSON-file settings store and the shared KeyValueStore rules through Qt's
 * data-driven test slots. The file cases each make a temporary folder, a FakeClock and a FileOps,
 * open a JsonFileKeyValueStore on a name in that folder, and often open a second store on the same
 * folder to see what reached disk. FileOps subclasses that refuse writes, run out of room or
 * refuse to open files let each failure be checked against the bytes left on disk. The in-memory
 * store is used where only the value conversion rules (boolValue, isInteger) matter.
 */
#include <sys/stat.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "Platform/FileOps.h"
#include "Platform/InMemoryKeyValueStore.h"
#include "Platform/JsonFileKeyValueStore.h"
#include "Support/FakeClock.h"
#include "Support/FullDiskFileOps.h"
#include "Support/TestFiles.h"
#include "Support/TestMain.h"
#include "Support/UnreadableFileOps.h"

using namespace Lumio;
using namespace Lumio::Test;

namespace KeyValueStoreTests {

namespace {

// Refuses every atomic write, as a full disk would.
class FailingWrites final : public FileOps
{
public:
    Result<void> writeAtomically(const QString &, const QByteArray &, FileKind) override
    {
        // failedWriteIsReportedAndOldFileStays compares the detail text "disk full", so changing
        // it breaks that check.
        return makeError(ErrorCode::Io, QStringLiteral("File tidak dapat disimpan."), QStringLiteral("disk full"));
    }
};

// A fixed moment for FakeClock, so the set-aside file name, which carries this moment to the
// second in UTC, can be spelled out exactly in the corrupt-file cases.
const QDateTime corruptMoment(QDate(2026, 12, 13), QTime(1, 23, 45), Qt::UTC);

} // namespace

class TestKeyValueStore : public QObject
{
    Q_OBJECT

private slots:
    // Each row is one JSON type or edge value; the integer rows include 2^53 + 1, which a double
    // cannot hold, and the int64 maximum, so any detour through double would change the reloaded
    // value.
    void valuesKeepTheirTypeAcrossReload_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("true") << QJsonValue(true);
        QTest::newRow("false") << QJsonValue(false);
        QTest::newRow("zero") << QJsonValue(qint64(0));
        QTest::newRow("negative integer") << QJsonValue(qint64(-1020));
        QTest::newRow("integer beyond double precision") << QJsonValue(qint64(9007199254740993));
        QTest::newRow("largest integer") << QJsonValue(std::numeric_limits<qint64>::max());
        QTest::newRow("fraction") << QJsonValue(0.1);
        QTest::newRow("empty text") << QJsonValue(QString());
        QTest::newRow("unicode text with slash") << QJsonValue(QStringLiteral("Penyusunan “Laporan” / 🧾"));
        QTest::newRow("empty list") << QJsonValue(QJsonArray());
        QTest::newRow("list") << QJsonValue(QJsonArray{QStringLiteral("a"), 1, true});
        QTest::newRow("nested map") << QJsonValue(QJsonObject{
            {QStringLiteral("2026-10"), QJsonObject{{QStringLiteral("sheetID"), QStringLiteral("abc")}}}});
    }
    // The first store lives in an inner block so it is gone before a second store reads the same
    // file; the value must survive both in memory and through the file.
    void valuesKeepTheirTypeAcrossReload()
    {
        QFETCH(QJsonValue, value);
        QTemporaryDir dir;
        FakeClock clock;
        FileOps ops;
        {
            JsonFileKeyValueStore store(dir.path(), QStringLiteral("suite"), clock, ops);
            QVERIFY(store.setValue(QStringLiteral("key"), value));
            QCOMPARE(store.value(QStringLiteral("key")), std::optional(value));
        }
        JsonFileKeyValueStore reloaded(dir.path(), QStringLiteral("suite"), clock, ops);
        const auto read = reloaded.value(QStringLiteral("key"));
        QVERIFY(read);
        QCOMPARE(*read, value);
        // Equal JSON values are not enough: an integer must also reload as an integer, and a
        // fraction must not turn into one.
        QCOMPARE(KeyValueStore::isInteger(*read), KeyValueStore::isInteger(value));
    }

    void fileIsOwnerOnlyJsonInAMissingFolder()
    {
        // With the umask at 022, plain creation would give 0644 files and 0755 folders, so the
        // 0600 and 0700 checks below show the store sets modes itself.
        const ScopedUmask scoped(022);
        QTemporaryDir dir;
        FakeClock clock;
        FileOps ops;
        // Two folder levels that do not exist yet; the store has to create both before its first
        // write.
        const QString folder = dir.filePath(QStringLiteral("config/nested"));
        JsonFileKeyValueStore store(folder, QStringLiteral("id.lumio.duradu"), clock, ops);
        // A missing file reads as an empty store, not as an error.
        QVERIFY(!store.contains(QStringLiteral("dailyTarget")));
        QVERIFY(store.setValue(QStringLiteral("dailyTarget"), qint64(3)));
        const QString path = QDir(folder).filePath(QStringLiteral("id.lumio.duradu.json"));
        QCOMPARE(store.filePath(), path);
        QCOMPARE(unixMode(path), 0600);
        // Exact bytes: the store writes QJsonDocument's indented form, two-space indent and " : "
        // separators, with a trailing newline.
        QCOMPARE(readFile(path), QByteArray("{\n  \"dailyTarget\" : 3\n}\n"));
        QCOMPARE(unixMode(folder), 0700);
        // A settings file opened up to others is tightened by the next write.
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0644), 0);
        QVERIFY(store.setValue(QStringLiteral("dailyTarget"), qint64(4)));
        QCOMPARE(unixMode(path), 0600);
    }

    // Unlike the data files, the settings file may be a link on purpose
    // (settings kept with the user's other dotfiles): it is followed, and its
    // target keeps an owner-only mode.
    void linkedSettingsFileIsFollowed()
    {
        const ScopedUmask scoped(022);
        QTemporaryDir dir;
        FakeClock clock;
        FileOps ops;
        const QString real = dir.filePath(QStringLiteral("dotfiles/lumio.json"));
        // Compact JSON written by hand, loosened to 0644 next, so the store must both parse it and
        // tighten the link target when writing.
        QVERIFY(writeFile(real, "{\"dailyTarget\": 5}"));
        QCOMPARE(::chmod(QFile::encodeName(real).constData(), 0644), 0);
        const QString path = dir.filePath(QStringLiteral("id.lumio.duradu.json"));
        QVERIFY(QFile::link(real, path));
        JsonFileKeyValueStore store(dir.path(), QStringLiteral("id.lumio.duradu"), clock, ops);
        QCOMPARE(store.value(QStringLiteral("dailyTarget")), std::optional(QJsonValue(5)));
        QVERIFY(store.setValue(QStringLiteral("dailyTarget"), qint64(6)));
        // After the write the path is still a link and the new text sits in the target, so the
        // write goes through the link instead of replacing it.
        QVERIFY(QFileInfo(path).isSymLink());
        QCOMPARE(readFile(real), QByteArray("{\n  \"dailyTarget\" : 6\n}\n"));
        QCOMPARE(unixMode(real), 0600);
        QCOMPARE(store.unreadableReason(), std::nullopt);
    }

    void removeAndSignal()
    {
        QTemporaryDir dir;
        FakeClock clock;
        FileOps ops;
        JsonFileKeyValueStore store(dir.path(), QStringLiteral("suite"), clock, ops);
        // Four calls follow and four signals are expected, so every call emits, even a setValue
        // that repeats the stored value and one that stores an undefined value.
        QSignalSpy spy(&store, &KeyValueStore::valueChanged);
        QVERIFY(store.setValue(QStringLiteral("a"), 1));
        QVERIFY(store.setValue(QStringLiteral("a"), 1));
        QVERIFY(store.setValue(QStringLiteral("b"), QJsonValue(QJsonValue::Undefined)));
        QVERIFY(store.remove(QStringLiteral("a")));
        QCOMPARE(spy.size(), 4);
        QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("a"));
        QCOMPARE(spy.at(2).at(0).toString(), QStringLiteral("b"));
        QVERIFY(!store.contains(QStringLiteral("a")));
        // A fresh store on the same folder shows the removal reached the file, not just memory.
        QCOMPARE(JsonFileKeyValueStore(dir.path(), QStringLiteral("suite"), clock, ops).contains(QStringLiteral("a")),
                 false);
    }

    void unreadableFileIsMovedAside_data()
    {
        // Every row is text that is not a JSON object: nothing at all, cut-off JSON, a top-level
        // array and a bare string.
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("truncated") << QByteArray("{\"dailyTarget\": 3,");
        QTest::newRow("array at top") << QByteArray("[1, 2]");
        QTest::newRow("bare text") << QByteArray("\"profileName\"");
    }
    void unreadableFileIsMovedAside()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        FakeClock clock(corruptMoment);
        FileOps ops;
        const QString path = dir.filePath(QStringLiteral("suite.json"));
        QVERIFY(writeFile(path, content));

        JsonFileKeyValueStore store(dir.path(), QStringLiteral("suite"), clock, ops);
        QVERIFY(!store.contains(QStringLiteral("dailyTarget")));
        // The expected set-aside name is the base name, ".corrupt-", the clock's UTC moment with
        // hyphens in place of colons and a trailing Z, then ".json".
        const QString backup = dir.filePath(QStringLiteral("suite.corrupt-2026-12-13T01-23-45Z.json"));
        QCOMPARE(readFile(backup), content);
        QCOMPARE(store.setAsideCopy(), std::optional(backup));
        // The unreadable file is moved, not copied: its old path no longer exists.
        QVERIFY(!QFileInfo::exists(path));

        QVERIFY(store.setValue(QStringLiteral("dailyTarget"), 5));
        QCOMPARE(JsonFileKeyValueStore(dir.path(), QStringLiteral("suite"), clock, ops).value(QStringLiteral("dailyTarget")),
                 std::optional(QJsonValue(5)));
        // A later successful write creates a new settings file and leaves the set-aside copy
        // untouched.
        QCOMPARE(readFile(backup), content);
    }

    // Both stores see a corrupt file at the same clock second, so both would pick the same
    // set-aside name.
    void secondCorruptLoadInTheSameSecondKeepsTheFirstBackup()
    {
        QTemporaryDir dir;
        FakeClock clock(corruptMoment);
        FileOps ops;
        const QString path = dir.filePath(QStringLiteral("suite.json"));
        const QString backup = dir.filePath(QStringLiteral("suite.corrupt-2026-12-13T01-23-45Z.json"));
        QVERIFY(writeFile(path, "first"));
        JsonFileKeyValueStore first(dir.path(), QStringLiteral("suite"), clock, ops);
        QVERIFY(writeFile(path, "second"));
        JsonFileKeyValueStore second(dir.path(), QStringLiteral("suite"), clock, ops);
        QVERIFY(!second.contains(QStringLiteral("x")));
        // Only a copy that was made is reported.
        QCOMPARE(first.setAsideCopy(), std::optional(backup));
        // The second store finds the name taken; it neither overwrites the first copy nor moves
        // its own file, and reports no copy.
        QCOMPARE(second.setAsideCopy(), std::nullopt);
        QCOMPARE(readFile(backup), QByteArray("first"));
        // The second corrupt text stays at the settings path, since nothing moved it.
        QCOMPARE(readFile(path), QByteArray("second"));
    }

    // Each kind puts something at the settings path that cannot be read as a regular settings
    // file.
    void fileThatCannotBeOpenedIsNeverOverwritten_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder") << QStringLiteral("folder");
        QTest::newRow("FIFO") << QStringLiteral("fifo");
        QTest::newRow("link to a device") << QStringLiteral("device");
        QTest::newRow("far too large") << QStringLiteral("large");
        QTest::newRow("dangling link") << QStringLiteral("dangling");
        QTest::newRow("file of another owner") << QStringLiteral("foreign");
    }
    void fileThatCannotBeOpenedIsNeverOverwritten()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        FakeClock clock;
        UnreadableFileOps ops;
        const QString path = dir.filePath(QStringLiteral("suite.json"));
        if (kind == QStringLiteral("folder")) {
            // A folder in the file's place cannot be read as a file.
            QVERIFY(QDir().mkpath(path));
            // A file inside makes the folder non-empty, so it cannot simply be removed and
            // replaced.
            QVERIFY(writeFile(path + QStringLiteral("/keep"), "x"));
        } else if (kind == QStringLiteral("fifo")) {
            // A FIFO at the settings path instead of a regular file.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == QStringLiteral("device")) {
            // A link whose target is a device, not a regular file.
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        } else if (kind == QStringLiteral("dangling")) {
            // Say a folder that is not mounted yet.
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("unmounted/suite.json")), path));
        } else if (kind == QStringLiteral("foreign")) {
            QVERIFY(writeFile(path, "{\"profileName\": \"Budi\"}"));
            // UnreadableFileOps is told to refuse this one path, standing for a file owned by
            // someone else.
            ops.refuse(path);
        } else {
            // A JSON object holding one string of 5 << 20, that is 5,242,880, bytes.
            QVERIFY(writeFile(path, "{\"a\": \"" + QByteArray(5 << 20, 'x') + "\"}"));
        }
        const QFileInfo before(path);
        JsonFileKeyValueStore store(dir.path(), QStringLiteral("suite"), clock, ops);
        // The window tells the user; nothing is set aside.
        QVERIFY(store.unreadableReason());
        QVERIFY(!store.unreadableReason()->isEmpty());
        QCOMPARE(store.setAsideCopy(), std::nullopt);
        // For a dangling link the reason names the link's target path, so the user can see which
        // location is missing.
        if (kind == QStringLiteral("dangling"))
            QVERIFY2(store.unreadableReason()->contains(QStringLiteral("unmounted/suite.json")),
                     qPrintable(*store.unreadableReason()));
        // Writes are refused with an Io error while the file cannot be read, but the new value is
        // still kept in memory.
        const auto written = store.setValue(QStringLiteral("profileName"), QStringLiteral("Rina"));
        QVERIFY(!written);
        QCOMPARE(written.error().code, ErrorCode::Io);
        QCOMPARE(store.value(QStringLiteral("profileName")), std::optional(QJsonValue(QStringLiteral("Rina"))));
        const QFileInfo after(path);
        QCOMPARE(after.isDir(), before.isDir());
        QCOMPARE(after.isSymLink(), before.isSymLink());
        QCOMPARE(after.size(), before.size());
        // QDir::System makes FIFOs and links show in the listing; the folder must hold only the
        // untouched settings path, with no backup or temporary file beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("suite.json")});
    }

    void fullDiskKeepsOldFile()
    {
        QTemporaryDir dir;
        FakeClock clock;
        FileOps ops;
        const QString path = dir.filePath(QStringLiteral("suite.json"));
        // Baseline file: the indented form of {"a": 1}, which is 14 bytes.
        QVERIFY(JsonFileKeyValueStore(dir.path(), QStringLiteral("suite"), clock, ops).setValue(QStringLiteral("a"), 1));
        const QByteArray before = readFile(path);
        // With a 14-byte baseline, room runs from 0 to 33; the new document with the longer string
        // takes 46 bytes, so every pass must fail and leave the old bytes in place.
        for (qint64 room = 0; room < before.size() + 20; ++room) {
            FullDiskFileOps full(room);
            JsonFileKeyValueStore store(dir.path(), QStringLiteral("suite"), clock, full);
            const auto written = store.setValue(QStringLiteral("a"), QStringLiteral("sebuah nilai yang lebih panjang"));
            QVERIFY2(!written, qPrintable(QStringLiteral("room %1").arg(room)));
            QCOMPARE(readFile(path), before);
            // Hidden entries are listed too, so a leftover temporary file from the failed write
            // would show here.
            QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     QStringList{QStringLiteral("suite.json")});
        }
        // A FullDiskFileOps built with -1 and true, named for a failing sync; the write must still
        // be reported as failed with the old file kept.
        FullDiskFileOps failingSync(-1, true);
        QVERIFY(!JsonFileKeyValueStore(dir.path(), QStringLiteral("suite"), clock, failingSync).setValue(QStringLiteral("a"), 2));
        QCOMPARE(readFile(path), before);
    }

    void failedWriteIsReportedAndOldFileStays()
    {
        QTemporaryDir dir;
        FakeClock clock;
        FileOps ops;
        QVERIFY(JsonFileKeyValueStore(dir.path(), QStringLiteral("suite"), clock, ops).setValue(QStringLiteral("a"), 1));
        const QByteArray before = readFile(dir.filePath(QStringLiteral("suite.json")));

        FailingWrites failing;
        JsonFileKeyValueStore store(dir.path(), QStringLiteral("suite"), clock, failing);
        // The spy starts after the baseline write, so it counts only the failed setValue below.
        QSignalSpy spy(&store, &KeyValueStore::valueChanged);
        const auto written = store.setValue(QStringLiteral("a"), 2);
        QVERIFY(!written);
        QCOMPARE(written.error().detail, QStringLiteral("disk full"));
        // A failed save still leaves the new value in memory and still emits one change signal.
        QCOMPARE(store.value(QStringLiteral("a")), std::optional(QJsonValue(2)));
        QCOMPARE(spy.size(), 1);
        QCOMPARE(readFile(dir.filePath(QStringLiteral("suite.json"))), before);
    }

    void boolReading_data()
    {
        QTest::addColumn<QJsonValue>("stored");
        QTest::addColumn<bool>("expected");
        // The rows give the reading rules: missing, null, zero, "0", a list and unknown text read
        // false; any non-zero number, "YES", "true" in any case and non-zero number text read
        // true.
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << false;
        QTest::newRow("true") << QJsonValue(true) << true;
        QTest::newRow("false") << QJsonValue(false) << false;
        QTest::newRow("one") << QJsonValue(1) << true;
        QTest::newRow("zero") << QJsonValue(0) << false;
        QTest::newRow("fraction") << QJsonValue(0.5) << true;
        QTest::newRow("YES") << QJsonValue(QStringLiteral("YES")) << true;
        QTest::newRow("true text any case") << QJsonValue(QStringLiteral("True")) << true;
        QTest::newRow("number text") << QJsonValue(QStringLiteral("7")) << true;
        QTest::newRow("zero text") << QJsonValue(QStringLiteral("0")) << false;
        QTest::newRow("other text") << QJsonValue(QStringLiteral("ya")) << false;
        QTest::newRow("list") << QJsonValue(QJsonArray{true}) << false;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << false;
    }
    void boolReading()
    {
        QFETCH(QJsonValue, stored);
        QFETCH(bool, expected);
        InMemoryKeyValueStore store;
        // Undefined marks the missing row, which stores nothing, so boolValue reads a key that was
        // never set.
        if (!stored.isUndefined())
            QVERIFY(store.setValue(QStringLiteral("flag"), stored));
        QCOMPARE(store.boolValue(QStringLiteral("flag")), expected);
    }

    void integerTellsNumbersApart_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("expected");
        QTest::newRow("integer") << QJsonValue(qint64(480)) << true;
        // An integral double counts as an integer, while 1e19, past the 64-bit range, and a
        // fraction do not; booleans and number text never count.
        QTest::newRow("integral double") << QJsonValue(3.0) << true;
        QTest::newRow("lowest") << QJsonValue(std::numeric_limits<qint64>::min()) << true;
        QTest::newRow("fraction") << QJsonValue(3.5) << false;
        QTest::newRow("beyond 64 bits") << QJsonValue(1e19) << false;
        QTest::newRow("boolean") << QJsonValue(true) << false;
        QTest::newRow("number text") << QJsonValue(QStringLiteral("3")) << false;
    }
    void integerTellsNumbersApart()
    {
        QFETCH(QJsonValue, value);
        QFETCH(bool, expected);
        QCOMPARE(KeyValueStore::isInteger(value), expected);
    }
};

LUMIO_TEST_GUILESS_MAIN(TestKeyValueStore)

} // namespace KeyValueStoreTests
#include "TestKeyValueStore.moc"
