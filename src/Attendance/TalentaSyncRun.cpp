// One sync run: a hidden page of the HR profile opens the dashboard, fetches
// identity and balances from inside it, reads the time-off and attendance
// tables, and merges what it read into the snapshot. Reads only.
#include "Attendance/TalentaConnector.h"

#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>

#include "Attendance/TalentaParser.h"
#include "Utils/SignalWait.h"
#include "Platform/Clock.h"
#include "Platform/SecretStore.h"

Q_DECLARE_LOGGING_CATEGORY(lcAttendance)

namespace Lumio {

namespace {

// Compared with the answer's QString size, so it limits UTF-16 units, not bytes.
constexpr qsizetype maxDocumentBytes = 4 * 1024 * 1024;

// Said when a page does not open or a fetch from it gets no answer.
const QString unreachable =
    QStringLiteral("Talenta tidak dapat dihubungi. Periksa koneksi internet Anda. Data lama tetap dipakai.");

// Evaluates to true when the current document has a password field; open counts such sightings to
// recognise the login form.
const QString passwordProbe = QStringLiteral("!!document.querySelector('input[type=password]')");

// Runs in the page's own world so that it sees the page's table plug-in.
const QString timeOffScript = QStringLiteral(R"JS((function () {
  function clean(v) { if (v === null || v === undefined) { return ''; } return String(v).replace(/<[^>]+>/g, '').trim(); }
  try {
    if (window.jQuery && jQuery.fn && jQuery.fn.dataTable && jQuery.fn.dataTable.isDataTable('#timeOffTakenTable')) {
      return jQuery('#timeOffTakenTable').DataTable().rows().data().toArray().map(function (r) {
        return (Array.isArray(r) ? r : Object.values(r)).map(clean);
      });
    }
  } catch (e) {}
  var t = document.querySelector('#timeOffTakenTable');
  if (!t) { return null; }
  return Array.from(t.querySelectorAll('tbody tr')).map(function (tr) {
    return Array.from(tr.cells).map(function (c) { return c.innerText.trim(); });
  });
})())JS");

// Takes the first table whose headers name a clock-in column, or that has at least eight headers
// beginning with a date column, and whose first body row has at least one cell fewer than there
// are headers. Answers null when no table qualifies, and {scriptError} when walking the DOM
// throws.
const QString attendanceScript = QStringLiteral(R"JS((function () {
  try {
    var tables = document.querySelectorAll('table');
    for (var i = 0; i < tables.length; ++i) {
      var t = tables[i];
      var headers = Array.from(t.querySelectorAll('thead th')).map(function (th) { return th.innerText.trim(); });
      var lower = headers.map(function (h) { return h.toLowerCase(); });
      var isLog = lower.some(function (h) { return h === 'clock in' || h === 'jam masuk' || h === 'absen masuk'; })
        || (headers.length >= 8 && (lower[0] === 'date' || lower[0] === 'tanggal'));
      if (!isLog) { continue; }
      var rows = Array.from(t.querySelectorAll('tbody tr')).map(function (tr) {
        return Array.from(tr.cells).map(function (c) { return c.innerText.trim(); });
      });
      if (rows.length >= 1 && rows[0].length >= headers.length - 1) { return {headers: headers, rows: rows}; }
    }
    return null;
  } catch (e) { return {scriptError: String(e)}; }
})())JS");

// runJavaScript does not wait for promises: the fetch leaves its answer in a
// box of the page, which is polled.
QString fetchStartScript(const QString &path, const QString &box)
{
    // The path is JSON-encoded inside a one-element array and the brackets are cut off. What is
    // left is a quoted JavaScript string literal, with quotes and backslashes escaped.
    const QString quotedPath = QString::fromUtf8(QJsonDocument(QJsonArray{path}).toJson(QJsonDocument::Compact));
    // The script starts the fetch and returns at once. The box under key k stays done:false until
    // the promise settles. It then holds the text, or "HTTP " plus the status for a non-OK answer,
    // or an error for a rejected fetch. The box name is pasted in single quotes as it is, so it
    // must be plain text; fetchText passes "f" plus a counter.
    return QStringLiteral(R"JS((function (p, k) {
  window.__lumioFetch = window.__lumioFetch || {};
  var box = {done: false};
  window.__lumioFetch[k] = box;
  fetch(p, {credentials: 'same-origin', headers: {'Accept': 'application/json'}})
    .then(function (r) { return r.ok ? r.text() : 'HTTP ' + r.status; })
    .then(function (t) { box.value = t; box.done = true; }, function (e) { box.error = String(e); box.done = true; });
  return true;
}))JS") + QStringLiteral("(") + quotedPath.mid(1, quotedPath.size() - 2) + QStringLiteral(", '") + box
           + QStringLiteral("')");
}

// Answers null while the box is missing or unsettled. Once the box is done it is deleted, so each
// answer is handed over at most once, as {error} or {value}.
QString fetchPollScript(const QString &box)
{
    return QStringLiteral(R"JS((function (k) {
  var b = (window.__lumioFetch || {})[k];
  if (!b || !b.done) { return null; }
  delete window.__lumioFetch[k];
  return b.error !== undefined ? {error: b.error} : {value: b.value};
}))JS") + QStringLiteral("('") + box + QStringLiteral("')");
}

// Accepts a string list, or a list in which every cell is a string; one non-string cell, or any
// other variant type, gives nullopt.
std::optional<QStringList> textRow(const QVariant &value)
{
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList();
    if (value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QStringList row;
    for (const QVariant &cell : value.toList()) {
        if (cell.typeId() != QMetaType::QString)
            return std::nullopt;
        row.append(cell.toString());
    }
    return row;
}

// The whole answer is rejected when it is not a list, holds more than maxRows rows, or has any row
// that textRow refuses; an empty list gives empty Rows.
std::optional<QList<QStringList>> textRows(const QVariant &value)
{
    if (value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    const QVariantList list = value.toList();
    if (list.size() > TalentaParser::maxRows)
        return std::nullopt;
    QList<QStringList> rows;
    for (const QVariant &element : list) {
        auto row = textRow(element);
        if (!row)
            return std::nullopt;
        rows.append(*row);
    }
    return rows;
}

} // namespace

// A run captures m_generation when it starts. It counts as cancelled once the connector is
// destroyed or that counter differs, and callers test this after their waits.
bool TalentaConnector::cancelled(const QPointer<TalentaConnector> &self, quint64 generation)
{
    return !self || self->m_generation != generation;
}

// m_running is set before runSync starts, so a call during a run returns at once; finish in
// runSync clears the flag again.
void TalentaConnector::sync()
{
    if (m_running || !ensureWeb())
        return;
    m_running = true;
    runSync();
}

// Waits at most scriptTimeout. A timeout, a cancelled future and a future without a result all
// come back as a null QVariant, which callers read as no answer.
QCoro::Task<QVariant> TalentaConnector::script(TalentaWebPage &page, const QString &source,
                                               TalentaWebPage::World world)
{
    QFutureWatcher<QVariant> watcher;
    const QFuture<QVariant> future = page.runScript(source, world);
    watcher.setFuture(future);
    // A script that never answers counts as no answer.
    if (!future.isFinished()) {
        const bool finished = co_await signalWithin(&watcher, &QFutureWatcherBase::finished, m_timings.scriptTimeout);
        if (!finished)
            co_return QVariant();
    }
    if (future.isCanceled() || future.resultCount() == 0)
        co_return QVariant();
    co_return future.result();
}

// Loads url, then checks the page once per pass interval until one of these happens. It returns
// Ready when the page stays on an employee page of the web host, and LoginForm on the fourth
// consecutive sighting of a password field on an idle page. It returns Unreachable when loading
// failed. When the pass limit runs out, isLoggedIn chooses between Ready and Unrecognized with the
// last location seen.
QCoro::Task<TalentaConnector::PageResult> TalentaConnector::open(TalentaWebPage &page, const QUrl &url,
                                                                 quint64 generation)
{
    QPointer<TalentaConnector> self(this);
    QPointer<TalentaWebPage> alive(&page);
    QElapsedTimer elapsed;
    elapsed.start();
    page.load(url);
    // The wait's own result is unused: a page that does not finish loading in time still goes
    // through the checks below.
    co_await signalWithin(&page, &TalentaWebPage::loadFinished, m_timings.pageTimeout);
    qCDebug(lcAttendance) << "page loaded after" << elapsed.elapsed() << "ms";
    QString last;
    int sightings = 0;
    for (int passes = 0;;) {
        if (cancelled(self, generation) || !alive)
            co_return Cancelled{};
        if (!page.isLoading() && page.isUnreachable())
            co_return Unreachable{};
        const QUrl current = page.url();
        const QString here = location(current);
        // Each new location is logged once, so a redirect chain shows up as a list of arrows
        // without repeats.
        if (here != last) {
            m_log.append(QStringLiteral("  → ") + here);
            last = here;
        }
        if (current.host() == m_config.webHost() && TalentaConfig::isEmployeePage(current.path())
            && !page.isLoading()) {
            // The URL is checked again after a settle interval, so a page that redirects right
            // after loading is not taken as ready.
            co_await QCoro::sleepFor(m_timings.settle);
            if (cancelled(self, generation) || !alive)
                co_return Cancelled{};
            const QUrl settled = page.url();
            if (settled.host() == m_config.webHost() && TalentaConfig::isEmployeePage(settled.path())) {
                qCDebug(lcAttendance) << "page ready after" << elapsed.elapsed() << "ms," << passes << "passes";
                co_return Ready{};
            }
        }
        if (!page.isLoading()) {
            const QVariant answer = co_await script(page, passwordProbe, TalentaWebPage::World::isolated);
            if (cancelled(self, generation) || !alive)
                co_return Cancelled{};
            // Only a boolean true counts as a sighting; a null answer from a timed-out probe
            // resets the count just as false does.
            if (answer.typeId() == QMetaType::Bool && answer.toBool()) {
                if (sightings >= 3)
                    co_return LoginForm{};
                ++sightings;
            } else {
                sightings = 0;
            }
        }
        // Loading between probes restarts the count, so only an unbroken series of sightings on a
        // finished page leads to LoginForm.
        if (page.isLoading())
            sightings = 0;
        co_await QCoro::sleepFor(m_timings.pass);
        if (cancelled(self, generation) || !alive)
            co_return Cancelled{};
        // With passes set to 20, for example, the loop gives up after 20 pass intervals, plus the
        // time that the probes and settle waits took.
        if (++passes >= m_timings.passes) {
            if (m_config.isLoggedIn(page.url()))
                co_return Ready{};
            co_return Unrecognized{last};
        }
    }
}

// The fetch runs from inside the page, so the request carries the page's own session. The box is
// then polled once every fetchPoll until an answer comes or pageTimeout passes. A rejected fetch
// gives a Network error. An empty, oversized, non-object or missing answer gives formatChanged.
// Cancellation gives code Cancelled with no message.
QCoro::Task<Result<QByteArray>> TalentaConnector::fetchText(TalentaWebPage &page, const QString &path,
                                                            quint64 generation)
{
    QPointer<TalentaConnector> self(this);
    const auto unexpected = [&path](const QString &what) {
        return TalentaParser::formatChanged(path + QStringLiteral(": ") + what);
    };
    // A counter shared by every connector and every run, so each fetch in the process gets a box
    // name of its own.
    static quint64 fetches = 0;
    const QString box = QStringLiteral("f") + QString::number(++fetches);
    // The start script's answer is ignored: if the script did not run, the polls find no box until
    // the deadline.
    co_await script(page, fetchStartScript(path, box), TalentaWebPage::World::isolated);
    if (cancelled(self, generation))
        co_return makeError(ErrorCode::Cancelled, QString());
    const auto deadline = std::chrono::steady_clock::now() + m_timings.pageTimeout;
    while (true) {
        if (cancelled(self, generation))
            co_return makeError(ErrorCode::Cancelled, QString());
        const QVariant answer = co_await script(page, fetchPollScript(box), TalentaWebPage::World::isolated);
        if (cancelled(self, generation))
            co_return makeError(ErrorCode::Cancelled, QString());
        // A null answer means the box has not settled yet, or the poll timed out, and polling goes
        // on.
        if (answer.typeId() == QMetaType::QVariantMap) {
            const QVariantMap map = answer.toMap();
            if (map.contains(QStringLiteral("error"))) {
                co_return makeError(ErrorCode::Network, unreachable,
                                    path + QStringLiteral(": ") + map.value(QStringLiteral("error")).toString());
            }
            const QVariant value = map.value(QStringLiteral("value"));
            if (value.typeId() != QMetaType::QString)
                co_return unexpected(QStringLiteral("kosong"));
            const QString text = value.toString();
            if (text.size() > maxDocumentBytes)
                co_return unexpected(QStringLiteral("terlalu besar"));
            // An answer that is no JSON object, such as "HTTP 401" from the start script or an
            // HTML page, is reported with its first 40 characters as detail.
            if (!text.startsWith(QLatin1Char('{')))
                co_return unexpected(text.left(40));
            co_return text.toUtf8();
        }
        // The deadline counts from after the start script, so polling lasts about pageTimeout plus
        // the time of the last poll script.
        if (std::chrono::steady_clock::now() >= deadline)
            co_return unexpected(QStringLiteral("kosong"));
        co_await QCoro::sleepFor(m_timings.fetchPoll);
    }
}

// Makes up to timeOffAttempts tries, waiting tableRetry before each, and returns the first
// non-empty row list. If some try found a readable but empty list, empty Rows is returned. If no
// try gave a readable list, nullopt is returned, and the run treats the history as unread.
QCoro::Task<std::optional<TalentaConnector::Rows>> TalentaConnector::readTimeOffTaken(TalentaWebPage &page,
                                                                                      quint64 generation)
{
    QPointer<TalentaConnector> self(this);
    std::optional<Rows> empty;
    for (int attempt = 0; attempt < m_timings.timeOffAttempts; ++attempt) {
        co_await QCoro::sleepFor(m_timings.tableRetry);
        if (cancelled(self, generation))
            co_return std::nullopt;
        const QVariant answer = co_await script(page, timeOffScript, TalentaWebPage::World::page);
        if (cancelled(self, generation))
            co_return std::nullopt;
        auto rows = textRows(answer);
        if (rows && !rows->isEmpty())
            co_return rows;
        if (rows)
            empty = Rows();
    }
    co_return empty;
}

// Makes up to attendanceAttempts tries, with a tableRetry wait before each. A null answer or
// unreadable headers or rows lead to another try. A script exception ends the read at once with an
// Unknown error. A row list above maxRows ends it with formatChanged.
QCoro::Task<Result<std::pair<QStringList, TalentaConnector::Rows>>>
TalentaConnector::readAttendanceTable(TalentaWebPage &page, quint64 generation)
{
    QPointer<TalentaConnector> self(this);
    for (int attempt = 0; attempt < m_timings.attendanceAttempts; ++attempt) {
        co_await QCoro::sleepFor(m_timings.tableRetry);
        if (cancelled(self, generation))
            co_return makeError(ErrorCode::Cancelled, QString());
        const QVariant answer = co_await script(page, attendanceScript, TalentaWebPage::World::isolated);
        if (cancelled(self, generation))
            co_return makeError(ErrorCode::Cancelled, QString());
        if (answer.typeId() != QMetaType::QVariantMap)
            continue;
        const QVariantMap map = answer.toMap();
        if (map.contains(QStringLiteral("scriptError"))) {
            co_return makeError(ErrorCode::Unknown, QStringLiteral("Halaman Talenta tidak dapat dibaca."),
                                map.value(QStringLiteral("scriptError")).toString().left(200));
        }
        auto headers = textRow(map.value(QStringLiteral("headers")));
        auto rows = textRows(map.value(QStringLiteral("rows")));
        if (headers && rows)
            co_return std::make_pair(*headers, *rows);
        // Only an oversized list ends the read; other malformed answers are tried again.
        if (map.value(QStringLiteral("rows")).toList().size() > TalentaParser::maxRows)
            co_return TalentaParser::formatChanged(QStringLiteral("tabel log terlalu besar"));
    }
    // Reached when no try produced a usable table.
    co_return TalentaParser::formatChanged(QStringLiteral("tabel My attendance log tidak muncul"));
}

// Turns a page result other than Ready into connector state and a log line, then writes the block;
// for Cancelled it does neither.
void TalentaConnector::finishWithoutSession(const PageResult &result)
{
    if (std::holds_alternative<LoginForm>(result)) {
        setState(State::needsLogin);
        m_log.append(QStringLiteral(
            "BERHENTI: formulir login Mekari tampil (sesi habis di server) — sesi tersimpan dihapus"));
        // The server has ended the session, so the stored cookies are deleted and the next start
        // does not restore them.
        inBackground([this]() { m_vault.remove(); });
        // loginNeeded fires at most once until a successful sync clears m_loginNoticeSent, and
        // only when an employee is already known from an earlier sync.
        if (m_snapshot.employeeID && !m_loginNoticeSent) {
            m_loginNoticeSent = true;
            Q_EMIT loginNeeded();
        }
    } else if (const auto *unknown = std::get_if<Unrecognized>(&result)) {
        setState(State::failed,
                 QStringLiteral("Halaman Talenta tidak terbuka (") + unknown->location + QStringLiteral(")."));
        m_log.append(QStringLiteral("BERHENTI: halaman tidak dikenali ") + unknown->location);
    } else if (std::holds_alternative<Unreachable>(result)) {
        setState(State::failed, unreachable);
        m_log.append(QStringLiteral("Gagal: ") + unreachable);
    } else if (std::holds_alternative<Cancelled>(result)) {
        // The disconnect has written the block already.
        return;
    }
    writeLog();
}

// Goes through the steps of one sync in order: it restores the session, opens the dashboard,
// fetches identity and balances, reads the time-off history, and reads the attendance log. Only
// then does it merge the results into the snapshot. Any failure before the merge leaves m_snapshot
// as it was, and each exit passes through finish.
QCoro::Task<> TalentaConnector::runSync()
{
    QPointer<TalentaConnector> self(this);
    // If m_generation changes while this run waits, cancelled reports it, and the run stops
    // without setting state or writing its log block.
    const quint64 generation = m_generation;
    std::unique_ptr<TalentaWebPage> page;
    // Ends the run: the page goes (in a turn of the event loop of its own,
    // its end takes the browser a while), and a new sync may start.
    const auto finish = [&]() {
        // release() keeps the unique_ptr from deleting the page when the coroutine ends;
        // deleteLater owns it from then on.
        if (page)
            page.release()->deleteLater();
        // A run whose generation has moved on leaves m_running as it finds it.
        if (self && self->m_generation == generation)
            m_running = false;
    };

    co_await restoreSession();
    if (cancelled(self, generation) || !m_web) {
        finish();
        co_return;
    }
    // Read before setState overwrites it, so the block title can note that this sync follows an
    // expired session.
    const bool afterExpiry = m_state == State::needsLogin;
    setState(State::syncing, QStringLiteral("Membuka dashboard Talenta…"));
    QString title = QStringLiteral("Sinkron");
    if (afterExpiry)
        title += QStringLiteral(" (setelah sesi berakhir)");
    if (m_snapshot.syncedAt) {
        // Minutes since the last sync, rounded down: 150 seconds gives "terakhir 2 menit lalu".
        title += QStringLiteral(" · terakhir ") + QString::number(m_snapshot.syncedAt->secsTo(m_clock.now()) / 60)
                 + QStringLiteral(" menit lalu");
    }
    m_log.start(title, m_clock.now());
    page = m_web->createPage();

    // A Cancelled error ends the run quietly: no state change, no log line, no write.
    const auto fail = [&](const Error &error) {
        if (error.code == ErrorCode::Cancelled)
            return;
        setState(State::failed, error.message);
        m_log.append(QStringLiteral("Gagal: ") + error.message);
        writeLog();
    };

    PageResult result = co_await open(*page, m_config.dashboardURL(), generation);
    if (!std::holds_alternative<Ready>(result)) {
        if (self)
            finishWithoutSession(result);
        finish();
        co_return;
    }
    setState(State::syncing, QStringLiteral("Membaca identitas & saldo cuti…"));
    const QString identityPath = QStringLiteral("/api/web/identity");
    const auto identityText = co_await fetchText(*page, identityPath, generation);
    if (cancelled(self, generation) || !identityText) {
        // Only a cancelled run passes a Cancelled error, which fail ignores; otherwise the fetch's
        // own error sets the failed state.
        if (self)
            fail(cancelled(self, generation) || identityText ? makeError(ErrorCode::Cancelled, QString()) : identityText.error());
        finish();
        co_return;
    }
    // A failed parse ends the run before any page that needs employeeID is opened.
    const auto identity = TalentaParser::identity(*identityText);
    if (!identity) {
        fail(identity.error());
        finish();
        co_return;
    }
    const QString balancePath = QStringLiteral("/api/web/dashboard/time-off-balance");
    const auto balanceText = co_await fetchText(*page, balancePath, generation);
    if (cancelled(self, generation) || !balanceText) {
        if (self)
            fail(cancelled(self, generation) || balanceText ? makeError(ErrorCode::Cancelled, QString()) : balanceText.error());
        finish();
        co_return;
    }
    const auto balances = TalentaParser::balances(*balanceText);
    if (!balances) {
        fail(balances.error());
        finish();
        co_return;
    }

    setState(State::syncing, QStringLiteral("Membaca riwayat cuti…"));
    std::optional<QList<TalentaTimeOffTaken>> timeOff;
    // A time-off page that does not open, or a table that never reads, is no failure: timeOff
    // stays empty and the stored history is kept.
    result = co_await open(*page, m_config.timeOffURL(identity->employeeID), generation);
    if (std::holds_alternative<Ready>(result)) {
        const auto rows = co_await readTimeOffTaken(*page, generation);
        if (!cancelled(self, generation) && rows)
            timeOff = TalentaParser::timeOffTaken(*rows);
    }
    // Needed here because the time-off steps above can end by cancellation without reporting it.
    if (cancelled(self, generation)) {
        finish();
        co_return;
    }
    if (timeOff) {
        m_log.append(QStringLiteral("Cuti terpakai terbaca: ") + QString::number(timeOff->size())
                     + QStringLiteral(" hari"));
    } else {
        m_log.append(QStringLiteral("Riwayat cuti tidak terbaca (data lama dipakai)"));
    }

    setState(State::syncing, QStringLiteral("Membaca My attendance log…"));
    // Unlike the time-off page, the log page must open; any other result ends the run through
    // finishWithoutSession.
    result = co_await open(*page, m_config.logURL(identity->employeeID), generation);
    if (!std::holds_alternative<Ready>(result)) {
        if (self)
            finishWithoutSession(result);
        finish();
        co_return;
    }
    QElapsedTimer reading;
    reading.start();
    const auto table = co_await readAttendanceTable(*page, generation);
    qCDebug(lcAttendance) << "attendance table read after" << reading.elapsed() << "ms";
    if (cancelled(self, generation) || !table) {
        if (self)
            fail(cancelled(self, generation) || table ? makeError(ErrorCode::Cancelled, QString()) : table.error());
        finish();
        co_return;
    }
    // A table that attendanceRows rejects ends the run with m_snapshot unchanged.
    const auto days = TalentaParser::attendanceRows(table->first, table->second);
    if (!days) {
        fail(days.error());
        finish();
        co_return;
    }

    // Merged onto the snapshot as it stands now, after the last wait.
    TalentaSnapshot merged = m_snapshot;
    // Identity and balances always replace the stored ones; the time-off history does so only when
    // it was read.
    merged.employeeID = identity->employeeID;
    merged.companyName = identity->companyName;
    merged.balances = *balances;
    const QDateTime now = m_clock.now().toUTC();
    if (timeOff) {
        merged.timeOffTaken = *timeOff;
        merged.timeOffSyncedAt = now;
    }
    // Days are keyed by dayKey, so a day read again replaces its stored entry, and days missing
    // from this page stay.
    for (const TalentaDay &day : *days)
        merged.days.insert(day.dayKey, day);
    merged.syncedAt = now;
    m_snapshot = std::move(merged);
    Q_EMIT snapshotChanged();
    save();

    setState(State::connected);
    // Re-arms the login notice, so the next expiry emits loginNeeded again.
    m_loginNoticeSent = false;
    m_log.append(QStringLiteral("Sinkron OK: ") + QString::number(days->size()) + QStringLiteral(" hari, ")
                 + QString::number(balances->size()) + QStringLiteral(" saldo"));
    // Within this run, the session is stored and the log written only after a complete sync.
    persistSessionAndWriteLog();
    finish();
    // Emitted after finish, so m_running is already false for a handler that starts another sync.
    Q_EMIT synced();
}

} // namespace Lumio
