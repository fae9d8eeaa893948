#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QRandomGenerator>

#include "Platform/ResourceLocator.h"
#include "Recommendation/KnowledgeBase.h"
#include "Recommendation/RecommendationEngine.h"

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

QList<LearnedPattern> makeLearnedPatterns(int count)
{
    static const char *const words[] = {"rapat", "laporan", "anggaran", "koordinasi", "desain", "data", "rekap",
                                        "sprint", "kinerja", "notula", "presentasi", "kegiatan", "mitra", "survei",
                                        "dokumen", "pelatihan", "kunjungan", "evaluasi", "program", "daerah"};
    QRandomGenerator random(42);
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
        LearnedPattern &pattern = learned[random.bounded(int(learned.size()))];
        pattern.keywords.append(QStringLiteral("kata%1").arg(++learnt));
        if (pattern.keywords.size() > 40)
            pattern.keywords.removeFirst();
        ++pattern.useCount;
        pattern.prepare();
        state.ResumeTiming();
        auto result = engine().recommend(text, filename, learned, preferred, NameStyle::active, 3);
        benchmark::DoNotOptimize(result);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RecommendAfterLearn)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity();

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
