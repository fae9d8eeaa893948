#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include "LocalLog/TADirectory.h"
#include "LocalLog/TaskCatalog.h"
#include "LocalLog/TaskCatalogStore.h"
#include "Support/RandomInputs.h"
#include "Platform/ResourceLocator.h"

using namespace Lumio;

namespace {

const QByteArray oneTask = R"({"tasks":[{"task":"Simpan","initiative":"I","epic":"E"}]})";

TaskCatalog catalogOf(const QString &name)
{
    TaskCatalog catalog;
    catalog.tasks.append(PlanTask{name, QStringLiteral("I"), QStringLiteral("E"), {}, {}, {}});
    return catalog;
}

} // namespace

class TestTaskCatalog : public QObject
{
    Q_OBJECT

private slots:
    void decodesEveryField()
    {
        const QByteArray json = R"({"source":"Google Sheet Plan","sheetID":"abc","sheetName":"Plan","unknown":1,
            "updatedAt":"2025-03-04T05:06:07Z","tasks":[
            {"task":"[BMC] Dasbor","initiative":"Digital","epic":"Analitik","squad":"Data","dod":"Tayang","pic":"Dimas"},
            {"task":"Laporan","initiative":"","epic":"Pelaporan","squad":null}]})";
        const auto catalog = TaskCatalog::fromJson(json);
        QVERIFY(catalog);
        QCOMPARE(catalog->source, std::optional(QStringLiteral("Google Sheet Plan")));
        QCOMPARE(catalog->sheetID, std::optional(QStringLiteral("abc")));
        QCOMPARE(catalog->sheetName, std::optional(QStringLiteral("Plan")));
        QCOMPARE(catalog->updatedAt, std::optional(QDateTime(QDate(2025, 3, 4), QTime(5, 6, 7), Qt::UTC)));
        QCOMPARE(catalog->tasks.size(), 2);
        QCOMPARE(catalog->tasks[0],
                 (PlanTask{QStringLiteral("[BMC] Dasbor"), QStringLiteral("Digital"), QStringLiteral("Analitik"),
                           QStringLiteral("Data"), QStringLiteral("Tayang"), QStringLiteral("Dimas")}));
        QCOMPARE(catalog->tasks[1],
                 (PlanTask{QStringLiteral("Laporan"), QString(), QStringLiteral("Pelaporan"), {}, {}, {}}));
    }

    void optionalKeysMayBeMissing()
    {
        const auto catalog = TaskCatalog::fromJson(R"({"tasks":[]})");
        QVERIFY(catalog);
        QCOMPARE(*catalog, TaskCatalog{});
    }

    void dateWithOffsetIsTheSameMoment()
    {
        const auto catalog = TaskCatalog::fromJson(R"({"updatedAt":"2025-03-04T12:06:07+07:00","tasks":[]})");
        QVERIFY(catalog);
        QCOMPARE(catalog->updatedAt->toUTC(), QDateTime(QDate(2025, 3, 4), QTime(5, 6, 7), Qt::UTC));
    }

    void rejects_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("not json") << QByteArray(R"({"tasks":)");
        QTest::newRow("list at top") << QByteArray("[]");
        QTest::newRow("tasks missing") << QByteArray(R"({"source":"x"})");
        QTest::newRow("tasks not a list") << QByteArray(R"({"tasks":{}})");
        QTest::newRow("task without name") << QByteArray(R"({"tasks":[{"initiative":"I","epic":"E"}]})");
        QTest::newRow("task without initiative") << QByteArray(R"({"tasks":[{"task":"T","epic":"E"}]})");
        QTest::newRow("task without epic") << QByteArray(R"({"tasks":[{"task":"T","initiative":"I"}]})");
        QTest::newRow("task name not a text") << QByteArray(R"({"tasks":[{"task":1,"initiative":"I","epic":"E"}]})");
        QTest::newRow("pic not a text")
            << QByteArray(R"({"tasks":[{"task":"T","initiative":"I","epic":"E","pic":3}]})");
        QTest::newRow("task not an object") << QByteArray(R"({"tasks":["T"]})");
        QTest::newRow("source not a text") << QByteArray(R"({"source":1,"tasks":[]})");
        QTest::newRow("date without zone") << QByteArray(R"({"updatedAt":"2025-03-04T05:06:07","tasks":[]})");
        QTest::newRow("date only") << QByteArray(R"({"updatedAt":"2025-03-04","tasks":[]})");
        QTest::newRow("date with fraction") << QByteArray(R"({"updatedAt":"2025-03-04T05:06:07.5Z","tasks":[]})");
        QTest::newRow("impossible date") << QByteArray(R"({"updatedAt":"2025-02-30T05:06:07Z","tasks":[]})");
        QTest::newRow("date as a number") << QByteArray(R"({"updatedAt":762757567,"tasks":[]})");
    }
    void rejects()
    {
        QFETCH(QByteArray, json);
        const auto catalog = TaskCatalog::fromJson(json);
        QVERIFY(!catalog);
        QCOMPARE(catalog.error().code, ErrorCode::Corrupt);
    }

    void storeChoosesItsCatalog_data()
    {
        QTest::addColumn<bool>("withDirectory");
        QTest::addColumn<std::optional<QByteArray>>("saved");
        QTest::addColumn<bool>("withBundled");
        QTest::addColumn<QString>("expected"); // the first task's name; empty: empty catalog

        QTest::newRow("saved catalog wins") << true << std::optional(oneTask) << true << QStringLiteral("Simpan");
        QTest::newRow("saved catalog without bundled") << true << std::optional(oneTask) << false
                                                       << QStringLiteral("Simpan");
        QTest::newRow("no file") << true << std::optional<QByteArray>() << true << QStringLiteral("Bawaan");
        QTest::newRow("saved catalog without tasks")
            << true << std::optional(QByteArray(R"({"source":"x","tasks":[]})")) << true << QStringLiteral("Bawaan");
        QTest::newRow("damaged file") << true << std::optional(QByteArray("{\"tasks\":[")) << true
                                      << QStringLiteral("Bawaan");
        QTest::newRow("damaged file, nothing bundled")
            << true << std::optional(QByteArray("{\"tasks\":[")) << false << QString();
        QTest::newRow("no folder") << false << std::optional<QByteArray>() << true << QStringLiteral("Bawaan");
        QTest::newRow("nothing at all") << false << std::optional<QByteArray>() << false << QString();
    }
    void storeChoosesItsCatalog()
    {
        QFETCH(bool, withDirectory);
        QFETCH(std::optional<QByteArray>, saved);
        QFETCH(bool, withBundled);
        QFETCH(QString, expected);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        if (saved) {
            QFile file(dir.filePath(QStringLiteral("task-catalog.json")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(*saved);
        }
        const std::optional<TaskCatalog> bundled =
            withBundled ? std::optional(catalogOf(QStringLiteral("Bawaan"))) : std::nullopt;
        TaskCatalogStore store(withDirectory ? std::optional(dir.path()) : std::nullopt, bundled);

        if (expected.isEmpty())
            QCOMPARE(store.catalog(), TaskCatalog{});
        else
            QCOMPARE(store.catalog().tasks.value(0).task, expected);
        QCOMPARE(store.filePath(), withDirectory ? std::optional(dir.filePath(QStringLiteral("task-catalog.json")))
                                                 : std::nullopt);
    }

    // Neither a FIFO nor an endless device in the catalog's place holds the
    // start-up: the built-in catalog is used.
    void specialFileGivesBundledCatalog_data()
    {
        QTest::addColumn<bool>("fifo");
        QTest::newRow("FIFO") << true;
        QTest::newRow("link to a device") << false;
    }
    void specialFileGivesBundledCatalog()
    {
        QFETCH(bool, fifo);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("task-catalog.json"));
        if (fifo)
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        TaskCatalogStore store(dir.path(), catalogOf(QStringLiteral("Bawaan")));
        QCOMPARE(store.catalog().tasks.value(0).task, QStringLiteral("Bawaan"));
    }

    void shippedResourcesDecode()
    {
        const ResourceLocator builtIn;
        const auto catalogBytes = builtIn.read(QStringLiteral("TaskCatalog"), QStringLiteral("json"));
        QVERIFY(catalogBytes);
        const auto catalog = TaskCatalog::fromJson(*catalogBytes);
        QVERIFY2(catalog, qPrintable(catalog ? QString() : catalog.error().detail));
        QVERIFY(catalog->tasks.size() >= 10);
        QVERIFY(catalog->updatedAt.has_value());
        QSet<QString> names;
        for (const PlanTask &task : catalog->tasks) {
            QVERIFY(!task.task.isEmpty() && !task.epic.isEmpty() && !task.initiative.isEmpty());
            names.insert(task.task);
        }
        QCOMPARE(names.size(), catalog->tasks.size()); // the sheet keeps the first of a name
        QVERIFY(TaskCatalog::sheetIDFrom(*catalog->sheetID).has_value());

        const auto directoryBytes = builtIn.read(QStringLiteral("TADirectory"), QStringLiteral("json"));
        QVERIFY(directoryBytes);
        const auto directory = TADirectory::fromJson(*directoryBytes);
        QVERIFY2(directory, qPrintable(directory ? QString() : directory.error().detail));
        QVERIFY(!directory->people.isEmpty());
        QVERIFY(directory->platforms.has_value());
        // Every person's squad and platform are among the listed ones.
        for (const TAPerson &person : directory->people) {
            QVERIFY2(directory->squads.contains(person.squad), qPrintable(person.squad));
            QVERIFY2(directory->platforms->contains(person.platform), qPrintable(person.platform));
        }
    }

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

    void randomCatalogFiles()
    {
        Test::RandomInputs inputs;
        inputs.name = QStringLiteral("task-catalog");
        inputs.seeds = {oneTask,
                        R"({"source":"x","updatedAt":"2026-03-01T00:00:00Z","tasks":[{"task":"Rapat","initiative":"I","epic":"E"},{"task":"Tulis","initiative":"J","epic":"F"}]})"};
        inputs.dictionary = {"\"tasks\":", "\"updatedAt\":", "\"task\":", "null", "\"", "{", "[", ",", "]", "}"};
        QVERIFY(inputs.run([](const QByteArray &input) {
            if (const auto catalog = TaskCatalog::fromJson(input))
                QVERIFY(catalog->tasks.size() <= input.size());
        }) > 100);
    }
};

QTEST_GUILESS_MAIN(TestTaskCatalog)
#include "TestTaskCatalog.moc"
