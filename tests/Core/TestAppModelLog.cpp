#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include "Core/AppModel.h"
#include "Core/AppSettings.h"
#include "Core/ModelHarness.h"
#include "LocalLog/TaskCatalogStore.h"
#include "Persistence/ActivityStore.h"
#include "Platform/KeyValueStore.h"
#include "Support/TestFiles.h"

using namespace Lumio;
using namespace Lumio::Test;

namespace {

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

class TestAppModelLog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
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

    void logProfileFollowsTheSettingsAfterABurst()
    {
        ModelHarness h;
        h.settings().setProfileName(QStringLiteral("Rina"));
        h.build();
        AppModel &model = h.model();
        QCOMPARE(model.syncedLogProfile(), std::nullopt);

        model.startLogProfileSync();
        model.startLogProfileSync(); // a second start replaces the first watch
        QVERIFY(model.isLogProfileSyncRunning());
        QCOMPARE(model.syncedLogProfile()->name, QStringLiteral("Rina"));

        h.settings().setProfileName(QStringLiteral("Rina A"));
        h.settings().setProfileName(QStringLiteral("Rina Ayu"));
        QCOMPARE(model.syncedLogProfile()->name, QStringLiteral("Rina")); // still waiting for quiet
        QTRY_COMPARE(model.syncedLogProfile()->name, QStringLiteral("Rina Ayu"));
        QCOMPARE(*model.syncedLogProfile(), h.settings().logProfile());

        // Without a master folder nothing is written, but the new profile
        // still becomes the one the logs are in line with.
        h.settings().setMasterDirectoryPath(std::nullopt);
        h.settings().setProfilePlatform(QStringLiteral("Literasi Digital"));
        QTRY_COMPARE(model.syncedLogProfile()->platform, QStringLiteral("Literasi Digital"));
    }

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
        QCOMPARE(h.settings().lumioRootPath(), std::optional(QDir::cleanPath(reportRoot)));
        QCOMPARE(h.settings().masterDirectoryPath(), std::optional(QDir::cleanPath(h.master())));
        QVERIFY(model.toast());
        QCOMPARE(model.toast()->title, QStringLiteral("Folder laporan LUMIO disimpan"));
        QCOMPARE(model.toast()->message,
                 QStringLiteral("Folder Google Drive dipakai sebagai folder laporan LUMIO; Folder Induk kembali ke ")
                     + QFileInfo(h.master()).fileName() + QStringLiteral("."));
        QCOMPARE(model.toast()->kind, AppToast::Kind::info);
        QCOMPARE(model.toast()->duration, 10.0);

        // Once outside the report tree, a later start leaves it alone.
        model.setToast(std::nullopt);
        model.migrateLumioFolderSetting();
        QCOMPARE(h.settings().masterDirectoryPath(), std::optional(QDir::cleanPath(h.master())));
        QCOMPARE(model.toast(), std::nullopt);
    }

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
};

QTEST_MAIN(TestAppModelLog)
#include "TestAppModelLog.moc"
