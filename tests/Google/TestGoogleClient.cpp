/*
 * Exercises the Google sign-in and Sheets and Drive client against in-process fake HTTP servers.
 * FakeAccounts plays the consent page and token endpoint. It records the PKCE challenge, state and
 * redirect it receives, so it can check the verifier later and echo the state back. Browser
 * follows the consent redirect to the app's local callback server, and RawClient sends hand-made
 * requests to that server. GoogleAuth tests cover configuration parsing, sign-in, callback checks,
 * token caching and refresh. GoogleAPI tests inject token functions and a wait function to count
 * retries, renewals and backoff delays without sleeping.
 */
#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include "Google/GoogleAPI.h"
#include "Google/GoogleAuth.h"
#include "Platform/InMemorySecretStore.h"
#include "Support/AwaitTask.h"
#include "Support/FakeClock.h"
#include "Support/FakeHttpServer.h"
#include "Support/RandomInputs.h"
#include "Support/TestMain.h"

using namespace Lumio;
using namespace Lumio::Test;

namespace GoogleClientTests {

namespace {

// Builds a three-part token whose middle piece is unpadded base64url JSON holding the email; the
// first and last pieces are fixed filler, so only payload decoding is exercised.
QByteArray idToken(const QString &email)
{
    const QByteArray payload = QJsonDocument(QJsonObject{{u"email"_qs, email}}).toJson(QJsonDocument::Compact);
    return "h." + payload.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals) + ".sig";
}

// Google's sign-in and token endpoints on the loopback interface.
struct FakeAccounts
{
    QString challenge;
    QString state;
    QString redirect;
    QString denyWith; // an error the consent page answers with
    int refreshStatus = 200;
    int refreshes = 0;
    // Every request reaching this server goes through answer, which updates the fields above as
    // requests arrive.
    FakeHttpServer server{[this](const FakeRequest &request) { return answer(request); }};

    FakeReply answer(const FakeRequest &request)
    {
        // Consent page: stores the challenge, state and redirect from the query, then answers 302
        // to the redirect with either the fixed code or denyWith's error, echoing state so the
        // callback can match it.
        if (request.path == u"/o/oauth2/v2/auth") {
            challenge = request.query.queryItemValue(u"code_challenge"_qs, QUrl::FullyDecoded);
            state = request.query.queryItemValue(u"state"_qs, QUrl::FullyDecoded);
            redirect = request.query.queryItemValue(u"redirect_uri"_qs, QUrl::FullyDecoded);
            const QString result = denyWith.isEmpty() ? u"code=the-code"_qs : u"error="_qs + denyWith;
            FakeReply reply = FakeReply::json("", 302);
            reply.headers.append({"Location", (redirect + u"?"_qs + result + u"&state="_qs + state).toUtf8()});
            return reply;
        }
        // Token endpoint: an authorization_code grant passes only if the base64url SHA-256 of the
        // verifier equals the challenge recorded at the consent page and the code is the one
        // handed out; any other grant is treated as a refresh.
        if (request.path == u"/token") {
            const QUrlQuery form(QString::fromUtf8(request.body));
            if (form.queryItemValue(u"grant_type"_qs) == u"authorization_code") {
                const QByteArray verifier = form.queryItemValue(u"code_verifier"_qs, QUrl::FullyDecoded).toUtf8();
                const QString expected = QString::fromLatin1(QCryptographicHash::hash(verifier, QCryptographicHash::Sha256)
                                                                 .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
                if (expected != challenge || form.queryItemValue(u"code"_qs) != u"the-code")
                    return FakeReply::json("{\"error\":\"invalid_grant\"}", 400);
                const QJsonObject tokens{{u"access_token"_qs, u"first"_qs},
                                         {u"refresh_token"_qs, u"refresh-1"_qs},
                                         {u"expires_in"_qs, 3600},
                                         {u"id_token"_qs, QString::fromLatin1(idToken(u"ana@example.org"_qs))}};
                return FakeReply::json(QJsonDocument(tokens).toJson());
            }
            // Counts every refresh attempt, refused ones included, and numbers the tokens fresh-1,
            // fresh-2 and so on, so each renewal can be told apart.
            ++refreshes;
            if (refreshStatus != 200)
                return FakeReply::json("{\"error\":\"invalid_grant\"}", refreshStatus);
            return FakeReply::json("{\"access_token\":\"fresh-" + QByteArray::number(refreshes) + "\",\"expires_in\":3600}");
        }
        // Any other path, revoke included, gets an empty JSON object.
        return FakeReply::json("{}", 200);
    }

    // Resolves each endpoint path against the fake server's base URL.
    GoogleEndpoints endpoints() const
    {
        GoogleEndpoints e;
        e.authorize = server.url().resolved(QUrl(u"/o/oauth2/v2/auth"_qs));
        e.token = server.url().resolved(QUrl(u"/token"_qs));
        e.revoke = server.url().resolved(QUrl(u"/revoke"_qs));
        return e;
    }
};

// Minimal client settings; configurationFiles expects projectNumber() to yield 123 from this
// client ID.
GoogleConfig config()
{
    GoogleConfig c;
    c.clientID = u"123-abc.apps"_qs;
    c.clientSecret = u"s"_qs;
    return c;
}

// The user's browser: follows the consent page's redirect to the callback.
struct Browser
{
    QNetworkAccessManager network;
    QList<QUrl> visitFirst;
    std::vector<std::unique_ptr<QNetworkReply>> replies;
    // Requests every visitFirst URL before the real one. Replies are owned by the vector, so they
    // stay alive until the Browser is destroyed.
    void open(const QUrl &url)
    {
        for (const QUrl &first : visitFirst)
            replies.emplace_back(network.get(QNetworkRequest(first)));
        replies.emplace_back(network.get(QNetworkRequest(url)));
    }
};

// Two tabs, as Sheets lists a spreadsheet's properties.
const QByteArray sheetsAnswer =
    R"({"sheets":[{"properties":{"sheetId":0,"title":"Sheet1","gridProperties":{"rowCount":1000}}},)"
    R"({"properties":{"sheetId":615049820,"title":"Rekap","gridProperties":{"rowCount":250}}}]})";

// A request sent as a page of another site could send it, without
// blocking the event loop the server runs in; answer holds the reply once
// the server has closed the connection.
struct RawClient
{
    QTcpSocket socket;
    QByteArray answer;
    bool closed = false;

    // Every step runs from socket signals, so construction returns at once and the test keeps
    // running the event loop that serves the callback. The request is written only after
    // connecting, and closed turns true when the server hangs up.
    RawClient(quint16 port, const QByteArray &request)
    {
        QObject::connect(&socket, &QTcpSocket::connected, &socket, [this, request]() { socket.write(request); });
        QObject::connect(&socket, &QTcpSocket::readyRead, &socket, [this]() { answer += socket.readAll(); });
        QObject::connect(&socket, &QTcpSocket::disconnected, &socket, [this]() { closed = true; });
        socket.connectToHost(QHostAddress::LocalHost, port);
    }
};

} // namespace

class TestGoogleClient : public QObject
{
    Q_OBJECT

private slots:
    void configurationFiles_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("loads");
        QTest::addColumn<int>("port");
        QTest::newRow("web with a localhost redirect")
            << QByteArray("{\"web\":{\"client_id\":\"1\",\"client_secret\":\"\",\"redirect_uris\":[\"http://127.0.0.1:9/x\",\"http://localhost:8765/callback\"]}}")
            << true << 8765;
        // An installed client yields no fixed port even though its redirect names 8765.
        QTest::newRow("installed has no fixed port")
            << QByteArray("{\"installed\":{\"client_id\":\"1\",\"client_secret\":\"s\",\"redirect_uris\":[\"http://localhost:8765\"]}}")
            << true << 0;
        // A web entry that is not an object makes loading fail instead of falling back to
        // installed.
        QTest::newRow("web wins over installed, not an object")
            << QByteArray("{\"web\":5,\"installed\":{\"client_id\":\"1\",\"client_secret\":\"s\"}}") << false << 0;
        QTest::newRow("no client secret") << QByteArray("{\"web\":{\"client_id\":\"1\"}}") << false << 0;
        // 99999 is above 65535, so that origin is skipped; the file still loads, with no fixed
        // port.
        QTest::newRow("port out of range skipped")
            << QByteArray("{\"web\":{\"client_id\":\"1\",\"client_secret\":\"s\",\"javascript_origins\":[\"http://localhost:99999\"]}}")
            << true << 0;
    }
    void configurationFiles()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, loads);
        QFETCH(int, port);
        // With a whitespace-only second argument, every row that loads expects pickerAPIKey to
        // stay empty.
        const auto loaded = GoogleConfig::fromJson(json, QByteArray(" \n "));
        QCOMPARE(loaded.has_value(), loads);
        if (!loads)
            return;
        QCOMPARE(int(loaded->fixedPort.value_or(0)), port);
        QVERIFY(!loaded->pickerAPIKey);
        QCOMPARE(config().projectNumber(), u"123"_qs);
    }

    void idTokenEmail_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("email");
        // A real unpadded payload decodes; a token without dots, or one whose middle piece is not
        // base64 JSON, gives no email.
        QTest::newRow("unpadded payload") << QString::fromLatin1(idToken(u"a@b.co"_qs)) << u"a@b.co"_qs;
        QTest::newRow("one piece") << u"abc"_qs << QString();
        QTest::newRow("not base64 json") << u"a.!!!.c"_qs << QString();
    }
    void idTokenEmail()
    {
        QFETCH(QString, token);
        QFETCH(QString, email);
        QCOMPARE(GoogleAuth::emailFromIDToken(token).value_or(QString()), email);
    }

    void signInFollowsTheRedirect()
    {
        FakeAccounts accounts;
        FakeClock clock;
        QNetworkAccessManager network;
        auto *secrets = new InMemorySecretStore;
        GoogleAuth auth(config(), std::unique_ptr<SecretStore>(secrets), network, clock, accounts.endpoints());
        Browser browser;
        QUrl opened;
        // The opener lambda receives the consent URL in place of launching a browser; awaitTask
        // waits for signIn's result.
        const auto result = awaitTask(auth.signIn([&](const QUrl &url) {
            opened = url;
            // A callback with a foreign state first: the sign-in keeps waiting.
            const QUrl redirect(QUrlQuery(url).queryItemValue(u"redirect_uri"_qs, QUrl::FullyDecoded));
            browser.visitFirst = {QUrl(redirect.toString() + u"?code=evil&state=wrong"_qs)};
            browser.open(url);
        }));
        QVERIFY2(result, qPrintable(result ? QString() : result.error().description()));
        // The consent URL must carry exactly these parameters, in this order.
        const QStringList names{u"client_id"_qs, u"redirect_uri"_qs, u"response_type"_qs, u"scope"_qs, u"code_challenge"_qs,
                                u"code_challenge_method"_qs, u"state"_qs, u"access_type"_qs, u"prompt"_qs};
        QStringList sent;
        for (const auto &item : QUrlQuery(opened).queryItems())
            sent << item.first;
        QCOMPARE(sent, names);
        // Scopes are joined by encoded spaces, with openid and email ahead of the https scope
        // URLs.
        QVERIFY(opened.toString(QUrl::FullyEncoded).contains(u"openid%20email%20https"_qs));
        QVERIFY(accounts.redirect.startsWith(u"http://127.0.0.1:"_qs));
        QCOMPARE(auth.email(), std::optional(u"ana@example.org"_qs));
        QVERIFY(auth.isSignedIn());
        // Only the email and refresh token are persisted under GoogleAuth::account, as compact
        // JSON in this key order.
        QCOMPARE(secrets->read(GoogleAuth::account).value(),
                 u"{\"email\":\"ana@example.org\",\"refreshToken\":\"refresh-1\"}"_qs);
        QVERIFY(!auth.busy());
        // The access token from the code exchange is cached, so no refresh is needed and the value
        // is first.
        QCOMPARE(awaitTask(auth.validAccessToken(false)).valueOr(QString()), u"first"_qs);
    }

    void deniedConsentIsCancelled()
    {
        FakeAccounts accounts;
        // The consent page answers error=access_denied, which sign-in must report as the cancelled
        // kind.
        accounts.denyWith = u"access_denied"_qs;
        FakeClock clock;
        QNetworkAccessManager network;
        GoogleAuth auth(config(), std::make_unique<InMemorySecretStore>(), network, clock, accounts.endpoints());
        Browser browser;
        const auto result = awaitTask(auth.signIn([&](const QUrl &url) { browser.open(url); }));
        QVERIFY(!result);
        QCOMPARE(result.error().kind, GoogleError::Kind::cancelled);
        QVERIFY(!auth.isSignedIn());
    }

    // The consent page comes back by this server's own name. A page of
    // another site that reaches the port through a host name of its own (a
    // rebound DNS name) is refused, even with the right state and a code,
    // and the sign-in goes on to take the browser's own callback.
    void callbackComesOnlyByTheServersName_data()
    {
        QTest::addColumn<QByteArray>("headers");
        QTest::newRow("foreign host") << QByteArray("Host: evil.example:PORT\r\n");
        QTest::newRow("no host") << QByteArray();
        QTest::newRow("foreign origin") << QByteArray("Host: localhost:PORT\r\nOrigin: http://evil.example:PORT\r\n");
        QTest::newRow("origin with a doubled scheme")
            << QByteArray("Host: 127.0.0.1:PORT\r\nOrigin: http://http://127.0.0.1:PORT\r\n");
    }
    void callbackComesOnlyByTheServersName()
    {
        QFETCH(QByteArray, headers);
        FakeAccounts accounts;
        FakeClock clock;
        QNetworkAccessManager network;
        GoogleAuth auth(config(), std::make_unique<InMemorySecretStore>(), network, clock, accounts.endpoints());
        QUrl opened;
        std::optional<GoogleResult<void>> result;
        const GoogleAuth::UrlOpener open = [&opened](const QUrl &url) { opened = url; };
        // signIn runs in a coroutine started here and not awaited, so the test can act while it
        // waits for the callback; result is set only once it finishes.
        auto run = [&]() -> QCoro::Task<> {
            auto signingIn = auth.signIn(open);
            result = co_await std::move(signingIn);
        };
        auto running = run();
        QTRY_VERIFY(opened.isValid());
        const QUrl redirect(QUrlQuery(opened).queryItemValue(u"redirect_uri"_qs, QUrl::FullyDecoded));
        const QByteArray state = QUrlQuery(opened).queryItemValue(u"state"_qs, QUrl::FullyDecoded).toUtf8();
        const QByteArray port = QByteArray::number(redirect.port());
        // The request reuses the real state and code, so only the headers decide whether it is
        // refused.
        RawClient foreign(quint16(redirect.port()), "GET /callback?code=the-code&state=" + state + " HTTP/1.1\r\n"
                                                        + QByteArray(headers).replace("PORT", port) + "\r\n");
        QTRY_VERIFY(foreign.closed);
        // The refused request gets 403 and leaves the sign-in unfinished and still busy.
        QVERIFY2(foreign.answer.startsWith("HTTP/1.1 403"), foreign.answer.constData());
        QVERIFY(!result);
        QVERIFY(auth.busy());

        // The real browser visit then completes the same sign-in, showing the refused request did
        // not end it.
        Browser browser;
        browser.open(opened);
        QTRY_VERIFY(result.has_value());
        QVERIFY2(*result, qPrintable(*result ? QString() : result->error().description()));
        QVERIFY(auth.isSignedIn());
    }

    void accessTokens()
    {
        FakeAccounts accounts;
        FakeClock clock;
        QNetworkAccessManager network;
        auto secrets = std::make_unique<InMemorySecretStore>();
        // A stored refresh token alone makes the account count as signed in, with no access token
        // cached yet.
        QVERIFY(secrets->write(u"{\"refreshToken\":\"r\",\"email\":\"e@x\"}"_qs, GoogleAuth::account));
        GoogleAuth auth(config(), std::move(secrets), network, clock, accounts.endpoints());
        QVERIFY(auth.isSignedIn());
        const auto token = [&auth](bool force) {
            const auto result = awaitTask(auth.validAccessToken(force));
            return result ? result.value() : result.error().description();
        };
        // Nothing is cached yet, so the first call refreshes and gets fresh-1.
        QCOMPARE(token(false), u"fresh-1"_qs);
        clock.advance(3600 - 61); // 61 s left: still cached
        QCOMPARE(token(false), u"fresh-1"_qs);
        clock.advance(1); // 60 s left: renewed
        QCOMPARE(token(false), u"fresh-2"_qs);
        // force renews even though fresh-2 still has nearly an hour left.
        QCOMPARE(token(true), u"fresh-3"_qs);
        // A refused refresh signs the user out: the error kind is notSignedIn and the stored email
        // is gone.
        accounts.refreshStatus = 400;
        const auto refused = awaitTask(auth.validAccessToken(true));
        QCOMPARE(refused.error().kind, GoogleError::Kind::notSignedIn);
        QVERIFY(!auth.isSignedIn());
        QCOMPARE(auth.email(), std::nullopt);
    }

    void retriesAndRenewals_data()
    {
        QTest::addColumn<QList<int>>("statuses");
        QTest::addColumn<bool>("write");
        QTest::addColumn<int>("requests");
        QTest::addColumn<int>("refreshes");
        QTest::addColumn<QList<int>>("waits");
        QTest::addColumn<int>("failure");
        // waits are backoff delays in seconds and failure is the final error's status, 0 on
        // success. Reads retry 503 up to three requests, waiting 3 s then 6 s. A 400 fails at
        // once. A 401 renews the token once and retries, failing if the retry also gets 401.
        QTest::newRow("503, 503, 200") << QList{503, 503, 200} << false << 3 << 0 << QList{3, 6} << 0;
        QTest::newRow("503 three times") << QList{503, 503, 503} << false << 3 << 0 << QList{3, 6} << 503;
        QTest::newRow("400 at once") << QList{400} << false << 1 << 0 << QList<int>{} << 400;
        QTest::newRow("401 renews once") << QList{401, 200} << false << 2 << 1 << QList<int>{} << 0;
        QTest::newRow("401 twice fails") << QList{401, 401} << false << 2 << 1 << QList<int>{} << 401;
        // A batchUpdate write is not resent after 503, but is resent after 429 following a 3 s
        // wait.
        QTest::newRow("write not resent after 503") << QList{503, 200} << true << 1 << 0 << QList<int>{} << 503;
        QTest::newRow("write resent after 429") << QList{429, 200} << true << 2 << 0 << QList{3} << 0;
    }
    void retriesAndRenewals()
    {
        QFETCH(QList<int>, statuses);
        QFETCH(bool, write);
        QFETCH(int, requests);
        QFETCH(int, refreshes);
        QFETCH(QList<int>, waits);
        QFETCH(int, failure);
        QList<int> script = statuses;
        // Answers with the scripted statuses in order, then 200 once the script runs out.
        FakeHttpServer sheets([&](const FakeRequest &) {
            const int status = script.isEmpty() ? 200 : script.takeFirst();
            return FakeReply::json(status == 200 ? QByteArray("{\"sheets\":[]}")
                                                 : QByteArray("{\"error\":{\"message\":\"Nope\"}}"),
                                   status);
        });
        QNetworkAccessManager network;
        GoogleEndpoints endpoints;
        endpoints.sheets = sheets.url();
        int renewed = 0;
        QList<int> waited;
        // The first function gives the normal token t and the second counts renewals and gives t2.
        // The wait function records each delay in whole seconds instead of sleeping.
        GoogleAPI api([]() -> QCoro::Task<GoogleResult<QString>> { co_return u"t"_qs; },
                      [&renewed]() -> QCoro::Task<GoogleResult<QString>> {
                          ++renewed;
                          co_return u"t2"_qs;
                      },
                      network, endpoints, [&waited](std::chrono::milliseconds wait) -> QCoro::Task<> {
                          waited.append(int(wait.count() / 1000));
                          co_return;
                      });
        std::optional<GoogleError> error;
        if (write) {
            const auto sent = awaitTask(api.batchUpdate(u"sheet-1"_qs, QJsonArray{}));
            if (!sent)
                error = sent.error();
        } else {
            const auto read = awaitTask(api.sheets(u"sheet-1"_qs));
            if (!read)
                error = read.error();
        }
        QCOMPARE(sheets.requests.size(), requests);
        QCOMPARE(renewed, refreshes);
        QCOMPARE(waited, waits);
        QCOMPARE(error ? error->status : 0, failure);
        // The description ends with the status in parentheses and the server's own message, Nope.
        if (failure == 400)
            QCOMPARE(error->description(), u"Google menolak permintaan (400). Nope"_qs);
        // After a renewal the last request must carry the renewed token t2.
        if (refreshes)
            QCOMPARE(sheets.requests.last().headers.value("authorization"), QByteArray("Bearer t2"));
    }

    // Tab IDs and row counts from outside are 32-bit integers, checked as
    // doubles before any cast; anything else makes the answer unusable.
    void sheetNumbers_data()
    {
        QTest::addColumn<QByteArray>("properties");
        QTest::addColumn<qint64>("sheetID"); // -1: refused
        QTest::addColumn<qint64>("rowCount");
        QTest::newRow("usual") << QByteArray(R"("sheetId":615049820,"gridProperties":{"rowCount":2000})")
                               << qint64(615049820) << qint64(2000);
        // Missing values default to sheet ID 0 and 1000 rows.
        QTest::newRow("missing ID and rows") << QByteArray() << qint64(0) << qint64(1000);
        QTest::newRow("largest ID") << QByteArray(R"("sheetId":2147483647)") << qint64(2147483647) << qint64(1000);
        // 2147483648 is 2^31, one past the 32-bit maximum, so it is refused, as are fractions and
        // huge doubles below; the rowCount of refused rows is unused.
        QTest::newRow("ID past 32 bits") << QByteArray(R"("sheetId":2147483648)") << qint64(-1) << qint64(0);
        QTest::newRow("ID 1e20") << QByteArray(R"("sheetId":1e20)") << qint64(-1) << qint64(0);
        QTest::newRow("ID -1e300") << QByteArray(R"("sheetId":-1e300)") << qint64(-1) << qint64(0);
        QTest::newRow("ID with a fraction") << QByteArray(R"("sheetId":1.5)") << qint64(-1) << qint64(0);
        QTest::newRow("rows 1e300") << QByteArray(R"("sheetId":1,"gridProperties":{"rowCount":1e300})") << qint64(-1)
                                    << qint64(0);
    }
    void sheetNumbers()
    {
        QFETCH(QByteArray, properties);
        QFETCH(qint64, sheetID);
        QFETCH(qint64, rowCount);
        // Builds one tab whose properties hold the Sheet1 title plus the row's fields, if any.
        const QByteArray body = R"({"sheets":[{"properties":{"title":"Sheet1")"
            + (properties.isEmpty() ? QByteArray() : "," + properties) + "}}]}";
        FakeHttpServer sheets([&](const FakeRequest &) { return FakeReply::json(body); });
        QNetworkAccessManager network;
        GoogleEndpoints endpoints;
        endpoints.sheets = sheets.url();
        GoogleAPI api([]() -> QCoro::Task<GoogleResult<QString>> { co_return u"t"_qs; },
                      []() -> QCoro::Task<GoogleResult<QString>> { co_return u"t"_qs; }, network, endpoints,
                      [](std::chrono::milliseconds) -> QCoro::Task<> { co_return; });
        const auto read = awaitTask(api.sheets(u"sheet-1"_qs));
        // A sheetID of -1 marks rows whose whole answer must be refused as a server error.
        if (sheetID < 0) {
            QVERIFY(!read);
            QCOMPARE(read.error().kind, GoogleError::Kind::server);
            return;
        }
        QVERIFY(read);
        QCOMPARE(read->size(), 1);
        QCOMPARE(read->first().sheetID, sheetID);
        QCOMPARE(read->first().rowCount, rowCount);
    }

    // Whatever Sheets answers, the tabs read from it carry IDs and row
    // counts Sheets itself could hold, or the answer is refused; no number
    // is cast before its check. Known inputs: data/random/sheets-answer.
    void randomSheetsAnswers()
    {
        // The seeds and the JSON fragments of the dictionary go to RandomInputs; run calls the
        // check once per input it tries and returns the count, which must exceed 100.
        RandomInputs inputs;
        inputs.name = QStringLiteral("sheets-answer");
        inputs.seeds = {sheetsAnswer, R"({"sheets":[]})"};
        inputs.dictionary = {"\"sheetId\":", "\"rowCount\":", "\"gridProperties\":{", "\"properties\":{", "\"title\":",
                             "null", "\"", "{", "[", ",", ":", "]", "}"};
        const int tried = inputs.run([](const QByteArray &input) {
            // An answer sheetsFrom refuses passes; an accepted one must give every tab an ID and
            // row count in 0 to 2147483647.
            const auto tabs = GoogleAPI::sheetsFrom(input);
            if (!tabs)
                return;
            for (const GoogleAPI::SheetInfo &tab : *tabs) {
                QVERIFY(tab.sheetID >= 0 && tab.sheetID <= 2147483647);
                QVERIFY(tab.rowCount >= 0 && tab.rowCount <= 2147483647);
            }
        });
        QVERIFY(tried > 100);
    }

    void validIDs_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("valid");
        // Letters, digits, underscore and dash pass; empty text, a trailing newline, a lone
        // surrogate, é and a slash are refused.
        QTest::newRow("sheet ID") << u"1QbTgPzKa2_WmRcYd8HxLuNf5JsEoV3pGk9ZiAq6MtBw"_qs << true;
        QTest::newRow("dash") << u"a-b"_qs << true;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("final line feed") << u"abc\n"_qs << false;
        QTest::newRow("lone surrogate") << (u"abc"_qs + QChar(0xD800)) << false;
        QTest::newRow("letter of another script") << u"abcé"_qs << false;
        QTest::newRow("slash") << u"a/b"_qs << false;
    }
    void validIDs()
    {
        QFETCH(QString, id);
        QFETCH(bool, valid);
        QCOMPARE(GoogleAPI::isValidID(id), valid);
    }

    void readsValuesAndUploads()
    {
        // One server plays both Sheets and Drive upload: /upload paths get a created-file answer,
        // all other paths an empty value range.
        FakeHttpServer google([](const FakeRequest &request) {
            if (request.path.startsWith(u"/upload"_qs))
                return FakeReply::json("{\"id\":\"file-9\",\"name\":\"n\"}");
            return FakeReply::json("{\"range\":\"x\"}");
        });
        QNetworkAccessManager network;
        GoogleEndpoints endpoints;
        endpoints.sheets = google.url();
        endpoints.driveUpload = google.url();
        endpoints.driveWeb = QUrl(u"https://drive.example"_qs);
        GoogleAPI api([]() -> QCoro::Task<GoogleResult<QString>> { co_return u"t"_qs; },
                      []() -> QCoro::Task<GoogleResult<QString>> { co_return u"t"_qs; }, network, endpoints);
        // The tab name is quoted with its apostrophe doubled, and the range is percent-encoded
        // with %27, %20 and %21 for quote, space and exclamation mark. An answer with no values
        // gives an empty list.
        const auto values = awaitTask(api.values(u"abc_-1"_qs, {0, u"Juni's log"_qs, 0}));
        QVERIFY(values);
        QVERIFY(values->isEmpty());
        QCOMPARE(google.requests.last().target,
                 QByteArray("/v4/spreadsheets/abc_-1/values/%27Juni%27%27s%20log%27%21B1:I1"
                            "?valueRenderOption=UNFORMATTED_VALUE&dateTimeRenderOption=SERIAL_NUMBER"));

        // An ID holding dots and a slash is refused before any request is sent, so the count stays
        // at 1.
        QVERIFY(!awaitTask(api.values(u"../x"_qs, {0, u"a"_qs, 1})));
        QCOMPARE(google.requests.size(), 1);

        QTemporaryDir dir;
        const QString file = dir.filePath(u"x.JPG"_qs);
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("JPEGDATA");
        out.close();
        const auto uploaded = awaitTask(api.upload(file, u"09-15 09-15_Rapat"_qs, u"folder-1"_qs));
        QVERIFY(uploaded);
        // The link is built from driveWeb and the returned file ID.
        QCOMPARE(uploaded->link, u"https://drive.example/file/d/file-9/view"_qs);
        const FakeRequest &upload = google.requests.last();
        const QByteArray type = upload.headers.value("content-type");
        // The multipart boundary starts with lumio- and is 42 characters long. The body holds the
        // JSON metadata part naming folder-1 as parent, then the file bytes typed image/jpeg for
        // x.JPG, then the closing boundary.
        QVERIFY(type.startsWith("multipart/related; boundary=lumio-"));
        const QByteArray boundary = type.mid(type.indexOf('=') + 1);
        QCOMPARE(boundary.size(), 42);
        QVERIFY(upload.body.startsWith("--" + boundary + "\r\nContent-Type: application/json; charset=UTF-8\r\n\r\n"));
        QVERIFY(upload.body.contains("\"parents\":[\"folder-1\"]"));
        QVERIFY(upload.body.contains("Content-Type: image/jpeg\r\n\r\nJPEGDATA\r\n--" + boundary + "--\r\n"));
    }
};

LUMIO_TEST_GUILESS_MAIN(TestGoogleClient)

} // namespace GoogleClientTests
#include "TestGoogleClient.moc"
