/*
 * Checks how the knowledge base reads and writes its JSON. A null optional field decodes the same
 * as a missing one, and the base survives a round trip through toJson. One bad part anywhere
 * rejects the whole dictionary with a Corrupt error. The dictionary shipped with the program loads
 * and covers every activity group and the listed projects, and a file in a given folder is read in
 * its place. Randomly mutated input either fails to decode or gives a base that a
 * RecommendationEngine can search.
 */
#include <QTemporaryDir>
#include <QTest>

#include "Platform/ResourceLocator.h"
#include "Recommendation/KnowledgeBase.h"
#include "Recommendation/RecommendationEngine.h"
#include "Support/RandomInputs.h"
#include "Support/TestFiles.h"
#include "Support/TestMain.h"

using namespace Lumio;
using namespace Lumio::Test;

namespace KnowledgeBaseTests {

namespace {

// One case for the rejection test: its label, and raw JSON that must not decode.
struct Row
{
    const char *name;
    const char *json;
};

// Kept outside the test class: moc mis-reads unbalanced braces in its body.
const Row undecodable[] = {
    {"malformed", "{\"entries\":["},
    {"not an object", "[]"},
    {"entries missing", R"({"synonyms":[]})"},
    {"synonyms null", R"({"entries":[],"synonyms":null})"},
    {"formal missing", R"({"entries":[{"id":"a","frequency":1}],"synonyms":[]})"},
    {"frequency text", R"({"entries":[{"id":"a","formal":"X","frequency":"1"}],"synonyms":[]})"},
    {"frequency fraction", R"({"entries":[{"id":"a","formal":"X","frequency":1.5}],"synonyms":[]})"},
    {"optional of wrong type", R"({"entries":[{"id":"a","formal":"X","frequency":1,"verb":7}],"synonyms":[]})"},
    {"bad synonym in the middle",
     R"({"entries":[],"synonyms":[{"id":"s","term":"a","normalized":"b"},{"id":"t","term":"a"}]})"},
};

// Mixes an explicit null project with a present verb and object, and gives the synonym a null
// type. It is also a seed for the random test.
const char *const withOptionals = R"({"entries":[{"id":"a","formal":"Rapat Tim","frequency":3,"project":null,
    "verb":"Rapat","object":"Tim"}],"synonyms":[{"id":"s","term":"meet","normalized":"rapat","type":null}]})";

// Carries a source field that the shipped dictionary is not expected to have, so reading it back
// proves which file was loaded.
const char *const emptyLocal = R"({"source":"lokal","entries":[],"synonyms":[]})";

} // namespace

class TestKnowledgeBase : public QObject
{
    Q_OBJECT

private slots:
    void decodesOptionalFields()
    {
        const QByteArray json(withOptionals);
        const auto base = KnowledgeBase::fromJson(json);
        QVERIFY(base);
        // The input has no "source" key, so the decoded source stays empty.
        QCOMPARE(base->source, std::nullopt);
        QCOMPARE(base->entries.size(), 1);
        const KnowledgeEntry &entry = base->entries.first();
        QCOMPARE(entry.id, QStringLiteral("a"));
        QCOMPARE(entry.formal, QStringLiteral("Rapat Tim"));
        QCOMPARE(entry.frequency, 3);
        // An explicit "project": null decodes to nullopt, just as an absent key would.
        QCOMPARE(entry.project, std::nullopt);
        QCOMPARE(entry.verb, std::optional<QString>(QStringLiteral("Rapat")));
        QCOMPARE(base->synonyms.first().term, QStringLiteral("meet"));
        QCOMPARE(base->synonyms.first().type, std::nullopt);

        // Encoding leaves absent fields out and reads back the same.
        const QByteArray encoded = base->toJson();
        // Empty optionals are left out of the encoded text rather than written as null, yet
        // decoding the result gives an equal base.
        QVERIFY(!encoded.contains("\"project\""));
        QCOMPARE(KnowledgeBase::fromJson(encoded).value(), base.value());
    }

    void rejectsWholeDictionary_data()
    {
        QTest::addColumn<QByteArray>("json");
        // Each entry of undecodable becomes one data row, named by its label.
        for (const auto &row : undecodable)
            QTest::newRow(row.name) << QByteArray(row.json);
    }
    void rejectsWholeDictionary()
    {
        QFETCH(QByteArray, json);
        const auto base = KnowledgeBase::fromJson(json);
        // No partial result is returned: even the last row fails, where the first synonym is valid
        // and only the second lacks "normalized".
        QVERIFY(!base);
        QCOMPARE(base.error().code, ErrorCode::Corrupt);
    }

    void shippedDictionaryLoadsFromTheProgram()
    {
        const auto base = KnowledgeBase::load(ResourceLocator());
        // The error is read only when loading failed, so a successful load never touches error().
        QVERIFY2(base, qPrintable(base ? QString() : base.error().detail));
        // These lower bounds make sure the real shipped file was read, not a stub.
        QVERIFY(base->entries.size() >= 80);
        QVERIFY(base->synonyms.size() >= 50);

        // Every scoring branch has something to act on.
        QSet<ActivityGroup> groups;
        QSet<QString> projects;
        // std::as_const keeps the loop from detaching the shared entry list.
        for (const KnowledgeEntry &entry : std::as_const(base->entries)) {
            groups.insert(RecommendationEngine::group(entry));
            if (entry.project)
                projects.insert(*entry.project);
        }
        // The failure message prints the missing group as its integer value.
        for (ActivityGroup group : {ActivityGroup::meeting, ActivityGroup::design, ActivityGroup::writing,
                                    ActivityGroup::development, ActivityGroup::publication, ActivityGroup::admin,
                                    ActivityGroup::leave, ActivityGroup::other})
            QVERIFY2(groups.contains(group), qPrintable(QString::number(int(group))));
        for (const char *project : {"ZRT", "KLT", "TOVAS", "ORVEK", "Lainnya", "Cuti"})
            QVERIFY2(projects.contains(QString::fromLatin1(project)), project);
    }

    void deploymentFolderWins()
    {
        QTemporaryDir dir;
        // The file name must match what load looks for in the folder it is given.
        QVERIFY(writeFile(dir.filePath(QStringLiteral("ActivityKnowledgeBase.json")),
                          emptyLocal));
        const auto base = KnowledgeBase::load(ResourceLocator(dir.path()));
        QVERIFY(base);
        QCOMPARE(base->source, std::optional<QString>(QStringLiteral("lokal")));
        // The local file's empty entry list replaces the shipped dictionary instead of being
        // merged with it.
        QVERIFY(base->entries.isEmpty());
    }

    void randomDictionaries()
    {
        Test::RandomInputs inputs;
        inputs.name = QStringLiteral("dictionary");
        inputs.seeds = {QByteArray(withOptionals), QByteArray(emptyLocal)};
        // Tokens for the mutator to splice in, so that mutated inputs often stay close to valid
        // JSON.
        inputs.dictionary = {"\"entries\":", "\"synonyms\":", "\"frequency\":", "null", "\"", "{", "[", ",", "]", "}"};
        QVERIFY(inputs.run([](const QByteArray &input) {
            const auto base = KnowledgeBase::fromJson(input);
            if (!base)
                return;
            // What reads can be used: build an engine on it and ask it.
            RecommendationEngine engine(*base);
            // The search result is thrown away. The test only needs the call to return on whatever
            // base decoded.
            Q_UNUSED(engine.search(QStringLiteral("rapat"), {}, NameStyle::active, {}, 3));
        }) > 100);
    }
};

LUMIO_TEST_GUILESS_MAIN(TestKnowledgeBase)

} // namespace KnowledgeBaseTests
#include "TestKnowledgeBase.moc"
