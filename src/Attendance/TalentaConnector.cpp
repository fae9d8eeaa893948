#include "Attendance/TalentaConnector.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QSet>

#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTimer>

#include "Platform/Clock.h"
#include "Platform/FileOps.h"
#include "Platform/SecretStore.h"

Q_DECLARE_LOGGING_CATEGORY(lcAttendance)

namespace Lumio {

TalentaConnector::TalentaConnector(QString directory, SecretStore &secrets, const Clock &clock, FileOps &fileOps,
                                   TalentaConfig config, QObject *parent)
    : QObject(parent)
    , m_directory(std::move(directory))
    , m_secrets(secrets)
    , m_clock(clock)
    , m_fileOps(fileOps)
    , m_config(std::move(config))
    , m_vault(secrets, m_config)
    , m_log(QDir(m_directory).filePath(logFileName), fileOps)
{
    m_writes.setMaxThreadCount(1);
    // Only a regular file within the bound is read: a FIFO or a link to a
    // device in its place is left alone, like a damaged file.
    const auto data = m_fileOps.readFile(filePath(), maxFileBytes);
    if (!data) {
        if (data.error().code != ErrorCode::NotFound)
            qCWarning(lcAttendance) << "HR snapshot file not read:" << data.error().detail;
        return;
    }
    auto read = TalentaSnapshot::fromJson(*data);
    if (!read) {
        qCWarning(lcAttendance) << "HR snapshot file not read:" << read.error().detail;
        return;
    }
    m_snapshot = std::move(read.value());
    m_state = m_snapshot.employeeID ? State::connected : State::notConnected;
}

TalentaConnector::~TalentaConnector()
{
    // The browser's pages go before the connector's state does; what is
    // still to be written is written.
    m_ownedWeb.reset();
    m_writes.waitForDone();
}

void TalentaConnector::waitForWrites()
{
    m_writes.waitForDone();
}

void TalentaConnector::inBackground(std::function<void()> work)
{
    m_writes.start(std::move(work));
}

void TalentaConnector::setWeb(TalentaWeb *web)
{
    if (m_web)
        QObject::disconnect(m_web, nullptr, this, nullptr);
    if (m_ownedWeb.get() != web)
        m_ownedWeb.reset();
    m_web = web;
    if (m_web)
        connect(m_web, &TalentaWeb::loginPageFinished, this, &TalentaConnector::onLoginPageFinished);
}

void TalentaConnector::setWebFactory(WebFactory factory)
{
    m_webFactory = std::move(factory);
}

TalentaWeb *TalentaConnector::ensureWeb()
{
    if (m_web || !m_webFactory)
        return m_web;
    auto made = m_webFactory();
    if (!made)
        return nullptr;
    qCDebug(lcAttendance) << "HR browser started";
    TalentaWeb *web = made.get();
    setWeb(web);
    m_ownedWeb = std::move(made);
    return m_web;
}

QString TalentaConnector::filePath() const
{
    return QDir(m_directory).filePath(fileName);
}

QString TalentaConnector::stateText() const
{
    switch (m_state) {
    case State::syncing:
    case State::failed:
        return m_stateText;
    case State::notConnected:
        return QStringLiteral("Belum terhubung");
    case State::connected:
        return QStringLiteral("Terhubung");
    case State::needsLogin:
        return QStringLiteral("Sesi Talenta berakhir, login ulang");
    }
    return {};
}

void TalentaConnector::setState(State state, const QString &text)
{
    if (m_state == state && m_stateText == text)
        return;
    m_state = state;
    m_stateText = text;
    Q_EMIT stateChanged();
}

QCoro::Task<> TalentaConnector::restoreSession()
{
    if (m_restored || !m_snapshot.employeeID || (!m_web && !m_webFactory))
        co_return;
    m_restored = true;
    // Read after every write asked for before, off the main thread: the
    // Secret Service answers over D-Bus.
    QPointer<TalentaConnector> self(this);
    const QDateTime now = m_clock.now();
    // The job and its future are named locals: a lambda built inside the
    // co_await expression has its captures destroyed twice by GCC 12.
    const auto load = [this, now]() { return m_vault.load(now); };
    QFuture<QList<QNetworkCookie>> loading = QtConcurrent::run(&m_writes, load);
    const QList<QNetworkCookie> stored = co_await loading;
    // Without a stored session no browser starts for it.
    if (!self || stored.isEmpty() || !ensureWeb())
        co_return;
    QSet<QString> present;
    for (const QNetworkCookie &cookie : m_web->cookies()) {
        if (m_config.belongs(cookie.domain()))
            present.insert(cookie.domain() + QLatin1Char('|') + QString::fromUtf8(cookie.name()));
    }
    int installed = 0;
    for (const QNetworkCookie &cookie : stored) {
        if (present.contains(cookie.domain() + QLatin1Char('|') + QString::fromUtf8(cookie.name())))
            continue;
        m_web->setCookie(cookie);
        ++installed;
    }
    m_log.start(QStringLiteral("Aplikasi dibuka · sesi dipulihkan dari Secret Service: ") + QString::number(installed)
                    + QStringLiteral(" cookie"),
                m_clock.now());
    writeLog();
}

void TalentaConnector::syncIfStale(qint64 maxAgeSeconds)
{
    if (!m_snapshot.employeeID || m_state == State::needsLogin)
        return;
    if (m_snapshot.syncedAt && m_snapshot.syncedAt->secsTo(m_clock.now()) < maxAgeSeconds)
        return;
    sync();
}

void TalentaConnector::showLogin()
{
    if (ensureWeb())
        openLogin();
}

QCoro::Task<> TalentaConnector::openLogin()
{
    // A stored session goes in first, so that a valid one needs no sign-in.
    QPointer<TalentaConnector> self(this);
    co_await restoreSession();
    if (self && m_web)
        m_web->showLogin(m_config.dashboardURL());
}

void TalentaConnector::onLoginPageFinished(const QUrl &url)
{
    if (m_config.isLoggedIn(url))
        afterLogin();
}

QCoro::Task<> TalentaConnector::afterLogin()
{
    QPointer<TalentaConnector> self(this);
    co_await QCoro::sleepFor(m_timings.loginDelay);
    if (!self)
        co_return;
    if (m_web)
        m_web->closeLogin();
    setState(State::connected);
    m_loginNoticeSent = false;
    m_log.start(QStringLiteral("Login oleh pengguna di jendela Talenta"), m_clock.now());
    writeLog();
    sync();
}

void TalentaConnector::disconnect()
{
    // A run under the old generation stops at its next step and saves nothing.
    ++m_generation;
    if (m_running) {
        m_running = false;
        m_log.append(QStringLiteral("BERHENTI: koneksi Talenta diputus, hasil sinkron dibuang"));
        writeLog();
    }
    if (m_web) {
        m_web->closeLogin();
        m_web->clearSiteData();
    }
    // The browser of the factory ends with its pages and all they stored
    // (local and session storage, databases, service workers, caches); the
    // next connection starts a fresh one.
    if (m_ownedWeb) {
        QObject::disconnect(m_ownedWeb.get(), nullptr, this, nullptr);
        m_web = nullptr;
        m_ownedWeb.release()->deleteLater();
        qCDebug(lcAttendance) << "HR browser ended";
    }
    // After any save still to be written, which would bring them back.
    inBackground([this, path = filePath()]() {
        m_vault.remove();
        QFile::remove(path);
    });
    m_snapshot = TalentaSnapshot();
    Q_EMIT snapshotChanged();
    setState(State::notConnected);
    Q_EMIT synced();
}

void TalentaConnector::save()
{
    inBackground([&fileOps = m_fileOps, directory = m_directory, path = filePath(), bytes = m_snapshot.toJson()]() {
        if (auto made = fileOps.makePath(directory, FileOps::ownerOnlyFolder()); !made)
            qCWarning(lcAttendance) << "data folder:" << made.error().detail;
        if (auto written = fileOps.writeAtomically(path, bytes, FileKind::personal); !written)
            qCWarning(lcAttendance) << "HR snapshot not saved:" << written.error().detail;
    });
}

void TalentaConnector::writeLog()
{
    if (m_log.lines().isEmpty())
        return;
    inBackground([log = m_log]() mutable { log.write(); });
    m_log.clear();
}

void TalentaConnector::persistSessionAndWriteLog()
{
    if (!m_web) {
        writeLog();
        return;
    }
    inBackground([this, log = m_log, cookies = m_web->cookies(), now = m_clock.now()]() mutable {
        const auto outcome = m_vault.save(cookies, now);
        if (outcome.cookies > 0 && !outcome.stored) {
            log.append(QStringLiteral("Sesi gagal disimpan ke Secret Service (") + QString::number(outcome.cookies)
                       + QStringLiteral(" cookie sesi)"));
        } else {
            log.append(QStringLiteral("Sesi disimpan ke Secret Service: ") + QString::number(outcome.cookies)
                       + QStringLiteral(" cookie sesi"));
        }
        log.write();
    });
    m_log.clear();
}

QString TalentaConnector::location(const QUrl &url) const
{
    if (url.isEmpty())
        return QStringLiteral("-");
    return (url.host().isEmpty() ? QStringLiteral("-") : url.host()) + url.path();
}

} // namespace Lumio
