/*
 * Qt Test cases for the model's local activity log: which records may be logged and in what order,
 * how tasks are offered, grouped and ranked, and what recording does on disk. Recording writes a
 * month workbook, evidence copies and a CSV on a background writer. LogBench wraps ModelHarness
 * with a profile, a saved task catalog and dated screenshots, and builds the model in load(). Its
 * FileOps subclasses note, refuse or hold writes so the tests can watch the writer thread. Most
 * tests create records with shot(), call load(), act on the model, then awaitLog() before reading
 * any file. The last tests cover report folders, Drive links, rewrites after profile changes and a
 * full import whose output Python and LibreOffice read back.
 */
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QMutex>
#include <QSemaphore>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include "Core/AppModel.h"
#include "Core/AppSettings.h"
#include "Core/ModelHarness.h"
#include "LocalLog/TaskCatalogStore.h"
#include "Persistence/ActivityStore.h"
#include "Platform/KeyValueStore.h"
#include "Support/AwaitTask.h"
#include "Support/TestFiles.h"
#include "LocalLog/ArchiveCheck.h"
#include "Support/TestMain.h"

#include <sys/xattr.h>

#include <QCoro/QCoroTask>

#include "LocalLog/LocalLogWorkbook.h"
#include "LocalLog/LumioDrive.h"
#include "Platform/FileOps.h"
#include "ScreenshotImport/MonthFolders.h"

using namespace Lumio;
using namespace Lumio::Test;
using namespace Qt::StringLiterals;

namespace AppModelLogTests {

namespace {

// File operations that move "trashed" files into a folder of the test and
// can refuse writes to chosen paths. The log's files are written on the log
// writer's thread: what is noted is guarded.
class LogFileOps final : public FileOps
{
public:
    // The trash folder is not created here; moveToTrash makes it on first use.
    explicit LogFileOps(QString trashFolder) : m_trash(std::move(trashFolder)) {}

    // Moves the file into the test's trash folder instead of the desktop trash, so tests can list
    // what was withdrawn and where it went. The path is noted before the rename, so trashed() also
    // lists a file whose move failed. The lock is held across the rename, so the running count
    // used in the target name matches the entry just appended, even with the writer thread and the
    // test thread both trashing.
    Result<QString> moveToTrash(const QString &path) override
    {
        QMutexLocker locker(&m_lock);
        m_trashed.append(path);
        QDir().mkpath(m_trash);
        // The running count prefixes the name, so equal file names do not collide: a second
        // trashed file named a.xlsx lands as "2-a.xlsx".
        const QString target = QDir(m_trash).filePath(QString::number(m_trashed.size()) + u"-"_s + QFileInfo(path).fileName());
        if (!QFile::rename(path, target))
            return makeError(ErrorCode::Io, u"gagal"_s);
        return target;
    }
    // The refusal check and the note happen under the lock, but the real write runs after the lock
    // is released. A slow disk write therefore never blocks the test thread reading writes(). A
    // refused path returns Busy without being noted, so writes() lists only the writes that were
    // let through. Tests count workbooks and CSVs by filtering this list by extension.
    Result<void> writeAtomically(const QString &path, const QByteArray &data, FileKind kind) override
    {
        {
            QMutexLocker locker(&m_lock);
            // An unset predicate means no refusal; the check on m_refuse comes first because
            // calling an empty std::function throws.
            if (m_refuse && m_refuse(path))
                return makeError(ErrorCode::Busy, u"File sedang dipakai aplikasi lain."_s);
            m_writes.append(path);
        }
        return FileOps::writeAtomically(path, data, kind);
    }
    // Refusal for copies is decided by the destination path. The PermissionDenied message becomes
    // the tail of the warning toast in failedCopyLeavesNothingToAdopt. Copies are not noted in
    // writes(), so write counts cover only atomic writes.
    Result<void> copyNoReplace(const QString &from, const QString &to, FileKind kind) override
    {
        {
            QMutexLocker locker(&m_lock);
            if (m_refuse && m_refuse(to))
                return makeError(ErrorCode::PermissionDenied, u"Akses ditolak."_s);
        }
        return FileOps::copyNoReplace(from, to, kind);
    }

    // Replaces the refusal predicate; passing {} turns refusal off. The predicate runs on the
    // writer thread while m_lock is held, so it must not call back into this object, because
    // QMutex is not recursive.
    void refuse(std::function<bool(const QString &)> which)
    {
        QMutexLocker locker(&m_lock);
        m_refuse = std::move(which);
    }
    // Returns a copy taken under the lock, because the writer thread may append while the test
    // reads.
    QStringList trashed()
    {
        QMutexLocker locker(&m_lock);
        return m_trashed;
    }
    // A copy of the written paths in the order the writer asked for them; refused paths are
    // absent.
    QStringList writes()
    {
        QMutexLocker locker(&m_lock);
        return m_writes;
    }
    // Tests clear the list just before the action they measure, so earlier writes do not enter the
    // count.
    void clearWrites()
    {
        QMutexLocker locker(&m_lock);
        m_writes.clear();
    }

private:
    // Guards m_refuse, m_trashed and m_writes. m_trash is set only in the constructor and is never
    // changed afterwards.
    QMutex m_lock;
    // Decides from a path whether a write or copy is refused; empty means everything passes.
    std::function<bool(const QString &)> m_refuse;
    QStringList m_trashed;
    QStringList m_writes;
    QString m_trash;
};

// File operations whose writes and copies wait until the test opens the gate.
class HeldFileOps final : public FileOps
{
public:
    // Blocks in pass() until the test calls open(), then writes as the base class does.
    Result<void> writeAtomically(const QString &path, const QByteArray &data, FileKind kind) override
    {
        pass();
        return FileOps::writeAtomically(path, data, kind);
    }
    // Held at the same gate as writes, so neither evidence copies nor workbooks reach the disk
    // before open().
    Result<void> copyNoReplace(const QString &from, const QString &to, FileKind kind) override
    {
        pass();
        return FileOps::copyNoReplace(from, to, kind);
    }
    // Adds one permit. Since pass() hands its permit back at once, the gate stays open for every
    // later caller.
    void open() { m_gate.release(); }

private:
    // With no permits acquire() blocks the writer thread. Once a permit exists, it is taken and
    // released straight away, so one open() lets every waiting and later call through.
    void pass()
    {
        m_gate.acquire();
        m_gate.release();
    }

    // A default QSemaphore starts with zero permits.
    QSemaphore m_gate; // closed until open()
};

// The workbook's path once the writer has written it.
std::optional<QString> written(QFuture<std::optional<QString>> future)
{
    // Polls for up to 20000 ms. A timeout gives nullopt, so QVERIFY(written(...)) fails both when
    // the export never finishes and when it finishes without a path.
    if (!Test::waitFor([&] { return future.isFinished(); }, 20000))
        return std::nullopt;
    return future.result();
}

template<typename T>
T await(QCoro::Task<T> task)
{
    // The inner coroutine co_awaits the task and returns its value inside an optional.
    // QCoro::waitFor runs the event loop until that coroutine ends, and the dereference hands back
    // the task's own value.
    auto wrapped = [](QCoro::Task<T> inner) -> QCoro::Task<std::optional<T>> {
        co_return std::optional<T>(co_await std::move(inner));
    };
    return *QCoro::waitFor(wrapped(std::move(task)));
}

// Sets the user extended attribute that the link code reads as a Drive item id: the tests expect
// that id to appear in the produced URLs. Returns false when the file system does not accept the
// attribute, so the tests wrap each id-dependent check in an if or skip.
bool setItemID(const QString &path, const QByteArray &value)
{
    const QByteArray file = QFile::encodeName(path);
    // The value is passed with its explicit size and no terminator. Flag 0 creates the attribute
    // or replaces an existing one.
    return ::setxattr(file.constData(), "user.com.google.drivefs.item-id#S", value.constData(), size_t(value.size()), 0) == 0;
}

// A log fixture: the harness with its report root on the "synced drive",
// the profile, a small task catalog and file operations the test watches.
struct LogBench
{
    // Declared first: the initializers of ops and reportRoot call h.root(), and members are built
    // in declaration order.
    ModelHarness h;
    // Destroyed before h, which is why the destructor waits for the writer first. The trash folder
    // sits inside the harness root.
    LogFileOps ops{h.root() + u"/tempat-sampah"_s};
    // The profile's report root. The constructor creates it and stores it as the LUMIO root, so
    // csv() and individual() paths start here.
    QString reportRoot = h.root() + u"/Drive/Log Aktivitas Harian 2026"_s;
    // URLs the model asked to open. load() installs the open action that fills this list, so no
    // program is launched.
    QList<QUrl> opened;
    // Paths the model asked to reveal, collected the same way as opened.
    QStringList revealed;

    // Installs the watched file operations before load() builds the model, so the model uses them.
    // The profile name and platform set here feed the workbook filename and the individual folder
    // names built below. Empty tribes make every catalog task available (see
    // offeredTasksAndGroups).
    LogBench()
    {
        h.useFileOps(&ops);
        h.settings().setProfileName(u"Rina Ayu"_s);
        h.settings().setProfilePlatform(u"Literasi"_s);
        h.settings().setProfileTribes({});
        QDir().mkpath(reportRoot);
        h.settings().setLumioRootPath(reportRoot);
    }
    // The model's writer may still use ops, which goes first.
    ~LogBench() { h.awaitLog(); }

    // A renamed, dated screenshot of 2026-month-day on disk.
    ActivityRecord shot(const QString &title, int day, int month = 3, int seed = 1)
    {
        // Month 3, day 14, title "Rapat Koordinasi" gives "03-14_Rapat Koordinasi.png", the
        // renamed form that blockers treats as ready.
        const QString name = u"%1-%2_%3.png"_s.arg(month, 2, 10, QChar(u'0')).arg(day, 2, 10, QChar(u'0')).arg(title);
        // The seed grows with the date, so shots of different days get different seeds: seed 1,
        // day 5, March passes 1 + 155 + 3 = 159.
        const QString path = h.writeShot(monthFolder(month), name, seed + day * 31 + month);
        ActivityRecord record;
        record.id = QUuid::createUuid();
        record.currentFileURL = QUrl::fromLocalFile(path);
        record.originalFileURL = record.currentFileURL;
        record.originalFilename = name;
        record.currentFilename = name;
        // The content hash comes from the path's qHash rather than from the file's bytes.
        record.contentHash = QString::number(qHash(path), 16);
        // Every field from here down makes the record ready to log: dated, confirmed, renamed and
        // titled. The blockers test then spoils one field at a time.
        record.periodKey = ReportPeriod(2026, month).key();
        record.activityDate = Moment::fromDateTime(QDateTime(QDate(2026, month, day), QTime(10, 0)));
        record.dateNeedsConfirmation = false;
        record.renameStatus = RenameStatus::renamed;
        record.activityTitle = title;
        record.createdAt = Moment::fromDateTime(QDateTime(QDate(2026, month, day), QTime(11, 0)));
        record.updatedAt = record.createdAt;
        return record;
    }

    // The catalog file is written before build(), because the model reads a saved catalog in
    // preference to the built-in one. Records are saved through the store first, so the model
    // loads them as it would at start. The open and reveal actions are installed after build(), on
    // the model just made.
    void load(const QList<ActivityRecord> &records, const QList<PlanTask> &tasks = defaultTasks())
    {
        TaskCatalog catalog;
        catalog.tasks = tasks;
        QDir().mkpath(h.dataDir());
        writeFile(QDir(h.dataDir()).filePath(u"task-catalog.json"_s), TaskCatalog::encoder()(catalog));
        QVERIFY(h.store().save(records));
        h.build();
        h.model().setOpenAction([this](const QUrl &url) { opened.append(url); });
        h.model().setRevealAction([this](const QString &path) { revealed.append(path); });
    }

    // The third task carries the [BMC] tag that ranking pairs with the tribe "bmc". The first two
    // are untagged.
    static QList<PlanTask> defaultTasks()
    {
        return {PlanTask{u"Rapat Koordinasi Mingguan"_s, u"Tata Kelola"_s, u"Koordinasi"_s, {}, {}, {}},
                PlanTask{u"Pembuatan Konten Sosial"_s, u"Komunikasi"_s, u"Konten"_s, {}, {}, {}},
                PlanTask{u"[BMC] Konsolidasi Internal"_s, u"Internal"_s, u"Komunikasi Internal"_s, {}, {}, {}}};
    }

    // The month folder inside the harness's master folder, named by MonthFolders::canonicalName.
    QString monthFolder(int month) const { return QDir(h.master()).filePath(MonthFolders::canonicalName(month)); }
    // Where the model is expected to put the month's workbook: inside the master month folder,
    // with a filename made from the profile name and the period.
    QString workbook(int month = 3) const
    {
        return QDir(monthFolder(month)).filePath(LocalLogWorkbook::filename(u"Rina Ayu"_s, ReportPeriod(2026, month)));
    }
    // reportRoot / month folder / platform / individual folder. The platform is written out here
    // and matches the one the constructor sets, so the path no longer matches after a test changes
    // the platform.
    QString individual(int month = 3) const
    {
        const ReportPeriod period(2026, month);
        return reportRoot + u"/"_s + LumioDrive::monthFolderName(period) + u"/Literasi/"_s
            + LumioDrive::individualFolderName(period, u"Rina Ayu"_s, u"Literasi"_s);
    }
    // The month's CSV inside the individual folder.
    QString csv(int month = 3) const
    {
        return QDir(individual(month)).filePath(LumioDrive::csvFilename(ReportPeriod(2026, month)));
    }
    // Dereferences the lookup, so it is used only with ids the model holds.
    ActivityRecord current(const QUuid &id) { return *h.model().record(id); }
};

// Lines of a CSV file without its header.
QStringList csvLines(const QString &path)
{
    // Splits on CRLF, the line ending these tests expect. For "header\r\nrow\r\n" the split gives
    // ["header", "row", ""]; dropping the first entry and the empty strings leaves ["row"]. An
    // empty or missing file gives [""], which ends as an empty list.
    QStringList lines = QString::fromUtf8(readFile(path)).split(u"\r\n"_s);
    if (!lines.isEmpty())
        lines.removeFirst();
    lines.removeAll(QString());
    return lines;
}

// A bare March record: no date, title or rename status. The migration tests need only the place of
// its file.
ActivityRecord recordOf(const QString &file)
{
    ActivityRecord record;
    record.id = QUuid::createUuid();
    record.currentFileURL = QUrl::fromLocalFile(file);
    record.originalFileURL = record.currentFileURL;
    record.originalFilename = QFileInfo(file).fileName();
    record.currentFilename = record.originalFilename;
    record.contentHash = QString::number(qHash(file), 16);
    record.periodKey = QStringLiteral("2026-03");
    record.createdAt = Moment::fromDateTime(QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
    record.updatedAt = record.createdAt;
    return record;
}

} // namespace

// Each slot builds its own ModelHarness or LogBench, so no model state carries from one slot to
// the next.
class TestAppModelLog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The first build() has no saved file and shows the built-in catalog. The second build()
    // rebuilds the model after the file exists, and the file's single task replaces the built-in
    // list.
    void taskCatalogPrefersTheSavedFile()
    {
        ModelHarness h;
        h.build();
        const TaskCatalog bundled = h.model().taskCatalog().catalog();
        QVERIFY(!bundled.tasks.isEmpty()); // the shipped catalog

        QVERIFY(QDir().mkpath(h.dataDir()));
        QFile saved(QDir(h.dataDir()).filePath(QStringLiteral("task-catalog.json")));
        QVERIFY(saved.open(QIODevice::WriteOnly));
        saved.write(R"({"tasks":[{"task":"Tersimpan","initiative":"I","epic":"E"}]})");
        saved.close();
        h.build();
        QCOMPARE(h.model().taskCatalog().catalog().tasks.size(), 1);
        QCOMPARE(h.model().taskCatalog().catalog().tasks.first().task, QStringLiteral("Tersimpan"));
    }

    // Profile changes reach the log only after the settings have been quiet for a while. Two quick
    // edits leave the synced profile at the old name until QTRY sees the last one.
    void logProfileFollowsTheSettingsAfterABurst()
    {
        ModelHarness h;
        h.settings().setProfileName(QStringLiteral("Rina"));
        h.build();
        AppModel &model = h.model();
        // Before the sync starts, the model holds no synced profile at all.
        QCOMPARE(model.syncedLogProfile(), std::nullopt);

        model.startLogProfileSync();
        model.startLogProfileSync(); // a second start replaces the first watch
        QVERIFY(model.isLogProfileSyncRunning());
        // Starting the sync takes the current profile at once, without waiting for quiet.
        QCOMPARE(model.syncedLogProfile()->name, QStringLiteral("Rina"));

        h.settings().setProfileName(QStringLiteral("Rina A"));
        h.settings().setProfileName(QStringLiteral("Rina Ayu"));
        QCOMPARE(model.syncedLogProfile()->name, QStringLiteral("Rina")); // still waiting for quiet
        QTRY_COMPARE(model.syncedLogProfile()->name, QStringLiteral("Rina Ayu"));
        // The whole synced profile, not only its name, equals what the settings report.
        QCOMPARE(*model.syncedLogProfile(), h.settings().logProfile());

        // Without a master folder nothing is written, but the new profile
        // still becomes the one the logs are in line with.
        h.settings().setMasterDirectoryPath(std::nullopt);
        // A later platform change still reaches the synced profile with no master folder set.
        h.settings().setProfilePlatform(QStringLiteral("Literasi Digital"));
        QTRY_COMPARE(model.syncedLogProfile()->platform, QStringLiteral("Literasi Digital"));
    }

    // The master folder is set to a month folder inside the report tree. Migration makes that
    // month's parent, reportRoot, the LUMIO root. It brings the master folder back to the harness
    // master, where the two records outside the tree lie. The record inside the tree is left out
    // of that choice, as the comment at its creation says.
    void masterFolderInsideTheReportTreeMovesBack()
    {
        ModelHarness h;
        const QString shot = h.writeShot(h.monthFolder(), QStringLiteral("a.png"), 1);
        const QString other = h.writeShot(h.monthFolder(), QStringLiteral("b.png"), 2);
        const QString reportRoot = QDir(h.root()).filePath(QStringLiteral("Drive/Log Aktivitas Harian Rina"));
        const QString reportMonth = QDir(reportRoot).filePath(QStringLiteral("2026-03"));
        QVERIFY(QDir().mkpath(reportMonth));
        // A record already copied into the report tree does not count.
        const QString inTree = QDir(reportMonth).filePath(QStringLiteral("x/c.png"));
        QVERIFY(h.store().save({recordOf(shot), recordOf(other), recordOf(inTree)}));
        h.build();
        AppModel &model = h.model();
        h.settings().setMasterDirectoryPath(reportMonth);

        model.migrateLumioFolderSetting();
        // cleanPath on both sides, so a trailing slash or doubled separator in the stored value
        // does not fail the comparison.
        QCOMPARE(h.settings().lumioRootPath(), std::optional(QDir::cleanPath(reportRoot)));
        QCOMPARE(h.settings().masterDirectoryPath(), std::optional(QDir::cleanPath(h.master())));
        QVERIFY(model.toast());
        QCOMPARE(model.toast()->title, QStringLiteral("Folder laporan LUMIO disimpan"));
        // The toast message names only the restored folder's last path component.
        QCOMPARE(model.toast()->message,
                 QStringLiteral("Folder Google Drive dipakai sebagai folder laporan LUMIO; Folder Induk kembali ke ")
                     + QFileInfo(h.master()).fileName() + QStringLiteral("."));
        QCOMPARE(model.toast()->kind, AppToast::Kind::info);
        QCOMPARE(model.toast()->duration, 10.0);

        // Once outside the report tree, a later start leaves it alone.
        model.setToast(std::nullopt);
        // Running the migration a second time changes nothing and raises no toast.
        model.migrateLumioFolderSetting();
        QCOMPARE(h.settings().masterDirectoryPath(), std::optional(QDir::cleanPath(h.master())));
        QCOMPARE(model.toast(), std::nullopt);
    }

    // The only record points to a folder that does not exist, so there is no folder to return to.
    // The master setting is cleared, setup is shown again, and no toast is raised.
    // setShowSetup(false) first makes the switch back to true visible.
    void masterFolderInsideTheReportTreeWithoutRecordFoldersIsCleared()
    {
        ModelHarness h;
        const QString reportMonth = QDir(h.root()).filePath(QStringLiteral("Log Aktivitas Harian Rina/2026-03"));
        QVERIFY(QDir().mkpath(reportMonth));
        QVERIFY(h.store().save({recordOf(QStringLiteral("/tidak/ada/03.Maret/a.png"))}));
        h.build();
        AppModel &model = h.model();
        h.settings().setMasterDirectoryPath(reportMonth);
        model.setShowSetup(false);

        model.migrateLumioFolderSetting();
        QCOMPARE(h.settings().masterDirectoryPath(), std::nullopt);
        QVERIFY(model.showSetup());
        QCOMPARE(model.toast(), std::nullopt);
    }

    // The mode is written to the value store after build(), so start() must read it from there.
    // The spy shows the change is announced exactly once. start() also starts the profile sync,
    // and QTRY waits for the background work it begins before the harness goes.
    void startRecordsTheSavedAppearance()
    {
        ModelHarness h;
        h.build();
        QVERIFY(h.settings().valueStore().setValue(QStringLiteral("appearanceMode"), QStringLiteral("dark")));
        AppModel &model = h.model();
        QSignalSpy spy(&model, &AppModel::appearanceModeChanged);
        model.start();
        QCOMPARE(model.appearanceMode(), AppearanceMode::dark);
        QCOMPARE(spy.size(), 1);
        QVERIFY(model.isLogProfileSyncRunning());
        QTRY_VERIFY(h.isIdle());
    }

    // --- rows, blockers and sprints -------------------------------------------------

    void sprintNumbers_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("startKey");
        QTest::addColumn<QString>("sprint");
        QTest::newRow("1 Oct") << QDate(2026, 10, 1) << u"2026-10"_s << u"Sprint 1"_s;
        QTest::newRow("15 Oct") << QDate(2026, 10, 15) << u"2026-10"_s << u"Sprint 1"_s;
        QTest::newRow("16 Oct") << QDate(2026, 10, 16) << u"2026-10"_s << u"Sprint 2"_s;
        QTest::newRow("1 Nov") << QDate(2026, 11, 1) << u"2026-10"_s << u"Sprint 3"_s;
        QTest::newRow("20 Jan next year") << QDate(2027, 1, 20) << u"2026-10"_s << u"Sprint 8"_s;
        QTest::newRow("20 Sep") << QDate(2026, 9, 20) << u"2026-10"_s << u"Sprint 0"_s;
        QTest::newRow("1 Sep") << QDate(2026, 9, 1) << u"2026-10"_s << u"Sprint -1"_s;
        QTest::newRow("month 13 counts from Oct 2026") << QDate(2026, 10, 16) << u"2026-13"_s << u"Sprint 2"_s;
        QTest::newRow("empty key counts from Oct 2026") << QDate(2026, 11, 1) << QString() << u"Sprint 3"_s;
        QTest::newRow("other start") << QDate(2026, 3, 16) << u"2026-03"_s << u"Sprint 2"_s;
    }
    // The record is passed straight to logRow() and is never loaded, since load({}) stores no
    // records. Its task is set so a row is produced. The 23:30 time sits near the day's end, and
    // the expected sprint follows the calendar date alone.
    void sprintNumbers()
    {
        QFETCH(QDate, date);
        QFETCH(QString, startKey);
        QFETCH(QString, sprint);
        LogBench b;
        b.h.settings().setSprintStartKey(startKey);
        ActivityRecord record = b.shot(u"Rapat"_s, 5);
        record.activityDate = Moment::fromDateTime(QDateTime(date, QTime(23, 30)));
        record.logTask = LogTaskSelection{u"T"_s, u"I"_s, u"E"_s};
        b.load({});
        QCOMPARE(b.h.model().logRow(record)->sprint, sprint);
    }

    // A record is in the log only when it has both a task and a logged time: "Task only" and "Time
    // only" are left out of November. The period key decides the month when set: "Filed October"
    // is dated November but listed in October. Without a key the date decides, as for "No key".
    void logMembershipAndOrder()
    {
        LogBench b;
        const auto logged = [&b](ActivityRecord r, int loggedDay) {
            r.logTask = LogTaskSelection{u"T"_s, u"I"_s, u"E"_s};
            r.loggedAt = Moment::fromDateTime(QDateTime(QDate(2026, 11, loggedDay), QTime(9, 0)));
            return r;
        };
        // Every record here is dated 2 November, so the order in November comes from the logged
        // days alone.
        ActivityRecord octKey = logged(b.shot(u"Filed October"_s, 2, 11), 5);
        octKey.periodKey = u"2026-10"_s;
        ActivityRecord novDate = logged(b.shot(u"No key"_s, 2, 11), 4);
        novDate.periodKey.reset();
        ActivityRecord novLater = logged(b.shot(u"Later logged"_s, 2, 11), 6);
        ActivityRecord novEarlier = logged(b.shot(u"Earlier logged"_s, 2, 11), 3);
        ActivityRecord tie = logged(b.shot(u"Same time"_s, 2, 11), 3);
        ActivityRecord taskOnly = b.shot(u"Task only"_s, 1, 11);
        taskOnly.logTask = LogTaskSelection{u"T"_s, u"I"_s, u"E"_s};
        ActivityRecord timeOnly = b.shot(u"Time only"_s, 1, 11);
        timeOnly.loggedAt = Moment::fromDateTime(QDateTime(QDate(2026, 11, 1), QTime(9, 0)));
        b.load({octKey, novDate, novLater, novEarlier, tie, taskOnly, timeOnly});
        const auto titles = [&b](const ReportPeriod &period) {
            QStringList out;
            for (const ActivityRecord &r : b.h.model().logRecords(period))
                out.append(*r.activityTitle);
            return out;
        };
        QCOMPARE(titles(ReportPeriod(2026, 10)), QStringList{u"Filed October"_s});
        // The count the dashboard shows is the list's length, never more.
        for (int month : {9, 10, 11})
            QCOMPARE(b.h.model().logRecordCount(ReportPeriod(2026, month)), titles(ReportPeriod(2026, month)).size());
        // Same date: by logged time; equal logged times keep the list order.
        QCOMPARE(titles(ReportPeriod(2026, 11)),
                 (QStringList{u"Earlier logged"_s, u"Same time"_s, u"No key"_s, u"Later logged"_s}));
        // Only months holding logged records are listed, in ascending order.
        QCOMPARE(b.h.model().loggedPeriods(), (QList<ReportPeriod>{ReportPeriod(2026, 10), ReportPeriod(2026, 11)}));
    }

    // Each row spoils the ready record in one way. Row 1 spoils both the date and the rename but
    // expects the date message, so the date is checked before the rename. Row 5 shows that case
    // and repeated spaces are ignored when titles are compared, and that the message names the
    // other record's file.
    void blockers_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<QString>("reason");
        QTest::newRow("ready") << 0 << QString();
        QTest::newRow("date needs confirmation, not renamed") << 1 << u"Konfirmasi tanggal terlebih dahulu."_s;
        QTest::newRow("no date") << 2 << u"Konfirmasi tanggal terlebih dahulu."_s;
        QTest::newRow("not renamed") << 3 << u"Ganti nama sesuai format terlebih dahulu."_s;
        QTest::newRow("title only spaces") << 4 << u"Ganti nama sesuai format terlebih dahulu."_s;
        QTest::newRow("same title in the month")
            << 5 << u"Nama aktivitas sama dengan \u201c03-04_Rapat Koordinasi.png\u201d di bulan ini. Rename terlebih dahulu."_s;
        QTest::newRow("file moved away") << 6 << u"File screenshot tidak ditemukan."_s;
    }
    // The blocker text, readyToLog, logRow and recordLog must agree. A ready record is recorded; a
    // blocked one raises the same text as an alert and leaves both the record and the disk
    // untouched.
    void blockers()
    {
        QFETCH(int, change);
        QFETCH(QString, reason);
        LogBench b;
        ActivityRecord record = b.shot(u"Rapat Anggaran"_s, 5);
        ActivityRecord other = b.shot(u"Rapat Koordinasi"_s, 4);
        switch (change) {
        case 1: record.dateNeedsConfirmation = true; record.renameStatus = RenameStatus::original; break;
        case 2: record.activityDate.reset(); break;
        case 3: record.renameStatus = RenameStatus::original; break;
        case 4: record.activityTitle = u"   "_s; break;
        case 5: record.activityTitle = u"rapat  koordinasi"_s; break;
        // Removing the screenshot after shot() leaves the record pointing at a file that is gone.
        case 6: QFile::remove(record.currentFileURL.toLocalFile()); break;
        default: break;
        }
        b.load({record, other});
        AppModel &model = b.h.model();
        QCOMPARE(model.logBlocker(b.current(record.id)).value_or(QString()), reason);
        QCOMPARE(model.readyToLog({b.current(record.id)}).size(), reason.isEmpty() ? 1 : 0);
        if (change == 4)
            QCOMPARE(model.logRow(b.current(record.id)), std::nullopt);

        // Recording a blocked record alerts and changes nothing.
        model.recordLog(record.id, LogBench::defaultTasks().first(), QDateTime::currentDateTime());
        if (reason.isEmpty()) {
            QVERIFY(b.current(record.id).isLocallyLogged());
        } else {
            QCOMPARE(model.alert()->title, u"Belum bisa dicatat"_s);
            QCOMPARE(model.alert()->message, reason);
            QVERIFY(!b.current(record.id).isLocallyLogged());
            QVERIFY(!QFileInfo::exists(b.workbook()));
        }
    }

    // A recorded record keeps its task even when the catalog no longer holds it. A draft naming a
    // task that is not offered turns the choice into nullopt.
    void chosenTaskFollowsDraftsAndCatalog()
    {
        LogBench b;
        ActivityRecord recorded = b.shot(u"Rapat"_s, 5);
        recorded.logTask = LogTaskSelection{u"Tugas Lama"_s, u"I"_s, u"E"_s};
        recorded.loggedAt = recorded.createdAt;
        ActivityRecord fresh = b.shot(u"Konten"_s, 6);
        b.load({recorded, fresh});
        AppModel &model = b.h.model();
        // The recorded task is chosen even when the catalog no longer holds it.
        QCOMPARE(model.chosenLogTask(b.current(recorded.id)), (PlanTask{u"Tugas Lama"_s, u"I"_s, u"E"_s, {}, {}, {}}));
        QCOMPARE(model.chosenLogTask(b.current(fresh.id)), std::nullopt);
        // Drafts are kept by task name. "Tidak Ada" matches no catalog task, so the recorded task
        // is hidden behind it.
        model.setLogTaskDrafts({{recorded.id, u"Tidak Ada"_s}});
        QCOMPARE(model.chosenLogTask(b.current(recorded.id)), std::nullopt);

        // A pick on an unrecorded record is a draft; the record button then
        // records it and drops the draft.
        model.selectLogTask(fresh.id, LogBench::defaultTasks().at(1));
        QCOMPARE(model.logTaskDrafts().value(fresh.id), LogBench::defaultTasks().at(1).task);
        QCOMPARE(model.batchLoggable({b.current(fresh.id)}).size(), 1);
        model.logChosenTask(fresh.id);
        QVERIFY(b.current(fresh.id).isLocallyLogged());
        QVERIFY(!model.logTaskDrafts().contains(fresh.id));

        // Without a chosen task the button asks for one and keeps the draft.
        model.setLogTaskDrafts({{recorded.id, u"Tidak Ada"_s}});
        model.setAlert(std::nullopt);
        ActivityRecord none = b.current(recorded.id);
        model.logChosenTask(recorded.id);
        QCOMPARE(model.alert()->title, u"Pilih task terlebih dahulu"_s);
        QCOMPARE(model.alert()->message, u"Pilih nama task di dropdown di bawah nama aktivitas."_s);
        QVERIFY(model.logTaskDrafts().contains(recorded.id));
        Q_UNUSED(none)
    }

    // By default a link searches Drive for the file name, percent-encoded: space %20, & %26, +
    // %2B, = %3D, # %23 and ? %3F. A file that does not exist still gets a search link built from
    // its name. When the item id attribute can be set, the link goes straight to the file.
    void evidenceLinks()
    {
        LogBench b;
        b.load({});
        AppModel &model = b.h.model();
        const QString file = b.h.writeShot(b.h.monthFolder(3), u"03-05_Rapat & Uji+1=#?.png"_s, 3);
        QCOMPARE(model.evidenceLink(file),
                 u"https://drive.google.com/drive/search?q=03-05_Rapat%20%26%20Uji%2B1%3D%23%3F.png"_s);
        QCOMPARE(model.evidenceLink(b.h.root() + u"/hilang.png"_s), u"https://drive.google.com/drive/search?q=hilang.png"_s);
        if (setItemID(file, "ITEM_id-0123456789"))
            QCOMPARE(model.evidenceLink(file), u"https://drive.google.com/file/d/ITEM_id-0123456789/view"_s);
        // In local mode the path is cleaned (the "/../03.Maret" step folds away) and turned into a
        // fully encoded file URL.
        b.h.settings().setEvidenceLinkMode(EvidenceLinkMode::local);
        QCOMPARE(model.evidenceLink(b.h.monthFolder(3) + u"/../03.Maret/a b.png"_s),
                 QUrl::fromLocalFile(b.h.monthFolder(3) + u"/a b.png"_s).toString(QUrl::FullyEncoded));
    }

    // --- recording, export and evidence ---------------------------------------------

    void recordingWritesWorkbookEvidenceAndCsv()
    {
        LogBench b;
        ActivityRecord record = b.shot(u"Rapat Koordinasi"_s, 14);
        b.load({record});
        AppModel &model = b.h.model();
        const QDateTime first(QDate(2026, 3, 14), QTime(16, 0));
        model.recordLog(record.id, LogBench::defaultTasks().first(), first);
        QVERIFY(b.h.awaitLog());

        const ActivityRecord logged = b.current(record.id);
        QCOMPARE(logged.logTask->task, LogBench::defaultTasks().first().task);
        QCOMPARE(logged.loggedAt, Moment::fromDateTime(first));
        const QString evidence = QDir(b.individual()).filePath(u"03-14 03-14_Rapat Koordinasi"_s);
        QCOMPARE(logged.publishedEvidencePath, std::optional(evidence));
        QCOMPARE(logged.publishedEvidenceCreated, std::optional(true));
        QCOMPARE(readFile(evidence), readFile(record.currentFileURL.toLocalFile()));
        QVERIFY(QFileInfo(b.workbook()).isFile());
        QCOMPARE(model.toast()->title, u"Tercatat di Log Excel"_s);
        // The toast names the workbook file and the number of rows written for that month.
        QCOMPARE(model.toast()->message, QFileInfo(b.workbook()).fileName() + u" \u00b7 1 baris"_s);
        QCOMPARE(csvLines(b.csv()).size(), 1);
        QVERIFY(csvLines(b.csv()).first().endsWith(u",\"03-14 03-14_Rapat Koordinasi\""_s));
        QVERIFY(QString::fromUtf8(readFile(b.csv())).startsWith(u"Tanggal,Nama Platform,"_s));

        // Recording again with another task keeps the first time and the copy.
        const QByteArray before = readFile(b.workbook());
        // Recording again two days later changes the task and rewrites the workbook, but loggedAt
        // stays at the first time.
        model.recordLog(record.id, LogBench::defaultTasks().at(1), first.addDays(2));
        QVERIFY(b.h.awaitLog());
        QCOMPARE(b.current(record.id).loggedAt, Moment::fromDateTime(first));
        QCOMPARE(b.current(record.id).logTask->task, LogBench::defaultTasks().at(1).task);
        QVERIFY(readFile(b.workbook()) != before);
        // No second evidence copy is made for the same record.
        QCOMPARE(QDir(b.individual()).entryList(QDir::Files).size(), 2); // the copy and the CSV
        // A pick in the dropdown of a recorded record records it at once.
        model.selectLogTask(record.id, LogBench::defaultTasks().first());
        QCOMPARE(b.current(record.id).logTask->task, LogBench::defaultTasks().first().task);
        QVERIFY(model.logTaskDrafts().isEmpty());
    }

    // The window's thread does not wait for the disk: recording returns
    // while the writer is held at its first copy; quitting waits for it.
    void recordingLeavesTheDiskToTheWriter()
    {
        // Declared before b so it is destroyed after b: b's destructor waits for the writer, which
        // still calls these operations. useFileOps then replaces LogBench's own ops before load()
        // builds the model.
        HeldFileOps held;
        LogBench b;
        b.h.useFileOps(&held);
        ActivityRecord record = b.shot(u"Rapat"_s, 5);
        b.load({record});
        AppModel &model = b.h.model();
        model.recordLog(record.id, LogBench::defaultTasks().first(), QDateTime(QDate(2026, 3, 5), QTime(12, 0)));
        // In memory the record is logged at once, while the writer is still held before its first
        // disk write.
        QVERIFY(b.current(record.id).isLocallyLogged());
        QVERIFY(!model.isLogWriterIdle());
        QVERIFY(!QFileInfo::exists(b.workbook()));
        QVERIFY(!b.current(record.id).publishedEvidencePath);

        held.open();
        // open() releases the writer, and prepareToQuit() returns only once the writer is idle, so
        // the files and the saved record can be checked straight after.
        model.prepareToQuit();
        QVERIFY(model.isLogWriterIdle());
        QVERIFY(QFileInfo(b.workbook()).isFile());
        QCOMPARE(csvLines(b.csv()).size(), 1);
        // The record file knows the copy the writer placed.
        const auto saved = b.h.store().load();
        QVERIFY(saved);
        QCOMPARE(saved->first().publishedEvidencePath, std::optional(QDir(b.individual()).filePath(u"03-05 03-05_Rapat"_s)));
        QCOMPARE(saved->first().publishedEvidenceCreated, std::optional(true));
    }

    // Where the writer placed the evidence copy reaches the month's lists
    // made before it came (the log rows read it from there), and going out
    // of the log takes it from them again. Only the copy's place changed:
    // nothing shown depends on it, so no change of the records is announced.
    void placedEvidenceReachesTheListedRecords()
    {
        // The copy withdrawn at the end goes to the desktop's trash: one
        // of the test's own.
        QTemporaryDir dataHome;
        // Held operations do not override moveToTrash, so the base class moves the file into
        // <XDG_DATA_HOME>/Trash/files. Pointing the variable at a temporary folder keeps that
        // inside the test.
        const ScopedVariable xdg("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
        HeldFileOps held;
        LogBench b;
        b.h.useFileOps(&held);
        ActivityRecord record = b.shot(u"Rapat"_s, 5);
        ActivityRecord other = b.shot(u"Evaluasi"_s, 6);
        b.load({record, other});
        AppModel &model = b.h.model();
        model.recordLog(record.id, LogBench::defaultTasks().first(), QDateTime(QDate(2026, 3, 5), QTime(12, 0)));
        // Delivers the signals of the recording itself before the spy below is made, so the spy
        // counts only what follows the writer's result.
        QCoreApplication::processEvents(); // the recording itself is announced
        const auto listed = [](const RecordList &list, const QUuid &id) {
            for (const ActivityRecord &entry : list) {
                if (entry.id == id)
                    return entry.publishedEvidencePath;
            }
            return std::optional<QString>(u"(tidak ada)"_s);
        };
        const auto grouped = [&model, &listed](const QUuid &id) {
            for (const DayGroup &group : model.dayGroups()) {
                if (const auto path = listed(group.records, id); path != std::optional<QString>(u"(tidak ada)"_s))
                    return path;
            }
            return std::optional<QString>(u"(tidak ada)"_s);
        };
        // Before open() the record is listed in every view, but without an evidence path.
        QVERIFY(!listed(model.periodRecords(), record.id));
        QVERIFY(!listed(model.filteredRecords(), record.id));
        QVERIFY(!grouped(record.id));

        QSignalSpy changed(&model, &AppModel::recordsChanged);
        held.open();
        QVERIFY(b.h.awaitLog());
        const std::optional<QString> copy = QDir(b.individual()).filePath(u"03-05 03-05_Rapat"_s);
        QCOMPARE(b.current(record.id).publishedEvidencePath, copy);
        QCOMPARE(listed(model.periodRecords(), record.id), copy);
        QCOMPARE(listed(model.filteredRecords(), record.id), copy);
        QCOMPARE(grouped(record.id), copy);
        QCOMPARE(model.logRow(b.current(record.id))->evidenceLink, model.evidenceLink(*copy));
        // The other record's entry gains no path.
        QVERIFY(!listed(model.periodRecords(), other.id));
        QCOMPARE(changed.size(), 0);
        // The path is saved only after flushSaves(), which is why the store is read after it.
        model.flushSaves();
        QCOMPARE(b.h.store().load()->first().publishedEvidencePath, copy);

        // removeFromLog clears the path in every list at once. The copy is trashed later by the
        // writer, so awaitLog() precedes the file checks.
        model.removeFromLog(record.id);
        QVERIFY(!b.current(record.id).publishedEvidencePath);
        QVERIFY(!listed(model.periodRecords(), record.id));
        QVERIFY(!listed(model.filteredRecords(), record.id));
        QVERIFY(!grouped(record.id));
        QVERIFY(b.h.awaitLog());
        QVERIFY(!QFileInfo::exists(*copy));
        QVERIFY(QFileInfo::exists(dataHome.filePath(u"Trash/files/03-05 03-05_Rapat"_s)));
    }

    // 40 March records fall two per day on days 4 to 23, seeded 0 to 39, plus one April record and
    // one whose date needs confirmation. Drafts go round the three tasks by position. The first id
    // is passed twice but counted once, so 40 + 1 April = 41 are logged and the blocked one keeps
    // its draft.
    void logAllRecordsAMonthInOneSave()
    {
        LogBench b;
        QList<ActivityRecord> records;
        for (int i = 0; i < 40; ++i)
            records.append(b.shot(u"Kegiatan %1"_s.arg(i), 4 + i / 2, 3, i));
        ActivityRecord april = b.shot(u"Rapat April"_s, 6, 4);
        ActivityRecord blocked = b.shot(u"Belum"_s, 7);
        blocked.dateNeedsConfirmation = true;
        records << april << blocked;
        b.load(records);
        AppModel &model = b.h.model();
        QHash<QUuid, QString> drafts;
        QList<QUuid> ids;
        for (const ActivityRecord &r : std::as_const(records)) {
            drafts.insert(r.id, LogBench::defaultTasks().at(ids.size() % 3).task);
            ids.append(r.id);
        }
        ids.append(records.first().id); // twice: counted once
        model.setLogTaskDrafts(drafts);
        QCOMPARE(model.missingTaskChoice(records).size(), 0);
        QCOMPARE(model.batchLoggable(records).size(), 41);

        b.ops.clearWrites();
        // persist() returns a running save count. The second call is two higher: one for the
        // batch's single save and one for that second call itself.
        const quint64 saves = model.persist();
        const int count = model.logAll(ids, QDateTime(QDate(2026, 4, 8), QTime(9, 0)));
        QCOMPARE(count, 41);
        QCOMPARE(model.persist(), saves + 2); // the batch saved the records once
        QVERIFY(b.h.awaitLog());
        QCOMPARE(model.toast()->title, u"41 aktivitas tercatat di Log Excel"_s);
        // With two months, the toast lists both workbook names joined by " · ".
        QCOMPARE(model.toast()->message,
                 QFileInfo(b.workbook(3)).fileName() + u" \u00b7 "_s + QFileInfo(b.workbook(4)).fileName());
        // Each month written once, the CSV once per month.
        QCOMPARE(b.ops.writes().filter(u".xlsx"_s).size(), 2);
        QCOMPARE(b.ops.writes().filter(u".csv"_s).size(), 2);
        QCOMPARE(csvLines(b.csv(3)).size(), 40);
        QCOMPARE(csvLines(b.csv(4)).size(), 1);
        // 40 evidence copies and the CSV.
        QCOMPARE(QDir(b.individual(3)).entryList(QDir::Files).size(), 41);
        QVERIFY(!b.current(blocked.id).isLocallyLogged());
        QVERIFY(model.logTaskDrafts().contains(blocked.id));
        QCOMPARE(model.logTaskDrafts().size(), 1);
        QTRY_VERIFY(b.h.isIdle());
        // The saved file holds the batch.
        b.h.build();
        QCOMPARE(b.h.model().logRecords(ReportPeriod(2026, 3)).size(), 40);

        // Nothing left to record: no save, no toast.
        b.h.model().setToast(std::nullopt);
        // Every id is already logged or blocked, so nothing is saved and no toast is raised.
        QCOMPARE(b.h.model().logAll(ids, QDateTime::currentDateTime()), 0);
        QCOMPARE(b.h.model().toast(), std::nullopt);
    }

    // Failed exports leave the files already on disk unchanged and say why in an alert.
    void exportFailuresKeepTheOldFiles()
    {
        LogBench b;
        ActivityRecord record = b.shot(u"Rapat"_s, 5);
        b.load({record});
        AppModel &model = b.h.model();
        model.recordLog(record.id, LogBench::defaultTasks().first(), QDateTime(QDate(2026, 3, 5), QTime(12, 0)));
        QVERIFY(b.h.awaitLog());
        const QByteArray workbook = readFile(b.workbook());
        const QByteArray csv = readFile(b.csv());
        QVERIFY(!workbook.isEmpty() && !csv.isEmpty());

        // The workbook is open elsewhere: the alert, the old file, no CSV.
        b.ops.refuse([](const QString &path) { return path.endsWith(u".xlsx"_s); });
        model.recordLog(record.id, LogBench::defaultTasks().at(1), QDateTime::currentDateTime());
        QVERIFY(b.h.awaitLog());
        QCOMPARE(model.alert()->title, u"File log gagal disimpan"_s);
        QCOMPARE(model.alert()->message,
                 QFileInfo(b.workbook()).fileName()
                     + u"\n\nFile sedang dipakai aplikasi lain.\n\nBila file sedang dibuka di Excel/Numbers, tutup lalu coba lagi."_s);
        QCOMPARE(readFile(b.workbook()), workbook);
        QCOMPARE(readFile(b.csv()), csv);
        QVERIFY(b.current(record.id).isLocallyLogged()); // the recording itself stands

        // No master folder: the alert, nothing written.
        b.ops.refuse({});
        // Without a master folder, opening the log raises the alert before anything is written or
        // opened.
        b.h.settings().setMasterDirectoryPath(std::nullopt);
        model.openLogFile(ReportPeriod(2026, 3));
        QCOMPARE(model.alert()->title, u"Folder Induk belum dipilih"_s);
        QCOMPARE(model.alert()->message, u"Pilih Folder Induk di Pengaturan agar file log bisa disimpan."_s);
        QVERIFY(b.opened.isEmpty());

        // A report folder that became unusable: the workbook is still
        // written, the CSV quietly is not.
        b.h.settings().setMasterDirectoryPath(b.h.master());
        // Only the CSV is refused now: the reveal still writes the workbook and reveals it, with
        // no alert, and the old CSV stays as it was.
        b.ops.refuse([](const QString &path) { return path.endsWith(u".csv"_s); });
        model.setAlert(std::nullopt);
        model.revealLogFile(ReportPeriod(2026, 3));
        QVERIFY(b.h.awaitLog());
        QCOMPARE(model.alert(), std::nullopt);
        QCOMPARE(b.revealed, QStringList{b.workbook()});
        QCOMPARE(readFile(b.csv()), csv);
    }

    // Two folders exist for March, and logFileURL picks the canonically named one. A workbook
    // lying directly in the master folder is a legacy file. A workbook in the month folder named
    // after the old profile name "Rina" is the stale copy.
    void workbookPlaceAndStaleCopies()
    {
        LogBench b;
        ActivityRecord record = b.shot(u"Rapat"_s, 5);
        // Two folders of March: the one named as expected wins.
        QDir().mkpath(b.h.master() + u"/03 Mar"_s);
        const QString oldPlace = QDir(b.h.master()).filePath(LocalLogWorkbook::filename(u"Rina Ayu"_s, ReportPeriod(2026, 3)));
        QVERIFY(writeFile(oldPlace, "lama"));
        const QString oldName = QDir(b.h.monthFolder(3)).filePath(LocalLogWorkbook::filename(u"Rina"_s, ReportPeriod(2026, 3)));
        QVERIFY(writeFile(oldName, "nama lama"));
        record.logTask = LogTaskSelection{u"T"_s, u"I"_s, u"E"_s};
        record.loggedAt = record.createdAt;
        b.load({record});
        AppModel &model = b.h.model();
        QCOMPARE(model.logFileURL(ReportPeriod(2026, 3)), std::optional(b.workbook()));
        // The legacy file in the master folder is written again where it
        // belongs and goes to the Trash.
        model.migrateLegacyLogFiles();
        QVERIFY(b.h.awaitLog());
        QVERIFY(QFileInfo(b.workbook()).isFile());
        QCOMPARE(b.ops.trashed(), QStringList{oldPlace});
        // A name given twice or equal to the current one removes nothing more.
        QVERIFY(written(model.exportLog(ReportPeriod(2026, 3), false, {u"Rina Ayu"_s, u"Rina Ayu"_s})));
        QCOMPARE(b.ops.trashed().size(), 1);
        QVERIFY(written(model.exportLog(ReportPeriod(2026, 3), false, {u"Rina"_s})));
        QCOMPARE(b.ops.trashed(), (QStringList{oldPlace, oldName}));
        // A month without a folder gets one named as expected.
        QCOMPARE(written(model.exportLog(ReportPeriod(2026, 4), false)), std::optional(b.workbook(4)));
        QVERIFY(QFileInfo(b.workbook(4)).isFile());
        // Opening exports first and opens the file.
        model.openLogFile(ReportPeriod(2026, 3));
        QVERIFY(b.h.awaitLog());
        QCOMPARE(b.opened, QList<QUrl>{QUrl::fromLocalFile(b.workbook())});
    }

    // A file already lying at the expected copy name is adopted rather than copied over (created
    // is false, content kept). So is one named by the date and the bare title, "03-07 Unggah".
    // Only the copy the program made moves with a rename and is withdrawn when the record leaves
    // the log.
    void evidenceCopiesFollowTheActivity()
    {
        LogBench b;
        ActivityRecord record = b.shot(u"Rapat"_s, 5);
        ActivityRecord adopted = b.shot(u"Siaran"_s, 6);
        ActivityRecord alternate = b.shot(u"Unggah"_s, 7);
        QVERIFY(writeFile(QDir(b.individual()).filePath(u"03-06 03-06_Siaran"_s), "ada"));
        QVERIFY(writeFile(QDir(b.individual()).filePath(u"03-07 Unggah"_s), "lama"));
        b.load({record, adopted, alternate});
        AppModel &model = b.h.model();
        const QDateTime at(QDate(2026, 3, 8), QTime(9, 0));
        // No task has been chosen or drafted yet, so nothing is logged.
        QCOMPARE(model.logAll({record.id, adopted.id, alternate.id}, at), 0); // no tasks chosen yet
        for (const QUuid &id : {record.id, adopted.id, alternate.id})
            model.recordLog(id, LogBench::defaultTasks().first(), at);
        QVERIFY(b.h.awaitLog());
        QCOMPARE(b.current(adopted.id).publishedEvidenceCreated, std::optional(false));
        QCOMPARE(readFile(*b.current(adopted.id).publishedEvidencePath), QByteArray("ada"));
        QCOMPARE(QFileInfo(*b.current(alternate.id).publishedEvidencePath).fileName(), u"03-07 Unggah"_s);
        QCOMPARE(b.current(alternate.id).publishedEvidenceCreated, std::optional(false));

        // A new title moves the owned copy along; publishing again copies nothing.
        const Result<QUrl, RenameError> renamed = model.rename(record.id, u"Rapat Anggaran"_s, std::nullopt, std::nullopt);
        QVERIFY(renamed);
        QVERIFY(b.h.awaitLog());
        const QString moved = QDir(b.individual()).filePath(u"03-05 03-05_Rapat Anggaran"_s);
        QCOMPARE(b.current(record.id).publishedEvidencePath, std::optional(moved));
        QVERIFY(!QFileInfo::exists(QDir(b.individual()).filePath(u"03-05 03-05_Rapat"_s)));
        QVERIFY(readFile(b.csv()).contains("03-05 03-05_Rapat Anggaran"));
        model.publishEvidence(record.id, true);
        QVERIFY(b.h.awaitLog());
        // Publishing again adds nothing: the three copies and the CSV.
        QCOMPARE(QDir(b.individual()).entryList(QDir::Files).size(), 4);

        // Leaving the log withdraws only the copies the program made.
        model.removeFromLog(record.id);
        model.removeFromLog(adopted.id);
        QVERIFY(b.h.awaitLog());
        // Only the copy the program made goes to the trash. The adopted file stays where it was,
        // though the record no longer points at it.
        QCOMPARE(b.ops.trashed(), QStringList{moved});
        QVERIFY(QFileInfo::exists(QDir(b.individual()).filePath(u"03-06 03-06_Siaran"_s)));
        QVERIFY(!b.current(adopted.id).publishedEvidencePath);
        QVERIFY(!b.current(record.id).isLocallyLogged());
        // The alternate record is still in the log, so one row remains.
        QCOMPARE(csvLines(b.csv()).size(), 1);
    }

    // The destination of the evidence copy is refused, so copyNoReplace returns PermissionDenied.
    // The warning toast is followed by the export's own toast. Hidden files are listed too,
    // showing the failed copy left no file behind. A later publishEvidence with the refusal
    // removed makes the copy.
    void failedCopyLeavesNothingToAdopt()
    {
        LogBench b;
        ActivityRecord record = b.shot(u"Rapat"_s, 5);
        b.load({record});
        AppModel &model = b.h.model();
        b.ops.refuse([](const QString &path) { return path.contains(u"03-05 03-05_Rapat"_s); });
        QSignalSpy toasts(&model, &AppModel::floatingToastRequested);
        model.recordLog(record.id, LogBench::defaultTasks().first(), QDateTime(QDate(2026, 3, 5), QTime(12, 0)));
        QVERIFY(b.h.awaitLog());
        QCOMPARE(toasts.size(), 2); // the warning, then the export's own toast
        const auto warning = toasts.first().first().value<std::optional<AppToast>>();
        QCOMPARE(warning->kind, AppToast::Kind::warning);
        QCOMPARE(warning->title, u"Screenshot belum tersalin ke Google Drive"_s);
        // The message is the copy's name, a colon and the error text from copyNoReplace.
        QCOMPARE(warning->message, u"03-05 03-05_Rapat: Akses ditolak."_s);
        QVERIFY(!b.current(record.id).publishedEvidencePath);
        QCOMPARE(QDir(b.individual()).entryList(QDir::Files | QDir::Hidden), QStringList{LumioDrive::csvFilename(ReportPeriod(2026, 3))});
        b.ops.refuse({});
        model.publishEvidence(record.id, true);
        QVERIFY(b.h.awaitLog());
        QCOMPARE(b.current(record.id).publishedEvidenceCreated, std::optional(true));
    }

    // Trashing a logged record also trashes its evidence copy and its screenshot, and takes its
    // CSV row away. A delivered record refuses the move with an alert and keeps its date when
    // confirmDate is called. removeFromList still takes it out of the log.
    void trashingALoggedRecordLeavesTheLog()
    {
        LogBench b;
        ActivityRecord record = b.shot(u"Rapat"_s, 5);
        ActivityRecord sent = b.shot(u"Terkirim"_s, 6);
        // A delivered record is the case the model keeps in the list and on disk.
        sent.deliveryStatus = DeliveryStatus::delivered;
        b.load({record, sent});
        AppModel &model = b.h.model();
        model.recordLog(record.id, LogBench::defaultTasks().first(), QDateTime(QDate(2026, 3, 5), QTime(12, 0)));
        model.recordLog(sent.id, LogBench::defaultTasks().first(), QDateTime(QDate(2026, 3, 6), QTime(12, 0)));
        QVERIFY(b.h.awaitLog());
        const QString copy = *b.current(record.id).publishedEvidencePath;
        model.moveToTrash(record.id);
        QVERIFY(b.h.awaitLog());
        QVERIFY(!model.record(record.id));
        QVERIFY(b.ops.trashed().contains(copy));
        QVERIFY(b.ops.trashed().contains(record.currentFileURL.toLocalFile()));
        QCOMPARE(csvLines(b.csv()).size(), 1);

        // A screenshot already sent stays, with its date.
        model.moveToTrash(sent.id);
        QVERIFY(model.record(sent.id));
        QCOMPARE(model.alert()->title, u"File gagal dipindahkan ke Trash"_s);
        model.confirmDate(sent.id, QDateTime(QDate(2026, 3, 20), QTime(9, 0)));
        QCOMPARE(b.current(sent.id).activityDate, sent.activityDate);
        // Taking it off the list also takes it out of the log.
        model.removeFromList(sent.id);
        QVERIFY(b.h.awaitLog());
        QCOMPARE(csvLines(b.csv()).size(), 0);
    }

    // --- tasks offered, groups and ranking ----------------------------------------------

    void offeredTasksAndGroups()
    {
        LogBench b;
        const QList<PlanTask> tasks{PlanTask{u"[XYZ] Rilis"_s, {}, {}, {}, {}, {}}, PlanTask{u"[bmc] Rilis"_s, {}, {}, {}, {}, {}},
                                    PlanTask{u"Rilis"_s, {}, {}, {}, {}, {}}, PlanTask{u"[ ] Rapat"_s, {}, {}, {}, {}, {}},
                                    PlanTask{u"[RANVE] Liputan"_s, {}, {}, {}, {}, {}}, PlanTask{u"[orvek] Rilis"_s, {}, {}, {}, {}, {}}};
        b.load({}, tasks);
        AppModel &model = b.h.model();
        const auto names = [](const QList<PlanTask> &list) {
            QStringList out;
            for (const PlanTask &t : list)
                out.append(t.task);
            return out;
        };
        QCOMPARE(model.availableLogTasks().size(), 6); // no tribes: everything
        b.h.settings().setProfileTribes({u"Tim bmc-2"_s, u"BMC"_s});
        // The key keeps letters only, uppercased: "Tim bmc-2" becomes "TIMBMC".
        QCOMPARE(AppModel::tribeKey(u"Tim bmc-2"_s), u"TIMBMC"_s);
        b.h.settings().setProfileTribes({u"BMC"_s});
        QCOMPARE(names(model.availableLogTasks()), (QStringList{u"[bmc] Rilis"_s, u"Rilis"_s, u"[ ] Rapat"_s}));

        // The ORVEK tribe also admits the RANVE task; the unknown tribe NONE adds nothing.
        b.h.settings().setProfileTribes({u"ORVEK"_s, u"NONE"_s});
        const QList<PlanTask> offered = model.availableLogTasks();
        QCOMPARE(names(offered), (QStringList{u"Rilis"_s, u"[ ] Rapat"_s, u"[RANVE] Liputan"_s, u"[orvek] Rilis"_s}));
        // RANVE and ORVEK tasks share one group ahead of the untagged ones, which close the list
        // under "Task lainnya".
        const QList<AppModel::TaskGroup> groups = model.taskGroups(offered);
        QCOMPARE(groups.size(), 2);
        QCOMPARE(groups[0].title, u"[RANVE] Task"_s);
        QCOMPARE(names(groups[0].tasks), (QStringList{u"[RANVE] Liputan"_s, u"[orvek] Rilis"_s}));
        QCOMPARE(groups[1].title, u"Task lainnya"_s);
        QCOMPARE(names(groups[1].tasks), (QStringList{u"Rilis"_s, u"[ ] Rapat"_s}));
        // The group's heading comes from the tag of its first task: with the ORVEK task first, the
        // heading reads "[ORVEK] Task".
        QCOMPARE(model.taskGroups({offered[3], offered[2]}).first().title, u"[ORVEK] Task"_s);
    }

    // The list that comes with the program groups its tasks as the same list
    // saved as a catalog file does: its ORVEK tasks join the RANVE ones under
    // one heading, its untagged tasks close the list.
    void builtInTasksGroupLikeACatalogFile()
    {
        const auto headings = [](const QList<AppModel::TaskGroup> &groups) {
            QStringList out;
            for (const AppModel::TaskGroup &group : groups) {
                QStringList names;
                for (const PlanTask &task : group.tasks)
                    names.append(task.task);
                out.append(group.title + u": "_s + names.join(u" | "_s));
            }
            return out;
        };
        ModelHarness builtIn;
        // Empty tribes make every built-in task available before the grouping is taken.
        builtIn.settings().setProfileTribes({});
        builtIn.build();
        const QList<PlanTask> tasks = builtIn.model().availableLogTasks();
        const QStringList builtInGroups = headings(builtIn.model().taskGroups(tasks));
        QCOMPARE(builtInGroups.size(), 3);
        QVERIFY2(builtInGroups[0].startsWith(u"[RANVE] Task: "_s), qPrintable(builtInGroups.join(u'\n')));
        QCOMPARE(builtInGroups[0].count(u"[ORVEK] "_s), 3);
        QVERIFY2(builtInGroups[1].startsWith(u"[BMC] Task: "_s), qPrintable(builtInGroups.join(u'\n')));
        QVERIFY2(builtInGroups[2].startsWith(u"Task lainnya: "_s), qPrintable(builtInGroups.join(u'\n')));

        LogBench file;
        file.load({}, tasks);
        QCOMPARE(headings(file.h.model().taskGroups(file.h.model().availableLogTasks())), builtInGroups);

        // Reached through the tribe ORVEK, the same heading holds all six.
        file.h.settings().setProfileTribes({u"ORVEK"_s});
        const QStringList chosen = headings(file.h.model().taskGroups(file.h.model().availableLogTasks()));
        QCOMPARE(chosen.first(), builtInGroups.first());
    }

    // The rows follow the prefix and suffix stripping the ranking uses. pem-, me- and di- go,
    // peny- and meny- become y, and -an, -kan and -nya go. "meeting" also loses me-, leaving
    // "eting". "laporannya" loses only -nya. "materi" and "konsolidasi" pass through unchanged.
    void stems_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("stem");
        QTest::newRow("pembuatan") << u"pembuatan"_s << u"buat"_s;
        QTest::newRow("penyusunan") << u"penyusunan"_s << u"yusun"_s;
        QTest::newRow("menyusun") << u"menyusun"_s << u"yusun"_s;
        QTest::newRow("mingguan") << u"mingguan"_s << u"minggu"_s;
        QTest::newRow("dikirimkan") << u"dikirimkan"_s << u"kirim"_s;
        QTest::newRow("laporannya") << u"laporannya"_s << u"laporan"_s;
        QTest::newRow("meeting") << u"meeting"_s << u"eting"_s;
        QTest::newRow("materi") << u"materi"_s << u"materi"_s;
        QTest::newRow("konsolidasi") << u"konsolidasi"_s << u"konsolidasi"_s;
        QTest::newRow("menulis") << u"menulis"_s << u"nulis"_s;
    }
    void stems()
    {
        QFETCH(QString, word);
        QFETCH(QString, stem);
        QCOMPARE(AppModel::stem(word), stem);
    }

    // words() lowercases and stems. For this title it drops "Tim", "BMC" and "Oktober", leaving
    // three stems, and "rapat" among them carries the meeting intent.
    void ranking()
    {
        QCOMPARE(AppModel::words(u"Rapat Koordinasi Mingguan Tim BMC, Oktober"_s),
                 (QSet<QString>{u"rapat"_s, u"koordinasi"_s, u"minggu"_s}));
        QCOMPARE(AppModel::intents(AppModel::words(u"Rapat Koordinasi Mingguan Tim BMC, Oktober"_s)),
                 QSet<QString>{u"meeting"_s});

        LogBench b;
        // The record's own task is the [BMC] one. sameName has the same title apart from case and
        // spacing, logged with another task. gone's task is not in the catalog, so only the three
        // catalog tasks are ranked.
        ActivityRecord record = b.shot(u"Rapat Koordinasi Mingguan"_s, 5);
        ActivityRecord sameName = b.shot(u"rapat  koordinasi mingguan"_s, 2);
        sameName.logTask = LogTaskSelection{u"Pembuatan Konten Sosial"_s, u"K"_s, u"K"_s};
        ActivityRecord gone = b.shot(u"Rapat Lain"_s, 3);
        gone.logTask = LogTaskSelection{u"Tidak Ditawarkan"_s, u"K"_s, u"K"_s};
        record.logTask = LogTaskSelection{u"[BMC] Konsolidasi Internal"_s, u"I"_s, u"E"_s};
        b.h.settings().setProfileTribes({u"bmc"_s});
        b.load({record, sameName, gone});
        const QList<AppModel::RankedTask> ranked = b.h.model().rankedTasks(b.current(record.id));
        QCOMPARE(ranked.size(), 3);
        // Same name logged before: 60 + 1 + 6 x 3 shared words.
        QCOMPARE(ranked[0].task.task, u"Pembuatan Konten Sosial"_s);
        QCOMPARE(ranked[0].score, 79);
        // Task words rapat, koordinasi, minggu: 18; epic koordinasi: 2; meeting intent: 12.
        QCOMPARE(ranked[1].task.task, u"Rapat Koordinasi Mingguan"_s);
        QCOMPARE(ranked[1].score, 32);
        // The record's own task never counts; the meeting intent of
        // konsolidasi and the tribe bonus do. The tie keeps catalog order.
        QCOMPARE(ranked[2].task.task, u"[BMC] Konsolidasi Internal"_s);
        QCOMPARE(ranked[2].score, 32);

        // What the ranking keeps between openings follows the tribes and the records.
        b.h.settings().setProfileTribes({});
        // With no tribes the [BMC] task drops from 32 to 12, so the tribe bonus was 20 and the
        // remaining 12 is the meeting intent.
        QCOMPARE(b.h.model().rankedTasks(b.current(record.id)).last().score, 12);
        b.h.model().removeFromLog(sameName.id);
        const QList<AppModel::RankedTask> after = b.h.model().rankedTasks(b.current(record.id));
        // With the same-name record out of the log, its task's whole 79 goes, since its own words
        // share nothing with the record's title.
        QCOMPARE(after.last().task.task, u"Pembuatan Konten Sosial"_s);
        QCOMPARE(after.last().score, 0);
    }

    // --- report folders by period and a pasted Drive link ----------------------------------

    void reportFolderByPeriod()
    {
        LogBench b;
        b.load({});
        AppModel &model = b.h.model();
        const ReportPeriod march(2026, 3);
        QCOMPARE(model.lumioFolder(march), std::nullopt); // root without an individual folder
        QVERIFY(!model.isDriveReady(march));
        const QString month = b.reportRoot + u"/03-Maret"_s;
        QDir().mkpath(month);
        b.h.settings().setLumioFolderPaths({{march.key(), month}});
        QCOMPARE(model.lumioFolder(march), std::optional(month)); // the month folder itself
        QDir().mkpath(b.individual());
        QCOMPARE(model.lumioFolder(march), std::optional(b.individual()));
        b.h.settings().setLumioFolderPaths({{march.key(), b.h.root() + u"/hilang"_s}});
        QCOMPARE(model.lumioFolder(march), std::optional(b.individual())); // a vanished path falls back to the root

        // Of the .gsheet files, only the one named for the month's individual log is picked. The
        // attendance sheet and the upper-case extension are passed over.
        QVERIFY(writeFile(b.individual() + u"/Daftar Hadir.gsheet"_s, "{}"));
        QVERIFY(writeFile(b.individual() + u"/Lain.GSHEET"_s, "{}"));
        QVERIFY(writeFile(b.individual() + u"/Log Aktivitas Harian Individu Maret.gsheet"_s, "{}"));
        QCOMPARE(model.reportSheetFile(march), std::optional(b.individual() + u"/Log Aktivitas Harian Individu Maret.gsheet"_s));
        model.openReportSheet(march);
        QCOMPARE(b.opened.last(), QUrl::fromLocalFile(b.individual() + u"/Log Aktivitas Harian Individu Maret.gsheet"_s));
        // With an item id on the sheet file, opening goes to the spreadsheet's web address instead
        // of the local file.
        if (setItemID(b.individual() + u"/Log Aktivitas Harian Individu Maret.gsheet"_s, "SHEETID_0123456789")) {
            model.openReportSheet(march);
            QCOMPARE(b.opened.last(), QUrl(u"https://docs.google.com/spreadsheets/d/SHEETID_0123456789/edit"_s));
        }
        // The stored link wins even when its folder is gone.
        b.h.settings().setLumioFolderLinks({{march.key(), u"https://drive.google.com/drive/folders/LINKED_FOLDER_1"_s}});
        model.openDriveFolder(march);
        QCOMPARE(b.opened.last(), QUrl(u"https://drive.google.com/drive/folders/LINKED_FOLDER_1"_s));

        // Marking twice stores the period once; marking false clears it.
        model.markSheetScript(true, march);
        model.markSheetScript(true, march);
        QCOMPARE(b.h.settings().sheetScriptPeriods(), QStringList{march.key()});
        QVERIFY(model.isSheetScriptReady(march));
        model.markSheetScript(false, march);
        QVERIFY(!model.isSheetScriptReady(march));

        QString copied;
        // The clipboard action is replaced, so the copied script lands in a local string.
        model.setClipboardAction([&copied](const QString &text) { copied = text; });
        QVERIFY(model.copyAppsScript());
        QVERIFY(copied.contains(u"function imporLogLumio"_s));
    }

    // The cloud storage root is moved to a temporary folder through LUMIO_CLOUD_STORAGE_DIR.
    // Without a GoogleDrive-* folder the error names that path. A text that is not a Drive link is
    // refused. The folder is found by the item id set on it, and the link carries the same id.
    void connectingADriveLink()
    {
        LogBench b;
        QTemporaryDir cloud;
        qputenv("LUMIO_CLOUD_STORAGE_DIR", QFile::encodeName(cloud.filePath(u"CloudStorage"_s)));
        ActivityRecord record = b.shot(u"Rapat"_s, 5);
        record.logTask = LogTaskSelection{u"T"_s, u"I"_s, u"E"_s};
        record.loggedAt = record.createdAt;
        b.load({record});
        AppModel &model = b.h.model();
        const ReportPeriod march(2026, 3);
        // Surrounding spaces, a newline and a query string are accepted; the stored link is the
        // trimmed text.
        const QString link = u"  https://drive.google.com/drive/folders/TARGET_FOLDER_0123?usp=sharing\n"_s;
        QCOMPARE(await(model.connectDriveLink(link, march)),
                 std::optional(u"Folder Google Drive tersinkron belum ditemukan di "_s
                               + QDir::toNativeSeparators(cloud.filePath(u"CloudStorage"_s))
                               + u". Sinkronkan dulu Google Drive Anda ke folder GoogleDrive-<e-mail> di sana."_s));

        const QString shared = cloud.filePath(u"CloudStorage/GoogleDrive-rina@x.id/Shared drives"_s);
        const QString target = shared + u"/Laporan/Log Aktivitas Harian 2026/03-Maret/Literasi/Maret - Rina Ayu - Literasi"_s;
        QVERIFY(QDir().mkpath(target));
        QCOMPARE(await(model.connectDriveLink(u"bukan link"_s, march)),
                 std::optional(u"Link tidak dikenali. Salin link folder dari Google Drive (diawali https://drive.google.com/\u2026)."_s));
        if (!setItemID(target, "TARGET_FOLDER_0123"))
            QSKIP("the file system takes no user extended attributes");
        // With the last limit at 0 the folder is not found, and nothing is stored. With 90 the
        // same search connects it.
        model.setDriveSearchLimits(7, 30000, 0);
        QVERIFY(await(model.connectDriveLink(link, march))->startsWith(u"Folder dari link ini belum ada"_s));
        QVERIFY(b.h.settings().lumioFolderPaths().isEmpty());

        model.setDriveSearchLimits(7, 30000, 90);
        QCOMPARE(await(model.connectDriveLink(link, march)), std::nullopt);
        QCOMPARE(b.h.settings().lumioFolderLinks().value(march.key()), link.trimmed());
        QCOMPARE(b.h.settings().lumioFolderPaths().value(march.key()), target);
        // The root becomes three levels above the target: past the individual, platform and month
        // folders.
        QCOMPARE(b.h.settings().lumioRootPath(), std::optional(shared + u"/Laporan/Log Aktivitas Harian 2026"_s));
        QCOMPARE(model.toast()->title, u"Google Drive Maret 2026 terhubung"_s);
        QCOMPARE(model.toast()->message, u"Maret - Rina Ayu - Literasi"_s);
        // Connecting also exports the month, so the CSV appears in the target folder.
        QVERIFY(b.h.awaitLog());
        QVERIFY(QFileInfo::exists(target + u"/"_s + LumioDrive::csvFilename(march)));
        qunsetenv("LUMIO_CLOUD_STORAGE_DIR");
    }

    // A change of how logs are written rewrites every logged month in order,
    // off the window's thread, with its progress, and ends in one alert that
    // lists every month that failed.
    void rewritingLoggedMonthsSumsUpFailures()
    {
        // Three months are logged. Each workbook write notes the thread it runs on, and every
        // workbook except March's is refused. The progress and alert signals are collected to show
        // one progress step per month and a single alert at the end.
        LogBench b;
        QList<ActivityRecord> records;
        for (int month : {3, 4, 5}) {
            ActivityRecord r = b.shot(u"Rapat %1"_s.arg(month), 5, month);
            r.logTask = LogTaskSelection{u"T"_s, u"I"_s, u"E"_s};
            r.loggedAt = r.createdAt;
            records.append(r);
        }
        b.load(records);
        AppModel &model = b.h.model();
        QThread *window = QThread::currentThread();
        QList<QThread *> writers;
        // The predicate runs on the writer thread under LogFileOps's lock; it only appends to a
        // local list, which the test reads after the task has finished.
        b.ops.refuse([&](const QString &path) {
            if (path.endsWith(u".xlsx"_s))
                writers.append(QThread::currentThread());
            return path.endsWith(u".xlsx"_s) && !path.contains(u"Maret"_s);
        });
        QList<std::optional<LearningProgress>> progress;
        connect(&model, &AppModel::logRewriteChanged, this, [&]() { progress.append(model.logRewrite()); });
        int alerts = 0;
        connect(&model, &AppModel::alertChanged, this, [&]() { alerts += model.alert() ? 1 : 0; });
        awaitTask(model.rewriteLoggedLogs());

        // Progress starts at 0 of 3, steps once per month and ends as nullopt when the rewrite
        // finishes.
        QCOMPARE(progress, (QList<std::optional<LearningProgress>>{LearningProgress{0, 3}, LearningProgress{1, 3},
                                                                   LearningProgress{2, 3}, LearningProgress{3, 3},
                                                                   std::nullopt}));
        QCOMPARE(writers.size(), 3);
        QVERIFY(!writers.contains(window));
        // Refused writes are not noted, so only March's workbook appears.
        QCOMPARE(b.ops.writes().filter(u".xlsx"_s), QStringList{b.workbook(3)});
        QCOMPARE(alerts, 1);
        QCOMPARE(model.alert()->title, u"Log belum semua ditulis ulang"_s);
        const QString message = model.alert()->message;
        // The failed months are listed in month order, April before May, and March, which was
        // written, is absent.
        QVERIFY2(message.indexOf(u"April 2026"_s) >= 0 && message.indexOf(u"April 2026"_s) < message.indexOf(u"Mei 2026"_s),
                 qPrintable(message));
        QVERIFY(!message.contains(u"Maret 2026"_s));

        // Asked for again while it runs, it runs once more afterwards.
        b.ops.refuse({});
        model.setAlert(std::nullopt);
        // The second call comes while the first runs, so the months are written twice more: 1 from
        // before plus 2 x 3 = 7 workbook writes.
        auto first = model.rewriteLoggedLogs();
        awaitTask(model.rewriteLoggedLogs());
        awaitTask(std::move(first));
        QCOMPARE(b.ops.writes().filter(u".xlsx"_s).size(), 1 + 6);
        QVERIFY(!model.alert());
    }

    // Only profile fields rewrite the logged months. The daily target changes nothing within 500
    // ms. A new platform rewrites both months but trashes nothing, because the workbook filename
    // is made from the name and the period. A new name rewrites both and trashes the two workbooks
    // under the old name.
    void profileChangeRewritesEveryLoggedMonth()
    {
        LogBench b;
        ActivityRecord march = b.shot(u"Rapat"_s, 5, 3);
        ActivityRecord april = b.shot(u"Rilis"_s, 6, 4);
        for (ActivityRecord *r : {&march, &april}) {
            r->logTask = LogTaskSelection{u"T"_s, u"I"_s, u"E"_s};
            r->loggedAt = r->createdAt;
        }
        b.load({march, april});
        AppModel &model = b.h.model();
        model.startLogProfileSync();
        b.h.settings().setDailyTarget(7); // outside the profile: nothing written
        QTest::qWait(500);
        QVERIFY(b.ops.writes().filter(u".xlsx"_s).isEmpty());

        b.h.settings().setProfilePlatform(u"Diseminasi"_s);
        QTRY_COMPARE(b.ops.writes().filter(u".xlsx"_s).size(), 2);
        QVERIFY(b.ops.trashed().isEmpty());

        const QString oldMarch = b.workbook(3);
        b.h.settings().setProfileName(u"Rina A"_s);
        QTRY_COMPARE(b.ops.writes().filter(u".xlsx"_s).size(), 4);
        // The copy under the old name goes once the new workbook is written.
        QTRY_COMPARE(b.ops.trashed().size(), 2);
        QVERIFY(b.ops.trashed().contains(oldMarch));
        QVERIFY(QFileInfo::exists(QDir(b.h.monthFolder(3)).filePath(LocalLogWorkbook::filename(u"Rina A"_s, ReportPeriod(2026, 3)))));
    }

    // --- the whole road ---------------------------------------------------------------

    // Screenshots imported, read, renamed, given tasks and recorded one by
    // one, by day and as a month: the workbook, the evidence copies and the
    // CSV on disk, the workbook read back and opened by LibreOffice.
    void screenshotsToWorkbookEvidenceAndCsv()
    {
        LogBench b;
        b.load({});
        AppModel &model = b.h.model();
        const int days = 20;
        for (int i = 0; i < 2 * days; ++i) {
            const int day = 4 + i / 2;
            b.h.writeShot(b.h.sources(), u"Screenshot 2026-03-%1 at %2.00.00.png"_s.arg(day, 2, 10, QChar(u'0')).arg(9 + i % 2), i + 1);
        }
        model.importItems({b.h.sources()});
        QTRY_VERIFY_WITH_TIMEOUT(b.h.isIdle() && model.records().size() == 2 * days && !model.isRecognizing(), 60000);

        // Titles with the characters a workbook and a CSV must survive.
        const QStringList kinds{u"Rapat Koordinasi & <Evaluasi> \"Mingguan\""_s, u"=1+1 Pembuatan Konten \U0001F4F8"_s};
        QList<QUuid> ids;
        for (const ActivityRecord &record : model.records())
            ids.append(record.id);
        for (int i = 0; i < ids.size(); ++i) {
            const ActivityRecord record = b.current(ids[i]);
            model.confirmDate(record.id, record.activityDate->toDateTime());
            const auto renamed = model.rename(record.id, kinds[i % 2] + u" %1"_s.arg(i), std::nullopt, std::nullopt);
            QVERIFY2(renamed, qPrintable(renamed ? QString() : renamed.error().message()));
            model.selectLogTask(record.id, LogBench::defaultTasks().at(i % 3));
        }
        // One by one, then a day, then the rest of the month.
        for (int i = 0; i < 4; ++i)
            model.logChosenTask(ids[i]);
        QList<QUuid> day10;
        for (const QUuid &id : std::as_const(ids)) {
            if (b.current(id).activityDate->toDateTime().date().day() == 10)
                day10.append(id);
        }
        // The day-10 pair is expected outside the four logged one by one, so both are still
        // unlogged here.
        QCOMPARE(model.logAll(day10, QDateTime(QDate(2026, 3, 30), QTime(9, 0))), 2);
        QCOMPARE(model.logAll(ids, QDateTime(QDate(2026, 3, 31), QTime(9, 0))), 2 * days - 6);
        QCOMPARE(model.logRecords(ReportPeriod(2026, 3)).size(), 2 * days);
        QTRY_VERIFY(b.h.isIdle());

        // Evidence copies and the CSV in the individual folder.
        QCOMPARE(QDir(b.individual()).entryList({u"03-*"_s}, QDir::Files).size(), 2 * days);
        // Python's csv module reads the file, so quoting and the UTF-8 text are checked by an
        // independent reader: a header plus 40 rows.
        const QJsonArray csvRows = runPython(R"PY(
import csv, json, sys
with open(sys.argv[1], newline="", encoding="utf-8") as f:
    print(json.dumps(list(csv.reader(f))))
)PY", {b.csv()}).array();
        QCOMPARE(csvRows.size(), 2 * days + 1);
        QCOMPARE(csvRows.at(0).toArray().at(8), u"File Bukti"_s);
        QCOMPARE(csvRows.at(1).toArray().at(0), u"2026-03-04"_s);
        QVERIFY(csvRows.at(1).toArray().at(6).toString().startsWith(u"03-04_"_s));

        // The workbook read back cell by cell.
        const QString workbook = b.workbook();
        const QJsonObject book = runPython(R"PY(
import json, sys, openpyxl
sheet = openpyxl.load_workbook(sys.argv[1])["Sheet1"]
rows = [[c.value if not hasattr(c.value, "strftime") else c.value.strftime("%Y-%m-%d") for c in r] for r in sheet.iter_rows(min_row=13, max_row=12 + int(sys.argv[2]), min_col=2, max_col=9)]
print(json.dumps({"rows": rows, "d4": sheet["D4"].value, "d9": sheet["D9"].value, "d10": sheet["D10"].value, "types": sorted({c.data_type for r in sheet.iter_rows(min_row=13, max_row=12 + int(sys.argv[2]), min_col=3, max_col=9) for c in r})}))
)PY", {workbook, QString::number(2 * days)}).object();
        const QJsonArray rows = book.value(u"rows"_s).toArray();
        QCOMPARE(rows.size(), 2 * days);
        QCOMPARE(book.value(u"d4"_s).toString(), u"Rina Ayu"_s);
        QCOMPARE(book.value(u"d9"_s).toInt() + book.value(u"d10"_s).toInt(), 3);
        // Only "s" appears: the "=1+1" title is stored as text, not as a formula.
        QCOMPARE(book.value(u"types"_s).toArray(), QJsonArray{u"s"_s}); // no formula among the texts
        // Column B of the workbook matches CSV column 0, and column H matches CSV column 6, row
        // for row.
        for (int i = 0; i < rows.size(); ++i) {
            const QJsonArray cells = rows.at(i).toArray();
            QCOMPARE(cells.at(0).toString(), csvRows.at(i + 1).toArray().at(0).toString());
            QCOMPARE(cells.at(6).toString(), csvRows.at(i + 1).toArray().at(6).toString());
        }
        QVERIFY(rows.at(0).toArray().at(6).toString().contains(u"&"_s)
                || rows.at(0).toArray().at(6).toString().contains(u"=1+1"_s));

        // LibreOffice opens the workbook without complaint.
        const QString office = QStandardPaths::findExecutable(u"soffice"_s);
        if (office.isEmpty())
            QSKIP("LibreOffice is not installed");
        QTemporaryDir out;
        // A separate user profile under the temporary folder keeps the headless conversion away
        // from any LibreOffice profile already in use.
        const ToolRun converted = runTool(office, {u"-env:UserInstallation=file://"_s + out.filePath(u"profile"_s),
                                                   u"--headless"_s, u"--norestore"_s, u"--convert-to"_s, u"csv"_s,
                                                   u"--outdir"_s, out.path(), workbook});
        QVERIFY2(converted.exitCode == 0, converted.errors.constData());
        const QByteArray sheet1 = readFile(QDir(out.path()).filePath(QFileInfo(workbook).completeBaseName() + u".csv"_s));
        QVERIFY2(sheet1.contains("Dokumen Log Aktivitas Harian Individu"), sheet1.left(300).constData());
        // The title still reads "=1+1" after conversion, so LibreOffice did not evaluate it.
        QVERIFY(sheet1.contains("=1+1 Pembuatan Konten"));
        // "rror" matches both "Error" and "error" in LibreOffice's error output.
        QVERIFY(!converted.errors.contains("rror"));
    }
};

LUMIO_TEST_MAIN(TestAppModelLog)

} // namespace AppModelLogTests
#include "TestAppModelLog.moc"
