/*
 * Checks MonthFolders: month reads a month number from a folder name, year reads a year from a
 * master folder's last path part, and subfolders, folders, ensureFolder and availablePeriods scan,
 * pick or create month folders under a master. Data rows list names the code must accept and names
 * it must refuse. A FileOps whose makePath always fails checks that ensureFolder passes a creation
 * error on to the caller.
 */
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "Platform/FileOps.h"
#include "ScreenshotImport/MonthFolders.h"
#include "Support/TestFiles.h"
#include "Support/TestMain.h"

using namespace Lumio;
using namespace Lumio::Test;

namespace MonthFoldersTests {

namespace {

class RefusingFileOps : public FileOps
{
public:
    // Every makePath fails with PermissionDenied, so any ensureFolder call that needs to create a
    // folder fails.
    Result<void> makePath(const QString &, QFileDevice::Permissions) override
    {
        return makeError(ErrorCode::PermissionDenied, QStringLiteral("Folder tidak dapat dibuat."),
                         QStringLiteral("refused by test"));
    }
};

void makeFolders(const QString &master, const QStringList &names)
{
    for (const QString &name : names)
        QVERIFY(QDir().mkpath(QDir(master).filePath(name)));
}

QStringList names(const QStringList &paths)
{
    QStringList result;
    for (const QString &path : paths)
        result.append(QFileInfo(path).fileName());
    return result;
}

} // namespace

class TestMonthFolders : public QObject
{
    Q_OBJECT

private slots:
    void monthFromFolderName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("month");
        // Accepted names mix padded and bare numbers, dot, space, hyphen and underscore
        // separators, and Indonesian or English names or abbreviations in any case. A name may
        // also be left off after the separator.
        const QList<std::pair<const char *, int>> accepted{
            {"09.September", 9}, {"9 September", 9}, {"09-Sep", 9},   {"09_sept", 9},      {"05.Mei", 5},
            {"05.May", 5},       {"08.Agustus", 8},  {"08.Aug", 8},   {"10.Okt", 10},      {"10.October", 10},
            {"12.DESEMBER", 12}, {"12.Dec", 12},     {"09.", 9},      {"009.September", 9}, {"9 - ", 9},
            {"01 . Januari ", 1},
        };
        for (const auto &[name, month] : accepted)
            QTest::newRow(name) << QString::fromUtf8(name) << month;
        // Refused: a bare number or a bare name, months 0 and 13, a name for a different month
        // than the number, text after the name, a doubled separator and non-ASCII digits.
        for (const char *name : {"09", "September", "13.Test", "00.Januari", "09.Oktober", "09.Sep2025",
                                 "09.Sep Notes", "13.Desember", "09..September", "٠٩.September"})
            QTest::newRow(name) << QString::fromUtf8(name) << 0;
    }
    void monthFromFolderName()
    {
        QFETCH(QString, name);
        QFETCH(int, month);
        // value_or(0) turns a refused name into 0, which no accepted row uses.
        QCOMPARE(MonthFolders::month(name).value_or(0), month);
    }

    void yearOfMaster_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("year");
        QTest::newRow("2025") << QStringLiteral("2025") << 2025;
        QTest::newRow("2000") << QStringLiteral("2000") << 2000;
        QTest::newRow("2100") << QStringLiteral("2100") << 2100;
        // Only four-digit names from 2000 to 2100 are expected to count as years; the neighbours
        // 1999 and 2101 are refused.
        QTest::newRow("1999") << QStringLiteral("1999") << 0;
        QTest::newRow("2101") << QStringLiteral("2101") << 0;
        QTest::newRow("25") << QStringLiteral("25") << 0;
        QTest::newRow("five digits") << QStringLiteral("20250") << 0;
        QTest::newRow("words") << QStringLiteral("Laporan 2025") << 0;
        QTest::newRow("sign") << QStringLiteral("+202") << 0;
    }
    void yearOfMaster()
    {
        QFETCH(QString, name);
        QFETCH(int, year);
        // Each name is tried with and without a trailing slash, so the slash must not stop the
        // last path part from being read.
        QCOMPARE(MonthFolders::year(QStringLiteral("/home/user/Laporan/") + name).value_or(0), year);
        QCOMPARE(MonthFolders::year(QStringLiteral("/home/user/Laporan/") + name + QLatin1Char('/')).value_or(0), year);
    }

    void subfoldersSkipsWhatIsNoMonthFolder()
    {
        QTemporaryDir dir;
        // The hidden .09.September, the mismatched 09.Oktober, 13.Desember, the nested 04.April,
        // the plain file 10.Oktober and the symlink 11.November are all expected to be left out.
        makeFolders(dir.path(), {QStringLiteral("9 Sep"), QStringLiteral("09.September"), QStringLiteral(".09.September"),
                                 QStringLiteral("09.Oktober"), QStringLiteral("13.Desember"), QStringLiteral("03.Maret"),
                                 QStringLiteral("03.Maret/04.April")});
        QVERIFY(writeFile(dir.filePath(QStringLiteral("10.Oktober")), "a file"));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("03.Maret")), dir.filePath(QStringLiteral("11.November"))));

        // Results are sorted by month, then by name within a month: 09.September sorts before 9
        // Sep because '0' comes before '9'.
        QList<MonthFolders::MonthFolder> expected{{3, dir.filePath(QStringLiteral("03.Maret"))},
                                                 {9, dir.filePath(QStringLiteral("09.September"))},
                                                 {9, dir.filePath(QStringLiteral("9 Sep"))}};
        QCOMPARE(MonthFolders::subfolders(dir.path()), expected);
        QCOMPARE(names(MonthFolders::folders(dir.path(), 9)),
                 (QStringList{QStringLiteral("09.September"), QStringLiteral("9 Sep")}));
        QVERIFY(MonthFolders::folders(dir.path(), 10).isEmpty());
        // A missing master gives an empty list rather than an error.
        QVERIFY(MonthFolders::subfolders(dir.filePath(QStringLiteral("missing"))).isEmpty());
    }

    void ensureFolder_data()
    {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("expected");
        // With several month-9 folders, the test expects 09.September if it exists, and otherwise
        // the first by name (09-sept before 9 Sep). With none, 09.September is created.
        QTest::newRow("empty master") << QStringList() << QStringLiteral("09.September");
        QTest::newRow("canonical among others")
            << QStringList{QStringLiteral("9 Sep"), QStringLiteral("09.September")} << QStringLiteral("09.September");
        QTest::newRow("first in name order")
            << QStringList{QStringLiteral("9 Sep"), QStringLiteral("09-sept")} << QStringLiteral("09-sept");
        QTest::newRow("other months do not count")
            << QStringList{QStringLiteral("08.Agustus"), QStringLiteral("10.Oktober")} << QStringLiteral("09.September");
    }
    void ensureFolder()
    {
        QFETCH(QStringList, existing);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        makeFolders(dir.path(), existing);
        FileOps ops;
        const auto folder = MonthFolders::ensureFolder(dir.path(), 9, ops);
        QVERIFY(folder);
        QCOMPARE(folder.value(), dir.filePath(expected));
        QVERIFY(QFileInfo(folder.value()).isDir());
        // A second call returns the same path, so repeated calls create no duplicate folder.
        QCOMPARE(MonthFolders::ensureFolder(dir.path(), 9, ops).value(), folder.value());
        // Exactly one new folder appears when the expected one was missing, and none otherwise.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(),
                 existing.size() + (existing.contains(expected) ? 0 : 1));
    }

    void ensureFolderCreatesMissingMaster()
    {
        QTemporaryDir dir;
        // The master is two levels deep and does not exist yet; ensureFolder is expected to create
        // it along with the month folder.
        const QString master = dir.filePath(QStringLiteral("Laporan/2025"));
        FileOps ops;
        const auto folder = MonthFolders::ensureFolder(master, 1, ops);
        QVERIFY(folder);
        QCOMPARE(folder.value(), QDir(master).filePath(QStringLiteral("01.Januari")));
        QVERIFY(QFileInfo(folder.value()).isDir());
    }

    void ensureFolderPassesCreationErrorOn()
    {
        QTemporaryDir dir;
        RefusingFileOps ops;
        const auto folder = MonthFolders::ensureFolder(dir.path(), 9, ops);
        QVERIFY(!folder);
        QCOMPARE(folder.error().code, ErrorCode::PermissionDenied);
    }

    void availablePeriods_data()
    {
        QTest::addColumn<QString>("masterName");
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QStringList>("expected");
        // With no master, only the passed period 2024-12 is listed. A master named 2025 lists its
        // month folders newest first and then the passed period. A master whose name is not a year
        // uses the fallback year 2024, and both month-12 folders merge into the single 2024-12
        // entry.
        QTest::newRow("no master") << QString() << QStringList() << QStringList{QStringLiteral("2024-12")};
        QTest::newRow("year from the master's name")
            << QStringLiteral("2025") << QStringList{QStringLiteral("01.Januari"), QStringLiteral("03.Maret")}
            << QStringList{QStringLiteral("2025-03"), QStringLiteral("2025-01"), QStringLiteral("2024-12")};
        QTest::newRow("fallback year, one period per month")
            << QStringLiteral("Laporan 2025")
            << QStringList{QStringLiteral("12.Desember"), QStringLiteral("12 Dec"), QStringLiteral("02.Februari")}
            << QStringList{QStringLiteral("2024-12"), QStringLiteral("2024-02")};
    }
    void availablePeriods()
    {
        QFETCH(QString, masterName);
        QFETCH(QStringList, folders);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        const QString master = masterName.isEmpty() ? QString() : dir.filePath(masterName);
        if (!master.isEmpty()) {
            QVERIFY(QDir().mkpath(master));
            makeFolders(master, folders);
        }
        QStringList keys;
        for (const ReportPeriod &period : MonthFolders::availablePeriods(master, 2024, ReportPeriod(2024, 12)))
            keys.append(period.key());
        QCOMPARE(keys, expected);
    }
};

LUMIO_TEST_GUILESS_MAIN(TestMonthFolders)

} // namespace MonthFoldersTests
#include "TestMonthFolders.moc"
