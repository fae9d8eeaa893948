/*
 * Wraps the Sheets and Drive REST calls in coroutines that each build a URL, send it through
 * send(), and turn the JSON answer into a GoogleResult. send() loops over sendOnce(), which takes
 * a token from m_token, builds the request with a Builder closure and, on a 401, asks m_refresh
 * for a new token and sends once more. Failed attempts are repeated up to maxRetries more times,
 * with waits of 3 s and then 6 s through m_sleep. GETs repeat on any transient error, while POSTs
 * repeat only when the request cannot have reached Google. Every ID passes isValidID before it
 * goes into a URL, and rows() by gid falls back to scanning the tabs for one that TaskCatalog can
 * parse.
 */
#include "Google/GoogleAPI.h"

#include <algorithm>

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QUuid>

#include <QCoro/QCoroTimer>

#include "Google/GoogleHttp.h"
#include "Google/GoogleSheetPlanner.h"
#include "LocalLog/TaskCatalog.h"
#include "Utils/JsonFields.h"

namespace Lumio {

namespace {

// Counts retries after the first attempt, so one call sends a request at most three times.
constexpr int maxRetries = 2;
// Largest signed 32-bit value; it is the upper bound for tab IDs and row counts read from Sheets
// answers.
constexpr qint64 maxInt32 = 2147483647;

// Returned before any network traffic by each call whose spreadsheet or folder ID fails isValidID.
GoogleError invalidID()
{
    return GoogleError::server(QStringLiteral("ID Google Drive atau Google Sheet tidak valid. Pilih ulang lewat tombol Pilih."));
}

// A network failure that left the request unsent.
bool neverSent(const GoogleError &error)
{
    // A 429 means the server refused the request, so sending it again cannot apply it twice.
    if (error.kind == GoogleError::Kind::http)
        return error.status == 429;
    if (error.kind != GoogleError::Kind::transport)
        return false;
    using T = GoogleError::Transport;
    // Only these three transport cases count as unsent; any other transport error is treated as
    // possibly delivered, and a non-replayable request is not repeated after it.
    return error.transport == T::notConnected || error.transport == T::cannotConnect
           || error.transport == T::hostNotFound;
}

// A body that parses but is not a JSON object, such as an array, yields an empty object rather
// than an error, so callers then find their fields missing.
GoogleResult<QJsonObject> objectOf(const QByteArray &body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        return GoogleError::server(QStringLiteral("Jawaban Google tidak dapat dibaca (%1).").arg(error.errorString()));
    return document.object();
}


} // namespace

GoogleAPI::GoogleAPI(TokenFunction token, TokenFunction refresh, QNetworkAccessManager &network,
                     GoogleEndpoints endpoints, Sleeper sleep)
    : m_token(std::move(token)), m_refresh(std::move(refresh)), m_network(&network), m_endpoints(std::move(endpoints)),
      m_sleep(std::move(sleep))
{
    // Without an injected sleeper, the waits between attempts use a real QCoro timer.
    if (!m_sleep)
        m_sleep = [](std::chrono::milliseconds wait) -> QCoro::Task<> { co_await QCoro::sleepFor(wait); };
}

QCoro::Task<GoogleResult<QByteArray>> GoogleAPI::send(Builder builder, QByteArray verb, QByteArray body,
                                                      bool replayable) const
{
    // attempt counts from 0. With maxRetries 2, the wait is 3 s after attempt 0 and 6 s after
    // attempt 1, and whatever attempt 2 returns is passed back.
    for (int attempt = 0;; ++attempt) {
        auto answer = co_await sendOnce(builder, verb, body);
        if (answer)
            co_return answer;
        const GoogleError &error = answer.error();
        // Replayable requests retry whatever GoogleError::isTransient accepts; the others retry
        // only the never-sent cases, so a POST that may have landed is not duplicated.
        const bool retry = replayable ? error.isTransient() : neverSent(error);
        if (!retry || attempt >= maxRetries)
            co_return answer;
        co_await m_sleep(std::chrono::seconds(3 * (attempt + 1)));
    }
}

// One send, with at most one token renewal. Each error is returned as it stands, and only a 2xx
// status yields the body.
QCoro::Task<GoogleResult<QByteArray>> GoogleAPI::sendOnce(const Builder &builder, const QByteArray &verb,
                                                          const QByteArray &body) const
{
    // A token failure ends this attempt with that error; send() then decides whether it is worth
    // another try.
    auto token = co_await m_token();
    if (!token)
        co_return token.error();
    auto answer = co_await GoogleHttp::send(*m_network, builder(*token), verb, body);
    // A 401 gets exactly one renewed token and one resend; a second 401 falls through to the
    // generic HTTP error below.
    if (answer && answer->status == 401) {
        auto renewed = co_await m_refresh();
        if (!renewed)
            co_return renewed.error();
        answer = co_await GoogleHttp::send(*m_network, builder(*renewed), verb, body);
    }
    if (!answer)
        co_return answer.error();
    if (answer->status >= 200 && answer->status <= 299)
        co_return answer->body;

    QString text;
    // Google error bodies carry error.message. When the body has no such string, its first 300
    // bytes stand in as the message.
    const QJsonValue error = QJsonDocument::fromJson(answer->body).object().value(QStringLiteral("error"));
    if (error.isObject() && error.toObject().value(QStringLiteral("message")).isString())
        text = error.toObject().value(QStringLiteral("message")).toString();
    else
        text = QString::fromUtf8(answer->body.left(300));
    // explain() may replace the text for 404 and some 403 answers; the status is kept either way.
    co_return GoogleError::http(answer->status, explain(answer->status, text));
}

QCoro::Task<GoogleResult<QByteArray>> GoogleAPI::get(QString url) const
{
    // The closure captures only the URL, so each retry and the post-401 resend rebuild the request
    // around whichever token is current.
    const Builder builder = [url](const QString &token) {
        QNetworkRequest request(QUrl::fromEncoded(url.toUtf8(), QUrl::StrictMode));
        request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        return request;
    };
    // GETs are replayable because reading again changes nothing on the server.
    auto sending = send(builder, "GET", QByteArray(), true);
    co_return co_await std::move(sending);
}

QCoro::Task<GoogleResult<QList<GoogleAPI::SheetInfo>>> GoogleAPI::sheets(QString spreadsheetID) const
{
    if (!isValidID(spreadsheetID))
        co_return invalidID();
    // The fields mask limits the answer to each tab's ID, title and row count, which is all
    // sheetsFrom reads.
    const auto body = co_await get(GoogleEndpoints::join(m_endpoints.sheets, QStringLiteral("/v4/spreadsheets/"))
                                   + spreadsheetID
                                   + QStringLiteral("?fields=sheets.properties(sheetId,title,gridProperties.rowCount)"));
    if (!body)
        co_return body.error();
    co_return sheetsFrom(*body);
}

GoogleResult<QList<GoogleAPI::SheetInfo>> GoogleAPI::sheetsFrom(const QByteArray &answer)
{
    const auto root = objectOf(answer);
    if (!root)
        return root.error();
    QList<SheetInfo> result;
    // A missing sheets array gives an empty list, and an entry without a properties object is
    // skipped rather than failing the answer.
    for (const QJsonValue &element : root->value(QStringLiteral("sheets")).toArray()) {
        const QJsonValue properties = element.toObject().value(QStringLiteral("properties"));
        if (!properties.isObject())
            continue;
        const QJsonObject p = properties.toObject();
        SheetInfo info;
        // Tab IDs and row counts are 32-bit integers in Sheets; anything else
        // (1e20, a fraction) is checked before any cast and makes the answer
        // unusable rather than a wrong tab.
        const QJsonValue sheetID = p.value(QStringLiteral("sheetId"));
        // A missing field takes the SheetInfo default (ID 0, 1000 rows). A present value must pass
        // integerIn with the bounds 0 to maxInt32.
        const auto id = sheetID.isUndefined() ? std::optional<qint64>(0) : JsonFields::integerIn(sheetID, 0, maxInt32);
        const QJsonValue rows = p.value(QStringLiteral("gridProperties")).toObject().value(QStringLiteral("rowCount"));
        const auto rowCount = rows.isUndefined() ? std::optional<qint64>(1000) : JsonFields::integerIn(rows, 0, maxInt32);
        // One bad tab rejects the whole list, so a caller never picks a tab by a number that was
        // not in the answer.
        if (!id || !rowCount)
            return GoogleError::server(QStringLiteral("Jawaban Google Sheets tidak dikenali (nomor lembar tidak sah)."));
        info.sheetID = *id;
        info.rowCount = *rowCount;
        // A missing title becomes an empty string; sheetInfo substitutes Sheet1 for an untitled
        // first tab.
        info.title = p.value(QStringLiteral("title")).toString();
        result.append(info);
    }
    return result;
}

QCoro::Task<GoogleResult<GoogleAPI::SheetInfo>> GoogleAPI::sheetInfo(QString spreadsheetID) const
{
    const auto tabs = co_await sheets(spreadsheetID);
    if (!tabs)
        co_return tabs.error();
    // An empty tab list is an error here, while sheets() itself returns it as a valid empty list.
    if (tabs->isEmpty())
        co_return GoogleError::server(QStringLiteral("Google Sheet tidak berisi lembar."));
    for (const SheetInfo &tab : *tabs) {
        // An exact Sheet1 title wins even when it is not the first tab.
        if (tab.title == u"Sheet1")
            co_return tab;
    }
    SheetInfo first = tabs->first();
    // An untitled first tab is addressed as Sheet1, so encodedRange still gets a name to quote.
    if (first.title.isEmpty())
        first.title = QStringLiteral("Sheet1");
    co_return first;
}

QByteArray GoogleAPI::encodedRange(const QString &title, const QString &columns, qint64 rowCount)
{
    QString quoted = title;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    // qMax keeps row 1 as the floor, so a rowCount of 0 gives B1:I1 instead of the row-less B1:I0.
    const QString range = QLatin1Char('\'') + quoted + QStringLiteral("'!") + columns + QString::number(qMax<qint64>(rowCount, 1));
    return QUrl::toPercentEncoding(range, "-._~$&()*+,;=:@/");
}

QCoro::Task<GoogleResult<QList<QJsonArray>>> GoogleAPI::values(QString spreadsheetID, SheetInfo sheet) const
{
    if (!isValidID(spreadsheetID))
        co_return invalidID();
    const auto body = co_await get(GoogleEndpoints::join(m_endpoints.sheets, QStringLiteral("/v4/spreadsheets/"))
                                   + spreadsheetID + QStringLiteral("/values/")
                                   + QString::fromLatin1(encodedRange(sheet.title, QStringLiteral("B1:I"), sheet.rowCount))
                                   + QStringLiteral("?valueRenderOption=UNFORMATTED_VALUE&dateTimeRenderOption=SERIAL_NUMBER"));
    // Each row is kept as its JSON array, and a missing values key yields no rows.
    if (!body)
        co_return body.error();
    const auto root = objectOf(*body);
    if (!root)
        co_return root.error();
    QList<QJsonArray> rows;
    for (const QJsonValue &row : root->value(QStringLiteral("values")).toArray())
        rows.append(row.toArray());
    co_return rows;
}

QCoro::Task<GoogleResult<GoogleAPI::TabRows>> GoogleAPI::rows(QString spreadsheetID, SheetInfo sheet) const
{
    if (!isValidID(spreadsheetID))
        co_return invalidID();
    // FORMATTED_VALUE returns cells as the sheet displays them; sheetCellText turns each JSON cell
    // into the text stored in TabRows.
    const auto body = co_await get(GoogleEndpoints::join(m_endpoints.sheets, QStringLiteral("/v4/spreadsheets/"))
                                   + spreadsheetID + QStringLiteral("/values/")
                                   + QString::fromLatin1(encodedRange(sheet.title, QStringLiteral("A1:AZ"), sheet.rowCount))
                                   + QStringLiteral("?valueRenderOption=FORMATTED_VALUE"));
    if (!body)
        co_return body.error();
    const auto root = objectOf(*body);
    if (!root)
        co_return root.error();
    TabRows result{sheet.title, {}};
    for (const QJsonValue &row : root->value(QStringLiteral("values")).toArray()) {
        QStringList cells;
        for (const QJsonValue &cell : row.toArray())
            cells.append(sheetCellText(cell));
        result.rows.append(cells);
    }
    co_return result;
}

QCoro::Task<GoogleResult<GoogleAPI::TabRows>> GoogleAPI::rows(QString spreadsheetID, std::optional<qint64> gid) const
{
    const auto tabs = co_await sheets(spreadsheetID);
    if (!tabs)
        co_return tabs.error();
    // A gid that matches no tab is not an error; the search falls through to the scan below.
    if (gid) {
        for (const SheetInfo &tab : *tabs) {
            if (tab.sheetID == *gid)
                co_return co_await rows(spreadsheetID, tab);
        }
    }
    // Tabs are read in order, one request each, and the first one TaskCatalog::parseRows accepts
    // is returned. A failed read on any tab stops the scan with that error.
    for (const SheetInfo &tab : *tabs) {
        auto read = co_await rows(spreadsheetID, tab);
        if (!read)
            co_return read.error();
        if (TaskCatalog::parseRows(read->rows))
            co_return read;
    }
    co_return GoogleError::server(QStringLiteral("Tab berisi kolom Task & Epic tidak ditemukan di Google Sheet itu."));
}

// Sends a multipart/related body: a JSON metadata part naming the file, its parent folder and its
// MIME type, then the raw file bytes, with a random boundary between them.
QCoro::Task<GoogleResult<GoogleAPI::UploadedFile>> GoogleAPI::upload(QString filePath, QString name,
                                                                     QString folderID) const
{
    if (!isValidID(folderID))
        co_return invalidID();
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        co_return GoogleError{GoogleError::Kind::file, 0,
                              QStringLiteral("Screenshot tidak dapat dibaca: %1").arg(file.errorString())};
    // The whole file is read into memory and sent as one request body.
    const QByteArray content = file.readAll();
    file.close();

    const QString mime = mimeType(QFileInfo(filePath).suffix());
    // A fresh UUID for every upload makes the boundary unlikely to occur inside the file bytes.
    const QByteArray boundary = "lumio-" + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toLatin1();
    const QJsonObject metadata{{QStringLiteral("name"), name},
                               {QStringLiteral("parents"), QJsonArray{folderID}},
                               {QStringLiteral("mimeType"), mime}};
    QByteArray body;
    body += "--" + boundary + "\r\n";
    body += "Content-Type: application/json; charset=UTF-8\r\n\r\n";
    body += QJsonDocument(metadata).toJson(QJsonDocument::Compact);
    body += "\r\n--" + boundary + "\r\n";
    body += "Content-Type: " + mime.toLatin1() + "\r\n\r\n";
    body += content;
    body += "\r\n--" + boundary + "--\r\n";

    // supportsAllDrives lets the folder sit in a shared drive; the fields mask asks only for what
    // UploadedFile holds.
    const QString url = GoogleEndpoints::join(m_endpoints.driveUpload, QStringLiteral("/upload/drive/v3/files"))
                        + QStringLiteral("?uploadType=multipart&supportsAllDrives=true&fields=id,name,webViewLink");
    const Builder builder = [url, boundary](const QString &token) {
        QNetworkRequest request(QUrl::fromEncoded(url.toUtf8(), QUrl::StrictMode));
        request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        request.setRawHeader("Content-Type", "multipart/related; boundary=" + boundary);
        return request;
    };
    // Not replayable: after a lost answer the file may already exist, so only never-sent failures
    // are retried.
    const auto answer = co_await send(builder, "POST", body, false);
    if (!answer)
        co_return answer.error();
    const auto root = objectOf(*answer);
    if (!root)
        co_return root.error();
    const QJsonValue id = root->value(QStringLiteral("id"));
    // Without a string id the upload counts as failed, even though the file may have been stored.
    if (!id.isString())
        co_return GoogleError::server(QStringLiteral("Unggah gagal: jawaban Google tidak lengkap."));
    UploadedFile uploaded;
    uploaded.id = id.toString();
    // When the answer omits name or webViewLink, the requested name and a link built by
    // m_endpoints.fileLink are used instead.
    uploaded.name = root->value(QStringLiteral("name")).isString() ? root->value(QStringLiteral("name")).toString() : name;
    uploaded.link = root->value(QStringLiteral("webViewLink")).isString()
                        ? root->value(QStringLiteral("webViewLink")).toString()
                        : m_endpoints.fileLink(uploaded.id);
    co_return uploaded;
}

QCoro::Task<GoogleResult<std::optional<GoogleAPI::UploadedFile>>> GoogleAPI::findFile(QString name,
                                                                                    QString folderID) const
{
    if (!isValidID(folderID))
        co_return invalidID();
    // Backslashes are doubled before quotes are escaped; in the other order, the backslash added
    // for a quote would itself be doubled. Example: a'b becomes a\'b.
    QString quoted = name;
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    const QString q = QStringLiteral("name = '") + quoted + QStringLiteral("' and '") + folderID
                      + QStringLiteral("' in parents and trashed = false");
    // The search goes to the same base URL as uploads and covers shared drives through both
    // allDrives flags.
    const QString url = GoogleEndpoints::join(m_endpoints.driveUpload, QStringLiteral("/drive/v3/files?q="))
                        + QString::fromLatin1(QUrl::toPercentEncoding(q))
                        + QStringLiteral("&fields=files(id,name,webViewLink)&supportsAllDrives=true"
                                         "&includeItemsFromAllDrives=true");
    const auto body = co_await get(url);
    if (!body)
        co_return body.error();
    const auto root = objectOf(*body);
    if (!root)
        co_return root.error();
    const QJsonArray files = root->value(QStringLiteral("files")).toArray();
    // Only the first match is considered. If its id is not a string, the result is "not found"
    // rather than an error.
    if (files.isEmpty() || !files.first().toObject().value(QStringLiteral("id")).isString())
        co_return std::optional<UploadedFile>();
    const QJsonObject file = files.first().toObject();
    UploadedFile found;
    found.id = file.value(QStringLiteral("id")).toString();
    // toString(name) falls back to the searched name when the answer has no string name.
    found.name = file.value(QStringLiteral("name")).toString(name);
    found.link = file.value(QStringLiteral("webViewLink")).isString() ? file.value(QStringLiteral("webViewLink")).toString()
                                                                      : m_endpoints.fileLink(found.id);
    co_return std::optional(found);
}

QCoro::Task<GoogleResult<void>> GoogleAPI::batchUpdate(QString spreadsheetID, QJsonArray requests) const
{
    // Serialised compactly and passed on; batchUpdateText does the validation and sending.
    const QByteArray text = QJsonDocument(requests).toJson(QJsonDocument::Compact);
    co_return co_await batchUpdateText(spreadsheetID, text);
}

QCoro::Task<GoogleResult<void>> GoogleAPI::batchUpdateText(QString spreadsheetID, QByteArray requests) const
{
    if (!isValidID(spreadsheetID))
        co_return invalidID();
    const QString url = GoogleEndpoints::join(m_endpoints.sheets, QStringLiteral("/v4/spreadsheets/")) + spreadsheetID
                        + QStringLiteral(":batchUpdate");
    // The text is spliced in unchecked, so it must already be the JSON text of an array or Google
    // rejects the body.
    const QByteArray body = "{\"requests\":" + requests + '}';
    const Builder builder = [url](const QString &token) {
        QNetworkRequest request(QUrl::fromEncoded(url.toUtf8(), QUrl::StrictMode));
        request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        request.setRawHeader("Content-Type", "application/json; charset=utf-8");
        return request;
    };
    // Not replayable: a batch update that reached Google may already have changed the sheet.
    const auto answer = co_await send(builder, "POST", body, false);
    if (!answer)
        co_return answer.error();
    co_return {};
}

QString GoogleAPI::explain(int status, const QString &text)
{
    // A 404, or a 403 whose text mentions insufficient in any letter case, is replaced by a
    // message asking the user to pick the folder and sheet again. Every other status keeps
    // Google's text.
    if (status == 404 || (status == 403 && text.toLower().contains(u"insufficient"))) {
        return QStringLiteral("Aplikasi belum diberi akses ke folder/Sheet ini. Pilih ulang folder & Google Sheet bulan ini "
                              "lewat tombol Pilih.");
    }
    return text;
}

QString GoogleAPI::mimeType(const QString &extension)
{
    // Case-insensitive, so PNG and Jpeg are matched; any other extension is sent as
    // application/octet-stream.
    const QString lower = extension.toLower();
    if (lower == u"png")
        return QStringLiteral("image/png");
    if (lower == u"jpg" || lower == u"jpeg")
        return QStringLiteral("image/jpeg");
    if (lower == u"heic")
        return QStringLiteral("image/heic");
    return QStringLiteral("application/octet-stream");
}

bool GoogleAPI::isValidID(const QString &id)
{
    // Checked character by character: a pattern's "$" would let a final
    // line feed through.
    return !id.isEmpty() && std::all_of(id.cbegin(), id.cend(), [](QChar c) {
        // Because only these ASCII characters pass, an ID can go into a URL path or between the
        // quotes of a Drive query without escaping. Example: abc/def fails on the slash.
        const char16_t u = c.unicode();
        return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'-'
            || u == u'_';
    });
}

} // namespace Lumio
