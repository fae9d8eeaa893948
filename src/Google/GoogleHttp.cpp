/*
 * Sends one request through the QNetworkAccessManager and turns the reply into either an
 * HttpAnswer or a transport GoogleError. It also builds form-encoded bodies. send owns the reply
 * through a deleter that defers deletion to the event loop. A single-shot timer aborts the reply
 * when the whole exchange outlasts the timeout, and it sets a shared flag so that this
 * cancellation is reported as a timeout rather than as an abort.
 */
#include "Google/GoogleHttp.h"

#include <memory>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <QCoro/QCoroSignal>

namespace Lumio {

namespace {

struct ReplyDeleter
{
    // Deletion is deferred with deleteLater rather than done at once, so the reply is not
    // destroyed while one of its own signals is being delivered.
    void operator()(QNetworkReply *reply) const
    {
        if (reply)
            reply->deleteLater();
    }
};

// Codes not listed here, such as proxy, SSL or content errors, become other.
GoogleError::Transport transportOf(QNetworkReply::NetworkError error)
{
    using T = GoogleError::Transport;
    switch (error) {
    case QNetworkReply::TimeoutError: return T::timedOut;
    case QNetworkReply::RemoteHostClosedError: return T::connectionLost;
    case QNetworkReply::ConnectionRefusedError: return T::cannotConnect;
    case QNetworkReply::HostNotFoundError: return T::hostNotFound;
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError: return T::notConnected;
    case QNetworkReply::OperationCanceledError: return T::aborted;
    default: return T::other;
    }
}

} // namespace

QCoro::Task<GoogleResult<HttpAnswer>> GoogleHttp::send(QNetworkAccessManager &network, QNetworkRequest request,
                                                        QByteArray verb, QByteArray body,
                                                        std::chrono::milliseconds timeout)
{
    // Redirects are not followed, so a 3xx comes back as an answer carrying its status.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    std::unique_ptr<QNetworkReply, ReplyDeleter> reply(network.sendCustomRequest(request, verb, body));
    // The flag is shared with the timer's slot, so send can tell afterwards whether the abort came
    // from the timer.
    auto expired = std::make_shared<bool>(false);
    QTimer timer;
    timer.setSingleShot(true);
    QNetworkReply *raw = reply.get();
    // The connection's context is raw, so it ends with the reply; the timer is a local, so the
    // connection also ends when send returns.
    QObject::connect(&timer, &QTimer::timeout, raw, [raw, expired]() {
        *expired = true;
        raw->abort();
    });
    timer.start(timeout);
    // A reply that has already finished will not emit finished again, and waiting on it would
    // never resume.
    if (!reply->isFinished())
        co_await qCoro(raw, &QNetworkReply::finished);
    timer.stop();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // The flag is checked before the error code, because abort() leaves OperationCanceledError,
    // which would otherwise be reported as aborted.
    if (*expired)
        co_return GoogleError::network(GoogleError::Transport::timedOut, {});
    // Network-layer failures (codes below 100) win over a status that may
    // have come with a cut-off body.
    const int code = int(reply->error());
    // No status means that no HTTP answer arrived; a 404, by contrast, sets ContentNotFoundError
    // (203), which is above 100, so it returns as an answer with status 404.
    if (!status.isValid() || (code > 0 && code < 100))
        co_return GoogleError::network(transportOf(reply->error()), {});
    // A refusal such as 400 still carries its body, which the caller parses.
    HttpAnswer answer;
    answer.status = status.toInt();
    answer.body = reply->readAll();
    co_return answer;
}

QByteArray GoogleHttp::formBody(const QList<std::pair<QString, QString>> &form)
{
    // For example, {("grant_type","refresh_token"),("code","a b/c")} gives
    // "grant_type=refresh_token&code=a%20b%2Fc"; names are sent without encoding.
    QByteArray body;
    for (const auto &[name, value] : form) {
        if (!body.isEmpty())
            body += '&';
        body += name.toUtf8() + '=' + value.toUtf8().toPercentEncoding("-._~");
    }
    return body;
}

} // namespace Lumio
