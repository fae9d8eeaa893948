#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QPromise>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>
#include <QUuid>

#include <QCoro/QCoroTask>

#include "Core/AppTypes.h"
#include "LocalLog/LogRow.h"
#include "LocalLog/TaskCatalog.h"
#include "Utils/Result.h"
#include "Models/ActivityRecord.h"
#include "Models/ReportPeriod.h"
#include "OCR/ScreenshotContentWarning.h"
#include "Recommendation/ActivityEvidence.h"
#include "Recommendation/ActivityRecommendation.h"
#include "Recommendation/LanguageModel.h"
#include "Recommendation/LearnedPattern.h"
#include "Recommendation/RecommendationResult.h"
#include "Renaming/RenameError.h"

class QNetworkAccessManager;

namespace Lumio {

class ActivityStore;
class AppSettings;
class AppAttendancePreferences;
class AttendanceService;
class CalendarService;
class Clock;
class FileOps;
class GoogleAPI;
class GoogleAuth;
struct GoogleError;
class LearnedPatternStore;
class LogFileWriter;
class RecommendationEngine;
class RecordSaver;
class ResourceLocator;
class SessionEvents;
class TextRecognizing;
struct KnowledgeBase;
struct TADirectory;
namespace LogOutput {
class Desk;
struct EvidenceJob;
struct EvidenceResult;
struct ExportJob;
struct ExportResult;
struct ReportFolder;
} // namespace LogOutput

// The program's one central object: every activity record, the state the
// pages show, and the services reached through it. Lives on the main thread;
// every member is read and written there. Slow work (hashing, image work,
// text recognition, writing the record file) runs on worker threads and is
// awaited by coroutines that look their records up again by id afterwards.
class AppModel : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppModel)
    Q_PROPERTY(bool isScanning READ isScanning NOTIFY isScanningChanged)
    Q_PROPERTY(bool isExportingDiagnostics READ isExportingDiagnostics NOTIFY diagnosticsExportChanged)
    Q_PROPERTY(bool isImporting READ isImporting NOTIFY importProgressChanged)
    Q_PROPERTY(bool showImporter READ showImporter WRITE setShowImporter NOTIFY showImporterChanged)
    Q_PROPERTY(bool showSetup READ showSetup WRITE setShowSetup NOTIFY showSetupChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY filtersChanged)
    Q_PROPERTY(QString periodKey READ periodKey NOTIFY periodChanged)
    Q_PROPERTY(QString persistenceBlockedReason READ persistenceBlockedReasonText NOTIFY persistenceBlockedReasonChanged)

public:
    // Moves a file to the desktop trash; may fail.
    using TrashAction = std::function<Result<void>(const QString &path)>;

    static constexpr qint64 importTargetBytes = 600000;
    static constexpr qint64 importFallbackBytes = 950000;
    static constexpr int candidateLimit = 3;
    static constexpr int searchLimit = 8;

    // Builds every service, loads the records and turns failures into state
    // (alerts, blocked saving); cannot fail. now fixes the starting period.
    // calendar is the agenda service the model owns; resources gives the
    // staff directory and the account configuration.
    AppModel(ActivityStore &store, AppSettings &settings, TextRecognizing &recognizer,
             std::optional<KnowledgeBase> knowledgeBase, const QDateTime &now, const ResourceLocator &resources,
             const Clock &clock, FileOps &fileOps, std::unique_ptr<CalendarService> calendar, TrashAction trash = {},
             QObject *parent = nullptr);
    ~AppModel() override;

    // --- records --------------------------------------------------------
    const QList<ActivityRecord> &records() const { return m_records; }
    std::optional<ActivityRecord> record(const QUuid &id) const;
    // Puts the records in the standard order: dated ones first by date, then
    // by creation time; stable.
    void sortRecords();
    // The one way to change a stored record: applies change, stamps
    // updatedAt, re-sorts and saves. Does nothing for an unknown id.
    void update(const QUuid &id, const std::function<void(ActivityRecord &)> &change);
    // Saves the whole list unless saving is blocked; a failure shows the
    // alert "Gagal menyimpan data". Returns the save's number (0: none).
    quint64 persist();
    // Blocks until the last save is on disk (quitting).
    void flushSaves();
    // Quitting: the recognition queue stops, the reads under way are
    // cancelled (their records keep what they had), and the log's files and
    // the last save are written before this returns.
    void prepareToQuit();
    // No save is waiting or being written.
    bool isSaveIdle() const;

    // --- published state ------------------------------------------------
    const QSet<QUuid> &selectedIDs() const { return m_selectedIDs; }
    void setSelectedIDs(const QSet<QUuid> &ids);
    StatusFilter statusFilter() const { return m_statusFilter; }
    void setStatusFilter(StatusFilter filter);
    const std::optional<QString> &projectFilter() const { return m_projectFilter; }
    void setProjectFilter(const std::optional<QString> &project);
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    const std::optional<QDateTime> &dayFilter() const { return m_dayFilter; }
    void setDayFilter(const std::optional<QDateTime> &day);
    const ReportPeriod &period() const { return m_period; }
    QString periodKey() const { return m_period.key(); }
    const std::optional<ImportProgress> &importProgress() const { return m_importProgress; }
    bool isImporting() const { return m_importProgress.has_value(); }
    bool isScanning() const { return m_isScanning; }
    const QSet<QUuid> &ocrInProgress() const { return m_ocrInProgress; }
    const QList<LearnedPattern> &learnedPatterns() const { return m_learnedPatterns; }
    const std::optional<AppAlert> &alert() const { return m_alert; }
    void setAlert(const std::optional<AppAlert> &alert);
    bool showImporter() const { return m_showImporter; }
    void setShowImporter(bool show);
    bool showSetup() const { return m_showSetup; }
    void setShowSetup(bool show);
    const std::optional<QString> &persistenceBlockedReason() const { return m_persistenceBlockedReason; }
    QString persistenceBlockedReasonText() const { return m_persistenceBlockedReason.value_or(QString()); }
    AppPage page() const { return m_page; }
    void setPage(AppPage page);
    const Clock &clock() const { return m_clock; }
    const std::optional<AppToast> &toast() const { return m_toast; }
    // Hands a new toast (by identity) to the floating panel.
    void setToast(const std::optional<AppToast> &toast);
    const std::optional<QUuid> &detailRecordID() const { return m_detailRecordID; }
    void setDetailRecordID(const std::optional<QUuid> &id);

    // State owned by the rename workspace, the report sync, the activity log
    // and the on-device namer; the model only holds it for them.
    const QHash<QUuid, RenameDraft> &renameDrafts() const { return m_renameDrafts; }
    void setRenameDrafts(const QHash<QUuid, RenameDraft> &drafts);
    const std::optional<QUuid> &renameFocusID() const { return m_renameFocusID; }
    void setRenameFocusID(const std::optional<QUuid> &id);
    const std::optional<QUuid> &renamePopupID() const { return m_renamePopupID; }
    void setRenamePopupID(const std::optional<QUuid> &id);
    const QSet<QString> &googleSyncing() const { return m_googleSyncing; }
    const QHash<QString, QString> &googleStatus() const { return m_googleStatus; }
    const QHash<QUuid, QString> &logTaskDrafts() const { return m_logTaskDrafts; }
    void setLogTaskDrafts(const QHash<QUuid, QString> &drafts);
    const QSet<QUuid> &aiInProgress() const { return m_aiInProgress; }
    const std::optional<LearningProgress> &historyLearning() const { return m_historyLearning; }

    // --- services ---------------------------------------------------------
    AppSettings &settings() const { return m_settings; }
    CalendarService &calendar() const { return *m_calendar; }
    AttendanceService &attendance() const { return *m_attendance; }
    GoogleAuth &google() const { return *m_google; }
    const TADirectory &taDirectory() const { return *m_taDirectory; }
    RecommendationEngine *engine() const { return m_engine.get(); }
    ActivityStore &store() const { return m_store; }

    // --- derived lists of the shown period -----------------------------------
    // Rows of records(), made again when records are added, removed or
    // re-ordered, or when the period or a filter changes.
    const RecordList &periodRecords();
    const RecordList &filteredRecords();
    RecordList computeFilteredRecords();
    const QList<DayGroup> &dayGroups();
    qint64 dailyCount(const QDateTime &day);
    std::optional<TargetProgress> targetProgress(const QDateTime &today, bool wholeMonth);
    QList<ReportPeriod> availablePeriods();
    QStringList periodFolders();

    // --- intake ---------------------------------------------------------------
    // Takes chosen or dropped files and folders (local paths) into the shown
    // period's month folder; returns before any file is processed. While an
    // import runs, a new one is refused with a notice.
    void importItems(const QStringList &paths);
    // Brings the records in line with the shown period's month folders.
    QCoro::Task<> rescan();

    // --- text recognition -------------------------------------------------------
    // Queues records to be read; as many are read at once as the recogniser
    // has engines, and each result is stored on this thread as it comes.
    void scheduleOCR(const QList<QUuid> &ids);
    // A recognition worker runs.
    bool isRecognizing() const { return m_ocrRunning; }
    // The record waits in the recognition queue (not yet taken up).
    bool isOCRWaiting(const QUuid &id) const { return m_ocrQueue.contains(id); }
    void rereadText(const QUuid &id);
    // The file to read: the untouched source while it still has the imported
    // content, else the record's own file.
    static QString ocrSourceURL(const ActivityRecord &record);

    // --- name candidates --------------------------------------------------------
    static std::optional<QString> namingMonth(const ActivityRecord &record);
    QSet<QString> usedTitles(const ActivityRecord &record);
    std::optional<RecommendationResult> recommendations(const ActivityRecord &record);
    QList<ActivityRecommendation> calendarCandidates(const ActivityRecord &record, const QSet<ActivityEvidence> &evidence);
    static QList<ActivityRecommendation> uniqueCandidates(const QList<ActivityRecommendation> &candidates,
                                                          const QSet<QString> &used);
    QList<ActivityRecommendation> searchDictionary(const QString &query);
    std::optional<QDateTime> captureTime(const ActivityRecord &record);
    // Queues the records that need on-device names (see below).
    void scheduleAISuggestions(const QList<QUuid> &ids);

    // --- periods and folders --------------------------------------------------------
    void selectPeriod(const ReportPeriod &period);
    void setMasterDirectory(const QString &folder);

    // --- start-up ---------------------------------------------------------------------
    // Brings the model to life once: first rescan and recognition, and the
    // observers of activation, wake and day change. Later calls do nothing.
    void start();
    bool isStarted() const { return m_started; }
    void followCurrentMonth(const QDateTime &now);


    // --- naming, renaming, drafts, Trash and diagnostics ---------------------------
    // The preview of an applicable rename draft.
    struct RenameChange
    {
        QString newFilename;
        bool numberAdded = false; // the planned name is held by another file

        friend bool operator==(const RenameChange &, const RenameChange &) = default;
    };
    // Shows a file selected in the file manager.
    using RevealAction = std::function<void(const QString &path)>;

    std::optional<ActivityRecord> recordUsingTitle(const QString &title, const ActivityRecord &record);
    std::optional<ScreenshotContentWarning> duplicateNameWarning(const ActivityRecord &record,
                                                                 const std::optional<QString> &title = std::nullopt);
    QList<ScreenshotContentWarning> contentWarnings(const ActivityRecord &record,
                                                    const std::optional<QDateTime> &date = std::nullopt);

    std::optional<QUrl> plannedRenameURL(const ActivityRecord &record, const QString &title) const;
    Result<QUrl, RenameError> rename(const QUuid &id, const QString &title, const std::optional<QString> &projectCategory,
                                     const std::optional<ActivityRecommendation> &recommendation);
    void confirmDate(const QUuid &id, const QDateTime &date);
    int learnFromExistingNames();
    QCoro::Task<int> learnFromAllMonthFolders();

    RenameDraft draft(const ActivityRecord &record) const;
    void setDraftTitle(const ActivityRecord &record, const QString &title);
    // A day past the end of the month is clamped to the month's last day.
    void setDraftDay(const ActivityRecord &record, int day);
    void chooseRecommendation(const ActivityRecord &record, const ActivityRecommendation &recommendation);
    std::optional<RenameChange> renameChange(const ActivityRecord &record) const;
    std::optional<QString> applyRenameDraft(const QUuid &id);
    // Ranked names for a title being typed (at least two characters).
    QList<ActivityRecommendation> nameSuggestions(const ActivityRecord &record, const QString &typed, int limit);

    void moveToTrash(const QUuid &id);
    void removeFromList(const QUuid &id);

    // Tells, in the window's alert, that the settings file could not be read,
    // that the settings start afresh and where the old file's copy is; after
    // the alert already waiting, when there is one.
    void announceSetAsideSettings(const QString &copyPath);
    // The same for a settings file that is there but cannot be read (a
    // dangling link, no permission): the settings start afresh and nothing is
    // saved over the file at path; reason says why it could not be read.
    void announceUnreadableSettings(const QString &path, const QString &reason);

    QString diagnosticsInfo() const;
    // Writes the diagnostics archive on a worker thread, reveals it and says
    // so in a toast, or shows why it failed. While one is written, another
    // request does nothing.
    QCoro::Task<> exportDiagnostics();
    bool isExportingDiagnostics() const { return m_exportingDiagnostics; }
    void setRevealAction(RevealAction reveal) { m_reveal = std::move(reveal); }

private:
    void dropRecord(const QUuid &id);
    // Shows notice now, or once the alert already waiting is dismissed.
    void announceAfterAlert(const AppAlert &notice);
    void setExportingDiagnostics(bool exporting);
    RevealAction m_reveal;
    bool m_exportingDiagnostics = false;

Q_SIGNALS:
    // Records were added or changed; the list may also have been re-ordered.
    // Several changes in one turn of the event loop arrive as one signal.
    void recordsChanged(const QList<QUuid> &ids);
    void selectedIDsChanged();
    void filtersChanged();
    void periodChanged();
    void importProgressChanged();
    void isScanningChanged();
    void diagnosticsExportChanged();
    void ocrInProgressChanged();
    void learnedPatternsChanged();
    void alertChanged();
    void showImporterChanged();
    void showSetupChanged();
    void persistenceBlockedReasonChanged();
    void pageChanged();
    void toastChanged();
    void detailRecordIDChanged();
    void renameStateChanged();
    void googleStateChanged();
    void logTaskDraftsChanged();
    void aiStateChanged();
    // The local day turned (midnight passed while running, or noticed on
    // waking and on activation): whatever shows "today" shows it anew.
    void dayChanged();
    // The floating toast panel is to show this toast (or hide when absent).
    void floatingToastRequested(const std::optional<Lumio::AppToast> &toast);
    // An import run has ended (its records are sorted and saved).
    void importFinished();
    // A rescan has ended.
    void rescanFinished();
    // The recognition queue has drained.
    void ocrQueueDrained();

private:
    struct DerivedCache
    {
        std::optional<RecordList> periodRecords;
        std::optional<QHash<qint64, qint64>> dailyCounts;
        std::optional<RecordList> filteredRecords;
        std::optional<QList<DayGroup>> dayGroups;
        std::optional<QHash<QString, QHash<QString, QList<QUuid>>>> titleIndex;
        // The recorded titles the task ranking learns from.
        std::shared_ptr<const struct RankingRecords> rankingRecords;
    };
    // Whether each asked-about file was there, as last seen: looked at again
    // after a rescan, a move to the Trash and when the window comes back to
    // the front. Imports and renames bring new paths, seen afresh.
    QHash<QString, bool> m_fileSeen;

    struct ImportRun
    {
        QString master;
        QString monthFolder;
        ReportPeriod period;
        QStringList files;
        qsizetype unsupported = 0;
        QSet<QString> known;
    };

    void setRecords(QList<ActivityRecord> records, const QList<QUuid> &changed);
    void markChanged(const QList<QUuid> &ids);
    void flushChanged();
    void clearDerivedCache();
    void clearFilterCache();
    void setPeriod(const ReportPeriod &period);
    void setImportProgress(const std::optional<ImportProgress> &progress);
    void setIsScanning(bool scanning);
    void setOcrInProgress(const QUuid &id, bool inProgress);
    int indexOf(const QUuid &id) const;
    QDateTime now() const;
    QString saveFailureMessage() const;
    void onSaveWritten(quint64 generation, const Result<void> &result);
    const QHash<QString, QHash<QString, QList<QUuid>>> &titleIndex();
    // Where a record stands in the title index: naming month and title key.
    struct TitleIndexEntry
    {
        QString month;
        QString key;
        friend bool operator==(const TitleIndexEntry &, const TitleIndexEntry &) = default;
    };
    static std::optional<TitleIndexEntry> titleIndexEntry(const ActivityRecord &record);
    void moveInTitleIndex(const QUuid &id, const std::optional<TitleIndexEntry> &from,
                          const std::optional<TitleIndexEntry> &to);
    // The derived lists after an update that left the record's place and day.
    void refreshDerived(const ActivityRecord &before, const ActivityRecord &after);
    // Stores where the record's evidence copy lies, in the record (the lists
    // made from it read it there). The copy's place takes no part in what is listed,
    // filtered, grouped or shown, so nothing is made again and no change is
    // announced: the log rows read it when the month is written.
    void storeEvidence(int index, const std::optional<QString> &path, const std::optional<bool> &created);

    QCoro::Task<> runImport(ImportRun run);
    QCoro::Task<> runOCRQueue();
    // The recommender's index of the learned names as loaded, built on a
    // worker and handed to it here: the first recommendations after the
    // start do not build it on the window thread.
    QCoro::Task<> buildLearnedIndex();
    QCoro::Task<> waitForSave(quint64 generation);
    void onActivated();
    void onDayMayHaveChanged();
    void scheduleMidnightTimer();

    // Published state.
    QList<ActivityRecord> m_records;
    QSet<QUuid> m_selectedIDs;
    StatusFilter m_statusFilter = StatusFilter::all;
    std::optional<QString> m_projectFilter;
    QString m_searchText;
    ReportPeriod m_period;
    std::optional<ImportProgress> m_importProgress;
    bool m_isScanning = false;
    QSet<QUuid> m_ocrInProgress;
    QList<LearnedPattern> m_learnedPatterns;
    std::optional<AppAlert> m_alert;
    bool m_showImporter = false;
    bool m_showSetup = false;
    std::optional<QString> m_persistenceBlockedReason;
    AppPage m_page = AppPage::dashboard;
    std::optional<QUuid> m_detailRecordID;
    std::optional<QDateTime> m_dayFilter;
    std::optional<AppToast> m_toast;
    QHash<QUuid, RenameDraft> m_renameDrafts;
    std::optional<QUuid> m_renameFocusID;
    std::optional<QUuid> m_renamePopupID;
    QSet<QString> m_googleSyncing;
    QHash<QString, QString> m_googleStatus;
    QHash<QUuid, QString> m_logTaskDrafts;
    QSet<QUuid> m_aiInProgress;
    std::optional<LearningProgress> m_historyLearning;

    // Services and working state.
    ActivityStore &m_store;
    AppSettings &m_settings;
    TextRecognizing &m_recognizer;
    const Clock &m_clock;
    FileOps &m_fileOps;
    TrashAction m_trash;
    std::unique_ptr<CalendarService> m_calendar;
    std::unique_ptr<TADirectory> m_taDirectory;
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::unique_ptr<GoogleAuth> m_google;
    std::unique_ptr<LearnedPatternStore> m_learnedStore;
    std::unique_ptr<AppAttendancePreferences> m_attendancePreferences;
    std::unique_ptr<AttendanceService> m_attendance;
    std::unique_ptr<RecommendationEngine> m_engine;
    std::unique_ptr<RecordSaver> m_saver;
    QList<QUuid> m_ocrQueue;
    bool m_ocrRunning = false;
    int m_ocrWorkers = 0;
    // Asked for again while being read: queued once that read is stored.
    QSet<QUuid> m_ocrAgain;
    bool m_quitting = false;
    QHash<QString, RecommendationResult> m_recommendationCache;
    QHash<QString, std::optional<QDateTime>> m_captureTimeCache;
    QHash<QString, QList<ScreenshotContentWarning>> m_contentWarningCache;
    QHash<QString, qint64> m_googleRetries;
    QSet<QString> m_googleSyncAgain;
    QList<QUuid> m_aiQueue;
    bool m_aiRunning = false;
    DerivedCache m_derived;
    ReportPeriod m_lastCurrentPeriod;
    QDate m_lastDay;
    QList<QUuid> m_pendingChanged;
    bool m_changeFlushQueued = false;
    // Id of the alert that reports a failed save, while it is shown.
    std::optional<QUuid> m_saveFailureAlertID;
    // Finished when the running import ends; a rescan waits on it.
    std::unique_ptr<QPromise<void>> m_importDone;
    QFuture<void> m_importDoneFuture;
    QThreadPool m_pool;     // analysis, copies and compression (user-initiated)
    QThreadPool m_ocrPool;  // choice of the file to read (utility)

    // Start-up.
    bool m_started = false;
    std::unique_ptr<SessionEvents> m_sessionEvents;
    QTimer m_midnightTimer;
    QTimer m_catalogTimer;

    // --- task catalog, activity-log settings and appearance ------------------------
public:
    class TaskCatalogStore &taskCatalog() const;
    // The profile the written logs were last brought in line with; absent
    // until startLogProfileSync() runs.
    const std::optional<LogProfile> &syncedLogProfile() const { return m_syncedLogProfile; }
    bool isLogProfileSyncRunning() const { return static_cast<bool>(m_logProfileSync); }
    // Watches the settings and, 400 ms after the last of a burst of changes,
    // applies a changed log profile. A second call replaces the first watch.
    void startLogProfileSync();
    void applyLogProfileChange();
    // A master folder chosen inside the report-folder tree on the synced
    // drive goes back to where the records' month folders are.
    void migrateLumioFolderSetting();
    // Workbooks still lying in the master folder under the old file names
    // are written again where they belong now.
    void migrateLegacyLogFiles();
    // The appearance the window is to take; recorded by start().
    AppearanceMode appearanceMode() const { return m_appearanceMode; }

Q_SIGNALS:
    void appearanceModeChanged(Lumio::AppearanceMode mode);

public:
    // --- activity log: rows, recording, export, evidence, report folders --------
    // Opens an address (web page or local file) in its default application.
    using OpenAction = std::function<void(const QUrl &url)>;
    // Puts text on the clipboard.
    using ClipboardAction = std::function<void(const QString &text)>;
    void setOpenAction(OpenAction open) { m_open = std::move(open); }
    // Opens url through the open action, else in its default application.
    void openURL(const QUrl &url);
    void setClipboardAction(ClipboardAction clipboard) { m_clipboard = std::move(clipboard); }

    // The period's recorded records in log order: by activity date, then by
    // logged time, else list order. A stored period key wins over the date.
    QList<ActivityRecord> logRecords(const ReportPeriod &period) const;
    // How many records logRecords(period) holds, without making the list.
    qsizetype logRecordCount(const ReportPeriod &period) const;
    // The record's log line; nothing without a task, a date or a title.
    // logFile takes no part in the row.
    std::optional<LogRow> logRow(const ActivityRecord &record,
                                 const std::optional<QString> &logFile = std::nullopt) const;
    // The same without the evidence link, which looks at the files.
    std::optional<LogRow> unlinkedLogRow(const ActivityRecord &record) const;
    // Why the record cannot be recorded yet, or nothing.
    std::optional<QString> logBlocker(const ActivityRecord &record);
    // Whether the file is there, as last seen (see m_fileSeen).
    bool fileSeen(const QString &path);
    // Forgets what was seen of the files.
    void refreshFileSnapshot() { m_fileSeen.clear(); }
    RecordList readyToLog(const RecordList &records);
    std::optional<ReportPeriod> logPeriod(const QUuid &id) const;
    std::optional<PlanTask> chosenLogTask(const ActivityRecord &record) const;
    // The evidence column's link for a file: a file link, the Drive item's
    // address or a Drive search for its name, by the evidence link mode.
    QString evidenceLink(const QString &file) const;
    static QString driveSearchLink(const QString &filename);

    struct TaskGroup
    {
        QString title;
        QList<PlanTask> tasks;
        friend bool operator==(const TaskGroup &, const TaskGroup &) = default;
    };
    struct RankedTask
    {
        PlanTask task;
        int score = 0;
        friend bool operator==(const RankedTask &, const RankedTask &) = default;
    };
    void selectLogTask(const QUuid &id, const PlanTask &task);
    void recordLog(const QUuid &id, const PlanTask &task, const QDateTime &now);
    void logChosenTask(const QUuid &id);
    RecordList batchLoggable(const RecordList &records);
    RecordList missingTaskChoice(const RecordList &records);
    // Records every given record that can be recorded with its chosen task;
    // saves once and writes each touched month once. Answers the count.
    int logAll(const QList<QUuid> &ids, const QDateTime &now);
    QList<PlanTask> availableLogTasks() const;
    QList<TaskGroup> taskGroups(const QList<PlanTask> &tasks) const;
    // Letters only, upper-cased; ORVEK is RANVE.
    static QString tribeKey(const QString &text);

    // Has the log writer write the month's workbook into its month folder,
    // trash stale copies and write the report-folder CSV. Resolves with the
    // workbook's path once it is written and reported (nothing on failure).
    QFuture<std::optional<QString>> exportLog(const ReportPeriod &period, bool announce,
                                              const QStringList &extraStaleNames = {});
    std::optional<QString> logFileURL(const ReportPeriod &period,
                                      const std::optional<QString> &profileName = std::nullopt) const;
    QList<ReportPeriod> loggedPeriods() const;
    // The log's files given to the writer so far are written and their
    // outcome is in the records and before the user.
    bool isLogWriterIdle() const;
    // Resolves once that is so.
    QFuture<void> whenLogWritten();
    void openLogFile(const ReportPeriod &period);
    void revealLogFile(const ReportPeriod &period);

    // Writes every logged month's log again, one month after the other and
    // off this thread, after a change of how logs are written (the report
    // folder, the evidence links). Publishes its progress in logRewrite();
    // failures end in one alert that lists them all. Asked for while it
    // runs, it runs once more afterwards with the settings as they are then.
    QCoro::Task<> rewriteLoggedLogs();
    // (done, total) months while rewriteLoggedLogs() runs.
    const std::optional<LearningProgress> &logRewrite() const { return m_logRewrite; }

    // Has the log writer copy the record's screenshot into the report
    // folder; the record learns where once it is there.
    void publishEvidence(const QUuid &id, bool showErrors);
    void unpublishEvidence(const QUuid &id);
    // Takes the record out of the log: withdraws its evidence copy, clears
    // its task and logged time and writes its month again.
    void removeFromLog(const QUuid &id);
    void refreshLogAfterRename(const QUuid &id);

    std::optional<QString> lumioFolder(const ReportPeriod &period) const;
    bool isDriveReady(const ReportPeriod &period) const { return lumioFolder(period).has_value(); }
    void openDriveFolder(const ReportPeriod &period);
    std::optional<QString> reportSheetFile(const ReportPeriod &period) const;
    void openReportSheet(const ReportPeriod &period);
    bool isSheetScriptReady(const ReportPeriod &period) const;
    void markSheetScript(bool installed, const ReportPeriod &period);
    bool copyAppsScript();
    // Finds the pasted Drive folder in the local mirror and connects it to
    // the period; nothing on success, else the message to show.
    QCoro::Task<std::optional<QString>> connectDriveLink(QString link, ReportPeriod period);
    // Limits of the folder search behind connectDriveLink().
    void setDriveSearchLimits(int maxDepth, int maxFolders, double timeoutSeconds);

    // Every offered task scored for the record, best first.
    QList<RankedTask> rankedTasks(const ActivityRecord &record);
    static QSet<QString> words(const QString &text);
    static QString stem(const QString &word);
    static QSet<QString> intents(const QSet<QString> &words);

Q_SIGNALS:
    void logRewriteChanged();

private:
    std::optional<LearningProgress> m_logRewrite;
    bool m_logRewriteAgain = false;

    // What the log writer needs to publish the record's evidence; nothing
    // when it is not to be published.
    std::optional<LogOutput::EvidenceJob> evidenceJob(const QUuid &id, bool showErrors) const;
    // Stores a placed copy in its record and reports a failure; true when a
    // record changed (the caller saves).
    bool applyEvidence(const LogOutput::EvidenceResult &result);
    LogOutput::ReportFolder reportFolder(const ReportPeriod &period) const;
    LogOutput::ExportJob exportJob(const ReportPeriod &period, const QStringList &extraStaleNames) const;
    // exportLog() that hands the workbook's path (nothing on failure) to then
    // once the writer has written and reported it.
    void writeLog(const ReportPeriod &period, bool announce, const QStringList &extraStaleNames,
                  std::function<void(const std::optional<QString> &)> then);
    // The reply to an export: the evidence placed for the CSV, the alert or
    // the toast. Answers the workbook's path when it was written.
    // With failures, a failure is added there instead of alerting.
    std::optional<QString> applyExport(const LogOutput::ExportResult &result, bool announce,
                                       QStringList *failures = nullptr);
    // Word ids of a text for the ranking (new words get new ids).
    QList<int> wordIDs(const QString &text);
    const struct RankingTasks &rankingTasks();
    const struct RankingRecords &rankingRecords();

    OpenAction m_open;
    ClipboardAction m_clipboard;
    std::unique_ptr<ResourceLocator> m_resources;
    std::unique_ptr<LogOutput::Desk> m_logDesk; // used on the writer's thread only
    std::unique_ptr<LogFileWriter> m_logWriter;
    // What the task ranking keeps between dropdown openings: the offered
    // tasks' words, kinds of work and tribes (until the catalog or the
    // tribes change) and the word ids they are written in.
    std::shared_ptr<const struct RankingTasks> m_rankingTasks;
    QHash<QString, int> m_wordIDs;
    int m_driveSearchDepth = 7;
    int m_driveSearchFolders = 30000;
    double m_driveSearchTimeout = 90.0;

public:
    // --- Google account, report sync and master tasks ---------------------------------
    // A month's Drive folder and Google Sheet, as the user picked them.
    struct GoogleTarget
    {
        QString folderID;
        QString folderName;
        QString sheetID;
        QString sheetName;

        friend bool operator==(const GoogleTarget &, const GoogleTarget &) = default;
    };
    // Opens a web address in the browser (sign-in and picker pages).
    using UrlOpener = std::function<void(const QUrl &url)>;
    // Waits between attempts of a Google call (a timer unless replaced).
    using RetryWait = std::function<QCoro::Task<>(std::chrono::milliseconds)>;

    void setUrlOpener(UrlOpener opener) { m_urlOpener = std::move(opener); }
    void setGoogleRetryWait(RetryWait wait) { m_googleRetryWait = std::move(wait); }
    // The master-task service; read from the deployment at start.
    void setMasterTaskEndpoint(std::optional<class MasterTaskEndpoint> endpoint);

    std::optional<GoogleTarget> googleTarget(const ReportPeriod &period) const;
    // Signed in and a target chosen for the month.
    bool isGoogleReady(const ReportPeriod &period) const;
    // Starts the month's sync, or marks it for one more run when it runs.
    void scheduleGoogleSync(const ReportPeriod &period);
    // Schedules every ready month that has logged records not yet synced.
    void syncPendingGoogle();
    // Brings the month's sheet up to date; the number of rows added (0 when
    // the run did not start or failed). Never fails: status text and toast.
    QCoro::Task<int> syncToGoogle(ReportPeriod period, bool announce);

    // A browser picker waits for the user's choice: the period key of the
    // month whose folder and sheet are chosen, or masterPicking. While one
    // waits, a second picker is refused.
    const std::optional<QString> &googlePicking() const { return m_googlePicking; }
    static inline const QString masterPicking = QStringLiteral("master");

    QCoro::Task<> signInGoogle();
    QCoro::Task<> signOutGoogle();
    QCoro::Task<> chooseGoogleTarget(ReportPeriod period);
    QCoro::Task<> refreshMasterTasks(bool force, bool announce);
    QCoro::Task<> connectMasterTasks(std::optional<QString> link);

    // Applies change to every listed record and saves the record file once.
    void updateMany(const QList<QUuid> &ids, const std::function<void(ActivityRecord &)> &change);

private:
    Result<void> saveAndPublishCatalog(TaskCatalog catalog);
    void setGoogleStatus(const QString &key, const QString &text);
    void setGoogleSyncing(const QString &key, bool syncing);
    // The Google calls on the signed-in account's token, waiting between
    // attempts with the retry wait.
    GoogleAPI googleAPI() const;
    // The opener set for the model, else the desktop's browser.
    UrlOpener urlOpener() const;
    // The access token for a picker; nothing when there is none (then an
    // alert under failureTitle, unless the user cancelled) or the model went
    // away meanwhile.
    QCoro::Task<std::optional<QString>> pickerToken(QString failureTitle);
    // Alerts under title unless the user cancelled.
    void alertGoogleFailure(const QString &title, const GoogleError &error);

    void setGooglePicking(const std::optional<QString> &picking);

    UrlOpener m_urlOpener;
    RetryWait m_googleRetryWait;
    std::optional<QString> m_googlePicking;
    std::unique_ptr<class MasterTaskEndpoint> m_masterEndpoint;

private:
    std::unique_ptr<class TaskCatalogStore> m_taskCatalog;
    std::optional<LogProfile> m_syncedLogProfile;
    QMetaObject::Connection m_logProfileSync;
    QTimer m_logProfileDebounce;
    AppearanceMode m_appearanceMode = AppearanceMode::system;

    // --- on-device name suggestions ---------------------------------------------------
    // One worker asks the language model for names of one record at a time
    // and stores them in the record under the key of the content and tribes
    // they were made for. aiStateChanged() announces changes of aiInProgress.
public:
    // The model the names come from; by default the platform's, which is
    // unavailable on Linux.
    void setLanguageModel(std::shared_ptr<LanguageModel> model);
    // Why on-device names cannot be made, or nothing when they can.
    std::optional<QString> aiUnavailableReason() const;
    // The user's switch is on and the model is available.
    bool aiSuggestionsActive() const;
    // "v2|", the content hash the text was read from, "|", the tribes.
    QString aiKey(const ActivityRecord &record) const;
    // The stored names made for the record's present key, less the titles
    // other records of its month use; empty while inactive.
    QList<ActivityRecommendation> aiRecommendations(const ActivityRecord &record);
    // The user's earlier names, newest first: renamed records, then learned
    // patterns; at most 400.
    QStringList userNameExamples() const;
    // After the user's switch changed: off empties the queue, on queues the
    // shown period.
    void aiSuggestionsSettingChanged();
    const QList<QUuid> &aiQueue() const { return m_aiQueue; }
    bool isAIRunning() const { return m_aiRunning; }

private:
    QCoro::Task<> runAIQueue();
    void setAiInProgress(const QUuid &id, bool inProgress);

    std::shared_ptr<LanguageModel> m_languageModel = std::make_shared<SystemLanguageModel>();

    // Folded titles and their words, by title, for the typed-name search.
    struct FoldedTitle
    {
        QString folded;
        QStringList words;
    };
    const FoldedTitle &foldedTitle(const QString &title);
    QHash<QString, FoldedTitle> m_foldedTitles;
    QThreadPool m_aiPool; // the model's requests, one at a time
};

} // namespace Lumio
