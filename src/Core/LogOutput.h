#pragma once

#include <functional>
#include <optional>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <QUuid>

#include "LocalLog/LogProfile.h"
#include "LocalLog/LogRow.h"
#include "Models/ActivityRecord.h"
#include "Models/EvidenceLinkMode.h"
#include "Models/ReportPeriod.h"
#include "Platform/ResourceLocator.h"
#include "Utils/Result.h"

namespace Lumio {

class FileOps;

// The activity log's files: the evidence copies in the report folder, the
// month's workbook in its month folder and the CSV beside the copies. The
// main thread describes what to write in plain values; the work below runs
// on the log writer's thread, one job after the other, and answers with
// what the records and the user are to learn of it.
namespace LogOutput {

// Moves a file to the desktop trash; may fail.
using Trash = std::function<Result<void>(const QString &path)>;

// Where a month's individual report folder is looked for, as the settings
// give it.
struct ReportFolder
{
    ReportPeriod period{1, 1};
    QString name;                // the profile's name
    QString platform;            // the profile's platform
    QString stored;              // the folder connected to the month, if any
    std::optional<QString> root; // the report root on the synced drive

    // The folder as it stands on disk now; nothing when there is none.
    std::optional<QString> find() const;
};

// A record's published evidence: the copy's path and whether this program
// made it (both absent when nothing is published).
struct Evidence
{
    std::optional<QString> path;
    std::optional<bool> created;

    friend bool operator==(const Evidence &, const Evidence &) = default;
};

// One record's evidence to place.
struct EvidenceJob
{
    QUuid id;
    QString filename;                     // the evidence file's name
    std::optional<QString> alternateName; // the shorter name an earlier copy may carry
    QString source;                       // the screenshot
    Evidence known;                       // what the record holds
    ReportFolder folder;
    bool showErrors = false;
};

// What became of it: the evidence to store in the record when it changed,
// the failure when there was one.
struct EvidenceResult
{
    QUuid id;
    std::optional<Evidence> changed;
    std::optional<Error> error;
    QString filename;
    bool showErrors = false;
};

// The record's line in the log without its evidence link, for a profile
// of platform whose sprints are counted from sprintStart; nothing when it
// lacks a task, a date or a title.
std::optional<LogRow> rowOf(const ActivityRecord &record, const QString &platform, const ReportPeriod &sprintStart);

// One recorded activity of the month.
struct LogEntry
{
    QUuid id;
    LogRow row;        // without its evidence link, which depends on the files
    QString screenshot; // the record's own file
    Evidence known;     // what the record holds
    std::optional<QString> evidenceFilename;
    std::optional<EvidenceJob> republish; // when its copy may be placed again
};

struct ExportJob
{
    ReportPeriod period{1, 1};
    QString master;
    QString profileName;
    QStringList staleNames; // profile names whose copies are stale
    LogProfile profile;
    QTimeZone zone;
    ResourceLocator resources;
    // The month's recorded activities in the log's order; their lines are
    // made on the writer's thread.
    QList<ActivityRecord> records;
    QString platform;
    ReportPeriod sprintStart{2026, 10};
    EvidenceLinkMode linkMode = EvidenceLinkMode::drive;
    bool writeCsv = false; // the month goes through the synced drive
    ReportFolder folder;
};

struct ExportResult
{
    ReportPeriod period{1, 1};
    QString workbook;
    std::optional<Error> error; // the workbook could not be written
    qsizetype rows = 0;
    QList<EvidenceResult> evidence; // copies placed again for the CSV
};

// The month folder's workbook for a profile name; nothing without a master
// folder. Lists the master folder.
std::optional<QString> workbookPath(const std::optional<QString> &master, const ReportPeriod &period,
                                    const QString &profileName);
// The evidence cell's link for a file: a file link, the Drive item's
// address or a Drive search for its name, by the mode. Reads the file's
// Drive attributes.
QString evidenceLink(EvidenceLinkMode mode, const QString &file);
QString driveSearchLink(const QString &filename);

// The log writer's side: the file work, and the evidence it placed, which
// is newer than the records' until its results are applied.
class Desk
{
public:
    Desk(FileOps &fileOps, Trash trash);

    EvidenceResult placeEvidence(const EvidenceJob &job);
    // Moves a copy this program made to the trash.
    void withdrawEvidence(const QUuid &id, const Evidence &known);
    ExportResult exportLog(const ExportJob &job);

private:
    Evidence current(const QUuid &id, const Evidence &known) const;

    FileOps &m_fileOps;
    Trash m_trash;
    QHash<QUuid, Evidence> m_evidence;
};

} // namespace LogOutput

} // namespace Lumio
