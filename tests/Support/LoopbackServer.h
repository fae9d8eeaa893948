#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>

namespace Lumio::Test {

// A small HTTP server on 127.0.0.1 that answers each path with the reply
// the test set (404 for any other path), one request per connection.
class LoopbackServer : public QObject
{
    Q_OBJECT

public:
    struct Reply
    {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "text/csv; charset=utf-8";
    };

    explicit LoopbackServer(QObject *parent = nullptr);

    void set(const QString &path, Reply reply) { m_replies.insert(path, std::move(reply)); }
    // An address on this server with the given path.
    QUrl url(const QString &path) const;
    // The paths asked for, in order.
    const QStringList &requests() const { return m_requests; }

private:
    void onConnection();

    QTcpServer m_server;
    QHash<QString, Reply> m_replies;
    QStringList m_requests;
};

} // namespace Lumio::Test
