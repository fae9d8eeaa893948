#pragma once

#include <chrono>
#include <functional>
#include <list>
#include <memory>
#include <optional>

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>

#include <QCoro/QCoroTask>

#include "Utils/Result.h"

class QTcpServer;
class QTcpSocket;

namespace Lumio {

// One request read from the browser.
struct LoopbackRequest
{
    QString method;                // as sent
    QString path;                  // percent-decoded
    QHash<QString, QString> query; // decoded; a repeated name keeps its last value
    QByteArray body;
    QString host;   // the Host header, empty when absent
    QString origin; // the Origin header, empty when absent
};

struct LoopbackResponse
{
    int status = 200;
    QString contentType;
    QByteArray body;

    static LoopbackResponse html(const QString &text);
    static LoopbackResponse text(int status, const QByteArray &body);
    static LoopbackResponse notFound();
};

struct LoopbackLimits
{
    qsizetype maxHead = 16 * 1024;   // request line and headers
    qsizetype maxBody = 1024 * 1024; // declared body length
    // Open connections; a new one beyond them drops the one idle longest.
    int maxConnections = 32;
    // From the connection's start, however the bytes trickle in: until the
    // end of the head, and until the whole request is in and answered.
    std::chrono::milliseconds headDeadline{10000};
    std::chrono::milliseconds requestDeadline{30000};
};

// A small HTTP/1.1 server on 127.0.0.1 (and ::1 when it can) through which
// the browser hands back the sign-in redirect and the picker pages' choices.
// One request per connection, answered and closed. Only one session is
// current in the whole program: starting one cancels the one before.
// Lives on the main thread; the handler is called there.
class LoopbackServer : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LoopbackServer)

public:
    using Handler = std::function<LoopbackResponse(const LoopbackRequest &)>;

    using Limits = LoopbackLimits;

    enum class ParseState { incomplete, complete, refused };
    struct Parsed
    {
        ParseState state = ParseState::incomplete;
        LoopbackRequest request;
    };

    struct Session
    {
        std::unique_ptr<LoopbackServer> server;
        QUuid id;
    };

    ~LoopbackServer() override;

    // Ends the current session (calling its onCancel), then binds port (any
    // free port when absent; a fixed port still held is tried 15 times,
    // 200 ms apart) and makes the new server the current session.
    static QCoro::Task<Result<Session>> startSession(std::optional<quint16> port, std::function<void()> onCancel,
                                                     Handler handler, Limits limits = {});
    // Ends the bookkeeping of session id if it is still the current one.
    static void finish(const QUuid &id);
    // The current session's id, if any.
    static std::optional<QUuid> currentSession();

    // Stops listening; accepted connections end on their own.
    void stop();
    quint16 port() const { return m_port; }
    bool isListeningOnIPv6() const;

    // Connections accepted and not yet closed.
    int openConnections() const { return int(m_connections.size()); }

    // Reads one request from the bytes buffered so far.
    static Parsed parse(const QByteArray &buffer, const Limits &limits = {});
    static QByteArray serialize(const LoopbackResponse &response);

    // A Host header naming this server: 127.0.0.1, localhost or [::1] with
    // the port.
    static bool isLoopbackHost(const QString &host, quint16 port);
    // An Origin header of a page of this server: http, one of those hosts,
    // the port, nothing more.
    static bool isLoopbackOrigin(const QString &origin, quint16 port);
    // The request came to this server, and from its own page when it says
    // where it comes from.
    static bool isOwnHost(const LoopbackRequest &request, quint16 port);

private:
    struct Connection
    {
        QPointer<QTcpSocket> socket;
        quint64 lastActivity = 0; // a serial number, larger when later
        bool answered = false;
    };

    LoopbackServer(Handler handler, Limits limits);
    Result<void> listen(std::optional<quint16> port);
    void accept(QTcpServer &listener);
    void makeRoom();
    void serve(QTcpSocket *socket);

    Handler m_handler;
    Limits m_limits;
    std::unique_ptr<QTcpServer> m_listener;
    std::unique_ptr<QTcpServer> m_listener6;
    quint16 m_port = 0;
    std::list<std::shared_ptr<Connection>> m_connections;
    quint64 m_activity = 0;
};

} // namespace Lumio
