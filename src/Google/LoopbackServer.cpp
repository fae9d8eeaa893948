/*
 * Runs a small HTTP/1.1 server on the IPv4 loopback address, and on the IPv6 loopback at the same
 * port when that binds. Each request gets one handler call, and then the connection is closed.
 * startSession keeps at most one live session for the whole process: starting one cancels the
 * previous session, which runs its callback and stops its server. finish clears the record only
 * for a matching id. Each socket gets a Connection entry and fixed deadlines, and its buffer is
 * parsed on every read until the head and body are complete. Static helpers check Host and Origin
 * and serialize responses.
 */
#include "Google/LoopbackServer.h"

#include <algorithm>

#include <QHostAddress>
#include <QPointer>
#include <QStringDecoder>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <QCoro/QCoroTimer>

#include "Google/GoogleLog.h"

namespace Lumio {

namespace {

// Beyond this many buffered bytes a connection is dropped without an answer.
constexpr qsizetype bufferLimit = 8 * 1024 * 1024;
// A fixed port that is still held is retried with up to 14 waits of 200 ms; with no fixed port,
// the first failure ends the attempts.
constexpr int fixedPortAttempts = 15;

// The live session's record: how to cancel it, and the id that finish and currentSession compare
// with.
struct CurrentSession
{
    std::function<void()> cancel;
    QUuid id;
};

std::optional<CurrentSession> &current()
{
    // A function-local static built on first use; startSession replaces it and finish clears it.
    static std::optional<CurrentSession> session;
    return session;
}

// Status codes without a case of their own, 404 included, get the phrase Not Found.
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return QByteArrayLiteral("OK");
    case 400: return QByteArrayLiteral("Bad Request");
    case 403: return QByteArrayLiteral("Forbidden");
    default: return QByteArrayLiteral("Not Found");
    }
}

// Accepts an optional sign followed by at least one digit: "+12" and "-3" pass and are judged by
// value later, while "", "+" and "1 2" fail.
bool isDecimal(QByteArrayView text)
{
    if (text.isEmpty())
        return false;
    qsizetype i = (text.front() == '+' || text.front() == '-') ? 1 : 0;
    if (i == text.size())
        return false;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
    }
    return true;
}

} // namespace

LoopbackResponse LoopbackResponse::html(const QString &text)
{
    return {200, QStringLiteral("text/html; charset=utf-8"), text.toUtf8()};
}

LoopbackResponse LoopbackResponse::text(int status, const QByteArray &body)
{
    return {status, QStringLiteral("text/plain"), body};
}

LoopbackResponse LoopbackResponse::notFound()
{
    return text(404, QByteArrayLiteral("Not found"));
}

LoopbackServer::LoopbackServer(Handler handler, Limits limits)
    : m_handler(std::move(handler)), m_limits(limits)
{
}

LoopbackServer::~LoopbackServer()
{
    // Only the listeners close; accepted sockets have no parent and end on their own.
    stop();
}

QCoro::Task<Result<LoopbackServer::Session>> LoopbackServer::startSession(std::optional<quint16> port,
                                                                          std::function<void()> onCancel,
                                                                          Handler handler, Limits limits)
{
    // The record is cleared before cancel runs, so a callback that calls finish or currentSession
    // sees no session; the old server stops even if binding fails below.
    if (auto previous = std::exchange(current(), std::nullopt))
        previous->cancel();

    std::unique_ptr<LoopbackServer> server;
    Error lastError;
    for (int attempt = 0; attempt < fixedPortAttempts; ++attempt) {
        if (attempt > 0)
            co_await QCoro::sleepFor(std::chrono::milliseconds(200));
        auto candidate = std::unique_ptr<LoopbackServer>(new LoopbackServer(handler, limits));
        const auto bound = candidate->listen(port);
        if (bound) {
            server = std::move(candidate);
            break;
        }
        lastError = bound.error();
        // Without a fixed port the system picks one, so retrying would not help.
        if (!port)
            break;
    }
    if (!server)
        co_return lastError;

    const QUuid id = QUuid::createUuid();
    // The cancel lambda holds only a QPointer: once the Session's owner deletes the server,
    // cancelling still runs onCancel but skips stop.
    QPointer<LoopbackServer> guard = server.get();
    current() = CurrentSession{[guard, onCancel = std::move(onCancel)]() {
                                   if (onCancel)
                                       onCancel();
                                   if (guard)
                                       guard->stop();
                               },
                               id};
    co_return Session{std::move(server), id};
}

void LoopbackServer::finish(const QUuid &id)
{
    // A stale id, from a session already replaced, leaves the newer record untouched.
    if (current() && current()->id == id)
        current().reset();
}

std::optional<QUuid> LoopbackServer::currentSession()
{
    return current() ? std::optional(current()->id) : std::nullopt;
}

void LoopbackServer::stop()
{
    if (m_listener)
        m_listener->close();
    if (m_listener6)
        m_listener6->close();
}

bool LoopbackServer::isListeningOnIPv6() const
{
    return m_listener6 && m_listener6->isListening();
}

Result<void> LoopbackServer::listen(std::optional<quint16> port)
{
    m_listener = std::make_unique<QTcpServer>();
    // Port zero lets the system choose a free port; serverPort then reports it, so the IPv6
    // listener can ask for the same number.
    if (!m_listener->listen(QHostAddress::LocalHost, port.value_or(0))) {
        const QString reason = m_listener->errorString();
        m_listener.reset();
        return makeError(ErrorCode::Unavailable,
                         QStringLiteral("Server lokal untuk Google tidak dapat dijalankan (%1).").arg(reason), reason);
    }
    m_port = m_listener->serverPort();
    connect(m_listener.get(), &QTcpServer::newConnection, this, [this]() { accept(*m_listener); });
    // A browser that resolves "localhost" to ::1 reaches the same server.
    auto listener6 = std::make_unique<QTcpServer>();
    // An IPv6 bind failure is not an error: the server stays usable on IPv4 alone, which
    // isListeningOnIPv6 reports.
    if (listener6->listen(QHostAddress::LocalHostIPv6, m_port)) {
        m_listener6 = std::move(listener6);
        connect(m_listener6.get(), &QTcpServer::newConnection, this, [this]() { accept(*m_listener6); });
    }
    return {};
}

void LoopbackServer::accept(QTcpServer &listener)
{
    // A request answered as its connection is taken may end the session
    // that owns this server.
    const QPointer<LoopbackServer> self(this);
    // self is checked again after every served connection, because the handler may end the session
    // and delete this server, and listener with it.
    while (self) {
        QTcpSocket *socket = listener.nextPendingConnection();
        if (!socket)
            break;
        // Room is made before the socket is added, so the count stays within maxConnections, which
        // is taken as at least 1.
        makeRoom();
        serve(socket);
    }
}

// Drops the connection idle longest, one still waiting for its request
// before one being answered, until a new one fits.
void LoopbackServer::makeRoom()
{
    // Entries whose socket is already null are pruned first, so they do not count against the
    // limit.
    m_connections.remove_if([](const std::shared_ptr<Connection> &connection) { return !connection->socket; });
    while (!m_connections.empty() && int(m_connections.size()) >= std::max(m_limits.maxConnections, 1)) {
        const auto idlest = std::min_element(m_connections.begin(), m_connections.end(),
                                             [](const std::shared_ptr<Connection> &a, const std::shared_ptr<Connection> &b) {
                                                 // Entries are ordered by (answered, lastActivity):
                                                 // unanswered ones sort first, and within each group
                                                 // the oldest stamp goes. With a limit of 2, an
                                                 // unanswered stamp 7 is dropped before an answered
                                                 // stamp 3.
                                                 return std::pair(a->answered, a->lastActivity)
                                                        < std::pair(b->answered, b->lastActivity);
                                             });
        // The entry is copied before erase, so its socket can still be reached afterwards.
        const std::shared_ptr<Connection> dropped = *idlest;
        m_connections.erase(idlest);
        qCDebug(lcGoogle) << "loopback connection dropped to make room";
        if (dropped->socket) {
            dropped->socket->abort();
            dropped->socket->deleteLater();
        }
    }
}

void LoopbackServer::serve(QTcpSocket *socket)
{
    // The socket outlives a stopped (or deleted) server until its answer is
    // sent, it is dropped or its deadline passes.
    socket->setParent(nullptr);
    QPointer<LoopbackServer> server(this);
    // m_activity is a counter, not a clock: each new connection and each read takes the next
    // stamp, which gives makeRoom a strict recency order.
    auto connection = std::make_shared<Connection>(Connection{socket, ++m_activity, false});
    m_connections.push_back(connection);
    // The server is the context, so the removal never runs after the server is gone.
    connect(socket, &QObject::destroyed, this, [this, connection]() { m_connections.remove(connection); });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);

    // Deadlines count from the start: bytes trickling in never extend them.
    const auto drop = [socket]() {
        socket->abort();
        socket->deleteLater();
    };
    auto headDone = std::make_shared<bool>(false);
    // Both timers use the socket as context, so neither fires after the socket is deleted; once
    // the head is done, only requestDeadline can still drop it.
    QTimer::singleShot(m_limits.headDeadline, socket, [headDone, drop]() {
        if (!*headDone)
            drop();
    });
    QTimer::singleShot(m_limits.requestDeadline, socket, drop);

    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::readyRead, socket, [server, socket, connection, buffer, headDone, drop]() {
        // After the answer is queued, further bytes are discarded, so one connection gets one
        // answer.
        if (connection->answered) {
            socket->readAll();
            return;
        }
        // A socket that outlives its server drops any unanswered data along with the connection.
        if (!server) {
            drop();
            return;
        }
        buffer->append(socket->readAll());
        connection->lastActivity = ++server->m_activity;
        // The whole buffer is parsed again on each read, so a request split across reads is judged
        // exactly like one received in a single read.
        const Parsed parsed = parse(*buffer, server->m_limits);
        if (!*headDone && (parsed.state != ParseState::incomplete || buffer->contains("\r\n\r\n")))
            *headDone = true;
        // An incomplete request waits for more bytes until the buffer passes 8 MiB; past that, or
        // when refused, the socket is dropped with no response.
        if (parsed.state == ParseState::incomplete && buffer->size() <= bufferLimit)
            return;
        if (parsed.state != ParseState::complete) {
            qCDebug(lcGoogle) << "loopback request refused";
            drop();
            return;
        }
        // Set before the handler runs, so bytes arriving meanwhile are ignored and makeRoom
        // prefers to drop waiting connections.
        connection->answered = true;
        // The handler is copied, because calling it may destroy the server and m_handler with it.
        const Handler handler = server->m_handler;
        const QByteArray bytes = serialize(handler(parsed.request));
        // Disconnects once every queued byte is written; the disconnected signal then deletes the
        // socket.
        connect(socket, &QTcpSocket::bytesWritten, socket, [socket]() {
            if (socket->bytesToWrite() == 0)
                socket->disconnectFromHost();
        });
        socket->write(bytes);
    });
    // What came with the connection is read at once, without waiting: in a
    // flood of new connections the browser's request, already in, is
    // answered before later arrivals push it out as the idlest.
    socket->waitForReadyRead(0);
}

LoopbackServer::Parsed LoopbackServer::parse(const QByteArray &buffer, const Limits &limits)
{
    // Stays incomplete until the blank line and the declared body have arrived. A request is
    // refused for an oversized or non-UTF-8 head, a request line with fewer than two words, a bad
    // or conflicting Content-Length, or a body over maxBody.
    Parsed result;
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0) {
        // Up to three bytes of the blank line that ends a head of maxHead
        // bytes may already be here: the same head passes whether it comes
        // in one piece or split.
        if (buffer.size() > limits.maxHead + 3)
            result.state = ParseState::refused;
        return result;
    }
    // end excludes the blank line, so a head of exactly maxHead bytes passes.
    if (end > limits.maxHead) {
        result.state = ParseState::refused;
        return result;
    }
    const QByteArray headBytes = buffer.left(end);
    // The head must decode as valid UTF-8 as a whole.
    auto toUtf16 = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString head = toUtf16(headBytes);
    if (toUtf16.hasError()) {
        result.state = ParseState::refused;
        return result;
    }
    const QStringList lines = head.split(QStringLiteral("\r\n"));
    // Split on runs of spaces: only the method and target are used and the version is ignored, so
    // a line of just "GET" is refused.
    const QStringList requestLine = lines.value(0).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (requestLine.size() < 2) {
        result.state = ParseState::refused;
        return result;
    }

    std::optional<qint64> length;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        // A line without a colon, or one starting with a colon, is skipped rather than refused.
        if (colon <= 0)
            continue;
        const QString name = line.left(colon).toLower();
        const QString value = line.mid(colon + 1).trimmed();
        if (value.isEmpty())
            continue;
        // The first non-empty Host and Origin are kept; later ones are ignored.
        if (name == u"host" && result.request.host.isEmpty())
            result.request.host = value;
        else if (name == u"origin" && result.request.origin.isEmpty())
            result.request.origin = value;
        if (name != u"content-length")
            continue;
        const QByteArray digits = value.toLatin1();
        // A length that is not a signed decimal, such as "12abc", is ignored; with no usable
        // length, the body is empty.
        if (!isDecimal(digits))
            continue;
        bool ok = false;
        const qint64 declared = digits.toLongLong(&ok);
        // A negative, overflowing or contradicting length makes the body's
        // end unknowable: the request is refused.
        if (!ok || declared < 0 || (length && *length != declared)) {
            result.state = ParseState::refused;
            return result;
        }
        length = declared;
    }
    const qint64 bodyLength = length.value_or(0);
    if (bodyLength > limits.maxBody) {
        result.state = ParseState::refused;
        return result;
    }
    const qsizetype bodyStart = end + 4;
    // The head is in but body bytes are still missing. Bytes beyond bodyLength are never read.
    if (buffer.size() - bodyStart < bodyLength)
        return result;

    LoopbackRequest &request = result.request;
    request.method = requestLine.at(0);
    request.body = buffer.mid(bodyStart, bodyLength);
    const QString target = requestLine.at(1);
    // The host x only lets the target parse as a URL; only its path and query are kept.
    const QUrl url(QStringLiteral("http://x") + target, QUrl::StrictMode);
    // A target without a leading slash never names a served path.
    if (!target.startsWith(QLatin1Char('/')) || !url.isValid()) {
        request.path = target;
    } else {
        // Path and query items are fully percent-decoded, so "/a%20b" becomes "/a b".
        request.path = url.path(QUrl::FullyDecoded);
        const QUrlQuery query(url);
        for (const auto &[name, value] : query.queryItems(QUrl::FullyDecoded))
            request.query.insert(name, value);
    }
    result.state = ParseState::complete;
    return result;
}

bool LoopbackServer::isLoopbackHost(const QString &host, quint16 port)
{
    const QString p = QString::number(port);
    const QString lower = host.toLower();
    return port != 0
           && (lower == QStringLiteral("127.0.0.1:") + p || lower == QStringLiteral("localhost:") + p
               || lower == QStringLiteral("[::1]:") + p);
}

bool LoopbackServer::isLoopbackOrigin(const QString &origin, quint16 port)
{
    // Parsed, not cut apart: "http://http://localhost:P" names the host
    // "http", and a path, user or query has no place in an origin.
    const QUrl url(origin, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != u"http" || url.port() != int(port) || !url.userInfo().isEmpty()
        || !url.path().isEmpty() || url.hasQuery() || url.hasFragment())
        return false;
    const QString host = url.host();
    // host() returns an IPv6 literal without brackets, so "[::1]" is compared as "::1".
    return host == u"127.0.0.1" || host == u"localhost" || host == u"::1";
}

bool LoopbackServer::isOwnHost(const LoopbackRequest &request, quint16 port)
{
    if (!isLoopbackHost(request.host, port))
        return false;
    // A request without Origin passes on Host alone; an Origin that is present must be the
    // loopback one.
    return request.origin.isEmpty() || isLoopbackOrigin(request.origin, port);
}

QByteArray LoopbackServer::serialize(const LoopbackResponse &response)
{
    // Every response closes its connection and forbids caching, and Content-Length comes from the
    // body.
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    out += "Content-Type: " + response.contentType.toUtf8() + "\r\n";
    out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    out += "Cache-Control: no-store\r\nConnection: close\r\n\r\n";
    out += response.body;
    return out;
}

} // namespace Lumio
