#pragma once

#include <QUrl>

namespace Lumio {

// Every Google address the program reaches. Tests point them at fakes on
// the loopback interface.
struct GoogleEndpoints
{
    QUrl authorize{QStringLiteral("https://accounts.google.com/o/oauth2/v2/auth")};
    QUrl token{QStringLiteral("https://oauth2.googleapis.com/token")};
    QUrl revoke{QStringLiteral("https://oauth2.googleapis.com/revoke")};
    QUrl sheets{QStringLiteral("https://sheets.googleapis.com")};
    QUrl driveUpload{QStringLiteral("https://www.googleapis.com")};
    QUrl driveWeb{QStringLiteral("https://drive.google.com")};
    QUrl pickerLoader{QStringLiteral("https://apis.google.com")};

    // A base address with path appended ("/v4/..."); the base has no path.
    static QString join(const QUrl &base, const QString &path)
    {
        return base.toString(QUrl::StripTrailingSlash) + path;
    }
    // The Drive web page of a file.
    QString fileLink(const QString &fileID) const
    {
        return join(driveWeb, QStringLiteral("/file/d/") + fileID + QStringLiteral("/view"));
    }
};

} // namespace Lumio
