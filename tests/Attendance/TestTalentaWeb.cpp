#include <QApplication>
#include <QDir>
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

using namespace Lumio;
using namespace Lumio::Test;

namespace {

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

} // namespace

// The HR connector in a real browser profile against a local HR server.
class TestTalentaWeb : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void signInSyncExpiryAndDisconnect()
    {
        FakeHrServer server;
        QTemporaryDir dir;
        FakeClock clock(QDateTime(QDate(2025, 3, 5), QTime(9, 0), Qt::UTC));
        FileOps fileOps;
        InMemoryKeyValueStore values;
        AppSettings settings(values);
        AppAttendancePreferences preferences(settings);
        auto notifier = std::make_unique<CountingNotifier>();
        CountingNotifier *notices = notifier.get();
        auto secrets = std::make_unique<InMemorySecretStore>();
        InMemorySecretStore *secretStore = secrets.get();
        AttendanceServiceParts parts;
        parts.notifier = std::move(notifier);
        parts.secrets = std::move(secrets);
        parts.talentaConfig = {server.origin(), {QStringLiteral("127.0.0.1")}};
        parts.zone = QTimeZone(QByteArrayLiteral("Asia/Jakarta"));
        WebEngineTalentaWeb web(dir.filePath(QStringLiteral("profile")));
        AttendanceService service(dir.path(), preferences, clock, fileOps, std::move(parts));
        TalentaTimings timings;
        timings.settle = std::chrono::milliseconds(100);
        timings.pass = std::chrono::milliseconds(100);
        timings.tableRetry = std::chrono::milliseconds(200);
        timings.loginDelay = std::chrono::milliseconds(100);
        timings.passes = 20;
        TalentaConnector &talenta = service.talenta();
        talenta.setTimings(timings);
        talenta.setWeb(&web);
        service.activate();

        // The user signs in in the login window; the program only watches.
        talenta.showLogin();
        QVERIFY(web.isLoginOpen());
        QCOMPARE(web.loginPage()->profile()->storageName(), WebEngineTalentaWeb::profileName);
        QTRY_COMPARE_WITH_TIMEOUT(web.loginPage()->url().path(), QStringLiteral("/login"), 20000);
        QTest::qWait(300);
        web.loginPage()->runJavaScript(QStringLiteral("document.querySelector('form').submit()"));
        QTRY_VERIFY_WITH_TIMEOUT(!web.isLoginOpen(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(talenta.state(), TalentaConnector::State::connected, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!talenta.isSyncing(), 30000);
        QCOMPARE(talenta.state(), TalentaConnector::State::connected);

        const QByteArray expected = QByteArrayLiteral(
            R"({"balances":[{"balance":7.5,"policyID":"12","policyName":"Cuti Tahunan","total":12}],)"
            R"("companyName":"PT Contoh Sejahtera","days":{"2025-03-03":{"attendanceCode":"H","clockIn":"07:58",)"
            R"("clockOut":"17:02","dayKey":"2025-03-03","scheduleIn":"08:00","scheduleOut":"17:00","shift":"Office"},)"
            R"("2025-03-04":{"dayKey":"2025-03-04","scheduleIn":"08:00","scheduleOut":"17:00","shift":"Office",)"
            R"("timeOffCode":"CT"}},"employeeID":57,"syncedAt":"2025-03-05T09:00:00Z",)"
            R"("timeOffSyncedAt":"2025-03-05T09:00:00Z","timeOffTaken":[{"code":"CT","dayKey":"2025-03-03",)"
            R"("days":0.5},{"code":"CS","dayKey":"2025-03-04","days":1}]})");
        QCOMPARE(readFile(dir.filePath(TalentaConnector::fileName)), expected);
        const QString log = QString::fromUtf8(readFile(dir.filePath(TalentaConnector::logFileName)));
        QVERIFY2(log.contains(QStringLiteral("Sinkron OK: 2 hari, 1 saldo\nSesi disimpan ke Secret Service: 1 cookie sesi\n")),
                 qPrintable(log));
        QVERIFY(secretStore->read(TalentaSessionVault::account));
        QVERIFY(!log.contains(QString::fromUtf8(server.validSession)));

        // The session ends on the server: the sign-in form stops the run.
        server.validSession = "n3w";
        talenta.sync();
        QTRY_COMPARE_WITH_TIMEOUT(talenta.state(), TalentaConnector::State::needsLogin, 30000);
        QTRY_VERIFY(!talenta.isSyncing());
        QVERIFY(!secretStore->read(TalentaSessionVault::account));
        QTRY_COMPARE(notices->loginNotices, 1);
        talenta.sync();
        QTRY_VERIFY_WITH_TIMEOUT(!talenta.isSyncing(), 30000);
        QCOMPARE(notices->loginNotices, 1);
        QCOMPARE(readFile(dir.filePath(TalentaConnector::fileName)), expected);

        // Disconnecting forgets the profile's cookies and the snapshot.
        QVERIFY(!web.cookies().isEmpty());
        talenta.disconnect();
        QVERIFY(web.cookies().isEmpty());
        QCOMPARE(talenta.state(), TalentaConnector::State::notConnected);
        QVERIFY(!QFile::exists(dir.filePath(TalentaConnector::fileName)));
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestTalentaWeb test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestTalentaWeb.moc"
