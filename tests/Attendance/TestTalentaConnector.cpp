/*
 * Exercises TalentaConnector, TalentaSessionVault and TalentaSyncLog against a FakeTalentaWeb, a
 * FakeClock and swappable secret stores and file operations. Most tests build a Fixture, which
 * writes an optional snapshot file and creates a connector with short timings on a signed-in fake
 * site. The test then changes the fake site's pages, redirects, documents or reachability, calls
 * runSync, and checks state, state text, signals, the snapshot file, the sync log and the stored
 * session. Other tests drive the vault or the log directly with fixed times. Files are read only
 * after waitForWrites, so checks see what the connector has finished writing.
 */
#include <sys/stat.h>

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "Attendance/TalentaConnector.h"
#include "Attendance/TalentaParser.h"
#include "Attendance/TalentaSessionVault.h"
#include "FakeTalentaWeb.h"
#include "Platform/FileOps.h"
#include "Platform/InMemorySecretStore.h"
#include "Support/FakeClock.h"
#include "Support/FullDiskFileOps.h"
#include "Support/TestFiles.h"
#include "Support/TestMain.h"
#include "Support/UnreadableFileOps.h"

using namespace Lumio;
using namespace Lumio::Test;

namespace TalentaConnectorTests {

namespace {

// Shared by every test: the base URL of the HR site plus the domain list that belongs() matches
// against. vaultDomains shows that matching accepts the listed domains, a leading dot and
// subdomains, but only at a label boundary.
const TalentaConfig config{QUrl(QStringLiteral("https://hr.example.test")),
                           {QStringLiteral("example.test"), QStringLiteral("maker.test")}};

// Shrinks every wait so a run that waits out a page or script ends in milliseconds rather than
// blocking the test.
TalentaTimings quick()
{
    TalentaTimings timings;
    // 200 ms is long enough for the fake pages to load, yet short enough that a page that never
    // finishes fails the run quickly.
    timings.pageTimeout = std::chrono::milliseconds(200);
    // The chained assignment gives all five delays the same 1 ms.
    timings.settle = timings.pass = timings.tableRetry = timings.loginDelay = timings.fetchPoll =
        std::chrono::milliseconds(1);
    // A silent page's scripts give up after this, which is how the "silent" rows reach their
    // failure message.
    timings.scriptTimeout = std::chrono::milliseconds(20);
    return timings;
}

// Builds a cookie whose value is "v-" followed by its name, on path "/". By default it has no
// expiry, so it is a session cookie; the vault keeps only those.
QNetworkCookie cookie(const char *name, const QString &domain, bool session = true)
{
    QNetworkCookie made(name, "v-" + QByteArray(name));
    made.setDomain(domain);
    made.setPath(QStringLiteral("/"));
    // A fixed far-off expiry makes the cookie persistent, so vaultKeepsSessionCookiesForAWeek can
    // check that such cookies are dropped.
    if (!session)
        made.setExpirationDate(QDateTime(QDate(2030, 1, 1), QTime(0, 0), Qt::UTC));
    return made;
}

// A secret store that refuses every write.
class RefusingSecretStore final : public SecretStore
{
public:
    std::optional<QString> read(const QString &) override { return std::nullopt; }
    // The first argument is the value and the second the account, matching how the tests call
    // write on InMemorySecretStore. Every call fails with Unavailable.
    Result<void> write(const QString &, const QString &) override
    {
        return makeError(ErrorCode::Unavailable, QStringLiteral("Secret Service tidak tersedia"));
    }
    // Removing does nothing, so a failed save leaves nothing for the connector to clean up here.
    void remove(const QString &) override {}
};

// connector is declared last, so it is destroyed before the directory, clock, file ops, secrets
// and fake web it was handed at construction.
struct Fixture
{
    QTemporaryDir dir;
    // Every fixture starts at the same UTC moment, which is why logs and snapshots can be compared
    // to exact timestamps.
    FakeClock clock{QDateTime(QDate(2025, 3, 5), QTime(9, 0), Qt::UTC)};
    FileOps fileOps;
    InMemorySecretStore secrets;
    FakeTalentaWeb web;
    std::unique_ptr<TalentaConnector> connector;

    // A null file means no snapshot is written; an empty but non-null array would still create
    // one. store and ops replace the fixture's own secrets and file ops, and must outlive the
    // fixture.
    explicit Fixture(const QByteArray &file = {}, SecretStore *store = nullptr, FileOps *ops = nullptr)
    {
        // isNull, not isEmpty, so the "no file" row of startsFromTheFile differs from a file with
        // no content.
        if (!file.isNull())
            writeFile(dir.filePath(TalentaConnector::fileName), file);
        connector = std::make_unique<TalentaConnector>(dir.path(), store ? *store : secrets, clock, ops ? *ops : fileOps,
                                                       config);
        // Timings and the fake web are set before anything can start a run, so even the first run
        // uses the short timings and never a real browser.
        connector->setTimings(quick());
        connector->setWeb(&web);
        // Every fixture starts from the signed-in fake site, so each test changes only what its
        // case needs.
        signedIn(web.site);
    }
    // The log as written once the connector's writes are done.
    QString log() const
    {
        // Without this wait the log file could still lack the last block of a run.
        connector->waitForWrites();
        return QString::fromUtf8(readFile(dir.filePath(TalentaConnector::logFileName)));
    }
    QString path(const QString &name) const { return dir.filePath(name); }
    // A run, and the files and secrets it writes.
    bool runSync()
    {
        // sync only starts the run; the loop below spins the event loop until isSyncing turns
        // false or 10 seconds pass.
        connector->sync();
        const bool ended = Test::waitFor([this]() { return !connector->isSyncing(); }, 10000);
        // The run can end before its files are on disk, so callers that read files right after
        // runSync need this wait.
        connector->waitForWrites();
        // False only when the run did not end in time; each caller wraps this in QVERIFY.
        return ended;
    }
};

bool isFifo(const QString &path)
{
    struct stat status {};
    // lstat does not follow links, so a link pointing at a FIFO is not reported as one.
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISFIFO(status.st_mode);
}

// Puts what the row names in place of a file: "fifo", "device" (a link to
// /dev/zero), "large" (a sparse file just over bound), or "foreign" (a file
// of another owner, refused by ops).
bool plant(const QString &kind, const QString &path, qint64 bound, UnreadableFileOps &ops)
{
    // Each branch returns false when it cannot plant, and the caller's QVERIFY then fails before
    // the connector is involved. Any kind not named below falls through to the "foreign" case.
    if (kind == QLatin1String("fifo"))
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    if (kind == QLatin1String("device"))
        return QFile::link(QStringLiteral("/dev/zero"), path);
    if (kind == QLatin1String("large")) {
        QFile file(path);
        // resize to one byte past the bound leaves a sparse file, so the test goes over the size
        // limit without writing that much data.
        return file.open(QIODevice::WriteOnly) && file.resize(bound + 1);
    }
    // The file is readable on disk; it is ops that refuses it, standing in for a file the process
    // may not open.
    ops.refuse(path);
    return writeFile(path, "milik pengguna lain\n");
}

struct Planted
{
    bool fifo;
    bool link;
    qint64 size;
    QByteArray data;
};

// Captures what sits at a path before and after the code under test, so a test can prove it was
// left alone.
Planted plantedAt(const QString &path)
{
    const QFileInfo info(path);
    // Only a regular, non-link file under 1 << 20 = 1048576 bytes is read. That keeps a FIFO from
    // blocking the read and keeps the sparse "large" file and device links from being pulled into
    // memory.
    const bool regular = info.isFile() && !info.isSymLink() && info.size() < (1 << 20);
    // A link's size is stored as 0, because QFileInfo's size follows the link to its target.
    return {isFifo(path), info.isSymLink(), info.isSymLink() ? 0 : info.size(), regular ? readFile(path) : QByteArray()};
}

// A link in the log's place counts as no log: it is replaced (tested apart).
void addPlantedRows(bool withLink)
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << QStringLiteral("fifo");
    // The log tests pass false because a link in the log's place is replaced rather than left, as
    // linksInPlaceOfHrFilesAreReplaced checks.
    if (withLink)
        QTest::newRow("link to a device") << QStringLiteral("device");
    QTest::newRow("far too large") << QStringLiteral("large");
    QTest::newRow("file of another owner") << QStringLiteral("foreign");
}

} // namespace

// QtTest runs each private slot as a test. A slot ending in _data supplies rows, and its test
// reads each row's columns with QFETCH.
class TestTalentaConnector : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void vaultDomains_data()
    {
        QTest::addColumn<QString>("domain");
        QTest::addColumn<bool>("belongs");
        QTest::newRow("base") << "example.test" << true;
        QTest::newRow("leading dot") << ".example.test" << true;
        QTest::newRow("subdomain") << "hr.example.test" << true;
        QTest::newRow("maker") << ".sso.maker.test" << true;
        // A bare suffix match would accept this, which is why the row exists: the domain must
        // equal a listed one or end with a dot before it.
        QTest::newRow("same letters without a dot") << "badexample.test" << false;
        QTest::newRow("further labels") << "example.test.evil" << false;
        QTest::newRow("other site") << "google.com" << false;
    }
    void vaultDomains()
    {
        QFETCH(QString, domain);
        QFETCH(bool, belongs);
        // Checks config directly, with no vault or connector, so the domain rule is tested on its
        // own.
        QCOMPARE(config.belongs(domain), belongs);
    }

    void vaultKeepsSessionCookiesForAWeek()
    {
        InMemorySecretStore store;
        TalentaSessionVault vault(store, config);
        const QDateTime saved(QDate(2025, 3, 1), QTime(8, 0), Qt::UTC);
        // Nothing of ours to keep: an earlier copy stays.
        QVERIFY(store.write(QStringLiteral("earlier"), TalentaSessionVault::account));
        // Neither cookie qualifies: one is persistent and the other is off-site. So cookies is 0.
        QCOMPARE(vault.save({cookie("persistent", QStringLiteral(".example.test"), false),
                             cookie("other", QStringLiteral("google.com"))},
                            saved)
                     .cookies,
                 0);
        // A save with nothing to keep does not overwrite the stored value.
        QCOMPARE(store.read(TalentaSessionVault::account), std::optional<QString>(QStringLiteral("earlier")));

        QNetworkCookie strict = cookie("sid", QStringLiteral(".example.test"));
        strict.setHttpOnly(true);
        strict.setSecure(true);
        strict.setSameSitePolicy(QNetworkCookie::SameSite::Strict);
        // sid and sso are session cookies on listed domains and count; the persistent one does
        // not, giving 2.
        QCOMPARE(vault.save({strict, cookie("sso", QStringLiteral("maker.test")),
                             cookie("persistent", QStringLiteral(".example.test"), false)},
                            saved)
                     .cookies,
                 2);
        // One second short of defaultMaxAge the saved session is still loaded, in the order it was
        // saved.
        const auto restored = vault.load(saved.addSecs(TalentaSessionVault::defaultMaxAge - 1));
        QCOMPARE(restored.size(), 2);
        QCOMPARE(restored.first().name(), QByteArray("sid"));
        // HttpOnly, Secure, the session flag and the Strict SameSite policy all survive the store
        // round trip.
        QVERIFY(restored.first().isHttpOnly() && restored.first().isSecure() && restored.first().isSessionCookie());
        QCOMPARE(restored.first().sameSitePolicy(), QNetworkCookie::SameSite::Strict);
        // The sso cookie had none of these attributes set, and it comes back with none.
        QVERIFY(!restored.last().isHttpOnly());
        QCOMPARE(restored.last().sameSitePolicy(), QNetworkCookie::SameSite::Default);
        // Exactly a week old: stale, and gone.
        QVERIFY(vault.load(saved.addSecs(TalentaSessionVault::defaultMaxAge)).isEmpty());
        // A stale load also deletes the stored entry, not just ignores it.
        QVERIFY(!store.read(TalentaSessionVault::account));
    }

    void vaultDropsWhatItCannotTrust_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("restored");
        QTest::addColumn<bool>("kept");
        // The stored text is a plain word, not JSON, so nothing is restored and the entry is
        // removed.
        QTest::newRow("not an envelope") << "Kue" << 0 << false;
        QTest::newRow("no savedAt") << R"({"cookies":[]})" << 0 << false;
        // The envelope is valid but its only cookie is on a domain config rejects. The cookie is
        // filtered out, yet the entry itself stays.
        QTest::newRow("foreign cookie written by hand")
            << R"({"savedAt":"2025-03-05T08:00:00Z","cookies":[{"name":"a","value":"b","domain":"evil.test","path":"/","secure":true,"httpOnly":true}]})"
            << 0 << true;
        // savedAt lies after the load time. That is not treated as stale, so the cookie loads and
        // the entry is kept.
        QTest::newRow("saved in the future")
            << R"({"savedAt":"2025-03-09T08:00:00Z","cookies":[{"name":"a","value":"b","domain":"example.test","path":"/","secure":false,"httpOnly":false}]})"
            << 1 << true;
    }
    void vaultDropsWhatItCannotTrust()
    {
        QFETCH(QString, stored);
        QFETCH(int, restored);
        QFETCH(bool, kept);
        InMemorySecretStore store;
        // As elsewhere, write takes the value first and the account second.
        QVERIFY(store.write(stored, TalentaSessionVault::account));
        TalentaSessionVault vault(store, config);
        QCOMPARE(vault.load(QDateTime(QDate(2025, 3, 5), QTime(9, 0), Qt::UTC)).size(), restored);
        QCOMPARE(store.read(TalentaSessionVault::account).has_value(), kept);
    }

    void startsFromTheFile_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<TalentaConnector::State>("state");
        // A null QByteArray makes the Fixture write no file at all.
        QTest::newRow("no file") << QByteArray() << TalentaConnector::State::notConnected;
        // The JSON is cut off, so it cannot be parsed.
        QTest::newRow("unreadable file") << QByteArray("{\"employeeID\":") << TalentaConnector::State::notConnected;
        QTest::newRow("no employee ID") << QByteArray(R"({"companyName":"PT"})") << TalentaConnector::State::notConnected;
        // An employeeID is all a file needs to count as connected.
        QTest::newRow("employee ID") << QByteArray(R"({"employeeID":57})") << TalentaConnector::State::connected;
    }
    void startsFromTheFile()
    {
        QFETCH(QByteArray, file);
        QFETCH(TalentaConnector::State, state);
        Fixture fixture(file);
        QCOMPARE(fixture.connector->state(), state);
        // With a maximum age of 0, a connected connector treats its data as stale and starts a run
        // at once; a not-connected one starts nothing.
        fixture.connector->syncIfStale(0);
        QCOMPARE(fixture.connector->isSyncing(), state == TalentaConnector::State::connected);
        // Lets any started run finish before the fixture is destroyed.
        QTRY_VERIFY(!fixture.connector->isSyncing());
        // An unreadable file is left where it is.
        if (!file.isNull() && state == TalentaConnector::State::notConnected)
            QCOMPARE(readFile(fixture.dir.filePath(TalentaConnector::fileName)), file);
    }

    // Nothing in the snapshot's place holds up the start, and what cannot
    // be read is left where it is.
    void snapshotThatCannotBeReadIsLeftAlone_data() { addPlantedRows(true); }
    void snapshotThatCannotBeReadIsLeftAlone()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        UnreadableFileOps ops;
        const QString path = dir.filePath(TalentaConnector::fileName);
        // The bound passed to plant is the connector's own maxFileBytes, so the "large" row is
        // exactly one byte over it.
        QVERIFY(plant(kind, path, TalentaConnector::maxFileBytes, ops));
        const Planted before = plantedAt(path);
        FakeClock clock;
        InMemorySecretStore secrets;
        // Built directly rather than through Fixture, with no web set. Only construction and the
        // startup read are tested, and a hang on the FIFO would stall right here.
        TalentaConnector connector(dir.path(), secrets, clock, ops, config);
        QCOMPARE(connector.state(), TalentaConnector::State::notConnected);
        // Nothing is taken from the planted entry: the snapshot stays default-constructed.
        QCOMPARE(connector.snapshot(), TalentaSnapshot());
        const Planted after = plantedAt(path);
        QCOMPARE(after.fifo, before.fifo);
        QCOMPARE(after.link, before.link);
        QCOMPARE(after.size, before.size);
        QCOMPARE(after.data, before.data);
    }

    void staleness_data()
    {
        QTest::addColumn<qint64>("age");
        QTest::addColumn<bool>("needsLogin");
        QTest::addColumn<bool>("syncs");
        // The threshold used below is 1200 seconds: an age of 1199 is fresh, and 1200 already
        // counts as old enough.
        QTest::newRow("fresh") << qint64(1199) << false << false;
        QTest::newRow("old enough") << qint64(1200) << false << true;
        // -1 leaves syncedAt unset, which counts as stale whatever the threshold.
        QTest::newRow("never synced") << qint64(-1) << false << true;
        // The huge age shows that a pending sign-in blocks syncIfStale even when the data is far
        // past the threshold.
        QTest::newRow("sign-in pending") << qint64(99999) << true << false;
    }
    void staleness()
    {
        QFETCH(qint64, age);
        QFETCH(bool, needsLogin);
        QFETCH(bool, syncs);
        TalentaSnapshot snapshot;
        snapshot.employeeID = 57;
        const QDateTime now(QDate(2025, 3, 5), QTime(9, 0), Qt::UTC);
        // Only a non-negative age sets syncedAt, counted back from the fixture's clock time.
        if (age >= 0)
            snapshot.syncedAt = now.addSecs(-age);
        Fixture fixture(snapshot.toJson());
        if (needsLogin) {
            // Sending the dashboard to a login page makes the run stop in needsLogin before
            // syncIfStale is tried.
            fixture.web.site.redirects.insert(QStringLiteral("/employee/dashboard"), QStringLiteral("/login"));
            fixture.web.site.pages.insert(QStringLiteral("/login"), {true, {}, {}, false});
            QVERIFY(fixture.runSync());
            QCOMPARE(fixture.connector->state(), TalentaConnector::State::needsLogin);
        }
        // Whether a run starts depends only on the row's age and the needsLogin state.
        fixture.connector->syncIfStale(1200);
        QCOMPARE(fixture.connector->isSyncing(), syncs);
        // Makes sure any run, started here or just now, has ended before the fixture and its fake
        // web are torn down.
        QVERIFY(fixture.runSync());
    }

    void syncWritesSnapshotAndLog()
    {
        Fixture fixture;
        // One cookie is on a listed domain and one is not, so the log later reports a single
        // session cookie saved.
        fixture.web.jar = {cookie("sid", QStringLiteral(".example.test")), cookie("ga", QStringLiteral(".google.com"))};
        QSignalSpy synced(fixture.connector.get(), &TalentaConnector::synced);
        QVERIFY(fixture.runSync());
        QCOMPARE(fixture.connector->state(), TalentaConnector::State::connected);
        QCOMPARE(synced.size(), 1);
        // The expected bytes are compact JSON with object keys in sorted order. syncedAt and
        // timeOffSyncedAt are the fake clock's time, and the days, balances and time off come from
        // the fake site's default pages.
        const QByteArray expected = QByteArrayLiteral(
            R"({"balances":[{"balance":5,"policyID":"1","policyName":"Cuti Tahunan"},)"
            R"({"balance":2,"policyID":"2","policyName":"Cuti Sakit"}],"companyName":"PT Contoh",)"
            R"("days":{"2025-03-03":{"clockIn":"07:58","clockOut":"17:01","dayKey":"2025-03-03","shift":"Office"},)"
            R"("2025-03-04":{"clockIn":"08:02","dayKey":"2025-03-04","shift":"Office"}},"employeeID":57,)"
            R"("syncedAt":"2025-03-05T09:00:00Z","timeOffSyncedAt":"2025-03-05T09:00:00Z",)"
            R"("timeOffTaken":[{"code":"CT","dayKey":"2025-03-03","days":1}]})");
        QCOMPARE(readFile(fixture.dir.filePath(TalentaConnector::fileName)), expected);
        const QString log = fixture.log();
        // A run's block opens with "===", the clock time and the run's name, followed by each page
        // visited.
        QVERIFY2(log.startsWith(QStringLiteral("=== 2025-03-05T09:00:00Z · Sinkron\n  → hr.example.test/employee/dashboard\n")),
                 qPrintable(log));
        QVERIFY(log.contains(QStringLiteral("Cuti terpakai terbaca: 1 hari\n")));
        QVERIFY(log.endsWith(QStringLiteral("Sinkron OK: 2 hari, 2 saldo\nSesi disimpan ke Secret Service: 1 cookie sesi\n\n")));
        QVERIFY(fixture.secrets.read(TalentaSessionVault::account));
        // The run lets its page go once it ends; lastPage becomes null only after that.
        QTRY_COMPARE(fixture.web.lastPage, nullptr);

        // The next run keeps days the table no longer shows and names its age.
        fixture.clock.advance(125);
        // value() returns a copy of the attendance page, so it is edited and then inserted back.
        FakeSite::Page log2 = fixture.web.site.pages.value(QStringLiteral("/employee/view-attendance/57/detail"));
        QVariantMap table = log2.attendance.toMap();
        // The table now shows only one new day. Its empty last cell leaves clock-out unset.
        table.insert(QStringLiteral("rows"), textRows({{QStringLiteral("Wed, 5 Mar 2025"), QStringLiteral("Office"),
                                                        QStringLiteral("07:50"), QString()}}));
        log2.attendance = table;
        fixture.web.site.pages.insert(QStringLiteral("/employee/view-attendance/57/detail"), log2);
        // Without the time-off page that part of the run fails, yet the run still succeeds using
        // the previous time-off data.
        fixture.web.site.pages.remove(QStringLiteral("/my-info/time-off"));
        QVERIFY(fixture.runSync());
        // The two earlier days stay next to the new one, giving three keys in date order.
        QCOMPARE(fixture.connector->snapshot().days.keys(),
                 (QStringList{QStringLiteral("2025-03-03"), QStringLiteral("2025-03-04"), QStringLiteral("2025-03-05")}));
        QCOMPARE(fixture.connector->snapshot().timeOffTaken.size(), 1);
        QVERIFY(fixture.log().contains(QStringLiteral(" · Sinkron · terakhir 2 menit lalu\n")));
        QVERIFY(fixture.log().contains(QStringLiteral("Riwayat cuti tidak terbaca (data lama dipakai)\n")));
    }

    void failedSessionSaveIsLoggedAsAFailure()
    {
        RefusingSecretStore refusing;
        // An empty QByteArray{} is null, so no snapshot file is written; only the secret store is
        // swapped.
        Fixture fixture({}, &refusing);
        fixture.web.jar = {cookie("sid", QStringLiteral(".example.test"))};
        QVERIFY(fixture.runSync());
        // A failed session save does not fail the run: it is still connected.
        QCOMPARE(fixture.connector->state(), TalentaConnector::State::connected);
        QVERIFY(fixture.log().contains(QStringLiteral("Sesi gagal disimpan ke Secret Service (1 cookie sesi)")));
        // Only the failure line is logged, never the success line as well.
        QVERIFY(!fixture.log().contains(QStringLiteral("Sesi disimpan")));
    }

    void signInFormStopsTheRun()
    {
        Fixture fixture(QByteArray(R"({"employeeID":57})"));
        // An entry is stored first so the test can check that reaching the login form deletes it.
        QVERIFY(fixture.secrets.write(QStringLiteral("{}"), TalentaSessionVault::account));
        fixture.web.site.redirects.insert(QStringLiteral("/employee/dashboard"), QStringLiteral("/login"));
        // The page at the redirect target is set up as the sign-in form that stops the run.
        fixture.web.site.pages.insert(QStringLiteral("/login"), {true, {}, {}, false});
        QSignalSpy needsLogin(fixture.connector.get(), &TalentaConnector::loginNeeded);
        QVERIFY(fixture.runSync());
        QCOMPARE(fixture.connector->state(), TalentaConnector::State::needsLogin);
        QVERIFY(!fixture.secrets.read(TalentaSessionVault::account));
        QVERIFY(fixture.log().contains(QStringLiteral("BERHENTI: formulir login Mekari tampil")));
        // The snapshot file is left byte for byte as it was.
        QCOMPARE(readFile(fixture.dir.filePath(TalentaConnector::fileName)), QByteArray(R"({"employeeID":57})"));
        // A second expiry in a row sends no second notice.
        QVERIFY(fixture.runSync());
        // The second run's header marks that it follows an ended session.
        QVERIFY(fixture.log().contains(QStringLiteral(" · Sinkron (setelah sesi berakhir)\n")));
        QCOMPARE(needsLogin.size(), 1);
        // A successful run in between arms the notice again.
        fixture.web.site.redirects.clear();
        // With the redirect gone the run succeeds, and that success is what arms the notice again.
        QVERIFY(fixture.runSync());
        fixture.web.site.redirects.insert(QStringLiteral("/employee/dashboard"), QStringLiteral("/login"));
        QVERIFY(fixture.runSync());
        // The second count comes from the expiry after the successful run, not from the first two.
        QCOMPARE(needsLogin.size(), 2);
    }

    // Hostile or broken answers end the run with the reason and save nothing.
    void brokenAnswersSaveNothing_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        QTest::newRow("identity 401") << "identity 401"
                                      << "Format data Talenta berubah (/api/web/identity: HTTP 401). Data lama tetap dipakai.";
        QTest::newRow("balance page instead of JSON")
            << "balance html" << "Format data Talenta berubah (/api/web/dashboard/time-off-balance: <html><body>Masuk</body></html><script>v). Data lama tetap dipakai.";
        QTest::newRow("no attendance table") << "no table"
                                             << "Format data Talenta berubah (tabel My attendance log tidak muncul). Data lama tetap dipakai.";
        QTest::newRow("table without clock columns")
            << "no columns" << "Format data Talenta berubah (kolom tabel log). Data lama tetap dipakai.";
        QTest::newRow("huge table") << "huge" << "Format data Talenta berubah (tabel log terlalu besar). Data lama tetap dipakai.";
        QTest::newRow("scripts that never answer")
            << "silent" << "Format data Talenta berubah (tabel My attendance log tidak muncul). Data lama tetap dipakai.";
        // A redirect away from the expected page gets its own message, naming host and path.
        QTest::newRow("page that is not the service") << "elsewhere" << "Halaman Talenta tidak terbuka (hr.example.test/maintenance).";
    }
    void brokenAnswersSaveNothing()
    {
        QFETCH(QString, change);
        QFETCH(QString, message);
        const QByteArray before = R"({"employeeID":57})";
        Fixture fixture(before);
        FakeSite &site = fixture.web.site;
        const QString logPath = QStringLiteral("/employee/view-attendance/57/detail");
        FakeSite::Page log = site.pages.value(logPath);
        if (change == QLatin1String("identity 401")) {
            site.documents.insert(QStringLiteral("/api/web/identity"), QStringLiteral("HTTP 401"));
        } else if (change == QLatin1String("balance html")) {
            site.documents.insert(QStringLiteral("/api/web/dashboard/time-off-balance"),
                                  QStringLiteral("<html><body>Masuk</body></html><script>var x = 1;</script>"));
        } else if (change == QLatin1String("no table")) {
            log.attendance = QVariant();
        } else if (change == QLatin1String("no columns")) {
            log.attendance = QVariantMap{{QStringLiteral("headers"), QStringList{QStringLiteral("Date")}},
                                         {QStringLiteral("rows"), textRows({{QStringLiteral("3 Mar 2025")}})}};
        } else if (change == QLatin1String("huge")) {
            // One row more than TalentaParser::maxRows, each with date, clock-in and clock-out
            // cells, makes the table too large.
            QList<QStringList> rows(TalentaParser::maxRows + 1,
                                    {QStringLiteral("3 Mar 2025"), QStringLiteral("08:00"), QStringLiteral("17:00")});
            log.attendance = QVariantMap{{QStringLiteral("headers"), QStringList{QStringLiteral("Date"), QStringLiteral("Clock In"),
                                                                                 QStringLiteral("Clock Out")}},
                                         {QStringLiteral("rows"), textRows(rows)}};
        } else if (change == QLatin1String("silent")) {
            log.silent = true;
        } else if (change == QLatin1String("elsewhere")) {
            site.redirects.insert(logPath, QStringLiteral("/maintenance"));
        }
        // Put back for every row, including those that changed only documents or redirects, where
        // the page is unchanged.
        site.pages.insert(logPath, log);
        QSignalSpy synced(fixture.connector.get(), &TalentaConnector::synced);
        QVERIFY(fixture.runSync());
        // Every row ends in failed with the exact message, emits no synced, and leaves the file
        // and the empty days untouched.
        QCOMPARE(fixture.connector->state(), TalentaConnector::State::failed);
        QCOMPARE(fixture.connector->stateText(), message);
        QCOMPARE(synced.size(), 0);
        QCOMPARE(readFile(fixture.dir.filePath(TalentaConnector::fileName)), before);
        QCOMPARE(fixture.connector->snapshot().days.size(), 0);
        // The "elsewhere" row may log the unrecognised-page stop instead of the failure message,
        // so either line passes.
        QVERIFY(fixture.log().contains(QStringLiteral("Gagal: ") + message)
                || fixture.log().contains(QStringLiteral("BERHENTI: halaman tidak dikenali")));
    }

    // Without a network the run says that Talenta could not be reached,
    // wherever the network went, and the last synced data stays.
    void offlineRunKeepsTheLastData_data()
    {
        QTest::addColumn<int>("reachableLoads");
        QTest::newRow("no network: the dashboard does not open") << 0;
        // One page load succeeds, the dashboard, so the identity request is the first to fail.
        QTest::newRow("network gone after the dashboard: no identity") << 1;
        QTest::newRow("network gone before the attendance log") << 2;
    }
    void offlineRunKeepsTheLastData()
    {
        QFETCH(int, reachableLoads);
        Fixture fixture;
        QSignalSpy synced(fixture.connector.get(), &TalentaConnector::synced);
        // A first, fully online run produces the data the offline run must keep.
        QVERIFY(fixture.runSync());
        QCOMPARE(synced.size(), 1);
        const TalentaSnapshot before = fixture.connector->snapshot();
        const QByteArray file = readFile(fixture.dir.filePath(TalentaConnector::fileName));
        QVERIFY(!before.days.isEmpty());

        FakeSite &site = fixture.web.site;
        // reachableLoads counts from pagesOpened, so the row's number is how many more loads
        // succeed before the network is gone.
        site.reachableLoads = site.pagesOpened + reachableLoads;
        fixture.clock.advance(60);
        QVERIFY(fixture.runSync());
        const QString message =
            QStringLiteral("Talenta tidak dapat dihubungi. Periksa koneksi internet Anda. Data lama tetap dipakai.");
        QCOMPARE(fixture.connector->state(), TalentaConnector::State::failed);
        QCOMPARE(fixture.connector->stateText(), message);
        // Still 1: the failed run emits no synced.
        QCOMPARE(synced.size(), 1);
        QCOMPARE(fixture.connector->snapshot(), before);
        QCOMPARE(readFile(fixture.dir.filePath(TalentaConnector::fileName)), file);
        const QString log = fixture.log();
        QVERIFY2(log.endsWith(QStringLiteral("Gagal: ") + message + QStringLiteral("\n\n")), qPrintable(log));
        // A load lost to the network must not be reported as an unrecognised page.
        QVERIFY(!log.contains(QStringLiteral("halaman tidak dikenali")));

        // Back online, the next run syncs as before.
        site.reachableLoads = std::numeric_limits<int>::max();
        QVERIFY(fixture.runSync());
        QCOMPARE(fixture.connector->state(), TalentaConnector::State::connected);
        QCOMPARE(synced.size(), 2);
    }

    void disconnectDuringSyncCancelsIt()
    {
        Fixture fixture(QByteArray(R"({"employeeID":57})"));
        fixture.web.jar = {cookie("sid", QStringLiteral(".example.test"))};
        // The time-off page keeps the run waiting.
        FakeSite::Page timeOff = fixture.web.site.pages.take(QStringLiteral("/my-info/time-off"));
        FakeSite::Page slow = timeOff;
        slow.silent = true;
        fixture.web.site.pages.insert(QStringLiteral("/my-info/time-off"), slow);
        QSignalSpy synced(fixture.connector.get(), &TalentaConnector::synced);
        fixture.connector->sync();
        // Waits until the run sits at the time-off step, where the silent page holds it.
        QTRY_COMPARE(fixture.connector->stateText(), QStringLiteral("Membaca riwayat cuti…"));
        fixture.connector->disconnect();
        // The state changes at once, without waiting for the run to end.
        QCOMPARE(fixture.connector->state(), TalentaConnector::State::notConnected);
        // One synced signal has been seen by this point, and the cancelled run adds none
        // afterwards.
        QCOMPARE(synced.size(), 1);
        fixture.connector->waitForWrites();
        // Disconnecting removes the snapshot file, and the fake web's data is cleared exactly
        // once.
        QVERIFY(!QFile::exists(fixture.dir.filePath(TalentaConnector::fileName)));
        QCOMPARE(fixture.web.cleared, 1);
        // The old run ends without saving or reconnecting.
        QTRY_COMPARE(fixture.web.lastPage, nullptr);
        // Gives the old run time to take any step after its page is released. Nothing must be
        // saved, restored or reconnected.
        QTest::qWait(20);
        QCOMPARE(fixture.connector->state(), TalentaConnector::State::notConnected);
        QCOMPARE(fixture.connector->snapshot(), TalentaSnapshot());
        QVERIFY(!QFile::exists(fixture.dir.filePath(TalentaConnector::fileName)));
        QVERIFY(!fixture.secrets.read(TalentaSessionVault::account));
        QCOMPARE(synced.size(), 1);
        QVERIFY(fixture.log().contains(QStringLiteral("BERHENTI: koneksi Talenta diputus")));
        // A new sign-in syncs again.
        fixture.web.site.pages.insert(QStringLiteral("/my-info/time-off"), timeOff);
        // The fake site is still signed in, so a fresh run succeeds once the time-off page answers
        // again.
        QVERIFY(fixture.runSync());
        QCOMPARE(fixture.connector->state(), TalentaConnector::State::connected);
    }

    // The connector's owner may be torn down while a run waits on the HR
    // pages: the run stops at its next step, reading nothing of the connector
    // again, and lets its page go.
    void runOutlivesItsConnector_data()
    {
        QTest::addColumn<QString>("step");
        // A page whose scripts never answer: each of them waits out its time.
        QTest::addColumn<QString>("silentPage");
        // No silent page here: the connector is reset while the dashboard is still opening.
        QTest::newRow("dashboard opening") << QStringLiteral("Membuka dashboard Talenta…") << QString();
        QTest::newRow("identity fetched from the dashboard")
            << QStringLiteral("Membaca identitas & saldo cuti…") << QStringLiteral("/employee/dashboard");
        QTest::newRow("time-off table")
            << QStringLiteral("Membaca riwayat cuti…") << QStringLiteral("/my-info/time-off");
        QTest::newRow("attendance log table")
            << QStringLiteral("Membaca My attendance log…") << QStringLiteral("/employee/view-attendance/57/detail");
    }
    void runOutlivesItsConnector()
    {
        QFETCH(QString, step);
        QFETCH(QString, silentPage);
        const QByteArray snapshot(R"({"employeeID":57})");
        Fixture fixture(snapshot);
        fixture.web.jar = {cookie("sid", QStringLiteral(".example.test"))};
        // operator[] edits the stored page in place, unlike value() used elsewhere.
        if (!silentPage.isEmpty())
            fixture.web.site.pages[silentPage].silent = true;
        // Gone in the turn after the run enters the step, while it waits there.
        QObject::connect(fixture.connector.get(), &TalentaConnector::stateChanged, fixture.connector.get(), [&]() {
            if (fixture.connector->stateText() == step)
                QTimer::singleShot(0, [&fixture]() { fixture.connector.reset(); });
        });
        fixture.connector->sync();
        // The run must end on its own after its connector is gone, and still release its page.
        QTRY_VERIFY(!fixture.connector);
        QTRY_COMPARE(fixture.web.lastPage, nullptr);
        // A run cut short this way leaves the snapshot file as it was.
        QCOMPARE(readFile(fixture.dir.filePath(TalentaConnector::fileName)), snapshot);
    }

    void restoreSessionOnce()
    {
        Fixture fixture(QByteArray(R"({"employeeID":57})"));
        TalentaSessionVault vault(fixture.secrets, config);
        // The session is saved a minute before the clock's time, well within defaultMaxAge.
        QVERIFY(vault.save({cookie("sid", QStringLiteral(".example.test")), cookie("sso", QStringLiteral("maker.test"))},
                           fixture.clock.now().addSecs(-60))
                    .stored);
        QNetworkCookie present = cookie("sid", QStringLiteral(".example.test"));
        present.setValue("newer");
        // The jar already holds a sid with another value, to show that restore does not overwrite
        // a cookie that is present.
        fixture.web.jar = {present};
        fixture.connector->restoreSession();
        // Only the missing sso cookie is added, giving two; sid keeps its newer value.
        QTRY_COMPARE(fixture.web.jar.size(), 2);
        QCOMPARE(fixture.web.jar.first().value(), QByteArray("newer"));
        // The log block reports one restored cookie, which is the one added, not both stored.
        QCOMPARE(fixture.log(), QStringLiteral("=== 2025-03-05T09:00:00Z · Aplikasi dibuka · sesi dipulihkan dari Secret Service: 1 cookie\n\n"));
        fixture.connector->restoreSession();
        // A second call leaves the jar at two cookies.
        QCOMPARE(fixture.web.jar.size(), 2);
    }

    void loginDetection()
    {
        Fixture fixture;
        fixture.connector->showLogin();
        QCOMPARE(fixture.web.loginShown, 1);
        // A finished page on the sign-in domain is not the HR site, so the login window stays open
        // and no run starts.
        Q_EMIT fixture.web.loginPageFinished(QUrl(QStringLiteral("https://account.maker.test/users/sign_in")));
        QTest::qWait(10);
        QCOMPARE(fixture.web.loginClosed, 0);
        QCOMPARE(fixture.connector->isSyncing(), false);
        // Reaching the HR dashboard counts as signed in: the window closes and a run starts.
        Q_EMIT fixture.web.loginPageFinished(QUrl(QStringLiteral("https://hr.example.test/employee/dashboard")));
        QTRY_COMPARE(fixture.web.loginClosed, 1);
        QVERIFY(fixture.log().contains(QStringLiteral(" · Login oleh pengguna di jendela Talenta\n\n")));
        QTRY_COMPARE(fixture.connector->isSyncing(), false);
        QCOMPARE(fixture.connector->state(), TalentaConnector::State::connected);
        // The run after login reads the employee ID from the fake site's identity.
        QCOMPARE(fixture.connector->snapshot().employeeID, std::optional<qint64>(57));
    }

    // Both HR files are the user's alone whatever the umask; a file that
    // was open to others is tightened by the next write.
    void hrFilesAreOwnerOnly()
    {
        // With umask 022 a new file would be 0644, so 0600 below must come from the connector
        // itself.
        const ScopedUmask scoped(022);
        Fixture fixture;
        for (const QString &name : {TalentaConnector::fileName, TalentaConnector::logFileName}) {
            QVERIFY(writeFile(fixture.path(name), "{}"));
            // Both files start open to others, so the run has to tighten existing files too.
            QCOMPARE(::chmod(QFile::encodeName(fixture.path(name)).constData(), 0644), 0);
        }
        QVERIFY(fixture.runSync());
        QCOMPARE(fixture.connector->state(), TalentaConnector::State::connected);
        QCOMPARE(unixMode(fixture.path(TalentaConnector::fileName)), 0600);
        QCOMPARE(unixMode(fixture.path(TalentaConnector::logFileName)), 0600);
    }

    // A link planted at either HR file never makes the program write, read
    // into its log, or widen a file elsewhere: the link itself is replaced.
    void linksInPlaceOfHrFilesAreReplaced_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("snapshot") << TalentaConnector::fileName;
        QTest::newRow("sync log") << TalentaConnector::logFileName;
    }
    void linksInPlaceOfHrFilesAreReplaced()
    {
        QFETCH(QString, name);
        const ScopedUmask scoped(022);
        Fixture fixture;
        const QString elsewhere = fixture.path(QStringLiteral("elsewhere/private.txt"));
        // A private file outside the HR files' places, used as the link target.
        QVERIFY(writeFile(elsewhere, "rahasia"));
        QCOMPARE(::chmod(QFile::encodeName(elsewhere).constData(), 0600), 0);
        // The link sits where the connector writes the file of this row.
        QVERIFY(QFile::link(elsewhere, fixture.path(name)));
        QVERIFY(fixture.runSync());
        QCOMPARE(fixture.connector->state(), TalentaConnector::State::connected);
        // The link has been replaced by a regular file of the connector's own content.
        QVERIFY(!QFileInfo(fixture.path(name)).isSymLink());
        QCOMPARE(unixMode(fixture.path(name)), 0600);
        QVERIFY(!readFile(fixture.path(name)).isEmpty());
        QVERIFY(!readFile(fixture.path(name)).contains("rahasia"));
        // Neither the target's content nor its mode has changed.
        QCOMPARE(readFile(elsewhere), QByteArray("rahasia"));
        QCOMPARE(unixMode(elsewhere), 0600);
    }

    // A log that is there but cannot be read is never replaced: its text
    // would be lost. The run itself goes on and saves its snapshot.
    void logThatCannotBeReadIsNeverReplaced_data() { addPlantedRows(false); }
    void logThatCannotBeReadIsNeverReplaced()
    {
        QFETCH(QString, kind);
        UnreadableFileOps ops;
        // The same UnreadableFileOps object is given to both the connector and plant, so a path
        // refused by plant is refused for the connector too.
        Fixture fixture({}, nullptr, &ops);
        const QString path = fixture.path(TalentaConnector::logFileName);
        // The bound is the log's own maxFileBytes, not the snapshot's.
        QVERIFY(plant(kind, path, TalentaSyncLog::maxFileBytes, ops));
        const Planted before = plantedAt(path);
        QVERIFY(fixture.runSync());
        QCOMPARE(fixture.connector->state(), TalentaConnector::State::connected);
        // The snapshot is written even though the log is left alone.
        QVERIFY(QFileInfo::exists(fixture.path(TalentaConnector::fileName)));
        const Planted after = plantedAt(path);
        QCOMPARE(after.fifo, before.fifo);
        QCOMPARE(after.link, before.link);
        QCOMPARE(after.size, before.size);
        QCOMPARE(after.data, before.data);
    }

    // A full disk or a failing device leaves both HR files as they were and
    // no temporary file behind.
    void fullDiskKeepsHrFiles_data()
    {
        QTest::addColumn<qint64>("room");
        QTest::addColumn<bool>("failSync");
        QTest::newRow("no room") << qint64(0) << false;
        QTest::newRow("a few bytes") << qint64(1) << false;
        QTest::newRow("less than either file") << qint64(40) << false;
        // -1 with failSync set makes the sync step fail instead of the writes.
        QTest::newRow("sync fails") << qint64(-1) << true;
    }
    void fullDiskKeepsHrFiles()
    {
        QFETCH(qint64, room);
        QFETCH(bool, failSync);
        const QByteArray snapshot = R"({"employeeID":57})";
        const QByteArray log = "=== 2025-03-04T09:00:00Z · Sinkron\nSinkron OK: 0 hari, 0 saldo\n\n";
        // room is the number of bytes the file ops let through before writes fail.
        FullDiskFileOps full(room, failSync);
        Fixture fixture(snapshot, nullptr, &full);
        QVERIFY(writeFile(fixture.path(TalentaConnector::logFileName), log));
        // The run returns and may succeed in state; only the files and the directory listing are
        // checked.
        QVERIFY(fixture.runSync());
        QCOMPARE(readFile(fixture.path(TalentaConnector::fileName)), snapshot);
        QCOMPARE(readFile(fixture.path(TalentaConnector::logFileName)), log);
        // Hidden entries are listed too, so a leftover temporary file of any name would show up.
        // The names are sorted, which fixes the expected order.
        QCOMPARE(QDir(fixture.dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
                 (QStringList{TalentaConnector::logFileName, TalentaConnector::fileName}));
    }

    // The old log's bytes stay, whatever their encoding: the new block goes
    // after them.
    void blockIsAddedToTheOldBytes_data()
    {
        QTest::addColumn<QByteArray>("old");
        QTest::newRow("UTF-8") << QByteArray("=== 2025-03-04T09:00:00Z · Sinkron\nSinkron OK: caf\xc3\xa9\n\n");
        QTest::newRow("Latin-1 byte") << QByteArray("=== 2025-03-04T09:00:00Z \xb7 Sinkron\nSinkron OK: caf\xe9\n\n");
        // The old log ends partway through a multi-byte sequence and without a newline.
        QTest::newRow("multi-byte sequence cut at the end")
            << QByteArray("=== 2025-03-04T09:00:00Z · Sinkron\nSinkron OK: caf\xe2\x82");
    }
    void blockIsAddedToTheOldBytes()
    {
        QFETCH(QByteArray, old);
        QTemporaryDir dir;
        FileOps fileOps;
        const QString path = dir.filePath(TalentaConnector::logFileName);
        QVERIFY(writeFile(path, old));
        // The log is driven directly, with no connector: start opens a block, append adds a line
        // and write saves it.
        TalentaSyncLog log(path, fileOps);
        log.start(QStringLiteral("Sinkron"), QDateTime(QDate(2025, 3, 5), QTime(9, 0), Qt::UTC));
        log.append(QStringLiteral("Sinkron OK: 0 hari"));
        log.write();
        // The old bytes stay untouched and the new block follows them directly, always encoded as
        // UTF-8.
        QCOMPARE(readFile(path), old + "=== 2025-03-05T09:00:00Z \xc2\xb7 Sinkron\nSinkron OK: 0 hari\n\n");
    }

    // The cut counts characters as the text decodes to, one for each byte
    // that is no part of a character, and never starts inside a character.
    void newestCharacters_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("count");
        QTest::addColumn<QByteArray>("expected");
        // A count beyond the text's length returns the whole text.
        QTest::newRow("shorter") << QByteArray("abc") << 5 << QByteArray("abc");
        QTest::newRow("plain") << QByteArray("abcdef") << 2 << QByteArray("ef");
        QTest::newRow("two-byte character kept whole") << QByteArray("a\xc3\xa9" "b") << 2 << QByteArray("\xc3\xa9" "b");
        // A four-byte character counts as two units, so three units keep it along with the final
        // byte.
        QTest::newRow("four bytes are two units") << QByteArray("a\xf0\x9f\x98\x80" "b") << 3
                                                  << QByteArray("\xf0\x9f\x98\x80" "b");
        // With two units the four-byte character cannot be split, so only the last byte is kept.
        QTest::newRow("no half of four bytes") << QByteArray("a\xf0\x9f\x98\x80" "b") << 2 << QByteArray("b");
        QTest::newRow("Latin-1 byte") << QByteArray("ab\xe9z") << 2 << QByteArray("\xe9z");
        // Each stray byte counts as one, so three units keep both of them and the final byte.
        QTest::newRow("stray continuation bytes") << QByteArray("a\x80\x80z") << 3 << QByteArray("\x80\x80z");
        QTest::newRow("sequence cut at the end") << QByteArray("ab\xe2\x82") << 2 << QByteArray("\xe2\x82");
        // The overlong pair is not a character, so each byte counts as one and two units keep only
        // the second of them plus the final byte.
        QTest::newRow("overlong form") << QByteArray("a\xc0\xafz") << 2 << QByteArray("\xafz");
    }
    void newestCharacters()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, count);
        QFETCH(QByteArray, expected);
        // newestCharacters is static, so no file or log object is needed.
        QCOMPARE(TalentaSyncLog::newestCharacters(text, count), expected);
    }

    void logKeepsItsNewestCharacters()
    {
        QTemporaryDir dir;
        FileOps fileOps;
        const QString path = dir.filePath(TalentaConnector::logFileName);
        // An old log already exactly at the limit, so any new block forces the oldest text out.
        QVERIFY(writeFile(path, QByteArray(TalentaSyncLog::maxCharacters, 'x')));
        TalentaSyncLog log(path, fileOps);
        log.start(QStringLiteral("Sinkron"), QDateTime(QDate(2025, 3, 5), QTime(9, 0), Qt::UTC));
        log.write();
        const QString text = QString::fromUtf8(readFile(path));
        // After the new block is added the file still holds exactly maxCharacters characters,
        // because as many leading characters were dropped as the block added.
        QCOMPARE(text.size(), TalentaSyncLog::maxCharacters);
        QVERIFY(text.endsWith(QStringLiteral("=== 2025-03-05T09:00:00Z · Sinkron\n\n")));
        // write also empties the buffered lines, so they are not written again.
        QVERIFY(log.lines().isEmpty());
    }
};

// QtTest runs every private slot of TestTalentaConnector under this entry point, and each _data
// slot supplies rows to its matching test.
LUMIO_TEST_GUILESS_MAIN(TestTalentaConnector)

} // namespace TalentaConnectorTests
#include "TestTalentaConnector.moc"
