/*
 * Runs realistic screen texts through a RecommendationEngine built from the knowledge base found
 * by ResourceLocator and checks the suggestions it produces. Each screen pairs a row label with
 * multi-line screen text and a screenshot filename. The engine is built once in initTestCase and
 * shared by every test. The tests cover the evidence found and the leading candidate for each
 * naming style, how a meeting candidate takes its project from the screen, a learned pattern
 * outranking the dictionary, and search and prefix completion returning dictionary titles.
 */
#include <cmath>

#include <QTest>

#include "Platform/ResourceLocator.h"
#include "Recommendation/KnowledgeBase.h"
#include "Recommendation/RecommendationEngine.h"
#include "Support/TestMain.h"

using namespace Lumio;

namespace ShippedDictionaryTests {

namespace {

// name labels the data row, text is the screen's text with its line breaks, and filename is passed
// alongside it in topCandidate.
struct Screen
{
    const char *name;
    const char *text;
    const char *filename;
};

const Screen screens[] = {
    {"video meeting",
     "Zoom Meeting\n10:02\nSprint Review ZRT\nAndi Pratama is presenting\nParticipants (8)\nMute  Stop Video  Share Screen\n"
     "Demo fitur pencarian dan rencana rilis\nEnd Meeting",
     "Screenshot 2026-03-14 at 10.02.31.png"},
    {"chat",
     "Slack\n# tim-koordinasi\nRina Wulandari 09:14\nTeman-teman, mohon konfirmasi kehadiran untuk persiapan kegiatan sosialisasi "
     "hari Kamis. Logistik dan daftar panitia sudah saya bagikan di thread.\n12 replies\nBudi: siap, saya cek ruangan\n"
     "Reply in thread  Direct messages  Channels",
     "Screenshot 2026-03-10 at 09.15.02.png"},
    {"document",
     "docs.google.com/document/d/1xYz/edit\nLaporan Bulanan Maret 2026 - Google Docs\nFile Edit View Insert Format Tools "
     "Extensions Help\nNormal text  Arial  11\nLaporan Bulanan Kegiatan\n1. Capaian kegiatan bulan Maret\n"
     "Rekap capaian target bulanan dan kendala pelaksanaan kegiatan.\nWord count: 1.204 words\nSuggesting",
     "Screenshot 2026-03-28 at 15.40.11.png"},
    {"spreadsheet",
     "Rekap Data Kegiatan 2026 - Google Sheets\nFile Edit View Insert Format Data Tools Extensions Help\n"
     "A  B  C  D\nNo  Nama Kegiatan  Tanggal  Status\n1  Sosialisasi daerah  03/03/2026  Selesai\n"
     "2  Bimtek operator  05/03/2026  Selesai\nRekap data kegiatan per bulan  Sheet1  Sheet2  pivot table",
     "Screenshot 2026-03-20 at 11.05.44.png"},
    {"leave request",
     "Aplikasi Kepegawaian\nPengajuan Cuti\nJenis cuti: Cuti Tahunan\nTanggal mulai: 23/03/2026\nTanggal selesai: 24/03/2026\n"
     "Sisa cuti tahunan: 9 hari\nAlasan: keperluan keluarga\nAjukan",
     "Screenshot 2026-03-18 at 08.30.00.png"},
};

struct Expectation
{
    QString title;
    RecommendationSource source;
};

} // namespace

// Realistic screens through the whole engine with the dictionary we ship.
class TestShippedDictionary : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A QVERIFY failure in initTestCase ends the whole test case, so no test runs against an
        // engine that was never built.
        auto base = KnowledgeBase::load(ResourceLocator());
        QVERIFY(base);
        m_engine = std::make_unique<RecommendationEngine>(*base);
    }

    void topCandidate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("filename");
        QTest::addColumn<NameStyle>("style");
        QTest::addColumn<QString>("title");
        QTest::addColumn<RecommendationSource>("source");
        QTest::addColumn<QList<ActivityEvidence>>("evidence");
        // Each row picks a screen by index into screens and is labelled with the screen name and
        // the style, so that two rows for one screen stay distinct.
        const auto row = [](int index, NameStyle style, const char *title, RecommendationSource source,
                            QList<ActivityEvidence> evidence) {
            const Screen &screen = screens[index];
            QTest::addRow("%s, %s", screen.name, qPrintable(nameStyleToString(style)))
                << QString::fromUtf8(screen.text) << QString::fromUtf8(screen.filename) << style
                << QString::fromUtf8(title) << source << evidence;
        };
        using E = ActivityEvidence;
        // The meeting screen rows expect a screen-sourced title that carries the code read from
        // the screen, while the other screens expect a dictionary entry. The dictionary-style rows
        // expect the same activity worded differently.
        row(0, NameStyle::active, "Mengikuti Rapat Sprint Review ZRT", RecommendationSource::screen, {E::meeting});
        row(0, NameStyle::dictionary, "Rapat Sprint Review ZRT", RecommendationSource::screen, {E::meeting});
        row(1, NameStyle::active, "Melakukan Koordinasi Pelaksanaan Kegiatan", RecommendationSource::dictionary, {E::chat});
        row(2, NameStyle::active, "Menyusun Laporan Bulanan", RecommendationSource::dictionary, {E::document});
        row(2, NameStyle::dictionary, "Penyusunan Laporan Bulanan", RecommendationSource::dictionary, {E::document});
        row(3, NameStyle::active, "Merekap Data Kegiatan", RecommendationSource::dictionary, {E::spreadsheet});
        row(4, NameStyle::active, "Mengajukan Cuti Tahunan", RecommendationSource::dictionary, {E::leave});
    }
    void topCandidate()
    {
        QFETCH(QString, text);
        QFETCH(QString, filename);
        QFETCH(NameStyle, style);
        QFETCH(QString, title);
        QFETCH(RecommendationSource, source);
        QFETCH(QList<ActivityEvidence>, evidence);
        // Asks for three candidates with no learned patterns. The test requires exactly three
        // back, the first of them confident, and the screen judged to have enough text.
        const auto result = m_engine->recommend(text, filename, {}, {}, style, 3);
        QCOMPARE(result.evidence, evidence);
        QVERIFY(result.hasSufficientText);
        QCOMPARE(result.candidates.size(), 3);
        QCOMPARE(result.candidates.first().title, title);
        QCOMPARE(result.candidates.first().source, source);
        QVERIFY(!result.candidates.first().lowConfidence);
    }

    void meetingCandidateCarriesTheProject()
    {
        // Without a filename, the meeting text alone must yield the screen-meeting candidate. Its
        // project is expected to be ZRT, taken from the screen's title line, with a fixed score of
        // 30.
        const auto result = m_engine->recommend(QString::fromUtf8(screens[0].text), std::nullopt, {}, {},
                                                NameStyle::active, 3);
        const ActivityRecommendation &top = result.candidates.first();
        QCOMPARE(top.id, QStringLiteral("screen-meeting"));
        QCOMPARE(top.projectCategory, std::optional<QString>(QStringLiteral("ZRT")));
        QCOMPARE(top.activityCategory, std::optional<QString>(QStringLiteral("Koordinasi & Kolaborasi")));
        QCOMPARE(top.score, 30.0);
        // The dictionary's sprint review follows it.
        QCOMPARE(result.candidates.at(1).entryID, std::optional<QString>(QStringLiteral("rapat-evaluasi-sprint")));
    }

    // All five keywords occur in the chat screen, so the pattern matches fully. The expected score
    // is 5/5 × 25 + 3 + 0.3 × ln 4 ≈ 28.42, where 4 is one more than useCount, and it must beat
    // every dictionary entry to come first.
    void learnedNameWinsOnItsOwnWords()
    {
        LearnedPattern pattern;
        pattern.id = QUuid::createUuid();
        pattern.title = QStringLiteral("Koordinasi Persiapan Sosialisasi Daerah");
        pattern.projectCategory = QStringLiteral("TOVAS");
        pattern.keywords = {QStringLiteral("sosialisasi"), QStringLiteral("panitia"), QStringLiteral("logistik"),
                            QStringLiteral("persiapan"), QStringLiteral("kehadiran")};
        pattern.useCount = 3;
        const auto result =
            m_engine->recommend(QString::fromUtf8(screens[1].text), std::nullopt, {pattern}, {}, NameStyle::active, 3);
        const ActivityRecommendation &top = result.candidates.first();
        QCOMPARE(top.source, RecommendationSource::learned);
        QCOMPARE(top.title, pattern.title);
        QCOMPARE(top.projectCategory, pattern.projectCategory);
        QCOMPARE(top.score, 5.0 / 5.0 * 25.0 + 3.0 + 0.3 * std::log(4.0));
    }

    // The query 'notulen' is expected to find a title spelled 'Notula'. Lowercase 'meny' must
    // complete only titles beginning with 'Meny', so prefix matching here does not depend on case.
    // The final arguments cap the results at 8 and 12.
    void searchAndCompletionFindDictionaryNames()
    {
        const auto found = m_engine->search(QStringLiteral("notulen"), {}, NameStyle::active, {}, 8);
        QVERIFY(!found.isEmpty());
        QCOMPARE(found.first().title, QStringLiteral("Menyusun Notula Rapat"));

        const auto completed = m_engine->prefixSuggestions(QStringLiteral("meny"), NameStyle::active, {}, 12);
        QVERIFY(!completed.isEmpty());
        for (const auto &candidate : completed)
            QVERIFY2(candidate.title.startsWith(QStringLiteral("Meny")), qPrintable(candidate.title));
    }

private:
    std::unique_ptr<RecommendationEngine> m_engine;
};

LUMIO_TEST_GUILESS_MAIN(TestShippedDictionary)

} // namespace ShippedDictionaryTests
#include "TestShippedDictionary.moc"
