// One HR sync run in the real browser profile against a local HR server,
// with the program's own page timings: how long it takes and the longest
// stall of the main thread (the window's) while the hidden page loads, the
// parsers run and the snapshot, log and session are saved. Argument 1 keeps
// the session in the Secret Service as the program does (run it under
// scripts/test-session.sh), 0 in memory.
#include <algorithm>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "Attendance/TalentaConnector.h"
#include "Attendance/Widgets/WebEngineTalentaWeb.h"
#include "FakeHrServer.h"
#include "Platform/Clock.h"
#include "Platform/FileOps.h"
#include "Platform/InMemorySecretStore.h"
#include "Platform/KeychainStore.h"
#include "Support/EventWait.h"
#include "Support/StallMeter.h"

using namespace Lumio;

namespace {

// The browser starting in a running program (the user connects, or a
// connected user's sync is due): the engine's start, once per process, and
// its first page.
void BM_BrowserStart(benchmark::State &state)
{
    Test::FakeHrServer server;
    for (auto _ : state) {
        Bench::StallMeter stalls;
        auto web = std::make_unique<WebEngineTalentaWeb>();
        std::unique_ptr<TalentaWebPage> page = web->createPage();
        bool loaded = false;
        QObject::connect(page.get(), &TalentaWebPage::loadFinished, [&loaded]() { loaded = true; });
        page->load(server.origin().resolved(QUrl(QStringLiteral("/login"))));
        if (!Bench::waitFor(page.get(), &TalentaWebPage::loadFinished, [&loaded]() { return loaded; },
                            std::chrono::seconds(60)))
            state.SkipWithError("the first page did not load");
        page.reset();
        web.reset();
        Bench::runDeferredDeletes();
        state.counters["longest_stall_ms"] = stalls.longestMs();
    }
}
BENCHMARK(BM_BrowserStart)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SyncRun(benchmark::State &state)
{
    Test::FakeHrServer server;
    QTemporaryDir dir;
    SystemClock clock;
    FileOps fileOps;
    InMemorySecretStore memorySecrets;
    KeychainStore keychain(QStringLiteral("id.lumio.duradu.bench"));
    SecretStore &secrets = state.range(0) == 1 ? static_cast<SecretStore &>(keychain) : memorySecrets;
    WebEngineTalentaWeb web;
    QNetworkCookie session("sid", server.validSession);
    session.setDomain(QStringLiteral("127.0.0.1"));
    session.setPath(QStringLiteral("/"));
    web.setCookie(session);
    TalentaConnector connector(dir.path(), secrets, clock, fileOps,
                               {server.origin(), {QStringLiteral("127.0.0.1")}});
    connector.setWeb(&web);
    // The engine starts with the first page; that start is not the run's.
    // A run ends with synced() when it succeeds; a failed one is bounded.
    const auto ended = [&connector]() { return !connector.isSyncing(); };
    connector.sync();
    if (!Bench::waitFor(&connector, &TalentaConnector::synced, ended, std::chrono::minutes(2)))
        state.SkipWithError("the first sync run did not end");
    double longest = 0;
    for (auto _ : state) {
        Bench::StallMeter stalls;
        connector.sync();
        const bool done = Bench::waitFor(&connector, &TalentaConnector::synced, ended, std::chrono::minutes(2));
        // What the run leaves to the event loop (its page's end) counts too.
        Bench::runDeferredDeletes();
        longest = std::max(longest, stalls.longestMs());
        if (!done || connector.state() != TalentaConnector::State::connected)
            state.SkipWithError("the sync run did not succeed");
    }
    state.counters["longest_stall_ms"] = longest;
    keychain.remove(TalentaSessionVault::account);
}
BENCHMARK(BM_SyncRun)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();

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
