/*
 * Tests a local HTTP server that answers one request per connection. The static parser is checked
 * on fixed, boundary and seeded random byte inputs, split the way the server reads them. The
 * serializer and the Host/Origin check are checked on their own. Live sessions are started through
 * startSession and ended by stop() then finish(id). Live tests run the server in the test's own
 * event loop and reach it through Qt sockets, a network access manager, or raw system sockets that
 * connect before that loop runs again.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QElapsedTimer>

#include <QCoro/QCoroTask>

#include "Google/LoopbackServer.h"
#include "Support/AwaitTask.h"
#include "Support/RandomInputs.h"
#include "Support/TestMain.h"

using namespace Lumio;

// Registers ParseState with Qt's metatype system so it can be a column type in the QTest data
// tables below.
Q_DECLARE_METATYPE(LoopbackServer::ParseState)

namespace LoopbackServerTests {

using State = LoopbackServer::ParseState;

namespace {

// Waits for the startSession coroutine synchronously through Test::awaitTask. A server that fails
// to start aborts the whole run with qFatal, because no live test can go on without one. Leaving
// limits as {} gives LoopbackLimits' defaults.
LoopbackServer::Session start(std::optional<quint16> port, std::function<void()> onCancel,
                              LoopbackServer::Handler handler, LoopbackLimits limits = {})
{
    auto session = Test::awaitTask(LoopbackServer::startSession(port, std::move(onCancel), std::move(handler), limits));
    if (!session)
        qFatal("loopback server did not start");
    // The session is moved out of the awaited result, which is tested with ! and dereferenced like
    // an expected value.
    return std::move(*session);
}

// A client socket of the system's own, connected before the server's event
// loop runs again: the connection waits in the listener's backlog, its bytes
// in the kernel, as in a flood of new connections.
class WaitingClient
{
public:
    // Connects and sends in blocking mode, then switches the socket to non-blocking so that
    // answer() drains only what is waiting. connected is true only if connect succeeded and a
    // single send wrote every byte.
    WaitingClient(quint16 port, const QByteArray &bytes)
    {
        // If socket() fails it yields -1, connect on it then fails, and connected() reports false.
        m_descriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_connected = ::connect(m_descriptor, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0
                      && ::send(m_descriptor, bytes.constData(), size_t(bytes.size()), 0) == bytes.size();
        ::fcntl(m_descriptor, F_SETFL, O_NONBLOCK);
    }
    // Closes the descriptor the constructor opened, even if the connection failed.
    ~WaitingClient() { ::close(m_descriptor); }
    // Copying or moving would leave two objects closing the same descriptor.
    Q_DISABLE_COPY_MOVE(WaitingClient)

    bool connected() const { return m_connected; }
    // What the server sent so far.
    QByteArray answer()
    {
        // Reads until recv returns 0 (peer closed) or -1 (nothing waiting on the non-blocking
        // socket). Bytes accumulate in m_answer, so each call returns everything received since
        // construction.
        char chunk[4096];
        for (ssize_t got; (got = ::recv(m_descriptor, chunk, sizeof chunk, 0)) > 0;)
            m_answer.append(chunk, qsizetype(got));
        return m_answer;
    }

private:
    // -1 until socket() succeeds.
    int m_descriptor = -1;
    bool m_connected = false;
    // Grows across answer() calls and is never cleared.
    QByteArray m_answer;
};

} // namespace

// Each private slot is one test case, and each slot ending in _data fills the table of the slot
// with the same name minus that suffix.
class TestLoopbackServer : public QObject
{
    Q_OBJECT

private slots:
    // path and body are only read for rows expected to be complete.
    void parsesRequests_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<State>("state");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");

        // No blank line yet, so the head is not over and parse waits for more bytes.
        QTest::newRow("head not finished") << QByteArray("GET /picker HTTP/1.1\r\nHost: x\r\n") << State::incomplete
                                           << QString() << QByteArray();
        // Content-Length promises 5 body bytes but only 2 arrived, so the request stays
        // incomplete.
        QTest::newRow("body in a later read") << QByteArray("POST /picked HTTP/1.1\r\nContent-Length: 5\r\n\r\nab")
                                              << State::incomplete << QString() << QByteArray();
        // The body is cut at Content-Length: only "ab" of "abcdef" is taken and the rest is
        // ignored.
        QTest::newRow("extra bytes after the body")
            << QByteArray("POST /picked HTTP/1.1\r\nContent-Length: 2\r\n\r\nabcdef") << State::complete
            << u"/picked"_qs << QByteArray("ab");
        // Without a Content-Length the body is empty, and the trailing "abc" is not read as one.
        QTest::newRow("no length, no body") << QByteArray("POST /picked HTTP/1.1\r\n\r\nabc") << State::complete
                                            << u"/picked"_qs << QByteArray();
        // A value that is not a number is skipped, the header name is matched in any letter case,
        // and the later valid length supplies the 5-byte body.
        QTest::newRow("bad length then a good one")
            << QByteArray("POST /p HTTP/1.1\r\nContent-Length: abc\r\ncOnTeNt-LeNgTh: 5\r\n\r\n12345") << State::complete
            << u"/p"_qs << QByteArray("12345");
        // With a space before the colon the line is not taken as a length, so the 5 bytes after
        // the head are left out of the body.
        QTest::newRow("space before the colon does not count")
            << QByteArray("POST /p HTTP/1.1\r\nContent-Length : 5\r\n\r\n12345") << State::complete << u"/p"_qs
            << QByteArray();
        // The path is percent-decoded: %20 becomes a space.
        QTest::newRow("percent-decoded path") << QByteArray("GET /a%20b HTTP/1.1\r\n\r\n") << State::complete
                                              << u"/a b"_qs << QByteArray();
        // A target without a leading slash is still complete and is kept as written.
        QTest::newRow("target without slash") << QByteArray("GET picker HTTP/1.1\r\n\r\n") << State::complete
                                              << u"picker"_qs << QByteArray();
        QTest::newRow("target x/picker") << QByteArray("GET x/picker HTTP/1.1\r\n\r\n") << State::complete
                                         << u"x/picker"_qs << QByteArray();
        // Hostile requests: refused, the connection is then dropped.
        QTest::newRow("negative length") << QByteArray("POST /p HTTP/1.1\r\nContent-Length: -5\r\n\r\n")
                                         << State::refused << QString() << QByteArray();
        // Two differing lengths are refused rather than resolved by order.
        QTest::newRow("contradicting lengths")
            << QByteArray("POST /p HTTP/1.1\r\nContent-Length: 2\r\nContent-Length: 50\r\n\r\nab") << State::refused
            << QString() << QByteArray();
        // The length is expected to exceed the default body limit, and is refused from the head
        // alone before any body arrives.
        QTest::newRow("length beyond the limit")
            << QByteArray("POST /p HTTP/1.1\r\nContent-Length: 1048577\r\n\r\n") << State::refused << QString()
            << QByteArray();
        // A length too large for a 64-bit integer must be refused, not wrapped around.
        QTest::newRow("length overflowing")
            << QByteArray("POST /p HTTP/1.1\r\nContent-Length: 99999999999999999999999\r\n\r\n") << State::refused
            << QString() << QByteArray();
        // 20000 bytes with no end of head in sight are already refused, so the server does not
        // wait for a blank line that may never come.
        QTest::newRow("oversized head, unfinished") << (QByteArray("GET /") + QByteArray(20000, 'a')) << State::refused
                                                    << QString() << QByteArray();
        // The same size is refused once the head is finished too.
        QTest::newRow("oversized head, finished")
            << (QByteArray("GET /p HTTP/1.1\r\nX: ") + QByteArray(20000, 'a') + "\r\n\r\n") << State::refused
            << QString() << QByteArray();
        // Bytes 0xff 0xfe are not valid UTF-8 anywhere, so the head is refused.
        QTest::newRow("head not UTF-8") << QByteArray("GET /\xff\xfe HTTP/1.1\r\n\r\n") << State::refused << QString()
                                        << QByteArray();
        // A request line with no spaces has no target or version and is refused.
        QTest::newRow("request line of one piece") << QByteArray("GET\r\n\r\n") << State::refused << QString()
                                                   << QByteArray();
    }
    // Rows that are not complete stop after the state check.
    void parsesRequests()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(State, state);
        const auto parsed = LoopbackServer::parse(bytes);
        QCOMPARE(parsed.state, state);
        if (state != State::complete)
            return;
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QCOMPARE(parsed.request.path, path);
        QCOMPARE(parsed.request.body, body);
    }

    // A head near the limit gets the same answer whether it comes in one
    // piece or split anywhere, the blank line that ends it too.
    void headAtTheLimitHasOneRule_data()
    {
        // Head here means the bytes before the final "\r\n\r\n"; exactly maxHead of them is
        // allowed.
        QTest::addColumn<int>("overLimit"); // head length minus the limit
        QTest::addColumn<State>("state");
        // With the default limits, the head is maxHead - 1 bytes and the full request is maxHead +
        // 3 bytes.
        QTest::newRow("one byte short") << -1 << State::complete;
        QTest::newRow("exactly the limit") << 0 << State::complete;
        QTest::newRow("one byte over") << 1 << State::refused;
        // Three and four bytes over cover the widths of the terminator, so counting it differently
        // in a partial read would show up here.
        QTest::newRow("three bytes over") << 3 << State::refused;
        QTest::newRow("four bytes over") << 4 << State::refused;
    }
    // Builds a head of exactly maxHead + overLimit bytes, appends the terminator and checks the
    // whole request. It then checks every split from 3 bytes before the head's end to one byte
    // before the request's end.
    void headAtTheLimitHasOneRule()
    {
        QFETCH(int, overLimit);
        QFETCH(State, state);
        // Default limits, so this tests the real maxHead.
        const LoopbackLimits limits;
        const QByteArray start = "GET /picker HTTP/1.1\r\nX: ";
        // Pads with 'a' after "X: " so the head's length is exactly maxHead + overLimit; for
        // overLimit 1 the head is maxHead + 1 bytes.
        const QByteArray head = start + QByteArray(limits.maxHead + overLimit - start.size(), 'a');
        const QByteArray request = head + "\r\n\r\n";
        QCOMPARE(LoopbackServer::parse(request, limits).state, state);
        // Split at every point of the last bytes, read as the server reads:
        // each piece appended, parsed, until an answer.
        for (qsizetype split = head.size() - 3; split < request.size(); ++split) {
            // A prefix that is complete or refused already is the server's answer. Only an
            // incomplete prefix leads to parsing the whole request, as the server does after
            // appending the next piece.
            State seen = LoopbackServer::parse(request.left(split), limits).state;
            if (seen == State::incomplete)
                seen = LoopbackServer::parse(request, limits).state;
            QVERIFY2(seen == state, qPrintable(QStringLiteral("split after %1 bytes").arg(split)));
        }
    }

    // A repeated key keeps its last value (x is "c", not the decoded "a b"). A key without "=" is
    // present with an empty value, and "+" stays a literal plus. Host and Origin are copied as
    // sent; parse does not judge them, isOwnHost does.
    void queryKeepsLastValueAndPlus()
    {
        const auto parsed = LoopbackServer::parse(
            "GET /picker?x=a%20b&x=c&y&p=1+2 HTTP/1.1\r\nHost: 127.0.0.1:5\r\nOrigin: http://evil\r\n\r\n");
        QCOMPARE(parsed.state, State::complete);
        QCOMPARE(parsed.request.method, u"GET"_qs);
        QCOMPARE(parsed.request.query.value(u"x"_qs), u"c"_qs);
        QVERIFY(parsed.request.query.contains(u"y"_qs));
        QCOMPARE(parsed.request.query.value(u"y"_qs), QString());
        QCOMPARE(parsed.request.query.value(u"p"_qs), u"1+2"_qs);
        QCOMPARE(parsed.request.host, u"127.0.0.1:5"_qs);
        QCOMPARE(parsed.request.origin, u"http://evil"_qs);
    }

    // Checks only that parse returns, and that a complete request never carries more body than the
    // input had.
    void randomInputNeverCrashes()
    {
        // A fixed seed makes each run draw the same 20000 inputs, so a failure repeats.
        QRandomGenerator random(20261214);
        const QByteArray pieces[] = {"GET ", "POST ", "/picked", "?a=b", " HTTP/1.1", "\r\n", "\r\n\r\n",
                                     "Content-Length: ", "-1", "7", "99999999999", "Host: x", "\xff", "%zz", ":", " "};
        for (int round = 0; round < 20000; ++round) {
            QByteArray bytes;
            // bounded(1, 12) excludes 12, so each input has 1 to 11 pieces.
            const int count = random.bounded(1, 12);
            for (int i = 0; i < count; ++i)
                bytes += pieces[random.bounded(int(std::size(pieces)))];
            const auto parsed = LoopbackServer::parse(bytes);
            if (parsed.state == State::complete)
                QVERIFY(parsed.request.body.size() <= bytes.size());
        }
    }

    // Whatever the bytes, a request gets one answer whether it comes in one
    // piece or split anywhere, as the server reads it (each piece appended,
    // the whole parsed again); a request read never holds more body than was
    // sent or allowed. Small limits, so that the inputs reach them. Known
    // inputs: data/random/loopback-request (heads ending within bytes of the
    // limit, hostile lengths).
    void randomRequestsHaveOneRule()
    {
        // Small limits so that short generated inputs cross maxHead and maxBody.
        LoopbackLimits limits;
        limits.maxHead = 200;
        limits.maxBody = 100;
        // This seed only picks the random cut points; the inputs come from RandomInputs.
        QRandomGenerator random(20261215);
        // The callback is applied to each input run produces from the seeds and dictionary. The
        // number it returns is required to exceed 100 at the end.
        Test::RandomInputs inputs;
        inputs.name = QStringLiteral("loopback-request");
        inputs.seeds = {"GET /picker?s=abc&x=a%20b HTTP/1.1\r\nHost: 127.0.0.1:8765\r\n\r\n",
                        "POST /picked?s=abc HTTP/1.1\r\nHost: localhost:8765\r\nOrigin: http://localhost:8765\r\n"
                        "Content-Length: 12\r\n\r\n{\"id\":\"a-1\"}"};
        inputs.dictionary = {"\r\n", "\r\n\r\n", "\r", "Content-Length: ", "content-length:", "Host: ", "Origin: ",
                             " HTTP/1.1", "%", "?", "&", "=", "-1", "+5", "\xff"};
        const int tried = inputs.run([&](const QByteArray &input) {
            const auto whole = LoopbackServer::parse(input, limits);
            // A complete body is bounded both by what was sent and by maxBody.
            if (whole.state == State::complete)
                QVERIFY(whole.request.body.size() <= std::min<qsizetype>(input.size(), limits.maxBody));
            // Splits around the end of the head, where the rule once
            // differed, and a few anywhere.
            QList<qsizetype> cuts;
            // Cuts run from 4 bytes before the terminator to 8 after, clamped to [1, size - 1] so
            // the prefix is never empty or whole. A 50-byte input with the terminator at 40 gets
            // cuts 36 to 48.
            if (const qsizetype end = input.indexOf("\r\n\r\n"); end >= 0) {
                for (qsizetype cut = std::max<qsizetype>(1, end - 4); cut <= std::min(input.size() - 1, end + 8); ++cut)
                    cuts.append(cut);
            }
            // bounded(size - 1) yields 0 to size - 2, so each cut lies in [1, size - 1]. Inputs of
            // 0 or 1 byte get no random cuts.
            for (int i = 0; i < 3 && input.size() > 1; ++i)
                cuts.append(1 + qsizetype(random.bounded(quint32(input.size() - 1))));
            for (const qsizetype cut : std::as_const(cuts)) {
                auto first = LoopbackServer::parse(input.left(cut), limits);
                // Same model as the server: an incomplete prefix is followed by a parse of the
                // whole input.
                if (first.state == State::incomplete)
                    first = LoopbackServer::parse(input, limits);
                QVERIFY2(first.state == whole.state, qPrintable(QStringLiteral("split after %1 bytes").arg(cut)));
                // Path and body are only meaningful, and only compared, for complete requests.
                if (whole.state == State::complete) {
                    QCOMPARE(first.request.path, whole.request.path);
                    QCOMPARE(first.request.body, whole.request.body);
                }
            }
        });
        QVERIFY(tried > 100);
    }

    void notFoundIsSerialised()
    {
        // Compared byte for byte: Content-Length 9 is the length of "Not found", and Connection:
        // close matches one request per connection.
        QCOMPARE(LoopbackServer::serialize(LoopbackResponse::notFound()),
                 QByteArray("HTTP/1.1 404 Not Found\r\nContent-Type: text/plain\r\nContent-Length: 9\r\n"
                            "Cache-Control: no-store\r\nConnection: close\r\n\r\nNot found"));
    }

    void servesOneRequestPerConnection()
    {
        QStringList seen;
        // No port given, so the server picks one; the handler records each request it receives in
        // order.
        auto session = start(std::nullopt, {}, [&](const LoopbackRequest &request) {
            seen << request.method + QLatin1Char(' ') + request.path;
            return request.path == u"/page" ? LoopbackResponse::html(u"<p>hi</p>"_qs) : LoopbackResponse::notFound();
        });
        QVERIFY(session.server->port() > 0);
        QNetworkAccessManager network;
        const QUrl base(QStringLiteral("http://127.0.0.1:%1").arg(session.server->port()));
        std::unique_ptr<QNetworkReply> page(network.get(QNetworkRequest(base.resolved(QUrl(u"/page"_qs)))));
        // QTRY_VERIFY keeps running the event loop, which both the server and the client depend on
        // in this single thread.
        QTRY_VERIFY(page->isFinished());
        QCOMPARE(page->readAll(), QByteArray("<p>hi</p>"));
        QCOMPARE(page->rawHeader("Cache-Control"), QByteArray("no-store"));
        std::unique_ptr<QNetworkReply> icon(network.get(QNetworkRequest(base.resolved(QUrl(u"/favicon.ico"_qs)))));
        QTRY_VERIFY(icon->isFinished());
        QCOMPARE(icon->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404);
        // Both requests reached the handler, in order, one per connection.
        QCOMPARE(seen, (QStringList{u"GET /page"_qs, u"GET /favicon.ico"_qs}));
        // stop() comes before finish(id), the order every live test keeps.
        session.server->stop();
        LoopbackServer::finish(session.id);
    }

    // Each row leaves the server nothing to answer: an unfinished head, a body short of its
    // length, or a refused length.
    void dropsSilentAndHostileSenders_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("slow sender stops mid-head") << QByteArray("GET /pick");
        QTest::newRow("body never completed") << QByteArray("POST /picked HTTP/1.1\r\nContent-Length: 10\r\n\r\nab");
        QTest::newRow("negative length") << QByteArray("POST /picked HTTP/1.1\r\nContent-Length: -1\r\n\r\n");
    }
    // Deadlines are short (300 ms for the head, 600 ms for the request) so stalled rows are
    // dropped quickly. Every row must end with the connection closed, no answer bytes and the
    // handler never called.
    void dropsSilentAndHostileSenders()
    {
        QFETCH(QByteArray, bytes);
        int handled = 0;
        LoopbackLimits limits;
        limits.headDeadline = std::chrono::milliseconds(300);
        limits.requestDeadline = std::chrono::milliseconds(600);
        auto session = start(std::nullopt, {}, [&](const LoopbackRequest &) {
            ++handled;
            return LoopbackResponse::notFound();
        }, limits);
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, session.server->port());
        QVERIFY(socket.waitForConnected(5000));
        socket.write(bytes);
        // 5000 ms leaves ample room over both deadlines.
        QTRY_COMPARE_WITH_TIMEOUT(socket.state(), QAbstractSocket::UnconnectedState, 5000);
        QCOMPARE(socket.readAll(), QByteArray());
        QCOMPARE(handled, 0);
        session.server->stop();
        LoopbackServer::finish(session.id);
    }

    // Bytes trickling in never extend a connection's time: the head has
    // its deadline, the whole request its own.
    void deadlinesHoldWhileBytesTrickle_data()
    {
        // droppedAfterMs is the deadline that should end the row: the head deadline if the head
        // never ends, the request deadline if the body never does.
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("drip");
        QTest::addColumn<int>("droppedAfterMs"); // at the earliest
        QTest::newRow("head never finished") << QByteArray("GET /page HTTP/1.1\r\nX: ") << QByteArray("a") << 400;
        // 100000 body bytes at one byte per 50 ms would take far longer than the test, so the body
        // never completes.
        QTest::newRow("body never finished")
            << QByteArray("POST /page HTTP/1.1\r\nContent-Length: 100000\r\n\r\n") << QByteArray("b") << 1200;
    }
    void deadlinesHoldWhileBytesTrickle()
    {
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, drip);
        QFETCH(int, droppedAfterMs);
        LoopbackLimits limits;
        // The head deadline (400) and request deadline (1200) match the rows' droppedAfterMs.
        limits.headDeadline = std::chrono::milliseconds(400);
        limits.requestDeadline = std::chrono::milliseconds(1200);
        int handled = 0;
        auto session = start(std::nullopt, {}, [&](const LoopbackRequest &) {
            ++handled;
            return LoopbackResponse::notFound();
        }, limits);
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, session.server->port());
        QVERIFY(socket.waitForConnected(5000));
        // Timing starts before the first byte is written, close to when the connection began.
        QElapsedTimer elapsed;
        elapsed.start();
        socket.write(head);
        QTimer dripping;
        // A byte every 50 ms is far shorter than either deadline, so a drop at the deadline shows
        // that trickling bytes did not extend it.
        dripping.setInterval(50);
        connect(&dripping, &QTimer::timeout, &socket, [&]() { socket.write(drip); });
        dripping.start();
        QTRY_COMPARE_WITH_TIMEOUT(socket.state(), QAbstractSocket::UnconnectedState, 10000);
        // Allows the drop to land up to 50 ms before the nominal deadline.
        QVERIFY(elapsed.elapsed() >= droppedAfterMs - 50);
        QCOMPARE(socket.readAll(), QByteArray());
        QCOMPARE(handled, 0);
        session.server->stop();
        LoopbackServer::finish(session.id);
    }

    // Local processes holding many slow connections open cannot keep the
    // browser's request out: the server keeps at most 32 connections and
    // drops the one idle longest to take a new one.
    void slowSendersCannotStarveARequest()
    {
        // Long deadlines make the drops in the first phase come from the connection cap, not from
        // time running out.
        LoopbackLimits limits;
        limits.headDeadline = std::chrono::milliseconds(3000);
        limits.requestDeadline = std::chrono::milliseconds(6000);
        int handled = 0;
        int mostOpen = 0;
        auto session = start(std::nullopt, {}, [&](const LoopbackRequest &request) {
            ++handled;
            return request.path == u"/page" ? LoopbackResponse::html(u"ok"_qs) : LoopbackResponse::notFound();
        }, limits);
        const quint16 port = session.server->port();
        std::vector<std::unique_ptr<QTcpSocket>> senders;
        // 200 senders, each writing "G" once connected: a head that never ends.
        for (int i = 0; i < 200; ++i) {
            senders.push_back(std::make_unique<QTcpSocket>());
            QTcpSocket *sender = senders.back().get();
            connect(sender, &QTcpSocket::connected, sender, [sender]() { sender->write("G"); });
            sender->connectToHost(QHostAddress::LocalHost, port);
        }
        // Counts senders the server has not yet dropped.
        const auto connectedSenders = [&senders]() {
            return std::count_if(senders.begin(), senders.end(), [](const std::unique_ptr<QTcpSocket> &sender) {
                return sender->state() == QAbstractSocket::ConnectedState;
            });
        };
        // One byte every 100 ms from each sender still connected.
        QTimer dripping;
        // Each tick also samples openConnections into mostOpen, so the cap is checked only at
        // those moments.
        dripping.setInterval(100);
        connect(&dripping, &QTimer::timeout, this, [&]() {
            for (const auto &sender : senders) {
                if (sender->state() == QAbstractSocket::ConnectedState)
                    sender->write("E");
            }
            mostOpen = std::max(mostOpen, session.server->openConnections());
        });
        dripping.start();
        // The surplus senders must be dropped until at most maxConnections remain.
        QTRY_VERIFY_WITH_TIMEOUT(connectedSenders() <= limits.maxConnections, 10000);
        // After a short settle the table must be exactly full, so the browser's request below has
        // to displace a sender.
        QTest::qWait(300);
        QCOMPARE(session.server->openConnections(), limits.maxConnections);

        QNetworkAccessManager network;
        std::unique_ptr<QNetworkReply> reply(
            network.get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/page").arg(port)))));
        QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 10000);
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        QCOMPARE(reply->readAll(), QByteArray("ok"));
        // Only the browser's request is handled; the senders never complete a head.
        QCOMPARE(handled, 1);

        // Still sending, never finishing their heads: all dropped in time.
        QTRY_COMPARE_WITH_TIMEOUT(connectedSenders(), 0, 10000);
        QTRY_COMPARE(session.server->openConnections(), 0);
        QVERIFY(mostOpen <= limits.maxConnections);
        QCOMPARE(handled, 1);
        session.server->stop();
        LoopbackServer::finish(session.id);
    }

    // A flood of new connections accepted in one go: the browser's request,
    // already in when its connection is taken, is answered before the
    // connections after it could push it out as the idlest.
    void aRequestInAFloodIsAnsweredOnArrival()
    {
        LoopbackLimits limits;
        // A cap of 4 against 41 waiting connections forces evictions during one round of accepts.
        limits.maxConnections = 4;
        int handled = 0;
        auto session = start(std::nullopt, {}, [&](const LoopbackRequest &request) {
            ++handled;
            return request.path == u"/page" ? LoopbackResponse::html(u"ok"_qs) : LoopbackResponse::notFound();
        }, limits);
        const quint16 port = session.server->port();
        // Fewer than the listener's backlog takes: the connections all wait
        // there until the event loop runs.
        WaitingClient browser(port, "GET /page HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) + "\r\n\r\n");
        QVERIFY(browser.connected());
        std::vector<std::unique_ptr<WaitingClient>> flood;
        // 40 more connections, each with a one-byte unfinished head, queue behind it.
        for (int i = 0; i < 40; ++i) {
            flood.push_back(std::make_unique<WaitingClient>(port, "G"));
            QVERIFY(flood.back()->connected());
        }
        // answer() is polled until the body "ok" follows the blank line ending the response head.
        QTRY_VERIFY_WITH_TIMEOUT(browser.answer().endsWith("\r\n\r\nok"), 10000);
        QVERIFY(browser.answer().startsWith("HTTP/1.1 200 OK"));
        QCOMPARE(handled, 1);
        // Evicted flood connections leave the count back within the cap.
        QTRY_VERIFY(session.server->openConnections() <= limits.maxConnections);
        session.server->stop();
        LoopbackServer::finish(session.id);
    }

    void hostAndOriginChecks_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("origin");
        QTest::addColumn<bool>("own");
        QTest::newRow("127.0.0.1, no origin") << u"127.0.0.1:8765"_qs << QString() << true;
        QTest::newRow("localhost in capitals") << u"LOCALHOST:8765"_qs << u"http://LocalHost:8765"_qs << true;
        QTest::newRow("IPv6") << u"[::1]:8765"_qs << u"http://[::1]:8765"_qs << true;
        QTest::newRow("foreign host") << u"evil.example:8765"_qs << QString() << false;
        QTest::newRow("no host") << QString() << QString() << false;
        QTest::newRow("other port") << u"localhost:8766"_qs << QString() << false;
        QTest::newRow("host without port") << u"localhost"_qs << QString() << false;
        QTest::newRow("doubled scheme") << u"localhost:8765"_qs << u"http://http://localhost:8765"_qs << false;
        QTest::newRow("foreign origin") << u"localhost:8765"_qs << u"http://evil.example:8765"_qs << false;
        QTest::newRow("origin of another port") << u"localhost:8765"_qs << u"http://localhost:8766"_qs << false;
        QTest::newRow("https origin") << u"localhost:8765"_qs << u"https://localhost:8765"_qs << false;
        QTest::newRow("origin with a user") << u"localhost:8765"_qs << u"http://evil@localhost:8765"_qs << false;
        QTest::newRow("origin with a path") << u"localhost:8765"_qs << u"http://localhost:8765/x"_qs << false;
        QTest::newRow("opaque origin") << u"localhost:8765"_qs << u"null"_qs << false;
        QTest::newRow("origin host ending in ours") << u"localhost:8765"_qs << u"http://localhost.evil:8765"_qs << false;
    }
    void hostAndOriginChecks()
    {
        QFETCH(QString, host);
        QFETCH(QString, origin);
        QFETCH(bool, own);
        LoopbackRequest request;
        request.host = host;
        request.origin = origin;
        QCOMPARE(LoopbackServer::isOwnHost(request, 8765), own);
    }

    void newSessionCancelsTheCurrentOne()
    {
        int cancelled = 0;
        // The first session takes a free port and counts its cancellations.
        auto first = start(std::nullopt, [&]() { ++cancelled; }, [](const LoopbackRequest &) { return LoopbackResponse::notFound(); });
        const quint16 port = first.server->port();
        // The same fixed port: the first session is cancelled before binding.
        auto second = start(port, {}, [](const LoopbackRequest &) { return LoopbackResponse::notFound(); });
        QCOMPARE(cancelled, 1);
        QCOMPARE(second.server->port(), port);
        // currentSession follows the newest session.
        QCOMPARE(LoopbackServer::currentSession(), std::optional(second.id));
        // A stale id does not clear the newer current session.
        LoopbackServer::finish(first.id); // already replaced: changes nothing
        QCOMPARE(LoopbackServer::currentSession(), std::optional(second.id));
        second.server->stop();
        LoopbackServer::finish(second.id);
        // Finishing the current session leaves none.
        QCOMPARE(LoopbackServer::currentSession(), std::nullopt);
    }

    void heldFixedPortFails()
    {
        // A fixed port held by a foreign listener: retried, then the last
        // error is passed on.
        QTcpServer squatter;
        // Port 0 makes the system choose a free port, which the foreign listener then holds.
        QVERIFY(squatter.listen(QHostAddress::LocalHost, 0));
        // Default limits; the result is tested with ! and carries error().message when starting
        // fails.
        auto result = Test::awaitTask(LoopbackServer::startSession(squatter.serverPort(), {},
                                                         [](const LoopbackRequest &) { return LoopbackResponse::notFound(); }));
        QVERIFY(!result);
        QVERIFY(!result.error().message.isEmpty());
    }
};

// Expands to the test's main function, without a GUI.
LUMIO_TEST_GUILESS_MAIN(TestLoopbackServer)

} // namespace LoopbackServerTests
#include "TestLoopbackServer.moc"
