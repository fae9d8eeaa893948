#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QThreadPool>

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
// back at the next start. The browser is made only when it is needed: when
// the user connects, at start when a session is stored, or when a connected
// user's data is due for a sync. The snapshot file, the log and the secret
// store are written on a thread of the connector's own, in the order asked,
// so that no disk or Secret Service wait holds up the window. Reports
// through its state and its own sync log, never through alerts. Lives on
// the main thread.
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

    using WebFactory = std::function<std::unique_ptr<TalentaWeb>()>;

    // The browser side; without one, the connector can read nothing. A web
    // set here belongs to the caller and lives as long as the connector.
    void setWeb(TalentaWeb *web);
    // Makes the browser at its first use instead; the connector owns it and
    // ends it (with all it holds) at a disconnect.
    void setWebFactory(WebFactory factory);
    // Why there is no browser for the HR service in this run (empty when
    // there is one); connecting and syncing are then unavailable.
    void setWebUnavailable(const QString &reason) { m_webUnavailable = reason; }
    const QString &webUnavailableReason() const { return m_webUnavailable; }
    // The browser, once made.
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
    // only after a first connection; a stored session starts the browser.
    QCoro::Task<> restoreSession();
    // Syncs when the user connected once, no new sign-in is pending and the
    // data is at least maxAgeSeconds old.
    void syncIfStale(qint64 maxAgeSeconds);
    // Starts a sync run unless one runs.
    void sync();
    void showLogin();
    // Forgets the connection: the browser with everything its pages stored
    // (a browser of the factory ends; one set from outside has its cookies
    // and cache cleared), the stored session, the snapshot and its file. A
    // running sync is cancelled and saves nothing.
    void disconnect();

    // Waits until every write asked for so far (snapshot, log, session) is
    // done: when quitting, and in tests.
    void waitForWrites();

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
    // The page did not open: the HR server could not be reached.
    struct Unreachable {};
    struct Cancelled {};
    using PageResult = std::variant<Ready, LoginForm, Unrecognized, Unreachable, Cancelled>;
    using Rows = QList<QStringList>;
    struct Cancel {};

    // The browser, made now if a factory can; nothing when there is none.
    TalentaWeb *ensureWeb();
    void setState(State state, const QString &text = {});
    void onLoginPageFinished(const QUrl &url);
    QCoro::Task<> afterLogin();
    QCoro::Task<> openLogin();
    // Runs work on the writer thread after every write asked for before.
    void inBackground(std::function<void()> work);
    void save();
    // Writes the log block started last.
    void writeLog();
    // Stores the session cookies, then writes the log block with a line
    // saying how that went.
    void persistSessionAndWriteLog();
    QString location(const QUrl &url) const;

    QCoro::Task<> runSync();
    QCoro::Task<PageResult> open(TalentaWebPage &page, const QUrl &url, quint64 generation);
    QCoro::Task<QVariant> script(TalentaWebPage &page, const QString &source, TalentaWebPage::World world);
    QCoro::Task<Result<QByteArray>> fetchText(TalentaWebPage &page, const QString &path, quint64 generation);
    QCoro::Task<std::optional<Rows>> readTimeOffTaken(TalentaWebPage &page, quint64 generation);
    QCoro::Task<Result<std::pair<QStringList, Rows>>> readAttendanceTable(TalentaWebPage &page, quint64 generation);
    void finishWithoutSession(const PageResult &result);
    // Static: a run asks it after the connector may have gone, when no
    // member function may be called on it any more.
    static bool cancelled(const QPointer<TalentaConnector> &self, quint64 generation);

    QString m_directory;
    SecretStore &m_secrets;
    const Clock &m_clock;
    FileOps &m_fileOps;
    TalentaConfig m_config;
    TalentaTimings m_timings;
    QPointer<TalentaWeb> m_web;
    WebFactory m_webFactory;
    std::unique_ptr<TalentaWeb> m_ownedWeb;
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
    // One thread: the writes happen in the order they were asked for.
    QThreadPool m_writes;
};

} // namespace Lumio
