/*
 * Serves canned HTTP responses on a loopback port chosen by the system, so browser tests can drive
 * sign-in, scraping and storage clearing against it. Each accepted socket buffers its bytes until
 * the header block ends. Then respond() picks a page by path, method and the sid cookie, writes a
 * single response with Connection: close and disconnects. A test can change validSession,
 * tableDelayMs or call goOffline() between requests, and it can read requests to see how many were
 * answered.
 */
#pragma once

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

namespace Lumio::Test {

// The HR web service as a small HTTP server on 127.0.0.1 (port 0): a sign-in
// page with a password field, a form that sets a session cookie (and a
// persistent one), the employee pages with their tables and the two JSON
// documents, which answer only with that cookie, and a page that stores a
// value in every kind of page storage.
class FakeHrServer : public QObject
{
public:
    // Appears in the attendance page's path, so that page lives at
    // /employee/view-attendance/57/detail.
    static constexpr qint64 employeeID = 57;

    // The session cookie the sign-in sets; clearing it ends the session on
    // the server's side.
    QByteArray validSession = "s3ss10n";
    // Delay of the attendance table's rows, filled by the page's script.
    int tableDelayMs = 300;
    int requests = 0;

    // What the sign-in and the storage page leave in the browser.
    static inline const QByteArray rememberValue = "rememberQ7f3a";
    // Each value appears literally in the /storage script or in the /sw.js or /cached.js bodies
    // below, so a test can search the browser's stores for them.
    static inline const QList<QByteArray> storedValues{"plantLS7f3a", "plantSS7f3a", "plantIDB7f3a", "plantCACHE7f3a",
                                                       "plantSW7f3a", "plantHTTP7f3a"};

    FakeHrServer()
    {
        // Takes every connection waiting in the queue, not just one per signal.
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this]() {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                serve(socket);
        });
        // Port 0 lets the system pick a free port; origin() reads back the one it chose.
        m_server.listen(QHostAddress::LocalHost, 0);
    }

    QUrl origin() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort())); }

    // The network goes away: no new connection is taken, and every request
    // on a connection the browser kept open is cut.
    void goOffline()
    {
        m_offline = true;
        // close() only stops listening. Sockets already accepted stay open, and m_offline makes
        // their next read abort them.
        m_server.close();
    }

private:
    void serve(QTcpSocket *socket)
    {
        socket->setParent(this);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket]() {
            if (m_offline) {
                socket->abort();
                return;
            }
            // Data accumulates per socket until the blank line that ends the headers; a request
            // body is never parsed.
            m_buffers[socket] += socket->readAll();
            const QByteArray &buffer = m_buffers[socket];
            const qsizetype end = buffer.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            // Splitting on \n leaves a trailing \r on each line, which the trimmed() calls remove.
            const QList<QByteArray> lines = buffer.left(end).split('\n');
            const QList<QByteArray> request = lines.value(0).trimmed().split(' ');
            QByteArray cookies;
            for (const QByteArray &line : lines) {
                // Header names are matched case-insensitively; when there are several Cookie
                // lines, the last one wins.
                if (line.toLower().startsWith("cookie:"))
                    cookies = line.mid(7).trimmed();
            }
            respond(socket, request.value(0), request.value(1), cookies);
            // The buffer is dropped once answered, since each connection serves one request.
            m_buffers.remove(socket);
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    bool signedIn(const QByteArray &cookies) const
    {
        // An empty validSession matches no cookie, so clearing it turns every later protected
        // request away.
        return !validSession.isEmpty() && cookies.contains("sid=" + validSession);
    }

    void respond(QTcpSocket *socket, const QByteArray &method, const QByteArray &target, const QByteArray &cookies)
    {
        ++requests;
        const QUrl url(QString::fromUtf8(target));
        const QString path = url.path();
        QByteArray status = "200 OK";
        QByteArray type = "text/html; charset=utf-8";
        QByteArray extra;
        QByteArray body;
        // Employee and my-info pages need the session. The JSON endpoints are guarded separately,
        // with a 401.
        const bool employeePage = path.startsWith(QLatin1String("/employee")) || path.startsWith(QLatin1String("/my-info"));
        if (path == QLatin1String("/login")) {
            body = "<html><body><form method='post' action='/session'><input name='email'>"
                   "<input type='password' name='password'><button>Masuk</button></form></body></html>";
        } else if (path == QLatin1String("/session") && method == "POST") {
            // Any POST to /session signs in, whatever the form held; a GET there falls through to
            // 404.
            status = "303 See Other";
            // Max-Age 2592000 seconds is 30 days (30 × 86400), which makes remember a persistent
            // cookie beside the session cookie.
            extra = "Set-Cookie: sid=" + validSession + "; Path=/; HttpOnly\r\nSet-Cookie: remember=" + rememberValue
                    + "; Path=/; Max-Age=2592000\r\nLocation: /employee/dashboard\r\n";
        } else if (employeePage && !signedIn(cookies)) {
            // This branch comes before the page branches, so a protected page without the cookie
            // redirects to /login instead of showing.
            status = "302 Found";
            extra = "Location: /login\r\n";
        } else if (path == QLatin1String("/employee/dashboard")) {
            body = "<html><body><h1>Dashboard</h1></body></html>";
        } else if (path == QLatin1String("/my-info/time-off")) {
            body = "<html><body><table id='timeOffTakenTable'><thead><tr><th>Kode</th><th>Tanggal</th><th>Catatan</th>"
                   "</tr></thead><tbody><tr><td>CT</td><td>Monday, 3 Mar 2025</td><td>Half Day</td></tr>"
                   "<tr><td>CS</td><td>Selasa, 4 Mar 2025</td><td></td></tr></tbody></table></body></html>";
        } else if (path == QStringLiteral("/employee/view-attendance/%1/detail").arg(employeeID)) {
            // The rows come later, as on the service, where a script fills them.
            body = "<html><body><table><thead><tr><th>Date</th><th>Shift</th><th>Schedule In</th><th>Schedule Out</th>"
                   "<th>Clock In</th><th>Clock Out</th><th>Attendance Code</th><th>Time Off Code</th></tr></thead>"
                   "<tbody id='rows'></tbody></table><script>setTimeout(function () {"
                   "document.getElementById('rows').innerHTML ="
                   "'<tr><td>Mon, 3 Mar 2025</td><td>Office</td><td>08:00</td><td>17:00</td><td>07:58</td>"
                   "<td>17:02</td><td>H</td><td>-</td></tr>"
                   "<tr><td>Selasa, 4 Mar 2025</td><td>Office</td><td>08:00</td><td>17:00</td><td>-</td>"
                   "<td>-</td><td></td><td>CT</td></tr>';}, "
                   + QByteArray::number(tableDelayMs) + ");</script></body></html>";
        } else if (path == QLatin1String("/storage")) {
            // window.__planted turns true once every value is stored.
            body = "<html><body><script src='/cached.js'></script><script>\n"
                   "var steps = 0; function done() { if (++steps === 3) { window.__planted = true; } }\n"
                   "function failed(e) { window.__error = String(e); }\n"
                   "localStorage.setItem('plant', 'plantLS7f3a');\n"
                   "sessionStorage.setItem('plant', 'plantSS7f3a');\n"
                   "var open = indexedDB.open('lumio', 1);\n"
                   "open.onupgradeneeded = function () { open.result.createObjectStore('s'); };\n"
                   "open.onerror = failed;\n"
                   "open.onsuccess = function () { var tx = open.result.transaction('s', 'readwrite');\n"
                   "  tx.objectStore('s').put('plantIDB7f3a', 'k'); tx.oncomplete = done; };\n"
                   "caches.open('lumio').then(function (c) { return c.put('/cache-entry', new Response('plantCACHE7f3a')); })"
                   ".then(done, failed);\n"
                   "navigator.serviceWorker.register('/sw.js').then(function () { return navigator.serviceWorker.ready; })"
                   ".then(done, failed);\n"
                   "</script></body></html>";
        } else if (path == QLatin1String("/sw.js")) {
            // Registered as the service worker by the /storage page. done() there counts this
            // registration becoming ready, the IndexedDB transaction and the cache put, so
            // __planted turns true only after all three; the two web storages are set
            // synchronously before them.
            type = "text/javascript";
            body = "self.planted = 'plantSW7f3a'; self.addEventListener('fetch', function () {});";
        } else if (path == QLatin1String("/cached.js")) {
            type = "text/javascript";
            // max-age 86400 (one day) lets the browser keep this script, loaded by /storage, in
            // its HTTP cache.
            extra = "Cache-Control: public, max-age=86400\r\n";
            body = "window.httpCached = 'plantHTTP7f3a';";
        } else if (path == QLatin1String("/api/web/identity") || path == QLatin1String("/api/web/dashboard/time-off-balance")) {
            type = "application/json";
            // Without the session, the JSON endpoints answer 401 with a JSON body rather than
            // redirecting.
            if (!signedIn(cookies)) {
                status = "401 Unauthorized";
                body = R"({"message":"Unauthenticated"})";
            } else if (path.endsWith(QLatin1String("identity"))) {
                body = R"({"data":{"id":57,"company_name":"PT Contoh Sejahtera"}})";
            } else {
                body = R"({"data":[{"policy_id":12,"policy_name":"Cuti Tahunan","balance":"7.5","total":12}]})";
            }
        } else {
            status = "404 Not Found";
            body = "<html><body>Tidak ada</body></html>";
        }
        // Content-Length is the body size, and each extra header already ends in CRLF, so the
        // response needs only the one blank line before the body.
        QByteArray response = "HTTP/1.1 " + status + "\r\nContent-Type: " + type + "\r\nContent-Length: "
                              + QByteArray::number(body.size()) + "\r\nConnection: close\r\n" + extra + "\r\n" + body;
        socket->write(response);
        // disconnectFromHost() waits until the written bytes are sent before closing; the
        // disconnected signal then deletes the socket.
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    bool m_offline = false;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

} // namespace Lumio::Test
