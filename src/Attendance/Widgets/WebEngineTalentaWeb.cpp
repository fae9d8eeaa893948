#include "Attendance/Widgets/WebEngineTalentaWeb.h"

#include <QGuiApplication>
#include <QPromise>
#include <QScreen>
#include <QVBoxLayout>
#include <QWebEngineCookieStore>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <QWidget>

namespace Lumio {

namespace {

bool sameCookie(const QNetworkCookie &a, const QNetworkCookie &b)
{
    return a.name() == b.name() && a.domain() == b.domain() && a.path() == b.path();
}

// A hidden page of the profile; its QWebEnginePage belongs to the browser
// object, so it always goes before the profile does.
class WebEngineTalentaPage final : public TalentaWebPage
{
public:
    explicit WebEngineTalentaPage(QWebEnginePage *page) : m_page(page)
    {
        connect(page, &QWebEnginePage::loadStarted, this, [this]() {
            m_loading = true;
            m_failed = false;
        });
        connect(page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &info) {
            // Only a load that failed on its way to the server counts; one
            // stopped by the next navigation or refused by the server does not.
            if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus)
                m_unreachable = false;
            else if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus)
                m_unreachable = info.errorDomain() == QWebEngineLoadingInfo::ConnectionErrorDomain
                    || info.errorDomain() == QWebEngineLoadingInfo::DnsErrorDomain;
        });
        connect(page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
            m_loading = false;
            m_failed = !ok;
            Q_EMIT loadFinished(ok);
        });
    }
    ~WebEngineTalentaPage() override { delete m_page.data(); }

    void load(const QUrl &url) override
    {
        if (m_page)
            m_page->load(url);
    }
    // A page that did not open shows the browser's error page under the
    // address asked for; it has no address of its own, so it is never taken
    // for the HR page it failed to open.
    QUrl url() const override { return m_page && !m_failed ? m_page->url() : QUrl(); }
    bool isLoading() const override { return m_loading; }
    bool isUnreachable() const override { return m_unreachable; }
    QFuture<QVariant> runScript(const QString &script, World world) override
    {
        auto promise = std::make_shared<QPromise<QVariant>>();
        promise->start();
        QFuture<QVariant> future = promise->future();
        if (!m_page) {
            promise->addResult(QVariant());
            promise->finish();
            return future;
        }
        const quint32 worldId =
            world == World::page ? QWebEngineScript::MainWorld : QWebEngineScript::ApplicationWorld;
        m_page->runJavaScript(script, worldId, [promise](const QVariant &result) {
            promise->addResult(result);
            promise->finish();
        });
        return future;
    }

private:
    QPointer<QWebEnginePage> m_page;
    bool m_loading = false;
    bool m_failed = false;
    bool m_unreachable = false;
};

} // namespace

WebEngineTalentaWeb::WebEngineTalentaWeb(QObject *parent)
    // A profile without a storage name is off the record: no folder, no
    // persistent cookies, its HTTP cache in memory.
    : TalentaWeb(parent), m_profile(std::make_unique<QWebEngineProfile>())
{
    Q_ASSERT(m_profile->isOffTheRecord());
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    m_profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    QWebEngineCookieStore *store = m_profile->cookieStore();
    connect(store, &QWebEngineCookieStore::cookieAdded, this, &WebEngineTalentaWeb::remember);
    connect(store, &QWebEngineCookieStore::cookieRemoved, this, &WebEngineTalentaWeb::forget);
}

WebEngineTalentaWeb::~WebEngineTalentaWeb()
{
    // Pages and the login window go before their profile.
    delete m_loginWindow.data();
    qDeleteAll(findChildren<QWebEnginePage *>(Qt::FindDirectChildrenOnly));
}

void WebEngineTalentaWeb::remember(const QNetworkCookie &cookie)
{
    forget(cookie);
    m_cookies.append(cookie);
}

void WebEngineTalentaWeb::forget(const QNetworkCookie &cookie)
{
    m_cookies.removeIf([&cookie](const QNetworkCookie &kept) { return sameCookie(kept, cookie); });
}

std::unique_ptr<TalentaWebPage> WebEngineTalentaWeb::createPage()
{
    auto *page = new QWebEnginePage(m_profile.get(), this);
    return std::make_unique<WebEngineTalentaPage>(page);
}

void WebEngineTalentaWeb::setCookie(const QNetworkCookie &cookie)
{
    remember(cookie);
    m_profile->cookieStore()->setCookie(cookie);
}

void WebEngineTalentaWeb::clearSiteData()
{
    m_profile->cookieStore()->deleteAllCookies();
    m_profile->clearHttpCache();
    m_profile->clearAllVisitedLinks();
    m_cookies.clear();
}

void WebEngineTalentaWeb::showLogin(const QUrl &url)
{
    if (m_loginWindow) {
        m_loginWindow->show();
        m_loginWindow->raise();
        m_loginWindow->activateWindow();
        return;
    }
    auto *window = new QWidget(nullptr, Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(loginTitle);
    window->resize(1100, 780);
    auto *view = new QWebEngineView(window);
    auto *page = new QWebEnginePage(m_profile.get(), view);
    view->setPage(page);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    // Only a page that opened counts: offline, the browser's error page sits
    // under the address asked for, which may be an HR page.
    connect(page, &QWebEnginePage::loadFinished, this, [this, page](bool ok) {
        if (ok)
            Q_EMIT loginPageFinished(page->url());
    });
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
    m_loginWindow = window;
    m_loginPage = page;
    page->load(url);
    window->show();
    window->raise();
    window->activateWindow();
}

void WebEngineTalentaWeb::closeLogin()
{
    if (m_loginWindow)
        m_loginWindow->close();
}

} // namespace Lumio
