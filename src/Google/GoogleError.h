#pragma once

#include <QMetaType>
#include <QString>

#include "Utils/Result.h"

namespace Lumio {

// The failure of a Google operation, with the text the user is shown.
struct GoogleError
{
    enum class Kind {
        server,        // a message of our own or of Google's
        http,          // Google answered with a refusal status
        notConfigured, // no OAuth client is deployed
        notSignedIn,
        cancelled,     // replaced by another browser session; never shown
        timedOut,      // the user did not finish in the browser in time
        transport,     // the network failed before an answer came
        file,          // a local file could not be read
    };
    // How the network failed (kind transport).
    enum class Transport { none, timedOut, connectionLost, notConnected, cannotConnect, hostNotFound, aborted, other };

    Kind kind = Kind::server;
    int status = 0;
    QString message;
    Transport transport = Transport::none;

    static GoogleError server(QString message) { return {Kind::server, 0, std::move(message)}; }
    static GoogleError http(int status, QString message) { return {Kind::http, status, std::move(message)}; }
    static GoogleError of(Kind kind) { return {kind, 0, {}}; }
    static GoogleError network(Transport transport, QString message)
    {
        return {Kind::transport, 0, std::move(message), transport};
    }

    // The Indonesian text shown in alerts and toasts.
    QString description() const;
    // A retry may help: a network failure other than an abort, 429 or 5xx.
    bool isTransient() const;
    Error toError() const;

    friend bool operator==(const GoogleError &, const GoogleError &) = default;
};

template<typename T>
using GoogleResult = Result<T, GoogleError>;

} // namespace Lumio

Q_DECLARE_METATYPE(Lumio::GoogleError)
