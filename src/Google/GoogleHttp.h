#pragma once

#include <chrono>

#include <QByteArray>
#include <QNetworkRequest>

#include <QCoro/QCoroTask>

#include "Google/GoogleError.h"

class QNetworkAccessManager;

namespace Lumio {

// What came back from one HTTP exchange: any status, with its body.
struct HttpAnswer
{
    int status = 0;
    QByteArray body;
};

// One request over the shared network access manager, bounded by its own
// timer over the whole exchange. A refusal status is an answer; only a
// network failure (the timer's expiry told apart from an abort) is an error.
class GoogleHttp
{
public:
    static constexpr std::chrono::milliseconds defaultTimeout{60000};

    static QCoro::Task<GoogleResult<HttpAnswer>> send(QNetworkAccessManager &network, QNetworkRequest request,
                                                      QByteArray verb, QByteArray body = {},
                                                      std::chrono::milliseconds timeout = defaultTimeout);
    // The body of a form post: name=value pairs, values percent-encoded over
    // their UTF-8 bytes except letters, digits and "-._~".
    static QByteArray formBody(const QList<std::pair<QString, QString>> &form);
};

} // namespace Lumio
