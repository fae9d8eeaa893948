#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>

#include "Core/AppModel.h"
#include "Platform/ResourceLocator.h"
#include "Recommendation/KnowledgeBase.h"
#include "Recommendation/RecommendationEngine.h"
#include "Support/ModelBench.h"

using namespace Lumio;

namespace {

const RecommendationEngine &engine()
{
    static const RecommendationEngine instance(KnowledgeBase::load(ResourceLocator()).value());
    return instance;
}

// A long recognised screen: meeting chrome, a document and chat lines, with
// the punctuation, clock times and accents that recognition produces.
QString screenText(qsizetype length)
{
    static const char *const lines[] = {
        "Zoom Meeting  Participants (12)  Mute  Stop Video  Share Screen  Recording",
        "Rapat Koordinasi Lintas Unit \u2013 pembahasan tindak lanjut anggaran 2026",
        "Andi Pratama: mohon dicek kembali draf laporan bulanan sebelum jam 14.00",
        "docs.google.com/document/d/1xYz \u2022 Laporan Bulanan Kegiatan \u2022 Suggesting",
        "Rekap capaian target, kendala pelaksanaan, dan rencana kerja bulan depan",
        "Slack # tim-produk  12 replies  Budi: siap, nanti saya update di thread",
        "Évaluasi kinerja pegawai \u00B7 SKP \u00B7 realisasi serapan anggaran 87,5%",
        "10:30  Sprint Review ZRT  \u2014  demo fitur pencarian dan prototipe Figma",
    };
    QString text;
    for (qsizetype i = 0; text.size() < length; ++i)
        text += QString::fromUtf8(lines[i % std::size(lines)]) + u'\n';
    text.truncate(length);
    return text;
}

QList<LearnedPattern> makeLearnedPatterns(int count, quint32 seed = 42)
{
    static const char *const words[] = {"rapat", "laporan", "anggaran", "koordinasi", "desain", "data", "rekap",
                                        "sprint", "kinerja", "notula", "presentasi", "kegiatan", "mitra", "survei",
                                        "dokumen", "pelatihan", "kunjungan", "evaluasi", "program", "daerah"};
    QRandomGenerator random(seed);
    QList<LearnedPattern> patterns;
    patterns.reserve(count);
    for (int i = 0; i < count; ++i) {
        LearnedPattern p;
        p.id = QUuid::createUuid();
        p.title = QStringLiteral("Kegiatan Belajar %1 %2").arg(i).arg(QString::fromLatin1(words[i % std::size(words)]));
        for (int k = 0; k < 25; ++k)
            p.keywords.append(QStringLiteral("%1%2").arg(QString::fromLatin1(words[random.bounded(int(std::size(words)))]))
                                  .arg(k % 3 ? QString::number(random.bounded(40)) : QString()));
        p.useCount = random.bounded(1, 20);
        p.prepare(); // as when learned or loaded
        patterns.append(std::move(p));
    }
    return patterns;
}

// Built once: the same list for every run.
const QList<LearnedPattern> &learnedPatterns(int count)
{
    static QHash<int, QList<LearnedPattern>> cache;
    auto it = cache.find(count);
    if (it == cache.end())
        it = cache.insert(count, makeLearnedPatterns(count));
    return *it;
}

// Target: under 3 ms with 5,000 learned names on one core.
void BM_RecommendLongScreen(benchmark::State &state)
{
    const QString text = screenText(20000);
    const QList<LearnedPattern> &learned = learnedPatterns(int(state.range(0)));
    const QStringList preferred{QStringLiteral("ZRT"), QStringLiteral("KLT")};
    for (auto _ : state) {
        auto result = engine().recommend(text, QStringLiteral("Screenshot 2026-03-14 at 10.02.31.png"), learned,
                                         preferred, NameStyle::active, 3);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_RecommendLongScreen)->Arg(0)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

// A name learned again, as the store does: a new keyword (the oldest
// dropped past 40), one more use, its words prepared anew.
void reinforce(LearnedPattern &pattern, qint64 learnt)
{
    pattern.keywords.append(QStringLiteral("kata%1").arg(learnt));
    if (pattern.keywords.size() > 40)
        pattern.keywords.removeFirst();
    ++pattern.useCount;
    pattern.prepare();
}

// The card right after a rename taught a name: a known name is learned again
// (one keyword more, its use count up, its words prepared anew, as the store
// does), then the screen is recommended with the changed list. Only the
// recommendation is timed. Target: under 3 ms with 5,000 learned names, and
// no worse than linear beyond.
void BM_RecommendAfterLearn(benchmark::State &state)
{
    const QString text = screenText(20000);
    QList<LearnedPattern> learned = learnedPatterns(int(state.range(0)));
    const QStringList preferred{QStringLiteral("ZRT"), QStringLiteral("KLT")};
    const QString filename = QStringLiteral("Screenshot 2026-03-14 at 10.02.31.png");
    (void)engine().recommend(text, filename, learned, preferred, NameStyle::active, 3); // the list as loaded
    QRandomGenerator random(7);
    qint64 learnt = 0;
    for (auto _ : state) {
        state.PauseTiming();
        reinforce(learned[random.bounded(int(learned.size()))], ++learnt);
        state.ResumeTiming();
        auto result = engine().recommend(text, filename, learned, preferred, NameStyle::active, 3);
        benchmark::DoNotOptimize(result);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RecommendAfterLearn)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity();

// The card after several learned names changed at once: a batch rename
// reinforces range(1) names spread over the whole list of range(0) (each
// learned again as the store does), then the screen is recommended. Only the
// recommendation is timed. Target: under 5 ms for 30 of 5,000 learned names;
// for any share of the list, no slower than an engine meeting the same list
// for the first time (fresh_ms).
void BM_RecommendAfterBatch(benchmark::State &state)
{
    const QString text = screenText(20000);
    QList<LearnedPattern> learned = learnedPatterns(int(state.range(0)));
    const QStringList preferred{QStringLiteral("ZRT"), QStringLiteral("KLT")};
    const QString filename = QStringLiteral("Screenshot 2026-03-14 at 10.02.31.png");
    (void)engine().recommend(text, filename, learned, preferred, NameStyle::active, 3); // the list as loaded
    const int batch = int(state.range(1));
    const int stride = int(learned.size()) / batch;
    // Past a few names, the index of the same list built by a fresh engine
    // is timed beside it (fresh_ms): the cost an update must not pass.
    const bool measureFresh = batch > 30;
    static const KnowledgeBase knowledge = KnowledgeBase::load(ResourceLocator()).value();
    double freshSeconds = 0;
    QRandomGenerator random(11);
    qint64 learnt = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int b = 0; b < batch; ++b) {
            reinforce(learned[b * stride + random.bounded(stride)], ++learnt);
        }
        state.ResumeTiming();
        auto result = engine().recommend(text, filename, learned, preferred, NameStyle::active, 3);
        benchmark::DoNotOptimize(result);
        if (measureFresh) {
            // What the same list costs an engine meeting it first: its whole
            // index built, the recommendation besides.
            state.PauseTiming();
            auto fresh = std::make_unique<RecommendationEngine>(knowledge);
            (void)fresh->recommend(text, filename, {}, preferred, NameStyle::active, 3);
            QElapsedTimer timer;
            timer.start();
            auto again = fresh->recommend(text, filename, learned, preferred, NameStyle::active, 3);
            freshSeconds += double(timer.nsecsElapsed()) / 1e9;
            benchmark::DoNotOptimize(again);
            fresh.reset();
            state.ResumeTiming();
        }
    }
    if (measureFresh)
        state.counters["fresh_ms"] = benchmark::Counter(freshSeconds * 1e3 / double(state.iterations()));
}
BENCHMARK(BM_RecommendAfterBatch)
    ->Args({5000, 30})
    ->Args({20000, 30})
    ->Args({5000, 500})
    ->Args({5000, 1250})
    ->Args({5000, 1666})
    ->Args({5000, 1700})
    ->Args({5000, 2500})
    ->Args({5000, 5000})
    ->Unit(benchmark::kMillisecond);

// The learned names met for the first time by an engine of their own: the
// whole index is built. The measure for the replaced list below.
void BM_RecommendFreshIndex(benchmark::State &state)
{
    const QString text = screenText(20000);
    const QList<LearnedPattern> &learned = learnedPatterns(int(state.range(0)));
    const QStringList preferred{QStringLiteral("ZRT"), QStringLiteral("KLT")};
    const QString filename = QStringLiteral("Screenshot 2026-03-14 at 10.02.31.png");
    static const KnowledgeBase knowledge = KnowledgeBase::load(ResourceLocator()).value();
    for (auto _ : state) {
        state.PauseTiming();
        auto fresh = std::make_unique<RecommendationEngine>(knowledge);
        (void)fresh->recommend(text, filename, {}, preferred, NameStyle::active, 3); // the dictionary's side warm
        state.ResumeTiming();
        auto result = fresh->recommend(text, filename, learned, preferred, NameStyle::active, 3);
        benchmark::DoNotOptimize(result);
        state.PauseTiming();
        fresh.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RecommendFreshIndex)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(20);

// The card after the whole list was replaced by another of as many names
// (none of them prepared words the engine has seen). Target: no slower than
// BM_RecommendFreshIndex.
void BM_RecommendAfterReplace(benchmark::State &state)
{
    const QString text = screenText(20000);
    const int count = int(state.range(0));
    const QList<LearnedPattern> lists[2] = {makeLearnedPatterns(count, 101), makeLearnedPatterns(count, 202)};
    const QStringList preferred{QStringLiteral("ZRT"), QStringLiteral("KLT")};
    const QString filename = QStringLiteral("Screenshot 2026-03-14 at 10.02.31.png");
    (void)engine().recommend(text, filename, lists[1], preferred, NameStyle::active, 3);
    int turn = 0;
    for (auto _ : state) {
        const QList<LearnedPattern> &learned = lists[turn];
        turn = 1 - turn;
        auto result = engine().recommend(text, filename, learned, preferred, NameStyle::active, 3);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_RecommendAfterReplace)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(20);

// The first card after a start, through the model: its learned names (a
// file of range(0) names) load, then the first recommendation is asked for
// on this thread (the window's) at once (range(1) 0), or after the start has
// settled, the event loop having turned for half a second (range(1) 1).
// Only that first recommendation is timed. Target: under 16 ms with 5,000
// learned names.
void BM_FirstRecommendAfterStart(benchmark::State &state)
{
    const QList<LearnedPattern> &learned = learnedPatterns(int(state.range(0)));
    const bool settled = state.range(1) != 0;
    static const std::optional<KnowledgeBase> knowledge = KnowledgeBase::load(ResourceLocator()).value();
    Bench::NoText recognizer;
    for (auto _ : state) {
        state.PauseTiming();
        auto fixture = std::make_unique<Bench::ModelFixture>();
        const QString data = fixture->root.filePath(QStringLiteral("data"));
        QDir().mkpath(data);
        {
            QFile file(QDir(data).filePath(QStringLiteral("learned-patterns.json")));
            if (!file.open(QIODevice::WriteOnly) || file.write(LearnedPattern::encodeList(learned)) < 0) {
                state.SkipWithError("learned names not written");
                break;
            }
        }
        ActivityRecord record;
        record.id = QUuid::createUuid();
        record.originalFilename = QStringLiteral("Screenshot 2026-03-14 at 10.02.31.png");
        record.currentFilename = record.originalFilename;
        record.contentHash = QStringLiteral("hash");
        record.ocrContentHash = record.contentHash;
        record.ocrText = screenText(20000);
        record.ocrMeetingContext = MeetingDateContext{};
        auto model = fixture->makeModel(recognizer, knowledge);
        if (model->learnedPatterns().size() != learned.size()) {
            state.SkipWithError("learned names not loaded");
            break;
        }
        if (settled) {
            QElapsedTimer waited;
            waited.start();
            while (waited.elapsed() < 500) {
                QCoreApplication::processEvents();
                QThread::msleep(5);
            }
        }
        state.ResumeTiming();
        auto result = model->recommendations(record);
        benchmark::DoNotOptimize(result);
        state.PauseTiming();
        if (!result || result->candidates.isEmpty())
            state.SkipWithError("nothing recommended");
        model.reset();
        fixture.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstRecommendAfterStart)
    ->Args({5000, 0})
    ->Args({5000, 1})
    ->Args({20000, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

void BM_PrefixKeystroke(benchmark::State &state)
{
    const QStringList preferred{QStringLiteral("ZRT")};
    (void)engine().prefixSuggestions(QStringLiteral("me"), NameStyle::active, preferred, 12); // index built
    for (auto _ : state) {
        auto found = engine().prefixSuggestions(QStringLiteral("menyusun lap"), NameStyle::active, preferred, 12);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_PrefixKeystroke)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_SearchKeystroke(benchmark::State &state)
{
    const QList<LearnedPattern> &learned = learnedPatterns(int(state.range(0)));
    const QStringList preferred{QStringLiteral("ZRT")};
    for (auto _ : state) {
        auto found = engine().search(QStringLiteral("rapat koordinasi angg"), learned, NameStyle::active, preferred, 8);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_SearchKeystroke)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
