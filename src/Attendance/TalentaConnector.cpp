#include "Attendance/TalentaConnector.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QSet>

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

TalentaConnector::~TalentaConnector() = default;

void TalentaConnector::setWeb(TalentaWeb *web)
{
    if (m_web)
        QObject::disconnect(m_web, nullptr, this, nullptr);
    m_web = web;
    if (m_web)
        connect(m_web, &TalentaWeb::loginPageFinished, this, &TalentaConnector::onLoginPageFinished);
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
    if (m_restored || !m_snapshot.employeeID || !m_web)
        co_return;
    m_restored = true;
    const QList<QNetworkCookie> stored = m_vault.load(m_clock.now());
    if (stored.isEmpty())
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
    m_log.write();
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
    if (m_web)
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
    m_log.write();
    sync();
}

void TalentaConnector::disconnect()
{
    // A run under the old generation stops at its next step and saves nothing.
    ++m_generation;
    if (m_running) {
        m_running = false;
        m_log.append(QStringLiteral("BERHENTI: koneksi Talenta diputus, hasil sinkron dibuang"));
        m_log.write();
    }
    if (m_web) {
        m_web->closeLogin();
        m_web->clearSiteData();
    }
    m_vault.remove();
    m_snapshot = TalentaSnapshot();
    Q_EMIT snapshotChanged();
    QFile::remove(filePath());
    setState(State::notConnected);
    Q_EMIT synced();
}

bool TalentaConnector::save()
{
    if (auto made = m_fileOps.makePath(m_directory, FileOps::ownerOnlyFolder()); !made)
        qCWarning(lcAttendance) << "data folder:" << made.error().detail;
    const auto written = m_fileOps.writeAtomically(filePath(), m_snapshot.toJson(), FileKind::personal);
    if (!written)
        qCWarning(lcAttendance) << "HR snapshot not saved:" << written.error().detail;
    return written.hasValue();
}

void TalentaConnector::persistSession()
{
    if (!m_web)
        return;
    const auto outcome = m_vault.save(m_web->cookies(), m_clock.now());
    if (outcome.cookies > 0 && !outcome.stored) {
        m_log.append(QStringLiteral("Sesi gagal disimpan ke Secret Service (") + QString::number(outcome.cookies)
                     + QStringLiteral(" cookie sesi)"));
    } else {
        m_log.append(QStringLiteral("Sesi disimpan ke Secret Service: ") + QString::number(outcome.cookies)
                     + QStringLiteral(" cookie sesi"));
    }
}

QString TalentaConnector::location(const QUrl &url) const
{
    if (url.isEmpty())
        return QStringLiteral("-");
    return (url.host().isEmpty() ? QStringLiteral("-") : url.host()) + url.path();
}

} // namespace Lumio
