/*
 * Tests GooglePicker's local picking flow from the outside: the script-literal escaping, the
 * loopback HTTP server that serves the picker page and takes the pick, and full runs in headless
 * Chromium. Each async test passes a UrlOpener lambda that records the page URL, waits with
 * QTRY_VERIFY until it is set, then reads the secret (query item s) and port from it. It then
 * talks to the server with rawRequest, or lets Browser load the page against a FakeHttpServer
 * serving stubLoader's script. The URL has to be captured before any request can be built.
 */
#include <QProcess>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include "Google/GooglePicker.h"
#include "Support/AwaitTask.h"
#include "Support/FakeHttpServer.h"
#include "Support/TestMain.h"

using namespace Lumio;
using namespace Lumio::Test;

namespace GooglePickerTests {

namespace {

// Minimal config with a client ID and picker key; with it, the served page must contain KEY="key"
// and APP="4242".
GoogleConfig config()
{
    GoogleConfig c;
    c.clientID = u"4242-web"_qs;
    c.pickerAPIKey = u"key"_qs;
    return c;
}

// A stand-in for Google's script loader and Picker: each picker shown acts
// out the next step of window.PLAN ("pick", "cancel", "leave" or "wait").
QByteArray stubLoader(const QByteArray &plan, const QByteArray &docs)
{
    // Plan and docs are pasted unquoted into the script, so they must be JavaScript literals.
    // setVisible shifts the next PLAN step on a zero timeout: "pick" calls back with the next DOCS
    // entry, "cancel" calls back with a cancel, "leave" navigates to about:blank, and any other
    // step calls nothing.
    return "window.PLAN=" + plan + ";window.DOCS=" + docs + ";\n"
           "window.gapi={load:function(n,o){setTimeout(o.callback,0);}};\n"
           "function View(){}['setMimeTypes','setIncludeFolders','setSelectFolderEnabled','setParent','setEnableDrives',"
           "'setFileIds'].forEach(function(m){View.prototype[m]=function(){return this;};});\n"
           "function Builder(){this.cb=null;}['addView','enableFeature','setOAuthToken','setDeveloperKey','setAppId',"
           "'setTitle','setOrigin','setAuthUser'].forEach(function(m){Builder.prototype[m]=function(){return this;};});\n"
           "Builder.prototype.setCallback=function(f){this.cb=f;return this;};\n"
           "Builder.prototype.build=function(){var cb=this.cb;return {setVisible:function(){setTimeout(function(){"
           "var step=PLAN.shift();if(step==='pick')cb({action:'picked',docs:[DOCS.shift()]});"
           "else if(step==='cancel')cb({action:'cancel'});else if(step==='leave')location.href='about:blank';},0);}};};\n"
           "window.google={picker:{PickerBuilder:Builder,DocsView:View,ViewId:{FOLDERS:1,SPREADSHEETS:2},"
           "Feature:{SUPPORT_DRIVES:1},Action:{PICKED:'picked',CANCEL:'cancel'}}};\n";
}

// Headless Chromium on one page, with a fresh profile; killed on destruction.
struct Browser
{
    // A fresh profile per Browser keeps runs from sharing browser state.
    QTemporaryDir profile;
    QProcess process;

    // Starts the browser without waiting for it; if chromium is not on PATH the program is empty
    // and start fails, so the browser test skips before reaching this.
    void open(const QUrl &url)
    {
        process.setProgram(QStandardPaths::findExecutable(u"chromium"_qs));
        process.setArguments({u"--headless"_qs, u"--no-sandbox"_qs, u"--disable-gpu"_qs, u"--no-first-run"_qs,
                              u"--disable-background-networking"_qs, u"--disable-component-update"_qs,
                              u"--disable-sync"_qs, u"--user-data-dir="_qs + profile.path(), url.toString()});
        process.setStandardErrorFile(QProcess::nullDevice());
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start();
    }
    ~Browser()
    {
        // Runs before the members are destroyed, so the browser is stopped within five seconds
        // before its profile directory is deleted.
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
};

} // namespace

class TestGooglePicker : public QObject
{
    Q_OBJECT

private slots:
    void scriptValuesAreEscaped_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("literal");
        QTest::newRow("closing tag") << u"</script><b>"_qs << u"\"\\u003c/script\\u003e\\u003cb\\u003e\""_qs;
        QTest::newRow("quote and ampersand") << u"a\"&b"_qs << u"\"a\\\"\\u0026b\""_qs;
        QTest::newRow("line separators") << QString(QChar(0x2028)) + QChar(0x2029) << u"\"\\u2028\\u2029\""_qs;
    }
    void scriptValuesAreEscaped()
    {
        QFETCH(QString, value);
        QFETCH(QString, literal);
        QCOMPARE(GooglePicker::js(value), literal);
        // The value fills two page arguments; the check only requires the TOKEN= assignment to use
        // the escaped literal.
        const QString page = GooglePicker::page(u"k"_qs, u"1"_qs, value, value, std::nullopt, std::nullopt, u"s"_qs,
                                                QUrl(u"https://apis.example"_qs));
        QVERIFY(page.contains(u"TOKEN="_qs + literal));
    }

    void foreignRequestsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("status");
        // SECRET and PORT are placeholders, replaced from the opened URL once the server is
        // running.
        const QByteArray body = "{\"folderId\":\"f\",\"sheetId\":\"s\",\"secret\":\"SECRET\"}";
        const QByteArray length = "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
        QTest::newRow("page without the secret") << QByteArray("GET /picker HTTP/1.1\r\nHost: 127.0.0.1:PORT\r\n\r\n") << QByteArray("403");
        QTest::newRow("post with a foreign host")
            << "POST /picked?s=SECRET HTTP/1.1\r\nHost: evil.example:PORT\r\n" + length + "\r\n" + body << QByteArray("403");
        QTest::newRow("post from a foreign origin")
            << "POST /picked?s=SECRET HTTP/1.1\r\nHost: localhost:PORT\r\nOrigin: http://evil.example\r\n" + length + "\r\n" + body
            << QByteArray("403");
        // The Origin contains the right host and port text but a malformed scheme, and must still
        // be refused.
        QTest::newRow("post from an origin with a doubled scheme")
            << "POST /picked?s=SECRET HTTP/1.1\r\nHost: localhost:PORT\r\nOrigin: http://http://localhost:PORT\r\n" + length
                   + "\r\n" + body
            << QByteArray("403");
        QTest::newRow("post from another port")
            << "POST /picked?s=SECRET HTTP/1.1\r\nHost: localhost:PORT\r\nOrigin: http://localhost:1\r\n" + length + "\r\n" + body
            << QByteArray("403");
        // The query carries the right secret but the body has none, so the post is refused.
        QTest::newRow("post without the secret in its body")
            << QByteArray("POST /picked?s=SECRET HTTP/1.1\r\nHost: localhost:PORT\r\nContent-Length: 2\r\n\r\n{}")
            << QByteArray("403");
        // An unknown path gets 404 rather than 403.
        QTest::newRow("icon") << QByteArray("GET /favicon.ico HTTP/1.1\r\nHost: localhost:PORT\r\n\r\n") << QByteArray("404");
    }
    void foreignRequestsAreRefused()
    {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, status);
        QUrl page;
        GooglePicker::Options options;
        options.timeout = std::chrono::seconds(20);
        bool done = false;
        // Starts as a server error so that whatever ends the picking shows up as a change.
        GoogleResult<GooglePicker::Picked> result = GoogleError::of(GoogleError::Kind::server);
        // Only records the URL; no browser is launched and requests go straight to the server.
        const GooglePicker::UrlOpener open = [&page](const QUrl &url) { page = url; };
        auto run = [&]() -> QCoro::Task<> {
            auto picking = GooglePicker::pickFolderAndSheet(config(), u"tok"_qs, u"Maret 2026"_qs, std::nullopt,
                                                            std::nullopt, open, options);
            result = co_await std::move(picking);
            done = true;
        };
        // The task is kept alive in running and advanced by the event loop that QTRY_VERIFY spins;
        // page becomes valid once the server is listening and the opener has been called.
        auto running = run();
        QTRY_VERIFY(page.isValid());
        const QByteArray secret = QUrlQuery(page).queryItemValue(u"s"_qs).toLatin1();
        const QByteArray port = QByteArray::number(page.port());
        request.replace("SECRET", secret).replace("PORT", port);
        const QByteArray answer = rawRequest(quint16(page.port()), request);
        QVERIFY2(answer.startsWith("HTTP/1.1 " + status), answer.constData());
        // A refused request must leave the picking open.
        QVERIFY(!done);
        // The page itself still works, and a proper post ends the wait;
        // IDs outside the safe characters are refused.
        const QByteArray own = rawRequest(quint16(page.port()), "GET /picker?s=" + secret + " HTTP/1.1\r\nHost: localhost:" + port + "\r\n\r\n");
        QVERIFY(own.startsWith("HTTP/1.1 200"));
        QVERIFY(own.contains("const KEY=\"key\",APP=\"4242\""));
        // The folder ID "../f" holds characters outside the allowed set, so this otherwise valid
        // post ends the wait with a cancelled error instead of picked IDs; the reply itself is not
        // checked.
        const QByteArray body = "{\"folderId\":\"../f\",\"sheetId\":\"s\",\"secret\":\"" + secret + "\"}";
        rawRequest(quint16(page.port()), "POST /picked?s=" + secret + " HTTP/1.1\r\nHost: 127.0.0.1:" + port
                                              + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        QTRY_VERIFY(done);
        QCOMPARE(result.error().kind, GoogleError::Kind::cancelled);
    }

    // The grant page offers one file; a post naming another one is refused
    // and the page may still send the right one.
    void masterSheetGrantTakesOnlyItsFile()
    {
        QUrl page;
        GooglePicker::Options options;
        options.timeout = std::chrono::seconds(20);
        bool done = false;
        GoogleResult<GooglePicker::PickedFile> result = GoogleError::of(GoogleError::Kind::server);
        const GooglePicker::UrlOpener open = [&page](const QUrl &url) { page = url; };
        auto run = [&]() -> QCoro::Task<> {
            // The file ID passed here, master-1, is the only ID a post may name.
            auto picking = GooglePicker::pickSpreadsheet(config(), u"tok"_qs, u"master-1"_qs, u"Master"_qs,
                                                         std::nullopt, open, options);
            result = co_await std::move(picking);
            done = true;
        };
        auto running = run();
        QTRY_VERIFY(page.isValid());
        const QByteArray secret = QUrlQuery(page).queryItemValue(u"s"_qs).toLatin1();
        const QByteArray port = QByteArray::number(page.port());
        // Builds a body with the given ID, the name and the secret, with Content-Length computed
        // from the body's size.
        const auto post = [&](const QByteArray &id) {
            const QByteArray body = "{\"id\":\"" + id + "\",\"name\":\"Master\",\"secret\":\"" + secret + "\"}";
            return rawRequest(quint16(page.port()), "POST /picked?s=" + secret + " HTTP/1.1\r\nHost: localhost:" + port
                                                        + "\r\nContent-Length: " + QByteArray::number(body.size())
                                                        + "\r\n\r\n" + body);
        };
        // The wrong ID is refused without ending the picking, so the correct post that follows
        // still succeeds.
        QVERIFY(post("other-2").startsWith("HTTP/1.1 403"));
        QVERIFY(!done);
        QVERIFY(post("master-1").startsWith("HTTP/1.1 200"));
        QTRY_VERIFY(done);
        QVERIFY(result);
        QCOMPARE(result->id, u"master-1"_qs);
    }

    // singleFile chooses pickSpreadsheet over pickFolderAndSheet; plan drives the stub picker step
    // by step.
    void pagesRunInTheBrowser_data()
    {
        QTest::addColumn<bool>("singleFile");
        QTest::addColumn<QByteArray>("plan");
        QTest::addColumn<QString>("expected"); // picked IDs, or the error kind
        // DOCS lists folder-1 then sheet-1, so two picks yield folder-1/sheet-1.
        QTest::newRow("folder then sheet") << false << QByteArray("['pick','pick']") << u"folder-1/sheet-1"_qs;
        // The picker never calls back here; the expected result shows the page itself reports a
        // cancel when it is left.
        QTest::newRow("leaving the page sends the cancel") << false << QByteArray("['leave']") << u"cancelled"_qs;
        // One pick takes the first DOCS entry, folder-1, which is also the ID passed to
        // pickSpreadsheet.
        QTest::newRow("master sheet") << true << QByteArray("['pick']") << u"folder-1"_qs;
    }
    void pagesRunInTheBrowser()
    {
        QFETCH(bool, singleFile);
        QFETCH(QByteArray, plan);
        QFETCH(QString, expected);
        if (QStandardPaths::findExecutable(u"chromium"_qs).isEmpty())
            QSKIP("chromium is not installed");
        // Serves the stub script only at /js/api.js with a JavaScript content type; any other path
        // gets 404.
        FakeHttpServer loader([&](const FakeRequest &request) {
            if (request.path != u"/js/api.js")
                return FakeReply::json("", 404);
            FakeReply reply = FakeReply::json(stubLoader(plan, "[{id:'folder-1',name:'Maret'},{id:'sheet-1',name:'Log'}]"));
            reply.contentType = "text/javascript";
            return reply;
        });
        // Declared before the picking so its destructor kills Chromium even when a check fails.
        Browser browser;
        GooglePicker::Options options;
        options.loaderBase = loader.url();
        // The picker's own timeout stays below the 90000 limit given to awaitTask.
        options.timeout = std::chrono::seconds(60);
        const auto open = [&browser](const QUrl &url) { browser.open(url); };
        QString outcome;
        if (singleFile) {
            const auto picked = awaitTask(GooglePicker::pickSpreadsheet(config(), u"tok"_qs, u"folder-1"_qs, u"Master"_qs,
                                                                        u"a@b.c"_qs, open, options),
                                          90000);
            // In single-file mode every error maps to "cancelled", so this row cannot tell error
            // kinds apart.
            outcome = picked ? picked->id : u"cancelled"_qs;
        } else {
            const auto picked = awaitTask(GooglePicker::pickFolderAndSheet(config(), u"tok"_qs, u"Maret"_qs, u"root-1"_qs,
                                                                           std::nullopt, open, options),
                                          90000);
            // For errors other than a cancel the description is used, so QCOMPARE shows what went
            // wrong.
            outcome = picked ? picked->folderID + u"/"_qs + picked->sheetID
                             : (picked.error().kind == GoogleError::Kind::cancelled ? u"cancelled"_qs : picked.error().description());
        }
        QCOMPARE(outcome, expected);
    }
};

// The moc include after the namespace supplies the Q_OBJECT code for a class defined in this
// source file.
LUMIO_TEST_GUILESS_MAIN(TestGooglePicker)

} // namespace GooglePickerTests
#include "TestGooglePicker.moc"
