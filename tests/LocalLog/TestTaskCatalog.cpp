/*
 * Tests the task catalog: decoding and rejecting its JSON file form, picking between a saved file
 * and a bundled catalog, reading a sheet ID from pasted text, parsing CSV and planning-sheet rows
 * into tasks, building the export address, encoding, and refreshing from a sheet over HTTP. The
 * network-facing tests point a TaskCatalogStore fetcher at a local SheetServer, then run the
 * store's coroutines to completion with the await helper. The whole sheet path is exercised in one
 * place: an export address is built, the local server answers, the text is split by CSV::parse and
 * turned into tasks by parseRows, and the result is saved to disk. The results are then read back
 * through a second store.
 */
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QNetworkAccessManager>
#include <QTest>
#include <QTimeZone>

#include "LocalLog/TADirectory.h"
#include "LocalLog/TaskCatalog.h"
#include "LocalLog/TaskCatalogStore.h"
#include "Support/TestFiles.h"
#include "Support/RandomInputs.h"
#include "Platform/ResourceLocator.h"
#include "Support/FakeHttpServer.h"
#include "Support/TestMain.h"

#include <QCoro/QCoroTask>
#include <QSignalSpy>

using namespace Lumio;

using namespace Qt::StringLiterals;

namespace TaskCatalogTests {

using Lumio::Test::FakeHttpServer;
using Lumio::Test::FakeReply;
using Lumio::Test::FakeRequest;
using Rows = QList<QStringList>;

namespace {

// Blocks until the coroutine finishes, running Qt's event loop inside QCoro::waitFor, and returns
// the task's result by value.
template<typename T>
T await(QCoro::Task<T> task)
{
    // Awaits the inner task and wraps its value, so the wrapper's result always holds a value once
    // it completes.
    auto wrapped = [](QCoro::Task<T> inner) -> QCoro::Task<std::optional<T>> {
        co_return std::optional<T>(co_await std::move(inner));
    };
    // Dereferencing is sound here because the wrapper only ever co_returns a filled optional.
    return *QCoro::waitFor(wrapped(std::move(task)));
}

// A server answering the set paths with their replies and any other with 404.
struct SheetServer
{
    // Keyed by request path alone, so the query string does not pick the reply; two exports of the
    // same sheet with different tabs get the same body.
    QHash<QString, FakeReply> replies;
    // The handler captures this, so a SheetServer must stay where it was built and never be copied
    // or moved. replies is declared first, so it is built before http and destroyed after it.
    FakeHttpServer http{[this](const FakeRequest &request) {
        return replies.value(request.path, FakeReply{404, "not found", "text/plain", {}, FakeReply::Action::answer});
    }};

    // A later call with the same path replaces the earlier reply.
    void set(const QString &path, const QByteArray &body, const QByteArray &contentType = "text/csv; charset=utf-8")
    {
        replies.insert(path, FakeReply{200, body, contentType, {}, FakeReply::Action::answer});
    }
    // The targets asked for, in order.
    QStringList requests() const
    {
        QStringList targets;
        for (const FakeRequest &request : http.requests)
            targets.append(QString::fromUtf8(request.target));
        return targets;
    }
};

// A title row comes before the header row, so the parser has to search for the header. One task
// name holds a comma inside quotes, and the last row's task is formula-like text that must come
// through verbatim.
const QByteArray planningCsv = "Rencana Triwulan,,,\r\n"
                               "Squad/Tim,Inititative Names,Epic,Task,Definition of Done,PIC Name\r\n"
                               "Data,Digital,Analitik,\"[BMC] Dasbor, tahap 1\",Tayang,Dimas\r\n"
                               "Data,Digital,Analitik,=1+1,,\r\n";

// The smallest valid file form: one task carrying only the three required keys.
const QByteArray oneTask = R"({"tasks":[{"task":"Simpan","initiative":"I","epic":"E"}]})";

// A one-task catalog whose only task has name, initiative "I" and epic "E", with the other fields
// empty. Tests use it as the bundled fallback and recognise it by the name.
TaskCatalog catalogOf(const QString &name)
{
    TaskCatalog catalog;
    catalog.tasks.append(PlanTask{name, QStringLiteral("I"), QStringLiteral("E"), {}, {}, {}});
    return catalog;
}

} // namespace

// Each private slot is a test case. A slot ending in _data supplies the rows for the slot of the
// same name, which reads them with QFETCH.
class TestTaskCatalog : public QObject
{
    Q_OBJECT

private slots:
    void decodesEveryField()
    {
        // Unknown top-level keys such as "unknown" must be ignored. An empty initiative is
        // accepted as a value, and a null squad decodes the same as a missing one.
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
        // Optional task fields that are null or absent compare equal to a default-built field.
        QCOMPARE(catalog->tasks[1],
                 (PlanTask{QStringLiteral("Laporan"), QString(), QStringLiteral("Pelaporan"), {}, {}, {}}));
    }

    void optionalKeysMayBeMissing()
    {
        // With only an empty task list, every optional key stays unset, so the result equals a
        // default-built catalog.
        const auto catalog = TaskCatalog::fromJson(R"({"tasks":[]})");
        QVERIFY(catalog);
        QCOMPARE(*catalog, TaskCatalog{});
    }

    void dateWithOffsetIsTheSameMoment()
    {
        // 12:06:07 at +07:00 is 05:06:07 UTC. Only the moment is compared, not the offset the
        // value carries.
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
        // The timestamp rules shown by these rows: a zone is required, seconds have no fraction,
        // the calendar date must exist, and the value must be a JSON string.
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
        // Every kind of bad input, from broken syntax to a wrong field type, reports the same
        // Corrupt code.
        QCOMPARE(catalog.error().code, ErrorCode::Corrupt);
    }

    void storeChoosesItsCatalog_data()
    {
        QTest::addColumn<bool>("withDirectory");
        QTest::addColumn<std::optional<QByteArray>>("saved");
        QTest::addColumn<bool>("withBundled");
        // Cases where the expected name is "Bawaan" show that the bundled catalog was used.
        QTest::addColumn<QString>("expected"); // the first task's name; empty: empty catalog

        QTest::newRow("saved catalog wins") << true << std::optional(oneTask) << true << QStringLiteral("Simpan");
        QTest::newRow("saved catalog without bundled") << true << std::optional(oneTask) << false
                                                       << QStringLiteral("Simpan");
        QTest::newRow("no file") << true << std::optional<QByteArray>() << true << QStringLiteral("Bawaan");
        // A saved file that decodes but has no tasks does not replace the bundled catalog.
        QTest::newRow("saved catalog without tasks")
            << true << std::optional(QByteArray(R"({"source":"x","tasks":[]})")) << true << QStringLiteral("Bawaan");
        QTest::newRow("damaged file") << true << std::optional(QByteArray("{\"tasks\":[")) << true
                                      << QStringLiteral("Bawaan");
        // With neither a usable file nor a bundled catalog, the store falls back to an empty
        // catalog rather than failing.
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
        // No directory means the store neither reads nor offers a file path.
        TaskCatalogStore store(withDirectory ? std::optional(dir.path()) : std::nullopt, bundled);

        // An empty expected name means the whole catalog must equal a default-built one, not just
        // lack a first task.
        if (expected.isEmpty())
            QCOMPARE(store.catalog(), TaskCatalog{});
        else
            QCOMPARE(store.catalog().tasks.value(0).task, expected);
        // The file name is fixed as task-catalog.json under the given directory.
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
        // A FIFO with no writer would block a plain open-for-read, and a link to /dev/zero would
        // never reach end of file.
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
        // Reads the catalog shipped with the program through the resource locator.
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
        // The shipped sheet ID must itself pass the same check applied to text the user pastes.
        QVERIFY(TaskCatalog::sheetIDFrom(*catalog->sheetID).has_value());

        const auto directoryBytes = builtIn.read(QStringLiteral("TADirectory"), QStringLiteral("json"));
        QVERIFY(directoryBytes);
        const auto directory = TADirectory::fromJson(*directoryBytes);
        QVERIFY2(directory, qPrintable(directory ? QString() : directory.error().detail));
        QVERIFY(!directory->people.isEmpty());
        // The platforms list is optional in the directory type but required in what ships.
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
        // A bare ID of 44 characters drawn only from letters, digits, underscore and hyphen.
        const QString id44 = QStringLiteral("1QbTgPzKa2_WmRcYd8HxLuNf5JsEoV3pGk9ZiAq6MtBw");

        QTest::newRow("full address") << QStringLiteral("https://docs.google.com/spreadsheets/d/%1/edit#gid=0").arg(id44)
                                      << std::optional(id44);
        QTest::newRow("address with surrounding white space")
            << QStringLiteral(" \n\thttps://docs.google.com/spreadsheets/d/%1/edit \r\n").arg(id44) << std::optional(id44);
        // Inside an address the length rule does not apply. The run after the "/spreadsheets/d/"
        // marker ends at the first character that is not part of an ID, here "?".
        QTest::newRow("short ID in an address is fine")
            << QStringLiteral("https://docs.google.com/spreadsheets/d/abc?usp=sharing") << std::optional(QStringLiteral("abc"));
        QTest::newRow("ID at the end of an address")
            << QStringLiteral("docs.google.com/spreadsheets/d/a-b_c") << std::optional(QStringLiteral("a-b_c"));
        // Only the first marker is used, and the ID stops at the next slash.
        QTest::newRow("first marker wins")
            << QStringLiteral("x/spreadsheets/d/first/spreadsheets/d/second") << std::optional(QStringLiteral("first"));
        QTest::newRow("empty run after the marker")
            << QStringLiteral("https://docs.google.com/spreadsheets/d//edit") << std::optional<QString>();
        QTest::newRow("marker at the very end") << QStringLiteral("https://docs.google.com/spreadsheets/d/")
                                                << std::optional<QString>();
        // A capitalised marker is not found, and the text is then too long and full of invalid
        // characters to be read as a bare ID.
        QTest::newRow("marker is case-sensitive")
            << QStringLiteral("https://docs.google.com/Spreadsheets/d/%1/edit").arg(id44) << std::optional<QString>();
        QTest::newRow("unicode letters and digits in an address")
            << QStringLiteral("https://x/spreadsheets/d/Ünïcode٣४_é/edit") << std::optional(QStringLiteral("Ünïcode٣४_é"));
        // A combining accent stays joined to the letter before it, so the ID does not end there.
        QTest::newRow("combining mark stays with its letter")
            << QStringLiteral("https://x/spreadsheets/d/ae\u0301b/edit") << std::optional(QStringLiteral("ae\u0301b"));

        QTest::newRow("bare 44-character ID") << id44 << std::optional(id44);
        // Bare text with no marker must be at least 20 characters: 20 passes, 19 fails. Inner
        // spaces or dots also fail.
        QTest::newRow("bare 20-character ID") << QStringLiteral("abcdefghij0123456789")
                                              << std::optional(QStringLiteral("abcdefghij0123456789"));
        // One character short of the minimum length of a bare ID.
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

    void csvDialect_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Rows>("rows");
        QTest::newRow("quoted comma, CR LF") << QStringLiteral("a,\"b,c\"\r\nd") << Rows{{u"a"_s, u"b,c"_s}, {u"d"_s}};
        QTest::newRow("final line break adds no row") << QStringLiteral("a\n") << Rows{{u"a"_s}};
        // Quotes that open in the middle of a field are not kept as characters. They only toggle
        // quoting, so x"y"z reads as xyz.
        QTest::newRow("quotes inside a field") << QStringLiteral("x\"y\"z") << Rows{{u"xyz"_s}};
        QTest::newRow("doubled quote") << QStringLiteral("\"a\"\"b\"") << Rows{{u"a\"b"_s}};
        QTest::newRow("empty text") << QString() << Rows{};
        QTest::newRow("final comma") << QStringLiteral("a,") << Rows{{u"a"_s, u""_s}};
        // An empty line inside the text still yields a row holding one empty field. Only a final
        // line break is dropped.
        QTest::newRow("empty line inside") << QStringLiteral("a\n\nb") << Rows{{u"a"_s}, {u""_s}, {u"b"_s}};
        QTest::newRow("line break inside quotes") << QStringLiteral("\"a\r\nb\",c") << Rows{{u"a\r\nb"_s, u"c"_s}};
        // A quote that never closes runs to the end of the text, taking the comma with it.
        QTest::newRow("unterminated quote") << QStringLiteral("\"abc,d") << Rows{{u"abc,d"_s}};
    }
    void csvDialect()
    {
        QFETCH(QString, text);
        QFETCH(Rows, rows);
        QCOMPARE(CSV::parse(text), rows);
    }

    void planningRows_data()
    {
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QList<PlanTask>>("tasks");
        const PlanTask rapat{u"Rapat"_s, u"Init"_s, u"Epik"_s, {}, {}, {}};
        // The header row is found by its trimmed "Squad/Tim" cell, even after a title row. Of "PIC
        // Name" and "PIC", the exact "PIC Name" column is taken. Runs of spaces in the task name
        // collapse to one. There is no Definition-of-Done column, so dod stays empty.
        QTest::newRow("padded first-pass header")
            << Rows{{u"judul"_s}, {u"  Squad/Tim "_s, u"Task"_s, u"Initiative Names"_s, u"Epic"_s, u"PIC Name"_s, u"PIC"_s},
                    {u"Data"_s, u"Rapat  Mingguan"_s, u"Init"_s, u"Epik"_s, u"Dimas"_s, u"Other"_s}}
            << QList<PlanTask>{{u"Rapat Mingguan"_s, u"Init"_s, u"Epik"_s, u"Data"_s, {}, u"Dimas"_s}};
        // With no exact "Task" header, the leftmost column whose name contains Task is used, here
        // "Task Name" ahead of "Task Description". "Inisiatif" and a lowercase "epic" are also
        // accepted as headers.
        QTest::newRow("second pass, leftmost task column")
            << Rows{{u"x"_s, u"Task Name"_s, u"Task Description"_s, u"Inisiatif"_s, u"epic"_s}, {u""_s, u"Rapat"_s, u"desc"_s, u"Init"_s, u"Epik"_s}}
            << QList<PlanTask>{rapat};
        // Duplicate tasks are detected after collapsing spaces but with case kept. "Rapat  Tim"
        // and "Rapat Tim" are one task, and the first row's initiative and epic win. "rapat tim"
        // stays as a separate task, and a blank name adds no task.
        QTest::newRow("spacing repeats collapse, case does not")
            << Rows{{u"Squad/Tim"_s, u"Task"_s, u"Inisiatif"_s, u"Epic"_s}, {u""_s, u"Rapat  Tim"_s, u"I"_s, u"E"_s}, {u""_s, u"Rapat Tim"_s, u"X"_s, u"Y"_s},
                    {u""_s, u"rapat tim"_s, u"I"_s, u"E"_s}, {u""_s, u" "_s, u"I"_s, u"E"_s}}
            << QList<PlanTask>{{u"Rapat Tim"_s, u"I"_s, u"E"_s, {}, {}, {}}, {u"rapat tim"_s, u"I"_s, u"E"_s, {}, {}, {}}};
        // A row shorter than the header gives empty strings for the missing cells, not an error.
        QTest::newRow("short row") << Rows{{u"Squad/Tim"_s, u"Task"_s, u"Inisiatif"_s, u"Epic"_s}, {u""_s, u"Rapat"_s}}
                                   << QList<PlanTask>{{u"Rapat"_s, u""_s, u""_s, {}, {}, {}}};
    }
    void planningRows()
    {
        QFETCH(Rows, rows);
        QFETCH(QList<PlanTask>, tasks);
        const auto parsed = TaskCatalog::parseRows(rows);
        QVERIFY(parsed);
        QCOMPARE(*parsed, tasks);
    }

    void planningRowsRefused_data()
    {
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QString>("message");
        const QString header =
            QStringLiteral("Baris judul (\u201cSquad/Tim\u201d) tidak ditemukan. Pastikan sheet yang dipilih adalah sheet planning.");
        QTest::newRow("no rows") << Rows{} << header;
        // A login page served instead of CSV still parses as CSV, but has no header row, so it
        // gets the header message.
        QTest::newRow("html page") << CSV::parse(QStringLiteral("<!DOCTYPE html>\n<html><body>Masuk</body></html>"))
                                   << header;
        QTest::newRow("no initiative") << Rows{{u"Squad/Tim"_s, u"Task"_s, u"Epic"_s}, {u""_s, u"A"_s, u"B"_s}}
                                       << QStringLiteral("Kolom \u201cInititative Names\u201d tidak ditemukan di sheet.");
        // When both Task and Epic are missing, Task is reported first.
        QTest::newRow("no epic, task first") << Rows{{u"Squad/Tim"_s, u"Inisiatif"_s}, {u""_s, u"A"_s}}
                                             << QStringLiteral("Kolom \u201cTask\u201d tidak ditemukan di sheet.");
        // The columns are present, but every task cell is empty, so there is nothing to import.
        QTest::newRow("no task rows") << Rows{{u"Squad/Tim"_s, u"Task"_s, u"Inisiatif"_s, u"Epic"_s}, {u""_s, u""_s, u"x"_s, u"y"_s}}
                                      << QStringLiteral("Sheet tidak berisi task.");
    }
    void planningRowsRefused()
    {
        QFETCH(Rows, rows);
        QFETCH(QString, message);
        const auto parsed = TaskCatalog::parseRows(rows);
        QVERIFY(!parsed);
        QCOMPARE(parsed.error().description(), message);
    }

    void tribeTag_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<std::optional<QString>>("tag");
        QTest::newRow("plain tag") << QStringLiteral("[bmc] Rilis") << std::optional(QStringLiteral("BMC"));
        // Spaces and tabs inside the brackets are trimmed, and the tag is upper-cased.
        QTest::newRow("padded") << QStringLiteral("[ \torvek ] Rilis") << std::optional(QStringLiteral("ORVEK"));
        // A tag that is blank after trimming counts as no tag.
        QTest::newRow("only a space") << QStringLiteral("[ ] Rapat") << std::optional<QString>();
        QTest::newRow("not at start") << QStringLiteral("Rilis [BMC]") << std::optional<QString>();
        QTest::newRow("no closing") << QStringLiteral("[BMC Rilis") << std::optional<QString>();
    }
    void tribeTag()
    {
        QFETCH(QString, name);
        QFETCH(std::optional<QString>, tag);
        QCOMPARE((PlanTask{name, {}, {}, {}, {}, {}}.tribeTag()), tag);
    }

    void exportAddress_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("address");
        // The tab name is percent-encoded in the query, with the space as %20 and the ampersand as
        // %26, so it cannot split the query.
        QTest::newRow("plain") << QStringLiteral("abc_DEF-123") << QStringLiteral("Plan RANVE&BMC")
                               << QStringLiteral("https://docs.google.com/spreadsheets/d/abc_DEF-123/gviz/tq?tqx=out:csv&sheet=Plan%20RANVE%26BMC");
        // An ID that could change the path, the query or the host-side encoding yields no address
        // at all.
        QTest::newRow("slash in id") << QStringLiteral("abc/../x") << QStringLiteral("T") << QString();
        QTest::newRow("query in id") << QStringLiteral("abc?x=1") << QStringLiteral("T") << QString();
        QTest::newRow("non-ascii id") << QStringLiteral("abc\u00e9") << QStringLiteral("T") << QString();
        QTest::newRow("empty id") << QString() << QStringLiteral("T") << QString();
    }
    void exportAddress()
    {
        QFETCH(QString, id);
        QFETCH(QString, tab);
        QFETCH(QString, address);
        const auto url = TaskCatalog::csvURL(id, tab);
        // An absent URL maps to an empty string, so the rows with an empty expected address check
        // that none was built.
        QCOMPARE(url ? url->toString(QUrl::FullyEncoded) : QString(), address);
    }

    void encoderWritesTheFileForm()
    {
        TaskCatalog catalog;
        catalog.source = QStringLiteral("Google Sheet a/b");
        // 12:06:07.800 at +07:00 is written as 05:06:07Z, converted to UTC with the milliseconds
        // dropped.
        catalog.updatedAt = QDateTime(QDate(2025, 3, 4), QTime(12, 6, 7, 800), QTimeZone(7 * 3600));
        catalog.tasks = {PlanTask{u"T"_s, u"I"_s, u"E"_s, {}, QStringLiteral("D"), {}}};
        const QByteArray json = TaskCatalog::encoder()(catalog);
        // The expected form has sorted keys, two-space indentation and a trailing newline. Unset
        // optional fields (sheetID, sheetName, squad, pic) are left out rather than written as
        // null.
        QCOMPARE(json, QByteArray("{\n  \"source\" : \"Google Sheet a/b\",\n  \"tasks\" : [\n    {\n      \"dod\" : \"D\",\n"
                                  "      \"epic\" : \"E\",\n      \"initiative\" : \"I\",\n      \"task\" : \"T\"\n    }\n  ],\n"
                                  "  \"updatedAt\" : \"2025-03-04T05:06:07Z\"\n}\n"));
        const auto back = TaskCatalog::fromJson(json);
        QVERIFY(back);
        QCOMPARE(back->tasks, catalog.tasks);
    }

    void refreshFromTheSheetExport()
    {
        // With umask 022 a default-created file would be 0644, so the 0600 check below shows that
        // the store sets the mode itself.
        const Lumio::Test::ScopedUmask scoped(022);
        QTemporaryDir dir;
        SheetServer server;
        server.set(QStringLiteral("/spreadsheets/d/SHEET_1/gviz/tq"), planningCsv);
        TaskCatalogStore store(dir.path(), catalogOf(QStringLiteral("Bawaan")));
        // Keeps the real address's path and query but swaps in the local server's scheme, host and
        // port, so the address the store builds is what gets checked.
        store.setFetcher([&server](const QUrl &url) {
            QUrl local = server.http.url();
            local.setPath(url.path());
            local.setQuery(url.query());
            // The manager is parented to the server's HTTP object and is freed with it.
            return TaskCatalogStore::networkFetcher(*new QNetworkAccessManager(&server.http))(local);
        });
        // The flag turns on for the download and off after it, giving two change signals in total.
        QSignalSpy refreshing(&store, &TaskCatalogStore::isRefreshingChanged);
        const QDateTime now(QDate(2026, 3, 10), QTime(9, 0), Qt::UTC);
        const auto count = await(store.refresh(QStringLiteral("SHEET_1"), QStringLiteral("Plan A"), now));
        QVERIFY2(count, qPrintable(count ? QString() : count.error().message));
        QCOMPARE(*count, 2);
        // A single request shows that the tab name went into the query, encoded as %20.
        QCOMPARE(refreshing.size(), 2);
        QCOMPARE(server.requests(), QStringList{QStringLiteral("/spreadsheets/d/SHEET_1/gviz/tq?tqx=out:csv&sheet=Plan%20A")});
        QCOMPARE(store.catalog().source, std::optional(QStringLiteral("Google Sheet Plan A")));
        QCOMPARE(store.catalog().tasks[0].task, QStringLiteral("[BMC] Dasbor, tahap 1"));
        QCOMPARE(store.catalog().tasks[1].task, QStringLiteral("=1+1"));
        // The saved file gives the same catalog to the next start, and is
        // the user's alone.
        QCOMPARE(TaskCatalogStore(dir.path(), std::nullopt).catalog(), store.catalog());
        QCOMPARE(Lumio::Test::unixMode(*store.filePath()), 0600);

        // A failed download, a page that is no CSV, a sheet without the
        // columns: the catalog and its file stay.
        const QByteArray saved = Lumio::Test::readFile(*store.filePath());
        // SHEET_2 sends a login page, SHEET_3 sends a header without the initiative column, and
        // SHEET_4 sends bytes that are not valid UTF-8 after the header. Together with MISSING,
        // which gets a 404, each must fail without touching the catalog.
        server.set(QStringLiteral("/spreadsheets/d/SHEET_2/gviz/tq"), "<html><body>Masuk</body></html>", "text/html");
        server.set(QStringLiteral("/spreadsheets/d/SHEET_3/gviz/tq"), "Squad/Tim,Task\r\nx,y\r\n");
        server.set(QStringLiteral("/spreadsheets/d/SHEET_4/gviz/tq"), QByteArray("Squad/Tim,Task\xff\xfe"));
        // An empty expected message matches any text, because the check only tests startsWith.
        const struct
        {
            const char *sheet;
            QString message;
        } failures[] = {{"MISSING", QString()},
                        {"SHEET_2", QStringLiteral("Baris judul")},
                        {"SHEET_3", QStringLiteral("Kolom \u201cInititative Names\u201d")},
                        {"SHEET_4", QStringLiteral("Sheet tidak berisi task.")}};
        for (const auto &failure : failures) {
            const auto result = await(store.refresh(QString::fromLatin1(failure.sheet), std::nullopt, now.addSecs(60)));
            QVERIFY(!result);
            QVERIFY2(result.error().message.startsWith(failure.message), qPrintable(result.error().message));
            QVERIFY(!store.isRefreshing());
            QCOMPARE(store.catalog().tasks.size(), 2);
            QCOMPARE(Lumio::Test::readFile(*store.filePath()), saved);
        }
        // An unsafe sheet ID forms no address and nothing is fetched.
        const qsizetype asked = server.requests().size();
        // The path-changing ID is refused before any fetch, so the server's request count stays
        // the same.
        QVERIFY(!await(store.refresh(QStringLiteral("x/../../y"), std::nullopt, now)));
        QCOMPARE(server.requests().size(), asked);
    }

    void automaticRefreshIsGuarded()
    {
        // Counts fetcher calls, so the test can tell which refreshIfStale calls actually
        // downloaded.
        int fetches = 0;
        bool fail = true;
        TaskCatalogStore store(std::nullopt, catalogOf(QStringLiteral("Bawaan")));
        store.setFetcher([&](const QUrl &) -> QCoro::Task<Result<QByteArray>> {
            ++fetches;
            if (fail)
                co_return makeError(ErrorCode::Network, QStringLiteral("gagal"));
            co_return planningCsv;
        });
        const QDateTime now(QDate(2026, 3, 10), QTime(9, 0), Qt::UTC);
        // With a 1800 s freshness window, a failed attempt is followed by a 300 s pause before the
        // next one. Here the first call tries and fails, the call at +299 s is skipped, and the
        // call at +300 s fetches and succeeds. At +2099 s the new catalog is 1799 s old, still
        // under 1800, so no fetch happens.
        QVERIFY(!await(store.refreshIfStale(1800, now))); // the built-in catalog is always stale; the fetch fails
        QCOMPARE(fetches, 1);
        fail = false;
        QVERIFY(!await(store.refreshIfStale(1800, now.addSecs(299)))); // within 300 s of the last attempt
        QCOMPARE(fetches, 1);
        QVERIFY(await(store.refreshIfStale(1800, now.addSecs(300))));
        QCOMPARE(fetches, 2);
        QVERIFY(!await(store.refreshIfStale(1800, now.addSecs(300 + 1799)))); // fresh
        QCOMPARE(fetches, 2);
    }

    void randomCatalogFiles()
    {
        Test::RandomInputs inputs;
        inputs.name = QStringLiteral("task-catalog");
        inputs.seeds = {oneTask,
                        R"({"source":"x","updatedAt":"2026-03-01T00:00:00Z","tasks":[{"task":"Rapat","initiative":"I","epic":"E"},{"task":"Tulis","initiative":"J","epic":"F"}]})"};
        // Fragments of the file form's syntax and keys, which the random input generator can
        // splice into mutated inputs.
        inputs.dictionary = {"\"tasks\":", "\"updatedAt\":", "\"task\":", "null", "\"", "{", "[", ",", "]", "}"};
        QVERIFY(inputs.run([](const QByteArray &input) {
            if (const auto catalog = TaskCatalog::fromJson(input))
                QVERIFY(catalog->tasks.size() <= input.size());
        }) > 100);
    }
};

LUMIO_TEST_GUILESS_MAIN(TestTaskCatalog)

} // namespace TaskCatalogTests
#include "TestTaskCatalog.moc"
