// Writing the month's workbook into its month folder, clearing copies left
// under earlier names, and the CSV that follows it into the report folder.
#include "Core/AppModel.h"

#include <set>

#include <QDir>
#include <QFileInfo>
#include <QTimeZone>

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

QString cleanPath(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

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

std::optional<QString> AppModel::exportLog(const ReportPeriod &period, bool announce, const QStringList &extraStaleNames)
{
    const auto workbook = logFileURL(period);
    if (!workbook) {
        setAlert(AppAlert::make(QStringLiteral("Folder Induk belum dipilih"),
                                QStringLiteral("Pilih Folder Induk di Pengaturan agar file log bisa disimpan.")));
        return std::nullopt;
    }
    QList<LogRow> rows;
    for (const ActivityRecord &record : logRecords(period)) {
        if (auto row = logRow(record, *workbook))
            rows.append(std::move(*row));
    }

    const auto fail = [&](const Error &error) -> std::optional<QString> {
        setAlert(AppAlert::make(QStringLiteral("File log gagal disimpan"),
                                QFileInfo(*workbook).fileName() + QStringLiteral("\n\n") + error.message
                                    + QStringLiteral("\n\nBila file sedang dibuka di Excel/Numbers, tutup lalu coba lagi.")));
        return std::nullopt;
    };
    if (const auto made = m_fileOps.makePath(QFileInfo(*workbook).absolutePath()); !made)
        return fail(made.error());
    const auto styles = readTemplate(*m_resources, QStringLiteral("LogTemplateStyles"));
    if (!styles)
        return fail(styles.error());
    const auto theme = readTemplate(*m_resources, QStringLiteral("LogTemplateTheme"));
    if (!theme)
        return fail(theme.error());
    const LogProfile profile = m_settings.logProfile();
    const QTimeZone zone = QTimeZone::systemTimeZone();
    const auto bytes = XLSXPackage::build(
        {LocalLogWorkbook::logSheet(profile, period, rows, zone), LocalLogWorkbook::pd7Sheet(profile, period, rows)},
        *styles, *theme);
    if (!bytes)
        return fail(bytes.error());
    if (const auto written = m_fileOps.writeAtomically(*workbook, *bytes, FileKind::document); !written)
        return fail(written.error());

    for (const QString &stale : staleLogFiles(period, QStringList{m_settings.profileName()} + extraStaleNames, *workbook))
        (void)m_trash(stale);
    exportLumioCSV(period);

    if (announce) {
        AppToast toast;
        toast.kind = AppToast::Kind::success;
        toast.title = QStringLiteral("Tercatat di Log Excel");
        toast.message = QFileInfo(*workbook).fileName() + QStringLiteral(" \u00b7 ") + QString::number(rows.size())
            + QStringLiteral(" baris");
        toast.duration = 5.0;
        setToast(toast);
    }
    return workbook;
}

QStringList AppModel::staleLogFiles(const ReportPeriod &period, const QStringList &names, const QString &current) const
{
    const auto master = m_settings.masterDirectoryPath();
    if (!master)
        return {};
    const QString keep = cleanPath(current);
    QStringList stale;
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
    const auto folder = lumioFolder(period);
    if (!folder)
        return;

    QList<LumioDrive::CsvRow> rows;
    for (const ActivityRecord &record : logRecords(period)) {
        auto row = logRow(record);
        if (!row)
            continue;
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
