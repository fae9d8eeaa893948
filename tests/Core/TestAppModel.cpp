/*
 * Tests the application model end to end through ModelHarness. The cases cover loading damaged or
 * newer record files, how update() stamps, sorts and saves records, and how save failures show as
 * alerts while the record file keeps its last good content. Others check how the period's lists,
 * day groups and target progress follow filters and changes. Further cases cover selecting periods
 * and rescans, choosing a master or report folder, start-up work, following the current month
 * across midnight, toasts and day-group ids. Each test seeds the store or month folders before
 * build() and waits for isIdle() before reading the disk.
 */
#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include "Core/AppModel.h"
#include "Core/AppSettings.h"
#include "Core/ModelHarness.h"
#include "Persistence/ActivityStore.h"
#include "Support/FullDiskFileOps.h"
#include "Support/TestFiles.h"
#include "Support/TestMain.h"

using namespace Lumio;
using namespace Lumio::Test;
using namespace Qt::StringLiterals;

using RecordChange = std::function<void(ActivityRecord &)>;
// Lets a RecordChange callback be a QTest data column in derivedListsFollowChanges_data.
Q_DECLARE_METATYPE(RecordChange)

namespace AppModelTests {

namespace {

// Dates are in 2026 at the given hour, 10:00 by default, in local time.
QDateTime at(int month, int day, int hour = 10)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, 0));
}

// Builds a record under /tmp/asal that needs date confirmation exactly when no date is given; its
// hash comes from the name, so equal names give equal hashes.
ActivityRecord sample(const QString &name, std::optional<QDateTime> date, std::optional<QString> periodKey,
                      int createdOrder)
{
    ActivityRecord record;
    record.id = QUuid::createUuid();
    record.originalFileURL = QUrl::fromLocalFile(QStringLiteral("/tmp/asal/") + name);
    record.currentFileURL = record.originalFileURL;
    record.originalFilename = name;
    record.currentFilename = name;
    record.contentHash = QString::number(qHash(name), 16);
    record.periodKey = std::move(periodKey);
    if (date)
        record.activityDate = Moment::fromDateTime(*date);
    record.dateNeedsConfirmation = !date;
    record.deliveryStatus = DeliveryStatus::notSent;
    record.reportStatus = ReportStatus::notStarted;
    // Creation times are 1 January 10:00 plus createdOrder seconds, so createdOrder 2 gives
    // 10:00:02 and ties are never formed.
    record.createdAt = Moment::fromDateTime(at(1, 1).addSecs(createdOrder));
    record.updatedAt = record.createdAt;
    return record;
}

// Keeps the given order, so comparing these lists checks sorting as well as membership.
QStringList names(const RecordList &records)
{
    QStringList list;
    for (const ActivityRecord &record : records)
        list.append(record.currentFilename);
    return list;
}

} // namespace

class TestAppModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loadFailures_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("withDictionary");
        QTest::addColumn<QString>("alertTitle");
        QTest::addColumn<bool>("blocked");
        // Columns: file content, whether a dictionary is loaded, the expected alert title, and
        // whether persistence must be blocked. Truncated JSON does not block; a newer
        // schemaVersion does; with no dictionary the expected title is the dictionary's.
        QTest::newRow("damaged file") << QByteArray("{\"schemaVersion\":1,") << true
                                      << QStringLiteral("Gagal memuat data") << false;
        QTest::newRow("newer schema") << QByteArray("{\"schemaVersion\":2,\"records\":[]}") << true
                                      << QStringLiteral("Gagal memuat data") << true;
        QTest::newRow("damaged file, no dictionary")
            << QByteArray("[]") << false << QStringLiteral("Kamus aktivitas tidak dapat dimuat") << false;
    }
    void loadFailures()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, withDictionary);
        QFETCH(QString, alertTitle);
        QFETCH(bool, blocked);
        ModelHarness h;
        // Written before build() so the model meets it on load.
        QVERIFY(writeFile(h.recordFile(), content));
        h.build(withDictionary ? ModelHarness::shippedDictionary() : std::nullopt);
        AppModel &model = h.model();

        QVERIFY(model.records().isEmpty());
        QVERIFY(model.alert());
        QCOMPARE(model.alert()->title, alertTitle);
        QCOMPARE(model.persistenceBlockedReason().has_value(), blocked);
        // An engine exists exactly when a dictionary was passed to build().
        QCOMPARE(model.engine() != nullptr, withDictionary);

        // A new record arrives; what reaches the disk depends on the failure.
        h.writeShot(h.monthFolder(), QStringLiteral("baru.png"), 1);
        model.rescan();
        QTRY_VERIFY(h.isIdle());
        QCOMPARE(model.records().size(), 1);
        // When blocked the file stays byte for byte as written despite the new record; otherwise
        // the new record is saved and the damaged file is kept as exactly one
        // activities.corrupt-*.json.
        if (blocked) {
            QCOMPARE(readFile(h.recordFile()), content);
        } else {
            QCOMPARE(h.store().load()->size(), 1);
            QCOMPARE(QDir(h.dataDir()).entryList({QStringLiteral("activities.corrupt-*.json")}).size(), 1);
        }
    }

    void updateStampsSortsAndSaves()
    {
        ModelHarness h;
        const ActivityRecord early = sample(QStringLiteral("a.png"), at(3, 5), QStringLiteral("2026-03"), 1);
        const ActivityRecord late = sample(QStringLiteral("b.png"), at(3, 7), QStringLiteral("2026-03"), 2);
        // Saved out of date order; the model shows them sorted by activity date after loading.
        QVERIFY(h.store().save({late, early}));
        h.build();
        AppModel &model = h.model();
        QCOMPARE(names(model.records()), (QStringList{QStringLiteral("a.png"), QStringLiteral("b.png")}));

        QSignalSpy changed(&model, &AppModel::recordsChanged);
        // 60 seconds later, so a restamped record can be told apart from its old updatedAt.
        h.clock().advance(60);
        // Moving the later record to 4 March puts it ahead of a.png on 5 March.
        model.update(late.id, [](ActivityRecord &record) { record.activityDate = Moment::fromDateTime(at(3, 4)); });
        QCOMPARE(names(model.records()), (QStringList{QStringLiteral("b.png"), QStringLiteral("a.png")}));
        QCOMPARE(model.record(late.id)->updatedAt, Moment::fromDateTime(h.clock().now()));
        // Only the record passed to update() gets a new updatedAt.
        QCOMPARE(model.record(early.id)->updatedAt, early.updatedAt);
        QTRY_COMPARE(changed.size(), 1);
        // recordsChanged fires once and carries the ids of the changed records.
        QCOMPARE(changed.at(0).at(0).value<QList<QUuid>>(), QList<QUuid>{late.id});

        // A change to the value it already has still stamps and saves.
        h.clock().advance(60);
        model.update(early.id, [](ActivityRecord &record) { record.dateNeedsConfirmation = false; });
        QTRY_VERIFY(h.isIdle());
        const auto saved = h.store().load();
        QVERIFY(saved);
        // The saved list equals the model's, order included; index 1 is a.png, since b.png now
        // sorts first.
        QCOMPARE(saved.value(), model.records());
        QCOMPARE(saved->at(1).updatedAt, Moment::fromDateTime(h.clock().now()));
    }

    void updateOfUnknownRecordChangesNothing()
    {
        ModelHarness h;
        const ActivityRecord only = sample(QStringLiteral("a.png"), at(3, 5), std::nullopt, 1);
        QVERIFY(h.store().save({only}));
        const QByteArray before = readFile(h.recordFile());
        h.build();
        bool called = false;
        // For an unknown id the callback never runs, nothing is saved and the model is idle at
        // once.
        h.model().update(QUuid::createUuid(), [&](ActivityRecord &) { called = true; });
        QVERIFY(!called);
        QVERIFY(h.isIdle());
        QCOMPARE(h.model().records(), QList<ActivityRecord>{only});
        QCOMPARE(readFile(h.recordFile()), before);
    }

    // A disk that fills up, or cannot flush the last bytes, fails the save
    // visibly; the record file keeps its last good content.
    void fullDiskSaveIsShownAndKeepsTheFile_data()
    {
        QTest::addColumn<qint64>("room");
        QTest::addColumn<bool>("failSync");
        // Rows: a FullDiskFileOps built with 300 and no sync failure, and one built with -1 and a
        // failing sync.
        QTest::newRow("disk fills midway") << qint64(300) << false;
        QTest::newRow("last bytes cannot be flushed") << qint64(-1) << true;
    }
    void fullDiskSaveIsShownAndKeepsTheFile()
    {
        QFETCH(qint64, room);
        QFETCH(bool, failSync);
        ModelHarness h;
        const ActivityRecord first = sample(QStringLiteral("a.png"), at(3, 5), std::nullopt, 1);
        QVERIFY(h.store().save({first}));
        const QByteArray before = readFile(h.recordFile());
        FullDiskFileOps full(room, failSync);
        // Set before build(), so the record file of the new model is written through the full
        // disk.
        h.useStoreFileOps(&full);
        h.build();
        AppModel &model = h.model();
        model.update(first.id, [](ActivityRecord &record) { record.activityTitle = QStringLiteral("Pertama"); });
        QTRY_VERIFY(model.alert().has_value());
        QCOMPARE(model.alert()->title, QStringLiteral("Gagal menyimpan data"));
        QTRY_VERIFY(h.isIdle());
        QCOMPARE(readFile(h.recordFile()), before);
        // No file with ".part" in its name may be left in the data folder after the failed save.
        QCOMPARE(QDir(h.dataDir()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".part")), QStringList());
    }

    void failedSaveIsShownAndLaterSaveWritesEverything()
    {
        ModelHarness h;
        const ActivityRecord first = sample(QStringLiteral("a.png"), at(3, 5), std::nullopt, 1);
        const ActivityRecord second = sample(QStringLiteral("b.png"), at(3, 6), std::nullopt, 2);
        QVERIFY(h.store().save({first, second}));
        h.build();
        AppModel &model = h.model();

        // The data folder turns into a plain file: nothing can be written.
        QVERIFY(QDir(h.dataDir()).removeRecursively());
        QVERIFY(writeFile(h.dataDir(), "bukan folder"));
        model.update(first.id, [](ActivityRecord &record) { record.activityTitle = QStringLiteral("Pertama"); });
        QTRY_VERIFY(model.alert().has_value());
        QCOMPARE(model.alert()->title, QStringLiteral("Gagal menyimpan data"));
        QVERIFY(!model.alert()->message.isEmpty());
        // The failed save keeps the change in memory.
        QCOMPARE(model.record(first.id)->activityTitle, QStringLiteral("Pertama"));

        QVERIFY(QFile::remove(h.dataDir()));
        model.update(second.id, [](ActivityRecord &record) { record.activityTitle = QStringLiteral("Kedua"); });
        QTRY_VERIFY(h.isIdle());
        const auto saved = h.store().load();
        QVERIFY(saved);
        // The later save writes the whole list, so the earlier title that failed to save reaches
        // the disk too.
        QCOMPARE(saved->at(0).activityTitle, QStringLiteral("Pertama"));
        QCOMPARE(saved->at(1).activityTitle, QStringLiteral("Kedua"));
    }

    void derivedListsOfThePeriod()
    {
        ModelHarness h;
        // A record without a period key belongs to March by its date, while february has a March
        // date but key 2026-02 and is left out, so the key decides over the date.
        ActivityRecord byDate = sample(QStringLiteral("awal.png"), at(3, 2), std::nullopt, 1);
        ActivityRecord february = sample(QStringLiteral("feb.png"), at(3, 5), QStringLiteral("2026-02"), 2);
        ActivityRecord undated = sample(QStringLiteral("tanpa-tanggal.png"), std::nullopt, QStringLiteral("2026-03"), 3);
        undated.activityTitle = QStringLiteral("Rapat Évaluasi");
        ActivityRecord project = sample(QStringLiteral("bukti-unik.png"), at(3, 9, 10), QStringLiteral("2026-03"), 4);
        project.projectCategory = QStringLiteral("ZRT");
        ActivityRecord lower = sample(QStringLiteral("pagi.png"), at(3, 9, 8), QStringLiteral("2026-03"), 5);
        lower.projectCategory = QStringLiteral("zrt");
        QVERIFY(h.store().save({byDate, february, undated, project, lower}));
        // Set before build(); the target is changed again later without a rebuild.
        h.settings().setDailyTarget(1);
        h.build();
        AppModel &model = h.model();

        // Dated records sort by date and time, pagi at 08:00 before bukti-unik at 10:00 on 9
        // March, and the undated record comes last.
        const QStringList march{QStringLiteral("awal.png"), QStringLiteral("pagi.png"), QStringLiteral("bukti-unik.png"),
                                QStringLiteral("tanpa-tanggal.png")};
        QCOMPARE(names(model.periodRecords()), march);
        QCOMPARE(names(model.filteredRecords()), march);

        // The search is trimmed and still finds "Rapat Évaluasi" for "evaluasi"; "unik" below is
        // found in a file name.
        model.setSearchText(QStringLiteral(" \tevaluasi  "));
        QCOMPARE(names(model.filteredRecords()), QStringList{QStringLiteral("tanpa-tanggal.png")});
        model.setSearchText(QStringLiteral("unik"));
        QCOMPARE(names(model.filteredRecords()), QStringList{QStringLiteral("bukti-unik.png")});
        model.setSearchText(QStringLiteral("   "));
        QCOMPARE(names(model.filteredRecords()), march);

        // "ZRT" keeps the "ZRT" record and drops the "zrt" one.
        model.setProjectFilter(QStringLiteral("ZRT"));
        QCOMPARE(names(model.filteredRecords()), QStringList{QStringLiteral("bukti-unik.png")});
        model.setProjectFilter(std::nullopt);

        // The day filter compares days only: 15:00 on 9 March matches the records at 08:00 and
        // 10:00, and dailyCount at 23:00 counts both.
        model.setDayFilter(at(3, 9, 15));
        QCOMPARE(names(model.filteredRecords()),
                 (QStringList{QStringLiteral("pagi.png"), QStringLiteral("bukti-unik.png")}));
        QCOMPARE(model.dailyCount(at(3, 9, 23)), 2);
        model.setDayFilter(std::nullopt);

        model.setStatusFilter(StatusFilter::needsDateConfirmation);
        QCOMPARE(names(model.filteredRecords()), QStringList{QStringLiteral("tanpa-tanggal.png")});
        model.setStatusFilter(StatusFilter::all);

        // Group ids are "none" for undated records, which come first, and otherwise the start of
        // the day in seconds since the epoch, in date order.
        QStringList groups;
        for (const DayGroup &group : model.dayGroups())
            groups.append(group.id() + u':' + QString::number(group.records.size()));
        QCOMPARE(groups, (QStringList{QStringLiteral("none:1"),
                                      QString::number(at(3, 2, 0).toSecsSinceEpoch()) + QStringLiteral(":1"),
                                      QString::number(at(3, 9, 0).toSecsSinceEpoch()) + QStringLiteral(":2")}));

        // 2 March and 9 March meet the target of one; 1 March is a Sunday.
        QCOMPARE(model.targetProgress(at(3, 10, 12), false), (TargetProgress{2, 7, 1}));
        // Only the bool argument changes between these two calls and the expected second value.
        QCOMPARE(model.targetProgress(at(3, 10, 12), true), (TargetProgress{2, 22, 1}));
        // The model reads the target live, and a target of zero gives no progress at all.
        h.settings().setDailyTarget(0);
        QVERIFY(!model.targetProgress(at(3, 10, 12), true));
    }

    // The period's lists, once made, follow a change to a record: they show
    // what lists made afresh from the saved records show.
    void derivedListsFollowChanges_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("changed");
        QTest::addColumn<RecordChange>("change");
        const RecordChange retitle = [](ActivityRecord &r) { r.activityTitle = u"Rapat Baru"_s; };
        // The changed column indexes records: 0 awal, 1 pagi, 2 siang, 3 tanpa-tanggal. Each row
        // pairs it with a search text and a change that must alter what is shown.
        QTest::newRow("title, same place") << QString() << 0 << retitle;
        QTest::newRow("title now found") << u"baru"_s << 2 << retitle;
        QTest::newRow("title no longer found")
            << u"evaluasi"_s << 3 << RecordChange([](ActivityRecord &r) { r.activityTitle = u"Lain"_s; });
        // awal moves to 9 March 12:00, between pagi at 08:00 and siang at 13:00.
        QTest::newRow("to a later day") << QString() << 0
                                        << RecordChange(
                                               [](ActivityRecord &r) { r.activityDate = Moment::fromDateTime(at(3, 9, 12)); });
        // The undated record gets 1 March and moves ahead of awal.
        QTest::newRow("date confirmed") << QString() << 3
                                        << RecordChange([](ActivityRecord &r) {
                                               r.activityDate = Moment::fromDateTime(at(3, 1, 9));
                                               r.dateNeedsConfirmation = false;
                                           });
        // pagi leaves March and so leaves every list of the period.
        QTest::newRow("to another month")
            << QString() << 1 << RecordChange([](ActivityRecord &r) { r.periodKey = u"2026-02"_s; });
        // Only the day group lines show the rename, as the status written as a number.
        QTest::newRow("renamed")
            << QString() << 2 << RecordChange([](ActivityRecord &r) { r.renameStatus = RenameStatus::renamed; });
    }
    void derivedListsFollowChanges()
    {
        QFETCH(QString, search);
        QFETCH(int, changed);
        QFETCH(RecordChange, change);
        ModelHarness h;
        QList<ActivityRecord> records{sample(u"awal.png"_s, at(3, 2), u"2026-03"_s, 1),
                                      sample(u"pagi.png"_s, at(3, 9, 8), u"2026-03"_s, 2),
                                      sample(u"siang.png"_s, at(3, 9, 13), u"2026-03"_s, 3),
                                      sample(u"tanpa-tanggal.png"_s, std::nullopt, u"2026-03"_s, 4)};
        records[3].activityTitle = u"Rapat Evaluasi"_s;
        QVERIFY(h.store().save(records));
        // A snapshot of the period list, each filtered record with its display title, and each day
        // group with its names and rename status.
        const auto shown = [&search](AppModel &model) {
            model.setSearchText(search);
            QStringList lines{u"bulan: "_s + names(model.periodRecords()).join(u' ')};
            for (const ActivityRecord &record : model.filteredRecords())
                lines.append(record.currentFilename + u' ' + record.displayTitle());
            for (const DayGroup &group : model.dayGroups()) {
                QStringList day;
                for (const ActivityRecord &record : group.records)
                    day.append(record.currentFilename + u'=' + QString::number(int(record.renameStatus)));
                lines.append(group.id() + u": "_s + day.join(u' '));
            }
            return lines;
        };
        h.build();
        const QStringList before = shown(h.model());

        h.model().update(records.at(changed).id, change);
        const QStringList after = shown(h.model());
        // The change must alter the snapshot, or the comparison after the rebuild would prove
        // nothing.
        QVERIFY(after != before);
        QTRY_VERIFY(h.isIdle());
        // Rebuilding loads the saved records afresh, so equality shows that the updated lists
        // match lists made from scratch.
        h.build();
        QCOMPARE(after, shown(h.model()));
    }

    void availablePeriodsHoldTheShownAndPresentPeriods()
    {
        ModelHarness h;
        // With no master folder no period comes from folders, and the list holds only March 2026,
        // the period of the present day.
        h.settings().setMasterDirectoryPath(std::nullopt);
        h.build();
        AppModel &model = h.model();
        QCOMPARE(model.availablePeriods(), QList<ReportPeriod>{ReportPeriod(2026, 3)});
        model.selectPeriod(ReportPeriod(2025, 12));
        // A selected period joins the list after the present one.
        QCOMPARE(model.availablePeriods(), (QList<ReportPeriod>{ReportPeriod(2026, 3), ReportPeriod(2025, 12)}));
    }

    void selectingAPeriodRescansItsFolders()
    {
        ModelHarness h;
        h.writeShot(h.monthFolder(2), QStringLiteral("februari.png"), 7);
        h.build();
        AppModel &model = h.model();
        model.setSelectedIDs({QUuid::createUuid()});
        model.setSearchText(QStringLiteral("feb"));

        // Selecting the period already shown keeps the selection and starts no scan.
        model.selectPeriod(ReportPeriod(2026, 3));
        QCOMPARE(model.selectedIDs().size(), 1);
        QVERIFY(!model.isScanning());

        // Moving to another period clears the selection, keeps the search text and scans
        // February's folder.
        model.selectPeriod(ReportPeriod(2026, 2));
        QVERIFY(model.selectedIDs().isEmpty());
        QCOMPARE(model.searchText(), QStringLiteral("feb"));
        QTRY_VERIFY(h.isIdle());
        QCOMPARE(model.records().size(), 1);
        QCOMPARE(model.records().at(0).periodKey, QStringLiteral("2026-02"));
        // The kept search "feb" finds februari.png.
        QCOMPARE(names(model.filteredRecords()), QStringList{QStringLiteral("februari.png")});
    }

    void aMonthChosenDuringAScanIsScannedAfterIt()
    {
        ModelHarness h;
        h.writeShot(h.monthFolder(3), QStringLiteral("maret.png"), 5);
        h.writeShot(h.monthFolder(2), QStringLiteral("februari.png"), 7);
        h.build();
        AppModel &model = h.model();
        model.rescan();
        QVERIFY(model.isScanning());
        model.selectPeriod(ReportPeriod(2026, 2)); // the running scan refuses a second one
        QTRY_VERIFY(h.isIdle());
        QStringList keys;
        for (const ActivityRecord &record : model.records())
            keys.append(*record.periodKey);
        // Sorted because the order between the two months is not under test.
        keys.sort();
        QCOMPARE(keys, QStringList({QStringLiteral("2026-02"), QStringLiteral("2026-03")}));
    }

    void logBlockerReadsTheFileSnapshot()
    {
        ModelHarness h;
        h.writeShot(h.monthFolder(3), QStringLiteral("03-02_Rapat Koordinasi.png"), 5);
        h.build();
        AppModel &model = h.model();
        // One record named like a renamed shot, which the update below marks as renamed with its
        // title and a confirmed date.
        model.rescan();
        QTRY_VERIFY(h.isIdle());
        QCOMPARE(model.records().size(), 1);
        const QUuid id = model.records().constFirst().id;
        model.update(id, [](ActivityRecord &record) {
            record.renameStatus = RenameStatus::renamed;
            record.activityTitle = QStringLiteral("Rapat Koordinasi");
            record.dateNeedsConfirmation = false;
        });
        const std::optional<QString> missing(QStringLiteral("File screenshot tidak ditemukan."));
        QCOMPARE(model.logBlocker(*model.record(id)), std::nullopt);
        // The file goes away behind the model's back.
        QVERIFY(QFile::remove(model.record(id)->currentFileURL.toLocalFile()));
        // Cards are drawn from what was seen; a rescan or a return to the
        // window looks again.
        QCOMPARE(model.logBlocker(*model.record(id)), std::nullopt);
        model.refreshFileSnapshot();
        // Only after refreshFileSnapshot() does the missing file block logging.
        QCOMPARE(model.logBlocker(*model.record(id)), missing);
    }

    void choosingAFolder_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("reportRoot");
        QTest::addColumn<QString>("period");
        // Folders are made under sources(). In a report folder the root is saved, the master stays
        // and no scan starts; a master named for another year reports December of that year, and
        // one named for this year or for no year reports March 2026.
        QTest::newRow("inside a report folder") << QStringLiteral("Log Aktivitas Harian Budi/Maret") << true
                                                << QStringLiteral("2026-03");
        QTest::newRow("master of another year") << QStringLiteral("arsip/2024") << false << QStringLiteral("2024-12");
        QTest::newRow("master of this year") << QStringLiteral("kerja/2026") << false << QStringLiteral("2026-03");
        QTest::newRow("master without a year") << QStringLiteral("Kerja") << false << QStringLiteral("2026-03");
    }
    void choosingAFolder()
    {
        QFETCH(QString, folder);
        QFETCH(bool, reportRoot);
        QFETCH(QString, period);
        ModelHarness h;
        h.build();
        AppModel &model = h.model();
        const QString oldMaster = h.master();
        const QString path = QDir(h.sources()).filePath(folder);
        QVERIFY(QDir().mkpath(path));

        model.setMasterDirectory(path);
        QCOMPARE(model.period().key(), period);
        if (reportRoot) {
            QCOMPARE(h.settings().lumioRootPath(), QDir(h.sources()).filePath(QStringLiteral("Log Aktivitas Harian Budi")));
            QCOMPARE(h.settings().masterDirectoryPath(), oldMaster);
            QVERIFY(model.alert());
            QCOMPARE(model.alert()->title, QStringLiteral("Folder laporan LUMIO disimpan"));
            QVERIFY(model.alert()->message.startsWith(QStringLiteral("“Log Aktivitas Harian Budi” dipakai")));
            QVERIFY(!model.isScanning());
        } else {
            QCOMPARE(h.settings().masterDirectoryPath(), path);
            QVERIFY(!h.settings().lumioRootPath());
        }
        QTRY_VERIFY(h.isIdle());
    }

    void startRunsItsSetUpOnce()
    {
        ModelHarness h;
        // lama.png has OCR text matching its content hash but no meeting context, while baru.png
        // has a context, so only lama.png needs reading.
        const QString file = h.writeShot(h.monthFolder(), QStringLiteral("lama.png"), 3);
        ActivityRecord contextMissing = sample(QStringLiteral("lama.png"), at(3, 5), QStringLiteral("2026-03"), 1);
        contextMissing.currentFileURL = QUrl::fromLocalFile(file);
        contextMissing.originalFileURL = contextMissing.currentFileURL;
        contextMissing.contentHash = QStringLiteral("abc");
        contextMissing.ocrContentHash = QStringLiteral("abc");
        contextMissing.ocrText = QStringLiteral("lama");
        ActivityRecord current = sample(QStringLiteral("baru.png"), at(3, 6), QStringLiteral("2026-03"), 2);
        current.currentFileURL = QUrl::fromLocalFile(h.writeShot(h.monthFolder(), QStringLiteral("baru.png"), 4));
        current.contentHash = QStringLiteral("def");
        current.ocrContentHash = QStringLiteral("def");
        current.ocrMeetingContext = MeetingDateContext{};
        QVERIFY(h.store().save({contextMissing, current}));
        h.build();
        AppModel &model = h.model();

        model.start();
        // A second start() must not repeat the set-up work.
        model.start(); // the window shown again
        QVERIFY(model.isStarted());
        QTRY_VERIFY(h.isIdle());
        // Exactly one read, of lama.png, proves the set-up ran once and skipped the record that
        // had a context.
        QCOMPARE(h.recognizer().readPaths, QStringList{file});
        QVERIFY(model.record(contextMissing.id)->ocrMeetingContext.has_value());
        // Filling the context leaves the record's OCR hash unchanged.
        QCOMPARE(model.record(contextMissing.id)->ocrContentHash, QStringLiteral("abc"));
        QCOMPARE(model.records().size(), 2); // the rescan knew both files
    }

    void followingTheCurrentMonth_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QDateTime>("present");
        QTest::addColumn<QString>("expected");
        // The shown period is selected first, then followCurrentMonth() gets the given present
        // time. On 3 April March stays, on 4 April April is shown, and a period other than March
        // stays whatever the date.
        QTest::newRow("3rd of April still reports March") << QStringLiteral("2026-03") << at(4, 3) << QStringLiteral("2026-03");
        QTest::newRow("4th of April moves on") << QStringLiteral("2026-03") << at(4, 4) << QStringLiteral("2026-04");
        QTest::newRow("another period stays") << QStringLiteral("2026-01") << at(4, 4) << QStringLiteral("2026-01");
    }
    void followingTheCurrentMonth()
    {
        QFETCH(QString, shown);
        QFETCH(QDateTime, present);
        QFETCH(QString, expected);
        ModelHarness h;
        h.build();
        AppModel &model = h.model();
        model.selectPeriod(*ReportPeriod::fromKey(shown));
        QTRY_VERIFY(h.isIdle());
        model.followCurrentMonth(present);
        QCOMPARE(model.period().key(), expected);
        QTRY_VERIFY(h.isIdle());
    }

    void midnightMovesTheShownPeriodOn()
    {
        ModelHarness h;
        // One second before 4 April, when the model is built.
        h.clock().set(QDateTime(QDate(2026, 4, 3), QTime(23, 59, 59)));
        h.build();
        AppModel &model = h.model();
        // On 3 April the shown period is still March.
        QCOMPARE(model.period().key(), QStringLiteral("2026-03"));
        model.start();
        QTRY_VERIFY(h.isIdle());
        h.clock().advance(2); // 4 April: the reporting month is April now
        // After start(), the model notices the date change on its own within 10 seconds.
        QTRY_COMPARE_WITH_TIMEOUT(model.period().key(), QStringLiteral("2026-04"), 10000);
        QTRY_VERIFY(h.isIdle());
    }

    void toastsReachTheFloatingPanelByIdentity()
    {
        ModelHarness h;
        h.build();
        AppModel &model = h.model();
        QSignalSpy panel(&model, &AppModel::floatingToastRequested);
        AppToast toast;
        toast.title = QStringLiteral("Tersimpan");
        model.setToast(toast);
        toast.message = QStringLiteral("pesan lain");
        // A toast that differs only in message replaces the shown one without a second panel
        // request.
        model.setToast(toast);
        QCOMPARE(panel.size(), 1);
        QCOMPARE(model.toast()->message, QStringLiteral("pesan lain"));
        model.setToast(std::nullopt);
        // Clearing the toast sends one request; clearing it again sends none.
        QCOMPARE(panel.size(), 2);
        model.setToast(std::nullopt);
        QCOMPARE(panel.size(), 2);
    }

    void statusFilterAndDayGroupIdentity()
    {
        ActivityRecord record = sample(QStringLiteral("x.png"), std::nullopt, std::nullopt, 1);
        record.renameStatus = RenameStatus::renamed;
        // A renamed record fails notRenamed but still passes all and notLogged.
        QVERIFY(!statusFilterMatches(StatusFilter::notRenamed, record));
        QVERIFY(statusFilterMatches(StatusFilter::all, record));
        QVERIFY(statusFilterMatches(StatusFilter::notLogged, record));
        QCOMPARE(DayGroup{}.id(), QStringLiteral("none"));
        // The id is seconds since the epoch and can be negative: midnight 31 December 1969 UTC
        // gives "-86400".
        QCOMPARE((DayGroup{QDateTime(QDate(1969, 12, 31), QTime(0, 0), Qt::UTC), {}}.id()), QStringLiteral("-86400"));
    }
};

LUMIO_TEST_MAIN(TestAppModel)

} // namespace AppModelTests
#include "TestAppModel.moc"
