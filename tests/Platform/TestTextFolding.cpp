/*
 * Table-driven checks of TextFolding::fold: each row gives an input and the folded text expected
 * back. The rows cover lowercasing, stripping accents whether precomposed or decomposed, the
 * dotted capital I, combining marks outside the Basic Multilingual Plane, a lone surrogate, emoji,
 * ASCII punctuation and digits left as they are, and empty input.
 */
#include <QTest>

#include "Platform/TextFolding.h"
#include "Support/TestMain.h"

using namespace Lumio;

namespace TextFoldingTests {

class TestTextFolding : public QObject
{
    Q_OBJECT

private slots:
    void folds_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("case") << QStringLiteral("Rapat KOORDINASI") << QStringLiteral("rapat koordinasi");
        QTest::newRow("accents") << QStringLiteral("Café Résumé") << QStringLiteral("cafe resume");
        QTest::newRow("decomposed input") << QStringLiteral("Cafe\u0301") << QStringLiteral("cafe");
        // U+0130 must fold to a plain "i" with no combining dot left behind.
        QTest::newRow("dotted capital I") << QStringLiteral("\u0130ndonesia") << QStringLiteral("indonesia");
        QTest::newRow("emoji kept") << QStringLiteral("Rapat \U0001F600") << QStringLiteral("rapat \U0001F600");
        QTest::newRow("plain ASCII, punctuation and digits") << QStringLiteral("Zoom@[09] ~Q_z`{")
                                                              << QStringLiteral("zoom@[09] ~q_z`{");
        QTest::newRow("ASCII already folded") << QStringLiteral("rapat 2026") << QStringLiteral("rapat 2026");
        QTest::newRow("ASCII with one accent at the end") << QStringLiteral("RAPAT É") << QStringLiteral("rapat e");
        // U+1D167 is a combining mark written as a surrogate pair; it is dropped like the
        // single-unit accents.
        QTest::newRow("combining mark above the BMP dropped")
            << QStringLiteral("a\U0001D167b") << QStringLiteral("ab");
        // A lone high surrogate becomes the replacement character, while the letter after it is
        // still lowercased.
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + QStringLiteral("X")
                                        << QString(QChar(QChar::ReplacementCharacter)) + QStringLiteral("x");
        QTest::newRow("empty") << QString() << QString();
    }
    void folds()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(TextFolding::fold(input), expected);
    }
};

LUMIO_TEST_GUILESS_MAIN(TestTextFolding)

} // namespace TextFoldingTests
#include "TestTextFolding.moc"
