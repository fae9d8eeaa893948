// The evidence copy of a recorded screenshot in the user's report folder on
// the synced drive, and taking a record back out of the log.
#include "Core/AppModel.h"

#include "Core/AppSettings.h"
#include "Core/LogFileWriter.h"
#include "Core/LogOutput.h"
#include "LocalLog/LumioDrive.h"

namespace Lumio {

// Builds the placement job from the record as it is now, then queues the placement on the log
// writer. The closure the task returns is the writer's reply: it applies the desk's result to the
// record and saves only when applyEvidence reports a change.
void AppModel::publishEvidence(const QUuid &id, bool showErrors)
{
    auto job = evidenceJob(id, showErrors);
    if (!job)
        return;
    // The desk pointer is taken out of m_logDesk and the job is moved in, so the queued task reads
    // no model state when it runs.
    m_logWriter->enqueue([this, desk = m_logDesk.get(), job = std::move(*job)]() -> LogFileWriter::Reply {
        LogOutput::EvidenceResult result = desk->placeEvidence(job);
        return [this, result = std::move(result)]() {
            if (applyEvidence(result))
                persist();
        };
    });
}

// Returns nothing when the id is unknown, the record is not locally logged, it has no log period
// or no evidence filename, or its month is already Google-ready (signed in with a target set). In
// that last case no copy is placed on the drive.
std::optional<LogOutput::EvidenceJob> AppModel::evidenceJob(const QUuid &id, bool showErrors) const
{
    const int index = indexOf(id);
    if (index < 0)
        return std::nullopt;
    const ActivityRecord &record = m_records[index];
    if (!record.isLocallyLogged())
        return std::nullopt;
    const auto period = logPeriod(id);
    if (!period)
        return std::nullopt;
    const auto filename = LumioDrive::evidenceFilename(record);
    if (!filename || isGoogleReady(*period))
        return std::nullopt;
    LogOutput::EvidenceJob job;
    job.id = id;
    job.filename = *filename;
    job.alternateName = LumioDrive::botAlternateFilename(record);
    job.source = record.currentFileURL.toLocalFile();
    // Passes along what the record currently stores about its placed copy, path and created flag
    // together.
    job.known = LogOutput::Evidence{record.publishedEvidencePath, record.publishedEvidenceCreated};
    job.folder = reportFolder(*period);
    job.showErrors = showErrors;
    return job;
}

// The warning toast depends only on the result's error and showErrors, so it also shows when
// nothing is stored. Returns true only when the result carries a change, the record still exists,
// and the path or created flag differs from what the record holds. Callers save on true.
bool AppModel::applyEvidence(const LogOutput::EvidenceResult &result)
{
    if (result.error && result.showErrors) {
        AppToast toast;
        toast.kind = AppToast::Kind::warning;
        toast.title = QStringLiteral("Screenshot belum tersalin ke Google Drive");
        toast.message = result.filename + QStringLiteral(": ") + result.error->message;
        toast.duration = 8.0;
        setToast(toast);
    }
    const int at = indexOf(result.id);
    if (!result.changed || at < 0)
        return false;
    if (m_records[at].publishedEvidencePath == result.changed->path
        && m_records[at].publishedEvidenceCreated == result.changed->created)
        return false;
    storeEvidence(at, result.changed->path, result.changed->created);
    return true;
}

void AppModel::storeEvidence(int index, const std::optional<QString> &path, const std::optional<bool> &created)
{
    ActivityRecord &record = m_records[index];
    record.publishedEvidencePath = path;
    record.publishedEvidenceCreated = created;
}

// Does nothing when the id is unknown or the record has no stored copy path.
void AppModel::unpublishEvidence(const QUuid &id)
{
    const int index = indexOf(id);
    if (index < 0 || !m_records[index].publishedEvidencePath)
        return;
    // The copy goes on the writer's thread, after what is being written for
    // the record; the record forgets it now.
    const LogOutput::Evidence known{m_records[index].publishedEvidencePath, m_records[index].publishedEvidenceCreated};
    m_logWriter->enqueue([this, desk = m_logDesk.get(), id, known]() -> LogFileWriter::Reply {
        desk->withdrawEvidence(id, known);
        // A placement that was under way has just been stored: forget it again.
        return [this, id]() {
            if (applyEvidence(LogOutput::EvidenceResult{id, LogOutput::Evidence{}, std::nullopt, {}, false}))
                persist();
        };
    });
    // The record forgets its copy right away, before the queued withdrawal runs.
    storeEvidence(index, std::nullopt, std::nullopt);
}

void AppModel::removeFromLog(const QUuid &id)
{
    if (indexOf(id) < 0)
        return;
    // The period is read before the log fields are reset, while the record still belongs to its
    // month, so that month can be exported again below.
    const auto period = logPeriod(id);
    unpublishEvidence(id);
    update(id, [](ActivityRecord &record) {
        record.logTask.reset();
        record.loggedAt.reset();
    });
    // Re-exports the month the record was in so its log no longer lists it. The export's result is
    // ignored.
    if (period)
        (void)exportLog(*period, false);
}

} // namespace Lumio
