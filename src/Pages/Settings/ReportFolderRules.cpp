/*
 * Builds the labels and texts of the report-folder section and of the evidence-link setting from
 * the report period and optional folder paths. An absent folder or root picks a warning or neutral
 * Label, and a present one a success Label that shows only the last path part. masterInDrive
 * decides from paths alone whether the master folder sits under a synced Drive account folder.
 * evidenceExplanation uses that answer to choose which Label the drive mode shows.
 */
#include "Pages/Settings/ReportFolderRules.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "LocalLog/LumioDrive.h"
#include "Models/ReportPeriod.h"

namespace Lumio::ReportFolderRules {

QString heading(const ReportPeriod &period)
{
    return QStringLiteral("Google Drive ") + period.title();
}

Label connection(const std::optional<QString> &folder)
{
    // Without a folder, the warning label asks for the month's Drive link; with one, only the last
    // path component is shown, e.g. "/a/b/Reports" shows "Terhubung: Reports".
    if (!folder)
        return {QStringLiteral("Belum terhubung \u2014 salin link folder Google Drive laporan Anda bulan ini."),
                QStringLiteral("exclamationmark.icloud"), Tone::warning};
    return {QStringLiteral("Terhubung: ") + QFileInfo(*folder).fileName(), QStringLiteral("checkmark.icloud.fill"),
            Tone::success};
}

QString linkButton(const ReportPeriod &period, bool hasFolder)
{
    // The flag only switches the verb between replacing and entering a link; the period title ends
    // both.
    return (hasFolder ? QStringLiteral("Ganti link Google Drive ") : QStringLiteral("Masukkan link Google Drive "))
        + period.title();
}

QString rootHeading()
{
    return QStringLiteral("Lanjutan: akar folder laporan LUMIO (Google Drive)");
}

QString rootDisplay(const std::optional<QString> &rootPath)
{
    if (!rootPath)
        return QStringLiteral("Belum dipilih");
    // cleanPath collapses doubled separators and "." or ".." parts, and SkipEmptyParts drops the
    // empty piece before a leading slash; e.g. "/home/u/Drive/Logs/" gives "…/Drive/Logs", and the
    // max keeps a one-part root "/Logs" as "…/Logs".
    QStringList parts = QDir::cleanPath(*rootPath).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return QStringLiteral("\u2026/") + parts.mid(std::max<qsizetype>(0, parts.size() - 2)).join(QLatin1Char('/'));
}

Label individualFolder(const ReportPeriod &period, const std::optional<QString> &folder)
{
    // A missing individual folder gets secondary tone rather than warning, since its text says the
    // folder is created when logging.
    if (!folder)
        return {QStringLiteral("Folder individual ") + period.title()
                    + QStringLiteral(" belum ada; dibuat otomatis (pola bot) saat Catat ke Log."),
                QStringLiteral("folder.badge.plus"), Tone::secondary};
    return {QStringLiteral("Folder ") + period.title() + QStringLiteral(" ditemukan: ") + QFileInfo(*folder).fileName(),
            QStringLiteral("checkmark.icloud.fill"), Tone::success};
}

QString csvNote(const ReportPeriod &period)
{
    // The CSV file name is taken from LumioDrive::csvFilename for the same period, so it changes
    // with the period passed in.
    return QStringLiteral("Saat Catat ke Log, screenshot disalin ke folder itu dengan nama gaya bot (\u201c10-01 Nama "
                          "Aktivitas\u201d, tanpa ekstensi), dan file \u201c")
        + LumioDrive::csvFilename(period) + QStringLiteral("\u201d diperbarui untuk Apps Script.");
}

QString installNote()
{
    return QStringLiteral("Pasang sekali per Google Sheet bulanan: buka Google Sheet resmi \u203a Extensions \u203a Apps "
                          "Script \u203a tempel \u203a Simpan \u203a muat ulang Sheet \u203a menu Lumio Duradu Divudoduv "
                          "\u203a Impor log dari aplikasi.");
}

QString noRootNote()
{
    return QStringLiteral("Pilih \u201cLog Aktivitas Harian 2026\u201d di Shared drive \u201cLaporan Tenaga Ahli "
                          "2026\u201d agar log & screenshot masuk ke folder resmi.");
}

QString copyTitle(bool copied)
{
    return copied ? QStringLiteral("Tersalin \u2713") : QStringLiteral("Salin Apps Script");
}

QString rootChooserTitle()
{
    return QStringLiteral("Pilih Folder Laporan LUMIO");
}

QString rootChooserAccept()
{
    return QStringLiteral("Gunakan Folder Laporan");
}

QString rootChooserMessage()
{
    return QStringLiteral("Pilih folder \u201cLog Aktivitas Harian 2026\u201d (atau folder di dalamnya) di Shared drive "
                          "\u201cLaporan Tenaga Ahli 2026\u201d pada folder Google Drive yang tersinkron di komputer ini. "
                          "Folder ini menjadi akar folder laporan, bukan Folder Induk.");
}

QString notRootTitle()
{
    return QStringLiteral("Bukan folder laporan LUMIO");
}

QString notRootMessage()
{
    return QStringLiteral("Pilih folder \u201cLog Aktivitas Harian 2026\u201d (atau folder di dalamnya) di Shared drive "
                          "\u201cLaporan Tenaga Ahli 2026\u201d pada folder Google Drive yang tersinkron di komputer ini.");
}

QList<ModeEntry> evidenceModes()
{
    return {{EvidenceLinkMode::drive, QStringLiteral("Google Drive (Sheets & Excel)")},
            {EvidenceLinkMode::local, QStringLiteral("File di komputer ini (Excel saja)")}};
}

QString evidenceHeading()
{
    return QStringLiteral("Tautan Bukti Log");
}

bool masterInDrive(const std::optional<QString> &masterPath, const QString &cloudStorageFolder)
{
    // A missing master path or an empty cloud-storage folder means not in Drive; this also keeps
    // an empty cloud folder from producing a bare "/GoogleDrive-" prefix to search for.
    if (!masterPath || cloudStorageFolder.isEmpty())
        return false;
    // Both sides are made absolute and cleaned before comparing, and contains accepts the account
    // prefix anywhere in the path; e.g. cloud "/h/Cloud" and master "/h/Cloud/GoogleDrive-x/My
    // Drive/C" give true, but the master "/h/Cloud" itself gives false.
    const QString path = QDir::cleanPath(QDir(*masterPath).absolutePath()) + QLatin1Char('/');
    const QString accounts = QDir::cleanPath(QDir(cloudStorageFolder).absolutePath()) + QStringLiteral("/GoogleDrive-");
    return path.contains(accounts, Qt::CaseSensitive);
}

EvidenceExplanation evidenceExplanation(EvidenceLinkMode mode, bool inDrive)
{
    EvidenceExplanation out;
    // Local mode fills only text; label and hint stay empty and the inDrive flag plays no part.
    if (mode == EvidenceLinkMode::local) {
        out.text = QStringLiteral("Tautan membuka file di komputer ini; tidak berfungsi setelah file Excel dibuka di "
                                  "Google Sheets.");
        return out;
    }
    // Drive mode always sets label and hint and leaves text empty; inDrive only picks which of the
    // two labels is shown.
    out.label = inDrive ? Label{QStringLiteral("Folder Induk ada di Google Drive: tautan langsung ke file Drive (setelah "
                                               "tersinkron)."),
                                QStringLiteral("checkmark.icloud.fill"), Tone::success}
                        : Label{QStringLiteral("Folder Induk belum di Google Drive: tautan membuka pencarian Google Drive "
                                               "dengan nama file screenshot."),
                                QStringLiteral("magnifyingglass"), Tone::secondary};
    out.hint = QStringLiteral("Agar tautan langsung ke file, simpan folder Compliance di dalam \u201cMy Drive\u201d "
                              "pada folder Google Drive yang tersinkron di komputer ini, lalu pilih sebagai Folder Induk.");
    return out;
}

QString rewriteLine(qint64 done, qint64 total)
{
    // done and total are printed as given, e.g. 3 and 12 give "Menulis ulang log: 3/12 bulan…".
    return QStringLiteral("Menulis ulang log: ") + QString::number(done) + QLatin1Char('/') + QString::number(total)
        + QStringLiteral(" bulan\u2026");
}

} // namespace Lumio::ReportFolderRules
