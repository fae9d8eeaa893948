#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <variant>

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <QCoro/QCoroTask>

#include "Attendance/TalentaConfig.h"
#include "Attendance/TalentaData.h"
#include "Attendance/TalentaSessionVault.h"
#include "Attendance/TalentaSyncLog.h"
#include "Attendance/TalentaWeb.h"

namespace Lumio {

class Clock;
class FileOps;
class SecretStore;

// How long the connector waits for the HR pages. Fixed in the program;
// tests shorten them.
struct TalentaTimings
{
    std::chrono::milliseconds pageTimeout{60000};
    std::chrono::milliseconds settle{700};
    std::chrono::milliseconds pass{500};
    int passes = 40;
    std::chrono::milliseconds tableRetry{1000};
    int timeOffAttempts = 15;
    int attendanceAttempts = 30;
    std::chrono::milliseconds loginDelay{800};
    std::chrono::milliseconds scriptTimeout{10000};
    std::chrono::milliseconds fetchPoll{100};
};

// The read-only link to the HR web service. The user signs in in a window
// of the browser profile; a hidden page of the same profile reads identity,
// leave balances, time off and the attendance log into the snapshot, kept in
// "talenta.json". The session cookies are copied to the secret store and put
// back at the next start. Reports through its state and its own sync log,
// never through alerts. Lives on the main thread.
class TalentaConnector : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TalentaConnector)

public:
    enum class State { syncing, failed, notConnected, connected, needsLogin };

    static inline const QString fileName = QStringLiteral("talenta.json");
    static inline const QString logFileName = QStringLiteral("talenta-sync.log");
    // Years of attendance days take a few megabytes; a larger file is no
    // snapshot of ours.
    static constexpr qint64 maxFileBytes = 32 << 20;

    // Reads the snapshot file of directory; an unreadable one is left alone
    // and the connector starts empty.
    TalentaConnector(QString directory, SecretStore &secrets, const Clock &clock, FileOps &fileOps,
                     TalentaConfig config = TalentaConfig::deployment(), QObject *parent = nullptr);
    ~TalentaConnector() override;

    // The browser side; without one, the connector can read nothing.
    void setWeb(TalentaWeb *web);
    // Why there is no browser for the HR service in this run (empty when
    // there is one); connecting and syncing are then unavailable.
    void setWebUnavailable(const QString &reason) { m_webUnavailable = reason; }
    const QString &webUnavailableReason() const { return m_webUnavailable; }
    TalentaWeb *web() const { return m_web; }
    void setTimings(const TalentaTimings &timings) { m_timings = timings; }

    const TalentaSnapshot &snapshot() const { return m_snapshot; }
    State state() const { return m_state; }
    // The step of a sync, the reason of a failure, or the state in words.
    QString stateText() const;
    bool isSyncing() const { return m_running; }
    const TalentaConfig &config() const { return m_config; }
    QString filePath() const;
    QString logPath() const { return m_log.path(); }

    // Puts the stored session back into the profile, once per process and
    // only after a first connection.
    QCoro::Task<> restoreSession();
    // Syncs when the user connected once, no new sign-in is pending and the
    // data is at least maxAgeSeconds old.
    void syncIfStale(qint64 maxAgeSeconds);
    // Starts a sync run unless one runs.
    void sync();
    void showLogin();
    // Forgets the connection: cookies and cache of the profile, the stored
    // session, the snapshot and its file. A running sync is cancelled and
    // saves nothing.
    void disconnect();

Q_SIGNALS:
    void stateChanged();
    void snapshotChanged();
    // After every successful sync and every disconnect.
    void synced();
    // A sync found the sign-in form; once per expiry.
    void loginNeeded();

private:
    struct Ready {};
    struct LoginForm {};
    struct Unrecognized { QString location; };
    struct Cancelled {};
    using PageResult = std::variant<Ready, LoginForm, Unrecognized, Cancelled>;
    using Rows = QList<QStringList>;
    struct Cancel {};

    void setState(State state, const QString &text = {});
    void onLoginPageFinished(const QUrl &url);
    QCoro::Task<> afterLogin();
    bool save();
    void persistSession();
    QString location(const QUrl &url) const;

    QCoro::Task<> runSync();
    QCoro::Task<PageResult> open(TalentaWebPage &page, const QUrl &url, quint64 generation);
    QCoro::Task<QVariant> script(TalentaWebPage &page, const QString &source, TalentaWebPage::World world);
    QCoro::Task<Result<QByteArray>> fetchText(TalentaWebPage &page, const QString &path, quint64 generation);
    QCoro::Task<std::optional<Rows>> readTimeOffTaken(TalentaWebPage &page, quint64 generation);
    QCoro::Task<Result<std::pair<QStringList, Rows>>> readAttendanceTable(TalentaWebPage &page, quint64 generation);
    void finishWithoutSession(const PageResult &result);
    bool cancelled(const QPointer<TalentaConnector> &self, quint64 generation) const;

    QString m_directory;
    SecretStore &m_secrets;
    const Clock &m_clock;
    FileOps &m_fileOps;
    TalentaConfig m_config;
    TalentaTimings m_timings;
    QPointer<TalentaWeb> m_web;
    QString m_webUnavailable;
    TalentaSnapshot m_snapshot;
    State m_state = State::notConnected;
    QString m_stateText;
    bool m_loginNoticeSent = false;
    bool m_restored = false;
    bool m_running = false;
    // Raised by a disconnect; a run started under an older one saves nothing.
    quint64 m_generation = 0;
    TalentaSessionVault m_vault;
    TalentaSyncLog m_log;
};

} // namespace Lumio
