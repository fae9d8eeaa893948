// Writing the month's workbook into its month folder, clearing copies left
// under earlier names, and the CSV that follows it into the report folder.
#include "Core/AppModel.h"

#include <set>

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTimeZone>
#include <QtConcurrent>

#include <QCoro/QCoroFuture>

#include "Core/AppSettings.h"
#include "LocalLog/LocalLogWorkbook.h"
#include "LocalLog/LumioDrive.h"
#include "LocalLog/XLSXPackage.h"
#include "Platform/FileOps.h"
#include "Platform/FileReveal.h"
#include "Platform/ResourceLocator.h"
#include "ScreenshotImport/MonthFolders.h"

namespace Lumio {

namespace {

Result<QString> readTemplate(const ResourceLocator &resources, const QString &name)
{
    auto bytes = resources.read(name, QStringLiteral("xml"));
    if (!bytes)
        return bytes.error();
    return QString::fromUtf8(*bytes);
}

// Gives the absolute, normalized form of a path so that paths built in different ways (relative,
// or with ".." or doubled separators) compare equal in staleLogFiles.
QString cleanPath(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

// Returns a local file path, not a URL, and nothing when no master folder is set. Among the month
// folders MonthFolders finds under the master folder, one with exactly the canonical name wins;
// otherwise the first one found is used; otherwise a canonical-named folder under the master
// folder is used, which may not exist yet because writeLogExport creates it. The profile name
// defaults to the current setting, and staleLogFiles passes older names to learn where their files
// would sit.
std::optional<QString> AppModel::logFileURL(const ReportPeriod &period, const std::optional<QString> &profileName) const
{
    const auto master = m_settings.masterDirectoryPath();
    if (!master)
        return std::nullopt;
    const int month = int(period.month());
    const QStringList folders = MonthFolders::folders(*master, month);
    const QString expected = MonthFolders::canonicalName(month);
    QString folder;
    for (const QString &candidate : folders) {
        if (QFileInfo(candidate).fileName() == expected) {
            folder = candidate;
            break;
        }
    }
    if (folder.isEmpty())
        folder = folders.isEmpty() ? QDir(*master).filePath(expected) : folders.first();
    return QDir(folder).filePath(LocalLogWorkbook::filename(profileName.value_or(m_settings.profileName()), period));
}

// Gathers on the model's side everything a write needs into a self-contained job, so
// writeLogExport can run on a worker without reading the model. Records whose row cannot be built
// are dropped without notice.
Result<AppModel::LogExportJob> AppModel::prepareLogExport(const ReportPeriod &period) const
{
    const auto workbook = logFileURL(period);
    // A missing master folder is the only case in which logFileURL returns nothing; exportLog
    // checks it again to choose which alert to show.
    if (!workbook) {
        return Error{ErrorCode::InvalidInput, QStringLiteral("Folder Induk belum dipilih"),
                     QStringLiteral("Pilih Folder Induk di Pengaturan agar file log bisa disimpan.")};
    }
    LogExportJob job;
    job.period = period;
    job.workbook = *workbook;
    for (const ActivityRecord &record : logRecords(period)) {
        if (auto row = logRow(record, *workbook))
            job.rows.append(std::move(*row));
    }
    const auto styles = readTemplate(*m_resources, QStringLiteral("LogTemplateStyles"));
    if (!styles)
        return styles.error();
    const auto theme = readTemplate(*m_resources, QStringLiteral("LogTemplateTheme"));
    if (!theme)
        return theme.error();
    job.styles = *styles;
    job.theme = *theme;
    job.profile = m_settings.logProfile();
    // This is a snapshot of the month's export counter, 0 if the month was never exported.
    // rewriteLoggedLogs compares it after its write to see whether exportLog ran for the month in
    // the meantime.
    job.generation = m_logExports.value(period.key());
    return job;
}

// Uses only the job and the FileOps passed in, which is why rewriteLoggedLogs can run it on the
// thread pool. The month folder is created first, then both sheets are built into one package,
// which is written in a single atomic write.
Result<void> AppModel::writeLogExport(const LogExportJob &job, FileOps &fileOps)
{
    if (const auto made = fileOps.makePath(QFileInfo(job.workbook).absolutePath()); !made)
        return made.error();
    const QTimeZone zone = QTimeZone::systemTimeZone();
    const auto bytes = XLSXPackage::build({LocalLogWorkbook::logSheet(job.profile, job.period, job.rows, zone),
                                           LocalLogWorkbook::pd7Sheet(job.profile, job.period, job.rows)},
                                          job.styles, job.theme);
    if (!bytes)
        return bytes.error();
    return fileOps.writeAtomically(job.workbook, *bytes, FileKind::document);
}

// Runs only after a successful write, so old copies are removed only once the new workbook exists.
// The row count in the toast is the number of records that produced a row, not the number of
// records in the month.
void AppModel::finishLogExport(const LogExportJob &job, bool announce, const QStringList &extraStaleNames)
{
    // The current profile name is included because a file with the same name can also sit directly
    // in the master folder, and staleLogFiles lists that location as well; the path just written
    // is always kept.
    for (const QString &stale :
         staleLogFiles(job.period, QStringList{m_settings.profileName()} + extraStaleNames, job.workbook))
        (void)m_trash(stale);
    exportLumioCSV(job.period);

    if (announce) {
        AppToast toast;
        toast.kind = AppToast::Kind::success;
        toast.title = QStringLiteral("Tercatat di Log Excel");
        toast.message = QFileInfo(job.workbook).fileName() + QStringLiteral(" \u00b7 ") + QString::number(job.rows.size())
            + QStringLiteral(" baris");
        toast.duration = 5.0;
        setToast(toast);
    }
}

AppAlert AppModel::logFailureAlert(const QString &workbook, const Error &error)
{
    return AppAlert::make(QStringLiteral("File log gagal disimpan"),
                          QFileInfo(workbook).fileName() + QStringLiteral("\n\n") + error.message
                              + QStringLiteral("\n\nBila file sedang dibuka di Excel/Numbers, tutup lalu coba lagi."));
}

// Bumps the month's counter before anything else, so that a rewrite job already in progress for
// this month sees a newer generation and redoes its work. Returns the written path, or nothing
// after raising an alert.
std::optional<QString> AppModel::exportLog(const ReportPeriod &period, bool announce, const QStringList &extraStaleNames)
{
    ++m_logExports[period.key()];
    auto job = prepareLogExport(period);
    if (!job) {
        // Calling logFileURL again separates the missing-folder error, which is shown as it is,
        // from a template read failure, which is shown with the workbook's file name.
        if (!logFileURL(period)) {
            setAlert(AppAlert::make(job.error().message, job.error().detail));
        } else {
            setAlert(logFailureAlert(*logFileURL(period), job.error()));
        }
        return std::nullopt;
    }
    if (const auto written = writeLogExport(*job, m_fileOps); !written) {
        setAlert(logFailureAlert(job->workbook, written.error()));
        return std::nullopt;
    }
    finishLogExport(*job, announce, extraStaleNames);
    return job->workbook;
}

// Rewrites every logged month's workbook, writing each one on m_pool. A call made while a rewrite
// is running only sets m_logRewriteAgain; the running loop then starts another pass with a fresh
// period list, so any number of such calls add at most one more pass. Progress counts the months
// done out of the current pass's total.
QCoro::Task<> AppModel::rewriteLoggedLogs()
{
    if (m_logRewrite) {
        m_logRewriteAgain = true;
        co_return;
    }
    // Detects the model being destroyed while this coroutine is suspended at co_await; after that
    // happens, no member is touched.
    QPointer<AppModel> self(this);
    QStringList failures;
    do {
        m_logRewriteAgain = false;
        const QList<ReportPeriod> periods = loggedPeriods();
        // Without a master folder every prepare would fail, so one alert replaces the per-month
        // failures. The break leaves the do-while loop, which ends the whole rewrite.
        if (!periods.isEmpty() && !m_settings.masterDirectoryPath()) {
            setAlert(AppAlert::make(QStringLiteral("Folder Induk belum dipilih"),
                                    QStringLiteral("Pilih Folder Induk di Pengaturan agar file log bisa disimpan.")));
            break;
        }
        m_logRewrite = LearningProgress{0, periods.size()};
        Q_EMIT logRewriteChanged();
        for (qsizetype i = 0; i < periods.size(); ++i) {
            const ReportPeriod period = periods.at(i);
            // A workbook written meanwhile by a recording is newer than this
            // job's rows: the month is prepared and written again.
            for (int attempt = 0; attempt < 3; ++attempt) {
                auto job = prepareLogExport(period);
                if (!job) {
                    failures.append(period.title() + QStringLiteral(": ") + job.error().message);
                    break;
                }
                // The lambda captures a copy of the job, so the worker never reads the model; only
                // the FileOps object is shared, through a pointer.
                FileOps *fileOps = &m_fileOps;
                const LogExportJob prepared = *job;
                // A named future, not a temporary of the co_await expression:
                // the compiler mishandles temporaries that live across it.
                QFuture<Result<void>> writing =
                    QtConcurrent::run(&m_pool, [prepared, fileOps]() { return writeLogExport(prepared, *fileOps); });
                const Result<void> written = co_await writing;
                if (!self)
                    co_return;
                if (!written) {
                    failures.append(period.title() + QStringLiteral(": ") + QFileInfo(prepared.workbook).fileName()
                                    + QStringLiteral(" \u2014 ") + written.error().message);
                    break;
                }
                // If exportLog ran for this month during the await, the counter has moved on and
                // this result is not finished (no stale cleanup, no CSV), and the month is
                // prepared again. After the third such retry the loop moves on without recording a
                // failure.
                if (m_logExports.value(period.key()) != prepared.generation)
                    continue;
                finishLogExport(prepared, false, {});
                break;
            }
            m_logRewrite = LearningProgress{i + 1, periods.size()};
            Q_EMIT logRewriteChanged();
        }
    } while (m_logRewriteAgain);
    m_logRewrite.reset();
    Q_EMIT logRewriteChanged();
    if (failures.isEmpty())
        co_return;
    // A month that fails on every pass would otherwise be listed once per pass.
    failures.removeDuplicates();
    setAlert(AppAlert::make(QStringLiteral("Log belum semua ditulis ulang"),
                            QStringLiteral("File log bulan berikut gagal ditulis ulang:\n\n\u2022 ")
                                + failures.join(QStringLiteral("\n\u2022 "))
                                + QStringLiteral("\n\nBila file sedang dibuka di Excel/Numbers, tutup lalu coba lagi.")));
}

// For each distinct name, looks at two places: the workbook file name directly in the master
// folder, and the path logFileURL gives in the month folder. It returns the files that exist, each
// once, other than current. Example: with names A and B, where current is B's month-folder path,
// up to three paths come back: A's file in the master folder, A's file in the month folder, and
// B's file in the master folder.
QStringList AppModel::staleLogFiles(const ReportPeriod &period, const QStringList &names, const QString &current) const
{
    const auto master = m_settings.masterDirectoryPath();
    if (!master)
        return {};
    const QString keep = cleanPath(current);
    QStringList stale;
    // Also drops a name that appears twice, for instance the current profile name repeated in the
    // extra names.
    std::set<QString> distinct(names.cbegin(), names.cend());
    for (const QString &name : distinct) {
        QStringList candidates{QDir(*master).filePath(LocalLogWorkbook::filename(name, period))};
        if (const auto inMonth = logFileURL(period, name))
            candidates.append(*inMonth);
        for (const QString &candidate : std::as_const(candidates)) {
            const QString path = cleanPath(candidate);
            if (path != keep && QFileInfo(path).isFile() && !stale.contains(path))
                stale.append(path);
        }
    }
    return stale;
}

// Does nothing when isGoogleReady holds for the month, or when neither a LUMIO root nor a LUMIO
// folder for the month is known. Evidence is placed again for each record whose published copy is
// missing, with one save if any copy was placed. Then one CSV row is written per log row.
void AppModel::exportLumioCSV(const ReportPeriod &period)
{
    if (isGoogleReady(period))
        return;
    if (!m_settings.lumioRootPath() && !lumioFolder(period))
        return;
    bool republished = false;
    for (const ActivityRecord &record : logRecords(period)) {
        const QString published = record.publishedEvidencePath.value_or(QString());
        if (published.isEmpty() || !QFileInfo::exists(published))
            republished = placeEvidence(record.id, false) || republished;
    }
    if (republished)
        persist();
    // Looked up again because the check above also passes when only the root path is set.
    const auto folder = lumioFolder(period);
    if (!folder)
        return;

    QList<LumioDrive::CsvRow> rows;
    for (const ActivityRecord &record : logRecords(period)) {
        auto row = logRow(record);
        if (!row)
            continue;
        // File name precedence: the published copy's name, then the evidence name from LumioDrive,
        // then the row's own evidence text.
        QString file;
        if (record.publishedEvidencePath)
            file = QFileInfo(*record.publishedEvidencePath).fileName();
        else if (const auto name = LumioDrive::evidenceFilename(record))
            file = *name;
        else
            file = row->evidence;
        rows.append({std::move(*row), file});
    }
    const QString text = LumioDrive::csv(rows, QTimeZone::systemTimeZone());
    // The CSV is derived data: a failed write leaves the earlier file and is
    // not reported.
    (void)m_fileOps.writeAtomically(QDir(*folder).filePath(LumioDrive::csvFilename(period)), text.toUtf8(),
                                    FileKind::document);
}

// Lists the distinct months that have at least one locally logged record, using the stored key or
// else the month of the activity date; records with neither, or with a key that does not parse,
// are skipped. Unlike inLog, a record with a key but no date still counts here. The set returns
// the months sorted and free of duplicates.
QList<ReportPeriod> AppModel::loggedPeriods() const
{
    std::set<ReportPeriod> periods;
    for (const ActivityRecord &record : m_records) {
        if (!record.isLocallyLogged())
            continue;
        QString key;
        if (record.periodKey)
            key = *record.periodKey;
        else if (record.activityDate)
            key = ReportPeriod::containing(record.activityDate->toDateTime()).key();
        else
            continue;
        if (const auto period = ReportPeriod::fromKey(key))
            periods.insert(*period);
    }
    return QList<ReportPeriod>(periods.cbegin(), periods.cend());
}

// Exports first so that the opened workbook matches the current records. If the export fails,
// exportLog has already shown an alert and nothing is opened.
void AppModel::openLogFile(const ReportPeriod &period)
{
    if (const auto file = exportLog(period, false))
        openURL(QUrl::fromLocalFile(*file));
}

void AppModel::revealLogFile(const ReportPeriod &period)
{
    const auto file = exportLog(period, false);
    if (!file)
        return;
    if (m_reveal)
        m_reveal(*file);
    else
        FileReveal::reveal(*file);
}

} // namespace Lumio
