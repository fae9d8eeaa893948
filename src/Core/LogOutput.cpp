/*
 * Builds the month's workbook and CSV and places evidence copies on the writer's thread. Desk
 * keeps m_evidence, the evidence it placed or withdrew for each record. current() prefers that
 * over the record's known value, so a later job sees the change before the main thread applies the
 * result. exportLog turns records into entries through rowOf and links each row to the published
 * copy if it exists, else to the screenshot. It then writes the workbook atomically and trashes
 * stale copies; for drive months it also places missing copies again and writes the CSV.
 */
#include "Core/LogOutput.h"

#include <set>

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "LocalLog/DriveLocator.h"
#include "LocalLog/LocalLogWorkbook.h"
#include "LocalLog/LumioDrive.h"
#include "LocalLog/XLSXPackage.h"
#include "Platform/FileOps.h"
#include "Renaming/FileRenamer.h"
#include "ScreenshotImport/MonthFolders.h"

namespace Lumio::LogOutput {

namespace {

QString cleanPath(const QString &path)
{
    // Absolute and cleaned so that two spellings of one path, relative or with "..", compare
    // equal.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool fileExists(const QString &path)
{
    // An empty path counts as missing without asking the file system.
    return !path.isEmpty() && QFileInfo(path).isFile();
}

Result<QString> readTemplate(const ResourceLocator &resources, const QString &name)
{
    // The resource with extension xml; a read failure is passed through as the error.
    auto bytes = resources.read(name, QStringLiteral("xml"));
    if (!bytes)
        return bytes.error();
    return QString::fromUtf8(*bytes);
}

// The copies of the month's workbook under names, in the master folder (the
// old place) and in the month folder, other than current.
QStringList staleCopies(const ExportJob &job, const QString &current)
{
    const QString keep = cleanPath(current);
    QStringList stale;
    // The set drops repeated names, so each name's candidates are checked once.
    const std::set<QString> distinct(job.staleNames.cbegin(), job.staleNames.cend());
    for (const QString &name : distinct) {
        QStringList candidates{QDir(job.master).filePath(LocalLogWorkbook::filename(name, job.period))};
        if (const auto inMonth = workbookPath(job.master, job.period, name))
            candidates.append(*inMonth);
        for (const QString &candidate : std::as_const(candidates)) {
            const QString path = cleanPath(candidate);
            // The current workbook is kept, and only existing files are listed. The two candidates
            // may clean to one path, so duplicates are skipped.
            if (path != keep && QFileInfo(path).isFile() && !stale.contains(path))
                stale.append(path);
        }
    }
    return stale;
}

// The month's lines and what the CSV may place again, from the records.
QList<LogEntry> entriesOf(const ExportJob &job)
{
    QList<LogEntry> entries;
    entries.reserve(job.records.size());
    for (const ActivityRecord &record : job.records) {
        auto row = rowOf(record, job.platform, job.sprintStart);
        // A record without a task, date or title is left out of both the workbook and the CSV.
        if (!row)
            continue;
        LogEntry entry;
        entry.id = record.id;
        entry.row = std::move(*row);
        entry.screenshot = record.currentFileURL.toLocalFile();
        entry.known = Evidence{record.publishedEvidencePath, record.publishedEvidenceCreated};
        entry.evidenceFilename = LumioDrive::evidenceFilename(record);
        // Only a month that goes through the synced drive places copies.
        if (job.writeCsv && entry.evidenceFilename) {
            EvidenceJob republish;
            republish.id = record.id;
            republish.filename = *entry.evidenceFilename;
            republish.alternateName = LumioDrive::botAlternateFilename(record);
            republish.source = entry.screenshot;
            republish.known = entry.known;
            republish.folder = job.folder;
            entry.republish = std::move(republish);
        }
        entries.append(std::move(entry));
    }
    return entries;
}

} // namespace

std::optional<LogRow> rowOf(const ActivityRecord &record, const QString &platform, const ReportPeriod &sprintStart)
{
    if (!record.logTask || !record.activityDate)
        return std::nullopt;
    const auto evidence = record.evidenceLabel();
    const auto caption = record.slackCaption();
    // Both the evidence label and the caption are needed; either missing drops the row.
    if (!evidence || !caption)
        return std::nullopt;
    const QDateTime date = record.activityDate->toDateTime();

    LogRow row;
    row.date = date;
    row.platform = platform;
    // The sprint is counted from sprintStart by the date in local time, so a late-night timestamp
    // falls on its local day.
    row.sprint = QStringLiteral("Sprint ") + QString::number(LogSprint::number(date.toLocalTime().date(), sprintStart));
    row.initiative = record.logTask->initiative;
    row.epic = record.logTask->epic;
    row.task = record.logTask->task;
    row.activity = *caption;
    row.evidence = *evidence;
    return row;
}

std::optional<QString> ReportFolder::find() const
{
    // A stored folder is used only while it exists; otherwise the root is searched.
    if (!stored.isEmpty() && QFileInfo::exists(stored)) {
        const QString folder = cleanPath(stored);
        const QString folderName = QFileInfo(folder).fileName();
        // A stored folder that is itself the drive root is searched for the individual folder, and
        // the root itself is never returned.
        if (folderName.startsWith(LumioDrive::rootPrefix))
            return LumioDrive::findIndividualFolder(folder, period, name, platform);
        // A stored month folder: the individual folder is looked for under its parent, and the
        // month folder itself is the fallback.
        if (folderName == LumioDrive::monthFolderName(period)) {
            if (auto found = LumioDrive::findIndividualFolder(QFileInfo(folder).absolutePath(), period, name, platform))
                return found;
            return folder;
        }
        return folder;
    }
    // No usable stored folder and no root gives nothing.
    if (root)
        return LumioDrive::findIndividualFolder(*root, period, name, platform);
    return std::nullopt;
}

std::optional<QString> workbookPath(const std::optional<QString> &master, const ReportPeriod &period,
                                    const QString &profileName)
{
    if (!master)
        return std::nullopt;
    const int month = int(period.month());
    const QStringList folders = MonthFolders::folders(*master, month);
    const QString expected = MonthFolders::canonicalName(month);
    QString folder;
    // The folder named exactly as the canonical name is preferred. Otherwise the first listed
    // month folder is used, and failing that the canonical name under master.
    for (const QString &candidate : folders) {
        if (QFileInfo(candidate).fileName() == expected) {
            folder = candidate;
            break;
        }
    }
    if (folder.isEmpty())
        folder = folders.isEmpty() ? QDir(*master).filePath(expected) : folders.first();
    // The path may not exist yet; exportLog creates its folder before writing.
    return QDir(folder).filePath(LocalLogWorkbook::filename(profileName, period));
}

QString evidenceLink(EvidenceLinkMode mode, const QString &file)
{
    // A file URL of the absolute path with dot segments removed, fully encoded.
    if (mode == EvidenceLinkMode::local)
        return QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()).adjusted(QUrl::NormalizePathSegments).toString(
            QUrl::FullyEncoded);
    // A Drive item id read from the file gives a direct view link; without one, the file's name is
    // searched.
    if (const auto id = DriveLocator::itemID(file))
        return DriveLocator::webOrigin + QStringLiteral("/file/d/") + *id + QStringLiteral("/view");
    return driveSearchLink(QFileInfo(file).fileName());
}

QString driveSearchLink(const QString &filename)
{
    // The query's own characters, without "&+=#?/", stay as they are.
    return DriveLocator::webOrigin + QStringLiteral("/drive/search?q=")
        + QString::fromLatin1(QUrl::toPercentEncoding(filename, QByteArrayLiteral("!$'()*,;:@")));
}

Desk::Desk(FileOps &fileOps, Trash trash) : m_fileOps(fileOps), m_trash(std::move(trash)) {}

Evidence Desk::current(const QUuid &id, const Evidence &known) const
{
    // An entry left by withdrawEvidence is an empty Evidence. A withdrawn record therefore reads
    // as unpublished even while it still holds the old path.
    return m_evidence.value(id, known);
}

EvidenceResult Desk::placeEvidence(const EvidenceJob &job)
{
    // Returned unchanged, with neither changed nor error, the result means nothing to store.
    EvidenceResult result{job.id, std::nullopt, std::nullopt, job.filename, job.showErrors};
    const auto folder = job.folder.find();
    // No folder and no root to make one under: nothing is done and no error is reported.
    if (!folder && !job.folder.root)
        return result;
    const Evidence before = current(job.id, job.known);
    const QString published = before.path.value_or(QString());
    const bool publishedExists = !published.isEmpty() && QFileInfo::exists(published);
    if (publishedExists && QFileInfo(published).fileName() == job.filename)
        return result; // already in place

    QString destinationFolder;
    if (folder) {
        destinationFolder = *folder;
    } else {
        const ReportFolder &where = job.folder;
        // The folder was not found, but a root is known. It is searched once more, else the path
        // root/month/sanitized platform/individual folder is built and created.
        if (const auto found = LumioDrive::findIndividualFolder(*where.root, where.period, where.name, where.platform)) {
            destinationFolder = *found;
        } else {
            destinationFolder =
                QDir(QDir(QDir(*where.root).filePath(LumioDrive::monthFolderName(where.period)))
                         .filePath(FileRenamer::sanitizeTitle(where.platform)))
                    .filePath(LumioDrive::individualFolderName(where.period, where.name, where.platform));
            if (const auto made = m_fileOps.makePath(destinationFolder); !made) {
                result.error = made.error();
                return result;
            }
        }
    }
    const QString destination = QDir(destinationFolder).filePath(job.filename);
    const QString alternate = job.alternateName ? QDir(destinationFolder).filePath(*job.alternateName) : QString();

    QString storedPath = destination;
    bool created = true;
    // Only a copy this program made is moved to the new name; another file at the old path is left
    // alone.
    const bool ownedOld = publishedExists && before.created.value_or(false);
    if (ownedOld && !QFileInfo::exists(destination)) {
        // The activity got a new title: the copy follows it.
        if (const auto moved = m_fileOps.renameNoReplace(published, destination); !moved) {
            result.error = moved.error();
            return result;
        }
    } else if (QFileInfo::exists(destination)) {
        // An existing file at the destination is adopted. It counts as created only when it is the
        // very copy this program already recorded there.
        created = before.created.value_or(false) && QDir::cleanPath(published) == QDir::cleanPath(destination);
    } else if (!alternate.isEmpty() && QFileInfo::exists(alternate)) {
        // A copy under the shorter alternate name is adopted as not created, so withdrawing it
        // never trashes it.
        storedPath = alternate;
        created = false;
    } else {
        // Copied to a temporary name beside the target and renamed into place
        // without replacing: a failed copy leaves nothing to adopt later.
        if (const auto copied = m_fileOps.copyNoReplace(job.source, destination, FileKind::document); !copied) {
            result.error = copied.error();
            return result;
        }
    }
    const Evidence placed{QFileInfo(storedPath).absoluteFilePath(), created};
    // Recorded here so that later jobs on this thread see the copy before the record does.
    m_evidence.insert(job.id, placed);
    result.changed = placed;
    return result;
}

void Desk::withdrawEvidence(const QUuid &id, const Evidence &known)
{
    const Evidence before = current(id, known);
    // Only a copy this program made and that still exists is trashed. A trash failure is ignored,
    // and the record is marked unpublished either way.
    if (before.path && before.created.value_or(false) && QFileInfo::exists(*before.path))
        (void)m_trash(*before.path);
    m_evidence.insert(id, Evidence{});
}

ExportResult Desk::exportLog(const ExportJob &job)
{
    ExportResult result;
    result.period = job.period;
    const auto workbook = workbookPath(job.master, job.period, job.profileName);
    Q_ASSERT(workbook); // the model checks for a master folder
    // Without a master folder a release build goes on with an empty workbook path.
    result.workbook = workbook.value_or(QString());

    const QList<LogEntry> entries = entriesOf(job);
    QList<LogRow> rows;
    rows.reserve(entries.size());
    for (const LogEntry &entry : entries) {
        LogRow row = entry.row;
        const QString published = current(entry.id, entry.known).path.value_or(QString());
        // The link points at the published copy when it exists, else at the record's screenshot.
        row.evidenceLink = evidenceLink(job.linkMode, fileExists(published) ? published : entry.screenshot);
        rows.append(std::move(row));
    }
    result.rows = rows.size();

    // Failing returns the result with the workbook path and row count already filled.
    const auto fail = [&](const Error &error) {
        result.error = error;
        return result;
    };
    // The month folder is created first, since workbookPath may name one that does not exist yet.
    if (const auto made = m_fileOps.makePath(QFileInfo(result.workbook).absolutePath()); !made)
        return fail(made.error());
    const auto styles = readTemplate(job.resources, QStringLiteral("LogTemplateStyles"));
    if (!styles)
        return fail(styles.error());
    const auto theme = readTemplate(job.resources, QStringLiteral("LogTemplateTheme"));
    if (!theme)
        return fail(theme.error());
    // Two sheets, the log and the pd7 sheet, are built over the same rows and packaged with the
    // styles and theme templates.
    const auto bytes = XLSXPackage::build({LocalLogWorkbook::logSheet(job.profile, job.period, rows, job.zone),
                                           LocalLogWorkbook::pd7Sheet(job.profile, job.period, rows)},
                                          *styles, *theme);
    if (!bytes)
        return fail(bytes.error());
    if (const auto written = m_fileOps.writeAtomically(result.workbook, *bytes, FileKind::document); !written)
        return fail(written.error());

    // Stale copies are trashed only after the new workbook is written, so a failed write keeps
    // them.
    for (const QString &stale : staleCopies(job, result.workbook))
        (void)m_trash(stale);

    // The CSV for the report sheet's import script follows every workbook.
    // It is derived data: what fails here is not reported.
    if (!job.writeCsv || (!job.folder.root && !job.folder.find()))
        return result;
    for (const LogEntry &entry : entries) {
        if (!entry.republish)
            continue;
        const QString published = current(entry.id, entry.known).path.value_or(QString());
        // Only entries whose published copy is missing are placed again. Placements that changed
        // go back for the records to store, and their errors are not reported.
        if (published.isEmpty() || !QFileInfo::exists(published)) {
            EvidenceResult placed = placeEvidence(*entry.republish);
            if (placed.changed)
                result.evidence.append(std::move(placed));
        }
    }
    // Looked up again, because placing evidence may have just created the folder under the root.
    const auto folder = job.folder.find();
    if (!folder)
        return result;
    QList<LumioDrive::CsvRow> csvRows;
    csvRows.reserve(entries.size());
    for (const LogEntry &entry : entries) {
        LogRow row = entry.row;
        const auto published = current(entry.id, entry.known).path;
        // Links are worked out again, since copies placed above now exist.
        row.evidenceLink =
            evidenceLink(job.linkMode, fileExists(published.value_or(QString())) ? *published : entry.screenshot);
        // The file column holds the published copy's name. Without one it holds the planned
        // evidence filename, and without that the evidence label.
        QString file;
        if (published)
            file = QFileInfo(*published).fileName();
        else if (entry.evidenceFilename)
            file = *entry.evidenceFilename;
        else
            file = row.evidence;
        csvRows.append({std::move(row), file});
    }
    // The CSV is written atomically beside the copies; its failure is ignored like the rest of
    // this step.
    const QString text = LumioDrive::csv(csvRows, job.zone);
    (void)m_fileOps.writeAtomically(QDir(*folder).filePath(LumioDrive::csvFilename(job.period)), text.toUtf8(),
                                    FileKind::document);
    return result;
}

} // namespace Lumio::LogOutput
