// Switching the shown period and choosing the master folder.
#include "Core/AppModel.h"

#include <QDir>
#include <QFileInfo>

#include "Core/AppSettings.h"
#include "LocalLog/LumioDrive.h"
#include "ScreenshotImport/MonthFolders.h"

namespace Lumio {

// Choosing the shown period again does nothing; a new period clears the selection before the
// rescan.
void AppModel::selectPeriod(const ReportPeriod &period)
{
    if (period == m_period)
        return;
    setPeriod(period);
    setSelectedIDs({});
    rescan();
}

// A folder inside a LUMIO drive is kept as the report root, with no rescan. Any other folder
// becomes the master directory. If its path names a year other than the shown one, the period
// moves there: to the current month for this year, and to December for any other year.
void AppModel::setMasterDirectory(const QString &folder)
{
    if (const auto root = LumioDrive::root(folder)) {
        const QString rootPath = *root;
        m_settings.setLumioRootPath(rootPath);
        setAlert(AppAlert::make(
            QStringLiteral("Folder laporan LUMIO disimpan"),
            QStringLiteral("“%1” dipakai sebagai folder laporan LUMIO (tujuan salinan screenshot & log). Folder Induk "
                           "tetap folder kerja di komputer ini.")
                .arg(QFileInfo(rootPath).fileName())));
        return;
    }
    const QString path = QDir::cleanPath(QDir(folder).absolutePath());
    m_settings.setMasterDirectoryPath(path);
    if (const auto year = MonthFolders::year(path); year && *year != m_period.year()) {
        const QDate today = now().toLocalTime().date();
        setPeriod(ReportPeriod(*year, *year == today.year() ? today.month() : 12));
    }
    rescan();
}

} // namespace Lumio
