/*
 * Runs the Google Picker in the user's browser to choose Drive items and brings the choice back
 * into the program. pickFolderAndSheet and pickSpreadsheet each build a self-contained HTML page
 * that embeds the API key, the project number, the access token and a random session secret as
 * escaped script constants. Each then passes that page to runSession. runSession starts a loopback
 * server that serves the page at /picker and takes the choice as a JSON POST to /picked. Every
 * request must carry the secret in its query, and a POST must carry it in its body too. The first
 * outcome the caller's onPost accepts fills a ResultBox, which the session awaits with a timeout
 * before stopping the server.
 */
#include "Google/GooglePicker.h"

#include <memory>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "Google/GoogleAPI.h"
#include "Google/GoogleAuth.h"
#include "Google/ResultBox.h"

namespace Lumio {

namespace {

const QString style = QStringLiteral(
    "body{font:16px -apple-system,Segoe UI,sans-serif;background:#eef3f6;color:#1b1b1b;margin:0;display:flex;"
    "min-height:100vh;align-items:center;justify-content:center}.c{background:#fff;border-radius:18px;padding:32px 40px;"
    "max-width:600px;box-shadow:0 8px 30px #0001}h1{font-size:22px;margin:0 0 12px}ol{line-height:1.7;padding-left:22px}"
    ".s{color:#0078d4;font-weight:600}.ok{color:#2e9e4f}.err{color:#d13438}button{font-weight:600;font-size:15px;"
    "background:#0078d4;color:#fff;border:0;border-radius:10px;padding:10px 18px;cursor:pointer}");

// The script helpers both pages share; every value comes from the constants.
const QString commonScript = QStringLiteral(
    "function builder(){const b=new google.picker.PickerBuilder();"
    "if(EMAIL&&typeof b.setAuthUser==='function')b.setAuthUser(EMAIL);"
    "b.setOrigin(location.protocol+'//'+location.host);return b;}\n"
    "function status(t,c){const e=document.getElementById('st');e.textContent=t;e.className=c||'s';}\n"
    "function send(o){o.secret=SECRET;return fetch('/picked?s='+encodeURIComponent(SECRET),"
    "{method:'POST',headers:{'Content-Type':'application/json'},body:JSON.stringify(o)});}\n"
    "function loaderFailed(){status('Gagal memuat Google Picker. Periksa koneksi internet.','err');}\n"
    "function loaderReady(){if(typeof gapi==='undefined'){loaderFailed();return;}"
    "gapi.load('picker',{callback:start,onerror:loaderFailed});}\n");

// The title is HTML-escaped. The returned markup leaves the body and the card div open, so each
// page closes them after the loader tag.
QString head(const QString &title)
{
    return QStringLiteral("<!doctype html><html lang=\"id\"><head><meta charset=\"utf-8\"><title>") + title.toHtmlEscaped()
           + QStringLiteral("</title><style>") + style + QStringLiteral("</style></head><body><div class=\"c\">");
}

// Appended last, after each page has defined start; once loaded, loaderReady asks gapi to load the
// picker and then calls start, and a load failure shows the connection message instead.
QString loaderTag(const QUrl &loaderBase)
{
    return QStringLiteral("<script src=\"")
           + GoogleEndpoints::join(loaderBase, QStringLiteral("/js/api.js")).toHtmlEscaped()
           + QStringLiteral("\" onload=\"loaderReady()\" onerror=\"loaderFailed()\"></script>");
}

QString statusAndButton()
{
    return QStringLiteral("<p id=\"st\" class=\"s\">Membuka pemilih Google…</p>"
                          "<p><button id=\"again\" hidden onclick=\"start()\">Buka pemilih lagi</button></p>");
}

// The page is always opened under the localhost name, whatever fixedPort is, and it carries the
// secret as s so that isOwnRequest accepts the GET.
QString pageURL(quint16 port, const QString &secret)
{
    return QStringLiteral("http://localhost:%1/picker?s=%2").arg(port).arg(secret);
}

// Accepts only a JSON object whose values are all strings: {"id":"x","n":1} is refused, an array
// yields nothing, and {} passes.
std::optional<QJsonObject> postedObject(const QByteArray &body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isString())
            return std::nullopt;
    }
    return object;
}

LoopbackResponse refused()
{
    return LoopbackResponse::text(403, QByteArrayLiteral("forbidden"));
}

LoopbackResponse ok()
{
    return LoopbackResponse::text(200, QByteArrayLiteral("ok"));
}

// The box and the port sit behind shared pointers because the handler lambda holds copies of them.
// The port starts at 0 and is filled in once the server is bound, before the page is opened. Each
// session draws a new secret when it is constructed.
template<typename T>
struct PickSession
{
    std::shared_ptr<ResultBox<T>> box = std::make_shared<ResultBox<T>>();
    std::shared_ptr<quint16> port = std::make_shared<quint16>(0);
    QString secret = GoogleAuth::randomURLSafe(24);
};

// Runs one picker session: serves html at /picker and hands each POST body
// of /picked (already checked) to onPost, whose answer ends the session;
// a post it refuses (no answer) is answered 403 and the session goes on.
template<typename T>
QCoro::Task<GoogleResult<T>> runSession(const GoogleConfig &config, PickSession<T> session, QString html,
                                        std::function<std::optional<GoogleResult<T>>(const QJsonObject &)> onPost,
                                        GooglePicker::UrlOpener openURL, std::chrono::seconds timeout)
{
    // Taken out of the session so that the lambdas capture the shared pointers and a plain string.
    auto box = session.box;
    auto port = session.port;
    const QString secret = session.secret;
    // Passed to startSession; when it is invoked it settles the box with cancelled, so the wait
    // below returns early.
    std::function<void()> onCancel = [box]() { box->set(GoogleError::of(GoogleError::Kind::cancelled)); };
    LoopbackServer::Handler handler = [box, port, secret, html, onPost](const LoopbackRequest &request) -> LoopbackResponse {
            // Only GET /picker and POST /picked are served; any other request gets 404 before the
            // secret is checked.
            const bool get = request.method == u"GET" && request.path == u"/picker";
            const bool post = request.method == u"POST" && request.path == u"/picked";
            if (!get && !post)
                return LoopbackResponse::notFound();
            // The port is read through the pointer when the request arrives, because the handler
            // was built before the port was known.
            if (!GooglePicker::isOwnRequest(request, secret, *port))
                return refused();
            if (get)
                return LoopbackResponse::html(html);
            const auto object = postedObject(request.body);
            // The secret must also be in the body, and the page's send and beacon both add it; a
            // body without it, such as {"id":"x"}, gets 403.
            if (!object || object->value(QStringLiteral("secret")).toString() != secret)
                return refused();
            // An outcome, even cancelled, settles the box; no outcome answers 403 and leaves the
            // session open for another try.
            auto outcome = onPost(*object);
            if (!outcome)
                return refused();
            box->set(std::move(*outcome));
            return ok();
        };
    const LoopbackServer::Limits limits;
    // A fixed-port client listens on its registered port. A failure to start is returned as a
    // server error carrying the server's message.
    auto started = co_await LoopbackServer::startSession(config.fixedPort, onCancel, handler, limits);
    if (!started)
        co_return GoogleError::server(started.error().message);
    std::unique_ptr<LoopbackServer> server = std::move(started->server);
    *port = server->port();
    // Without an opener the server still runs, and it waits until the timeout unless the page is
    // reached some other way.
    if (openURL)
        openURL(QUrl(pageURL(*port, secret)));
    // Suspends until the box is settled or the timeout elapses.
    auto result = co_await box->wait(timeout);
    // The server is stopped and the session finished on every path after a successful start,
    // including timeout and cancellation.
    server->stop();
    LoopbackServer::finish(started->id);
    co_return result;
}

GoogleError missingKey()
{
    return GoogleError::server(QStringLiteral("API key Google Picker belum dipasang di aplikasi."));
}

} // namespace

QString GooglePicker::js(const QString &text)
{
    QString literal = QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact));
    // An empty text gives [""], which passes this guard and returns "".
    if (literal.size() < 2)
        return QStringLiteral("\"\"");
    literal = literal.mid(1, literal.size() - 2);
    literal.replace(QLatin1Char('<'), QStringLiteral("\\u003c"));
    literal.replace(QLatin1Char('>'), QStringLiteral("\\u003e"));
    literal.replace(QLatin1Char('&'), QStringLiteral("\\u0026"));
    literal.replace(QChar(0x2028), QStringLiteral("\\u2028"));
    literal.replace(QChar(0x2029), QStringLiteral("\\u2029"));
    return literal;
}

bool GooglePicker::isOwnRequest(const LoopbackRequest &request, const QString &secret, quint16 port)
{
    // An empty secret matches no request, so this check never passes without one; the host check
    // is left to LoopbackServer with the bound port.
    if (secret.isEmpty() || request.query.value(QStringLiteral("s")) != secret)
        return false;
    return LoopbackServer::isOwnHost(request, port);
}

// Builds the two-step page. The folder step shows the user's folders, under ROOT when one is
// given, plus shared drives. Picking a folder opens a sheet picker limited to that folder, and
// picking a sheet posts both IDs and names. Cancelling either step shows a retry button that
// starts again from the folder. Leaving the page before a folder is picked sends a beacon carrying
// only the secret, so onPost sees empty IDs.
QString GooglePicker::page(const QString &apiKey, const QString &appID, const QString &token, const QString &monthTitle,
                           const std::optional<QString> &rootFolderID, const std::optional<QString> &email,
                           const QString &secret, const QUrl &loaderBase)
{
    QString html = head(QStringLiteral("Pilih folder & Google Sheet — Lumio Duradu Divudoduv"));
    html += QStringLiteral("<h1>Pilih laporan ") + monthTitle.toHtmlEscaped() + QStringLiteral("</h1><ol>");
    html += QStringLiteral("<li>Pilih <b>folder dengan nama Anda</b> (bulan › platform › nama Anda), klik <b>Select</b>.</li>");
    html += QStringLiteral("<li>Pilih <b>Google Sheet</b> “Log Aktivitas Harian Individu” di folder itu, klik <b>Select</b>.</li></ol>");
    html += statusAndButton();
    // Every value passes through js; an absent ROOT or EMAIL becomes an empty string, which the
    // script treats as false.
    html += QStringLiteral("<script>\nconst KEY=") + js(apiKey) + QStringLiteral(",APP=") + js(appID)
            + QStringLiteral(",TOKEN=") + js(token) + QStringLiteral(",ROOT=") + js(rootFolderID.value_or(QString()))
            + QStringLiteral(",EMAIL=") + js(email.value_or(QString())) + QStringLiteral(",SECRET=") + js(secret)
            + QStringLiteral(";\n");
    html += commonScript;
    html += QStringLiteral(
        "let folder=null;\n"
        "function folderView(){return new google.picker.DocsView(google.picker.ViewId.FOLDERS)"
        ".setMimeTypes('application/vnd.google-apps.folder').setIncludeFolders(true).setSelectFolderEnabled(true);}\n"
        "function folderPicker(){const mine=folderView();if(ROOT)mine.setParent(ROOT);"
        "const shared=folderView().setEnableDrives(true);"
        "builder().addView(mine).addView(shared).enableFeature(google.picker.Feature.SUPPORT_DRIVES)"
        ".setOAuthToken(TOKEN).setDeveloperKey(KEY).setAppId(APP)"
        ".setTitle('1/2 · Pilih folder laporan dengan nama Anda')"
        ".setCallback(function(d){if(d.action===google.picker.Action.PICKED){folder=d.docs[0];"
        "status('Folder: '+folder.name+'. Sekarang pilih Google Sheet-nya…');sheetPicker();}"
        "else if(d.action===google.picker.Action.CANCEL){cancelled();}}).build().setVisible(true);}\n"
        "function sheetPicker(){const v=new google.picker.DocsView(google.picker.ViewId.SPREADSHEETS)"
        ".setIncludeFolders(true).setParent(folder.id);"
        "builder().addView(v).enableFeature(google.picker.Feature.SUPPORT_DRIVES)"
        ".setOAuthToken(TOKEN).setDeveloperKey(KEY).setAppId(APP)"
        ".setTitle('2/2 · Pilih Google Sheet Log Aktivitas Harian Individu')"
        ".setCallback(function(d){if(d.action===google.picker.Action.PICKED){const s=d.docs[0];"
        "send({folderId:folder.id,folderName:folder.name,sheetId:s.id,sheetName:s.name}).then(function(){"
        "status('Selesai. Folder dan Google Sheet tersambung — kembali ke aplikasi; tab ini boleh ditutup.','ok');});}"
        "else if(d.action===google.picker.Action.CANCEL){cancelled();}}).build().setVisible(true);}\n"
        "function cancelled(){status('Pemilihan dibatalkan. Klik tombol di bawah untuk mencoba lagi, atau tutup tab ini.','err');"
        "document.getElementById('again').hidden=false;}\n"
        "function start(){document.getElementById('again').hidden=true;folder=null;status('Membuka pemilih Google…');"
        "folderPicker();}\n"
        "window.addEventListener('pagehide',function(){if(!folder)navigator.sendBeacon("
        "'/picked?s='+encodeURIComponent(SECRET),JSON.stringify({secret:SECRET}));});\n"
        "</script>");
    html += loaderTag(loaderBase) + QStringLiteral("</div></body></html>");
    return html;
}

// Shows one picker restricted to FILE. Picking posts the file's id and name, and cancelling shows
// the retry button. This page sends no beacon, so closing it leaves the session waiting until the
// timeout or a cancellation.
QString GooglePicker::spreadsheetPage(const QString &apiKey, const QString &appID, const QString &token,
                                      const QString &fileID, const QString &title, const std::optional<QString> &email,
                                      const QString &secret, const QUrl &loaderBase)
{
    QString html = head(QStringLiteral("Sambungkan master task — Lumio Duradu Divudoduv"));
    html += QStringLiteral("<h1>") + title.toHtmlEscaped() + QStringLiteral("</h1>");
    html += QStringLiteral("<p>Klik file yang muncul, lalu klik <b>Select</b>. Cukup sekali.</p>");
    html += statusAndButton();
    html += QStringLiteral("<script>\nconst KEY=") + js(apiKey) + QStringLiteral(",APP=") + js(appID)
            + QStringLiteral(",TOKEN=") + js(token) + QStringLiteral(",FILE=") + js(fileID)
            + QStringLiteral(",EMAIL=") + js(email.value_or(QString())) + QStringLiteral(",SECRET=") + js(secret)
            + QStringLiteral(";\n");
    html += commonScript;
    html += QStringLiteral(
        "function start(){document.getElementById('again').hidden=true;"
        "const v=new google.picker.DocsView(google.picker.ViewId.SPREADSHEETS).setFileIds(FILE);"
        "builder().addView(v).enableFeature(google.picker.Feature.SUPPORT_DRIVES)"
        ".setOAuthToken(TOKEN).setDeveloperKey(KEY).setAppId(APP).setTitle('Pilih file master task')"
        ".setCallback(function(d){if(d.action===google.picker.Action.PICKED){const f=d.docs[0];"
        "send({id:f.id,name:f.name}).then(function(){status('Selesai — kembali ke aplikasi; tab ini boleh ditutup.','ok');});}"
        "else if(d.action===google.picker.Action.CANCEL){status('Dibatalkan. Klik tombol untuk mencoba lagi.','err');"
        "document.getElementById('again').hidden=false;}}).build().setVisible(true);}\n"
        "</script>");
    html += loaderTag(loaderBase) + QStringLiteral("</div></body></html>");
    return html;
}

QCoro::Task<GoogleResult<GooglePicker::Picked>>
GooglePicker::pickFolderAndSheet(GoogleConfig config, QString accessToken, QString monthTitle,
                                 std::optional<QString> rootFolderID, std::optional<QString> email, UrlOpener openURL,
                                 Options options)
{
    // Without an API key no server is started; the Picker's app ID is the project number taken
    // from the client ID.
    if (!config.pickerAPIKey)
        co_return missingKey();
    PickSession<Picked> session;
    const QString html = page(*config.pickerAPIKey, config.projectNumber(), accessToken, monthTitle, rootFolderID, email,
                              session.secret, options.loaderBase);
    const auto onPost = [](const QJsonObject &object) -> std::optional<GoogleResult<Picked>> {
        const QString folder = object.value(QStringLiteral("folderId")).toString();
        const QString sheet = object.value(QStringLiteral("sheetId")).toString();
        // Invalid IDs end the session with cancelled rather than a 403, so the beacon from a
        // closed tab finishes the wait.
        if (!GoogleAPI::isValidID(folder) || !GoogleAPI::isValidID(sheet))
            return GoogleError::of(GoogleError::Kind::cancelled);
        Picked picked;
        picked.folderID = folder;
        picked.sheetID = sheet;
        // A missing name falls back to the ID; for example, {"folderId":"F","sheetId":"S"} gives
        // the names "F" and "S".
        picked.folderName = object.contains(QStringLiteral("folderName")) ? object.value(QStringLiteral("folderName")).toString() : folder;
        picked.sheetName = object.contains(QStringLiteral("sheetName")) ? object.value(QStringLiteral("sheetName")).toString() : sheet;
        return picked;
    };
    co_return co_await runSession<Picked>(config, session, html, onPost, openURL, options.timeout);
}

QCoro::Task<GoogleResult<GooglePicker::PickedFile>>
GooglePicker::pickSpreadsheet(GoogleConfig config, QString accessToken, QString fileID, QString title,
                              std::optional<QString> email, UrlOpener openURL, Options options)
{
    if (!config.pickerAPIKey)
        co_return missingKey();
    // The ID is checked before any server starts, because the page embeds it in the script.
    if (!GoogleAPI::isValidID(fileID))
        co_return GoogleError::server(QStringLiteral("ID Google Sheet master task tidak valid."));
    PickSession<PickedFile> session;
    const QString html = spreadsheetPage(*config.pickerAPIKey, config.projectNumber(), accessToken, fileID, title, email,
                                         session.secret, options.loaderBase);
    // The page offers that one file: any other ID is refused, and the user
    // may still pick the right one.
    const auto onPost = [fileID](const QJsonObject &object) -> std::optional<GoogleResult<PickedFile>> {
        const QString id = object.value(QStringLiteral("id")).toString();
        if (!GoogleAPI::isValidID(id))
            return GoogleError::of(GoogleError::Kind::cancelled);
        // A valid but different ID returns nothing, so runSession answers 403 and keeps waiting.
        if (id != fileID)
            return std::nullopt;
        // A missing name falls back to the ID.
        return PickedFile{id, object.contains(QStringLiteral("name")) ? object.value(QStringLiteral("name")).toString() : id};
    };
    co_return co_await runSession<PickedFile>(config, session, html, onPost, openURL, options.timeout);
}

} // namespace Lumio
