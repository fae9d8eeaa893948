/*
 * Tests RecommendationEngine's recommend, search and learningKeywords, plus
 * ScoreOrder::higherFirst. The slots build engines over small fixture dictionaries and learned
 * patterns, then check evidence, candidate fields, scores, tie-breaks and limits. Seeded random
 * runs change a learned list step by step or in batches. In those runs, an engine kept across the
 * changes, one with a build left pending and one handed prebuilt indexes must all answer like a
 * fresh engine. A recorded JSON table pins the shipped dictionary's answers for screen texts and
 * queries, and can be rewritten when LUMIO_RECORD_RECOMMENDATIONS is 1.
 */
#include <cmath>
#include <limits>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTest>

#include "EngineFixtures.h"
#include "Platform/ResourceLocator.h"
#include "Recommendation/RecommendationEngine.h"
#include "Recommendation/ScoreOrder.h"
#include "Support/TestFiles.h"
#include "Support/TestMain.h"

using namespace Lumio;
using namespace Lumio::Test;
using namespace Qt::StringLiterals;

namespace RecommendTests {

namespace {

// Fixed pattern ids. A learned candidate's id is "learned-" followed by the id in upper case, and
// on equal scores the smaller id sorts first, so uuidA beats uuidB.
const char *const uuidA = "00000000-0000-0000-0000-00000000000a";
const char *const uuidB = "00000000-0000-0000-0000-00000000000b";
const char *const uuidC = "00000000-0000-0000-0000-00000000000c";

// Splits on single spaces only; every fixture list passed here uses single spaces.
QStringList words(const char *text)
{
    return QString::fromLatin1(text).split(u' ');
}

// Titles in result order, so a whole ranking can be checked in one QCOMPARE.
QStringList titles(const QList<ActivityRecommendation> &candidates)
{
    QStringList out;
    for (const auto &c : candidates)
        out.append(c.title);
    return out;
}


// --- the recorded table -------------------------------------------------------
// data/recommend-table.json holds screen texts and typed queries with the
// answers the engine gave for them over the shipped dictionary and the
// table's learned names. Every candidate, its score to the last bit and the
// order must stay as recorded. With LUMIO_RECORD_RECOMMENDATIONS=1 the test
// writes today's answers into the file instead: only for a changed
// dictionary, never to make a changed engine pass.

QString tablePath()
{
    return dataPath(QStringLiteral("data/recommend-table.json"));
}

QJsonObject readTable()
{
    // Unparsable JSON yields an empty object, which recordedTable_data rejects with
    // QVERIFY(!table.isEmpty()).
    return QJsonDocument::fromJson(readFile(tablePath())).object();
}

bool recording()
{
    // Only the exact value 1 turns recording on; qEnvironmentVariableIntValue gives 0 for an unset
    // or non-numeric variable.
    return qEnvironmentVariableIntValue("LUMIO_RECORD_RECOMMENDATIONS") == 1;
}

QStringList stringsOf(const QJsonValue &value)
{
    QStringList out;
    for (const QJsonValue &element : value.toArray())
        out.append(element.toString());
    return out;
}

QList<LearnedPattern> tablePatterns(const QJsonObject &table)
{
    QList<LearnedPattern> patterns;
    for (const QJsonValue &value : table.value(u"patterns").toArray()) {
        const QJsonObject object = value.toObject();
        LearnedPattern p;
        p.id = QUuid::fromString(object.value(u"id").toString());
        p.title = object.value(u"title").toString();
        p.keywords = stringsOf(object.value(u"keywords"));
        // A missing useCount reads as 0.
        p.useCount = object.value(u"useCount").toInteger();
        // Optional fields are set only when their key exists, so a missing key leaves the optional
        // empty rather than holding an empty string.
        if (object.contains(u"projectCategory"))
            p.projectCategory = object.value(u"projectCategory").toString();
        if (object.contains(u"activityCategory"))
            p.activityCategory = object.value(u"activityCategory").toString();
        if (object.contains(u"entryID"))
            p.entryID = object.value(u"entryID").toString();
        // prepare() runs once every field is filled, as the other slots do after editing a
        // pattern.
        p.prepare();
        patterns.append(std::move(p));
    }
    return patterns;
}

NameStyle styleOf(const QJsonObject &row)
{
    // Any style other than "dictionary", a missing one included, reads as active.
    return row.value(u"style").toString() == u"dictionary" ? NameStyle::dictionary : NameStyle::active;
}

// The row's text, repeated up to repeatTo characters when given.
QString textOf(const QJsonObject &row)
{
    const QString text = row.value(u"text").toString();
    // A missing repeatTo defaults to 0, meaning no repetition; empty text is also returned
    // unchanged.
    const qsizetype length = row.value(u"repeatTo").toInteger(0);
    if (length <= 0 || text.isEmpty())
        return text;
    QString repeated;
    // Example: text "ab" with repeatTo 5 grows to "ab\nab\n" (6 characters) and is cut to
    // "ab\nab".
    while (repeated.size() < length)
        repeated += text + u'\n';
    repeated.truncate(length);
    return repeated;
}

QJsonObject candidateJson(const ActivityRecommendation &c)
{
    // recordedTable compares whole objects, so any change to a candidate's id, title, source,
    // score, terms or flag fails the row.
    QJsonObject object{{u"id"_s, c.id},
                       {u"title"_s, c.title},
                       {u"source"_s, recommendationSourceToString(c.source)},
                       {u"score"_s, c.score},
                       {u"matchedTerms"_s, QJsonArray::fromStringList(c.matchedTerms)},
                       {u"lowConfidence"_s, c.lowConfidence}};
    // Categories and the entry id are written only when set, so a recorded row tells an unset
    // value from an empty string.
    if (c.projectCategory)
        object.insert(u"projectCategory"_s, *c.projectCategory);
    if (c.activityCategory)
        object.insert(u"activityCategory"_s, *c.activityCategory);
    if (c.entryID)
        object.insert(u"entryID"_s, *c.entryID);
    return object;
}

QJsonArray candidatesJson(const QList<ActivityRecommendation> &candidates)
{
    QJsonArray array;
    for (const ActivityRecommendation &c : candidates)
        array.append(candidateJson(c));
    return array;
}

QJsonObject resultJson(const RecommendationResult &result)
{
    QJsonArray evidence;
    // Evidence is written as names, in the order the result lists it.
    for (const ActivityEvidence e : result.evidence)
        evidence.append(activityEvidenceToString(e));
    return QJsonObject{{u"evidence"_s, evidence},
                       {u"hasSufficientText"_s, result.hasSufficientText},
                       {u"candidates"_s, candidatesJson(result.candidates)}};
}

const RecommendationEngine &shippedEngine()
{
    // A function-local static, loaded on first use and shared by every table row in recordedTable
    // and recordTable; the slots rely on the shipped dictionary loading.
    static const RecommendationEngine engine(KnowledgeBase::load(ResourceLocator()).value());
    return engine;
}

// Today's answer for each row of the table.
QJsonObject answer(const QJsonObject &row, const QList<LearnedPattern> &patterns, bool search)
{
    const QStringList preferred = stringsOf(row.value(u"preferred"));
    // A row without "limit" asks for three candidates.
    const qsizetype limit = row.value(u"limit").toInteger(3);
    // Search rows read "query" and always get the table's patterns. Case rows read text, an
    // optional filename and a "learned" flag.
    if (search)
        return QJsonObject{{u"candidates"_s,
                            candidatesJson(shippedEngine().search(row.value(u"query").toString(), patterns,
                                                                  styleOf(row), preferred, limit))}};
    const std::optional<QString> filename =
        row.contains(u"filename") ? std::optional(row.value(u"filename").toString()) : std::nullopt;
    // The table's patterns are passed only when the row sets "learned" to true; otherwise the
    // learned list is empty.
    const QList<LearnedPattern> learned = row.value(u"learned").toBool() ? patterns : QList<LearnedPattern>{};
    return resultJson(shippedEngine().recommend(textOf(row), filename, learned, preferred, styleOf(row), limit));
}

} // namespace

// Recommending for a screenshot, searching a typed text, and the keywords
// kept with a confirmed name.
class TestRecommend : public QObject
{
    Q_OBJECT

private slots:
    void meetingOnScreen_data()
    {
        QTest::addColumn<NameStyle>("style");
        QTest::addColumn<QString>("title");
        QTest::newRow("active") << NameStyle::active << QStringLiteral("Mengikuti Rapat Sprint Review ZRT");
        QTest::newRow("dictionary") << NameStyle::dictionary << QStringLiteral("Rapat Sprint Review ZRT");
    }
    // The screen has a clock line, a title line and "zoom meeting". The only evidence is meeting,
    // and one screen candidate, "screen-meeting", takes the title line with score 30 and project
    // "ZRT". Active style prefixes "Mengikuti"; dictionary style keeps the bare title.
    void meetingOnScreen()
    {
        QFETCH(NameStyle, style);
        QFETCH(QString, title);
        // An empty dictionary leaves the screen as the only source of candidates.
        const RecommendationEngine engine(dictionary({}));
        const auto result =
            engine.recommend(QStringLiteral("10:30\nSprint Review ZRT\nzoom meeting"), std::nullopt, {}, {}, style, 3);
        QCOMPARE(result.evidence, QList<ActivityEvidence>{ActivityEvidence::meeting});
        QCOMPARE(result.candidates.size(), 1);
        const ActivityRecommendation &c = result.candidates.first();
        QCOMPARE(c.id, QStringLiteral("screen-meeting"));
        QCOMPARE(c.title, title);
        QCOMPARE(c.projectCategory, std::optional<QString>(QStringLiteral("ZRT")));
        QCOMPARE(c.activityCategory, std::optional<QString>(QStringLiteral("Koordinasi & Kolaborasi")));
        QCOMPARE(c.source, RecommendationSource::screen);
        QCOMPARE(c.score, 30.0);
        QCOMPARE(c.matchedTerms, QStringList{QStringLiteral("judul rapat di layar")});
        QVERIFY(!c.lowConfidence);
        QCOMPARE(c.entryID, std::nullopt);
    }

    void meetingTitleOnlyWithMeetingEvidence()
    {
        const RecommendationEngine engine(dictionary({}));
        // A title below a clock, but nothing that says meeting.
        auto result = engine.recommend(QStringLiteral("10:30\nSprint Review Produk\nGoogle Docs"), std::nullopt, {}, {},
                                       NameStyle::active, 3);
        QVERIFY(result.candidates.isEmpty());
        // The file name counts for evidence, not for the title.
        result = engine.recommend(QStringLiteral("Tanpa judul"), QStringLiteral("10:30 Sprint Review zoom meeting.png"), {},
                                  {}, NameStyle::active, 3);
        QCOMPARE(result.evidence, QList<ActivityEvidence>{ActivityEvidence::meeting});
        QVERIFY(result.candidates.isEmpty());
    }

    // Rows follow matched / keywords × 25 + 3 + 0.3·ln(1 + useCount), with duplicate keywords
    // counted once and fewer than five counted as five. Two of five with use 4 give 10 + 3 +
    // 0.3·ln 5 ≈ 13.48. Two of 25 with use 1 give 2 + 3 + 0.3·ln 2 ≈ 5.21 and are flagged low
    // confidence. Six of 25 with use 0 give exactly 9, which is confident. One word in common
    // gives no candidate. Negative use counts, down to the qint64 minimum, add nothing.
    void learnedCandidates_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QStringList>("keywords");
        QTest::addColumn<qint64>("useCount");
        QTest::addColumn<double>("score"); // negative: no candidate
        QTest::addColumn<bool>("lowConfidence");
        const QStringList five = words("laporan bulanan rekap data tim");
        QTest::newRow("two of five") << QStringLiteral("Laporan bulanan Maret") << five << qint64(4)
                                     << 2.0 / 5.0 * 25.0 + 3.0 + 0.3 * std::log(5.0) << false;
        QTest::newRow("one in common") << QStringLiteral("Laporan Maret") << five << qint64(4) << -1.0 << false;
        QStringList many;
        // Twenty-three filler keywords, "kata" plus a letter from a to w, none of which occur on
        // the test screens.
        for (int i = 0; i < 23; ++i)
            many.append(QStringLiteral("kata%1").arg(QChar(u'a' + i)));
        QTest::newRow("two of 25, weak") << QStringLiteral("alpha betaa") << QStringList{QStringLiteral("alpha"),
                                                                                          QStringLiteral("betaa")} + many
                                         << qint64(1) << 2.0 + 3.0 + 0.3 * std::log(2.0) << true;
        QTest::newRow("exactly nine is confident")
            << QStringLiteral("alpha betaa gamma delta epsil zetaa")
            << words("alpha betaa gamma delta epsil zetaa") + many.mid(0, 19) << qint64(0) << 9.0 << false;
        QTest::newRow("few keywords count as five") << QStringLiteral("alpha betaa") << words("alpha betaa") << qint64(0)
                                                    << 13.0 << false;
        QTest::newRow("repeated keywords count once") << QStringLiteral("alpha betaa")
                                                      << words("alpha alpha betaa betaa a1 a2 a3 a4") << qint64(0)
                                                      << 2.0 / 6.0 * 25.0 + 3.0 << false;
        QTest::newRow("negative use count") << QStringLiteral("alpha betaa") << words("alpha betaa") << qint64(-9)
                                            << 13.0 << false;
        QTest::newRow("most negative use count") << QStringLiteral("alpha betaa") << words("alpha betaa")
                                                 << std::numeric_limits<qint64>::min() << 13.0 << false;
    }
    void learnedCandidates()
    {
        QFETCH(QString, screen);
        QFETCH(QStringList, keywords);
        QFETCH(qint64, useCount);
        QFETCH(double, score);
        QFETCH(bool, lowConfidence);
        const RecommendationEngine engine(dictionary({}));
        // The candidate must carry the pattern's project and entry id unchanged, and keep its
        // title as learned even in active style.
        LearnedPattern p = pattern(uuidA, "Penyusunan Laporan Bulanan", keywords, useCount);
        p.projectCategory = QStringLiteral("KLT");
        p.entryID = QStringLiteral("lap-bulanan");
        const auto result = engine.recommend(screen, std::nullopt, {p}, {}, NameStyle::active, 3);
        // A negative expected score marks rows where no candidate may appear.
        if (score < 0) {
            QVERIFY(result.candidates.isEmpty());
            return;
        }
        QCOMPARE(result.candidates.size(), 1);
        const ActivityRecommendation &c = result.candidates.first();
        QCOMPARE(c.id, QStringLiteral("learned-00000000-0000-0000-0000-00000000000A"));
        QCOMPARE(c.title, p.title); // not restyled
        QCOMPARE(c.projectCategory, p.projectCategory);
        QCOMPARE(c.entryID, p.entryID);
        QCOMPARE(c.source, RecommendationSource::learned);
        QVERIFY(std::isfinite(c.score));
        QCOMPARE(c.score, score);
        QCOMPARE(c.lowConfidence, lowConfidence);
        // matchedTerms must come back sorted.
        QVERIFY(std::is_sorted(c.matchedTerms.cbegin(), c.matchedTerms.cend()));
    }

    void rankingKeepsOnePerTitle()
    {
        const RecommendationEngine engine(dictionary({}));
        const QStringList kw = words("alpha betaa");
        // Patterns B and A share a title up to case and each score 13 + 0.3·ln 2. "Rapat
        // Koordinasi Lagi" has use 0 and scores 13. So one of the first two survives, ahead of
        // "Lagi".
        const QList<LearnedPattern> learned{
            pattern(uuidB, "Rapat Koordinasi", kw, 1), pattern(uuidA, "rapat koordinasi", kw, 1),
            pattern(uuidC, "Rapat Koordinasi Lagi", kw, 0)};
        const auto result = engine.recommend(QStringLiteral("alpha betaa"), std::nullopt, learned, {}, NameStyle::active, 3);
        // Equal scores: the smaller id wins the shared title.
        QCOMPARE(titles(result.candidates), (QStringList{QStringLiteral("rapat koordinasi"),
                                                         QStringLiteral("Rapat Koordinasi Lagi")}));
        QCOMPARE(result.candidates.first().id, QStringLiteral("learned-00000000-0000-0000-0000-00000000000A"));

        // A higher score beats a smaller id.
        QList<LearnedPattern> reinforced = learned;
        // Use 7 gives B 13 + 0.3·ln 8, above A, so B's capitalised title wins despite its larger
        // id.
        reinforced[0].useCount = 7;
        const auto again = engine.recommend(QStringLiteral("alpha betaa"), std::nullopt, reinforced, {}, NameStyle::active, 3);
        QCOMPARE(again.candidates.first().title, QStringLiteral("Rapat Koordinasi"));
    }

    void limit_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("count");
        QTest::newRow("three of five") << 3 << 3;
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("more than there are") << 9 << 5;
    }
    // Five patterns with equal keyword matches and use counts 0 to 4 rank by use count, so the top
    // three are "Nama 4", "Nama 3" and "Nama 2". A limit of 9 returns all five and 0 returns none.
    void limit()
    {
        QFETCH(int, limit);
        QFETCH(int, count);
        const RecommendationEngine engine(dictionary({}));
        QList<LearnedPattern> learned;
        for (int i = 0; i < 5; ++i) {
            learned.append(pattern(uuidA, "x", words("alpha betaa"), i));
            // Each copy starts from uuidA; a fresh random id keeps the five patterns from sharing
            // one.
            learned.last().id = QUuid::createUuid();
            learned.last().title = QStringLiteral("Nama %1").arg(i);
        }
        const auto result = engine.recommend(QStringLiteral("alpha betaa"), std::nullopt, learned, {}, NameStyle::active, limit);
        QCOMPARE(result.candidates.size(), count);
        if (count >= 3)
            QCOMPARE(titles(result.candidates).mid(0, 3),
                     (QStringList{QStringLiteral("Nama 4"), QStringLiteral("Nama 3"), QStringLiteral("Nama 2")}));
    }

    // Sufficient text needs four distinct words across the screen and the file name's stem. Three
    // words fail, and ten repeats of one word fail. "daerah.png" supplies the fourth word, but the
    // extension in "x.daerah" does not.
    void sufficientText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("filename");
        QTest::addColumn<bool>("sufficient");
        QTest::newRow("three distinct") << QStringLiteral("rapat koordinasi anggaran") << QString() << false;
        QTest::newRow("four distinct") << QStringLiteral("rapat koordinasi anggaran daerah") << QString() << true;
        QTest::newRow("repeated word") << QStringLiteral("rapat ").repeated(10) << QString() << false;
        QTest::newRow("file name stem counts") << QStringLiteral("rapat koordinasi anggaran") << QStringLiteral("daerah.png")
                                               << true;
        QTest::newRow("extension does not") << QStringLiteral("rapat koordinasi anggaran") << QStringLiteral("x.daerah")
                                            << false;
        QTest::newRow("empty") << QString() << QString() << false;
    }
    void sufficientText()
    {
        QFETCH(QString, text);
        QFETCH(QString, filename);
        QFETCH(bool, sufficient);
        const RecommendationEngine engine(dictionary({entry("a", "Rapat Koordinasi Daerah")}));
        // An empty filename column becomes nullopt rather than an empty file name.
        const auto result = engine.recommend(text, filename.isEmpty() ? std::nullopt : std::optional(filename), {}, {},
                                             NameStyle::active, 3);
        QCOMPARE(result.hasSufficientText, sufficient);
    }

    // "MoM" expands to "notula rapat". The pair "!!" and "kosong" synonyms sit in the same
    // dictionary, so expansion must leave them aside while matching the query.
    void synonymsWeighLess()
    {
        auto notes = entry("notula", "Penyusunan Notula");
        const RecommendationEngine engine(
            dictionary({notes, entry("other", "Rapat Lain")}, {synonym("MoM", "notula rapat"), synonym("!!", "x"),
                                                               synonym("kosong", "di ke")}));
        const auto viaSynonym = engine.search(QStringLiteral("MoM penyusunan"), {}, NameStyle::dictionary, {}, 8);
        const auto direct = engine.search(QStringLiteral("notula penyusunan"), {}, NameStyle::dictionary, {}, 8);
        QCOMPARE(viaSynonym.first().id, QStringLiteral("notula"));
        const double idf = *engine.idf(QStringLiteral("notula"));
        const double lengthFactor = 0.6 + 0.4 * 2 / 1.5; // "lain" is a stop word: 2 and 1 tokens
        // A word reached only through a synonym counts 0.3·idf/lengthFactor less than the same
        // word typed, here with lengthFactor ≈ 1.133.
        QCOMPARE(direct.first().score - viaSynonym.first().score, 0.3 * idf / lengthFactor);
        // "rapat" came in through the synonym too.
        QVERIFY(titles(viaSynonym).contains(QStringLiteral("Rapat Lain")));
        // A word typed and also brought by a synonym keeps its full weight.
        const auto both = engine.search(QStringLiteral("MoM notula penyusunan"), {}, NameStyle::dictionary, {}, 8);
        QCOMPARE(both.first().score, direct.first().score);
    }

    void search_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("one word is enough")
            << QStringLiteral("rapat")
            << QStringList{QStringLiteral("Rapat Tim Produk"), QStringLiteral("Mengikuti Rapat Koordinasi")};
        QTest::newRow("keywords count") << QStringLiteral("anggaran") << QStringList{QStringLiteral("Rapat Tim Produk")};
        QTest::newRow("only stop words") << QStringLiteral("dan di yang untuk") << QStringList{};
        QTest::newRow("numbers only") << QStringLiteral("2026 10:30") << QStringList{};
    }
    // For "rapat", the learned "Rapat Tim Produk" ranks above the dictionary's "Rapat Koordinasi",
    // restyled to "Mengikuti Rapat Koordinasi". Its keyword "anggaran" also finds it alone. Its
    // score of 6 + ln 4 comes with use count 3, and search leaves matchedTerms empty and
    // lowConfidence false. Queries of only stop words or only numbers find nothing.
    void search()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, expected);
        const RecommendationEngine engine(dictionary({entry("a", "Rapat Koordinasi"), entry("b", "Laporan Bulanan")}));
        LearnedPattern learned = pattern(uuidA, "Rapat Tim Produk", words("anggaran daerah"), 3);
        // Titles and keywords made of stop words never match on their own.
        LearnedPattern stop = pattern(uuidB, "dan di yang untuk", words("untuk yang"), 1);
        const auto found = engine.search(query, {learned, stop}, NameStyle::active, {}, 8);
        QCOMPARE(titles(found), expected);
        if (!found.isEmpty() && found.first().source == RecommendationSource::learned) {
            QCOMPARE(found.first().score, 6.0 + std::log(4.0));
            QVERIFY(found.first().matchedTerms.isEmpty());
            QVERIFY(!found.first().lowConfidence);
        }
    }

    // Learned titles match on whole words after case, punctuation and accents are folded. "tim"
    // finds "Rapat Tim", but "rapat" does not find "Rapatan", nor "rapatan" find "Rapat". Words
    // next to digits still match.
    void searchMatchesLearnedTitleWords_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("found");
        QTest::newRow("word") << QStringLiteral("Rapat Tim") << QStringLiteral("tim") << true;
        QTest::newRow("case and punctuation") << QStringLiteral("RAPAT-TIM (ZRT)") << QStringLiteral("zrt tim") << true;
        QTest::newRow("part of a word") << QStringLiteral("Rapatan Tim") << QStringLiteral("rapat") << false;
        QTest::newRow("longer word") << QStringLiteral("Rapat") << QStringLiteral("rapatan") << false;
        QTest::newRow("accent folded") << QStringLiteral("\u00C9valuasi Program") << QStringLiteral("evaluasi") << true;
        QTest::newRow("old organisation spelling") << QStringLiteral("Rapat RANVE") << QStringLiteral("orvek") << true;
        QTest::newRow("digits") << QStringLiteral("Laporan Q3 2026") << QStringLiteral("laporan") << true;
    }
    void searchMatchesLearnedTitleWords()
    {
        QFETCH(QString, title);
        QFETCH(QString, query);
        QFETCH(bool, found);
        const RecommendationEngine engine(dictionary({}));
        // The pattern starts with an empty title, no keywords and no uses, so the title set next
        // is its only text.
        LearnedPattern p = pattern(uuidA, "", {}, 0);
        p.title = title;
        QCOMPARE(engine.search(query, {p}, NameStyle::active, {}, 8).size(), found ? 1 : 0);
    }

    void preparedWordsFollowTheirPattern_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("found");
        QTest::newRow("as prepared") << 0 << QStringLiteral("anggaran") << true;
        QTest::newRow("keyword added after preparing") << 1 << QStringLiteral("kampanye") << true;
        QTest::newRow("keyword removed after preparing") << 2 << QStringLiteral("anggaran") << false;
        QTest::newRow("title changed after preparing") << 3 << QStringLiteral("evaluasi") << true;
        QTest::newRow("prepared again after a change") << 4 << QStringLiteral("kampanye") << true;
    }
    // After prepare(), an added keyword is found, a removed one is no longer found, and a new
    // title's words are found, all without preparing again.
    void preparedWordsFollowTheirPattern()
    {
        QFETCH(int, change);
        QFETCH(QString, query);
        QFETCH(bool, found);
        const RecommendationEngine engine(dictionary({}));
        LearnedPattern p = pattern(uuidA, "Rapat Tim Produk", words("anggaran daerah"), 3);
        p.prepare();
        const LearnedPattern other = [] {
            LearnedPattern q = pattern(uuidB, "Menyusun Laporan", words("laporan bulanan"), 1);
            q.prepare();
            return q;
        }();
        // The engine keeps what it made of the list it was given last.
        QCOMPARE(engine.search(QStringLiteral("anggaran"), {p, other}, NameStyle::active, {}, 8).size(), 1);
        // Change 1 leaves the added keyword unprepared; change 4 adds it and then prepares again.
        if (change == 1 || change == 4)
            p.keywords.append(QStringLiteral("kampanye"));
        if (change == 2)
            p.keywords.removeFirst();
        if (change == 3)
            p.title = QStringLiteral("Evaluasi Program");
        if (change == 4)
            p.prepare();
        const auto searched = engine.search(query, {p, other}, NameStyle::active, {}, 8);
        QCOMPARE(searched.size(), found ? 1 : 0);
        // Screen words count the same way: two of the pattern's words on screen.
        const auto recommended =
            engine.recommend(query + QStringLiteral(" daerah"), std::nullopt, {p, other}, {}, NameStyle::active, 3);
        QCOMPARE(titles(recommended.candidates).contains(p.title), found && change != 3);
    }

    // Title words come first, in title order and lower-cased, with the repeated "laporan" kept
    // once. Dictionary words from the screen follow: "xyz" and "anggaran" occur in one entry each,
    // while "umum" occurs in two and comes after them. Unknown words come last in ascending order,
    // and "2026" is not kept.
    void learningKeywords()
    {
        auto known = entry("a", "Anggaran Umum");
        known.keyword = QStringLiteral("umum umum");
        const RecommendationEngine engine(dictionary({known, entry("b", "Umum Lain"), entry("c", "Xyz Lain")}));
        const QString title = QStringLiteral("Penyusunan Laporan Kinerja laporan");
        const QString screen = QStringLiteral("Laporan anggaran qwerty xyz umum kinerja abcd 2026 zzzz");
        // Known words by idf (anggaran, then xyz and... by descending text at equal idf), then new words.
        QCOMPARE(engine.learningKeywords(screen, title, 25),
                 (QStringList{QStringLiteral("penyusunan"), QStringLiteral("laporan"), QStringLiteral("kinerja"),
                              QStringLiteral("xyz"), QStringLiteral("anggaran"), QStringLiteral("umum"),
                              QStringLiteral("abcd"), QStringLiteral("qwerty"), QStringLiteral("zzzz")}));
        // A limit cuts the list to that many words; a limit of 0 gives none.
        QCOMPARE(engine.learningKeywords(screen, title, 4).size(), 4);
        QVERIFY(engine.learningKeywords(screen, title, 0).isEmpty());

        // "xyz" is three characters: an unknown word that short is not kept.
        const RecommendationEngine empty(dictionary({}));
        QCOMPARE(empty.learningKeywords(QStringLiteral("xyz qwerty"), QString(), 25), QStringList{QStringLiteral("qwerty")});
    }

    // Scores sort in descending order, with +inf first, -inf after every finite score and NaN
    // last. Equal scores fall back to ascending text by Unicode scalar value. In UTF-16, U+1F600
    // begins with the surrogate 0xD83D, which would sort before U+FF41, so this row tells scalar
    // order from code-unit order.
    void scoreOrderPutsNaNLast()
    {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        QList<std::pair<double, QString>> items{{nan, QStringLiteral("b")}, {1.0, QStringLiteral("z")},
                                                {-inf, QStringLiteral("a")}, {nan, QStringLiteral("a")},
                                                {1.0, QStringLiteral("\U0001F600")}, {1.0, QStringLiteral("\uFF41")},
                                                {inf, QStringLiteral("m")}};
        std::stable_sort(items.begin(), items.end(), [](const auto &x, const auto &y) {
            return ScoreOrder::higherFirst(x.first, x.second, y.first, y.second);
        });
        QStringList order;
        for (const auto &item : std::as_const(items))
            order.append(item.second);
        // Equal scores by scalar value: U+FF41 comes before U+1F600.
        QCOMPARE(order, (QStringList{QStringLiteral("m"), QStringLiteral("z"), QStringLiteral("\uFF41"),
                                     QStringLiteral("\U0001F600"), QStringLiteral("a"), QStringLiteral("a"),
                                     QStringLiteral("b")}));
        // Two equal NaN pairs are not ordered before each other, which keeps the comparison
        // irreflexive as std::stable_sort requires.
        QVERIFY(!ScoreOrder::higherFirst(nan, QStringLiteral("a"), nan, QStringLiteral("a")));
    }

    // One engine kept through a run of changes to the learned list (names
    // learned, learned again, forgotten, moved, use counts changed, keywords
    // changed without preparing the words again) answers every screen and
    // every typed text as an engine meeting the list for the first time.
    void learnedChangesAnswerAsAFreshEngine_data()
    {
        // Fixed seeds make each run's sequence of changes repeatable.
        QTest::addColumn<quint32>("seed");
        QTest::newRow("run 1") << quint32(1);
        QTest::newRow("run 2") << quint32(20260314);
        QTest::newRow("run 3") << quint32(77);
    }
    void learnedChangesAnswerAsAFreshEngine()
    {
        QFETCH(quint32, seed);
        const KnowledgeBase base = dictionary({withProject(entry("lap", "Menyusun Laporan Anggaran Daerah", 4), "KLT"),
                                               entry("rap", "Rapat Koordinasi Program", 2)});
        // kept lives through all 150 steps; each step builds a new engine, fresh, over the same
        // base as the reference.
        const RecommendationEngine kept(base);
        static const char *const vocabulary[] = {"rapat",  "laporan", "anggaran", "daerah", "program",
                                                 "survei", "mitra",   "rekap",    "notula", "sprint"};
        QRandomGenerator random(seed);
        const auto word = [&] { return QString::fromLatin1(vocabulary[random.bounded(int(std::size(vocabulary)))]); };
        const auto someKeywords = [&] {
            QStringList keywords;
            for (int k = random.bounded(1, 7); k > 0; --k)
                keywords.append(word());
            return keywords;
        };
        const QStringList screens{u"Rapat koordinasi program mitra, notula dan rekap"_s,
                                  u"Laporan anggaran daerah: rekap survei sprint"_s, u"sprint mitra survei"_s};
        const QStringList queries{u"rapat"_s, u"laporan mitra"_s, u"nama 3"_s};

        QList<LearnedPattern> learned;
        int named = 0;
        for (int step = 0; step < 150; ++step) {
            // An empty list forces change 0, a new name, since every other change needs an
            // existing entry.
            const int change = learned.isEmpty() ? 0 : random.bounded(6);
            const int at = learned.isEmpty() ? 0 : random.bounded(int(learned.size()));
            switch (change) {
            case 0: { // a new name
                LearnedPattern p = pattern(uuidA, "", someKeywords(), random.bounded(0, 4));
                p.id = QUuid::createUuid();
                p.title = u"Nama %1 %2"_s.arg(++named).arg(word());
                p.prepare();
                // The insert position is drawn from 0 to size inclusive, so a name can also land
                // at the end.
                learned.insert(random.bounded(int(learned.size()) + 1), p);
                break;
            }
            case 1: // learned again: a keyword more, used once more
                learned[at].keywords.append(word());
                learned[at].keywords.removeDuplicates();
                ++learned[at].useCount;
                learned[at].prepare();
                break;
            case 2:
                learned.removeAt(at);
                break;
            case 3:
                learned.move(at, random.bounded(int(learned.size())));
                break;
            case 4:
                learned[at].useCount = random.bounded(0, 50);
                break;
            case 5: // changed, not prepared again
                learned[at].keywords = someKeywords();
                break;
            }
            const RecommendationEngine fresh(base);
            for (const QString &screen : screens) {
                QCOMPARE(kept.recommend(screen, std::nullopt, learned, {}, NameStyle::active, 6),
                         fresh.recommend(screen, std::nullopt, learned, {}, NameStyle::active, 6));
            }
            for (const QString &query : queries) {
                QCOMPARE(kept.search(query, learned, NameStyle::active, {}, 6),
                         fresh.search(query, learned, NameStyle::active, {}, 6));
            }
        }
    }

    // Several changes to the learned list before the next recommendation (a
    // batch rename reinforcing names all over the list, the names of earlier
    // months learned at once, names dropped, the list replaced): an engine
    // kept through them, one whose first index is still being built (it reads
    // the list name by name) and one handed an index built ahead (some of
    // them overtaken by a change and dropped) all answer as an engine meeting
    // the list for the first time, candidate by candidate, to the last bit of
    // every score.
    void learnedBatchesAnswerAsAFreshEngine_data()
    {
        // Four fixed seeds, so every batch sequence can be replayed.
        QTest::addColumn<quint32>("seed");
        QTest::newRow("run 1") << quint32(5);
        QTest::newRow("run 2") << quint32(20260315);
        QTest::newRow("run 3") << quint32(913);
        QTest::newRow("run 4") << quint32(41);
    }
    void learnedBatchesAnswerAsAFreshEngine()
    {
        QFETCH(quint32, seed);
        const KnowledgeBase base = dictionary({withProject(entry("lap", "Menyusun Laporan Anggaran Daerah", 4), "KLT"),
                                               entry("rap", "Rapat Koordinasi Program", 2)});
        static const char *const vocabulary[] = {"rapat",  "laporan", "anggaran", "daerah",  "program", "survei",
                                                 "mitra",  "rekap",   "notula",   "sprint",  "kinerja", "desain",
                                                 "bulanan", "kegiatan", "dokumen", "evaluasi"};
        QRandomGenerator random(seed);
        const auto word = [&] { return QString::fromLatin1(vocabulary[random.bounded(int(std::size(vocabulary)))]); };
        const auto someKeywords = [&] {
            QStringList keywords;
            for (int k = random.bounded(1, 9); k > 0; --k)
                keywords.append(word());
            return keywords;
        };
        int named = 0;
        const auto newName = [&] {
            LearnedPattern p = pattern(uuidA, "", someKeywords(), random.bounded(0, 6));
            p.id = QUuid::createUuid();
            p.title = u"Nama %1 %2 %3"_s.arg(++named).arg(word(), word());
            p.prepare();
            return p;
        };
        const auto newList = [&](int size) {
            QList<LearnedPattern> list;
            for (int i = 0; i < size; ++i)
                list.append(newName());
            return list;
        };
        const QStringList screens{u"Rapat koordinasi program mitra, notula dan rekap kegiatan"_s,
                                  u"Laporan anggaran daerah: rekap survei sprint bulanan"_s,
                                  u"sprint mitra survei desain dokumen evaluasi kinerja"_s};
        const QStringList queries{u"rapat"_s, u"laporan mitra"_s, u"nama 3"_s, u"kinerja desain evaluasi"_s};

        // reading gets a build that is begun and never finished, so it keeps answering by reading
        // the list name by name. adopting is handed a prebuilt index in every batch.
        const RecommendationEngine kept(base);
        const RecommendationEngine reading(base);
        // never stays open until the final QVERIFY, which hands it back with nullptr and expects
        // false.
        const RecommendationEngine::LearnedBuild never = reading.beginLearnedBuild(); // handed back at the end
        const RecommendationEngine adopting(base);
        bool adoptingIndexed = false; // whether adopting has an index of its own

        QList<LearnedPattern> learned = newList(120);
        for (int batch = 0; batch < 60; ++batch) {
            // before keeps the list as the batch found it, so the index handed to adopting may
            // describe the older list.
            const QList<LearnedPattern> before = learned;
            // Mostly a few changes, now and then most of the list, and now
            // and then a list of its own.
            const int kind = random.bounded(10);
            // Kinds 0–5 make 1–5 changes. Kinds 6–8 make 1 to size + 1 changes. Kind 9 replaces
            // the list with 0–199 new names and makes no further change.
            const int changes = kind < 6 ? random.bounded(1, 6)
                                         : (kind < 9 ? random.bounded(1, int(learned.size()) + 2) : 0);
            if (kind == 9)
                learned = newList(random.bounded(0, 200));
            for (int c = 0; c < changes; ++c) {
                // An empty list forces change 1, adding a name, since the other changes need an
                // existing entry.
                const int change = learned.isEmpty() ? 1 : random.bounded(9);
                const int at = learned.isEmpty() ? 0 : random.bounded(int(learned.size()));
                switch (change) {
                case 0: // learned again: a keyword more, used once more
                    learned[at].keywords.append(word());
                    learned[at].keywords.removeDuplicates();
                    ++learned[at].useCount;
                    learned[at].prepare();
                    break;
                case 1: // a new name, at the end as the store adds it or anywhere
                    if (random.bounded(2))
                        learned.append(newName());
                    else
                        learned.insert(random.bounded(int(learned.size()) + 1), newName());
                    break;
                case 2:
                    learned.removeAt(at);
                    break;
                case 3: // another name in its place
                    learned[at] = newName();
                    break;
                case 4:
                    learned.move(at, random.bounded(int(learned.size())));
                    break;
                case 5:
                    learned[at].useCount = random.bounded(0, 50);
                    break;
                case 6: // changed, not prepared again
                    learned[at].keywords = someKeywords();
                    break;
                case 7: // the same name twice, sharing its prepared words
                    learned.insert(random.bounded(int(learned.size()) + 1), learned.at(at));
                    break;
                case 8: // prepared again with the same words
                    learned[at].prepare();
                    break;
                }
            }

            // adopting: an index built ahead, of the list before the batch
            // or after it; a recommendation asked for in between changes
            // adopting's own index when it has one, and the build is dropped.
            const RecommendationEngine::LearnedBuild build = adopting.beginLearnedBuild();
            // The index is built from either the list after the batch or before, picked at random.
            const auto built = RecommendationEngine::buildLearnedIndex(random.bounded(2) ? learned : before);
            const bool askedBetween = random.bounded(3) == 0;
            if (askedBetween) {
                QCOMPARE(adopting.recommend(screens.at(0), std::nullopt, learned, {}, NameStyle::active, 40),
                         RecommendationEngine(base).recommend(screens.at(0), std::nullopt, learned, {},
                                                              NameStyle::active, 40));
            }
            // A build is overtaken only when a recommendation ran in between, adopting already
            // held an index of its own, and the list is non-empty. Then adoptLearnedIndex must
            // return false; otherwise it returns true.
            const bool overtaken = askedBetween && adoptingIndexed && !learned.isEmpty();
            QCOMPARE(adopting.adoptLearnedIndex(build, built), !overtaken);
            // After the first batch adopting holds an index either way, since the first hand-back
            // always succeeds.
            adoptingIndexed = true;

            const RecommendationEngine fresh(base);
            for (const QString &screen : screens) {
                const RecommendationResult expected = fresh.recommend(screen, std::nullopt, learned, {}, NameStyle::active, 40);
                QCOMPARE(kept.recommend(screen, std::nullopt, learned, {}, NameStyle::active, 40), expected);
                QCOMPARE(reading.recommend(screen, std::nullopt, learned, {}, NameStyle::active, 40), expected);
                QCOMPARE(adopting.recommend(screen, std::nullopt, learned, {}, NameStyle::active, 40), expected);
            }
            for (const QString &query : queries) {
                const QList<ActivityRecommendation> expected = fresh.search(query, learned, NameStyle::active, {}, 40);
                QCOMPARE(kept.search(query, learned, NameStyle::active, {}, 40), expected);
                QCOMPARE(reading.search(query, learned, NameStyle::active, {}, 40), expected);
                QCOMPARE(adopting.search(query, learned, NameStyle::active, {}, 40), expected);
            }
        }
        QVERIFY(!reading.adoptLearnedIndex(never, nullptr));
    }

    // A build handed back after the engine indexed a change itself is
    // dropped; one handed back in time is taken.
    void aBuildOvertakenByAChangeIsDropped()
    {
        const RecommendationEngine engine(dictionary({}));
        LearnedPattern a = pattern(uuidA, "Rapat Tim Produk", words("anggaran daerah"), 3);
        a.prepare();
        LearnedPattern b = pattern(uuidB, "Menyusun Laporan", words("laporan bulanan"), 1);
        b.prepare();
        QList<LearnedPattern> learned{a, b};

        // The engine has no index of its own yet, so this first build is taken even after a search
        // in between.
        const RecommendationEngine::LearnedBuild first = engine.beginLearnedBuild();
        // Read name by name meanwhile; the engine keeps no index of its own.
        QCOMPARE(titles(engine.search(u"laporan"_s, learned, NameStyle::active, {}, 8)), QStringList{u"Menyusun Laporan"_s});
        QVERIFY(engine.adoptLearnedIndex(first, RecommendationEngine::buildLearnedIndex(learned)));
        QCOMPARE(titles(engine.search(u"laporan"_s, learned, NameStyle::active, {}, 8)), QStringList{u"Menyusun Laporan"_s});

        const RecommendationEngine::LearnedBuild second = engine.beginLearnedBuild();
        // stale is built before the keyword change below. The search after the change makes the
        // engine index the list itself, so handing stale back returns false and "kampanye" is
        // still found.
        const auto stale = RecommendationEngine::buildLearnedIndex(learned);
        learned[1].keywords.append(u"kampanye"_s);
        learned[1].prepare();
        QCOMPARE(titles(engine.search(u"kampanye"_s, learned, NameStyle::active, {}, 8)), QStringList{u"Menyusun Laporan"_s});
        QVERIFY(!engine.adoptLearnedIndex(second, stale));
        QCOMPARE(titles(engine.search(u"kampanye"_s, learned, NameStyle::active, {}, 8)), QStringList{u"Menyusun Laporan"_s});
        // A build begun and handed back with nullptr is refused.
        QVERIFY(!engine.adoptLearnedIndex(engine.beginLearnedBuild(), nullptr));
    }

    // Three dictionary titles and four learned patterns all meet "rapat alpha", giving seven
    // candidates. Each score must be finite, and each neighbour pair strictly descending, or equal
    // with ascending id.
    void extremeInputsStayOrdered()
    {
        // Counts at the ends of their range give finite scores and a stable,
        // total order with the id as tie-break.
        const RecommendationEngine engine(
            dictionary({entry("b", "Rapat Alpha", std::numeric_limits<qint64>::min()),
                        entry("a", "Rapat Betaa", std::numeric_limits<qint64>::max()), entry("c", "Rapat Gamma", -1)}));
        QList<LearnedPattern> learned;
        for (const qint64 count : {std::numeric_limits<qint64>::min(), qint64(-1), qint64(0),
                                   std::numeric_limits<qint64>::max()}) {
            // Each pattern starts from uuidA and then gets a random id and a title naming its
            // count, so no two share an id or title.
            learned.append(pattern(uuidA, "x", words("rapat alpha"), count));
            learned.last().id = QUuid::createUuid();
            learned.last().title = QStringLiteral("Belajar %1").arg(count);
        }
        const auto result = engine.recommend(QStringLiteral("rapat alpha betaa gamma"), std::nullopt, learned, {},
                                             NameStyle::dictionary, 20);
        QCOMPARE(result.candidates.size(), 7);
        for (qsizetype i = 0; i < result.candidates.size(); ++i) {
            QVERIFY(std::isfinite(result.candidates.at(i).score));
            if (i > 0) {
                const auto &before = result.candidates.at(i - 1);
                const auto &after = result.candidates.at(i);
                QVERIFY(before.score > after.score || (before.score == after.score && before.id < after.id));
            }
        }
    }

    // One data row per table row, "cases" first and then "searches", named "section: name" and
    // carrying the section and index.
    void recordedTable_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<int>("row");
        const QJsonObject table = readTable();
        QVERIFY(!table.isEmpty());
        for (const QString &section : {u"cases"_s, u"searches"_s}) {
            const QJsonArray rows = table.value(section).toArray();
            for (int i = 0; i < rows.size(); ++i)
                QTest::addRow("%s: %s", qPrintable(section), qPrintable(rows.at(i).toObject().value(u"name").toString()))
                    << section << i;
        }
    }
    void recordedTable()
    {
        QFETCH(QString, section);
        QFETCH(int, row);
        if (recording())
            QSKIP("recording the table");
        // Static locals: the table and its patterns are read once and reused by every row.
        static const QJsonObject table = readTable();
        static const QList<LearnedPattern> patterns = tablePatterns(table);
        const QJsonObject entry = table.value(section).toArray().at(row).toObject();
        const QJsonObject today = answer(entry, patterns, section == u"searches");
        const QJsonObject recorded = entry.value(u"expected").toObject();
        // QJsonObject comparison covers every key, so an added, missing or changed field fails the
        // row; the message prints both objects compactly.
        if (today != recorded)
            QFAIL(qPrintable(u"recorded: "_s + QString::fromUtf8(QJsonDocument(recorded).toJson(QJsonDocument::Compact))
                             + u"\ntoday: "_s + QString::fromUtf8(QJsonDocument(today).toJson(QJsonDocument::Compact))));
    }
    void recordTable()
    {
        // Runs only in recording mode, where recordedTable skips instead.
        if (!recording())
            QSKIP("set LUMIO_RECORD_RECOMMENDATIONS=1 to record the table");
        QJsonObject table = readTable();
        const QList<LearnedPattern> patterns = tablePatterns(table);
        for (const QString &section : {u"cases"_s, u"searches"_s}) {
            QJsonArray rows = table.value(section).toArray();
            for (qsizetype i = 0; i < rows.size(); ++i) {
                QJsonObject entry = rows.at(i).toObject();
                // Each row's "expected" is replaced with today's answer; the row's other keys stay
                // as they were.
                entry.insert(u"expected"_s, answer(entry, patterns, section == u"searches"));
                rows[i] = entry;
            }
            table.insert(section, rows);
        }
        // Writes the whole table back, indented; the slot fails if the write fails.
        QVERIFY(writeFile(tablePath(), QJsonDocument(table).toJson(QJsonDocument::Indented)));
    }
};

LUMIO_TEST_GUILESS_MAIN(TestRecommend)

} // namespace RecommendTests
#include "TestRecommend.moc"
