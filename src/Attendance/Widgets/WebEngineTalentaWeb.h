#pragma once

#include <memory>

#include <QList>
#include <QPointer>

#include "Attendance/TalentaWeb.h"

#include <QWebEnginePage>

class QWebEngineProfile;
#include <QWidget>

namespace Lumio {

// The HR service's browser: a Qt WebEngine profile used for it alone and
// kept in memory only. Nothing the HR pages store (cookies, local and
// session storage, databases, service workers, caches) reaches the disk, and
// all of it ends with this object; the sign-in is kept by the session vault
// in the Secret Service. The profile's cookie store has no "all cookies"
// call, so a copy is kept from its added and removed signals.
class WebEngineTalentaWeb final : public TalentaWeb
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WebEngineTalentaWeb)

public:
    static inline const QString loginTitle =
        QStringLiteral("Masuk ke Talenta — login sendiri; aplikasi hanya membaca data presensi Anda");

    explicit WebEngineTalentaWeb(QObject *parent = nullptr);
    ~WebEngineTalentaWeb() override;

    std::unique_ptr<TalentaWebPage> createPage() override;
    QList<QNetworkCookie> cookies() const override { return m_cookies; }
    void setCookie(const QNetworkCookie &cookie) override;
    void clearSiteData() override;
    void showLogin(const QUrl &url) override;
    void closeLogin() override;
    bool isLoginOpen() const override { return !m_loginWindow.isNull(); }

    // The login window's page, while it is open.
    QWebEnginePage *loginPage() const { return m_loginPage; }
    QWebEngineProfile *profile() const { return m_profile.get(); }

private:
    void remember(const QNetworkCookie &cookie);
    void forget(const QNetworkCookie &cookie);

    std::unique_ptr<QWebEngineProfile> m_profile;
    QList<QNetworkCookie> m_cookies;
    QPointer<QWidget> m_loginWindow;
    QPointer<QWebEnginePage> m_loginPage;
};

} // namespace Lumio
