/*
 * Runs the attendance HR connector end to end in a real web engine against a local fake HR server,
 * with HOME pointed at a temporary folder so that anything the engine writes can be searched. Each
 * test builds a Fixture, which wires an AttendanceService to a counting notifier, an in-memory
 * secret store, shortened timings and a web factory that counts the browsers it makes. signIn
 * opens the login window, submits the server's form by script and waits until the connector is
 * connected and idle, with its writes flushed. The tests then check the written snapshot and log,
 * an expired session, an unreachable server, and that page storage and cookies neither reach the
 * disk nor survive a disconnect.
 */
#include <algorithm>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include "Attendance/AttendanceService.h"
#include "Attendance/Widgets/WebEngineTalentaWeb.h"
#include "Core/AppAttendancePreferences.h"
#include "Core/AppSettings.h"
#include "FakeHrServer.h"
#include "Platform/FileOps.h"
#include "Platform/InMemoryKeyValueStore.h"
#include "Platform/InMemorySecretStore.h"
#include "Support/FakeClock.h"
#include "Support/TestFiles.h"
#include "Support/TestTime.h"

using namespace Lumio;
using namespace Lumio::Test;

namespace {

// Grants every authorization at once and ignores reminders and test notices, so the only thing it
// records is how often a login notice was sent; the first test relies on that count to show that
// an expired session notifies exactly once.
class CountingNotifier final : public AttendanceNotifying
{
public:
    int loginNotices = 0;

    QCoro::Task<bool> requestAuthorization() override { co_return true; }
    QCoro::Task<bool> authorizationGranted() override { co_return true; }
    QCoro::Task<> replace(QList<AttendanceReminder>) override { co_return; }
    QCoro::Task<> sendTest() override { co_return; }
    QCoro::Task<> sendLoginNeeded() override
    {
        ++loginNotices;
        co_return;
    }
};

// Everything under folder, searched for value as UTF-8 and as UTF-16.
QStringList filesHolding(const QString &folder, const QByteArray &value)
{
    const QString text = QString::fromUtf8(value);
    // The UTF-16 form is the string's code units reinterpreted as raw bytes, two per unit, in host
    // byte order; for example "ab" becomes the four bytes a, 0, b, 0 on a little-endian host,
    // which is how the engine's UTF-16 stores would hold it.
    const QByteArray wide(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    QStringList found;
    // Hidden and system files and every subfolder are included, so storage the engine keeps in
    // dot-folders under the home folder is searched as well.
    QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        // A file that cannot be opened is skipped instead of failing the search, so the result
        // lists only files actually read.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        // A file counts if either encoding of the value occurs anywhere in its bytes.
        if (bytes.contains(value) || bytes.contains(wide))
            found.append(file.fileName());
    }
    return found;
}

// The connector with its browser made on demand, as the program runs it.
struct Fixture
{
    FakeHrServer server;
    QTemporaryDir dir;
    // The clock is pinned at 09:00 UTC on 5 March 2025, which is why the syncedAt and
    // timeOffSyncedAt fields of the expected snapshot compare exactly.
    FakeClock clock{QDateTime(QDate(2025, 3, 5), QTime(9, 0), Qt::UTC)};
    FileOps fileOps;
    InMemoryKeyValueStore values;
    AppSettings settings{values};
    AppAttendancePreferences preferences{settings};
    // Non-owning pointers, filled in before the unique_ptrs are moved into the service, so tests
    // can still read the notice count and the stored secrets; they stay valid as long as the
    // service lives.
    CountingNotifier *notices = nullptr;
    InMemorySecretStore *secretStore = nullptr;
    std::unique_ptr<AttendanceService> service;
    int browsersMade = 0;

    Fixture()
    {
        auto notifier = std::make_unique<CountingNotifier>();
        notices = notifier.get();
        auto secrets = std::make_unique<InMemorySecretStore>();
        secretStore = secrets.get();
        AttendanceServiceParts parts;
        parts.notifier = std::move(notifier);
        parts.secrets = std::move(secrets);
        parts.talentaConfig = {server.origin(), {QStringLiteral("127.0.0.1")}};
        parts.zone = QTimeZone(QByteArrayLiteral("Asia/Jakarta"));
        service = std::make_unique<AttendanceService>(dir.path(), preferences, clock, fileOps, std::move(parts));
        // Short timings keep every wait inside the test timeouts: 100 ms to settle, 100 ms per
        // pass with up to 20 passes, 200 ms between table retries and 100 ms before login
        // handling.
        TalentaTimings timings;
        timings.settle = std::chrono::milliseconds(100);
        timings.pass = std::chrono::milliseconds(100);
        timings.tableRetry = std::chrono::milliseconds(200);
        timings.loginDelay = std::chrono::milliseconds(100);
        timings.passes = 20;
        talenta().setTimings(timings);
        // The factory only runs when the connector asks for a browser, so browsersMade shows
        // whether and how often one was created.
        talenta().setWebFactory([this]() {
            ++browsersMade;
            return std::make_unique<WebEngineTalentaWeb>();
        });
    }

    TalentaConnector &talenta() { return service->talenta(); }
    // Null when the connector holds no browser, and also when the browser it holds is not a
    // WebEngineTalentaWeb.
    WebEngineTalentaWeb *web() { return qobject_cast<WebEngineTalentaWeb *>(talenta().web()); }

    // The user signs in in the login window; the program only watches, then
    // syncs.
    bool signIn()
    {
        talenta().showLogin();
        // showLogin must have created a browser and opened its login window; otherwise there is
        // nothing to sign in through.
        if (!web() || !web()->isLoginOpen())
            return false;
        // The form is submitted only once the login window shows the server's /login path, so the
        // submit does not hit a page still loading.
        if (!Test::waitFor([this]() { return web()->loginPage()->url().path() == u"/login"; }, 20000))
            return false;
        // A short pause before submitting, then the form is posted by script just as the user's
        // click would post it.
        QTest::qWait(300);
        web()->loginPage()->runJavaScript(QStringLiteral("document.querySelector('form').submit()"));
        // Each wait runs only if the previous one succeeded: the login window closes, the
        // connector reaches connected, the sync finishes, and the final state check catches a sync
        // that left connected again before it ended.
        const bool synced =
            Test::waitFor([this]() { return !web()->isLoginOpen(); }, 20000)
            && Test::waitFor([this]() { return talenta().state() == TalentaConnector::State::connected; }, 30000)
            && Test::waitFor([this]() { return !talenta().isSyncing(); }, 30000)
            && talenta().state() == TalentaConnector::State::connected;
        // The snapshot, log and session are written on the connector's own thread.
        talenta().waitForWrites();
        return synced;
    }
};

// Runs the script in the page's own JavaScript world and waits up to ten seconds; a timeout or a
// future without a result gives an invalid QVariant, which the callers read as false or an empty
// string.
QVariant runScript(TalentaWebPage &page, const QString &script)
{
    QFuture<QVariant> answer = page.runScript(script, TalentaWebPage::World::page);
    if (!Test::waitFor([&answer]() { return answer.isFinished(); }, 10000) || answer.resultCount() == 0)
        return {};
    return answer.result();
}

} // namespace

// The HR connector in a real browser profile against a local HR server. The
// test's home folder is a temporary one, so anything the browser writes to
// disk lands there.
class TestTalentaWeb : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Follows one connection from start to end: no browser before connecting, one off-the-record
    // browser after sign-in, an expired session that asks for login once and keeps the old
    // snapshot, and a disconnect that removes the browser and the snapshot.
    void signInSyncExpiryAndDisconnect()
    {
        Fixture f;
        TalentaConnector &talenta = f.talenta();
        // A user who never connected: no browser at all.
        f.service->activate();
        // A stale-check with a zero age on a user who never connected must neither create a
        // browser nor call the factory.
        talenta.syncIfStale(0);
        QCOMPARE(talenta.web(), nullptr);
        QCOMPARE(f.browsersMade, 0);

        QVERIFY(f.signIn());
        QCOMPARE(f.browsersMade, 1);
        // An off-the-record profile keeps cookies and storage in memory, the basis for the disk
        // searches of the storage test.
        QVERIFY(f.web()->profile()->isOffTheRecord());

        // The snapshot as written, keys in alphabetical order: one balance and two days, one
        // worked and one on leave, with syncedAt equal to the pinned clock.
        const QByteArray expected = QByteArrayLiteral(
            R"({"balances":[{"balance":7.5,"policyID":"12","policyName":"Cuti Tahunan","total":12}],)"
            R"("companyName":"PT Contoh Sejahtera","days":{"2025-03-03":{"attendanceCode":"H","clockIn":"07:58",)"
            R"("clockOut":"17:02","dayKey":"2025-03-03","scheduleIn":"08:00","scheduleOut":"17:00","shift":"Office"},)"
            R"("2025-03-04":{"dayKey":"2025-03-04","scheduleIn":"08:00","scheduleOut":"17:00","shift":"Office",)"
            R"("timeOffCode":"CT"}},"employeeID":57,"syncedAt":"2025-03-05T09:00:00Z",)"
            R"("timeOffSyncedAt":"2025-03-05T09:00:00Z","timeOffTaken":[{"code":"CT","dayKey":"2025-03-03",)"
            R"("days":0.5},{"code":"CS","dayKey":"2025-03-04","days":1}]})");
        QCOMPARE(readFile(f.dir.filePath(TalentaConnector::fileName)), expected);
        // The log is written on the connector's own thread: its lines come
        // a moment later.
        QString log;
        // The log line reports 2 days and 1 balance, matching the two entries under days and the
        // one under balances in the snapshot above.
        QTRY_VERIFY2((log = QString::fromUtf8(readFile(f.dir.filePath(TalentaConnector::logFileName))))
                         .contains(QStringLiteral("Sinkron OK: 2 hari, 1 saldo\nSesi disimpan ke Secret Service: 1 cookie sesi\n")),
                     qPrintable(log));
        // The session cookie is kept in the secret store under the vault's account, while the log
        // must never contain the session value itself.
        QVERIFY(f.secretStore->read(TalentaSessionVault::account));
        QVERIFY(!log.contains(QString::fromUtf8(f.server.validSession)));

        // The session ends on the server: the sign-in form stops the run.
        f.server.validSession = "n3w";
        talenta.sync();
        QTRY_COMPARE_WITH_TIMEOUT(talenta.state(), TalentaConnector::State::needsLogin, 30000);
        QTRY_VERIFY(!talenta.isSyncing());
        talenta.waitForWrites();
        // Once login is needed the stale session is removed from the secret store.
        QVERIFY(!f.secretStore->read(TalentaSessionVault::account));
        QTRY_COMPARE(f.notices->loginNotices, 1);
        // A second sync while login is still needed must not notify again, and the snapshot of the
        // last good sync is left byte for byte as it was.
        talenta.sync();
        QTRY_VERIFY_WITH_TIMEOUT(!talenta.isSyncing(), 30000);
        QCOMPARE(f.notices->loginNotices, 1);
        talenta.waitForWrites();
        QCOMPARE(readFile(f.dir.filePath(TalentaConnector::fileName)), expected);

        // Disconnecting ends the browser with its cookies, and the snapshot.
        QPointer<WebEngineTalentaWeb> web = f.web();
        QVERIFY(!web->cookies().isEmpty());
        talenta.disconnect();
        QCOMPARE(talenta.web(), nullptr);
        // Deletion may happen later in the event loop, hence the retrying check rather than an
        // immediate one.
        QTRY_VERIFY(web.isNull());
        QCOMPARE(talenta.state(), TalentaConnector::State::notConnected);
        talenta.waitForWrites();
        // The snapshot file is deleted on disconnect, once the connector's pending writes are
        // done.
        QVERIFY(!QFile::exists(f.dir.filePath(TalentaConnector::fileName)));
    }

    // Offline, the browser shows its error page under the HR address: the run
    // must not take it for the dashboard; it says that Talenta could not be
    // reached and keeps the data of the last sync.
    void aPageThatDoesNotOpenEndsTheRun()
    {
        Fixture f;
        QVERIFY(f.signIn());
        const TalentaSnapshot synced = f.talenta().snapshot();
        QVERIFY(!synced.days.isEmpty());
        // A separate page of the connector's browser, driven by hand, not the login window.
        std::unique_ptr<TalentaWebPage> page = f.web()->createPage();
        QSignalSpy loaded(page.get(), &TalentaWebPage::loadFinished);
        const QUrl dashboard = f.server.origin().resolved(QUrl(QStringLiteral("/employee/dashboard")));
        page->load(dashboard);
        QVERIFY(loaded.wait(Test::scaled(20000)));
        // While the server is up the page's URL equals the dashboard address; this is the baseline
        // the offline load is compared to.
        QCOMPARE(page->url(), dashboard);

        f.server.goOffline();
        page->load(dashboard);
        // Only the last loadFinished is checked, and it must report failure.
        QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty() && !loaded.last().value(0).toBool(), 20000);
        // Offline, the page's URL reads empty and isUnreachable is set, so nothing can mistake the
        // error page for the dashboard.
        QCOMPARE(page->url(), QUrl());
        QVERIFY(page->isUnreachable());
        // The hand-made page is dropped before the sync so only the connector's own pages take
        // part in the run.
        page.reset();

        f.talenta().sync();
        QTRY_VERIFY_WITH_TIMEOUT(!f.talenta().isSyncing(), 30000);
        QCOMPARE(f.talenta().state(), TalentaConnector::State::failed);
        QCOMPARE(f.talenta().stateText(),
                 QStringLiteral("Talenta tidak dapat dihubungi. Periksa koneksi internet Anda. Data lama tetap dipakai."));
        // The failed run keeps the snapshot from sign-in unchanged.
        QCOMPARE(f.talenta().snapshot(), synced);

        // The login window's error page is no sign-in either.
        QSignalSpy pages(f.web(), &TalentaWeb::loginPageFinished);
        f.talenta().showLogin();
        QVERIFY(f.web()->isLoginOpen());
        QSignalSpy loginLoaded(f.web()->loginPage(), &QWebEnginePage::loadFinished);
        QVERIFY(loginLoaded.wait(Test::scaled(20000)));
        QVERIFY(!loginLoaded.last().value(0).toBool());
        // Half a second gives a late signal time to arrive before the count is checked.
        QTest::qWait(500);
        QCOMPARE(pages.count(), 0);
        QVERIFY(f.web()->isLoginOpen());
        QCOMPARE(f.talenta().state(), TalentaConnector::State::failed);
        f.web()->closeLogin();
    }

    // Nothing the HR pages store reaches the disk, the persistent cookie of
    // the sign-in included, and a disconnect leaves nothing of it behind for
    // the next connection.
    void pageStorageNeverOutlivesTheConnection()
    {
        Fixture f;
        QVERIFY(f.signIn());
        std::unique_ptr<TalentaWebPage> page = f.web()->createPage();
        QSignalSpy loaded(page.get(), &TalentaWebPage::loadFinished);
        page->load(f.server.origin().resolved(QUrl(QStringLiteral("/storage"))));
        QVERIFY(loaded.wait(Test::scaled(20000)));
        // The storage page sets window.__planted once its writes are done and window.__error if
        // one failed.
        QVERIFY(Test::waitFor([&page]() { return runScript(*page, QStringLiteral("window.__planted === true")).toBool(); },
                                20000));
        QCOMPARE(runScript(*page, QStringLiteral("window.__error || ''")).toString(), QString());
        // The three planted values read back together prove that local storage, session storage
        // and the HTTP cache each took their write before the disk is searched.
        QCOMPARE(runScript(*page, QStringLiteral("localStorage.getItem('plant') + sessionStorage.getItem('plant') "
                                                 "+ window.httpCached"))
                     .toString(),
                 QStringLiteral("plantLS7f3aplantSS7f3aplantHTTP7f3a"));
        // The sign-in cookie is persistent rather than a session cookie, the kind a disk-backed
        // profile would write out.
        QVERIFY(std::any_of(f.web()->cookies().cbegin(), f.web()->cookies().cend(), [](const QNetworkCookie &cookie) {
            return cookie.value() == FakeHrServer::rememberValue && !cookie.isSessionCookie();
        }));
        QTest::qWait(1500); // time for anything the browser would flush
        // Returns false at the first value found in any file under HOME, logging the value and the
        // files that hold it.
        const auto nothingOnDisk = []() {
            const QString home = QDir::homePath();
            // Each of the server's stored values plus the remember cookie's value is searched, in
            // UTF-8 and in UTF-16.
            for (const QByteArray &value : FakeHrServer::storedValues + QList<QByteArray>{FakeHrServer::rememberValue}) {
                const QStringList holding = filesHolding(home, value);
                if (!holding.isEmpty()) {
                    qWarning().noquote() << value << "found in" << holding.join(u' ');
                    return false;
                }
            }
            return true;
        };
        QVERIFY(nothingOnDisk());

        page.reset();
        QPointer<WebEngineTalentaWeb> web = f.web();
        f.talenta().disconnect();
        QTRY_VERIFY(web.isNull());
        QVERIFY(nothingOnDisk());

        // The next connection starts from nothing: signed out, and none of
        // the stored values in a page of the same site.
        f.talenta().showLogin();
        // A second browser is made because the disconnect destroyed the first.
        QCOMPARE(f.browsersMade, 2);
        QTRY_COMPARE_WITH_TIMEOUT(f.web()->loginPage()->url().path(), QStringLiteral("/login"), 20000);
        // The new browser starts without any cookie, so the user is signed out.
        QVERIFY(f.web()->cookies().isEmpty());
        std::unique_ptr<TalentaWebPage> fresh = f.web()->createPage();
        QSignalSpy freshLoaded(fresh.get(), &TalentaWebPage::loadFinished);
        // A page of the same origin, so the probe reads that origin's storage, caches, workers and
        // databases.
        fresh->load(f.server.origin().resolved(QUrl(QStringLiteral("/sw.js"))));
        QVERIFY(freshLoaded.wait(Test::scaled(20000)));
        // Resets __seen, then sets it asynchronously to the two storage items and the counts of
        // cache names, service worker registrations and IndexedDB databases joined by '|', or to
        // the error text; the script itself returns true at once.
        const QString probe = QStringLiteral(
            "window.__seen = null;"
            "Promise.all([caches.keys(), navigator.serviceWorker.getRegistrations(), indexedDB.databases()])"
            ".then(function (r) { window.__seen = [localStorage.getItem('plant'), sessionStorage.getItem('plant'),"
            " r[0].length, r[1].length, r[2].length].join('|'); }, function (e) { window.__seen = String(e); });"
            "true");
        QVERIFY(runScript(*fresh, probe).toBool());
        QString seen;
        // __seen starts as null, which converts to an empty string, so polling waits until the
        // promise has settled.
        QVERIFY(Test::waitFor([&]() {
            seen = runScript(*fresh, QStringLiteral("window.__seen")).toString();
            return !seen.isEmpty();
        }, 10000));
        // '||0|0|0': getItem gives null for both keys, which join turns into empty strings, and
        // all three counts are zero.
        QCOMPARE(seen, QStringLiteral("||0|0|0"));
        fresh.reset();
        f.web()->closeLogin();
    }
};

int main(int argc, char *argv[])
{
    // A home folder of the test's own: what the browser writes is searched.
    QTemporaryDir home;
    // With HOME moved and the XDG variables unset, the engine's data, config and cache folders
    // derive from the temporary home, so the storage test searches everything it could write.
    qputenv("HOME", QFile::encodeName(home.path()));
    for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        qunsetenv(name);
    // This attribute has to be set before the QApplication is created, as the web engine requires.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestTalentaWeb test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestTalentaWeb.moc"
