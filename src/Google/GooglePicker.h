#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include "Google/GoogleConfig.h"
#include "Google/GoogleError.h"
#include "Google/LoopbackServer.h"

namespace Lumio {

// The two pages, served on the loopback server and opened in the browser,
// through which the user grants the program a Drive folder and Google Sheet
// (or one known spreadsheet) with the Google Picker. Each session has its
// own secret in the page address; every request must carry it, come to the
// loopback host and port, and (when it says where it comes from) from the
// page itself.
class GooglePicker
{
public:
    using UrlOpener = std::function<void(const QUrl &)>;

    struct Picked
    {
        QString folderID;
        QString folderName;
        QString sheetID;
        QString sheetName;

        friend bool operator==(const Picked &, const Picked &) = default;
    };
    struct PickedFile
    {
        QString id;
        QString name;
    };

    struct Options
    {
        QUrl loaderBase{QStringLiteral("https://apis.google.com")};
        std::chrono::seconds timeout{900};
    };

    static QCoro::Task<GoogleResult<Picked>> pickFolderAndSheet(GoogleConfig config, QString accessToken,
                                                                QString monthTitle, std::optional<QString> rootFolderID,
                                                                std::optional<QString> email, UrlOpener openURL,
                                                                Options options);
    static QCoro::Task<GoogleResult<PickedFile>> pickSpreadsheet(GoogleConfig config, QString accessToken,
                                                                 QString fileID, QString title,
                                                                 std::optional<QString> email, UrlOpener openURL,
                                                                 Options options);

    static QString page(const QString &apiKey, const QString &appID, const QString &token, const QString &monthTitle,
                        const std::optional<QString> &rootFolderID, const std::optional<QString> &email,
                        const QString &secret, const QUrl &loaderBase);
    static QString spreadsheetPage(const QString &apiKey, const QString &appID, const QString &token,
                                   const QString &fileID, const QString &title, const std::optional<QString> &email,
                                   const QString &secret, const QUrl &loaderBase);
    // A string literal for the page script, safe inside a script element.
    static QString js(const QString &text);
    // The request comes to this session (secret, host and origin checked).
    static bool isOwnRequest(const LoopbackRequest &request, const QString &secret, quint16 port);
};

} // namespace Lumio
