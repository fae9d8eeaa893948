/*
 * Tests TADirectory: decoding the staff directory JSON, refusing malformed files with
 * ErrorCode::Corrupt, name suggestions, filtering people by squad and the list of platform
 * choices, and a random-input run that feeds fromJson mutated files. Helpers build a five-person
 * directory whose names hold bud in different places, cases and accents, and a person JSON object
 * to which extra fields can be appended.
 */
#include <QTest>

#include "LocalLog/TADirectory.h"
#include "Support/RandomInputs.h"
#include "Support/TestMain.h"

using namespace Lumio;
using namespace Qt::StringLiterals;

namespace TADirectoryTests {

namespace {

TAPerson staff(const QString &name, const QString &squad, const QString &platform)
{
    // Positional fields: name, rumpun, level, category, platform, squad, then the two optional
    // support fields left empty.
    return TAPerson{name, u"R"_s, u"L"_s, u"C"_s, platform, squad, {}, {}};
}

TADirectory directory()
{
    TADirectory d;
    // Bud opens three names (two capitalised, one lower case in squad brand), opens a word in Ayu
    // Budiarti and sits inside Rahmat Sabudi; Ayu has an empty platform.
    d.people = {staff(u"Budi Santoso"_s, u"Brand"_s, u"Media"_s), staff(u"Ayu Budiarti"_s, u"Data"_s, u""_s),
                staff(u"Rahmat Sabudi"_s, u"Brand"_s, u"Data"_s), staff(u"budi kecil"_s, u"brand"_s, u"Media"_s),
                staff(u"Budi Álvarez"_s, u"Data"_s, u"Lain"_s)};
    return d;
}

QStringList names(const QList<TAPerson> &people)
{
    QStringList out;
    for (const TAPerson &p : people)
        out.append(p.name);
    return out;
}

QByteArray person(const QByteArray &extra = {})
{
    // The six required fields; extra is pasted before the closing brace, so it must start with a
    // comma.
    return "{\"name\":\"Rina\",\"rumpun\":\"Communications\",\"level\":\"Madya\",\"category\":\"A\","
           "\"platform\":\"Layanan Publik\",\"squad\":\"Brand\""
        + extra + "}";
}

} // namespace

class TestTADirectory : public QObject
{
    Q_OBJECT

private slots:
    void decodesEveryField()
    {
        // An unknown key is ignored, and a null supportSquad reads as absent.
        const QByteArray json = "{\"source\":\"HR 2026\",\"squads\":[\"Brand\",\"Data\"],\"platforms\":[\"Web\"],"
                                "\"unknown\":1,\"people\":["
            + person(",\"supportPlatform\":\"Web\",\"supportSquad\":null") + "]}";
        const auto directory = TADirectory::fromJson(json);
        QVERIFY(directory);
        QCOMPARE(directory->source, std::optional(QStringLiteral("HR 2026")));
        QCOMPARE(directory->squads, (QStringList{QStringLiteral("Brand"), QStringLiteral("Data")}));
        QCOMPARE(directory->platforms, std::optional(QStringList{QStringLiteral("Web")}));
        QCOMPARE(directory->people.size(), 1);
        const TAPerson &rina = directory->people.first();
        QCOMPARE(rina.name, QStringLiteral("Rina"));
        QCOMPARE(rina.rumpun, QStringLiteral("Communications"));
        QCOMPARE(rina.level, QStringLiteral("Madya"));
        QCOMPARE(rina.category, QStringLiteral("A"));
        QCOMPARE(rina.platform, QStringLiteral("Layanan Publik"));
        QCOMPARE(rina.squad, QStringLiteral("Brand"));
        QCOMPARE(rina.supportPlatform, std::optional(QStringLiteral("Web")));
        QCOMPARE(rina.supportSquad, std::nullopt);
    }

    void optionalFieldsMayBeMissing()
    {
        const auto directory = TADirectory::fromJson("{\"squads\":[],\"people\":[" + person() + "]}");
        QVERIFY(directory);
        QCOMPARE(directory->source, std::nullopt);
        QCOMPARE(directory->platforms, std::nullopt);
        QCOMPARE(directory->people.first().supportPlatform, std::nullopt);
    }

    void rejects_data()
    {
        QTest::addColumn<QByteArray>("json");
        // Each file is refused with Corrupt: broken JSON, a top-level list, a missing squads or
        // people list, a field of the wrong type, or a person lacking a required field or with a
        // null name.
        QTest::newRow("not json") << QByteArray("{\"squads\":");
        QTest::newRow("list at top") << QByteArray("[]");
        QTest::newRow("squads missing") << QByteArray("{\"people\":[]}");
        QTest::newRow("people missing") << QByteArray("{\"squads\":[]}");
        QTest::newRow("squad not a text") << QByteArray("{\"squads\":[1],\"people\":[]}");
        QTest::newRow("source not a text") << QByteArray("{\"source\":2,\"squads\":[],\"people\":[]}");
        QTest::newRow("platforms not a list") << QByteArray("{\"platforms\":\"Web\",\"squads\":[],\"people\":[]}");
        QTest::newRow("person lacks a squad")
            << QByteArray("{\"squads\":[],\"people\":[{\"name\":\"Rina\",\"rumpun\":\"C\",\"level\":\"\","
                          "\"category\":\"\",\"platform\":\"\"}]}");
        QTest::newRow("person name null") << QByteArray("{\"squads\":[],\"people\":[" + person().replace(
                                                            "\"Rina\"", "null") + "]}");
        QTest::newRow("support squad not a text")
            << QByteArray("{\"squads\":[],\"people\":[" + person(",\"supportSquad\":3") + "]}");
    }
    void rejects()
    {
        QFETCH(QByteArray, json);
        const auto directory = TADirectory::fromJson(json);
        QVERIFY(!directory);
        QCOMPARE(directory.error().code, ErrorCode::Corrupt);
    }

    void suggestions_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QStringList>("expected");
        // Typing is trimmed first, and a single letter gives no suggestions.
        QTest::newRow("one letter") << u" b "_s << 6 << QStringList();
        // Matches at the name's start come first, then at a word's start, then inside; Budi
        // Santoso and Budi Álvarez precede budi kecil although it sits between them in the
        // directory.
        QTest::newRow("start, word, inside; capitals first")
            << u"bud"_s << 6
            << QStringList{u"Budi Santoso"_s, u"Budi Álvarez"_s, u"budi kecil"_s, u"Ayu Budiarti"_s, u"Rahmat Sabudi"_s};
        QTest::newRow("limit") << u"bud"_s << 2 << QStringList{u"Budi Santoso"_s, u"Budi Álvarez"_s};
        // Case, accents and extra spaces are ignored, and typing a person's whole name gives no
        // list.
        QTest::newRow("full name typed, accents and spaces aside")
            << u"  BUDI   alvarez "_s << 6 << QStringList();
        QTest::newRow("full name of one, prefix of none") << u"budi santoso"_s << 6 << QStringList();
    }
    void suggestions()
    {
        QFETCH(QString, typed);
        QFETCH(int, limit);
        QFETCH(QStringList, expected);
        QCOMPARE(names(directory().suggestions(typed, limit)), expected);
    }

    void squadsAndPlatforms()
    {
        TADirectory d = directory();
        // No squad and an empty squad both mean everyone; squads match with exact case, so budi
        // kecil in brand is left out.
        QCOMPARE(names(d.peopleIn(std::nullopt)).size(), 5);
        QCOMPARE(names(d.peopleIn(QString())).size(), 5);
        QCOMPARE(names(d.peopleIn(u"Brand"_s)), (QStringList{u"Budi Santoso"_s, u"Rahmat Sabudi"_s}));
        QCOMPARE(names(d.peopleIn(u"Nobody"_s)), QStringList());
        // Options are the people's non-empty platforms, first appearance first; listed platforms
        // come before them, the empty entry dropped and Lain not repeated.
        QCOMPARE(d.platformOptions(), (QStringList{u"Media"_s, u"Data"_s, u"Lain"_s}));
        d.platforms = QStringList{u"Lain"_s, u"Utama"_s, QString()};
        QCOMPARE(d.platformOptions(), (QStringList{u"Lain"_s, u"Utama"_s, u"Media"_s, u"Data"_s}));
        QCOMPARE(TADirectory().suggestions(u"budi"_s, 6), QList<TAPerson>());
        QCOMPARE(TADirectory().platformOptions(), QStringList());
    }

    void randomDirectoryFiles()
    {
        Test::RandomInputs inputs;
        inputs.name = QStringLiteral("staff-directory");
        inputs.seeds = {"{\"source\":\"HR 2026\",\"squads\":[\"Brand\",\"Data\"],\"platforms\":[\"Web\"],\"people\":["
                            + person(",\"supportPlatform\":\"Web\",\"supportSquad\":null") + "," + person() + "]}",
                        "{\"squads\":[],\"people\":[]}"};
        inputs.dictionary = {"\"people\":", "\"squads\":", "null", "\"", "{", "[", ",", "]", "}"};
        // Any file fromJson accepts must hold no more people than input bytes, and the value run
        // returns must exceed 100.
        QVERIFY(inputs.run([](const QByteArray &input) {
            if (const auto directory = TADirectory::fromJson(input))
                QVERIFY(directory->people.size() <= input.size());
        }) > 100);
    }
};

LUMIO_TEST_GUILESS_MAIN(TestTADirectory)

} // namespace TADirectoryTests
#include "TestTADirectory.moc"
