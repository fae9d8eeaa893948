/*
 * A loopback HTTP server for tests. It listens on a free local port, buffers each connection's
 * bytes until parseRequest finds a whole request, records it in requests, and answers with the
 * handler's FakeReply. A reply can be sent normally, dropped with an abort, cut off mid-body, or
 * left hanging so clients can be tested against each failure. rawRequest sends raw bytes to a port
 * and gathers whatever comes back until the peer closes.
 */
#include "Support/FakeHttpServer.h"

#include <QTcpSocket>
#include <QTest>

#include "Support/TestTime.h"

namespace Lumio::Test {

namespace {

// A whole request in buffer, or nothing yet.
std::optional<FakeRequest> parseRequest(const QByteArray &buffer)
{
    // A request is complete only after the blank line; header lines are split on \n and trimmed,
    // which strips the \r, and names are lower-cased, so lookups ignore case.
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return std::nullopt;
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    FakeRequest request;
    request.method = first.value(0);
    request.target = first.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    // A missing Content-Length counts as 0; if fewer body bytes than declared have arrived,
    // nothing is returned and the caller keeps buffering, so with end at 100 and length 10 the
    // buffer must hold at least 114 bytes.
    const qsizetype length = request.headers.value("content-length", "0").toLongLong();
    if (buffer.size() - end - 4 < length)
        return std::nullopt;
    request.body = buffer.mid(end + 4, length);
    // The target is given a scheme and host so QUrl can split the path and query of an origin-form
    // target such as /a?b=1.
    const QUrl url = QUrl::fromEncoded("http://x" + request.target);
    request.path = url.path(QUrl::FullyDecoded);
    request.query = QUrlQuery(url);
    return request;
}

} // namespace

FakeHttpServer::FakeHttpServer(Handler handler) : m_handler(std::move(handler))
{
    // Port 0 lets the system pick a free port; url() reads back the one chosen.
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this]() {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            socket->setParent(this);
            // Each connection gets its own buffer, held by the readyRead lambda through the
            // shared_ptr so it lives as long as that connection.
            auto buffer = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer]() {
                buffer->append(socket->readAll());
                auto request = parseRequest(*buffer);
                if (!request)
                    return;
                // Once a request parses, the whole buffer is cleared, including any bytes that
                // followed the request.
                buffer->clear();
                requests.append(*request);
                // Without a handler, every request gets a 404 JSON reply.
                const FakeReply reply = m_handler ? m_handler(*request) : FakeReply::json("no handler", 404);
                if (reply.action == FakeReply::Action::drop) {
                    socket->abort();
                    return;
                }
                if (reply.action == FakeReply::Action::cut) {
                    // A cut reply declares a 100-byte body but sends only one byte before
                    // aborting, so the client sees a truncated response.
                    socket->write("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{");
                    socket->flush();
                    socket->abort();
                    return;
                }
                // A hanging reply writes nothing and leaves the socket open.
                if (reply.action == FakeReply::Action::hang)
                    return;
                // The reason phrase is always "X"; the reply's headers follow, and Content-Length
                // plus Connection: close, then disconnectFromHost, end each connection after one
                // reply.
                QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + " X\r\n";
                if (!reply.contentType.isEmpty())
                    out += "Content-Type: " + reply.contentType + "\r\n";
                for (const auto &[name, value] : reply.headers)
                    out += name + ": " + value + "\r\n";
                out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
                out += reply.body;
                socket->write(out);
                socket->disconnectFromHost();
            });
        }
    });
}

QUrl FakeHttpServer::url() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()));
}

QByteArray rawRequest(quint16 port, const QByteArray &request)
{
    QTcpSocket socket;
    QByteArray answer;
    QObject::connect(&socket, &QTcpSocket::readyRead, &socket, [&]() { answer += socket.readAll(); });
    QObject::connect(&socket, &QTcpSocket::connected, &socket, [&]() { socket.write(request); });
    socket.connectToHost(QHostAddress::LocalHost, port);
    // The wait lasts up to 5 s for the server to close; its outcome is ignored, and whatever
    // arrived is returned, which is empty if nothing did.
    const bool closed = Test::waitFor([&]() { return socket.state() == QAbstractSocket::UnconnectedState; }, 5000);
    Q_UNUSED(closed)
    answer += socket.readAll();
    return answer;
}

} // namespace Lumio::Test
