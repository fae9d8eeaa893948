#include "Google/LoopbackServer.h"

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
constexpr int fixedPortAttempts = 15;

struct CurrentSession
{
    std::function<void()> cancel;
    QUuid id;
};

std::optional<CurrentSession> &current()
{
    static std::optional<CurrentSession> session;
    return session;
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return QByteArrayLiteral("OK");
    case 400: return QByteArrayLiteral("Bad Request");
    case 403: return QByteArrayLiteral("Forbidden");
    default: return QByteArrayLiteral("Not Found");
    }
}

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
    stop();
}

QCoro::Task<Result<LoopbackServer::Session>> LoopbackServer::startSession(std::optional<quint16> port,
                                                                          std::function<void()> onCancel,
                                                                          Handler handler, Limits limits)
{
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
        if (!port)
            break;
    }
    if (!server)
        co_return lastError;

    const QUuid id = QUuid::createUuid();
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
    if (!m_listener->listen(QHostAddress::LocalHost, port.value_or(0))) {
        const QString reason = m_listener->errorString();
        m_listener.reset();
        return makeError(ErrorCode::Unavailable,
                         QStringLiteral("Server lokal untuk Google tidak dapat dijalankan (%1).").arg(reason), reason);
    }
    m_port = m_listener->serverPort();
    connect(m_listener.get(), &QTcpServer::newConnection, this, [this]() {
        while (QTcpSocket *socket = m_listener->nextPendingConnection())
            serve(socket);
    });
    // A browser that resolves "localhost" to ::1 reaches the same server.
    auto listener6 = std::make_unique<QTcpServer>();
    if (listener6->listen(QHostAddress::LocalHostIPv6, m_port)) {
        m_listener6 = std::move(listener6);
        connect(m_listener6.get(), &QTcpServer::newConnection, this, [this]() {
            while (QTcpSocket *socket = m_listener6->nextPendingConnection())
                serve(socket);
        });
    }
    return {};
}

void LoopbackServer::serve(QTcpSocket *socket)
{
    // The socket outlives a stopped (or deleted) server until its answer is
    // sent or it is dropped.
    socket->setParent(nullptr);
    QPointer<LoopbackServer> server(this);
    auto *idle = new QTimer(socket);
    idle->setSingleShot(true);
    idle->setInterval(m_limits.idle);
    connect(idle, &QTimer::timeout, socket, [socket]() { socket->abort(); });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    idle->start();

    auto buffer = std::make_shared<QByteArray>();
    auto answered = std::make_shared<bool>(false);
    connect(socket, &QTcpSocket::readyRead, socket, [server, socket, idle, buffer, answered]() {
        if (*answered) {
            socket->readAll();
            return;
        }
        if (!server) {
            socket->abort();
            return;
        }
        buffer->append(socket->readAll());
        idle->start();
        const Parsed parsed = parse(*buffer, server->m_limits);
        if (parsed.state == ParseState::incomplete && buffer->size() <= bufferLimit)
            return;
        if (parsed.state != ParseState::complete) {
            qCDebug(lcGoogle) << "loopback request refused";
            socket->abort();
            return;
        }
        *answered = true;
        const Handler handler = server->m_handler;
        const QByteArray bytes = serialize(handler(parsed.request));
        connect(socket, &QTcpSocket::bytesWritten, socket, [socket]() {
            if (socket->bytesToWrite() == 0)
                socket->disconnectFromHost();
        });
        socket->write(bytes);
    });
}

LoopbackServer::Parsed LoopbackServer::parse(const QByteArray &buffer, const Limits &limits)
{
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
    if (end > limits.maxHead) {
        result.state = ParseState::refused;
        return result;
    }
    const QByteArray headBytes = buffer.left(end);
    auto toUtf16 = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString head = toUtf16(headBytes);
    if (toUtf16.hasError()) {
        result.state = ParseState::refused;
        return result;
    }
    const QStringList lines = head.split(QStringLiteral("\r\n"));
    const QStringList requestLine = lines.value(0).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (requestLine.size() < 2) {
        result.state = ParseState::refused;
        return result;
    }

    std::optional<qint64> length;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon <= 0)
            continue;
        const QString name = line.left(colon).toLower();
        const QString value = line.mid(colon + 1).trimmed();
        if (value.isEmpty())
            continue;
        if (name == u"host" && result.request.host.isEmpty())
            result.request.host = value;
        else if (name == u"origin" && result.request.origin.isEmpty())
            result.request.origin = value;
        if (name != u"content-length")
            continue;
        const QByteArray digits = value.toLatin1();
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
    if (buffer.size() - bodyStart < bodyLength)
        return result;

    LoopbackRequest &request = result.request;
    request.method = requestLine.at(0);
    request.body = buffer.mid(bodyStart, bodyLength);
    const QString target = requestLine.at(1);
    const QUrl url(QStringLiteral("http://x") + target, QUrl::StrictMode);
    // A target without a leading slash never names a served path.
    if (!target.startsWith(QLatin1Char('/')) || !url.isValid()) {
        request.path = target;
    } else {
        request.path = url.path(QUrl::FullyDecoded);
        const QUrlQuery query(url);
        for (const auto &[name, value] : query.queryItems(QUrl::FullyDecoded))
            request.query.insert(name, value);
    }
    result.state = ParseState::complete;
    return result;
}

QByteArray LoopbackServer::serialize(const LoopbackResponse &response)
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    out += "Content-Type: " + response.contentType.toUtf8() + "\r\n";
    out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    out += "Cache-Control: no-store\r\nConnection: close\r\n\r\n";
    out += response.body;
    return out;
}

} // namespace Lumio
