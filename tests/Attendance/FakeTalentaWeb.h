/*
 * Stands in for the connector's web layer in tests. FakeTalentaWeb hands out FakeTalentaPage
 * objects that all read one FakeSite, keeps cookies in a plain list and counts login and clear
 * calls. A page load applies the site's redirects, records the shown URL and reports completion
 * from the event loop. Scripts then get answers chosen by marker text in the script and by the
 * page at the current path. A fetch takes two scripts: the first names the path, the second reads
 * the document stored for it.
 */
#pragma once

#include <limits>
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
    // The network goes once this many pages have loaded: fetches from then
    // on fail, and later loads find no server (the browser's error page,
    // without an address).
    int reachableLoads = std::numeric_limits<int>::max();
};

class FakeTalentaPage final : public TalentaWebPage
{
public:
    explicit FakeTalentaPage(FakeSite &site) : m_site(site) {}

    void load(const QUrl &url) override
    {
        ++m_site.pagesOpened;
        // Load number n fails when n exceeds reachableLoads; with reachableLoads 2, the third load
        // is the first to fail.
        m_unreachable = m_site.pagesOpened > m_site.reachableLoads;
        if (m_unreachable) {
            m_url = QUrl();
            // Emitting from a zero-delay timer delivers loadFinished after load() returns, so a
            // caller that connects right after the call still gets it.
            QTimer::singleShot(0, this, [this]() { Q_EMIT loadFinished(false); });
            return;
        }
        QUrl shown = url;
        // Only one redirect hop is applied, and the query is dropped along with the path change.
        if (const auto target = m_site.redirects.constFind(url.path()); target != m_site.redirects.cend()) {
            shown.setPath(*target);
            shown.setQuery(QString());
        }
        m_url = shown;
        QTimer::singleShot(0, this, [this]() { Q_EMIT loadFinished(true); });
    }
    QUrl url() const override { return m_url; }
    bool isLoading() const override { return false; }
    bool isUnreachable() const override { return m_unreachable; }
    QFuture<QVariant> runScript(const QString &script, World) override
    {
        // A path with no entry yields a default Page: null answers, and never silent.
        const FakeSite::Page page = m_site.pages.value(m_url.path());
        if (page.silent) {
            // The promises are kept in the page, so their futures stay unfinished as long as the
            // page lives.
            m_unanswered.push_back(std::make_unique<QPromise<QVariant>>());
            m_unanswered.back()->start();
            return m_unanswered.back()->future();
        }
        return QtFuture::makeReadyFuture(answer(script, page));
    }

private:
    QVariant answer(const QString &script, const FakeSite::Page &page)
    {
        // The checks run in this order, so a script that contains several markers gets the answer
        // for the first one.
        if (script.contains(QLatin1String("input[type=password]")))
            return page.password;
        if (script.contains(QLatin1String("#timeOffTakenTable")))
            return page.timeOff;
        if (script.contains(QLatin1String("thead th")))
            return page.attendance;
        if (script.contains(QLatin1String("fetch(p"))) {
            // The path is the text between the last (" and the next quote: a script ending in
            // ("/api/web/identity") yields /api/web/identity. It is remembered for the read script
            // that follows.
            const qsizetype start = script.lastIndexOf(QLatin1String("(\"")) + 2;
            m_fetched = script.mid(start, script.indexOf(QLatin1Char('"'), start) - start);
            return true;
        }
        if (script.contains(QLatin1String("delete window.__lumioFetch"))) {
            // This uses >= where load() uses >, so the last reachable page still loads but its
            // fetches already fail: with reachableLoads 2, fetches fail from the second page on.
            if (m_site.pagesOpened >= m_site.reachableLoads)
                return QVariantMap{{QStringLiteral("error"), QStringLiteral("TypeError: Failed to fetch")}};
            // An unknown path still answers with a value, the text HTTP 404, not with an error.
            if (!m_site.documents.contains(m_fetched))
                return QVariantMap{{QStringLiteral("value"), QStringLiteral("HTTP 404")}};
            return QVariantMap{{QStringLiteral("value"), m_site.documents.value(m_fetched)}};
        }
        return {};
    }

    FakeSite &m_site;
    QUrl m_url;
    bool m_unreachable = false;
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
        // lastPage is a QPointer, so it turns null once the page is destroyed.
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

// Wraps each row's QStringList in a QVariant, the row-list shape used in the Page answers below.
inline QVariantList textRows(const QList<QStringList> &rows)
{
    QVariantList list;
    for (const QStringList &row : rows)
        list.append(QVariant(row));
    return list;
}

// The HR site as a signed-in user sees it.
inline void signedIn(FakeSite &site)
{
    site.documents.insert(QStringLiteral("/api/web/identity"),
                          QStringLiteral(R"({"data":{"id":57,"company_name":"PT Contoh"}})"));
    site.documents.insert(QStringLiteral("/api/web/dashboard/time-off-balance"),
                          QStringLiteral(R"({"data":[{"policy_id":1,"policy_name":"Cuti Tahunan","balance":5},)"
                                         R"({"policy_id":2,"policy_name":"Cuti Sakit","balance":2}]})"));
    // The time-off page answers with one row, and the attendance page with headers plus two rows,
    // the second without a clock-out.
    FakeSite::Page timeOff;
    timeOff.timeOff = textRows({{QStringLiteral("CT"), QStringLiteral("Monday, 3 Mar 2025")}});
    site.pages.insert(QStringLiteral("/my-info/time-off"), timeOff);
    FakeSite::Page log;
    log.attendance = QVariantMap{
        {QStringLiteral("headers"), QStringList{QStringLiteral("Date"), QStringLiteral("Shift"), QStringLiteral("Clock In"),
                                                QStringLiteral("Clock Out")}},
        {QStringLiteral("rows"), textRows({{QStringLiteral("Mon, 3 Mar 2025"), QStringLiteral("Office"),
                                            QStringLiteral("07:58"), QStringLiteral("17:01")},
                                           {QStringLiteral("Tue, 4 Mar 2025"), QStringLiteral("Office"),
                                            QStringLiteral("08:02"), QStringLiteral("-")}})}};
    site.pages.insert(QStringLiteral("/employee/view-attendance/57/detail"), log);
}

} // namespace Lumio::Test
