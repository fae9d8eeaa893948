#include <QTest>

#include "LocalLog/TaskCatalog.h"

using namespace Lumio;

class TestTaskCatalog : public QObject
{
    Q_OBJECT

private slots:
    void sheetIDFrom_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<QString>>("expected");
        const QString id44 = QStringLiteral("1QbTgPzKa2_WmRcYd8HxLuNf5JsEoV3pGk9ZiAq6MtBw");

        QTest::newRow("full address") << QStringLiteral("https://docs.google.com/spreadsheets/d/%1/edit#gid=0").arg(id44)
                                      << std::optional(id44);
        QTest::newRow("address with surrounding white space")
            << QStringLiteral(" \n\thttps://docs.google.com/spreadsheets/d/%1/edit \r\n").arg(id44) << std::optional(id44);
        QTest::newRow("short ID in an address is fine")
            << QStringLiteral("https://docs.google.com/spreadsheets/d/abc?usp=sharing") << std::optional(QStringLiteral("abc"));
        QTest::newRow("ID at the end of an address")
            << QStringLiteral("docs.google.com/spreadsheets/d/a-b_c") << std::optional(QStringLiteral("a-b_c"));
        QTest::newRow("first marker wins")
            << QStringLiteral("x/spreadsheets/d/first/spreadsheets/d/second") << std::optional(QStringLiteral("first"));
        QTest::newRow("empty run after the marker")
            << QStringLiteral("https://docs.google.com/spreadsheets/d//edit") << std::optional<QString>();
        QTest::newRow("marker at the very end") << QStringLiteral("https://docs.google.com/spreadsheets/d/")
                                                << std::optional<QString>();
        QTest::newRow("marker is case-sensitive")
            << QStringLiteral("https://docs.google.com/Spreadsheets/d/%1/edit").arg(id44) << std::optional<QString>();
        QTest::newRow("unicode letters and digits in an address")
            << QStringLiteral("https://x/spreadsheets/d/Ünïcode٣४_é/edit") << std::optional(QStringLiteral("Ünïcode٣४_é"));
        QTest::newRow("combining mark stays with its letter")
            << QStringLiteral("https://x/spreadsheets/d/ae\u0301b/edit") << std::optional(QStringLiteral("ae\u0301b"));

        QTest::newRow("bare 44-character ID") << id44 << std::optional(id44);
        QTest::newRow("bare 20-character ID") << QStringLiteral("abcdefghij0123456789")
                                              << std::optional(QStringLiteral("abcdefghij0123456789"));
        QTest::newRow("bare 19-character ID") << QStringLiteral("abcdefghij012345678") << std::optional<QString>();
        QTest::newRow("bare ID trimmed") << QStringLiteral("  abcdefghij0123456789\n")
                                         << std::optional(QStringLiteral("abcdefghij0123456789"));
        QTest::newRow("bare ID with inner space") << QStringLiteral("abcdefghij 0123456789") << std::optional<QString>();
        QTest::newRow("bare ID with a dot") << QStringLiteral("abcdefghij.0123456789") << std::optional<QString>();
        QTest::newRow("bare unicode ID of 20 letters") << QStringLiteral("ÄÖÜäöüßéèêëàáâãåæçñø")
                                                       << std::optional(QStringLiteral("ÄÖÜäöüßéèêëàáâãåæçñø"));
        // Nineteen letters plus one combining mark: still nineteen characters.
        QTest::newRow("combining mark is not a character of its own")
            << QStringLiteral("abcdefghijklmnopqrs\u0301") << std::optional<QString>();
        // Ten letters outside the basic plane count once each, not twice.
        QTest::newRow("astral letters count once") << QStringLiteral("𝐀𝐁𝐂𝐃𝐄𝐅𝐆𝐇𝐈𝐉abcdefghi") << std::optional<QString>();
        QTest::newRow("empty") << QString() << std::optional<QString>();
        QTest::newRow("only white space") << QStringLiteral(" \n ") << std::optional<QString>();
    }
    void sheetIDFrom()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<QString>, expected);
        QCOMPARE(TaskCatalog::sheetIDFrom(text), expected);
    }
};

QTEST_GUILESS_MAIN(TestTaskCatalog)
#include "TestTaskCatalog.moc"
