/*
 * Tests AttendanceService against fakes. A Fixture wires the service to a temporary directory, a
 * FakeClock set to Wednesday 12 March 2025 at 09:00 in Jakarta, in-memory settings and secrets, a
 * fake HR web site with very short timings, and a URL opener that only records. RecordingNotifier
 * keeps every plan handed to replace() and counts login notices, so tests can check when and how
 * the plan changes. The file tests swap in FileOps doubles to check how the attendance file is
 * moved aside, kept owner-only, never written through a link and left intact when a write fails.
 * The last tests run the real desktop notifier over a private bus from NotificationServer.
 */
#include <sys/stat.h>

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "Attendance/AttendanceService.h"
#include "Attendance/SystemAttendanceNotifier.h"
#include "Core/AppAttendancePreferences.h"
#include "Core/AppSettings.h"
#include "FakeTalentaWeb.h"
#include "Models/ReportPeriod.h"
#include "NotificationServer.h"
#include "Notifications/DesktopNotifications.h"
#include "Platform/FileOps.h"
#include "Platform/InMemoryKeyValueStore.h"
#include "Platform/InMemorySecretStore.h"
#include "Support/FakeClock.h"
#include "Support/FullDiskFileOps.h"
#include "Support/TestFiles.h"
#include "Support/TestMain.h"
#include "Support/UnreadableFileOps.h"

using namespace Lumio;
using namespace Lumio::Test;

namespace AttendanceServiceTests {

namespace {

// Jakarta is UTC+7 without daylight saving, so 09:00 local is 02:00 UTC.
const QTimeZone jakarta(QByteArrayLiteral("Asia/Jakarta"));
// Configuration handed to every service built in this file.
const TalentaConfig config{QUrl(QStringLiteral("https://hr.example.test")), {QStringLiteral("example.test")}};

// Wall-clock time in Jakarta.
QDateTime local(const QDate &date, int hour, int minute)
{
    return QDateTime(date, QTime(hour, minute), jakarta);
}

// Keeps what the service hands to the notifier.
class RecordingNotifier final : public AttendanceNotifying
{
public:
    // Answers both authorization calls; tests set it to false to act as a refusal.
    bool allowed = true;
    // Each replace() call appends the whole plan, so the list's size counts the replacements.
    QList<QList<AttendanceReminder>> plans;
    int loginNotices = 0;

    QCoro::Task<bool> requestAuthorization() override { co_return allowed; }
    QCoro::Task<bool> authorizationGranted() override { co_return allowed; }
    QCoro::Task<> replace(QList<AttendanceReminder> reminders) override
    {
        // An empty plan is recorded too; it is how a switch-off shows up.
        plans.append(reminders);
        co_return;
    }
    QCoro::Task<> sendTest() override { co_return; }
    QCoro::Task<> sendLoginNeeded() override
    {
        ++loginNotices;
        co_return;
    }
};

// Members are declared in dependency order (values before settings before preferences) and are
// built in that order; the service comes last, so it is destroyed first, before the objects it
// refers to.
struct Fixture
{
    QTemporaryDir dir;
    // 09:00 in Jakarta is 02:00 UTC.
    FakeClock clock{local(QDate(2025, 3, 12), 9, 0)}; // a Wednesday
    FileOps fileOps;
    InMemoryKeyValueStore values;
    AppSettings settings{values};
    AppAttendancePreferences preferences{settings};
    FakeTalentaWeb web;
    // Not owning; stays null when the caller passes its own notifier.
    RecordingNotifier *notifier = nullptr;
    QList<QUrl> opened;
    std::unique_ptr<AttendanceService> service;

    // A null byte array means no file; files are written before the service is made, since the
    // service reads them while it is being constructed.
    explicit Fixture(std::unique_ptr<AttendanceNotifying> given = {}, const QByteArray &attendanceFile = {},
                     const QByteArray &talentaFile = {}, FileOps *ops = nullptr)
    {
        // An empty but non-null byte array still writes an empty file.
        if (!attendanceFile.isNull())
            writeFile(dir.filePath(AttendanceService::fileName), attendanceFile);
        if (!talentaFile.isNull())
            writeFile(dir.filePath(TalentaConnector::fileName), talentaFile);
        if (!given) {
            auto recording = std::make_unique<RecordingNotifier>();
            notifier = recording.get();
            given = std::move(recording);
        }
        AttendanceServiceParts parts;
        parts.notifier = std::move(given);
        parts.secrets = std::make_unique<InMemorySecretStore>();
        parts.talentaConfig = config;
        parts.urlOpener = [this](const QUrl &url) { opened.append(url); };
        parts.zone = jakarta;
        // A FileOps double given by the caller replaces the real one.
        service = std::make_unique<AttendanceService>(dir.path(), preferences, clock, ops ? *ops : fileOps,
                                                      std::move(parts));
        // Every wait is cut to 1 ms and the script timeout to 20 ms so a sync finishes within the
        // QTRY timeouts.
        TalentaTimings timings;
        timings.settle = timings.pass = timings.tableRetry = timings.loginDelay = timings.fetchPoll =
            std::chrono::milliseconds(1);
        timings.scriptTimeout = std::chrono::milliseconds(20);
        service->talenta().setTimings(timings);
        service->talenta().setWeb(&web);
    }
    QString path() const { return dir.filePath(AttendanceService::fileName); }
    QJsonObject file() const
    {
        // A missing or unparseable file gives an empty object.
        return QJsonDocument::fromJson(readFile(dir.filePath(AttendanceService::fileName))).object();
    }
};

// Builds the JSON of an HR snapshot with its days keyed by day key and an optional employee id and
// sync time.
QByteArray snapshotWith(const QList<TalentaDay> &days, std::optional<qint64> id = std::nullopt,
                        std::optional<QDateTime> syncedAt = std::nullopt)
{
    TalentaSnapshot snapshot;
    snapshot.employeeID = id;
    snapshot.syncedAt = syncedAt;
    for (const TalentaDay &day : days)
        snapshot.days.insert(day.dayKey, day);
    return snapshot.toJson();
}

// The default shift "Office" marks an ordinary working day.
TalentaDay hrDay(const QString &key, const QString &shift = QStringLiteral("Office"))
{
    TalentaDay day;
    day.dayKey = key;
    day.shift = shift;
    return day;
}

} // namespace

class TestAttendanceService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void unreadableFileIsMovedAside()
    {
        Fixture fixture({}, QByteArray("{not json"));
        // The damaged file loads as no days rather than failing the construction.
        QVERIFY(fixture.service->days().isEmpty());
        const QStringList aside = QDir(fixture.dir.path()).entryList({QStringLiteral("attendance.corrupt-*.json")});
        // Named by the program's clock, not the wall clock.
        QCOMPARE(aside, QStringList{QStringLiteral("attendance.corrupt-%1.json").arg(fixture.clock.now().toSecsSinceEpoch())});
        // The damaged file is renamed, not copied, so nothing is left at the original path.
        QVERIFY(!QFile::exists(fixture.dir.filePath(AttendanceService::fileName)));
        fixture.service->mark(AttendanceKind::clockIn);
        // The next mark writes a new file holding only today.
        QCOMPARE(fixture.file().keys(), QStringList{QStringLiteral("2025-03-12")});
    }

    // What stands in the file's place but is no readable file (a FIFO that
    // would hold up the start, a link to a device, a huge file, another
    // owner's file) is moved aside like a damaged file: nothing is lost and
    // the next mark writes a fresh file.
    void whatIsNoAttendanceFileIsMovedAside_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << QStringLiteral("fifo");
        QTest::newRow("link to a device") << QStringLiteral("device");
        QTest::newRow("far too large") << QStringLiteral("large");
        QTest::newRow("file of another owner") << QStringLiteral("foreign");
    }
    void whatIsNoAttendanceFileIsMovedAside()
    {
        QFETCH(QString, kind);
        UnreadableFileOps ops;
        // The fixture's own service has already read the still empty directory, which is why a
        // second service is built below.
        Fixture fixture({}, {}, {}, &ops);
        const QString path = fixture.path();
        if (kind == QLatin1String("fifo")) {
            // A FIFO at the file's path; reading it normally would block until a writer appears.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == QLatin1String("device")) {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        } else if (kind == QLatin1String("large")) {
            QFile file(path);
            // One byte over the service's limit; resize() grows the file without writing its
            // contents.
            QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(AttendanceService::maxFileBytes + 1));
        } else {
            QVERIFY(writeFile(path, R"({"2025-03-11":{"leave":"annual"}})"));
            // Valid content, but the double is told to refuse this path.
            ops.refuse(path);
        }
        // The service reads its file when it is made: make another.
        AttendanceServiceParts parts;
        parts.secrets = std::make_unique<InMemorySecretStore>();
        parts.talentaConfig = config;
        parts.notifier = std::make_unique<RecordingNotifier>();
        parts.zone = jakarta;
        AttendanceService service(fixture.dir.path(), fixture.preferences, fixture.clock, ops, std::move(parts));
        QVERIFY(service.days().isEmpty());
        const QStringList aside =
            QDir(fixture.dir.path()).entryList({QStringLiteral("attendance.corrupt-*.json")}, QDir::AllEntries | QDir::System);
        QCOMPARE(aside.size(), 1);
        // Checks both, since a dangling link does not count as existing.
        QVERIFY(!QFileInfo(fixture.path()).exists() && !QFileInfo(fixture.path()).isSymLink());
        service.mark(AttendanceKind::clockIn);
        QCOMPARE(fixture.file().keys(), QStringList{QStringLiteral("2025-03-12")});
    }

    // The file is the user's alone, whatever the umask, and a link planted
    // in its place is replaced, never written through.
    void fileIsOwnerOnlyAndNeverWrittenThroughALink_data()
    {
        QTest::addColumn<QString>("existing");
        QTest::newRow("no file yet") << QString();
        QTest::newRow("file open to others") << QStringLiteral("open");
        QTest::newRow("link to a private file elsewhere") << QStringLiteral("link");
        QTest::newRow("dangling link") << QStringLiteral("dangling");
    }
    void fileIsOwnerOnlyAndNeverWrittenThroughALink()
    {
        QFETCH(QString, existing);
        // Under umask 022 a new file would normally get 0644, so 0600 proves the mode is set on
        // purpose.
        const ScopedUmask scoped(022);
        Fixture fixture;
        // Kept in a subdirectory; for the dangling case nothing exists there at all.
        const QString elsewhere = fixture.dir.filePath(QStringLiteral("elsewhere/private.txt"));
        if (existing == QLatin1String("open")) {
            QVERIFY(writeFile(fixture.path(), "{}"));
            QCOMPARE(::chmod(QFile::encodeName(fixture.path()).constData(), 0644), 0);
        } else if (existing == QLatin1String("link")) {
            QVERIFY(writeFile(elsewhere, "rahasia"));
            QCOMPARE(::chmod(QFile::encodeName(elsewhere).constData(), 0600), 0);
            QVERIFY(QFile::link(elsewhere, fixture.path()));
        } else if (existing == QLatin1String("dangling")) {
            QVERIFY(QFile::link(elsewhere, fixture.path()));
        }
        fixture.service->mark(AttendanceKind::clockIn);
        QVERIFY(!QFileInfo(fixture.path()).isSymLink());
        QCOMPARE(unixMode(fixture.path()), 0600);
        QCOMPARE(fixture.file().keys(), QStringList{QStringLiteral("2025-03-12")});
        if (existing == QLatin1String("link")) {
            // The link's target keeps its content and its mode.
            QCOMPARE(readFile(elsewhere), QByteArray("rahasia"));
            QCOMPARE(unixMode(elsewhere), 0600);
        }
        // No file ever appears at the target path except in the case where the test made it, so
        // the dangling link was not followed to create one.
        QVERIFY(!QFileInfo::exists(elsewhere) || existing == QLatin1String("link"));
    }

    // A full disk or a failing device keeps the last file whole.
    void fullDiskKeepsOldFile()
    {
        const QByteArray before = R"({"2025-03-11":{"leave":"annual"}})";
        // Each pair sets the FullDiskFileOps double's room and whether its sync call fails.
        for (const auto &[room, failSync] : {std::pair{qint64(0), false}, std::pair{qint64(20), false},
                                             std::pair{qint64(-1), true}}) {
            FullDiskFileOps full(room, failSync);
            Fixture fixture({}, before, {}, &full);
            fixture.service->mark(AttendanceKind::clockIn);
            // The service keeps both days (11 and 12 March) in memory even though the write
            // failed.
            QCOMPARE(fixture.service->days().size(), 2); // kept for this session
            // The old file stays byte for byte as it was.
            QCOMPARE(readFile(fixture.path()), before);
            // No temporary or partial file is left beside it.
            QCOMPARE(QDir(fixture.dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     QStringList{AttendanceService::fileName});
        }
    }

    void marks()
    {
        Fixture fixture;
        QCOMPARE(fixture.service->today(), AttendanceDay());
        // A fresh service writes nothing until something changes.
        QVERIFY(!QFile::exists(fixture.dir.filePath(AttendanceService::fileName)));
        fixture.service->setLeave(LeaveType::sick, QDate(2025, 3, 12), QDate(2025, 3, 12));
        fixture.service->mark(AttendanceKind::clockIn);
        fixture.clock.advance(600);
        // A second clock-in mark ten minutes later keeps the first time, 09:00.
        fixture.service->mark(AttendanceKind::clockIn);
        QCOMPARE(fixture.service->today().clockInMarkedAt, std::optional<QDateTime>(local(QDate(2025, 3, 12), 9, 0)));
        // Marking clock-in clears the sick leave set on that day.
        QVERIFY(!fixture.service->today().leave);
        QCOMPARE(fixture.file().value(QStringLiteral("2025-03-12")).toObject().value(QStringLiteral("clockInMarkedAt")),
                 QJsonValue(QStringLiteral("2025-03-12T02:00:00Z")));
        fixture.service->unmark(AttendanceKind::clockIn);
        fixture.service->unmark(AttendanceKind::clockOut);
        // After removing every mark the day stays in the file as an empty object instead of being
        // dropped.
        QCOMPARE(fixture.file().value(QStringLiteral("2025-03-12")), QJsonValue(QJsonObject()));
    }

    void leaveOverARange_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        // Friday 14 to Monday 17 covers four days, but only the two weekdays get leave.
        QTest::newRow("Friday to Monday") << QDate(2025, 3, 14) << QDate(2025, 3, 17);
        QTest::newRow("swapped") << QDate(2025, 3, 17) << QDate(2025, 3, 14);
    }
    void leaveOverARange()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        Fixture fixture;
        // The return value counts the days that got leave: 2 in either order of the range.
        QCOMPARE(fixture.service->setLeave(LeaveType::annual, from, to), 2);
        QCOMPARE(fixture.file().keys(), (QStringList{QStringLiteral("2025-03-14"), QStringLiteral("2025-03-17")}));
        QCOMPARE(fixture.service->leaveUsage(2025).value(LeaveType::annual), 2);
        QCOMPARE(fixture.service->leaveUsage(2024).size(), 0);
        // Clearing the leave over the same range reports the same two days and leaves no days at
        // all.
        QCOMPARE(fixture.service->setLeave(std::nullopt, from, to), 2);
        QVERIFY(fixture.service->days().isEmpty());
    }

    void balanceEstimate()
    {
        Fixture fixture;
        // Annual leave on 11, 12 and 13 March.
        fixture.service->setLeave(LeaveType::annual, QDate(2025, 3, 11), QDate(2025, 3, 13));
        // No estimate exists until a balance is set.
        QVERIFY(!fixture.service->balanceEstimate(LeaveType::annual));
        fixture.service->setBalance(LeaveType::annual, 10);
        auto estimate = fixture.service->balanceEstimate(LeaveType::annual);
        QCOMPARE(estimate->asOf, QStringLiteral("2025-03-12"));
        // The balance is taken as of today, and only leave after that day is counted: of 11, 12
        // and 13 March only the 13th.
        QCOMPARE(estimate->usedSince, 1);
        fixture.service->setBalance(LeaveType::sick, -3);
        // A negative balance comes out as 0 in the estimate.
        QCOMPARE(fixture.service->balanceEstimate(LeaveType::sick)->balance, 0);
        // Without a stored date every leave day counts.
        fixture.settings.setLeaveBalanceDates({});
        // Now all three leave days are counted.
        QCOMPARE(fixture.service->balanceEstimate(LeaveType::annual)->usedSince, 3);
        fixture.service->setBalance(LeaveType::annual, std::nullopt);
        QVERIFY(!fixture.service->balanceEstimate(LeaveType::annual));
    }

    void todayWithHrData()
    {
        TalentaDay today = hrDay(QStringLiteral("2025-03-12"));
        today.clockIn = QStringLiteral("07:58");
        today.scheduleIn = QStringLiteral("07:30");
        Fixture fixture({}, {}, snapshotWith({today}, 42));
        fixture.service->mark(AttendanceKind::clockIn);
        // The HR clock-in wins over the local 09:00 mark, and times are shown with a dot: "07.58".
        QCOMPARE(fixture.service->recorded(AttendanceKind::clockIn)->time, QStringLiteral("07.58"));
        QVERIFY(fixture.service->recorded(AttendanceKind::clockIn)->fromTalenta);
        // 450 minutes is the HR schedule's 07:30; clock-out keeps the default 1020 (17:00) because
        // the HR day has no scheduleOut.
        QCOMPARE(fixture.service->plannedMinutes(AttendanceKind::clockIn), 450);
        QCOMPARE(fixture.service->plannedMinutes(AttendanceKind::clockOut), 1020);
        QCOMPARE(fixture.service->nextKind(), std::optional<AttendanceKind>(AttendanceKind::clockOut));
        fixture.service->mark(AttendanceKind::clockOut);
        // The local clock-out mark at the clock's 09:00 is shown as "09.00".
        QCOMPARE(fixture.service->recorded(AttendanceKind::clockOut)->time, QStringLiteral("09.00"));
        QVERIFY(!fixture.service->nextKind());
    }

    void nothingIsDue_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QByteArray>("talenta");
        QTest::addColumn<bool>("leave");
        TalentaDay timeOff = hrDay(QStringLiteral("2025-03-12"));
        timeOff.timeOffCode = QStringLiteral("CT");
        // 15 March 2025 is a Saturday, and there is no HR day to make it a working day.
        QTest::newRow("weekend without HR data") << local(QDate(2025, 3, 15), 9, 0) << QByteArray() << false;
        QTest::newRow("leave") << local(QDate(2025, 3, 12), 9, 0) << QByteArray() << true;
        QTest::newRow("HR time-off code") << local(QDate(2025, 3, 12), 9, 0) << snapshotWith({timeOff}) << false;
    }
    void nothingIsDue()
    {
        QFETCH(QDateTime, now);
        QFETCH(QByteArray, talenta);
        QFETCH(bool, leave);
        // QByteArray() is null, so rows without HR data write no HR file.
        Fixture fixture({}, {}, talenta);
        fixture.clock.set(now);
        if (leave)
            fixture.service->setLeave(LeaveType::personal, now.date(), now.date());
        QVERIFY(!fixture.service->nextKind());
    }

    void pageAddresses()
    {
        Fixture fixture;
        using Page = AttendanceService::TalentaPage;
        // Path and query of the setting are dropped; pages are built on its scheme and host.
        fixture.settings.setTalentaURLString(QStringLiteral("https://hr.example.test/some/path?x=1"));
        QCOMPARE(fixture.service->url(Page::dashboard), QUrl(QStringLiteral("https://hr.example.test/employee/dashboard")));
        QCOMPARE(fixture.service->url(Page::timeOff), fixture.service->url(Page::dashboard));
        QCOMPARE(fixture.service->url(Page::liveAttendance), QUrl(QStringLiteral("https://hr.example.test/live-attendance")));
        fixture.settings.setTalentaAttendanceLogURLString(QStringLiteral("https://other.test/logs"));
        // A log address on another host is not used; the dashboard takes its place.
        QCOMPARE(fixture.service->url(Page::attendanceLogs), fixture.service->url(Page::dashboard));
        fixture.settings.setTalentaAttendanceLogURLString(QStringLiteral("https://hr.example.test/my/logs"));
        QCOMPARE(fixture.service->url(Page::attendanceLogs), QUrl(QStringLiteral("https://hr.example.test/my/logs")));
        QVERIFY(fixture.service->openPage(Page::liveAttendance));
        QCOMPARE(fixture.opened, QList<QUrl>{QUrl(QStringLiteral("https://hr.example.test/live-attendance"))});
        fixture.settings.setTalentaURLString(QStringLiteral("http://hr.example.test"));
        // A plain http address yields no address at all.
        QVERIFY(!fixture.service->url(Page::dashboard));
        // Without an address nothing reaches the browser.
        QVERIFY(!fixture.service->openPage(Page::liveAttendance));
        // The opener was still called only once, by the earlier openPage.
        QCOMPARE(fixture.opened.size(), 1);

        Fixture connected({}, {}, snapshotWith({}, 42));
        connected.settings.setTalentaURLString(QStringLiteral("https://hr.example.test"));
        // With an employee id (42) in the snapshot, the logs address is built from it.
        QCOMPARE(connected.service->url(Page::attendanceLogs),
                 QUrl(QStringLiteral("https://hr.example.test/employee/view-attendance/42/detail")));
    }

    void monthLog()
    {
        TalentaDay saturdayShift = hrDay(QStringLiteral("2025-03-08"));
        saturdayShift.clockIn = QStringLiteral("08:00");
        // A lowercase "dayoff" shift is treated as a day off here, like "DayOff" in the schedule
        // tests.
        TalentaDay dayOff = hrDay(QStringLiteral("2025-03-04"), QStringLiteral("dayoff"));
        Fixture fixture({}, {}, snapshotWith({saturdayShift, dayOff}));
        // A manual mark for Monday 3 March, given by day key.
        fixture.service->mark(AttendanceKind::clockIn, QStringLiteral("2025-03-03"));
        const auto rows = fixture.service->log(ReportPeriod(2025, 3));
        QStringList keys;
        for (const auto &row : rows)
            keys.append(row.date.toString(Qt::ISODate));
        // Up to today (the 12th), newest first; weekends only with HR data;
        // an HR day off without clock times is left out.
        QCOMPARE(keys, (QStringList{QStringLiteral("2025-03-12"), QStringLiteral("2025-03-11"),
                                    QStringLiteral("2025-03-10"), QStringLiteral("2025-03-08"),
                                    QStringLiteral("2025-03-07"), QStringLiteral("2025-03-06"),
                                    QStringLiteral("2025-03-05"), QStringLiteral("2025-03-03")}));
        // The first row, today, has neither a manual mark nor HR data.
        QVERIFY(!rows.first().manual && !rows.first().talenta);
        // The last row, 3 March, carries the manual mark.
        QVERIFY(rows.last().manual);
    }

    void remindersFollowChanges()
    {
        Fixture fixture;
        fixture.settings.setAttendanceRemindersEnabled(true);
        // Marks clock-out for tomorrow, the 13th, ahead of time.
        fixture.service->mark(AttendanceKind::clockOut, QStringLiteral("2025-03-13"));
        // replace() happens asynchronously, so the test waits for it.
        QTRY_COMPARE(fixture.notifier->plans.size(), 1);
        const auto &plan = fixture.notifier->plans.last();
        // At 09:00 on the 12th today's clock-in at 08:00 and its follow-up at 08:30 are past, so
        // today's clock-out leads the plan.
        QCOMPARE(plan.first().id, QStringLiteral("attendance.clockOut.2025-03-12"));
        for (const AttendanceReminder &reminder : plan)
            QVERIFY(reminder.id != QStringLiteral("attendance.clockOut.2025-03-13"));
        QVERIFY(fixture.service->reminderProblem().isEmpty());
        // Switched off: an empty plan takes every pending reminder away.
        fixture.service->setRemindersEnabled(false);
        QTRY_COMPARE(fixture.notifier->plans.size(), 2);
        QVERIFY(fixture.notifier->plans.last().isEmpty());
        // Switched on without a server that can show them: said so.
        fixture.notifier->allowed = false;
        fixture.service->setRemindersEnabled(true);
        // The plan is still replaced even though notifications are refused.
        QTRY_COMPARE(fixture.notifier->plans.size(), 3);
        QCOMPARE(fixture.service->notificationsAllowed(), std::optional<bool>(false));
        QVERIFY(fixture.service->reminderProblem().contains(QStringLiteral("tidak akan muncul")));
    }

    void activationSchedule()
    {
        const QDateTime now = local(QDate(2025, 3, 12), 9, 0);
        // The snapshot says the last sync was 20 minutes before now, with employee id 57.
        Fixture fixture({}, {}, snapshotWith({}, 57, now.addSecs(-20 * 60)));
        signedIn(fixture.web.site);
        fixture.service->activate();
        QTRY_COMPARE(fixture.notifier->plans.size(), 1);
        QCOMPARE(fixture.service->notificationsAllowed(), std::optional<bool>(true));
        QVERIFY(!fixture.service->talenta().isSyncing());
        // Becoming active 15 minutes after the last sync: not yet.
        fixture.clock.advance(-5 * 60);
        fixture.service->onActivated();
        QVERIFY(!fixture.service->talenta().isSyncing());
        // Waking 11 minutes after it: sync, and the plan follows the result.
        fixture.clock.advance(-4 * 60);
        fixture.service->onWake();
        QVERIFY(fixture.service->talenta().isSyncing());
        QTRY_VERIFY(!fixture.service->talenta().isSyncing());
        // Once the sync ends, the plan is handed to the notifier a second time.
        QTRY_COMPARE(fixture.notifier->plans.size(), 2);
    }

    void expiredSignInSendsOneNotice()
    {
        Fixture fixture({}, {}, snapshotWith({}, 57));
        // The fake site sends the dashboard to a login page, so the sync ends needing a sign-in.
        fixture.web.site.redirects.insert(QStringLiteral("/employee/dashboard"), QStringLiteral("/login"));
        fixture.web.site.pages.insert(QStringLiteral("/login"), {true, {}, {}, false});
        fixture.service->activate();
        QTRY_COMPARE(fixture.service->talenta().state(), TalentaConnector::State::needsLogin);
        QTRY_VERIFY(!fixture.service->talenta().isSyncing());
        // A second sync while still signed out.
        fixture.service->talenta().sync();
        QTRY_VERIFY(!fixture.service->talenta().isSyncing());
        QTRY_COMPARE(fixture.notifier->loginNotices, 1);
        // Gives a late second notice time to arrive before the count is checked again.
        QTest::qWait(20);
        QCOMPARE(fixture.notifier->loginNotices, 1);
    }

    void notificationActions_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QVariantMap>("userInfo");
        QTest::addColumn<QString>("markedDay");
        QTest::addColumn<int>("opened");
        QTest::addColumn<int>("loginShown");
        // A follow-up payload for clock-out on Monday 10 March; the test payload has no day, the
        // strange one has an unknown kind, and the login one only carries the sign-in flag.
        const QVariantMap followUp{{QStringLiteral("kind"), QStringLiteral("clockOut")},
                                   {QStringLiteral("day"), QStringLiteral("2025-03-10")}};
        const QVariantMap test{{QStringLiteral("kind"), QStringLiteral("clockIn")}};
        const QVariantMap strange{{QStringLiteral("kind"), QStringLiteral("lunch")}};
        const QVariantMap login{{QStringLiteral("talentaLogin"), true}};
        // With a day in the payload, "done" marks that earlier day, not today.
        QTest::newRow("done on an earlier follow-up") << "MARK_DONE" << followUp << "2025-03-10" << 0 << 0;
        // Without a day it marks today, the 12th.
        QTest::newRow("done on the test") << "MARK_DONE" << test << "2025-03-12" << 0 << 0;
        QTest::newRow("open on the test") << "OPEN_TALENTA" << test << "" << 1 << 0;
        // The "default" action, a click on the notification itself, opens the page like
        // OPEN_TALENTA.
        QTest::newRow("click on a reminder") << "default" << followUp << "" << 1 << 0;
        QTest::newRow("done with an unknown kind") << "MARK_DONE" << strange << "" << 0 << 0;
        // An unknown kind stops a mark, yet the page still opens.
        QTest::newRow("open with an unknown kind") << "OPEN_TALENTA" << strange << "" << 1 << 0;
        QTest::newRow("other action") << "snooze" << followUp << "" << 0 << 0;
        // The sign-in flag shows the login whatever the action string is.
        QTest::newRow("sign-in notice") << "whatever" << login << "" << 0 << 1;
    }
    void notificationActions()
    {
        QFETCH(QString, action);
        QFETCH(QVariantMap, userInfo);
        QFETCH(QString, markedDay);
        QFETCH(int, opened);
        QFETCH(int, loginShown);
        Fixture fixture;
        fixture.service->activate();
        // Emits the notifier's responded signal directly, as the notifier would on a user's
        // answer.
        Q_EMIT fixture.notifier->responded(action, userInfo);
        QCOMPARE(fixture.service->days().keys(), markedDay.isEmpty() ? QStringList() : QStringList{markedDay});
        QCOMPARE(fixture.opened.size(), opened);
        if (opened)
            QCOMPARE(fixture.opened.first(), QUrl(QStringLiteral("https://hr.talenta.co/live-attendance")));
        QCOMPARE(fixture.web.loginShown, loginShown);
    }

    // The desktop notification server: the plan waits in the program, goes
    // out on its minute, and "Sudah Absen" marks the day.
    void desktopNotifications()
    {
        NotificationServer server;
        if (!server.available())
            QSKIP("dbus-daemon or python3-dbusmock missing");
        // The notifier gets its own clock; the fixture's clock is set to match it by hand below.
        FakeClock clock(local(QDate(2025, 3, 12), 7, 0));
        // The app talks to the private bus under its own connection name.
        DesktopNotifications desktop(server.connection(QStringLiteral("lumio-app")));
        auto owned = std::make_unique<SystemAttendanceNotifier>(desktop, clock);
        SystemAttendanceNotifier *notifier = owned.get();
        // The fixture takes ownership; the raw pointer stays valid while the fixture lives and is
        // used to read pending().
        Fixture fixture(std::move(owned));
        fixture.clock.set(clock.now());
        fixture.service->activate();
        fixture.service->setRemindersEnabled(true);
        QTRY_COMPARE(fixture.service->notificationsAllowed(), std::optional<bool>(true));
        // 40 pending reminders, the same two-week plan size as in the schedule tests.
        QTRY_COMPARE(notifier->pending().size(), 40);
        QCOMPARE(notifier->pending().first().id, QStringLiteral("attendance.clockIn.2025-03-12"));
        QCOMPARE(notifier->pending().first().fireDate, local(QDate(2025, 3, 12), 8, 0));
        // Nothing has been sent to the server yet: reminders wait in the program until they are
        // due.
        QVERIFY(!server.log().contains(QStringLiteral("Notify")));

        // 20 seconds past the 08:00 clock-in, with both clocks moved together.
        clock.set(local(QDate(2025, 3, 12), 8, 0).addSecs(20));
        fixture.clock.set(clock.now());
        fixture.service->onWake();
        QTRY_VERIFY(server.log().contains(QStringLiteral("Waktunya Clock-in di Talenta")));
        QVERIFY(server.log().contains(QStringLiteral("Buka Talenta, lakukan Clock-in sendiri, lalu tandai Sudah Absen.")));
        QVERIFY(server.log().contains(QStringLiteral("MARK_DONE")));
        // The sent reminder leaves the pending list and its follow-up comes first.
        QCOMPARE(notifier->pending().first().id, QStringLiteral("attendance.clockIn.2025-03-12.followup"));

        // A signal from a connection that is not the server changes nothing.
        QDBusMessage spoof = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                        QStringLiteral("org.freedesktop.Notifications"),
                                                        QStringLiteral("ActionInvoked"));
        // The same id and action as the real invoke below, so only the sender differs.
        spoof << uint(1) << QStringLiteral("MARK_DONE");
        QVERIFY(server.connection(QStringLiteral("lumio-stranger")).send(spoof));
        // Gives the stray signal time to arrive before checking that nothing was marked.
        QTest::qWait(200);
        QVERIFY(fixture.service->days().isEmpty());

        // This time the mock emits ActionInvoked itself, from the connection that owns the
        // notification name.
        server.invoke(1, QStringLiteral("MARK_DONE"));
        QTRY_VERIFY(fixture.file().contains(QStringLiteral("2025-03-12")));
        QVERIFY(fixture.file()
                    .value(QStringLiteral("2025-03-12"))
                    .toObject()
                    .contains(QStringLiteral("clockInMarkedAt")));
        QTRY_COMPARE(notifier->pending().first().id, QStringLiteral("attendance.clockOut.2025-03-12"));
        // No clock-in reminder for today remains, follow-up included.
        for (const AttendanceReminder &reminder : notifier->pending())
            QVERIFY(!(reminder.dayKey == QStringLiteral("2025-03-12") && reminder.kind == AttendanceKind::clockIn));
    }

    void noNotificationServer()
    {
        // A null string starts the bus without a notification server.
        NotificationServer server{QString()};
        if (!server.available())
            QSKIP("dbus-daemon missing");
        FakeClock clock(local(QDate(2025, 3, 12), 7, 0));
        DesktopNotifications desktop(server.connection(QStringLiteral("lumio-app")));
        Fixture fixture(std::make_unique<SystemAttendanceNotifier>(desktop, clock));
        fixture.service->setRemindersEnabled(true);
        // With no server on the bus, notifications come out as not allowed and a problem is
        // reported.
        QTRY_COMPARE(fixture.service->notificationsAllowed(), std::optional<bool>(false));
        QVERIFY(!fixture.service->reminderProblem().isEmpty());
    }
};

LUMIO_TEST_GUILESS_MAIN(TestAttendanceService)

} // namespace AttendanceServiceTests
#include "TestAttendanceService.moc"
