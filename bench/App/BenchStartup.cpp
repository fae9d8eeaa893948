// The application started as a user starts it, with a home folder of its own
// on the X display: the time until its first window is mapped, and the
// resident memory of the program and of its helper processes (the HR
// browser's) once it has settled; for a new user, for one who connected the
// HR service, and for one whose record file holds 2,000 records. Run it
// under scripts/test-session.sh; the environment variable LUMIO_APP names
// another build of the program to compare with.
#include <poll.h>
#include <signal.h>

#include <algorithm>
#include <optional>

#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include "Persistence/ActivityStore.h"
#include "Support/RecordBench.h"

namespace {

QString appPath()
{
    const QString chosen = qEnvironmentVariable("LUMIO_APP");
    return chosen.isEmpty() ? QStringLiteral(LUMIO_APP_PATH) : chosen;
}

// Every window mapped on the screen's root, as the X server reports it.
class MapWatcher
{
public:
    MapWatcher() : m_connection(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(m_connection))
            return;
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, screen->root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_connection);
    }
    ~MapWatcher() { xcb_disconnect(m_connection); }
    MapWatcher(const MapWatcher &) = delete;
    MapWatcher &operator=(const MapWatcher &) = delete;

    bool usable() const { return xcb_connection_has_error(m_connection) == 0; }

    // Waits for a managed (not override-redirect) window to be mapped.
    bool waitForWindow(int timeoutMs)
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < timeoutMs) {
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
                const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY
                                    && !reinterpret_cast<xcb_map_notify_event_t *>(event)->override_redirect;
                free(event);
                if (mapped)
                    return true;
            }
            pollfd descriptor{xcb_get_file_descriptor(m_connection), POLLIN, 0};
            ::poll(&descriptor, 1, 5);
        }
        return false;
    }

private:
    xcb_connection_t *m_connection;
};

qint64 residentKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

// The processes started by pid, directly or not.
QList<qint64> descendants(qint64 pid)
{
    QHash<qint64, qint64> parents;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool number = false;
        const qint64 child = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(child));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        // "pid (name) state ppid ...": the name may hold spaces.
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        parents.insert(child, fields.value(1).toLongLong());
    }
    QList<qint64> found;
    for (auto it = parents.cbegin(); it != parents.cend(); ++it) {
        for (qint64 up = it.value(); up > 1; up = parents.value(up, 0)) {
            if (up == pid) {
                found.append(it.key());
                break;
            }
        }
    }
    return found;
}

QString dataFolder(const QString &home)
{
    const QString data = QDir(home).filePath(QStringLiteral(".local/share/id.lumio.duradu"));
    QDir().mkpath(data);
    return data;
}

// A user who connected the HR service once; the data is old, so the start
// syncs it.
void plantConnectedUser(const QString &home)
{
    QFile snapshot(QDir(dataFolder(home)).filePath(QStringLiteral("talenta.json")));
    if (snapshot.open(QIODevice::WriteOnly))
        snapshot.write(R"({"employeeID":57,"syncedAt":"2020-01-01T00:00:00Z"})");
}

// The record file of a year's use: count records with every field filled
// in and screen text of up to 20,000 characters (made once per count).
void plantRecords(const QString &home, int count)
{
    static QHash<int, QByteArray> files;
    auto file = files.find(count);
    if (file == files.end()) {
        QRandomGenerator random(42);
        QList<Lumio::ActivityRecord> records;
        records.reserve(count);
        for (int i = 0; i < count; ++i)
            records.append(Lumio::Bench::realisticRecord(random, i));
        file = files.insert(count, Lumio::ActivityStore::encode(records));
    }
    QFile out(QDir(dataFolder(home)).filePath(QStringLiteral("activities.json")));
    if (out.open(QIODevice::WriteOnly))
        out.write(*file);
}

struct Run
{
    double firstWindowMs = 0;
    double mainMiB = 0;
    double helpers = 0;
    double helpersMiB = 0;
};

std::optional<Run> startOnce(bool connected, int records, int settleMs)
{
    QTemporaryDir home;
    if (connected)
        plantConnectedUser(home.path());
    if (records > 0)
        plantRecords(home.path(), records);
    MapWatcher watcher;
    if (!watcher.usable())
        return std::nullopt;

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    for (const char *name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    // The HR browser may start (as root only with its sandbox off) but never
    // reaches the real service.
    environment.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"),
                       QStringLiteral("--no-sandbox --proxy-server=http://127.0.0.1:9"));
    QProcess app;
    app.setProcessEnvironment(environment);
    app.setProgram(appPath());
    app.setStandardOutputFile(QProcess::nullDevice());
    app.setStandardErrorFile(QProcess::nullDevice());

    QElapsedTimer clock;
    clock.start();
    app.start();
    if (!app.waitForStarted(10000))
        return std::nullopt;
    Run run;
    if (!watcher.waitForWindow(30000)) {
        app.kill();
        app.waitForFinished(10000);
        return std::nullopt;
    }
    run.firstWindowMs = double(clock.nsecsElapsed()) / 1e6;
    QThread::msleep(settleMs);
    const qint64 pid = app.processId();
    run.mainMiB = double(residentKiB(pid)) / 1024;
    const QList<qint64> helpers = descendants(pid);
    run.helpers = double(helpers.size());
    for (qint64 helper : helpers)
        run.helpersMiB += double(residentKiB(helper)) / 1024;

    ::kill(pid_t(pid), SIGTERM);
    if (!app.waitForFinished(20000)) {
        app.kill();
        app.waitForFinished(10000);
    }
    return run;
}

// Arguments: 0 for a user who never connected the HR service, 1 for one who
// did (and whose data is due for a sync); then the records in the record file.
void BM_StartToFirstWindow(benchmark::State &state)
{
    const bool connected = state.range(0) == 1;
    const int records = int(state.range(1));
    Run total;
    int runs = 0;
    for (auto _ : state) {
        const auto run = startOnce(connected, records, 5000);
        if (!run) {
            state.SkipWithError("the program did not show its window (is there a display?)");
            break;
        }
        state.SetIterationTime(run->firstWindowMs / 1000);
        total.firstWindowMs += run->firstWindowMs;
        total.mainMiB += run->mainMiB;
        total.helpers += run->helpers;
        total.helpersMiB += run->helpersMiB;
        ++runs;
    }
    if (runs == 0)
        return;
    state.counters["first_window_ms"] = total.firstWindowMs / runs;
    state.counters["main_rss_MiB"] = total.mainMiB / runs;
    state.counters["helper_processes"] = total.helpers / runs;
    state.counters["helpers_rss_MiB"] = total.helpersMiB / runs;
    state.SetLabel(appPath().toStdString());
}
BENCHMARK(BM_StartToFirstWindow)
    ->Args({0, 0})
    ->Args({0, 2000})
    ->Args({1, 0})
    ->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
