/*
 * Fixed texts and a few state-dependent lines for the settings page frame and its small cards.
 * calendarStatus and privacyText pick their wording from plain flags, and privacyText joins its
 * sentences with single spaces. dailyTargetLabel formats a number, masterFolderText an optional
 * path, and the rest return constant strings.
 */
#include "Pages/Settings/SettingsPageRules.h"

#include <QStringList>

namespace Lumio::SettingsPageRules {

QString crumb()
{
    return QStringLiteral("Pengaturan");
}

QString title()
{
    return QStringLiteral("Pengaturan.");
}

QString subtitle()
{
    return QStringLiteral("Kelola profil, Log Excel, folder, dan referensi rekomendasi.");
}

QString integrationTitle()
{
    return QStringLiteral("Integrasi");
}

QString calendarIntro()
{
    return QStringLiteral("Agenda dari file kalender (.ics) di komputer ini; judul meeting menjadi saran nama.");
}

QString calendarStatus(bool hasAccess, bool isDenied, qsizetype calendarCount)
{
    // Access wins over denial: with both flags true, the connected line with the count is shown,
    // e.g. 2 calendars give "Terhubung · 2 kalender".
    if (hasAccess)
        return QStringLiteral("Terhubung \u00b7 ") + QString::number(calendarCount) + QStringLiteral(" kalender");
    if (isDenied)
        return QStringLiteral("Ditolak");
    return QStringLiteral("Belum terhubung");
}

QString privacyText(const PrivacyInputs &in)
{
    // Sentences are collected in reading order and joined with single spaces; the first and the
    // last two always appear, and the middle one depends on the setup.
    QStringList parts{QStringLiteral("Screenshot, teks OCR, dan file Log Excel disimpan di komputer ini.")};
    // Google configuration takes priority over the synced report folder: when configured, the
    // folder sentence is not added even if reportFolderSet is true, and signedIn only picks
    // between the two Google sentences.
    if (in.googleConfigured) {
        parts.append(in.signedIn ? QStringLiteral("Akun Google tersambung: setiap Catat ke Log mengunggah screenshot ke "
                                                  "folder Google Drive Anda dan menulis barisnya ke Google Sheet laporan.")
                                 : QStringLiteral("Setelah masuk dengan Google, setiap Catat ke Log mengunggah screenshot "
                                                  "ke folder Google Drive Anda dan menulis barisnya ke Google Sheet "
                                                  "laporan."));
    } else if (in.reportFolderSet) {
        parts.append(QStringLiteral("Salinan screenshot dan CSV log masuk ke folder laporan Google Drive yang "
                                    "tersinkron di komputer ini."));
    }
    parts.append(QStringLiteral("Master task dibaca dari Google Sheet lewat internet; data Talenta (bila dihubungkan) "
                                "dibaca dari layanan Talenta, tanpa mengubah apa pun di sana. Tidak ada yang dikirim ke "
                                "Slack atau layanan lain."));
    parts.append(QStringLiteral("Token Google dan sesi login Talenta disimpan di Secret Service desktop (GNOME Keyring "
                                "atau KWallet), bukan di file biasa."));
    return parts.join(QLatin1Char(' '));
}

QString diagnosticsNote()
{
    return QStringLiteral("Membuat file .zip di Downloads berisi versi aplikasi dan jumlah status. Tanpa screenshot, "
                          "token, atau data presensi; email dan nomor panjang disamarkan.");
}

QString diagnosticsButtonTitle(bool exporting)
{
    return exporting ? QStringLiteral("Membuat Log Diagnostik\u2026") : QStringLiteral("Kirim Log Diagnostik");
}

QString masterFolderText(const std::optional<QString> &path)
{
    // The stored path is returned in full, unlike ReportFolderRules::rootDisplay, which keeps only
    // the last two folders.
    return path ? *path : QStringLiteral("Belum dipilih");
}

QString folderNote()
{
    return QStringLiteral("Format nama: MM-DD_Nama aktivitas.ext \u00b7 kompresi otomatis saat impor (salinan \u2264600 KB; "
                          "maks. 950 KB bila perlu agar teks terbaca) \u00b7 file sumber tetap utuh \u00b7 OCR membaca "
                          "file asli.");
}

QString dailyTargetLabel(qint64 target)
{
    // Zero means the target is off; any other value, even one outside dailyTargetRange, is printed
    // as the number of screenshots per workday.
    if (target == 0)
        return QStringLiteral("Target harian: tidak dipakai");
    return QStringLiteral("Target harian: ") + QString::number(target) + QStringLiteral(" screenshot per hari kerja");
}

} // namespace Lumio::SettingsPageRules
