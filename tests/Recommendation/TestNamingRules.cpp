/*
 * Table-driven tests of stateless naming functions. They cover ActivityNameStyler, which rewrites
 * a leading noun into an active verb form, and UniqueActivityName, which lists alternative names
 * and picks the first one not already used. Used names are compared through TitleKey. The tests
 * also cover MeetingTitleExtractor, which finds a meeting title in screen text, and
 * RecommendationEngine::meetingActivityTitle, which turns such a title into an activity name. Each
 * row calls one static function and compares the result text exactly.
 */
#include <QTest>

#include "Recommendation/ActivityNameStyler.h"
#include "Recommendation/MeetingTitleExtractor.h"
#include "Recommendation/RecommendationEngine.h"
#include "Recommendation/UniqueActivityName.h"
#include "Renaming/TitleKey.h"
#include "Support/TestMain.h"

using namespace Lumio;

namespace NamingRulesTests {

namespace {

// unique compares against keys, not raw names, so a used "rapat tim" or "LAPORAN" takes the cased
// name too.
QSet<QString> keys(const QStringList &names)
{
    QSet<QString> out;
    for (const QString &name : names)
        out.insert(TitleKey::of(name));
    return out;
}

} // namespace

// The name styler, unique names, meeting titles and meeting activity names.
class TestNamingRules : public QObject
{
    Q_OBJECT

private slots:
    // Active style rewrites a known leading noun on each side of "&". The lookup is
    // case-sensitive, and double spaces collapse only when something is rewritten.
    void styler_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("active");
        QTest::newRow("noun lead") << QStringLiteral("Penyusunan Laporan Bulanan") << QStringLiteral("Menyusun Laporan Bulanan");
        QTest::newRow("meeting lead") << QStringLiteral("Rapat Koordinasi Tim") << QStringLiteral("Mengikuti Rapat Koordinasi Tim");
        QTest::newRow("both sides of &") << QStringLiteral("Penyusunan & Pelaporan Data")
                                         << QStringLiteral("Menyusun & Melaporkan Data");
        QTest::newRow("third word led by Melakukan stays") << QStringLiteral("Pelaporan & Koordinasi Program")
                                                            << QStringLiteral("Melaporkan & Koordinasi Program");
        QTest::newRow("third word led by Mengikuti stays") << QStringLiteral("Penyusunan & Rapat Program")
                                                            << QStringLiteral("Menyusun & Rapat Program");
        QTest::newRow("case-sensitive table") << QStringLiteral("penyusunan laporan") << QStringLiteral("penyusunan laporan");
        QTest::newRow("spaces collapse when styled") << QStringLiteral("Penyusunan  Laporan")
                                                     << QStringLiteral("Menyusun Laporan");
        QTest::newRow("unknown lead untouched") << QStringLiteral("Laporan  Bulanan") << QStringLiteral("Laporan  Bulanan");
        QTest::newRow("blank") << QStringLiteral("   ") << QStringLiteral("   ");
    }
    void styler()
    {
        QFETCH(QString, name);
        QFETCH(QString, active);
        QCOMPARE(ActivityNameStyler::apply(name, NameStyle::active), active);
        // Dictionary style returns the input unchanged in every row.
        QCOMPARE(ActivityNameStyler::apply(name, NameStyle::dictionary), name);
    }

    // Order: swaps of the meeting word (Menghadiri, Diskusi, Pertemuan), then "Lanjutan", then
    // "Lanjutan 2" to "Lanjutan 9", giving 12 variants here.
    void variants()
    {
        QStringList expected{QStringLiteral("Menghadiri Rapat Evaluasi"), QStringLiteral("Mengikuti Diskusi Evaluasi"),
                             QStringLiteral("Mengikuti Pertemuan Evaluasi"), QStringLiteral("Mengikuti Rapat Evaluasi Lanjutan")};
        for (int n = 2; n <= 9; ++n)
            expected.append(QStringLiteral("Mengikuti Rapat Evaluasi Lanjutan %1").arg(n));
        QCOMPARE(UniqueActivityName::variants(QStringLiteral("Mengikuti Rapat Evaluasi")), expected);

        // Matching ignores case and keeps the rest as written.
        QCOMPARE(UniqueActivityName::variants(QStringLiteral("rapat tim")).mid(0, 2),
                 (QStringList{QStringLiteral("Diskusi tim"), QStringLiteral("Pertemuan tim")}));

        // The lone word "Rapat" gets no swaps, only the nine continued forms.
        const QStringList onlyContinued = UniqueActivityName::variants(QStringLiteral("Rapat"));
        QCOMPARE(onlyContinued.size(), 9);
        QCOMPARE(onlyContinued.first(), QStringLiteral("Rapat Lanjutan"));
        // A name that cleans to nothing has no variants.
        QVERIFY(UniqueActivityName::variants(QStringLiteral(" ... ")).isEmpty());
        // Cleaned first: the variants carry the cleaned base.
        QCOMPARE(UniqueActivityName::variants(QStringLiteral("Laporan 1/2")).first(), QStringLiteral("Laporan 1-2 Lanjutan"));
    }

    // A free name is returned as is; otherwise the first free variant is used. Here "Diskusi Tim"
    // is taken, so "Pertemuan Tim" comes next.
    void unique_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("used");
        QTest::addColumn<QString>("expected");
        QTest::newRow("unused") << QStringLiteral("Rapat Tim") << QStringList{QStringLiteral("Diskusi Tim")}
                                << QStringLiteral("Rapat Tim");
        QTest::newRow("first free swap") << QStringLiteral("Rapat Tim")
                                         << QStringList{QStringLiteral("rapat tim"), QStringLiteral("Diskusi Tim")}
                                         << QStringLiteral("Pertemuan Tim");
        QTest::newRow("continued") << QStringLiteral("Laporan") << QStringList{QStringLiteral("LAPORAN")}
                                   << QStringLiteral("Laporan Lanjutan");
        // "..." cleans to nothing and is returned unchanged.
        QTest::newRow("empty name stays") << QStringLiteral("...") << QStringList{QString()} << QStringLiteral("...");
    }
    void unique()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, used);
        QFETCH(QString, expected);
        QCOMPARE(UniqueActivityName::unique(name, keys(used)), expected);
    }

    // When the name and every variant are taken, unique gives back the name itself.
    void uniqueWhenEveryVariantIsTaken()
    {
        const QString name = QStringLiteral("Laporan");
        QStringList used = UniqueActivityName::variants(name);
        used.append(name);
        QCOMPARE(UniqueActivityName::unique(name, keys(used)), name);
    }

    // A title is taken from the line above a presenting banner or below a clock, which may use ":"
    // or "." and AM/PM. A trailing one-letter token is dropped.
    void meetingTitle_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected"); // empty: none
        QTest::newRow("above presenting banner") << QStringLiteral("Weekly Sync Tim Produk\nSedang presenting")
                                                 << QStringLiteral("Weekly Sync Tim Produk");
        QTest::newRow("two lines above banner") << QStringLiteral("Rapat Evaluasi Sprint\n\u2022\nYou are presenting")
                                                << QStringLiteral("Rapat Evaluasi Sprint");
        QTest::newRow("below clock") << QStringLiteral("10:30\n\u2022 Review Desain Aplikasi")
                                     << QStringLiteral("Review Desain Aplikasi");
        QTest::newRow("clock with am pm") << QStringLiteral("9.05 AM\nSprint Review ZRT x") << QStringLiteral("Sprint Review ZRT");
        QTest::newRow("clock prefix on the line") << QStringLiteral("14:00\n14:00 | Rapat Koordinasi KLT")
                                                  << QStringLiteral("Rapat Koordinasi KLT");
        // Text with one line has no banner or clock to anchor on, so nothing is found.
        QTest::newRow("single line") << QStringLiteral("Rapat Koordinasi Tim") << QString();
        // A title needs at least two words.
        QTest::newRow("one word with letters") << QStringLiteral("10:30\nRapat 2024") << QString();
        // Length bounds: "ab cd" has 5 characters and is rejected; "ab cde" has 6 and is kept. "ab
        // " plus 88 c's is 91 and is rejected; plus 87 it is 90 and is kept.
        QTest::newRow("too short") << QStringLiteral("10:30\nab cd") << QString();
        QTest::newRow("six characters") << QStringLiteral("10:30\nab cde") << QStringLiteral("ab cde");
        QTest::newRow("91 characters") << QStringLiteral("10:30\nab ") + QString(88, u'c') << QString();
        QTest::newRow("90 characters") << QStringLiteral("10:30\nab ") + QString(87, u'c')
                                       << QStringLiteral("ab ") + QString(87, u'c');
        QTest::newRow("banner line itself rejected") << QStringLiteral("Stop presenting now please") << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    void meetingTitle()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(MeetingTitleExtractor::extract(text).value_or(QString()), expected);
    }

    // A plain title gets "Mengikuti Rapat" (active) or "Rapat" (dictionary). A title led by a
    // meeting word gets only "Mengikuti", and an active verb lead is left alone.
    void meetingActivityTitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("active");
        QTest::addColumn<QString>("dictionary");
        QTest::newRow("plain title") << QStringLiteral("Sprint Review ZRT") << QStringLiteral("Mengikuti Rapat Sprint Review ZRT")
                                     << QStringLiteral("Rapat Sprint Review ZRT");
        QTest::newRow("meeting word") << QStringLiteral("Rapat Evaluasi") << QStringLiteral("Mengikuti Rapat Evaluasi")
                                      << QStringLiteral("Rapat Evaluasi");
        QTest::newRow("discussion word") << QStringLiteral(" Diskusi Tim\t") << QStringLiteral("Mengikuti Diskusi Tim")
                                         << QStringLiteral("Diskusi Tim");
        QTest::newRow("already active") << QStringLiteral("Menghadiri Sosialisasi") << QStringLiteral("Menghadiri Sosialisasi")
                                        << QStringLiteral("Menghadiri Sosialisasi");
        // The first word is matched after case and accent folding, so MÉETING counts as a meeting
        // word and no "Rapat" is added.
        QTest::newRow("folded first word") << QStringLiteral("M\u00C9ETING Vendor") << QStringLiteral("Mengikuti M\u00C9ETING Vendor")
                                           << QStringLiteral("M\u00C9ETING Vendor");
    }
    void meetingActivityTitle()
    {
        QFETCH(QString, title);
        QFETCH(QString, active);
        QFETCH(QString, dictionary);
        QCOMPARE(RecommendationEngine::meetingActivityTitle(title, NameStyle::active), active);
        QCOMPARE(RecommendationEngine::meetingActivityTitle(title, NameStyle::dictionary), dictionary);
    }
};

LUMIO_TEST_GUILESS_MAIN(TestNamingRules)

} // namespace NamingRulesTests
#include "TestNamingRules.moc"
