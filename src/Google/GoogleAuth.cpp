/*
 * Signs the user in to Google with an authorization-code flow that uses PKCE and a loopback
 * callback server, keeps the refresh token in the secret store, and hands out short-lived access
 * tokens. signIn() starts a LoopbackServer, opens the authorize URL, and waits for
 * callbackResponse to put the code or an error into a shared ResultBox. It then exchanges the code
 * through tokenRequest and stores the refresh token and email as compact JSON. validAccessToken()
 * serves the cached token while more than a minute remains; otherwise it trades the stored refresh
 * token for a new one. Coroutines hold a QPointer to the object and stop if it is destroyed across
 * an await.
 */
#include "Google/GoogleAuth.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QNetworkRequest>
#include <QPointer>
#include <QRandomGenerator>
#include <QUrlQuery>

#include "Google/GoogleHttp.h"
#include "Google/ResultBox.h"
#include "Platform/Clock.h"
#include "Platform/SecretStore.h"

namespace Lumio {

namespace {

// Base64url without padding. Example: the 32-byte SHA-256 digest becomes 43 characters and 64
// random bytes become 86.
QString urlSafe(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// Runs for every request the loopback server receives. Only a matching state writes to the box, so
// a stray or forged request cannot end the sign-in wait.
LoopbackResponse callbackResponse(const LoopbackRequest &request, const QString &state, quint16 port,
                                  const std::shared_ptr<ResultBox<QString>> &box)
{
    if (request.path != u"/callback")
        return LoopbackResponse::notFound();
    // The browser comes back to this server by its own name; a page of
    // another site (a rebound DNS name) does not.
    if (!LoopbackServer::isOwnHost(request, port))
        return LoopbackResponse::text(403, QByteArrayLiteral("forbidden"));
    const auto red = QStringLiteral("#d13438");
    // A missing or wrong state leaves the box untouched, so the real callback can still arrive
    // before the timeout.
    if (!request.query.contains(QStringLiteral("state")) || request.query.value(QStringLiteral("state")) != state) {
        return GoogleAuth::callbackPage(QStringLiteral("Login gagal"), red,
                                        QStringLiteral("Permintaan tidak dikenali. Tutup tab ini dan coba lagi dari aplikasi."));
    }
    // A code is accepted as given; a bad code only fails later, when it is exchanged for tokens.
    if (request.query.contains(QStringLiteral("code"))) {
        box->set(request.query.value(QStringLiteral("code")));
        return GoogleAuth::callbackPage(
            QStringLiteral("Berhasil masuk"), QStringLiteral("#2e9e4f"),
            QStringLiteral("Akun Google tersambung ke Lumio Duradu Divudoduv. Tab ini boleh ditutup; kembali ke aplikasi."));
    }
    const QString error = request.query.value(QStringLiteral("error"));
    // access_denied, the user declining consent, maps to cancelled. Any other error, or a callback
    // with neither code nor error, becomes a server error.
    if (error == u"access_denied")
        box->set(GoogleError::of(GoogleError::Kind::cancelled));
    else
        box->set(GoogleError::server(request.query.contains(QStringLiteral("error")) ? error : QStringLiteral("Login gagal")));
    return GoogleAuth::callbackPage(QStringLiteral("Login dibatalkan"), red,
                                    QStringLiteral("Tidak apa-apa. Tutup tab ini dan coba lagi dari aplikasi bila perlu."));
}

QString htmlEscaped(const QString &text)
{
    return text.toHtmlEscaped();
}

} // namespace

GoogleAuth::GoogleAuth(std::optional<GoogleConfig> config, std::unique_ptr<SecretStore> secrets,
                       QNetworkAccessManager &network, const Clock &clock, GoogleEndpoints endpoints, QObject *parent)
    : QObject(parent), m_config(std::move(config)), m_secrets(std::move(secrets)), m_network(network), m_clock(clock),
      m_endpoints(std::move(endpoints))
{
    // Only the email is loaded at construction; no access token exists until the first
    // validAccessToken or signIn.
    if (const auto stored = readStored())
        m_email = stored->email;
}

GoogleAuth::~GoogleAuth() = default;

bool GoogleAuth::isSignedIn() const
{
    // Needs both a remembered email and a stored secret, so a record saved without an email reads
    // as signed out here.
    return m_email.has_value() && m_secrets->read(account).has_value();
}

QString GoogleAuth::statusText() const
{
    if (!m_config)
        return QStringLiteral("Google belum dikonfigurasi.");
    if (isSignedIn())
        return QStringLiteral("Tersambung sebagai ") + *m_email;
    return QStringLiteral("Akun Google belum terhubung.");
}

// Rejects the record when it is not a JSON object, has no string refreshToken, or has an email
// that is neither a string, null nor absent. A null or absent email yields an empty optional.
std::optional<GoogleAuth::Stored> GoogleAuth::readStored() const
{
    const auto text = m_secrets->read(account);
    if (!text)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8());
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue refresh = object.value(QStringLiteral("refreshToken"));
    const QJsonValue email = object.value(QStringLiteral("email"));
    if (!refresh.isString())
        return std::nullopt;
    if (!email.isUndefined() && !email.isNull() && !email.isString())
        return std::nullopt;
    return Stored{refresh.toString(), email.isString() ? std::optional(email.toString()) : std::nullopt};
}

QCoro::Task<GoogleResult<QString>> GoogleAuth::validAccessToken(bool forceRefresh)
{
    // Copies, never the member itself: this compiler moves from the operand
    // of co_return.
    if (!forceRefresh && m_accessToken && m_clock.now().secsTo(m_accessToken->expires) > 60) {
        // More than 60 s must remain, so a token about to expire is renewed now rather than
        // lapsing during a request.
        const QString cached = m_accessToken->value;
        co_return cached;
    }
    if (!m_config)
        co_return GoogleError::of(GoogleError::Kind::notConfigured);
    const auto stored = readStored();
    if (!stored)
        co_return GoogleError::of(GoogleError::Kind::notSignedIn);
    // The object can be destroyed while the token request is pending; self turns null in that case
    // and no member is touched afterwards.
    QPointer<GoogleAuth> self(this);
    QList<std::pair<QString, QString>> form;
    form.append({QStringLiteral("refresh_token"), stored->refreshToken});
    form.append({QStringLiteral("client_id"), m_config->clientID});
    form.append({QStringLiteral("client_secret"), m_config->clientSecret});
    form.append({QStringLiteral("grant_type"), QStringLiteral("refresh_token")});
    const auto response = co_await tokenRequest(form);
    if (!self)
        co_return GoogleError::of(GoogleError::Kind::cancelled);
    if (!response) {
        // A 400 from the token endpoint is taken to mean the refresh token is no longer accepted:
        // the stored account and the email are cleared. Other failures keep them for a later try.
        if (response.error().kind == GoogleError::Kind::http && response.error().status == 400) {
            m_secrets->remove(account);
            setEmail(std::nullopt);
            co_return GoogleError::of(GoogleError::Kind::notSignedIn);
        }
        co_return response.error();
    }
    remember(*response);
    if (!m_accessToken)
        co_return GoogleError::server(QStringLiteral("Google tidak memberi token akses. Coba masuk lagi."));
    const QString fresh = m_accessToken->value;
    co_return fresh;
}

QCoro::Task<GoogleResult<void>> GoogleAuth::signIn(UrlOpener openURL)
{
    if (!m_config)
        co_return GoogleError::of(GoogleError::Kind::notConfigured);
    // Copied so later steps read a value owned by the coroutine frame.
    const GoogleConfig config = *m_config;
    QPointer<GoogleAuth> self(this);
    // Every exit after this point resets busy, except the paths where the object no longer exists.
    setBusy(true);

    // 64 random bytes give an 86-character verifier. Only its SHA-256 challenge goes to the
    // browser, and the verifier itself is sent later with the code.
    const QString verifier = randomURLSafe(64);
    const QString challenge = codeChallenge(verifier);
    // 24 random bytes give a 32-character state; the callback must echo it before its code is
    // taken.
    const QString state = randomURLSafe(24);
    auto box = std::make_shared<ResultBox<QString>>();

    // Named, not temporaries: closures in an awaited call's arguments are
    // not safe with this compiler.
    std::function<void()> onCancel = [box]() { box->set(GoogleError::of(GoogleError::Kind::cancelled)); };
    // Known once the server runs, before the browser is sent to it.
    auto port = std::make_shared<quint16>(0);
    // The handler reads the port through a shared pointer that is filled once the server is
    // listening, before the browser is sent there.
    LoopbackServer::Handler handler = [state, port, box](const LoopbackRequest &request) {
        return callbackResponse(request, state, *port, box);
    };
    const LoopbackServer::Limits limits;
    // onCancel fills the box with cancelled, ending the wait below early.
    auto session = co_await LoopbackServer::startSession(config.fixedPort, onCancel, handler, limits);
    if (!session) {
        // busy is only reset while the object still exists; otherwise the flow simply returns its
        // error.
        if (self)
            setBusy(false);
        co_return GoogleError::server(session.error().message);
    }
    std::unique_ptr<LoopbackServer> server = std::move(session->server);
    *port = server->port();
    const QUuid sessionID = session->id;
    // Captures server by reference, so it must run before this coroutine frame ends; it is called
    // exactly once, right after the wait.
    auto endSession = [&server, sessionID]() {
        server->stop();
        LoopbackServer::finish(sessionID);
    };

    // The redirect must match byte for byte in the code exchange below, so the same string is
    // reused there.
    const QString redirect = config.baseURL(server->port()) + QStringLiteral("/callback");
    QUrl authorize = m_endpoints.authorize;
    QUrlQuery query;
    QList<std::pair<QString, QString>> items;
    items.append({QStringLiteral("client_id"), config.clientID});
    items.append({QStringLiteral("redirect_uri"), redirect});
    items.append({QStringLiteral("response_type"), QStringLiteral("code")});
    items.append({QStringLiteral("scope"), GoogleConfig::scopes().join(QLatin1Char(' '))});
    items.append({QStringLiteral("code_challenge"), challenge});
    items.append({QStringLiteral("code_challenge_method"), QStringLiteral("S256")});
    items.append({QStringLiteral("state"), state});
    // access_type=offline asks Google for a refresh token, and prompt=consent has it ask again so
    // one is issued on repeat sign-ins.
    items.append({QStringLiteral("access_type"), QStringLiteral("offline")});
    items.append({QStringLiteral("prompt"), QStringLiteral("consent")});
    QStringList pieces;
    // Each name and value is percent-encoded by hand and set with StrictMode, so the query reaches
    // the browser exactly as built.
    for (const auto &[name, value] : items)
        pieces << QString::fromLatin1(QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value));
    authorize.setQuery(pieces.join(QLatin1Char('&')), QUrl::StrictMode);
    // Without an opener the browser is never sent, and the wait only ends at timeout or by
    // cancellation.
    if (openURL)
        openURL(authorize);

    const auto code = co_await box->wait(signInTimeout);
    // The server is stopped whatever the outcome, even when the object is already gone.
    endSession();
    if (!self)
        co_return GoogleError::of(GoogleError::Kind::cancelled);
    if (!code) {
        setBusy(false);
        co_return code.error();
    }

    QList<std::pair<QString, QString>> form;
    form.append({QStringLiteral("code"), *code});
    form.append({QStringLiteral("client_id"), config.clientID});
    form.append({QStringLiteral("client_secret"), config.clientSecret});
    form.append({QStringLiteral("redirect_uri"), redirect});
    form.append({QStringLiteral("grant_type"), QStringLiteral("authorization_code")});
    form.append({QStringLiteral("code_verifier"), verifier});
    const auto response = co_await tokenRequest(form);
    if (!self)
        co_return GoogleError::of(GoogleError::Kind::cancelled);
    if (!response) {
        setBusy(false);
        co_return response.error();
    }
    const QJsonValue refresh = response->value(QStringLiteral("refresh_token"));
    // Without a refresh token, later access tokens could not be obtained, so the sign-in is
    // rejected rather than stored half done.
    if (!refresh.isString()) {
        setBusy(false);
        co_return GoogleError::server(QStringLiteral("Google tidak memberi izin akses jangka panjang. Coba masuk lagi."));
    }
    const QJsonValue idToken = response->value(QStringLiteral("id_token"));
    const std::optional<QString> email = idToken.isString() ? emailFromIDToken(idToken.toString()) : std::nullopt;

    QJsonObject record{{QStringLiteral("refreshToken"), refresh.toString()}};
    if (email)
        record.insert(QStringLiteral("email"), *email);
    // The record is written before any in-memory state changes, so a failed write leaves the
    // object as it was.
    const auto written = m_secrets->write(QString::fromUtf8(QJsonDocument(record).toJson(QJsonDocument::Compact)), account);
    if (!written) {
        setBusy(false);
        co_return GoogleError::server(written.error().message);
    }
    remember(*response);
    setEmail(email);
    setBusy(false);
    co_return {};
}

QCoro::Task<> GoogleAuth::signOut()
{
    QPointer<GoogleAuth> self(this);
    // The revoke answer is ignored; local forgetting still follows unless the object was destroyed
    // during the call.
    if (const auto stored = readStored()) {
        QNetworkRequest request(m_endpoints.revoke);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
        // The token is URL-safe already; it is sent as it stands.
        const QByteArray body = "token=" + stored->refreshToken.toUtf8();
        const auto ignored = co_await GoogleHttp::send(m_network, request, "POST", body);
        Q_UNUSED(ignored)
        if (!self)
            co_return;
    }
    m_secrets->remove(account);
    m_accessToken.reset();
    setEmail(std::nullopt);
}

// Only status 200 counts as success. Other statuses carry error_description, else error, else an
// empty message, with the HTTP status kept.
QCoro::Task<GoogleResult<QJsonObject>> GoogleAuth::tokenRequest(QList<std::pair<QString, QString>> form)
{
    QNetworkRequest request(m_endpoints.token);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    const auto answer = co_await GoogleHttp::send(m_network, request, "POST", GoogleHttp::formBody(form));
    if (!answer)
        co_return answer.error();
    const QJsonObject object = QJsonDocument::fromJson(answer->body).object();
    if (answer->status == 200)
        co_return object;
    QString message;
    if (object.value(QStringLiteral("error_description")).isString())
        message = object.value(QStringLiteral("error_description")).toString();
    else if (object.value(QStringLiteral("error")).isString())
        message = object.value(QStringLiteral("error")).toString();
    co_return GoogleError::http(answer->status, message);
}

void GoogleAuth::remember(const QJsonObject &response)
{
    const QJsonValue token = response.value(QStringLiteral("access_token"));
    if (!token.isString())
        return;
    const QJsonValue expiresIn = response.value(QStringLiteral("expires_in"));
    // Only a whole number is used. Example: 3599 expires in 3599 s, while 3599.5, a string or a
    // missing value falls back to 3000 s.
    const double seconds = expiresIn.toDouble(-1);
    const bool whole = expiresIn.isDouble() && seconds == double(qint64(seconds));
    m_accessToken = AccessToken{token.toString(), m_clock.now().addSecs(whole ? qint64(seconds) : 3000)};
}

void GoogleAuth::setEmail(const std::optional<QString> &email)
{
    // Signals only on a real change, so repeated clears emit nothing.
    if (m_email == email)
        return;
    m_email = email;
    Q_EMIT emailChanged();
}

void GoogleAuth::setBusy(bool busy)
{
    // Same rule as setEmail: busyChanged fires only when the flag flips.
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

QString GoogleAuth::randomURLSafe(int byteCount)
{
    QByteArray bytes(byteCount, Qt::Uninitialized);
    // Bytes come from the system random source, as PKCE verifiers and the state need.
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return urlSafe(bytes);
}

QString GoogleAuth::codeChallenge(const QString &verifier)
{
    return urlSafe(QCryptographicHash::hash(verifier.toUtf8(), QCryptographicHash::Sha256));
}

std::optional<QString> GoogleAuth::emailFromIDToken(const QString &token)
{
    // A JWT is header.payload.signature, and the middle part is base64url JSON. Any decode or
    // parse failure, or a missing email, gives no email rather than an error.
    const QStringList pieces = token.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (pieces.size() < 2)
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(
        pieces.at(1).toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    const QJsonValue email = QJsonDocument::fromJson(*decoded).object().value(QStringLiteral("email"));
    return email.isString() ? std::optional(email.toString()) : std::nullopt;
}

LoopbackResponse GoogleAuth::callbackPage(const QString &title, const QString &colour, const QString &text)
{
    // Title and text are HTML-escaped; colour goes into the CSS unescaped, and the calls in this
    // file pass it as a fixed literal.
    const QString page =
        QStringLiteral("<!doctype html><html lang=\"id\"><head><meta charset=\"utf-8\"><title>") + htmlEscaped(title)
        + QStringLiteral("</title>\n<style>body{font:16px -apple-system,Segoe UI,sans-serif;background:#eef3f6;color:#1b1b1b;"
                         "display:flex;min-height:100vh;\nalign-items:center;justify-content:center;margin:0}.c{background:#fff;"
                         "border-radius:18px;padding:36px 44px;max-width:520px;\nbox-shadow:0 8px 30px #0001}h1{font-size:24px;"
                         "margin:0 0 10px;color:")
        + colour
        + QStringLiteral("}p{margin:0;color:#555;line-height:1.5}</style>\n</head><body><div class=\"c\"><h1>")
        + htmlEscaped(title) + QStringLiteral("</h1><p>") + htmlEscaped(text) + QStringLiteral("</p></div></body></html>");
    return LoopbackResponse::html(page);
}

} // namespace Lumio
