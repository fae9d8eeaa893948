#pragma once

#include <memory>

#include <QHash>
#include <QPromise>
#include <QTimer>

#include "Attendance/TalentaWeb.h"

namespace Lumio::Test {

// A scripted HR site for the connector: what each path redirects to and
// shows, and what the in-page scripts answer there.
struct FakeSite
{
    struct Page
    {
        bool password = false;
        // Answers of the time-off and attendance table scripts.
        QVariant timeOff;
        QVariant attendance;
        // Scripts on this page never answer.
        bool silent = false;
    };
    QString host = QStringLiteral("hr.example.test");
    QHash<QString, QString> redirects;
    QHash<QString, Page> pages;
    // In-page fetches: path to the answer text.
    QHash<QString, QString> documents;
    int pagesOpened = 0;
};

class FakeTalentaPage final : public TalentaWebPage
{
public:
    explicit FakeTalentaPage(FakeSite &site) : m_site(site) {}

    void load(const QUrl &url) override
    {
        ++m_site.pagesOpened;
        QUrl shown = url;
        if (const auto target = m_site.redirects.constFind(url.path()); target != m_site.redirects.cend()) {
            shown.setPath(*target);
            shown.setQuery(QString());
        }
        m_url = shown;
        QTimer::singleShot(0, this, [this]() { Q_EMIT loadFinished(true); });
    }
    QUrl url() const override { return m_url; }
    bool isLoading() const override { return false; }
    QFuture<QVariant> runScript(const QString &script, World) override
    {
        const FakeSite::Page page = m_site.pages.value(m_url.path());
        if (page.silent) {
            m_unanswered.push_back(std::make_unique<QPromise<QVariant>>());
            m_unanswered.back()->start();
            return m_unanswered.back()->future();
        }
        return QtFuture::makeReadyFuture(answer(script, page));
    }

private:
    QVariant answer(const QString &script, const FakeSite::Page &page)
    {
        if (script.contains(QLatin1String("input[type=password]")))
            return page.password;
        if (script.contains(QLatin1String("#timeOffTakenTable")))
            return page.timeOff;
        if (script.contains(QLatin1String("thead th")))
            return page.attendance;
        if (script.contains(QLatin1String("fetch(p"))) {
            const qsizetype start = script.lastIndexOf(QLatin1String("(\"")) + 2;
            m_fetched = script.mid(start, script.indexOf(QLatin1Char('"'), start) - start);
            return true;
        }
        if (script.contains(QLatin1String("delete window.__lumioFetch"))) {
            if (!m_site.documents.contains(m_fetched))
                return QVariantMap{{QStringLiteral("value"), QStringLiteral("HTTP 404")}};
            return QVariantMap{{QStringLiteral("value"), m_site.documents.value(m_fetched)}};
        }
        return {};
    }

    FakeSite &m_site;
    QUrl m_url;
    QString m_fetched;
    std::vector<std::unique_ptr<QPromise<QVariant>>> m_unanswered;
};

class FakeTalentaWeb final : public TalentaWeb
{
public:
    FakeSite site;
    QList<QNetworkCookie> jar;
    int loginShown = 0;
    int loginClosed = 0;
    int cleared = 0;
    QPointer<TalentaWebPage> lastPage;

    std::unique_ptr<TalentaWebPage> createPage() override
    {
        auto page = std::make_unique<FakeTalentaPage>(site);
        lastPage = page.get();
        return page;
    }
    QList<QNetworkCookie> cookies() const override { return jar; }
    void setCookie(const QNetworkCookie &cookie) override { jar.append(cookie); }
    void clearSiteData() override
    {
        jar.clear();
        ++cleared;
    }
    void showLogin(const QUrl &) override { ++loginShown; }
    void closeLogin() override { ++loginClosed; }
    bool isLoginOpen() const override { return loginShown > loginClosed; }
};

} // namespace Lumio::Test
