/*
 * Tests LumioDrive's report-root detection, individual-folder lookup on a real temporary tree,
 * evidence, folder and CSV naming, and CSV text, plus DriveLocator's reading of item IDs from
 * extended attributes, account discovery, bounded folder search, and parsing and building of
 * folder links. CSV text is checked by python3's csv module through runPython, and the node test
 * runs the shipped sheet script on a written CSV through ImportScriptCheck.js, skipping when node
 * is absent. Tests needing user extended attributes skip when the file system refuses them.
 */
#include <sys/xattr.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include "ArchiveCheck.h"
#include "LocalLog/DriveLocator.h"
#include "LocalLog/LumioDrive.h"
#include "Models/ActivityRecord.h"
#include "Platform/ResourceLocator.h"
#include "Support/TestFiles.h"
#include "Support/TestMain.h"

using namespace Lumio;
using namespace Qt::StringLiterals;

namespace LumioDriveTests {

namespace {

bool makeDir(const QString &path)
{
    return QDir().mkpath(path);
}

bool setItemID(const QString &path, const QByteArray &value)
{
    // Stores value, without a terminating NUL, as the user extended attribute that
    // DriveLocator::itemID reads; false when setxattr fails, which callers turn into a skip.
    const QByteArray file = QFile::encodeName(path);
    return ::setxattr(file.constData(), "user.com.google.drivefs.item-id#S", value.constData(), size_t(value.size()), 0) == 0;
}

ActivityRecord recordOn(QDate day, const std::optional<QString> &title)
{
    ActivityRecord record;
    // Built without a zone, so in local time; only the date reaches the names, as 03-15.
    record.activityDate = Moment::fromDateTime(QDateTime(day, QTime(10, 0)));
    record.activityTitle = title;
    return record;
}

// Reads the file twice: once raw, to report a leading byte-order mark and count CRLF pairs, and
// once through csv.reader with newline="" so line breaks inside quoted fields survive.
const char *readCsv = R"PY(
import csv, json, sys
with open(sys.argv[1], newline="", encoding="utf-8") as f:
    raw = f.read()
with open(sys.argv[1], newline="", encoding="utf-8") as f:
    rows = list(csv.reader(f))
print(json.dumps({"rows": rows, "bom": raw.startswith("\ufeff"), "crlf": raw.count("\r\n")}))
)PY";

} // namespace

class TestLumioDrive : public QObject
{
    Q_OBJECT

private slots:
    void reportRoot_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("root");
        // The root is the path itself or an ancestor named like Log Aktivitas Harian 2026; without
        // the space and year, in lower case, or with a .. component, root gives nothing.
        QTest::newRow("three levels below") << u"/x/Log Aktivitas Harian 2026/03-Maret/P/Maret - A - P"_s
                                            << u"/x/Log Aktivitas Harian 2026"_s;
        QTest::newRow("the root itself") << u"/x/Log Aktivitas Harian 2026"_s << u"/x/Log Aktivitas Harian 2026"_s;
        QTest::newRow("no trailing space") << u"/x/Log Aktivitas Harian/03-Maret"_s << QString();
        QTest::newRow("lower case") << u"/x/log aktivitas harian 2026/03-Maret"_s << QString();
        QTest::newRow("dot-dot leaves it") << u"/x/Log Aktivitas Harian 2026/../other"_s << QString();
    }
    void reportRoot()
    {
        QFETCH(QString, path);
        QFETCH(QString, root);
        QCOMPARE(LumioDrive::root(path).value_or(QString()), root);
    }

    void individualFolder()
    {
        QTemporaryDir dir;
        const QString root = dir.filePath(u"Log Aktivitas Harian 2026"_s);
        const QString month = root + u"/03-Maret"_s;
        const ReportPeriod march(2026, 3);
        // Colons and slashes become hyphens in both name and platform, giving Maret - Rina- Ayu -
        // Lit-Dig.
        QCOMPARE(LumioDrive::individualFolderName(march, u"Rina: Ayu"_s, u"Lit/Dig"_s), u"Maret - Rina- Ayu - Lit-Dig"_s);
        QCOMPARE(LumioDrive::findIndividualFolder(root, march, u"Rina"_s, u"P"_s), std::nullopt);

        // Under another platform folder, any case, any third part.
        QVERIFY(makeDir(month + u"/Lain/maret - RINA - lama"_s));
        QVERIFY(makeDir(month + u"/Lain/Deeper/Maret - Rina - x"_s));
        // With nothing at the expected place, a folder one level under any platform folder whose
        // name starts with month and person, in any case, is taken; the Deeper one is not.
        QCOMPARE(LumioDrive::findIndividualFolder(root, march, u"Rina"_s, u"P"_s), month + u"/Lain/maret - RINA - lama"_s);
        // The expected path wins over any prefix match.
        QVERIFY(makeDir(month + u"/P/Maret - Rina - P"_s));
        QCOMPARE(LumioDrive::findIndividualFolder(root, march, u"Rina"_s, u"P"_s), month + u"/P/Maret - Rina - P"_s);
        // Nothing deeper than a platform folder is searched.
        QCOMPARE(LumioDrive::findIndividualFolder(root, march, u"Budi"_s, u"P"_s), std::nullopt);
        // This folder sits two levels under the platform folder x.
        QVERIFY(makeDir(month + u"/x/y/Maret - Budi - P"_s));
        QCOMPARE(LumioDrive::findIndividualFolder(root, march, u"Budi"_s, u"P"_s), std::nullopt);
    }

    void evidenceNames_data()
    {
        QTest::addColumn<std::optional<QString>>("title");
        QTest::addColumn<std::optional<QString>>("evidence");
        QTest::addColumn<std::optional<QString>>("alternate");
        // The title is trimmed of spaces and tabs; the evidence name carries the month-day twice,
        // the second joined by an underscore, and the alternate name carries it once.
        QTest::newRow("plain") << std::optional(u" Rapat koordinasi\t"_s) << std::optional(u"03-15 03-15_Rapat koordinasi"_s)
                               << std::optional(u"03-15 Rapat koordinasi"_s);
        QTest::newRow("slash and colon") << std::optional(u"A/B: C"_s) << std::optional(u"03-15 03-15_A-B- C"_s)
                                         << std::optional(u"03-15 A-B- C"_s);
        // A title of only spaces counts as no title, giving neither name.
        QTest::newRow("blank title") << std::optional(u"   "_s) << std::optional<QString>() << std::optional<QString>();
        QTest::newRow("no title") << std::optional<QString>() << std::optional<QString>() << std::optional<QString>();
    }
    void evidenceNames()
    {
        QFETCH(std::optional<QString>, title);
        QFETCH(std::optional<QString>, evidence);
        QFETCH(std::optional<QString>, alternate);
        const ActivityRecord record = recordOn(QDate(2026, 3, 15), title);
        QCOMPARE(LumioDrive::evidenceFilename(record), evidence);
        QCOMPARE(LumioDrive::botAlternateFilename(record), alternate);
    }

    void csvText()
    {
        // Month names are Indonesian, and the month folder puts the two-digit month number first.
        QCOMPARE(LumioDrive::csvFilename(ReportPeriod(2026, 12)), u"Lumio Duradu Divudoduv - Log Desember 2026.csv"_s);
        QCOMPARE(LumioDrive::monthFolderName(ReportPeriod(2026, 1)), u"01-Januari"_s);
        // Even with no rows the header line is written, ended with CRLF.
        QCOMPARE(LumioDrive::csv({}), u"Tanggal,Nama Platform,Sprint,Inisiatif,EPIC,Task,Log Aktivitas,Bukti Log,File Bukti\r\n"_s);

        LogRow row;
        // 23:30 on 31 March in Jakarta is 16:30 UTC the same day; the row carries quotes, a comma,
        // an embedded CRLF and formula-like texts.
        row.date = QDateTime(QDate(2026, 3, 31), QTime(23, 30), QTimeZone("Asia/Jakarta"));
        row.platform = u"P, \"Q\""_s;
        row.sprint = u"Sprint 12"_s;
        row.initiative = u"baris\r\ndua"_s;
        row.epic = u"=HYPERLINK(\"x\")"_s;
        row.task = u"=1+1"_s;
        row.activity = u"03-31_Rapat \U0001F600"_s;
        row.evidence = u"03-31 03-31_Rapat"_s;
        const QString text = LumioDrive::csv({{row, u"a.png"_s}}, QTimeZone("Asia/Jakarta"));
        // Fields are quoted with inner quotes doubled, the file name too; formula-like texts are
        // written unchanged, and apostrophes appear only after the sheet script's import tested
        // below.
        QVERIFY(text.endsWith(u"\"a.png\"\r\n"_s));
        QVERIFY(text.contains(u"\"P, \"\"Q\"\"\""_s));

        QTemporaryDir dir;
        const QString path = dir.filePath(u"log.csv"_s);
        QVERIFY(Test::writeFile(path, text.toUtf8()));
        const QJsonObject read = Test::runPython(readCsv, {path}).object();
        // No byte-order mark is written, and Python's reader returns exactly the header and one
        // row, with the CRLF kept inside Inisiatif.
        QCOMPARE(read.value(u"bom"_s).toBool(), false);
        const QJsonArray rows = read.value(u"rows"_s).toArray();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).toArray(), (QJsonArray{u"Tanggal"_s, u"Nama Platform"_s, u"Sprint"_s, u"Inisiatif"_s, u"EPIC"_s,
                                                   u"Task"_s, u"Log Aktivitas"_s, u"Bukti Log"_s, u"File Bukti"_s}));
        QCOMPARE(rows.at(1).toArray(), (QJsonArray{u"2026-03-31"_s, row.platform, row.sprint, row.initiative, row.epic,
                                                   row.task, row.activity, row.evidence, u"a.png"_s}));
    }

    void itemID_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<std::optional<QString>>("id");
        // IDs are 10 to 255 characters of letters, digits, _ and -; a trailing NUL or line break
        // is stripped, while a dot or bytes that are not UTF-8 give nothing.
        QTest::newRow("ten characters") << QByteArray("abcDEF_-09") << std::optional(u"abcDEF_-09"_s);
        QTest::newRow("nine characters") << QByteArray("abcDEF_-0") << std::optional<QString>();
        QTest::newRow("trailing NUL") << QByteArray("abcdefghij\0", 11) << std::optional(u"abcdefghij"_s);
        QTest::newRow("trailing line break") << QByteArray("abcdefghij\n") << std::optional(u"abcdefghij"_s);
        QTest::newRow("a dot") << QByteArray("abcde.fghij") << std::optional<QString>();
        QTest::newRow("too long") << QByteArray(256, 'a') << std::optional<QString>();
        QTest::newRow("longest") << QByteArray(255, 'a') << std::optional(QString(255, u'a'));
        QTest::newRow("invalid UTF-8") << QByteArray("abcdefghij\xff") << std::optional<QString>();
    }
    void itemID()
    {
        QFETCH(QByteArray, value);
        QFETCH(std::optional<QString>, id);
        QTemporaryDir dir;
        const QString file = dir.filePath(u"f.png"_s);
        QVERIFY(Test::writeFile(file, "x"));
        // A file without the attribute, and a missing file, both give nullopt.
        QCOMPARE(DriveLocator::itemID(file), std::nullopt);
        if (!setItemID(file, value))
            QSKIP("the file system takes no user extended attributes");
        QCOMPARE(DriveLocator::itemID(file), id);
        QCOMPARE(DriveLocator::itemID(dir.filePath(u"missing.png"_s)), std::nullopt);
    }

    void accounts()
    {
        QTemporaryDir dir;
        QCOMPARE(DriveLocator::accountFolders(dir.filePath(u"none"_s)), QStringList());
        QVERIFY(makeDir(dir.filePath(u"GoogleDrive-b@x.id/My Drive"_s)));
        QVERIFY(makeDir(dir.filePath(u"GoogleDrive-a@x.id/Shared drives"_s)));
        QVERIFY(makeDir(dir.filePath(u"GoogleDrive-a@x.id/My Drive"_s)));
        QVERIFY(makeDir(dir.filePath(u"OneDrive-c@x.id"_s)));
        // Only GoogleDrive- folders count, and their e-mails come back sorted though b was created
        // first; the OneDrive folder is ignored.
        QCOMPARE(DriveLocator::accountEmails(dir.path()), (QStringList{u"a@x.id"_s, u"b@x.id"_s}));
        // Search roots go account by account in that order, Shared drives before My Drive within
        // each.
        QCOMPARE(DriveLocator::searchRoots(dir.path()),
                 (QStringList{dir.filePath(u"GoogleDrive-a@x.id/Shared drives"_s), dir.filePath(u"GoogleDrive-a@x.id/My Drive"_s),
                              dir.filePath(u"GoogleDrive-b@x.id/My Drive"_s)}));
    }

    void findFolder()
    {
        QTemporaryDir dir;
        const QString shared = dir.filePath(u"Shared drives"_s);
        // Many unrelated siblings; the target lies under folders named with
        // the hints, two levels down.
        for (int i = 0; i < 40; ++i)
            QVERIFY(makeDir(shared + u"/Arsip %1/Sub"_s.arg(i)));
        const QString target = shared + u"/Laporan 2026/03-Maret"_s;
        QVERIFY(makeDir(target));
        if (!setItemID(target, "FOLDER_ID_0123456789"))
            QSKIP("the file system takes no user extended attributes");
        const QStringList hints{u"Maret"_s, u"Laporan"_s, u"2026"_s, QString()};
        // The hinted path is taken first: a few visits are enough.
        QCOMPARE(DriveLocator::findFolder(u"FOLDER_ID_0123456789"_s, {shared}, hints, 7, 4, 90),
                 std::optional(target));
        // Without hints the breadth-first walk runs out of visits first.
        QCOMPARE(DriveLocator::findFolder(u"FOLDER_ID_0123456789"_s, {shared}, {}, 7, 4, 90), std::nullopt);
        // A depth limit of 0 tests only the starting folders.
        QCOMPARE(DriveLocator::findFolder(u"FOLDER_ID_0123456789"_s, {shared}, hints, 0, 100, 90), std::nullopt);
        QCOMPARE(DriveLocator::findFolder(u"FOLDER_ID_0123456789"_s, {shared, target}, hints, 0, 100, 90),
                 std::optional(target));
        // A time limit already run out tests nothing.
        QCOMPARE(DriveLocator::findFolder(u"FOLDER_ID_0123456789"_s, {target}, hints, 7, 100, 0), std::nullopt);
    }

    void folderIDFromLink_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<std::optional<QString>>("id");
        const std::optional<QString> id(u"1AbCdEfGhIjK_-lmn"_s);
        // Surrounding whitespace is trimmed and the ID ends at the first character that is not a
        // letter, digit, _ or -, leaving ?usp=sharing behind; the /u/0/ account segment and an id=
        // parameter are also read.
        QTest::newRow("folder address with sharing query")
            << u" https://drive.google.com/drive/folders/1AbCdEfGhIjK_-lmn?usp=sharing \n"_s << id;
        QTest::newRow("account segment") << u"https://drive.google.com/drive/u/0/folders/1AbCdEfGhIjK_-lmn"_s << id;
        QTest::newRow("id parameter") << u"https://drive.google.com/open?id=1AbCdEfGhIjK_-lmn"_s << id;
        // In a link a too-short run is refused; bare text must be at least 20 ID characters with
        // nothing else in it.
        QTest::newRow("short run falls through and fails") << u"https://drive.google.com/drive/folders/short"_s
                                                           << std::optional<QString>();
        QTest::newRow("bare 19") << QString(19, u'a') << std::optional<QString>();
        QTest::newRow("bare 20") << QString(20, u'a') << std::optional(QString(20, u'a'));
        QTest::newRow("bare with dot") << (QString(20, u'a') + u"."_s) << std::optional<QString>();
        QTest::newRow("bare with space") << (QString(10, u'a') + u" "_s + QString(10, u'a')) << std::optional<QString>();
        // Drive IDs are ASCII letters, digits, "-" and "_" only.
        QTest::newRow("lone surrogate ends the run")
            << (u"https://drive.google.com/drive/folders/1AbCdEfGhIjK_-lmn"_s + QChar(0xD800) + u"x"_s) << id;
        // In a link the run ends at a lone surrogate, keeping the 10 characters before it; in bare
        // text the surrogate rejects the whole string.
        QTest::newRow("lone surrogate paired with a letter")
            << (u"https://drive.google.com/drive/folders/1AbCdEfGhI"_s + QChar(0xD800) + u"jK"_s)
            << std::optional(u"1AbCdEfGhI"_s);
        QTest::newRow("bare with a lone surrogate") << (QString(20, u'a') + QChar(0xDBFF) + u"a"_s)
                                                    << std::optional<QString>();
        // Cyrillic letters or é are not ID characters, so these give nothing.
        QTest::newRow("letters of another script") << u"https://drive.google.com/drive/folders/ДискПапка123"_s
                                                   << std::optional<QString>();
        QTest::newRow("bare of another script") << QString(20, QChar(0x00E9)) << std::optional<QString>();
    }
    void folderIDFromLink()
    {
        QFETCH(QString, link);
        QFETCH(std::optional<QString>, id);
        QCOMPARE(DriveLocator::folderID(link), id);
    }

    void folderLinkNeverBreaks()
    {
        QCOMPARE(DriveLocator::folderLink(u"abc_DEF-1"_s), u"https://drive.google.com/drive/folders/abc_DEF-1"_s);
        // The ID is percent-encoded as one path segment: é becomes %C3%A9, / and ? become %2F and
        // %3F, so ../ stays inside the folder segment and the URL stays valid.
        const QUrl url(DriveLocator::folderLink(u"\u00e9t\u00e9/../?x"_s));
        QVERIFY(url.isValid());
        QCOMPARE(url.path(QUrl::FullyEncoded), u"/drive/folders/%C3%A9t%C3%A9%2F..%2F%3Fx"_s);
        QCOMPARE(DriveLocator::reportRootLink().size(), 39 + 33);
    }

    // The shipped sheet script reads the CSV as written and keeps every
    // formula-like value as text.
    void sheetScriptImportsTheCsv()
    {
        const QString node = QStandardPaths::findExecutable(u"node"_s);
        if (node.isEmpty())
            QSKIP("node is not installed");
        LogRow row;
        row.date = QDateTime(QDate(2026, 3, 14), QTime(9, 0), QTimeZone("Asia/Jakarta"));
        row.platform = u"P"_s;
        row.sprint = u"Sprint 11"_s;
        // Every field after sprint starts with +, -, =, @ or a tab, and the epic adds quotes, a
        // comma and a CRLF; the evidence file name starts with = too.
        row.initiative = u"+62 812"_s;
        row.epic = u"-epik, \"kutip\"\r\nbaris"_s;
        row.task = u"=1+1"_s;
        row.activity = u"@rapat"_s;
        row.evidence = u"\tbukti"_s;
        QTemporaryDir dir;
        const QString csvPath = dir.filePath(u"log.csv"_s);
        const QString scriptPath = dir.filePath(u"ImporLogLumio.gs"_s);
        QVERIFY(Test::writeFile(csvPath, LumioDrive::csv({{row, u"=x.png"_s}}, QTimeZone("Asia/Jakarta")).toUtf8()));
        const auto script = ResourceLocator().read(u"ImporLogLumio"_s, u"gs"_s);
        QVERIFY(script);
        QVERIFY(Test::writeFile(scriptPath, *script));
        const QString check = Test::dataPath(u"ImportScriptCheck.js"_s);
        // ImportScriptCheck.js runs the script on the CSV and prints the imported rows as JSON; on
        // failure its standard error is shown.
        const Test::ToolRun run = Test::runTool(node, {check, scriptPath, csvPath});
        QVERIFY2(run.exitCode == 0, run.errors.constData());
        const QJsonArray rows = QJsonDocument::fromJson(run.output).array();
        QCOMPARE(rows.size(), 2);
        // Those values come back prefixed with an apostrophe, the epic's quotes and line break
        // intact; the date, platform and sprint stay as written.
        QCOMPARE(rows.at(1).toArray(), (QJsonArray{u"2026-03-14"_s, u"P"_s, u"Sprint 11"_s, u"'+62 812"_s,
                                                   u"'-epik, \"kutip\"\r\nbaris"_s, u"'=1+1"_s, u"'@rapat"_s,
                                                   u"'\tbukti"_s, u"'=x.png"_s}));
    }
};

LUMIO_TEST_GUILESS_MAIN(TestLumioDrive)

} // namespace LumioDriveTests
#include "TestLumioDrive.moc"
