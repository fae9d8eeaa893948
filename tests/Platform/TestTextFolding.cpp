#include <QTest>

#include "Platform/TextFolding.h"

using namespace Lumio;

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
        QTest::newRow("dotted capital I") << QStringLiteral("\u0130ndonesia") << QStringLiteral("indonesia");
        QTest::newRow("emoji kept") << QStringLiteral("Rapat \U0001F600") << QStringLiteral("rapat \U0001F600");
    }
    void folds()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(TextFolding::fold(input), expected);
    }
};

QTEST_GUILESS_MAIN(TestTextFolding)
#include "TestTextFolding.moc"
