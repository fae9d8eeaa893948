/*
 * Tests how RecommendationEngine::prefixSuggestions completes a typed name from dictionary titles.
 * Each slot builds an engine over a small fixture dictionary. It then calls prefixSuggestions with
 * a typed text, a NameStyle, a list of preferred projects and a limit, and checks the titles,
 * scores and order that come back. The data-driven slots pair a `_data` table with a slot that
 * reads it through QFETCH. The static inOrder helper, both styles kept side by side, and many
 * threads using a fresh engine for the first time are covered too.
 */
#include <cmath>

#include <QFuture>
#include <QTest>
#include <QtConcurrent>

#include "EngineFixtures.h"
#include "Recommendation/RecommendationEngine.h"
#include "Support/TestMain.h"

using namespace Lumio;
using namespace Lumio::Test;

namespace PrefixSuggestionsTests {

namespace {

// Shared fixture: "dupe" repeats the "koordinasi" title in upper case with project "KLT", and
// "kosong" has a whitespace-only title, so every query also runs over these two entries.
KnowledgeBase titlesDictionary()
{
    return dictionary({
        entry("koordinasi", "Rapat Koordinasi Tim"),
        entry("laporan", "Penyusunan Laporan Rapat"),
        entry("lanjutan", "Rapat Koordinasi Tim Lanjutan"),
        withProject(entry("dupe", "RAPAT KOORDINASI TIM"), "KLT"),
        entry("bulanan", "Penyusunan Laporan Bulanan"),
        entry("kosong", " "),
    });
}

// Takes the first candidate whose title matches exactly, with case counted; returns nullopt when
// none does, which baseScores turns into 0 for "not proposed".
std::optional<double> scoreOf(const QList<ActivityRecommendation> &candidates, const QString &title)
{
    for (const auto &candidate : candidates) {
        if (candidate.title == title)
            return candidate.score;
    }
    return std::nullopt;
}

} // namespace

// Completing a typed name from the dictionary titles.
class TestPrefixSuggestions : public QObject
{
    Q_OBJECT

private slots:
    // Expected scores: 300 when the typed text starts the title's first word, 200 when it starts a
    // later word or when several typed words start title words in order, and 100 when it only
    // occurs inside a word. "  Ra  " still gives 300, so outer spaces and case are ignored. A
    // single letter gives nothing.
    void baseScores_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("title");
        QTest::addColumn<double>("score"); // 0: not proposed
        const QString coordination = QStringLiteral("Rapat Koordinasi Tim");
        const QString report = QStringLiteral("Penyusunan Laporan Rapat");
        QTest::newRow("prefix") << QStringLiteral("rapat") << coordination << 300.0;
        QTest::newRow("later word") << QStringLiteral("rapat") << report << 200.0;
        QTest::newRow("word prefixes in order") << QStringLiteral("rap koor") << coordination << 200.0;
        QTest::newRow("out of order") << QStringLiteral("koor rap") << coordination << 0.0;
        QTest::newRow("out of order, other title") << QStringLiteral("koor rap") << report << 0.0;
        QTest::newRow("inside a word") << QStringLiteral("ordinasi") << coordination << 100.0;
        QTest::newRow("padded and mixed case") << QStringLiteral("  Ra  ") << coordination << 300.0;
        QTest::newRow("accents folded") << QStringLiteral("R\u00C1PAT") << coordination << 300.0;
        QTest::newRow("single letter") << QStringLiteral("r") << coordination << 0.0;
        // A title typed in full, even with extra spaces and other case, is not offered back; the
        // longer title that starts with it still scores 300.
        QTest::newRow("typed in full") << QStringLiteral("rapat  KOORDINASI tim") << coordination << 0.0;
        QTest::newRow("typed in full, longer title") << QStringLiteral("rapat koordinasi tim")
                                                     << QStringLiteral("Rapat Koordinasi Tim Lanjutan") << 300.0;
    }
    void baseScores()
    {
        QFETCH(QString, typed);
        QFETCH(QString, title);
        QFETCH(double, score);
        const RecommendationEngine engine(titlesDictionary());
        // The limit of 12 is above the fixture's six entries, so a missing title was not proposed
        // rather than cut off.
        const auto found = engine.prefixSuggestions(typed, NameStyle::dictionary, {}, 12);
        QCOMPARE(scoreOf(found, title).value_or(0.0), score);
    }

    // "rapat k" reaches both copies of "Rapat Koordinasi Tim". Only one copy may appear, ignoring
    // case, and it must be the "koordinasi" entry: no project and dictionary source.
    void sharedTitleAppearsOnce()
    {
        const RecommendationEngine engine(titlesDictionary());
        const auto found = engine.prefixSuggestions(QStringLiteral("rapat k"), NameStyle::dictionary, {}, 12);
        QCOMPARE(std::count_if(found.cbegin(), found.cend(),
                               [](const auto &c) { return c.title.compare(QStringLiteral("rapat koordinasi tim"),
                                                                          Qt::CaseInsensitive) == 0; }),
                 1);
        const auto first = std::find_if(found.cbegin(), found.cend(),
                                        [](const auto &c) { return c.title == QStringLiteral("Rapat Koordinasi Tim"); });
        QVERIFY(first != found.cend());
        QCOMPARE(first->id, QStringLiteral("koordinasi"));
        QCOMPARE(first->projectCategory, std::nullopt);
        QCOMPARE(first->source, RecommendationSource::dictionary);
    }

    // Bonus over the base 300 for "Rapat Anggaran". "Lainnya" adds 20. "Cuti" adds 12, or 20 when
    // preferred. A preferred project adds 20, matched after trimming and case folding (" klt "
    // matches "KLT"). A project not preferred adds nothing. Frequency adds ln(1 + f): 10 gives ln
    // 11 ≈ 2.40; 148 would give ln 149 ≈ 5.004 and is capped at 5; a negative frequency adds 0.
    void projectBonusAndPopularity_data()
    {
        QTest::addColumn<QString>("project"); // empty: none
        QTest::addColumn<qint64>("frequency");
        QTest::addColumn<QStringList>("preferred");
        QTest::addColumn<double>("bonus");
        QTest::newRow("no project") << QString() << qint64(0) << QStringList{} << 0.0;
        QTest::newRow("catch-all") << QStringLiteral("Lainnya") << qint64(0) << QStringList{} << 20.0;
        QTest::newRow("leave") << QStringLiteral("Cuti") << qint64(0) << QStringList{} << 12.0;
        QTest::newRow("leave preferred") << QStringLiteral("Cuti") << qint64(0) << QStringList{QStringLiteral("CUTI")} << 20.0;
        QTest::newRow("preferred platform") << QStringLiteral("KLT") << qint64(0) << QStringList{QStringLiteral(" klt ")}
                                            << 20.0;
        QTest::newRow("other platform") << QStringLiteral("ZRT") << qint64(0) << QStringList{QStringLiteral("KLT")} << 0.0;
        QTest::newRow("popular") << QString() << qint64(10) << QStringList{} << std::log(11.0);
        QTest::newRow("capped") << QString() << qint64(148) << QStringList{} << 5.0;
        QTest::newRow("negative frequency") << QString() << qint64(-3) << QStringList{} << 0.0;
    }
    void projectBonusAndPopularity()
    {
        QFETCH(QString, project);
        QFETCH(qint64, frequency);
        QFETCH(QStringList, preferred);
        QFETCH(double, bonus);
        auto e = entry("a", "Rapat Anggaran", frequency);
        // An empty project column leaves the project unset, so "no project" checks a missing
        // project, not an empty name.
        if (!project.isEmpty())
            e.project = project;
        const RecommendationEngine engine(dictionary({e}));
        const auto found = engine.prefixSuggestions(QStringLiteral("rapat"), NameStyle::dictionary, preferred, 12);
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().score, 300.0 + bonus);
    }

    // "Rapat Beta" leads at 300 + ln 11. Alpha and Gamma tie at 300 and come out Alpha first,
    // though Gamma was added first. "Diskusi Rapat" matches only its second word and scores 200. A
    // limit of 2 returns two and 0 returns none.
    void orderAndLimit()
    {
        const RecommendationEngine engine(dictionary({entry("c", "Rapat Gamma"), entry("a", "Rapat Alpha"),
                                                      entry("b", "Rapat Beta", 10), entry("d", "Diskusi Rapat")}));
        const auto found = engine.prefixSuggestions(QStringLiteral("rapat"), NameStyle::dictionary, {}, 12);
        QStringList titles;
        for (const auto &c : found)
            titles.append(c.title);
        QCOMPARE(titles, (QStringList{QStringLiteral("Rapat Beta"), QStringLiteral("Rapat Alpha"),
                                      QStringLiteral("Rapat Gamma"), QStringLiteral("Diskusi Rapat")}));
        QCOMPARE(engine.prefixSuggestions(QStringLiteral("rapat"), NameStyle::dictionary, {}, 2).size(), 2);
        QVERIFY(engine.prefixSuggestions(QStringLiteral("rapat"), NameStyle::dictionary, {}, 0).isEmpty());
    }

    // In active style "meny" finds the entry stored as "Penyusunan Laporan Bulanan" through its
    // restyled title "Menyusun Laporan Bulanan". Dictionary style keeps the stored wording.
    void styledTitles()
    {
        const RecommendationEngine engine(titlesDictionary());
        const auto active = engine.prefixSuggestions(QStringLiteral("meny"), NameStyle::active, {}, 12);
        QCOMPARE(active.value(0).title, QStringLiteral("Menyusun Laporan Bulanan"));
        const auto noun = engine.prefixSuggestions(QStringLiteral("laporan bul"), NameStyle::dictionary, {}, 12);
        QCOMPARE(noun.value(0).title, QStringLiteral("Penyusunan Laporan Bulanan"));
        // Both styles stay cached side by side.
        QCOMPARE(engine.prefixSuggestions(QStringLiteral("meny"), NameStyle::active, {}, 12), active);
    }

    // Each query word must be a prefix of a title word after the one the previous query word used.
    // So reversed order fails, one title word cannot serve twice, and a fourth word against three
    // title words runs out. An empty query is true.
    void inOrder_data()
    {
        QTest::addColumn<QStringList>("query");
        QTest::addColumn<QStringList>("title");
        QTest::addColumn<bool>("expected");
        const QStringList title{QStringLiteral("rapat"), QStringLiteral("koordinasi"), QStringLiteral("tim")};
        QTest::newRow("empty query") << QStringList{} << title << true;
        QTest::newRow("in order") << QStringList{QStringLiteral("ra"), QStringLiteral("ti")} << title << true;
        QTest::newRow("reversed") << QStringList{QStringLiteral("ti"), QStringLiteral("ra")} << title << false;
        QTest::newRow("same word twice") << QStringList{QStringLiteral("ra"), QStringLiteral("ra")} << title << false;
        QTest::newRow("runs out") << QStringList{QStringLiteral("ra"), QStringLiteral("ko"), QStringLiteral("ti"),
                                                 QStringLiteral("x")}
                                  << title << false;
    }
    void inOrder()
    {
        QFETCH(QStringList, query);
        QFETCH(QStringList, title);
        QFETCH(bool, expected);
        QCOMPARE(RecommendationEngine::inOrder(query, title), expected);
    }

    // Sixteen concurrent first calls on a fresh engine, alternating the styles, must each equal
    // the answer given afterwards on this thread. The lambda holds the engine by reference, which
    // works because every result is awaited before the slot returns.
    void firstUseFromManyThreads()
    {
        const RecommendationEngine engine(titlesDictionary());
        QList<QFuture<QList<ActivityRecommendation>>> runs;
        for (int i = 0; i < 16; ++i) {
            const NameStyle style = i % 2 ? NameStyle::active : NameStyle::dictionary;
            runs.append(QtConcurrent::run([&engine, style] {
                return engine.prefixSuggestions(QStringLiteral("lap"), style, {}, 12);
            }));
        }
        for (int i = 0; i < runs.size(); ++i) {
            const NameStyle style = i % 2 ? NameStyle::active : NameStyle::dictionary;
            QCOMPARE(runs[i].result(), engine.prefixSuggestions(QStringLiteral("lap"), style, {}, 12));
        }
    }
};

LUMIO_TEST_GUILESS_MAIN(TestPrefixSuggestions)

} // namespace PrefixSuggestionsTests
#include "TestPrefixSuggestions.moc"
