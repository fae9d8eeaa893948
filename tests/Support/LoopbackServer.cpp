/*
 * Answers canned HTTP replies on the loopback interface: each accepted socket collects its request
 * head, gets the reply set for its path, then is closed, and its target is appended to m_requests.
 * Sockets delete themselves once disconnected.
 */
#include "Support/LoopbackServer.h"

#include <QTcpSocket>

namespace Lumio::Test {

LoopbackServer::LoopbackServer(QObject *parent) : QObject(parent)
{
    // Port 0 lets the system choose a free port, which url reads back.
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, &LoopbackServer::onConnection);
}

QUrl LoopbackServer::url(const QString &path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
}

void LoopbackServer::onConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        auto buffer = std::make_shared<QByteArray>();
        // A head may arrive over several reads, so it collects in a buffer shared with the lambda
        // until the blank line; any body is not read.
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer]() {
            buffer->append(socket->readAll());
            if (!buffer->contains("\r\n\r\n"))
                return;
            const QList<QByteArray> requestLine = buffer->left(buffer->indexOf("\r\n")).split(' ');
            const QString target = requestLine.size() > 1 ? QString::fromUtf8(requestLine[1]) : QString();
            const QString path = QUrl(target).path();
            m_requests.append(target);
            // Replies are keyed by path without the query, while m_requests keeps the whole
            // target.
            const Reply reply = m_replies.value(path, Reply{404, "not found", "text/plain"});
            QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " X\r\nContent-Type: "
                + reply.contentType + "\r\nContent-Length: " + QByteArray::number(reply.body.size())
                + "\r\nConnection: close\r\n\r\n";
            socket->write(head + reply.body);
            socket->disconnectFromHost();
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

} // namespace Lumio::Test
