#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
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
    qsizetype maxHead = 16 * 1024;         // request line and headers
    qsizetype maxBody = 1024 * 1024;       // declared body length
    std::chrono::milliseconds idle{10000}; // silence before a connection is dropped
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

    // Reads one request from the bytes buffered so far.
    static Parsed parse(const QByteArray &buffer, const Limits &limits = {});
    static QByteArray serialize(const LoopbackResponse &response);

private:
    LoopbackServer(Handler handler, Limits limits);
    Result<void> listen(std::optional<quint16> port);
    void serve(QTcpSocket *socket);

    Handler m_handler;
    Limits m_limits;
    std::unique_ptr<QTcpServer> m_listener;
    std::unique_ptr<QTcpServer> m_listener6;
    quint16 m_port = 0;
};

} // namespace Lumio
