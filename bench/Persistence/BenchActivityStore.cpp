#include <sys/resource.h>

#include <cstdio>
#include <string_view>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QHash>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "Models/ActivityRecord.h"
#include "Persistence/ActivityStore.h"
#include "Platform/Clock.h"
#include "Platform/FileOps.h"
#include "Support/RecordBench.h"

using namespace Lumio;
using namespace Qt::StringLiterals;

namespace {

// This thread's time in user mode and in the kernel, in milliseconds, and
// its first touches of fresh memory (page faults): on a busy virtual machine
// a fault can cost a hundred times what it does on a quiet one, so the
// three are told apart.
struct ThreadTimes
{
    double userMs;
    double kernelMs;
    double faults;
};

ThreadTimes threadTimes()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    const auto ms = [](const timeval &t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return {ms(usage.ru_utime), ms(usage.ru_stime), double(usage.ru_minflt)};
}

const QList<ActivityRecord> &recordsOf(qsizetype count)
{
    static QHash<qsizetype, QList<ActivityRecord>> cache;
    auto it = cache.find(count);
    if (it == cache.end()) {
        QRandomGenerator random(42);
        QList<ActivityRecord> list;
        list.reserve(count);
        for (int i = 0; i < count; ++i)
            list.append(Bench::realisticRecord(random, i));
        it = cache.insert(count, list);
    }
    return *it;
}

// A record store in a folder of its own, holding records.
struct SavedStore
{
    explicit SavedStore(const QList<ActivityRecord> &records) : saved(store.save(records).hasValue()) {}

    QTemporaryDir dir;
    SystemClock clock;
    FileOps fileOps;
    ActivityStore store{dir.path(), clock, fileOps};
    bool saved;
};

void BM_Save(benchmark::State &state)
{
    const auto &records = recordsOf(state.range(0));
    QTemporaryDir dir;
    SystemClock clock;
    FileOps fileOps;
    ActivityStore store(dir.path(), clock, fileOps);
    for (auto _ : state) {
        if (!store.save(records))
            state.SkipWithError("save failed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * QFileInfo(store.filePath()).size());
}

// Loads after the first in this process: one untimed load first, so that
// every timed one finds the allocator's memory and the reader's buffers in
// the process already, whatever ran before. The first load of a process is
// BM_LoadFresh.
void BM_Load(benchmark::State &state)
{
    const auto &records = recordsOf(state.range(0));
    SavedStore saved(records);
    if (!saved.saved) {
        state.SkipWithError("save failed");
        return;
    }
    ActivityStore &store = saved.store;
    if (!store.load()) {
        state.SkipWithError("load failed");
        return;
    }
    const ThreadTimes before = threadTimes();
    for (auto _ : state) {
        auto loaded = store.load();
        if (!loaded || loaded->size() != records.size())
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(loaded);
    }
    const ThreadTimes after = threadTimes();
    const double iterations = double(state.iterations());
    state.counters["user_ms"] = (after.userMs - before.userMs) / iterations;
    state.counters["kernel_ms"] = (after.kernelMs - before.kernelMs) / iterations;
    state.counters["faults"] = (after.faults - before.faults) / iterations;
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * QFileInfo(store.filePath()).size());
}

// The first load in a fresh process, as at the program's start: a process
// of this program that does nothing else (see loadOnce) loads the saved
// file, and its own time for the load is what counts. A load after others
// in the same process finds memory the allocator already holds.
void BM_LoadFresh(benchmark::State &state)
{
    SavedStore saved(recordsOf(state.range(0)));
    if (!saved.saved) {
        state.SkipWithError("save failed");
        return;
    }
    double user = 0;
    double kernel = 0;
    double faults = 0;
    for (auto _ : state) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {u"--load-once"_s, saved.dir.path()});
        double ms = 0;
        double childUser = 0;
        double childKernel = 0;
        double childFaults = 0;
        if (!child.waitForFinished(120000)
            || std::sscanf(child.readAllStandardOutput().constData(), "%lf %lf %lf %lf", &ms, &childUser,
                           &childKernel, &childFaults)
                != 4) {
            state.SkipWithError("the loading process failed");
            return;
        }
        state.SetIterationTime(ms / 1e3);
        user += childUser;
        kernel += childKernel;
        faults += childFaults;
    }
    const double iterations = double(state.iterations());
    state.counters["user_ms"] = user / iterations;
    state.counters["kernel_ms"] = kernel / iterations;
    state.counters["faults"] = faults / iterations;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The loading process of BM_LoadFresh: loads the store in directory once
// and prints its time, user and kernel time in milliseconds and faults.
int loadOnce(const QString &directory)
{
    SystemClock clock;
    FileOps fileOps;
    ActivityStore store(directory, clock, fileOps);
    const ThreadTimes before = threadTimes();
    QElapsedTimer timer;
    timer.start();
    const auto loaded = store.load();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    const ThreadTimes after = threadTimes();
    if (!loaded)
        return 1;
    std::printf("%f %f %f %f\n", ms, after.userMs - before.userMs, after.kernelMs - before.kernelMs,
                after.faults - before.faults);
    return 0;
}

// Reading the screen text of every loaded record once: the decoding a load
// leaves to the first read of each text.
void BM_ReadScreenTexts(benchmark::State &state)
{
    SavedStore saved(recordsOf(state.range(0)));
    if (!saved.saved) {
        state.SkipWithError("save failed");
        return;
    }
    const auto loaded = saved.store.load();
    if (!loaded) {
        state.SkipWithError("load failed");
        return;
    }
    for (auto _ : state) {
        qsizetype characters = 0;
        for (const ActivityRecord &record : *loaded)
            characters += record.ocrText.value().size();
        benchmark::DoNotOptimize(characters);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Decoding alone, from bytes in memory: the quick reader against the tree
// reader it falls back to, in the same run.
template <bool quick>
void BM_Decode(benchmark::State &state)
{
    const QByteArray bytes = ActivityStore::encode(recordsOf(state.range(0)));
    const Moment now{900000000.0};
    for (auto _ : state) {
        auto loaded = quick ? ActivityStore::decode(bytes, now) : ActivityStore::decodeTree(bytes, now);
        if (!loaded || loaded->size() != state.range(0))
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(loaded);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

} // namespace

// Targets on one core: save of 2,000 records under 100 ms; load of 2,000
// under 50 ms and of 10,000 under 250 ms.
BENCHMARK(BM_Save)->Arg(500)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load)->Arg(500)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFresh)->Arg(2000)->Arg(10000)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_ReadScreenTexts)->Arg(2000)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_Decode<true>)->Name("BM_DecodeQuick")->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decode<false>)->Name("BM_DecodeTree")->Arg(2000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    if (argc == 3 && std::string_view(argv[1]) == "--load-once")
        return loadOnce(QString::fromLocal8Bit(argv[2]));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
