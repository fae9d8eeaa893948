/*
 * Reads the master task service's address and key from a JSON resource, checks them, and fetches
 * and parses the task rows. load reads the resource and hands it to fromJson. fromJson keeps the
 * pair only when every value is a string, the url and key are non-empty, and the address is https,
 * or http to localhost or a loopback IP. fetch sends one GET to requestURL and passes a 2xx body
 * to parse. parse turns the JSON rows into cell text for TaskCatalog::parseRows and picks up the
 * optional source, sheet and fileId fields.
 */
#include "Google/MasterTaskEndpoint.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QNetworkRequest>
#include <QUrlQuery>

#include "Google/GoogleHttp.h"
#include "Google/GoogleSheetPlanner.h"
#include "Platform/ResourceLocator.h"

namespace Lumio {

namespace {

bool isLoopbackHost(const QString &host)
{
    if (host == u"localhost")
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}


} // namespace

std::optional<MasterTaskEndpoint> MasterTaskEndpoint::load(const ResourceLocator &resources)
{
    const auto bytes = resources.read(QStringLiteral("MasterTaskEndpoint"), QStringLiteral("json"));
    // A resource that cannot be read gives no endpoint, the same as a malformed one.
    if (!bytes)
        return std::nullopt;
    return fromJson(*bytes);
}

std::optional<MasterTaskEndpoint> MasterTaskEndpoint::fromJson(const QByteArray &description)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(description, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    // Any non-string value, even in a field other than url or key (for example {"url": "...",
    // "key": 5, "x": 1}), rejects the whole description.
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isString())
            return std::nullopt;
    }
    const QString address = object.value(QStringLiteral("url")).toString();
    const QString key = object.value(QStringLiteral("key")).toString();
    // StrictMode makes url.isValid() fail on text that tolerant parsing would have repaired.
    const QUrl url(address, QUrl::StrictMode);
    if (address.isEmpty() || key.isEmpty() || !url.isValid() || url.host().isEmpty())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    // The scheme is lowercased so "HTTPS" counts as https. Plain http is accepted only when the
    // host is loopback, so the key is not sent in clear text to another machine.
    if (scheme != u"https" && !(scheme == u"http" && isLoopbackHost(url.host())))
        return std::nullopt;
    MasterTaskEndpoint endpoint;
    endpoint.m_url = url;
    endpoint.m_key = key;
    return endpoint;
}

QUrl MasterTaskEndpoint::requestURL() const
{
    QUrl url = m_url;
    QUrlQuery query(url);
    // The key is percent-encoded before it becomes a query item. Query items already in the
    // configured address are kept, and the key is appended after them.
    query.addQueryItem(QStringLiteral("key"), QString::fromLatin1(QUrl::toPercentEncoding(m_key)));
    url.setQuery(query);
    return url;
}

QCoro::Task<GoogleResult<MasterTaskEndpoint::Fetched>> MasterTaskEndpoint::fetch(QNetworkAccessManager &network) const
{
    const QNetworkRequest request(requestURL());
    // The GET has no body and waits at most 120 seconds.
    auto sending = GoogleHttp::send(network, request, "GET", QByteArray(), std::chrono::seconds(120));
    const auto answer = co_await std::move(sending);
    // Transport failures and timeouts from GoogleHttp pass through unchanged.
    if (!answer)
        co_return answer.error();
    // Any status outside 200–299 becomes a generic server error, and the body is not read.
    if (answer->status < 200 || answer->status > 299)
        co_return GoogleError::server(QStringLiteral("Layanan master task tidak dapat dihubungi."));
    co_return parse(answer->body);
}

GoogleResult<MasterTaskEndpoint::Fetched> MasterTaskEndpoint::parse(const QByteArray &body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        return GoogleError::server(QStringLiteral("Jawaban layanan master task tidak dapat dibaca (%1).").arg(error.errorString()));
    if (!document.isObject())
        return GoogleError::server(QStringLiteral("Jawaban layanan master task tidak dikenali."));
    const QJsonObject object = document.object();
    // An "error" string sent by the service wins over any rows in the same answer.
    if (object.value(QStringLiteral("error")).isString())
        return GoogleError::server(QStringLiteral("Layanan master task: ") + object.value(QStringLiteral("error")).toString());
    QList<QStringList> rows;
    // A missing or non-array "rows" gives an empty list, and a non-array row gives an empty row.
    // TaskCatalog::parseRows then decides whether that is acceptable.
    for (const QJsonValue &row : object.value(QStringLiteral("rows")).toArray()) {
        QStringList cells;
        for (const QJsonValue &cell : row.toArray())
            cells.append(sheetCellText(cell));
        rows.append(cells);
    }
    auto tasks = TaskCatalog::parseRows(rows);
    if (!tasks)
        return GoogleError::server(tasks.error().description());
    Fetched fetched;
    fetched.tasks = std::move(tasks.value());
    const QJsonValue source = object.value(QStringLiteral("source"));
    const QJsonValue sheet = object.value(QStringLiteral("sheet"));
    const QJsonValue fileID = object.value(QStringLiteral("fileId"));
    // A missing or non-string "source" defaults to "Master task", and "sheet" defaults to empty.
    // fileID stays unset unless "fileId" is a string.
    fetched.source = source.isString() ? source.toString() : QStringLiteral("Master task");
    fetched.sheet = sheet.isString() ? sheet.toString() : QString();
    if (fileID.isString())
        fetched.fileID = fileID.toString();
    return fetched;
}

} // namespace Lumio
