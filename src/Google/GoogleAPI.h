#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include <QJsonArray>
#include <QList>
#include <QNetworkRequest>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include "Google/GoogleEndpoints.h"
#include "Google/GoogleError.h"

class QNetworkAccessManager;

namespace Lumio {

// The Sheets and Drive calls the report sync and the master-task refresh
// make on the user's behalf. Every call attaches the access token, renews it
// once after a 401 and retries transient failures twice (3 s, then 6 s);
// a batch update or an upload is not sent again when it may already have
// been applied. Keep the value alive while a call runs.
class GoogleAPI
{
public:
    using TokenFunction = std::function<QCoro::Task<GoogleResult<QString>>()>;
    using Sleeper = std::function<QCoro::Task<>(std::chrono::milliseconds)>;

    struct SheetInfo
    {
        qint64 sheetID = 0; // the "gid" of sheet links
        QString title;
        qint64 rowCount = 1000;

        friend bool operator==(const SheetInfo &, const SheetInfo &) = default;
    };
    struct UploadedFile
    {
        QString id;
        QString name;
        QString link;
    };
    struct TabRows
    {
        QString title;
        QList<QStringList> rows;
    };

    // sleep waits between attempts (a timer by default; tests record it).
    GoogleAPI(TokenFunction token, TokenFunction refresh, QNetworkAccessManager &network, GoogleEndpoints endpoints,
              Sleeper sleep = {});

    // The tab titled "Sheet1", else the first tab.
    QCoro::Task<GoogleResult<SheetInfo>> sheetInfo(QString spreadsheetID) const;
    QCoro::Task<GoogleResult<QList<SheetInfo>>> sheets(QString spreadsheetID) const;
    // The tabs listed in a spreadsheet's properties answer.
    static GoogleResult<QList<SheetInfo>> sheetsFrom(const QByteArray &answer);
    // Columns B to I of the tab, unformatted (dates as day serials).
    QCoro::Task<GoogleResult<QList<QJsonArray>>> values(QString spreadsheetID, SheetInfo sheet) const;
    // Columns A to AZ of the tab as the sheet shows them.
    QCoro::Task<GoogleResult<TabRows>> rows(QString spreadsheetID, SheetInfo sheet) const;
    // The tab with ID gid, else the first tab that holds a task table.
    QCoro::Task<GoogleResult<TabRows>> rows(QString spreadsheetID, std::optional<qint64> gid) const;
    QCoro::Task<GoogleResult<UploadedFile>> upload(QString filePath, QString name, QString folderID) const;
    // A file of that name the program put in the folder before, if any
    // (after a failed run, an upload whose answer was lost may have landed).
    QCoro::Task<GoogleResult<std::optional<UploadedFile>>> findFile(QString name, QString folderID) const;
    QCoro::Task<GoogleResult<void>> batchUpdate(QString spreadsheetID, QJsonArray requests) const;
    // The same with the requests as the compact JSON text of an array.
    QCoro::Task<GoogleResult<void>> batchUpdateText(QString spreadsheetID, QByteArray requests) const;

    static QString explain(int status, const QString &text);
    static QString mimeType(const QString &extension);
    // Drive and Sheets IDs: letters, digits, "-" and "_" only.
    static bool isValidID(const QString &id);
    // 'Title'!B1:I250, quotes doubled, then percent-encoded for the path.
    static QByteArray encodedRange(const QString &title, const QString &columns, qint64 rowCount);

private:
    using Builder = std::function<QNetworkRequest(const QString &token)>;
    // replayable: the request may be sent again after any transient failure;
    // otherwise only when it cannot have reached Google (429, no connection).
    QCoro::Task<GoogleResult<QByteArray>> send(Builder builder, QByteArray verb, QByteArray body,
                                               bool replayable) const;
    QCoro::Task<GoogleResult<QByteArray>> sendOnce(const Builder &builder, const QByteArray &verb,
                                                   const QByteArray &body) const;
    QCoro::Task<GoogleResult<QByteArray>> get(QString url) const;

    TokenFunction m_token;
    TokenFunction m_refresh;
    QNetworkAccessManager *m_network;
    GoogleEndpoints m_endpoints;
    Sleeper m_sleep;
};

} // namespace Lumio
