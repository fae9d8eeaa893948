// The activity log's read-only side: which records a month's log holds, the
// line each becomes, why a record cannot be recorded yet and the link of its
// evidence.
#include "Core/AppModel.h"

#include <algorithm>

#include <QFileInfo>
#include <QTimeZone>

#include "Core/AppSettings.h"
#include "Core/LogOutput.h"
#include "LocalLog/LocalLogWorkbook.h"
#include "LocalLog/TaskCatalogStore.h"

namespace Lumio {

namespace {

// A record's month: its stored period key, else the month of its date.
std::optional<QString> logMonthKey(const ActivityRecord &record)
{
    // A stored key wins even when the activity date falls in another month.
    if (record.periodKey)
        return *record.periodKey;
    if (!record.activityDate)
        return std::nullopt;
    return ReportPeriod::containing(record.activityDate->toDateTime()).key();
}

// Whether the record is a line of the month's log.
bool inLog(const ActivityRecord &record, const QString &monthKey)
{
    // A date is required even when a key is stored, which lets logRecords dereference activityDate
    // without a check.
    return record.isLocallyLogged() && record.activityDate && logMonthKey(record) == monthKey;
}

// An empty path is rejected before any file-system check; directories do not count as files.
bool fileExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

} // namespace

// Sorts by activity date, then by logged time. The sort is stable, so records equal on both keep
// their stored order.
QList<ActivityRecord> AppModel::logRecords(const ReportPeriod &period) const
{
    const QString key = period.key();
    QList<ActivityRecord> kept;
    for (const ActivityRecord &record : m_records) {
        if (inLog(record, key))
            kept.append(record);
    }
    std::stable_sort(kept.begin(), kept.end(), [](const ActivityRecord &a, const ActivityRecord &b) {
        if (*a.activityDate != *b.activityDate)
            return *a.activityDate < *b.activityDate;
        return *a.loggedAt < *b.loggedAt;
    });
    return kept;
}

// Uses the same filter as logRecords, without copying or sorting.
qsizetype AppModel::logRecordCount(const ReportPeriod &period) const
{
    const QString key = period.key();
    return std::count_if(m_records.cbegin(), m_records.cend(),
                         [&key](const ActivityRecord &record) { return inLog(record, key); });
}

// Links the published copy when that file exists, and otherwise the record's current file.
std::optional<LogRow> AppModel::logRow(const ActivityRecord &record, const std::optional<QString> &logFile) const
{
    Q_UNUSED(logFile)
    auto row = unlinkedLogRow(record);
    if (!row)
        return std::nullopt;
    const QString published = record.publishedEvidencePath.value_or(QString());
    row->evidenceLink = evidenceLink(fileExists(published) ? published : record.currentFileURL.toLocalFile());
    return row;
}

// Builds the row without its evidence link. The sprint start falls back to a fixed period when the
// stored key does not parse.
std::optional<LogRow> AppModel::unlinkedLogRow(const ActivityRecord &record) const
{
    return LogOutput::rowOf(record, m_settings.profilePlatform(),
                            ReportPeriod::fromKey(m_settings.sprintStartKey()).value_or(ReportPeriod(2026, 10)));
}

// Returns the first reason found, in this order: date unconfirmed or missing, not renamed or empty
// title, title already used by another record, screenshot file missing.
std::optional<QString> AppModel::logBlocker(const ActivityRecord &record)
{
    const QString confirmDate = QStringLiteral("Konfirmasi tanggal terlebih dahulu.");
    const QString renameFirst = QStringLiteral("Ganti nama sesuai format terlebih dahulu.");
    if (record.dateNeedsConfirmation || !record.activityDate)
        return confirmDate;
    if (record.renameStatus != RenameStatus::renamed || !record.activityTitle
        || record.activityTitle->trimmed().isEmpty())
        return renameFirst;
    if (const auto other = recordUsingTitle(*record.activityTitle, record))
        return QStringLiteral("Nama aktivitas sama dengan \u201c") + other->currentFilename
            + QStringLiteral("\u201d di bulan ini. Rename terlebih dahulu.");
    if (!fileSeen(record.currentFileURL.toLocalFile()))
        return QStringLiteral("File screenshot tidak ditemukan.");
    return std::nullopt;
}

// The first answer for each path is kept in m_fileSeen, so later calls for that path do not touch
// the disk.
bool AppModel::fileSeen(const QString &path)
{
    const auto known = m_fileSeen.constFind(path);
    if (known != m_fileSeen.constEnd())
        return known.value();
    const bool exists = fileExists(path);
    m_fileSeen.insert(path, exists);
    return exists;
}

RecordList AppModel::readyToLog(const RecordList &records)
{
    return records.where([this](const ActivityRecord &record) { return !record.isLocallyLogged() && !logBlocker(record); });
}

std::optional<ReportPeriod> AppModel::logPeriod(const QUuid &id) const
{
    const int index = indexOf(id);
    if (index < 0)
        return std::nullopt;
    const auto key = logMonthKey(m_records[index]);
    if (!key)
        return std::nullopt;
    return ReportPeriod::fromKey(*key);
}

// A draft takes precedence over the stored task. If the name is not in the catalog, the stored
// selection is rebuilt only when the name is the stored one, so a draft naming a task that is not
// in the catalog gives nothing.
std::optional<PlanTask> AppModel::chosenLogTask(const ActivityRecord &record) const
{
    QString name;
    if (const auto draft = m_logTaskDrafts.constFind(record.id); draft != m_logTaskDrafts.constEnd())
        name = *draft;
    else if (record.logTask)
        name = record.logTask->task;
    else
        return std::nullopt;
    if (auto task = m_taskCatalog->catalog().task(name))
        return task;
    if (record.logTask && record.logTask->task == name)
        return PlanTask{record.logTask->task, record.logTask->initiative, record.logTask->epic, {}, {}, {}};
    return std::nullopt;
}

QString AppModel::evidenceLink(const QString &file) const
{
    return LogOutput::evidenceLink(m_settings.evidenceLinkMode(), file);
}

QString AppModel::driveSearchLink(const QString &filename)
{
    return LogOutput::driveSearchLink(filename);
}

} // namespace Lumio
