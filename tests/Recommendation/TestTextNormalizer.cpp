/*
 * Pins the exact outputs of TextNormalizer. normalize turns text into lowercase, accent-free words
 * separated by single spaces, and tokens splits that text into words. informativeTokens further
 * drops bare numbers, clock and date strings, short words, stopwords and menu words. Table-driven
 * rows pair each input with its expected output, and the fixed word sets are checked for size and
 * form.
 */
#include <QTest>

#include "Recommendation/TextNormalizer.h"
#include "Support/TestMain.h"

using namespace Lumio;

namespace TextNormalizerTests {

class TestTextNormalizer : public QObject
{
    Q_OBJECT

private slots:
    void normalize_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Punctuation, slashes, brackets, underscores, bullets, emoji and line breaks all act as
        // separators: they become one space between words and vanish at either end. Precomposed
        // and decomposed accents both reduce to the base letter, while digits and letters of other
        // scripts pass through.
        QTest::newRow("punctuation") << QStringLiteral("Rapat Koordinasi, Tim UI/UX (Zoom)")
                                     << QStringLiteral("rapat koordinasi tim ui ux zoom");
        QTest::newRow("leading and trailing runs") << QStringLiteral("  --\u00C9valuasi   Kinerja!!")
                                                   << QStringLiteral("evaluasi kinerja");
        // RANVE is replaced only as a whole word. The next rows expect ranvex untouched and, in
        // 'ranve ranve', the second occurrence left as it was.
        QTest::newRow("organisation spelling") << QStringLiteral("(RANVE) Rapat") << QStringLiteral("orvek rapat");
        QTest::newRow("organisation alone") << QStringLiteral("RANVE") << QStringLiteral("orvek");
        QTest::newRow("longer word untouched") << QStringLiteral("ranvex") << QStringLiteral("ranvex");
        QTest::newRow("no overlapping replacement") << QStringLiteral("ranve ranve") << QStringLiteral("orvek ranve");
        QTest::newRow("underscore") << QStringLiteral("Laporan_Final") << QStringLiteral("laporan final");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("only punctuation") << QStringLiteral("!!!") << QString();
        QTest::newRow("line breaks and tabs") << QStringLiteral("Rapat\n\tTim\r\n") << QStringLiteral("rapat tim");
        QTest::newRow("decomposed accent") << QStringLiteral("Cafe\u0301 Kopi") << QStringLiteral("cafe kopi");
        QTest::newRow("english screen") << QStringLiteral("Stop Presenting \u2022 You're presenting")
                                        << QStringLiteral("stop presenting you re presenting");
        QTest::newRow("emoji is a separator") << QStringLiteral("Rapat\U0001F600Tim") << QStringLiteral("rapat tim");
        QTest::newRow("other scripts stay") << QStringLiteral("\u4F1A\u8BAE 2024") << QStringLiteral("\u4F1A\u8BAE 2024");
    }
    void normalize()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(TextNormalizer::normalize(text), expected);
    }

    // Order and repeats are kept, and text with no letters gives an empty list.
    void tokens()
    {
        QCOMPARE(TextNormalizer::tokens(QStringLiteral("Rapat, tim!  tim")),
                 (QStringList{QStringLiteral("rapat"), QStringLiteral("tim"), QStringLiteral("tim")}));
        QVERIFY(TextNormalizer::tokens(QStringLiteral("!!!")).isEmpty());
    }

    void informativeTokens_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        // The expected drops here are 2024, ke, di, q3 and dan, while ui, qa and rapat123 stay, so
        // digits inside a word do not remove it.
        QTest::newRow("mixed filters") << QStringLiteral("UI 2024 QA ke di Laporan q3 rapat123 dan")
                                       << QStringList{QStringLiteral("ui"), QStringLiteral("qa"), QStringLiteral("laporan"),
                                                      QStringLiteral("rapat123")};
        QTest::newRow("duplicates stay") << QStringLiteral("rapat rapat")
                                         << QStringList{QStringLiteral("rapat"), QStringLiteral("rapat")};
        QTest::newRow("english interface words") << QStringLiteral("File Edit View Insert Format Tools Sprint Review")
                                                 << QStringList{QStringLiteral("sprint"), QStringLiteral("review")};
        // Menu labels such as Lihat, Sisipkan and Bantuan are dropped along with the clock string
        // and WIB, but Berkas is expected to stay.
        QTest::newRow("indonesian interface words")
            << QStringLiteral("Berkas Lihat Sisipkan Bantuan Notula rapat 10:30 WIB")
            << QStringList{QStringLiteral("berkas"), QStringLiteral("notula"), QStringLiteral("rapat")};
        QTest::newRow("clock and dates dropped") << QStringLiteral("14.30 12/03/2026 Senin")
                                                 << QStringList{QStringLiteral("senin")};
        // Accented letters come out stripped, so ÀI yields ai and été yields ete, and both survive
        // the filters.
        QTest::newRow("accented two letters") << QStringLiteral("\u00C0I \u00E9t\u00E9")
                                              << QStringList{QStringLiteral("ai"), QStringLiteral("ete")};
    }
    void informativeTokens()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QCOMPARE(TextNormalizer::informativeTokens(text), expected);
    }

    // Both set sizes are pinned, so adding or removing a word fails here until the count is
    // updated. Every stopword must already equal its normalised form, which is the form that
    // normalised text takes.
    void wordSets()
    {
        QCOMPARE(TextNormalizer::shortKeep().size(), 8);
        QCOMPARE(TextNormalizer::stopwords().size(), 189);
        for (const QString &word : TextNormalizer::stopwords())
            QCOMPARE(TextNormalizer::normalize(word), word);
    }
};

LUMIO_TEST_GUILESS_MAIN(TestTextNormalizer)

} // namespace TextNormalizerTests
#include "TestTextNormalizer.moc"
