// The application started as a user starts it, with a home folder of its own
// on the X display: the time until its first window is mapped, and the
// resident memory of the program and of its helper processes (the HR
// browser's) once it has settled; for a new user, for one who connected the
// HR service, and for one whose record file holds 2,000 records. Each start
// ends as the user ends it, by closing the window, and the program must then
// quit by itself and cleanly; a start that fails or ends otherwise is
// reported with how it ended, and the benchmark exits with 1. Run it under
// scripts/test-session.sh; the environment variable LUMIO_APP names another
// build of the program to compare with.
#include <poll.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <variant>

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
#include <QTemporaryFile>
#include <QThread>

#include "Persistence/ActivityStore.h"
#include "Support/RecordBench.h"

namespace {

QString appPath()
{
    const QString chosen = qEnvironmentVariable("LUMIO_APP");
    return chosen.isEmpty() ? QStringLiteral(LUMIO_APP_PATH) : chosen;
}

// The X display as the benchmark sees it: the windows mapped on the screen's
// root, and their close buttons. One connection serves every start of the
// run: when the last client of the display leaves, the X server resets, and
// a connection made during the reset is dropped, the next start's own or
// the program's.
class XDisplay
{
public:
    XDisplay() : m_connection(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(m_connection))
            return;
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, screen->root, XCB_CW_EVENT_MASK, &mask);
        m_pidAtom = atom("_NET_WM_PID");
        m_protocolsAtom = atom("WM_PROTOCOLS");
        m_deleteAtom = atom("WM_DELETE_WINDOW");
    }
    ~XDisplay() { xcb_disconnect(m_connection); }
    XDisplay(const XDisplay &) = delete;
    XDisplay &operator=(const XDisplay &) = delete;

    bool usable() const { return xcb_connection_has_error(m_connection) == 0; }

    // Waits for a managed (not override-redirect) window of process pid to
    // be mapped; gives up after the time-out or once ended() holds.
    std::optional<xcb_window_t> waitForWindow(qint64 pid, int timeoutMs, const std::function<bool()> &ended)
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < timeoutMs && !ended()) {
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
                std::optional<xcb_window_t> mapped;
                if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
                    const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
                    if (!map->override_redirect)
                        mapped = map->window;
                }
                free(event);
                if (mapped && ownedBy(*mapped, pid))
                    return mapped;
            }
            pollfd descriptor{xcb_get_file_descriptor(m_connection), POLLIN, 0};
            ::poll(&descriptor, 1, 5);
        }
        return std::nullopt;
    }

    // Asks the window to close, as its close button does.
    void close(xcb_window_t window)
    {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = m_protocolsAtom;
        message.data.data32[0] = m_deleteAtom;
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&message));
        xcb_flush(m_connection);
    }

private:
    xcb_atom_t atom(const char *name)
    {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return value;
    }

    // Whether the window belongs to process pid: windows of an earlier
    // start, late or not, never count.
    bool ownedBy(xcb_window_t window, qint64 pid)
    {
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, m_pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        const bool owned = reply && xcb_get_property_value_length(reply) == 4
                           && *static_cast<const uint32_t *>(xcb_get_property_value(reply)) == uint32_t(pid);
        free(reply);
        return owned;
    }

    xcb_connection_t *m_connection;
    xcb_atom_t m_pidAtom = XCB_ATOM_NONE;
    xcb_atom_t m_protocolsAtom = XCB_ATOM_NONE;
    xcb_atom_t m_deleteAtom = XCB_ATOM_NONE;
};

XDisplay &display()
{
    static XDisplay shared;
    return shared;
}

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

// A measured start, or what went wrong.
using Outcome = std::variant<Run, std::string>;

// How the program ended, with the last line it wrote.
std::string ending(const QProcess &app, const QString &outputPath)
{
    std::string said = app.exitStatus() == QProcess::CrashExit
                           ? "was ended by signal " + std::to_string(app.exitCode())
                           : "ended with exit code " + std::to_string(app.exitCode());
    QFile output(outputPath);
    if (output.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> lines = output.readAll().trimmed().split('\n');
        if (!lines.last().isEmpty())
            said += " (\"" + lines.last().trimmed().left(200).toStdString() + "\")";
    }
    return said;
}

void stop(QProcess &app)
{
    app.kill();
    app.waitForFinished(10000);
}

Outcome startOnce(bool connected, int records, int settleMs)
{
    XDisplay &screen = display();
    if (!screen.usable())
        return "no X display (run the benchmark under scripts/test-session.sh)";
    QTemporaryDir home;
    if (connected)
        plantConnectedUser(home.path());
    if (records > 0)
        plantRecords(home.path(), records);
    // What the program writes, for the message when it ends too early.
    QTemporaryFile output;
    if (!output.open())
        return "no temporary file for the program's output";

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
    app.setProcessChannelMode(QProcess::MergedChannels);
    app.setStandardOutputFile(output.fileName());
    const auto ended = [&app]() { return app.state() == QProcess::NotRunning || app.waitForFinished(0); };

    QElapsedTimer clock;
    clock.start();
    app.start();
    if (!app.waitForStarted(10000))
        return "the program did not start: " + app.errorString().toStdString();
    const auto window = screen.waitForWindow(app.processId(), 30000, ended);
    if (!window) {
        if (ended())
            return "the program " + ending(app, output.fileName()) + " before it showed its window";
        stop(app);
        return "the program showed no window within 30 s";
    }
    Run run;
    run.firstWindowMs = double(clock.nsecsElapsed()) / 1e6;
    QThread::msleep(settleMs);
    if (ended())
        return "the program " + ending(app, output.fileName()) + " while it settled";
    const qint64 pid = app.processId();
    run.mainMiB = double(residentKiB(pid)) / 1024;
    const QList<qint64> helpers = descendants(pid);
    run.helpers = double(helpers.size());
    for (qint64 helper : helpers)
        run.helpersMiB += double(residentKiB(helper)) / 1024;

    // The user closes the window: the program quits while the HR browser may
    // still load a page or run a sync, and ends by itself.
    screen.close(*window);
    if (!app.waitForFinished(30000)) {
        stop(app);
        return "the program did not end within 30 s of its window's closing";
    }
    if (app.exitStatus() != QProcess::NormalExit || app.exitCode() != 0)
        return "the program " + ending(app, output.fileName()) + " when its window closed";
    return run;
}

// The cases with a start that failed. Such a case is not measured again in
// this run: Google Benchmark 1.7 takes the statistics of repetitions from
// the first one, and reads the statistics of a first repetition that was
// skipped, which it never set, once two later ones succeed.
std::set<std::pair<int64_t, int64_t>> &failedCases()
{
    static std::set<std::pair<int64_t, int64_t>> cases;
    return cases;
}

// Arguments: 0 for a user who never connected the HR service, 1 for one who
// did (and whose data is due for a sync); then the records in the record file.
void BM_StartToFirstWindow(benchmark::State &state)
{
    const bool connected = state.range(0) == 1;
    const int records = int(state.range(1));
    const auto thisCase = std::pair(state.range(0), state.range(1));
    if (failedCases().count(thisCase) > 0)
        state.SkipWithError("an earlier start of this case failed");
    Run total;
    int runs = 0;
    for (auto _ : state) {
        const Outcome outcome = startOnce(connected, records, 5000);
        if (const auto *failure = std::get_if<std::string>(&outcome)) {
            failedCases().insert(thisCase);
            state.SkipWithError(failure->c_str());
            break;
        }
        const Run &run = std::get<Run>(outcome);
        state.SetIterationTime(run.firstWindowMs / 1000);
        total.firstWindowMs += run.firstWindowMs;
        total.mainMiB += run.mainMiB;
        total.helpers += run.helpers;
        total.helpersMiB += run.helpersMiB;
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
    return failedCases().empty() ? 0 : 1;
}
