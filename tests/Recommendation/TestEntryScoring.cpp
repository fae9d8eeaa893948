/*
 * Checks how RecommendationEngine indexes a dictionary and scores entries against a ScoreRequest.
 * request() builds that request with weight 1.0 per token and space-padded text, and scoreOf pulls
 * one candidate's score out of the result, or none when the entry was left out. The cases pin down
 * idf, field weights, length normalization, activity groups, evidence phrases and their alignment
 * bonuses, project adjustments, the leave gate, object phrases, the popularity bonus and the
 * fields of a returned candidate. Expected values are written as the formulas they come from, such
 * as 0.6 * idf + 1.5.
 */
#include <cmath>
#include <limits>

#include <QTest>

#include "EngineFixtures.h"
#include "Recommendation/RecommendationEngine.h"
#include "Support/TestMain.h"

using namespace Lumio;
using namespace Lumio::Test;

namespace EntryScoringTests {

namespace {

using Evidence = QSet<ActivityEvidence>;

// Every token gets weight 1.0, and the padded text has a space at each end so whole-word phrases
// can be found as " word " even at the start or end; one match is enough to admit an entry.
RecommendationEngine::ScoreRequest request(QStringList tokens, QStringList preferred = {})
{
    RecommendationEngine::ScoreRequest r;
    for (const QString &token : tokens)
        r.docWeights.insert(token, 1.0);
    r.padded = u' ' + tokens.join(u' ') + u' ';
    r.preferredProjects = std::move(preferred);
    r.minimumMatches = 1;
    return r;
}

// Returns nothing when the engine left the entry out, which is how leaveNeedsLeaveEvidence sees an
// entry being excluded.
std::optional<double> scoreOf(const QList<ActivityRecommendation> &candidates, const QString &id)
{
    for (const auto &candidate : candidates) {
        if (candidate.id == id)
            return candidate.score;
    }
    return std::nullopt;
}

// Seven entries of three tokens each, so every length factor is 1.0 and a
// score is the idf sum plus the adjustments under test.
KnowledgeBase projectDictionary()
{
    auto lainnya = withProject(entry("lainnya", "Laporan Lambda"), "Lainnya");
    // The stop word gives this entry no project token, so the keyword supplies its third token.
    lainnya.keyword = QStringLiteral("ekstra"); // "lainnya" itself is a stop word
    return dictionary({withProject(entry("zrt", "Laporan Zeta"), "ZRT"), withProject(entry("klt", "Laporan Kappa"), "KLT"),
                       withProject(entry("tovas", "Laporan Tau"), "TOVAS"),
                       withProject(entry("orvek", "Laporan Omega"), "ORVEK"), lainnya,
                       withProject(entry("humas", "Laporan Eta"), "Humas"), entry("none", "Laporan Sigma Rho")});
}

} // namespace

// The index the engine builds from the dictionary and how it scores entries.
class TestEntryScoring : public QObject
{
    Q_OBJECT

private slots:
    void fieldWeights()
    {
        auto e = entry("a", "Rapat Koordinasi");
        e.keyword = QStringLiteral("rapat anggaran");
        e.project = QStringLiteral("ZRT");
        e.verb = QStringLiteral("Anggaran Verba"); // not indexed
        const RecommendationEngine engine(dictionary({e}));
        // Both idf figures here fit log((N + 1) / (df + 0.5)): one entry holding "rapat" gives
        // log(2 / 1.5), and in idfAndLengthFactor 100 entries with "langka" in one give log(101 /
        // 1.5), about 4.21.
        const double idf = std::log(2.0 / 1.5);
        QCOMPARE(*engine.idf(QStringLiteral("rapat")), idf);
        // The verb field is not indexed, so its words have no idf.
        QVERIFY(!engine.idf(QStringLiteral("verba")));

        // One entry of four tokens: length factor 1.0.
        const auto score = [&](const char *token) {
            return engine.scoreEntries(request({QString::fromLatin1(token)})).value(0).score;
        };
        // A token found in both the formal name and the keyword scores only the formal weight of
        // 1.0, not the sum; keyword alone weighs 0.5 and project alone 0.6, and naming the project
        // with no preferred projects adds 1.5.
        QCOMPARE(score("rapat"), 1.0 * idf);    // formal wins over keyword
        QCOMPARE(score("anggaran"), 0.5 * idf); // keyword only
        QCOMPARE(score("zrt"), 0.6 * idf + 1.5); // project only, and mentioned
    }

    void idfAndLengthFactor()
    {
        QList<KnowledgeEntry> entries;
        for (int i = 0; i < 100; ++i)
            entries.append(entry(qPrintable(QStringLiteral("e%1").arg(i)), "Umum Bersama"));
        entries[7] = entry("long", "Umum Bersama Langka Sekali Panjang");
        const RecommendationEngine engine(dictionary(entries));
        QVERIFY(std::abs(*engine.idf(QStringLiteral("langka")) - 4.21) < 0.01);
        // "bersama" is a stop word: every entry holds one token but "long" four.
        const double average = (99.0 * 1 + 4) / 100.0;
        const auto scored = engine.scoreEntries(request({QStringLiteral("umum")}));
        const double idf = *engine.idf(QStringLiteral("umum"));
        QCOMPARE(*scoreOf(scored, QStringLiteral("long")), idf / (0.6 + 0.4 * 4 / average));
        QCOMPARE(*scoreOf(scored, QStringLiteral("e0")), idf / (0.6 + 0.4 * 1 / average));
    }

    void emptyDictionaryProposesNothing()
    {
        const RecommendationEngine engine(dictionary({}));
        QCOMPARE(engine.entryCount(), 0);
        QVERIFY(engine.scoreEntries(request({QStringLiteral("rapat")})).isEmpty());
        // With no entries, both scoring and search return nothing, with no error.
        QVERIFY(engine.search(QStringLiteral("rapat"), {}, NameStyle::active, {}, 8).isEmpty());
    }

    void groups_data()
    {
        QTest::addColumn<KnowledgeEntry>("e");
        QTest::addColumn<ActivityGroup>("group");
        auto make = [](const char *project, const char *verb, const char *meetingType, const char *workType) {
            auto e = entry("x", "X");
            if (project)
                e.project = QString::fromUtf8(project);
            if (verb)
                e.verb = QString::fromUtf8(verb);
            if (meetingType)
                e.meetingType = QString::fromUtf8(meetingType);
            if (workType)
                e.workType = QString::fromUtf8(workType);
            return e;
        };
        const char *writingWork = "Komunikasi & Konten";
        // A "Cuti" project makes the group leave even when verb, meeting type and work type point
        // elsewhere.
        QTest::newRow("leave project wins") << make("Cuti", "Rapat", "x", "Desain & Media Visual") << ActivityGroup::leave;
        QTest::newRow("leave verb") << make(nullptr, "Cuti", nullptr, nullptr) << ActivityGroup::leave;
        // Any meeting type, even an empty string, gives the meeting group.
        QTest::newRow("any meeting type") << make(nullptr, nullptr, "", "Desain & Media Visual") << ActivityGroup::meeting;
        QTest::newRow("meeting verb") << make(nullptr, "Koordinasi", nullptr, writingWork) << ActivityGroup::meeting;
        // Verbs are matched with case: "rapat" in lower case is not a meeting verb.
        QTest::newRow("verb case matters") << make(nullptr, "rapat", nullptr, nullptr) << ActivityGroup::other;
        QTest::newRow("design") << make(nullptr, nullptr, nullptr, "Desain & Media Visual") << ActivityGroup::design;
        QTest::newRow("development") << make(nullptr, nullptr, nullptr, "Pengembangan Produk Digital")
                                     << ActivityGroup::development;
        QTest::newRow("admin") << make(nullptr, nullptr, nullptr, "Administrasi & Pelaporan") << ActivityGroup::admin;
        // Publication and dissemination verbs override the writing work type; other verbs with
        // that work type give writing.
        QTest::newRow("publication") << make(nullptr, "Publikasi", nullptr, writingWork) << ActivityGroup::publication;
        QTest::newRow("dissemination") << make(nullptr, "Diseminasi", nullptr, writingWork) << ActivityGroup::publication;
        QTest::newRow("writing") << make(nullptr, "Penyusunan", nullptr, writingWork) << ActivityGroup::writing;
        QTest::newRow("other work") << make(nullptr, nullptr, nullptr, "Lapangan") << ActivityGroup::other;
    }
    void groups()
    {
        QFETCH(KnowledgeEntry, e);
        QFETCH(ActivityGroup, group);
        QCOMPARE(RecommendationEngine::group(e), group);
    }

    void evidence_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<ActivityEvidence>>("expected");
        using E = ActivityEvidence;
        // A weak phrase needs a second weak phrase to count, while one strong phrase is enough;
        // "zoomed" shows phrases match only whole words.
        QTest::newRow("two weak phrases") << QStringLiteral("a zoom b mute c") << QList<E>{E::meeting};
        QTest::newRow("one weak phrase") << QStringLiteral("a zoom b") << QList<E>{};
        QTest::newRow("strong phrase") << QStringLiteral("zoom meeting") << QList<E>{E::meeting};
        QTest::newRow("whole words only") << QStringLiteral("zoomed") << QList<E>{};
        QTest::newRow("weak leave alone") << QStringLiteral("cuti") << QList<E>{};
        QTest::newRow("strong leave") << QStringLiteral("izin sakit") << QList<E>{E::leave};
        // Host names arrive with dots already turned into spaces, so hosts are matched as word
        // sequences.
        QTest::newRow("meet host") << QStringLiteral("meet google com abc defg hij") << QList<E>{E::meeting};
        QTest::newRow("docs host") << QStringLiteral("docs google com document d") << QList<E>{E::document};
        // Detected evidence comes back in the declared order of ActivityEvidence, whatever order
        // the words have in the text.
        QTest::newRow("declaration order") << QStringLiteral("jira figma slack") << QList<E>{E::chat, E::design, E::code};
        QTest::newRow("multi-word weak phrases") << QStringLiteral("stop video share screen")
                                                 << QList<E>{E::meeting};
    }
    void evidence()
    {
        QFETCH(QString, text);
        QFETCH(QList<ActivityEvidence>, expected);
        const RecommendationEngine engine(dictionary({}));
        // The text is padded the same way request() pads it.
        QCOMPARE(engine.detectEvidence(u' ' + text + u' '), expected);
    }

    void alignment_data()
    {
        QTest::addColumn<ActivityGroup>("group");
        QTest::addColumn<Evidence>("evidence");
        QTest::addColumn<double>("expected");
        using E = ActivityEvidence;
        using G = ActivityGroup;
        // For the meeting group the parts add up: nothing seen gives -1, meeting evidence 3, chat
        // 1, and both together 4.
        QTest::newRow("meeting, nothing seen") << G::meeting << Evidence{} << -1.0;
        QTest::newRow("meeting, meeting seen") << G::meeting << Evidence{E::meeting} << 3.0;
        QTest::newRow("meeting, chat seen") << G::meeting << Evidence{E::chat} << 1.0;
        QTest::newRow("meeting, both") << G::meeting << Evidence{E::meeting, E::chat} << 4.0;
        QTest::newRow("design in a meeting") << G::design << Evidence{E::meeting, E::design} << 0.0;
        QTest::newRow("design, video and slides") << G::design << Evidence{E::design, E::video, E::presentation} << 4.5;
        QTest::newRow("writing in a document") << G::writing << Evidence{E::document, E::presentation} << 2.5;
        QTest::newRow("publication in a document") << G::publication << Evidence{E::document} << 0.5;
        QTest::newRow("admin in a sheet") << G::admin << Evidence{E::document, E::spreadsheet} << 1.8;
        QTest::newRow("development in code") << G::development << Evidence{E::code} << 2.0;
        QTest::newRow("leave") << G::leave << Evidence{E::leave} << 4.0;
        QTest::newRow("other in a meeting") << G::other << Evidence{E::meeting, E::code} << -2.0;
    }
    void alignment()
    {
        QFETCH(ActivityGroup, group);
        QFETCH(Evidence, evidence);
        QFETCH(double, expected);
        QCOMPARE(RecommendationEngine::alignment(group, evidence), expected);
    }

    void projectAdjustments_data()
    {
        QTest::addColumn<QStringList>("extraTokens");
        QTest::addColumn<QStringList>("preferred");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QList<double>>("offsets");
        const QStringList ids{QStringLiteral("zrt"), QStringLiteral("klt"), QStringLiteral("tovas"), QStringLiteral("orvek"),
                              QStringLiteral("lainnya"), QStringLiteral("humas"), QStringLiteral("none")};
        // The offsets are what each entry scores beyond its raw match; "lainnya" carries +2.0 in
        // every row.
        QTest::newRow("nothing said") << QStringList{} << QStringList{} << ids
                                      << QList<double>{0, 0, 0, 0, 2.0, 0, 0};
        // Naming KLT as preferred gives KLT +2 and the other three entries with ZRT, TOVAS or
        // ORVEK projects -1, while Humas and the project-less entry stay at 0.
        QTest::newRow("one preferred") << QStringList{} << QStringList{QStringLiteral("KLT")} << ids
                                       << QList<double>{-1.0, 2.0, -1.0, -1.0, 2.0, 0, 0};
        QTest::newRow("preferred other project") << QStringList{} << QStringList{QStringLiteral("Humas")} << ids
                                                 << QList<double>{-1.0, -1.0, -1.0, -1.0, 2.0, 2.0, 0};
        // Saying "zrt" with no preferred project gives ZRT +1.5 and the other three entries in
        // that set -0.5.
        QTest::newRow("zrt on screen") << QStringList{QStringLiteral("zrt")} << QStringList{} << ids
                                       << QList<double>{1.5, -0.5, -0.5, -0.5, 2.0, 0, 0};
        // "orvek" on screen with RANVE preferred: ORVEK +3.5 and the other three entries in that
        // set -1.5.
        QTest::newRow("organisation spelled the old way") << QStringList{QStringLiteral("orvek")}
                                                          << QStringList{QStringLiteral("RANVE")} << ids
                                                          << QList<double>{-1.5, -1.5, -1.5, 3.5, 2.0, 0, 0};
    }
    void projectAdjustments()
    {
        QFETCH(QStringList, extraTokens);
        QFETCH(QStringList, preferred);
        QFETCH(QStringList, ids);
        QFETCH(QList<double>, offsets);
        const RecommendationEngine engine(projectDictionary());
        const auto scored = engine.scoreEntries(request(QStringList{QStringLiteral("laporan")} + extraTokens, preferred));
        const double base = *engine.idf(QStringLiteral("laporan"));
        for (qsizetype i = 0; i < ids.size(); ++i) {
            // The raw score is the idf of "laporan" plus the 0.6 project weight for any extra
            // token equal to the entry's id, which here is its project in lower case.
            double raw = base;
            for (const QString &token : extraTokens) {
                if (token == ids.at(i))
                    raw += 0.6 * *engine.idf(token);
            }
            const auto score = scoreOf(scored, ids.at(i));
            QVERIFY2(score, qPrintable(ids.at(i)));
            // Scores are compared to 1e-9, since the sums are built in a different order from the
            // engine's.
            QVERIFY2(std::abs(*score - raw - offsets.at(i)) < 1e-9, qPrintable(ids.at(i)));
        }
    }

    void leaveNeedsLeaveEvidence()
    {
        auto leave = withProject(entry("cuti", "Cuti Tahunan Pengajuan"), "Cuti");
        const RecommendationEngine engine(dictionary({leave, entry("other", "Laporan Lain")}));
        auto r = request({QStringLiteral("cuti"), QStringLiteral("tahunan"), QStringLiteral("pengajuan")});
        r.requireEvidenceForLeave = true;
        // With the gate on and no leave evidence, the leave entry is not returned at all.
        QVERIFY(!scoreOf(engine.scoreEntries(r), QStringLiteral("cuti")));

        r.evidence = {ActivityEvidence::leave};
        // Evidence is present but not yet applied, so this is the score without the alignment
        // bonus.
        const double without = *scoreOf(engine.scoreEntries(r), QStringLiteral("cuti"));
        r.applyEvidence = true;
        // Applying leave evidence adds 4.0, the same bonus as the leave row of the alignment
        // table.
        QCOMPARE(*scoreOf(engine.scoreEntries(r), QStringLiteral("cuti")), without + 4.0);

        r.requireEvidenceForLeave = false;
        r.evidence.clear();
        r.applyEvidence = false;
        // With the gate off and no evidence the leave entry is scored like any other entry.
        QCOMPARE(*scoreOf(engine.scoreEntries(r), QStringLiteral("cuti")), without);
    }

    void objectPhraseAdmitsAndAdds()
    {
        auto screen = entry("layar", "Perancangan Layar");
        screen.object = QStringLiteral("UI di HP"); // one informative word, three words
        auto single = entry("single", "Perancangan Tombol");
        single.object = QStringLiteral("Tombol");
        const RecommendationEngine engine(dictionary({screen, single}));

        auto r = request({QStringLiteral("desain"), QStringLiteral("ui")});
        // "ui" is the only match in either entry, so two required matches admit nothing.
        r.minimumMatches = 2;
        QVERIFY(engine.scoreEntries(r).isEmpty());

        // The padded text now holds the whole object phrase " ui di hp ", which admits the entry
        // despite one token match and adds 3.0.
        r.padded = QStringLiteral(" desain ui di hp ");
        const auto scored = engine.scoreEntries(r);
        QCOMPARE(scored.size(), 1);
        const double lengthFactor = 0.6 + 0.4 * 3 / 3.0; // both entries hold three tokens
        QCOMPARE(scored.first().score, *engine.idf(QStringLiteral("ui")) / lengthFactor + 3.0);
        // The phrase does not add matched terms: only the token "ui" is listed.
        QCOMPARE(scored.first().matchedTerms, QStringList{QStringLiteral("ui")});
    }

    void popularityBonus_data()
    {
        QTest::addColumn<qint64>("frequency");
        QTest::addColumn<double>("bonus");
        QTest::newRow("none") << qint64(0) << 0.0;
        // The bonus is 0.25 * ln(1 + frequency), capped at 1.0; 54 gives 0.25 * ln 55, about
        // 1.002, so it is capped, while 53 would stay just under 1.
        QTest::newRow("ten") << qint64(10) << 0.25 * std::log(11.0);
        QTest::newRow("capped at 54") << qint64(54) << 1.0;
        // The int64 extremes must give a finite score, with the maximum capped at 1.0 and any
        // count at or below zero giving no bonus.
        QTest::newRow("huge") << std::numeric_limits<qint64>::max() << 1.0;
        QTest::newRow("negative counts as none") << qint64(-5) << 0.0;
        QTest::newRow("most negative") << std::numeric_limits<qint64>::min() << 0.0;
    }
    void popularityBonus()
    {
        QFETCH(qint64, frequency);
        QFETCH(double, bonus);
        const RecommendationEngine plain(dictionary({entry("a", "Rapat Tim")}));
        const RecommendationEngine popular(dictionary({entry("a", "Rapat Tim", frequency)}));
        const auto r = request({QStringLiteral("rapat")});
        const double score = popular.scoreEntries(r).value(0).score;
        QVERIFY(std::isfinite(score));
        QCOMPARE(score - plain.scoreEntries(r).value(0).score, bonus);
    }

    void candidateFields()
    {
        auto e = entry("rapat-tim", "Rapat Koordinasi Tim", 0);
        e.project = QStringLiteral("KLT");
        e.workType = QStringLiteral("Koordinasi & Kolaborasi");
        e.keyword = QStringLiteral("umum");
        const RecommendationEngine engine(dictionary({e, entry("b", "Koordinasi Umum")}));
        auto r = request({QStringLiteral("rapat"), QStringLiteral("koordinasi"), QStringLiteral("umum")});
        // The active style puts a fixed verb before the formal name in the title.
        r.style = NameStyle::active;
        const ActivityRecommendation c = engine.scoreEntries(r).value(0);
        QCOMPARE(c.id, QStringLiteral("rapat-tim"));
        QCOMPARE(c.entryID, std::optional<QString>(QStringLiteral("rapat-tim")));
        QCOMPARE(c.title, QStringLiteral("Mengikuti Rapat Koordinasi Tim"));
        QCOMPARE(c.projectCategory, std::optional<QString>(QStringLiteral("KLT")));
        QCOMPARE(c.activityCategory, std::optional<QString>(QStringLiteral("Koordinasi & Kolaborasi")));
        QCOMPARE(c.source, RecommendationSource::dictionary);
        // Rarest first: "rapat" is in one entry, the other two in both.
        QCOMPARE(c.matchedTerms.first(), QStringLiteral("rapat"));
        QCOMPARE(c.matchedTerms.size(), 3);
        // The other fields carry the entry's project, work type and id, and the candidate comes
        // from the dictionary and is marked low confidence.
        QVERIFY(c.lowConfidence);
    }
};

LUMIO_TEST_GUILESS_MAIN(TestEntryScoring)

} // namespace EntryScoringTests
#include "TestEntryScoring.moc"
