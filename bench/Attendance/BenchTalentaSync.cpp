// One HR sync run in the real browser profile against a local HR server,
// with the program's own page timings: how long it takes and the longest
// stall of the main thread while the hidden page loads and the parsers run.
#include <algorithm>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include "Attendance/TalentaConnector.h"
#include "Attendance/Widgets/WebEngineTalentaWeb.h"
#include "FakeHrServer.h"
#include "Platform/Clock.h"
#include "Platform/FileOps.h"
#include "Platform/InMemorySecretStore.h"
#include "Support/StallMeter.h"

using namespace Lumio;

namespace {

void BM_SyncRun(benchmark::State &state)
{
    Test::FakeHrServer server;
    QTemporaryDir dir;
    SystemClock clock;
    FileOps fileOps;
    InMemorySecretStore secrets;
    WebEngineTalentaWeb web(dir.filePath(QStringLiteral("profile")));
    QNetworkCookie session("sid", server.validSession);
    session.setDomain(QStringLiteral("127.0.0.1"));
    session.setPath(QStringLiteral("/"));
    web.setCookie(session);
    TalentaConnector connector(dir.path(), secrets, clock, fileOps,
                               {server.origin(), {QStringLiteral("127.0.0.1")}});
    connector.setWeb(&web);
    // The engine starts with the first page; that start is not the run's.
    connector.sync();
    if (!QTest::qWaitFor([&connector]() { return !connector.isSyncing(); }, 120000))
        state.SkipWithError("the first sync run did not end");
    double longest = 0;
    for (auto _ : state) {
        Bench::StallMeter stalls;
        connector.sync();
        const bool ended = QTest::qWaitFor([&connector]() { return !connector.isSyncing(); }, 120000);
        longest = std::max(longest, stalls.longestMs());
        if (!ended || connector.state() != TalentaConnector::State::connected)
            state.SkipWithError("the sync run did not succeed");
    }
    state.counters["longest_stall_ms"] = longest;
}
BENCHMARK(BM_SyncRun)->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-sandbox");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
