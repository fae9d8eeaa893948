#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include <QFileInfo>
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

// This thread's time in user mode and in the kernel, in milliseconds: on a
// busy virtual machine a first touch of fresh memory (a page fault) can
// cost a hundred times what it does on a quiet one, so the two are told
// apart.
std::pair<double, double> threadTimesMs()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    const auto ms = [](const timeval &t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return {ms(usage.ru_utime), ms(usage.ru_stime)};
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

void BM_Load(benchmark::State &state)
{
    const auto &records = recordsOf(state.range(0));
    SavedStore saved(records);
    if (!saved.saved) {
        state.SkipWithError("save failed");
        return;
    }
    ActivityStore &store = saved.store;
    const auto [user, kernel] = threadTimesMs();
    for (auto _ : state) {
        auto loaded = store.load();
        if (!loaded || loaded->size() != records.size())
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(loaded);
    }
    const auto [userAfter, kernelAfter] = threadTimesMs();
    state.counters["user_ms"] = (userAfter - user) / double(state.iterations());
    state.counters["kernel_ms"] = (kernelAfter - kernel) / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * QFileInfo(store.filePath()).size());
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

BENCHMARK(BM_ReadScreenTexts)->Arg(2000)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_Decode<true>)->Name("BM_DecodeQuick")->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decode<false>)->Name("BM_DecodeTree")->Arg(2000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
