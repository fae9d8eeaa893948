/*
 * Tests LearnedPatternStore, which keeps learned activity names as a JSON list in a file inside a
 * given folder and merges repeated learning of the same title. Each test builds a store over a
 * temporary folder with a FileOps (the real one, the fault-injecting FaultyFileOps or
 * FullDiskFileOps) and a FakeClock. It then calls learn, flush or flushInBackground and checks
 * both patterns() in memory and the bytes, mode and neighbours of learned-patterns.json on disk.
 * Persistence is checked by building a second store over the same folder and reading its patterns.
 */
#include <sys/stat.h>

#include <QDir>
#include <QFuture>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include "Platform/FileOps.h"
#include "Recommendation/LearnedPatternStore.h"
#include "Support/FakeClock.h"
#include "Support/FullDiskFileOps.h"
#include "Support/RandomInputs.h"
#include "Support/TestFiles.h"
#include "Support/TestMain.h"

using namespace Lumio;
using namespace Lumio::Test;

namespace LearnedPatternStoreTests {

namespace {

// Fails writes or moves on demand.
class FaultyFileOps : public FileOps
{
public:
    // Counts every call, failed ones included, so a test can prove that no write was even
    // attempted (writes stays 0).
    Result<void> writeAtomically(const QString &path, const QByteArray &data, FileKind kind) override
    {
        ++writes;
        // The flags are read on each call, so a test can flip them between learn calls on a store
        // that is already built.
        if (failWrites)
            return makeError(ErrorCode::Io, QStringLiteral("disk penuh"), QStringLiteral("test"));
        // With no failure asked for, the real atomic write runs, so later reloads see real files.
        return FileOps::writeAtomically(path, data, kind);
    }
    Result<void> renameNoReplace(const QString &from, const QString &to) override
    {
        // A failing move is what the store meets when it tries to set a damaged file aside.
        if (failMoves)
            return makeError(ErrorCode::Io, QStringLiteral("gagal"), QStringLiteral("test"));
        return FileOps::renameNoReplace(from, to);
    }

    bool failWrites = false;
    bool failMoves = false;
    int writes = 0;
};

// Fixed UTC moment passed to learn, so lastUsedAt comparisons do not depend on the real clock.
const QDateTime start(QDate(2026, 3, 10), QTime(9, 0), QTimeZone::utc());

// Builds stem plus index for indices from to from+count-1, e.g. numbered("lama", 0, 3) gives
// lama0, lama1, lama2.
QStringList numbered(const char *stem, int from, int count)
{
    QStringList out;
    for (int i = from; i < from + count; ++i)
        out.append(QStringLiteral("%1%2").arg(QLatin1String(stem)).arg(i));
    return out;
}

// The store is expected to use this fixed file name directly inside the folder given to its
// constructor.
QString patternsFile(const QTemporaryDir &dir)
{
    return dir.filePath(QStringLiteral("learned-patterns.json"));
}

// One well-formed element whose %1 follows the lastUsedAt value 0, so arg() can append extra keys
// such as ",\"entryID\":null", and replace("%1", ".5") turns the value into 0.5. The id is written
// in lower case.
const char *const validElement = R"({"id":"0b4c9a2e-5f1d-4c3a-9e8b-7a6d5c4b3a21","title":"Rapat Tim",
  "keywords":["rapat"],"useCount":2,"lastUsedAt":0%1})";

} // namespace

class TestLearnedPatternStore : public QObject
{
    Q_OBJECT

private slots:
    // A title that is only whitespace is accepted as success, yet adds no pattern, makes no write
    // and creates no file.
    void blankTitleChangesNothing()
    {
        QTemporaryDir dir;
        FaultyFileOps ops;
        FakeClock clock;
        LearnedPatternStore store(dir.path(), ops, clock);
        QVERIFY(store.learn(QStringLiteral(" \n\t "), {QStringLiteral("rapat")}, {}, {}, {}, start));
        QVERIFY(store.patterns().isEmpty());
        QCOMPARE(ops.writes, 0);
        QVERIFY(!QFileInfo::exists(patternsFile(dir)));
    }

    // Titles are trimmed and matched ignoring case; the stored title keeps the first trimmed
    // spelling, the use count rises, and lastUsedAt takes the later call's time.
    void reinforcesTheSameNameIgnoringCase()
    {
        QTemporaryDir dir;
        FileOps ops;
        FakeClock clock;
        LearnedPatternStore store(dir.path(), ops, clock);
        QVERIFY(store.learn(QStringLiteral("  Rapat Koordinasi\n"), {QStringLiteral("rapat")}, QStringLiteral("KLT"),
                            QStringLiteral("Koordinasi & Kolaborasi"), QStringLiteral("rapat-koordinasi"), start));
        QVERIFY(store.learn(QStringLiteral("RAPAT koordinasi"), {QStringLiteral("anggaran"), QStringLiteral("rapat")},
                            std::nullopt, QStringLiteral("Lain"), std::nullopt, start.addSecs(60)));
        QCOMPARE(store.patterns().size(), 1);
        const LearnedPattern &p = store.patterns().first();
        QCOMPARE(p.title, QStringLiteral("Rapat Koordinasi"));
        QCOMPARE(p.useCount, 2);
        // Merged keywords keep the old ones first and append only new ones: "rapat" is already
        // there, so only "anggaran" is added.
        QCOMPARE(p.keywords, (QStringList{QStringLiteral("rapat"), QStringLiteral("anggaran")}));
        QCOMPARE(p.projectCategory, std::optional<QString>(QStringLiteral("KLT")));   // absent keeps
        QCOMPARE(p.activityCategory, std::optional<QString>(QStringLiteral("Lain"))); // given replaces
        QCOMPARE(p.entryID, std::optional<QString>(QStringLiteral("rapat-koordinasi")));
        QCOMPARE(p.lastUsedAt, Moment::fromDateTime(start.addSecs(60)));

        // A different name is appended after it.
        QVERIFY(store.learn(QStringLiteral("Rapat Lain"), {}, {}, {}, {}, start));
        // A title that matches nothing is appended at the end with a use count of 1.
        QCOMPARE(store.patterns().last().title, QStringLiteral("Rapat Lain"));
        QCOMPARE(store.patterns().last().useCount, 1);
    }

    // Trace: 35 old keywords, then 12 fresh ones of which baru0 repeats and lama7 already exists,
    // leaving 10 new; 45 in all exceeds the cap of 40, so the oldest 5 (lama0 to lama4) are
    // dropped.
    void keywordLimits()
    {
        QTemporaryDir dir;
        FileOps ops;
        FakeClock clock;
        LearnedPatternStore store(dir.path(), ops, clock);
        const QStringList old = numbered("lama", 0, 35);
        QVERIFY(store.learn(QStringLiteral("A"), old, {}, {}, {}, start));
        const QStringList fresh = numbered("baru", 0, 10) + QStringList{QStringLiteral("baru0"), QStringLiteral("lama7")};
        QVERIFY(store.learn(QStringLiteral("a"), fresh, {}, {}, {}, start));
        QCOMPARE(store.patterns().first().keywords, old.mid(5) + numbered("baru", 0, 10));

        // Fifty entries for a new pattern; the expected result is the first 40 as given, while a
        // merge keeps the newest 40.
        QStringList fifty = numbered("k", 0, 49);
        fifty.prepend(QStringLiteral("k0"));
        QVERIFY(store.learn(QStringLiteral("B"), fifty, {}, {}, {}, start));
        QCOMPARE(store.patterns().last().keywords, fifty.mid(0, 40));
    }

    // The store creates the missing nested folders itself. A millisecond timestamp and a title
    // with a slash must come back equal after a reload.
    void savedFileReloads()
    {
        QTemporaryDir dir;
        FileOps ops;
        FakeClock clock;
        const QString folder = dir.filePath(QStringLiteral("data/nested"));
        QList<LearnedPattern> saved;
        {
            LearnedPatternStore store(folder, ops, clock);
            QVERIFY(store.learn(QStringLiteral("Rapat/Tim"), {QStringLiteral("rapat")}, QStringLiteral("ZRT"), {}, {},
                                QDateTime::fromMSecsSinceEpoch(1773133200123)));
            QVERIFY(store.learn(QStringLiteral("Laporan"), {}, {}, {}, QStringLiteral("lap"), start));
            saved = store.patterns();
        }
        const QString path = QDir(folder).filePath(QStringLiteral("learned-patterns.json"));
        const QByteArray bytes = readFile(path);
        // The file is written compactly, with absent optional fields left out and the id in upper
        // case without braces.
        QVERIFY(!bytes.contains('\n'));
        QVERIFY(!bytes.contains("\"activityCategory\""));
        QVERIFY(bytes.contains(saved.first().id.toString(QUuid::WithoutBraces).toUpper().toLatin1()));
        QCOMPARE(unixMode(path), 0600);
        LearnedPatternStore again(folder, ops, clock);
        QCOMPARE(again.patterns(), saved);
        QVERIFY(!again.writeBlocked());
    }

    // entryID may be absent, null or a string; any other type makes the whole file unreadable, so
    // no pattern is loaded.
    void readsFileForms_data()
    {
        QTest::addColumn<QString>("extra");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << QString() << true;
        QTest::newRow("entry id null") << QStringLiteral(",\"entryID\":null") << true;
        QTest::newRow("entry id given") << QStringLiteral(",\"entryID\":\"x\"") << true;
        QTest::newRow("entry id wrong type") << QStringLiteral(",\"entryID\":5") << false;
    }
    void readsFileForms()
    {
        QFETCH(QString, extra);
        QFETCH(bool, valid);
        QTemporaryDir dir;
        FileOps ops;
        FakeClock clock;
        const QByteArray element = QString::fromLatin1(validElement).arg(extra).toUtf8();
        QVERIFY(writeFile(patternsFile(dir), '[' + element + ']'));
        LearnedPatternStore store(dir.path(), ops, clock);
        QCOMPARE(store.patterns().size(), valid ? 1 : 0);
        if (!valid)
            return;
        const LearnedPattern &p = store.patterns().first();
        // The lower-case id in the file parses to the same QUuid as this upper-case spelling.
        QCOMPARE(p.id, QUuid::fromString(QStringLiteral("0B4C9A2E-5F1D-4C3A-9E8B-7A6D5C4B3A21")));
        // Only the "entry id given" row contains an x, and only that row should yield a value.
        QCOMPARE(p.entryID.has_value(), extra.contains(u'x'));
        QCOMPARE(p.useCount, 2);
        // Seconds since 2001, not 1970.
        QCOMPARE(p.lastUsedAt.toDateTime(), QDateTime(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc()));
    }

    // Each row is a file that is not JSON, not a list, lacks a required field, has a non-text
    // keyword or has an id that does not parse.
    void damagedFileIsMovedAside_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not json") << QByteArray("garbage");
        QTest::newRow("an object") << QByteArray("{}");
        QTest::newRow("use count missing")
            << QByteArray(R"([{"id":"0b4c9a2e-5f1d-4c3a-9e8b-7a6d5c4b3a21","title":"A","keywords":[],"lastUsedAt":1}])");
        QTest::newRow("keyword not text")
            << QByteArray(R"([{"id":"0b4c9a2e-5f1d-4c3a-9e8b-7a6d5c4b3a21","title":"A","keywords":[1],"useCount":1,"lastUsedAt":1}])");
        QTest::newRow("bad id") << QByteArray(R"([{"id":"nope","title":"A","keywords":[],"useCount":1,"lastUsedAt":1}])");
    }
    // A file that fails to decode is moved aside and the store starts empty and stays writable, so
    // the next learn writes a fresh file.
    void damagedFileIsMovedAside()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        FileOps ops;
        // The clock is pinned so the aside name, which carries these seconds, can be predicted.
        FakeClock clock(QDateTime::fromSecsSinceEpoch(1773133200));
        QVERIFY(writeFile(patternsFile(dir), content));
        LearnedPatternStore store(dir.path(), ops, clock);
        QVERIFY(store.patterns().isEmpty());
        QVERIFY(!store.writeBlocked());
        const QString aside = dir.filePath(QStringLiteral("learned-patterns.corrupt-1773133200.json"));
        QCOMPARE(readFile(aside), content);
        QVERIFY(!QFileInfo::exists(patternsFile(dir)));

        QVERIFY(store.learn(QStringLiteral("Baru"), {}, {}, {}, {}, start));
        const QJsonArray written = QJsonDocument::fromJson(readFile(patternsFile(dir))).array();
        QCOMPARE(written.size(), 1);
        QCOMPARE(written.first().toObject().value(QStringLiteral("title")).toString(), QStringLiteral("Baru"));
    }

    void unreadableFileIsNeverOverwritten_data()
    {
        QTest::addColumn<QString>("kind");
        // A folder stands in for a file this user may not read: the tests run as root.
        QTest::newRow("folder") << QStringLiteral("folder");
        QTest::newRow("FIFO") << QStringLiteral("fifo");
        QTest::newRow("link to a device") << QStringLiteral("device");
    }
    // A path that exists but cannot be read as a file sets writeBlocked, and learn then fails with
    // Unavailable rather than replacing it.
    void unreadableFileIsNeverOverwritten()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        FileOps ops;
        FakeClock clock;
        if (kind == QStringLiteral("folder"))
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("learned-patterns.json")));
        else if (kind == QStringLiteral("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(patternsFile(dir)).constData(), 0600), 0);
        else
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), patternsFile(dir)));
        // Captured before the store opens, so the test can show the path keeps its kind: still a
        // folder, still a link.
        const QFileInfo before(patternsFile(dir));
        LearnedPatternStore store(dir.path(), ops, clock);
        QVERIFY(store.writeBlocked());
        const auto result = store.learn(QStringLiteral("Rapat"), {}, {}, {}, {}, start);
        QVERIFY(!result);
        QCOMPARE(result.error().code, ErrorCode::Unavailable);
        QCOMPARE(QFileInfo(patternsFile(dir)).isDir(), before.isDir());
        QCOMPARE(QFileInfo(patternsFile(dir)).isSymLink(), before.isSymLink());
        // The failed learn still adds the pattern in memory.
        QCOMPARE(store.patterns().size(), 1); // still offered this session
    }

    // The learned names are the user's alone whatever the umask; a file
    // opened up to others is tightened by the next write.
    void fileIsOwnerOnly()
    {
        // With umask 022 a new file would normally be 0644 and a folder 0755; the store must still
        // produce 0600 and 0700.
        const ScopedUmask scoped(022);
        QTemporaryDir dir;
        FileOps ops;
        FakeClock clock;
        const QString folder = dir.filePath(QStringLiteral("share/id.lumio.duradu"));
        QVERIFY(LearnedPatternStore(folder, ops, clock).learn(QStringLiteral("Pertama"), {}, {}, {}, {}, start));
        const QString path = QDir(folder).filePath(QStringLiteral("learned-patterns.json"));
        QCOMPARE(unixMode(path), 0600);
        QCOMPARE(unixMode(folder), 0700);
        // Loosens the file by hand; the second store's write must bring it back to 0600.
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0644), 0);
        QVERIFY(LearnedPatternStore(folder, ops, clock).learn(QStringLiteral("Kedua"), {}, {}, {}, {}, start));
        QCOMPARE(unixMode(path), 0600);
    }

    void fullDiskKeepsOldFile()
    {
        QTemporaryDir dir;
        FileOps ops;
        FakeClock clock;
        QVERIFY(LearnedPatternStore(dir.path(), ops, clock).learn(QStringLiteral("Pertama"), {}, {}, {}, {}, start));
        const QByteArray before = readFile(patternsFile(dir));
        // Sweeps the space allowed from 40 bytes below the old file's size to 59 above it, so the
        // write is cut off at many points; every attempt must fail.
        for (qint64 room = before.size() - 40; room < before.size() + 60; ++room) {
            FullDiskFileOps full(room);
            // A new store per step reloads the untouched file, so each attempt starts from the
            // same single pattern.
            LearnedPatternStore store(dir.path(), full, clock);
            QVERIFY2(!store.learn(QStringLiteral("Kedua"), {QStringLiteral("rapat")}, {}, {}, {}, start),
                     qPrintable(QStringLiteral("room %1").arg(room)));
            QCOMPARE(readFile(patternsFile(dir)), before);
            // Only the original file may remain: no temporary or partial file is left behind after
            // the failed write.
            QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     QStringList{QStringLiteral("learned-patterns.json")});
        }
    }

    // A damaged file that cannot be moved aside blocks writing, so learn fails without a single
    // write and the damaged bytes survive.
    void damagedFileThatCannotMoveIsKept()
    {
        QTemporaryDir dir;
        FaultyFileOps ops;
        ops.failMoves = true;
        FakeClock clock;
        QVERIFY(writeFile(patternsFile(dir), "[{\"half\":"));
        LearnedPatternStore store(dir.path(), ops, clock);
        QVERIFY(store.writeBlocked());
        QVERIFY(!store.learn(QStringLiteral("Rapat"), {}, {}, {}, {}, start));
        QCOMPARE(ops.writes, 0);
        QCOMPARE(readFile(patternsFile(dir)), QByteArray("[{\"half\":"));
    }

    // A failed save returns the FileOps error but keeps the pattern in memory; the next successful
    // save writes both patterns.
    void failedSaveKeepsTheChange()
    {
        QTemporaryDir dir;
        FaultyFileOps ops;
        FakeClock clock;
        LearnedPatternStore store(dir.path(), ops, clock);
        ops.failWrites = true;
        const auto failed = store.learn(QStringLiteral("Pertama"), {}, {}, {}, {}, start);
        QVERIFY(!failed);
        QCOMPARE(failed.error().message, QStringLiteral("disk penuh"));
        QCOMPARE(store.patterns().size(), 1);

        ops.failWrites = false;
        QVERIFY(store.learn(QStringLiteral("Kedua"), {}, {}, {}, {}, start));
        LearnedPatternStore reloaded(dir.path(), ops, clock);
        QCOMPARE(reloaded.patterns().size(), 2);
    }

    // Held changes are written on a worker; a failed write leaves them
    // unsaved for the next one, and a flush waits for the write running.
    void backgroundWriteKeepsFailuresUnsaved()
    {
        QTemporaryDir dir;
        FaultyFileOps ops;
        FakeClock clock;
        const QDateTime start = clock.now();
        LearnedPatternStore store(dir.path(), ops, clock);
        // While saves are held, learn changes only memory, so the file does not exist yet and
        // unsaved changes are reported.
        store.holdSaves(true);
        QVERIFY(store.learn(QStringLiteral("Pertama"), {}, {}, {}, {}, start));
        QVERIFY(!QFileInfo::exists(store.filePath()));
        QVERIFY(store.hasUnsavedChanges());

        ops.failWrites = true;
        QFuture<Result<void>> failed = store.flushInBackground();
        failed.waitForFinished();
        // A failed background write reports the error and leaves the changes marked unsaved.
        QVERIFY(!failed.result());
        QVERIFY(store.hasUnsavedChanges());
        ops.failWrites = false;
        // A synchronous flush then writes them, and a fresh store reads the one pattern.
        QVERIFY(store.flush());
        QCOMPARE(LearnedPatternStore(dir.path(), ops, clock).patterns().size(), 1);
        QVERIFY(!store.hasUnsavedChanges());

        QVERIFY(store.learn(QStringLiteral("Kedua"), {}, {}, {}, {}, start));
        QFuture<Result<void>> writing = store.flushInBackground();
        QVERIFY(store.hasUnsavedChanges()); // until its result is taken in
        // Learning while the background write runs; the flush must wait for that write and then
        // save all three patterns.
        QVERIFY(store.learn(QStringLiteral("Ketiga"), {}, {}, {}, {}, start));
        QVERIFY(store.flush());
        QVERIFY(writing.result());
        QVERIFY(!store.hasUnsavedChanges());
        QCOMPARE(LearnedPatternStore(dir.path(), ops, clock).patterns().size(), 3);
    }

    // Fuzzes the decoder: each input it accepts must encode and decode again to a list of the same
    // size. The test requires the count returned by run to exceed 100.
    void randomPatternFiles()
    {
        RandomInputs inputs;
        inputs.name = QStringLiteral("learned-patterns");
        // The seeds are one element, an empty list, and two elements, one with a projectCategory,
        // the other with a fractional lastUsedAt and an id changed so the two ids differ.
        inputs.seeds = {"[" + QByteArray(validElement).replace("%1", "") + "]", "[]",
                        "[" + QByteArray(validElement).replace("%1", ",\"projectCategory\":\"P\"") + ","
                            + QByteArray(validElement).replace("%1", ".5").replace("0b4c", "1b4c") + "]"};
        // Dictionary tokens let mutations splice in field names and JSON punctuation.
        inputs.dictionary = {"\"keywords\":", "\"useCount\":", "\"lastUsedAt\":", "null", "\"", "{", "[", ",", "]", "}"};
        QVERIFY(inputs.run([](const QByteArray &input) {
            const auto decoded = LearnedPattern::decodeList(input);
            if (!decoded)
                return;
            const auto again = LearnedPattern::decodeList(LearnedPattern::encodeList(*decoded));
            QVERIFY(again);
            QCOMPARE(again->size(), decoded->size());
        }) > 100);
    }
};

LUMIO_TEST_GUILESS_MAIN(TestLearnedPatternStore)

} // namespace LearnedPatternStoreTests
#include "TestLearnedPatternStore.moc"
