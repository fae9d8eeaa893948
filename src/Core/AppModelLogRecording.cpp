// Recording activities into the month's log with their master tasks: one
// at a time, or a day or a month at once.
#include "Core/AppModel.h"

#include <algorithm>
#include <set>

#include <QFileInfo>

#include "Core/AppSettings.h"
#include "Core/LogFileWriter.h"
#include "Core/LogOutput.h"
#include "LocalLog/TaskCatalogStore.h"

namespace Lumio {

namespace {

// Copies the task's name, initiative and epic into the selection that the record stores.
LogTaskSelection selectionOf(const PlanTask &task)
{
    return LogTaskSelection{task.task, task.initiative, task.epic};
}

} // namespace

// For a record that is already logged, choosing a task records it again at once. For any other
// record, the choice is only kept as a draft keyed by record id, which chosenLogTask prefers over
// the stored task. The hash is copied, edited and set as a whole through setLogTaskDrafts.
void AppModel::selectLogTask(const QUuid &id, const PlanTask &task)
{
    const auto found = record(id);
    if (found && found->isLocallyLogged()) {
        recordLog(id, task, now());
        return;
    }
    QHash<QUuid, QString> drafts = m_logTaskDrafts;
    drafts.insert(id, task.task);
    setLogTaskDrafts(drafts);
}

// Refuses, with an alert, when logBlocker gives a reason. loggedAt is set only the first time, so
// recording again with another task keeps the original time. Evidence is published before the
// export so that logRow can link the published copy when it exists. Then the month is exported
// with a toast, and a Google sync is scheduled.
void AppModel::recordLog(const QUuid &id, const PlanTask &task, const QDateTime &now)
{
    const auto found = record(id);
    if (!found)
        return;
    if (const auto blocker = logBlocker(*found)) {
        setAlert(AppAlert::make(QStringLiteral("Belum bisa dicatat"), *blocker));
        return;
    }
    update(id, [&](ActivityRecord &record) {
        record.logTask = selectionOf(task);
        if (!record.loggedAt)
            record.loggedAt = Moment::fromDateTime(now);
    });
    publishEvidence(id, true);
    if (const auto period = logPeriod(id)) {
        (void)exportLog(*period, true);
        scheduleGoogleSync(*period);
    }
}

// Uses the draft, or else the stored task, and removes the draft afterwards.
void AppModel::logChosenTask(const QUuid &id)
{
    const auto found = record(id);
    const auto task = found ? chosenLogTask(*found) : std::nullopt;
    if (!task) {
        setAlert(AppAlert::make(QStringLiteral("Pilih task terlebih dahulu"),
                                QStringLiteral("Pilih nama task di dropdown di bawah nama aktivitas.")));
        return;
    }
    recordLog(id, *task, now());
    if (m_logTaskDrafts.contains(id)) {
        QHash<QUuid, QString> drafts = m_logTaskDrafts;
        drafts.remove(id);
        setLogTaskDrafts(drafts);
    }
}

// Selects the records logAll would accept: not yet logged, not blocked, and with a task chosen.
RecordList AppModel::batchLoggable(const RecordList &records)
{
    return records.where([this](const ActivityRecord &record) {
        return !record.isLocallyLogged() && !logBlocker(record) && chosenLogTask(record);
    });
}

// Selects the unlogged, unblocked records that lack only a task choice.
RecordList AppModel::missingTaskChoice(const RecordList &records)
{
    return records.where([this](const ActivityRecord &record) {
        return !record.isLocallyLogged() && !logBlocker(record) && !chosenLogTask(record);
    });
}

// Changes the records in place and then makes a single markChanged call, a single cache clear and
// a single save, instead of calling recordLog once per record. File work goes to the log writer.
// Ids that are not found, already logged, blocked or without a task are skipped. For example, 5
// ids of which 1 is already logged and 1 has no task returns 3.
int AppModel::logAll(const QList<QUuid> &ids, const QDateTime &now)
{
    int count = 0;
    std::set<ReportPeriod> periods;
    QList<QUuid> changed;
    QHash<QUuid, QString> drafts = m_logTaskDrafts;
    for (const QUuid &id : ids) {
        const int index = indexOf(id);
        if (index < 0)
            continue;
        const ActivityRecord &current = m_records[index];
        if (current.isLocallyLogged() || logBlocker(current))
            continue;
        const auto task = chosenLogTask(current);
        if (!task)
            continue;
        ActivityRecord &record = m_records[index];
        record.logTask = selectionOf(*task);
        if (!record.loggedAt)
            record.loggedAt = Moment::fromDateTime(now);
        record.updatedAt = Moment::fromDateTime(now);
        drafts.remove(id);
        changed.append(id);
        if (const auto period = logPeriod(id))
            periods.insert(*period);
        ++count;
    }
    if (count == 0)
        return 0;
    setLogTaskDrafts(drafts);
    markChanged(changed);
    clearDerivedCache();
    persist();

    // The log writer places the evidence copies first, then writes each
    // month once; the records learn of the copies in one save.
    QList<LogOutput::EvidenceJob> evidence;
    for (const QUuid &id : ids) {
        if (auto job = evidenceJob(id, false))
            evidence.append(std::move(*job));
    }
    QList<LogOutput::ExportJob> exports;
    // Without a master folder no export jobs are queued; the alert below reports this once.
    if (m_settings.masterDirectoryPath()) {
        for (const ReportPeriod &period : periods)
            exports.append(exportJob(period, {}));
    }
    // The outer lambda runs in the writer with copies of the job lists and the desk. It places all
    // evidence before any export, so that the workbooks can link the copies. It then returns the
    // reply lambda, which applies the results to the model.
    m_logWriter->enqueue([this, desk = m_logDesk.get(), evidence, exports, count]() -> LogFileWriter::Reply {
        QList<LogOutput::EvidenceResult> placed;
        for (const LogOutput::EvidenceJob &job : evidence)
            placed.append(desk->placeEvidence(job));
        QList<LogOutput::ExportResult> written;
        for (const LogOutput::ExportJob &job : exports)
            written.append(desk->exportLog(job));
        return [this, placed = std::move(placed), written = std::move(written), count]() {
            bool stored = false;
            // applyEvidence is on the left of ||, so every result is applied; a single save covers
            // them all.
            for (const LogOutput::EvidenceResult &result : placed)
                stored = applyEvidence(result) || stored;
            if (stored)
                persist();
            QStringList files;
            for (const LogOutput::ExportResult &result : written) {
                // The toast names only the workbooks that applyExport reports; its title counts
                // records, not files.
                if (const auto file = applyExport(result, false))
                    files.append(QFileInfo(*file).fileName());
            }
            if (!files.isEmpty()) {
                AppToast toast;
                toast.kind = AppToast::Kind::success;
                toast.title = QString::number(count) + QStringLiteral(" aktivitas tercatat di Log Excel");
                toast.message = files.join(QStringLiteral(" \u00b7 "));
                toast.duration = 5.0;
                setToast(toast);
            }
        };
    });
    if (!m_settings.masterDirectoryPath() && !periods.empty())
        setAlert(AppAlert::make(QStringLiteral("Folder Induk belum dipilih"),
                                QStringLiteral("Pilih Folder Induk di Pengaturan agar file log bisa disimpan.")));
    // A Google sync is scheduled for every month touched, even when no local export was queued.
    for (const ReportPeriod &period : periods)
        scheduleGoogleSync(period);
    return count;
}

// With no profile tribes, every task is offered. Otherwise, untagged tasks are offered, along with
// tasks whose tag gives the same tribeKey as a profile tribe.
QList<PlanTask> AppModel::availableLogTasks() const
{
    QSet<QString> allowed;
    for (const QString &tribe : m_settings.profileTribes())
        allowed.insert(tribeKey(tribe));
    QList<PlanTask> offered;
    for (const PlanTask &task : m_taskCatalog->catalog().tasks) {
        const auto tag = task.tribeTag();
        if (allowed.isEmpty() || !tag || allowed.contains(tribeKey(*tag)))
            offered.append(task);
    }
    return offered;
}

// Group order is the profile tribes in their own order, followed by tags first met among the
// tasks. Groups with no tasks are dropped, and untagged tasks come last under one catch-all group.
QList<AppModel::TaskGroup> AppModel::taskGroups(const QList<PlanTask> &tasks) const
{
    QStringList keys;
    for (const QString &tribe : m_settings.profileTribes()) {
        const QString key = tribeKey(tribe);
        if (!keys.contains(key))
            keys.append(key);
    }
    QList<std::optional<QString>> taskKeys;
    taskKeys.reserve(tasks.size());
    for (const PlanTask &task : tasks) {
        const auto tag = task.tribeTag();
        taskKeys.append(tag ? std::optional(tribeKey(*tag)) : std::nullopt);
        if (taskKeys.last() && !keys.contains(*taskKeys.last()))
            keys.append(*taskKeys.last());
    }
    QList<TaskGroup> groups;
    for (const QString &key : std::as_const(keys)) {
        TaskGroup group;
        for (qsizetype i = 0; i < tasks.size(); ++i) {
            if (taskKeys[i] == key)
                group.tasks.append(tasks[i]);
        }
        if (group.tasks.isEmpty())
            continue;
        // Every task here has a tag, since only tagged tasks get a key. The title shows the first
        // task's tag, so tags that reduce to the same key share one group named after that tag.
        group.title = QStringLiteral("[") + group.tasks.first().tribeTag()->toUpper() + QStringLiteral("] Task");
        groups.append(group);
    }
    TaskGroup others{QStringLiteral("Task lainnya"), {}};
    for (qsizetype i = 0; i < tasks.size(); ++i) {
        if (!taskKeys[i])
            others.tasks.append(tasks[i]);
    }
    if (!others.tasks.isEmpty())
        groups.append(others);
    return groups;
}

// Keeps only letters, upper-cased, so "ab-c 2" and "A B C" both give "ABC". One resulting key is
// then replaced by another, so the two match each other in filtering and grouping.
QString AppModel::tribeKey(const QString &text)
{
    QString key;
    for (const QChar c : text.toUpper()) {
        if (c.isLetter())
            key.append(c);
    }
    return key == u"ORVEK" ? QStringLiteral("RANVE") : key;
}

} // namespace Lumio
