// The month's report folder on the synced drive: finding it from what the
// settings store, opening it and its report sheet, the sheet-script mark,
// and connecting a pasted Drive folder link to a month.
#include "Core/AppModel.h"

#include <algorithm>

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QClipboard>
#include <QtConcurrent>

#include <QCoro/QCoroFuture>

#include "Core/AppSettings.h"
#include "Core/LogOutput.h"
#include "LocalLog/DriveLocator.h"
#include "LocalLog/LumioDrive.h"
#include "Platform/ResourceLocator.h"

namespace Lumio {

// A set m_open callback takes the place of the desktop's URL handler.
void AppModel::openURL(const QUrl &url)
{
    if (m_open)
        m_open(url);
    else
        QDesktopServices::openUrl(url);
}

std::optional<QString> AppModel::lumioFolder(const ReportPeriod &period) const
{
    return reportFolder(period).find();
}

// A stored Drive link for the period is opened first. Otherwise the locally found folder opens as
// its Drive web link when its item ID can be read, and as a local folder when it cannot. Nothing
// happens when no folder is found.
void AppModel::openDriveFolder(const ReportPeriod &period)
{
    const QString link = m_settings.lumioFolderLinks().value(period.key());
    if (const auto id = DriveLocator::folderID(link)) {
        openURL(QUrl(DriveLocator::folderLink(*id)));
        return;
    }
    const auto folder = lumioFolder(period);
    if (!folder)
        return;
    if (const auto id = DriveLocator::itemID(*folder))
        openURL(QUrl(DriveLocator::folderLink(*id)));
    else
        openURL(QUrl::fromLocalFile(*folder));
}

// Lists every entry, hidden ones included, and keeps the .gsheet files. stable_partition moves the
// ones named like the daily activity log to the front and keeps directory order otherwise. The
// first entry is returned.
std::optional<QString> AppModel::reportSheetFile(const ReportPeriod &period) const
{
    const auto folder = lumioFolder(period);
    if (!folder)
        return std::nullopt;
    QStringList sheets;
    const QDir dir(*folder);
    for (const QString &name :
         dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort)) {
        if (QFileInfo(name).suffix() == u"gsheet" && name.endsWith(QStringLiteral(".gsheet")))
            sheets.append(dir.filePath(name));
    }
    std::stable_partition(sheets.begin(), sheets.end(), [](const QString &path) {
        return QFileInfo(path).fileName().startsWith(QStringLiteral("Log Aktivitas Harian Individu"));
    });
    if (sheets.isEmpty())
        return std::nullopt;
    return sheets.first();
}

// Without a sheet it falls back to the period's Drive folder. With a readable item ID, the sheet
// opens in the browser's spreadsheet editor.
void AppModel::openReportSheet(const ReportPeriod &period)
{
    const auto sheet = reportSheetFile(period);
    if (!sheet) {
        openDriveFolder(period);
        return;
    }
    if (const auto id = DriveLocator::itemID(*sheet))
        openURL(QUrl(TaskCatalog::spreadsheetOrigin + QStringLiteral("/spreadsheets/d/") + *id + QStringLiteral("/edit")));
    else
        openURL(QUrl::fromLocalFile(*sheet));
}

bool AppModel::isSheetScriptReady(const ReportPeriod &period) const
{
    return m_settings.sheetScriptPeriods().contains(period.key());
}

// The key is removed and saved first, then appended and saved again only when installed, so a
// period appears at most once.
void AppModel::markSheetScript(bool installed, const ReportPeriod &period)
{
    QStringList periods = m_settings.sheetScriptPeriods();
    periods.removeAll(period.key());
    m_settings.setSheetScriptPeriods(periods);
    if (installed) {
        periods.append(period.key());
        m_settings.setSheetScriptPeriods(periods);
    }
}

// Strict UTF-8 decoding: invalid bytes return false and copy nothing. A set m_clipboard callback
// is used first; without a QGuiApplication there is no clipboard, and the call returns false.
bool AppModel::copyAppsScript()
{
    const auto script = m_resources->read(QStringLiteral("ImporLogLumio"), QStringLiteral("gs"));
    if (!script)
        return false;
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(*script);
    if (decoder.hasError())
        return false;
    if (m_clipboard) {
        m_clipboard(text);
        return true;
    }
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!app)
        return false;
    QGuiApplication::clipboard()->clear();
    QGuiApplication::clipboard()->setText(text);
    return true;
}

// These limits are read when connectDriveLink starts its next search.
void AppModel::setDriveSearchLimits(int maxDepth, int maxFolders, double timeoutSeconds)
{
    m_driveSearchDepth = maxDepth;
    m_driveSearchFolders = maxFolders;
    m_driveSearchTimeout = timeoutSeconds;
}

// Returns a user-facing error message, or nullopt on success or when the model is destroyed
// mid-search. It first needs synced Drive accounts and a link with a folder ID. A match then
// stores the link, path and root under the period and starts a log export.
QCoro::Task<std::optional<QString>> AppModel::connectDriveLink(QString link, ReportPeriod period)
{
    if (DriveLocator::accountFolders().isEmpty())
        co_return QStringLiteral("Folder Google Drive tersinkron belum ditemukan di ")
            + QDir::toNativeSeparators(DriveLocator::cloudStorageFolder())
            + QStringLiteral(". Sinkronkan dulu Google Drive Anda ke folder GoogleDrive-<e-mail> di sana.");
    const auto id = DriveLocator::folderID(link);
    if (!id)
        co_return QStringLiteral("Link tidak dikenali. Salin link folder dari Google Drive (diawali ")
            + DriveLocator::webOrigin + QStringLiteral("/\u2026).");

    // The stored root, when set, is searched before the standard search roots.
    QStringList roots;
    if (const auto root = m_settings.lumioRootPath())
        roots.append(*root);
    roots += DriveLocator::searchRoots();
    const QString monthName = ReportPeriod::monthNames().at(int(period.month()) - 1);
    const QStringList hints{monthName,
                            m_settings.profileName(),
                            QStringLiteral("Laporan"),
                            QStringLiteral("Log Aktivitas"),
                            LumioDrive::monthFolderName(period),
                            m_settings.profilePlatform(),
                            QString::number(period.year())};
    // The limits, roots and hints are copied by value into the worker lambda, so the search never
    // reads the model off its thread.
    const int depth = m_driveSearchDepth;
    const int limit = m_driveSearchFolders;
    const double timeout = m_driveSearchTimeout;
    QPointer<AppModel> self(this);
    // The future is a named local: temporaries inside a co_await
    // expression are not destroyed reliably by every compiler we build with.
    QFuture<std::optional<QString>> search = QtConcurrent::run(
        [wanted = *id, roots, hints, depth, limit, timeout]() {
            return DriveLocator::findFolder(wanted, roots, hints, depth, limit, timeout);
        });
    const std::optional<QString> found = co_await search;
    // If the model is gone, nothing is stored.
    if (!self)
        co_return std::nullopt;
    if (!found)
        co_return QStringLiteral(
            "Folder dari link ini belum ada di Google Drive di komputer Anda. Buka link di browser, klik \u22ee \u203a "
            "Organize \u203a Add shortcut (Tambahkan pintasan) ke My Drive, tunggu sebentar, lalu coba lagi.");

    AppSettings::TextMap links = m_settings.lumioFolderLinks();
    links.insert(period.key(), link.trimmed());
    m_settings.setLumioFolderLinks(links);
    AppSettings::TextMap paths = m_settings.lumioFolderPaths();
    paths.insert(period.key(), *found);
    m_settings.setLumioFolderPaths(paths);
    if (const auto root = LumioDrive::root(*found))
        m_settings.setLumioRootPath(*root);
    (void)exportLog(period, false);

    AppToast toast;
    toast.kind = AppToast::Kind::success;
    toast.title = QStringLiteral("Google Drive ") + period.title() + QStringLiteral(" terhubung");
    toast.message = QFileInfo(*found).fileName();
    toast.duration = 6.0;
    setToast(toast);
    co_return std::nullopt;
}

} // namespace Lumio
