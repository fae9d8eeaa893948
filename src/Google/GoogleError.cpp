/*
 * Turns a GoogleError into the Indonesian text the user sees. It also decides whether a retry
 * could help and maps the error onto the program's general Error codes. description is the one
 * source of user text, and toError reuses it, adding a diagnostic detail with the kind's index and
 * the HTTP status.
 */
#include "Google/GoogleError.h"

namespace Lumio {

QString GoogleError::description() const
{
    // Server and file errors show their own message, and http prefixes the status; for example,
    // 403 with message "x" gives "Google menolak permintaan (403). x".
    switch (kind) {
    case Kind::server:
    case Kind::file:
        return message;
    case Kind::http:
        return QStringLiteral("Google menolak permintaan (%1). ").arg(status) + message;
    case Kind::notConfigured:
        return QStringLiteral("Kredensial Google belum dipasang di aplikasi.");
    case Kind::notSignedIn:
        return QStringLiteral("Masuk dengan akun Google terlebih dahulu.");
    case Kind::cancelled:
        return QStringLiteral("Dibatalkan.");
    case Kind::timedOut:
        return QStringLiteral("Waktu habis. Coba lagi.");
    case Kind::transport:
        // Transport failures without a fixed text fall through to the stored message, or to a
        // generic line when that message is empty.
        switch (transport) {
        case Transport::timedOut:
            return QStringLiteral("Koneksi ke Google habis waktu.");
        case Transport::notConnected:
        case Transport::cannotConnect:
        case Transport::hostNotFound:
            return QStringLiteral("Tidak dapat terhubung ke Google. Periksa koneksi internet.");
        case Transport::connectionLost:
            return QStringLiteral("Koneksi ke Google terputus.");
        case Transport::aborted:
            return QStringLiteral("Dibatalkan.");
        case Transport::none:
        case Transport::other:
            break;
        }
        return message.isEmpty() ? QStringLiteral("Koneksi ke Google gagal.") : message;
    }
    // Reached only for a kind value outside the listed enumerators.
    return message;
}

bool GoogleError::isTransient() const
{
    // 429, 500 and 503 count as transient; 400, 401 and 404 do not.
    if (kind == Kind::http)
        return status == 429 || (status >= 500 && status <= 599);
    if (kind != Kind::transport)
        return false;
    // The aborted, other and none transports are not transient.
    switch (transport) {
    case Transport::timedOut:
    case Transport::connectionLost:
    case Transport::notConnected:
    case Transport::cannotConnect:
    case Transport::hostNotFound:
        return true;
    default:
        return false;
    }
}

Error GoogleError::toError() const
{
    // Network is the default, so the http, server and transport kinds all map to it.
    ErrorCode code = ErrorCode::Network;
    switch (kind) {
    case Kind::cancelled: code = ErrorCode::Cancelled; break;
    case Kind::timedOut: code = ErrorCode::Timeout; break;
    case Kind::notConfigured: code = ErrorCode::Unavailable; break;
    case Kind::notSignedIn: code = ErrorCode::PermissionDenied; break;
    case Kind::file: code = ErrorCode::Io; break;
    default: break;
    }
    // The kind appears as its enum index; for example, an http 404 gives "google kind 1 status
    // 404".
    return makeError(code, description(), QStringLiteral("google kind %1 status %2").arg(int(kind)).arg(status));
}

} // namespace Lumio
