/*
 * Holds every activity record and the state the pages show, and builds the services in the
 * constructor. A record edit goes through update(), which stamps the record and keeps the standard
 * order and the cached derived lists consistent. It queues one recordsChanged signal per
 * event-loop turn through markChanged() and hands the whole list to the record saver via
 * persist(). Saving stops for the run when loading met a file that must not be overwritten. A
 * failed save raises one alert, which is not repeated while it is shown, and notices that must not
 * hide another alert wait until it is dismissed.
 */
#include "Core/AppModel.h"

#include <algorithm>

#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QThread>

#include <QCoro/QCoroFuture>

#include "Attendance/AttendanceService.h"
#include "Core/AppAttendancePreferences.h"
#include "CalendarIntegration/CalendarService.h"
#include "Core/AppSettings.h"
#include "Core/LogFileWriter.h"
#include "Core/LogOutput.h"
#include "Core/RecordSaver.h"
#include "Google/GoogleAuth.h"
#include "Google/MasterTaskEndpoint.h"
#include "LocalLog/TADirectory.h"
#include "LocalLog/TaskCatalogStore.h"
#include "OCR/TextRecognizing.h"
#include "Persistence/ActivityStore.h"
#include "Platform/AppEnvironment.h"
#include "Platform/Clock.h"
#include "Platform/FileOps.h"
#include "Platform/ResourceLocator.h"
#include "Platform/SecretStore.h"
#include "Platform/SessionEvents.h"
#include "Recommendation/KnowledgeBase.h"
#include "Recommendation/LearnedPatternStore.h"
#include "Recommendation/RecommendationEngine.h"

// Category of the warnings below: failed saves and learned names not saved on quit.
Q_LOGGING_CATEGORY(lcModel, "lumio.core")

namespace Lumio {

AppModel::AppModel(ActivityStore &store, AppSettings &settings, TextRecognizing &recognizer,
                   std::optional<KnowledgeBase> knowledgeBase, const QDateTime &now, const ResourceLocator &resources,
                   const Clock &clock, FileOps &fileOps, std::unique_ptr<CalendarService> calendar, TrashAction trash,
                   QObject *parent)
    : QObject(parent)
    , m_period(ReportPeriod::reporting(now))
    , m_store(store)
    , m_settings(settings)
    , m_recognizer(recognizer)
    , m_clock(clock)
    , m_fileOps(fileOps)
    , m_trash(std::move(trash))
    , m_lastCurrentPeriod(ReportPeriod::reporting(now))
    , m_lastDay(now.toLocalTime().date())
{
    // 1. Services laid out with the state: the agenda and the staff directory.
    m_calendar = std::move(calendar);
    // Starts empty and is replaced only when the bundled TADirectory resource is read and parses;
    // otherwise the directory stays empty and the start goes on.
    m_taDirectory = std::make_unique<TADirectory>();
    if (const auto bytes = resources.read(QStringLiteral("TADirectory"), QStringLiteral("json"))) {
        if (auto directory = TADirectory::fromJson(*bytes))
            *m_taDirectory = std::move(directory.value());
    }

    // 2. The trash action defaults to the desktop trash.
    if (!m_trash) {
        // Captures the FileOps object by reference, so it must outlive the model; a failed move
        // hands its error back as the Result.
        m_trash = [&fileOps](const QString &path) -> Result<void> {
            const auto moved = fileOps.moveToTrash(path);
            if (!moved)
                return moved.error();
            return {};
        };
    }

    // 3. Google account over the one network access manager of the program.
    m_network = std::make_unique<QNetworkAccessManager>();
    // GoogleAuth is given *m_network; m_network is declared before m_google, so it is destroyed
    // after it.
    m_google = std::make_unique<GoogleAuth>(GoogleConfig::load(resources), SecretStore::createDefault(), *m_network,
                                            clock);
    // Without a loadable endpoint resource, m_masterEndpoint stays null.
    if (auto endpoint = MasterTaskEndpoint::load(resources))
        m_masterEndpoint = std::make_unique<MasterTaskEndpoint>(std::move(*endpoint));


    // 5.-6. Learned names and attendance live in the data folder.
    m_learnedStore = std::make_unique<LearnedPatternStore>(store.directory(), fileOps, clock);
    // The preferences wrap the same AppSettings and are made before the attendance service, which
    // is handed a reference to them.
    m_attendancePreferences = std::make_unique<AppAttendancePreferences>(settings);
    m_attendance = std::make_unique<AttendanceService>(store.directory(), *m_attendancePreferences, clock, fileOps);

    // 7.-8. The task catalog: the one saved in the data folder, else the
    // built-in one (passed over when missing or unreadable).
    std::optional<TaskCatalog> bundledCatalog;
    if (const auto bytes = resources.read(QStringLiteral("TaskCatalog"), QStringLiteral("json"))) {
        if (auto catalog = TaskCatalog::fromJson(*bytes))
            bundledCatalog = std::move(catalog).value();
    }
    m_taskCatalog = std::make_unique<TaskCatalogStore>(store.directory(), std::move(bundledCatalog), &fileOps);
    // A changed catalog drops the cached ranking tasks, so the next ranking builds them from the
    // new catalog.
    connect(m_taskCatalog.get(), &TaskCatalogStore::catalogChanged, this, [this]() { m_rankingTasks.reset(); });
    // The workbook templates and the sheet script are read on every use.
    m_resources = std::make_unique<ResourceLocator>(resources);
    // The log's files are written on a thread of their own.
    m_logDesk = std::make_unique<LogOutput::Desk>(fileOps, m_trash);
    m_logWriter = std::make_unique<LogFileWriter>();

    // 9. The recommender exists only with a dictionary.
    if (knowledgeBase)
        m_engine = std::make_unique<RecommendationEngine>(*knowledgeBase);

    // 11.
    m_learnedPatterns = m_learnedStore->patterns();

    m_saver = std::make_unique<RecordSaver>(store);
    // Every finished write, successful or failed, arrives at onSaveWritten().
    connect(m_saver.get(), &RecordSaver::written, this, &AppModel::onSaveWritten);

    m_pool.setMaxThreadCount(2);
    m_ocrPool.setMaxThreadCount(1);
    m_ocrPool.setThreadPriority(QThread::LowPriority);

    // The learned names' index, off the window thread: thousands of names
    // take tens of milliseconds.
    buildLearnedIndex();

    // 12. Records, or the load failure as state.
    auto loaded = store.load();
    // On success the list is sorted once; a list already in order is left as it was loaded.
    if (loaded) {
        m_records = std::move(loaded.value());
        clearDerivedCache();
        sortRecords();
    } else {
        const ActivityStoreError &error = loaded.error();
        // A file that is still in place (newer schema, unreadable, or damaged
        // but not moved aside) must not be overwritten during this run.
        if (error.blocksSaving())
            m_persistenceBlockedReason = error.description();
        // Set directly, without alertChanged: no one can be connected to the model while it is
        // being built.
        m_alert = AppAlert::make(QStringLiteral("Gagal memuat data"), error.description());
    }

    // 13.
    if (!m_engine) {
        // When the load failed too, this alert replaces the load-failure alert set just above.
        m_alert = AppAlert::make(
            QStringLiteral("Kamus aktivitas tidak dapat dimuat"),
            QStringLiteral("Rekomendasi nama tidak tersedia. Nama aktivitas tetap dapat diketik manual."));
    }

    // 14.
    m_showSetup = !settings.isSetUp();
}

// The order matters. The pools finish first, so no worker reads members being destroyed. Then the
// pending log files are written, and the last save is flushed.
AppModel::~AppModel()
{
    // Work in flight finishes before the state it reads goes away; the
    // coroutines waiting for it find the model gone and stop.
    m_pool.waitForDone();
    m_ocrPool.waitForDone();
    m_logWriter->flush();
    flushSaves();
}

QDateTime AppModel::now() const
{
    // Time comes from the injected Clock, so the updatedAt stamps in update() follow whatever
    // clock the model was built with.
    return m_clock.now();
}

// --- records --------------------------------------------------------------

std::optional<ActivityRecord> AppModel::record(const QUuid &id) const
{
    // The optional holds a copy, which stays valid after the list changes.
    const int index = indexOf(id);
    if (index < 0)
        return std::nullopt;
    return m_records.at(index);
}

int AppModel::indexOf(const QUuid &id) const
{
    // Linear scan by id: the first match wins, and -1 means an unknown id, which record() and
    // update() treat as nothing to do.
    for (int i = 0; i < m_records.size(); ++i) {
        if (m_records.at(i).id == id)
            return i;
    }
    return -1;
}

void AppModel::sortRecords()
{
    // Example: a record dated the 3rd comes before one dated the 5th, and any dated record comes
    // before every undated one. Two records with equal dates, or both undated, fall back to
    // createdAt.
    const auto before = [](const ActivityRecord &a, const ActivityRecord &b) {
        if (a.activityDate && b.activityDate && *a.activityDate != *b.activityDate)
            return *a.activityDate < *b.activityDate;
        if (a.activityDate && !b.activityDate)
            return true;
        if (!a.activityDate && b.activityDate)
            return false;
        return a.createdAt < b.createdAt;
    };
    // The saved list comes back in this order: a start moves no record.
    if (!std::is_sorted(m_records.cbegin(), m_records.cend(), before))
        std::stable_sort(m_records.begin(), m_records.end(), before);
    // The cache is dropped even when nothing moved.
    clearDerivedCache();
}

void AppModel::setRecords(QList<ActivityRecord> records, const QList<QUuid> &changed)
{
    // Neither sorts nor saves; both are left to the caller.
    m_records = std::move(records);
    clearDerivedCache();
    markChanged(changed);
}

void AppModel::update(const QUuid &id, const std::function<void(ActivityRecord &)> &change)
{
    const int index = indexOf(id);
    if (index < 0)
        return;
    // A copy taken before change runs, so the date, creation time and other fields can be compared
    // afterwards.
    const ActivityRecord before = m_records.at(index);
    ActivityRecord &record = m_records[index];
    change(record);
    // Stamped after change runs, so this stamp overrides any updatedAt the change set.
    record.updatedAt = Moment::fromDateTime(now());
    if (record.activityDate != before.activityDate || record.createdAt != before.createdAt)
        sortRecords(); // the order may change: every derived list goes
    else
        refreshDerived(before, record);
    // The signal is only queued here; persist() then hands the whole list to the saver.
    markChanged({id});
    persist();
}

void AppModel::refreshDerived(const ActivityRecord &before, const ActivityRecord &after)
{
    // The record keeps its place in the list and its day; the lists read it
    // where it stands.
    if (after.periodKey != before.periodKey) {
        // A record moved to another period leaves or joins the period's list and its day counts.
        m_derived.periodRecords.reset();
        m_derived.dailyCounts.reset();
    }
    // The filtered list and the day groups are dropped on every update, whatever field changed.
    clearFilterCache();
    // The task ranking learns from recorded titles and their tasks.
    if (after.logTask != before.logTask || after.activityTitle != before.activityTitle)
        m_derived.rankingRecords.reset();
    // Only a title index that is already built is moved in place; an absent one stays absent.
    if (m_derived.titleIndex && (after.periodKey != before.periodKey || after.activityTitle != before.activityTitle
                                 || after.renameStatus != before.renameStatus))
        moveInTitleIndex(after.id, titleIndexEntry(before), titleIndexEntry(after));
}

quint64 AppModel::persist()
{
    // While saving is blocked, nothing is saved and 0 is returned, the number that waitForSave()
    // treats as nothing to wait for.
    if (m_persistenceBlockedReason)
        return 0;
    return m_saver->save(m_records);
}

bool AppModel::isSaveIdle() const
{
    return m_saver->isIdle();
}

void AppModel::flushSaves()
{
    m_saver->flush();
}

void AppModel::prepareToQuit()
{
    // The queues are emptied before the cancel, so the cancelled reads leave nothing waiting
    // behind them.
    m_quitting = true;
    m_ocrQueue.clear();
    m_ocrAgain.clear();
    m_recognizer.cancelAll();
    m_logWriter->flush();
    flushSaves();
    // Names learned from the month folders since their last write.
    if (m_learnedStore->hasUnsavedChanges()) {
        // A failure here is only logged; quitting goes on.
        if (auto saved = m_learnedStore->flush(); !saved)
            qCWarning(lcModel) << "learned names not saved on quit:" << saved.error().detail;
    }
}

void AppModel::onSaveWritten(quint64 generation, const Result<void> &result)
{
    // Only the outcome matters here; which save it was is not looked at.
    Q_UNUSED(generation)
    if (result)
        return;
    qCWarning(lcModel) << "saving the records failed:" << result.error().detail;
    // One failure alert at a time: while it is shown, later failures (every
    // change tries again) do not pile up new ones.
    if (m_alert && m_saveFailureAlertID && m_alert->id == *m_saveFailureAlertID)
        return;
    const AppAlert failure = AppAlert::make(QStringLiteral("Gagal menyimpan data"), result.error().message);
    // setAlert() runs first, because it forgets the save-failure id for any new alert; the id is
    // recorded after it. Example: a second failure while this alert shows returns early above.
    // After dismissal the id is cleared, and the next failure alerts again.
    setAlert(failure);
    m_saveFailureAlertID = failure.id;
}

QCoro::Task<> AppModel::waitForSave(quint64 generation)
{
    // 0 comes from a blocked persist(): no save was queued.
    if (generation == 0)
        co_return;
    QFuture<Result<void>> written = m_saver->whenWritten(generation);
    co_await written;
}

void AppModel::markChanged(const QList<QUuid> &ids)
{
    // Ids gather without duplicates, in first-seen order: updates of a, b and a again in one turn
    // give one signal with [a, b].
    for (const QUuid &id : ids) {
        if (!m_pendingChanged.contains(id))
            m_pendingChanged.append(id);
    }
    if (m_changeFlushQueued)
        return;
    // Only the first change of a turn queues the flush.
    m_changeFlushQueued = true;
    QMetaObject::invokeMethod(this, &AppModel::flushChanged, Qt::QueuedConnection);
}

void AppModel::flushChanged()
{
    // Cleared before emitting, so a change made by a receiver queues a new flush instead of being
    // lost.
    m_changeFlushQueued = false;
    const QList<QUuid> ids = std::exchange(m_pendingChanged, {});
    Q_EMIT recordsChanged(ids);
}

void AppModel::clearDerivedCache()
{
    // Resets every cached list, the title index and the ranking records at once.
    m_derived = DerivedCache{};
}

void AppModel::clearFilterCache()
{
    m_derived.filteredRecords.reset();
    m_derived.dayGroups.reset();
}

// --- published state ------------------------------------------------------

void AppModel::setSelectedIDs(const QSet<QUuid> &ids)
{
    // Only a different set emits.
    if (ids == m_selectedIDs)
        return;
    m_selectedIDs = ids;
    Q_EMIT selectedIDsChanged();
}

void AppModel::setStatusFilter(StatusFilter filter)
{
    // The filter setters drop the filtered lists and emit even when the value is unchanged.
    m_statusFilter = filter;
    clearFilterCache();
    Q_EMIT filtersChanged();
}

void AppModel::setProjectFilter(const std::optional<QString> &project)
{
    m_projectFilter = project;
    clearFilterCache();
    Q_EMIT filtersChanged();
}

void AppModel::setSearchText(const QString &text)
{
    m_searchText = text;
    clearFilterCache();
    Q_EMIT filtersChanged();
}

void AppModel::setDayFilter(const std::optional<QDateTime> &day)
{
    m_dayFilter = day;
    clearFilterCache();
    Q_EMIT filtersChanged();
}

void AppModel::setPeriod(const ReportPeriod &period)
{
    // A new period invalidates every derived list, not only the filtered ones.
    m_period = period;
    clearDerivedCache();
    Q_EMIT periodChanged();
}

void AppModel::setImportProgress(const std::optional<ImportProgress> &progress)
{
    if (progress == m_importProgress)
        return;
    m_importProgress = progress;
    Q_EMIT importProgressChanged();
}

void AppModel::setIsScanning(bool scanning)
{
    if (scanning == m_isScanning)
        return;
    m_isScanning = scanning;
    Q_EMIT isScanningChanged();
}

void AppModel::setOcrInProgress(const QUuid &id, bool inProgress)
{
    // Emits even when the set did not change, such as when removing an id that was not there.
    if (inProgress)
        m_ocrInProgress.insert(id);
    else
        m_ocrInProgress.remove(id);
    Q_EMIT ocrInProgressChanged();
}

void AppModel::setAlert(const std::optional<AppAlert> &alert)
{
    // Any other alert, or a dismissal, forgets the save-failure id, so a later failure raises a
    // new alert.
    if (!alert || alert->id != m_saveFailureAlertID)
        m_saveFailureAlertID.reset();
    m_alert = alert;
    Q_EMIT alertChanged();
}

void AppModel::announceSetAsideSettings(const QString &copyPath)
{
    announceAfterAlert(AppAlert::make(QStringLiteral("Pengaturan tidak dapat dibaca"),
                                      QStringLiteral("File pengaturan tidak dapat dibaca, jadi pengaturan dimulai dari "
                                                     "awal. Salinan file lama disimpan di %1.")
                                          .arg(copyPath)));
}

void AppModel::announceUnreadableSettings(const QString &path, const QString &reason)
{
    announceAfterAlert(AppAlert::make(QStringLiteral("Pengaturan tidak dapat dibaca"),
                                      reason
                                          + QStringLiteral(" Pengaturan bawaan dipakai dan perubahan tidak disimpan, "
                                                           "agar file itu tidak tertimpa. Perbaiki %1, lalu buka ulang "
                                                           "aplikasi.")
                                                .arg(path)));
}

void AppModel::announceAfterAlert(const AppAlert &notice)
{
    // With no alert showing, the notice appears at once.
    if (!m_alert) {
        setAlert(notice);
        return;
    }
    // Held in a shared pointer so the lambda can disconnect its own connection; the lambda's copy
    // keeps the pointer alive.
    auto waiting = std::make_shared<QMetaObject::Connection>();
    *waiting = connect(this, &AppModel::alertChanged, this, [this, notice, waiting]() {
        // Several waiting notices each see the alert set by the first one shown and keep waiting,
        // so they appear one per dismissal.
        if (m_alert)
            return;
        disconnect(*waiting);
        setAlert(notice);
    });
}

void AppModel::setShowImporter(bool show)
{
    // Asking again while it is open is not a toggle.
    m_showImporter = show;
    Q_EMIT showImporterChanged();
}

void AppModel::setShowSetup(bool show)
{
    m_showSetup = show;
    Q_EMIT showSetupChanged();
}

void AppModel::setPage(AppPage page)
{
    if (page == m_page)
        return;
    m_page = page;
    Q_EMIT pageChanged();
}

void AppModel::setDetailRecordID(const std::optional<QUuid> &id)
{
    if (id == m_detailRecordID)
        return;
    m_detailRecordID = id;
    Q_EMIT detailRecordIDChanged();
}

void AppModel::setRenameDrafts(const QHash<QUuid, RenameDraft> &drafts)
{
    m_renameDrafts = drafts;
    Q_EMIT renameStateChanged();
}

void AppModel::setRenameFocusID(const std::optional<QUuid> &id)
{
    m_renameFocusID = id;
    Q_EMIT renameStateChanged();
}

void AppModel::setRenamePopupID(const std::optional<QUuid> &id)
{
    m_renamePopupID = id;
    Q_EMIT renameStateChanged();
}

void AppModel::setLogTaskDrafts(const QHash<QUuid, QString> &drafts)
{
    m_logTaskDrafts = drafts;
    Q_EMIT logTaskDraftsChanged();
}

void AppModel::setToast(const std::optional<AppToast> &toast)
{
    // The same identity means both absent, or both present with equal ids. Example: a toast
    // replaced by one with the same id but new text emits only toastChanged. A new id, or a toast
    // appearing or vanishing, also asks the floating panel.
    const bool sameIdentity = (!toast && !m_toast) || (toast && m_toast && toast->id == m_toast->id);
    m_toast = toast;
    Q_EMIT toastChanged();
    if (!sameIdentity)
        Q_EMIT floatingToastRequested(m_toast);
}

} // namespace Lumio
