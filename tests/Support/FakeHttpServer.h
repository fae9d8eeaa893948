#pragma once

#include <functional>
#include <memory>

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QUrl>
#include <QUrlQuery>

namespace Lumio::Test {

struct FakeRequest
{
    QByteArray method;
    QByteArray target; // as sent, still percent-encoded
    QString path;      // decoded
    QUrlQuery query;
    QHash<QByteArray, QByteArray> headers; // names lower-cased
    QByteArray body;
};

struct FakeReply
{
    // drop: closed before any byte of the answer; cut: closed in the middle
    // of the answer (the work was done, the client cannot know).
    enum class Action { answer, drop, cut, hang };
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    QList<std::pair<QByteArray, QByteArray>> headers;
    Action action = Action::answer;

    static FakeReply json(const QByteArray &body, int status = 200) { return {status, body, "application/json", {}, Action::answer}; }
    static FakeReply dropped() { return {0, {}, {}, {}, Action::drop}; }
    static FakeReply cutOff() { return {0, {}, {}, {}, Action::cut}; }
    static FakeReply hanging() { return {0, {}, {}, {}, Action::hang}; }
};

// A scripted HTTP server on 127.0.0.1 with a free port: each request is
// recorded and answered by the handler (or dropped, or left hanging).
class FakeHttpServer : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<FakeReply(const FakeRequest &)>;

    explicit FakeHttpServer(Handler handler = {});
    void setHandler(Handler handler) { m_handler = std::move(handler); }
    QUrl url() const;
    QList<FakeRequest> requests;

private:
    QTcpServer m_server;
    Handler m_handler;
};

// Sends request as it stands to 127.0.0.1:port and returns everything that
// comes back until the server closes (at most 5 seconds).
QByteArray rawRequest(quint16 port, const QByteArray &request);

} // namespace Lumio::Test
