/*
 * Builds the texts of the setup pages that connect a synced Google Drive folder, paste the month
 * folder link and install the sheet script. Many strings mark bold text with paired double
 * asterisks, which boldMarkup turns into escaped HTML with b tags. desktopChecks derives the
 * client and account checks from whether a client path exists and which account e-mails
 * DriveLocator finds in the cloud folder. linkStep and guideExample fill in month, platform and
 * folder names from ReportPeriod and LumioDrive, and the remaining functions pick titles from
 * flags or the period.
 */
#include "Pages/Setup/DriveSetupTexts.h"

#include <QDir>
#include <QFileInfo>

#include "LocalLog/DriveLocator.h"
#include "LocalLog/LumioDrive.h"
#include "Models/ReportPeriod.h"

namespace Lumio::DriveSetupTexts {

namespace {

QString monthName(const ReportPeriod &period)
{
    // Month numbers run from 1 against a zero-based list; value() returns an empty string rather
    // than failing when the month lies outside the list.
    return ReportPeriod::monthNames().value(int(period.month()) - 1);
}

// Curly opening and closing quotes shared by the texts below that quote folder names.
const QString open = QStringLiteral("\u201c");
const QString close = QStringLiteral("\u201d");

} // namespace

QString boldMarkup(const QString &text)
{
    // Splitting at "**" puts text between marks at odd indexes, e.g. "a **b** c" gives ["a ", "b",
    // " c"].
    const QStringList parts = text.split(QStringLiteral("**"));
    // Parts at odd places are bold when their closing mark exists, which
    // is so for all but a last odd part.
    const qsizetype pairs = (parts.size() - 1) / 2;
    QString html;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString escaped = parts.at(i).toHtmlEscaped();
        // (i + 1) / 2 is the pair number of an odd part. Each part is escaped on its own, so only
        // the inserted tags are markup. E.g. "x**y" splits into 2 parts with pairs 0, so "y" is
        // not bold and the output is "x**y". "a**b**c**d" gives "a<b>b</b>c**d".
        if (i % 2 == 1 && (i + 1) / 2 <= pairs)
            html += QStringLiteral("<b>") + escaped + QStringLiteral("</b>");
        else
            html += (i > 0 && i % 2 == 1 ? QStringLiteral("**") : QString()) + escaped;
    }
    return html;
}

// --- desktop client ----------------------------------------------------------

DesktopChecks desktopChecks(bool appExists, const QStringList &accountEmails)
{
    // There is no Google Drive client to install on Linux: what counts is a
    // synced Drive folder where the program reads, one per account.
    const bool signedIn = !accountEmails.isEmpty();
    // A client path that exists or any found account counts as installed, so account e-mails alone
    // are enough to pass the client check.
    const bool installed = appExists || signedIn;
    DesktopChecks checks;
    checks.client = installed ? Check{true, QStringLiteral("Folder Google Drive tersinkron tersedia"), std::nullopt}
                              : Check{false, QStringLiteral("Folder Google Drive tersinkron belum ada"), std::nullopt};
    // With accounts, their e-mails joined by comma and space become the check's detail; without
    // any, the detail tells how to sync one.
    if (signedIn)
        checks.account = {true, QStringLiteral("Sudah masuk dengan akun Google"), accountEmails.join(QStringLiteral(", "))};
    else
        checks.account = {false, QStringLiteral("Belum masuk dengan akun Google"),
                          QStringLiteral("Sinkronkan Google Drive akun Google kantor Anda ke folder "
                                         "\u201cGoogleDrive-<e-mail>\u201d, lalu periksa lagi.")};
    // Download is never offered. Open is offered only when a client path exists but no account was
    // found, and the after-download note only when neither exists.
    checks.offerDownload = false;
    checks.offerOpen = installed && !signedIn;
    checks.showAfterDownloadNote = !installed;
    return checks;
}

DesktopChecks desktopChecks(const QString &appPath, const QString &cloudFolder)
{
    // An empty path counts as no client without touching the file system; the account list comes
    // from DriveLocator for the given cloud folder.
    return desktopChecks(!appPath.isEmpty() && QFileInfo::exists(appPath), DriveLocator::accountEmails(cloudFolder));
}

QString desktopTitle()
{
    return QStringLiteral("Sambungkan Google Drive.");
}

QString desktopIntro()
{
    return QStringLiteral("Laporan resmi LUMIO disimpan di Google Drive. Agar aplikasi ini bisa menaruh screenshot dan "
                          "catatan Anda ke sana, Google Drive Anda perlu **tersinkron ke sebuah folder** di komputer "
                          "ini, misalnya lewat Akun Daring (Online Accounts) desktop Anda atau **rclone**. Folder itu "
                          "lalu terbaca seperti folder biasa di Pengelola File.");
}

QString howItWorksHeading()
{
    return QStringLiteral("Cara kerjanya");
}

QStringList howItWorks()
{
    return {
        QStringLiteral("Setiap bulan ada **folder Google Drive** laporan dengan nama Anda (folder bulan \u203a platform "
                       "\u203a nama Anda)."),
        QStringLiteral("Anda menyalin link folder itu ke aplikasi ini \u2014 **cukup sekali sebulan**."),
        QStringLiteral("Setiap klik **Catat ke Log**, screenshot dan catatannya otomatis disalin ke folder itu."),
        QStringLiteral("Di Google Sheet laporan, klik menu **Lumio Duradu Divudoduv \u203a Impor log dari aplikasi** "
                       "\u2014 baris baru masuk sendiri."),
    };
}

QString afterDownloadNote()
{
    return QStringLiteral("Contoh dengan rclone: buat remote Google Drive dengan akun kantor Anda (rclone config), "
                          "lalu sinkronkan atau pasang ke folder GoogleDrive-<e-mail> di folder yang dibaca aplikasi. "
                          "Halaman ini akan berubah centang hijau dengan sendirinya.");
}

QString cloudFolderNote(const QString &cloudFolder)
{
    return QStringLiteral("Folder yang dibaca aplikasi: ") + QDir::toNativeSeparators(cloudFolder)
        + QStringLiteral(", dengan satu folder ") + open + QStringLiteral("GoogleDrive-<e-mail>") + close
        + QStringLiteral(" di dalamnya untuk setiap akun.");
}

// --- month folder link ----------------------------------------------------------

LinkStep linkStep(const ReportPeriod &period, const QString &profileName, const QString &profilePlatform)
{
    const QString month = monthName(period);
    // Both hints are empty when their profile value is empty, so the steps show no empty quotes.
    // Here only an empty string counts as missing, so a name of only spaces is still quoted,
    // unlike in guideExample, which trims before checking.
    const QString platformHint =
        profilePlatform.isEmpty() ? QString() : QStringLiteral(" (") + open + profilePlatform + close + QStringLiteral(")");
    const QString folderHint =
        profileName.isEmpty()
            ? QString()
            : QStringLiteral(": ") + open + LumioDrive::individualFolderName(period, profileName, profilePlatform) + close;
    LinkStep step;
    step.title = QStringLiteral("Tempel link Google Drive bulan ") + month + QStringLiteral(".");
    step.intro = QStringLiteral("Cari folder laporan Anda bulan ") + month
        + QStringLiteral(" di Google Drive, salin link-nya, lalu tempel di sini. Ikuti langkah berikut:");
    step.steps = {
        QStringLiteral("Klik **Buka Folder Laporan**. Folder ") + open + QStringLiteral("Log Aktivitas Harian") + close
            + QStringLiteral(" terbuka di browser."),
        QStringLiteral("Klik dua kali folder bulan **") + LumioDrive::monthFolderName(period) + QStringLiteral("**."),
        QStringLiteral("Klik dua kali folder nama platform Anda") + platformHint + QStringLiteral("."),
        QStringLiteral("Cari folder dengan **nama Anda**") + folderHint
            + QStringLiteral(", seperti baris yang ditandai oranye ini:"),
        QStringLiteral("Klik dua kali folder itu. Lalu klik tanda **\u25be** di samping nama folder di bagian atas "
                       "\u203a **Bagikan** (Share) \u203a **Salin link** (Copy link)."),
        QStringLiteral("Kembali ke aplikasi ini, klik **Tempel**, lalu klik **Hubungkan**."),
    };
    // The placeholder joins DriveLocator's web origin with a folders path, so it follows whatever
    // origin DriveLocator defines.
    step.placeholder = DriveLocator::webOrigin + QStringLiteral("/drive/folders/\u2026");
    step.footnote = QStringLiteral("Folder dengan nama Anda belum ada? Lewati dulu dan tanyakan ke admin \u2014 aplikasi "
                                   "akan mengingatkan di Dashboard. Link bisa diganti kapan saja lewat tombol **Ganti "
                                   "link Google Drive**.");
    return step;
}

GuideExample guideExample(const ReportPeriod &period, const QString &profileName, const QString &profilePlatform)
{
    // The value is checked trimmed but returned untrimmed: " Ana " stays " Ana ", while "  " falls
    // back.
    const auto orElse = [](const QString &value, const QString &fallback) {
        return value.trimmed().isEmpty() ? fallback : value;
    };
    GuideExample example;
    example.rootFolder = QStringLiteral("Log Aktivitas Harian");
    example.monthFolder = LumioDrive::monthFolderName(period);
    // The platform as the steps write it; folder names as the folders have it.
    example.platform = orElse(profilePlatform, QStringLiteral("Platform Anda"));
    // Captures example by reference, so it must run after example.platform is set above; every
    // folder name then uses that same platform.
    const auto folderOf = [&](const QString &name) {
        return LumioDrive::individualFolderName(period, name, example.platform);
    };
    example.ownFolder = folderOf(orElse(profileName, QStringLiteral("Nama Anda")));
    // Four example folder names built the same way as ownFolder, with ownFolder third; ownRow 2 is
    // its zero-based position, so the list order and ownRow must change together.
    example.folders = {folderOf(QStringLiteral("Andi Pratama")), folderOf(QStringLiteral("Dewi Lestari")),
                       example.ownFolder, folderOf(QStringLiteral("Sari Wulandari"))};
    example.ownRow = 2;
    // Indonesian month names shorten to their first three letters.
    example.modified = QStringLiteral("2 ") + monthName(period).left(3);
    return example;
}

bool canConnect(const QString &link, bool busy)
{
    if (busy)
        return false;
    // Connect is allowed once the link holds any character other than a space or tab, while busy
    // always blocks it; e.g. " \t" gives false.
    for (const QChar c : link) {
        if (c != u' ' && c != u'\t')
            return true;
    }
    return false;
}

QString connectTitle(bool busy)
{
    return busy ? QStringLiteral("Mencari\u2026") : QStringLiteral("Hubungkan");
}

QString searchingLine()
{
    return QStringLiteral("Mencari folder di Google Drive Anda\u2026 (bisa sampai satu menit)");
}

QString connectedLabel(const QString &folder)
{
    // cleanPath first drops a trailing slash, so "/a/Reports/" still shows "Reports" instead of an
    // empty name.
    return QStringLiteral("Terhubung: ") + QFileInfo(QDir::cleanPath(folder)).fileName();
}

std::optional<QString> pastedLink(const std::optional<QString> &clipboard)
{
    if (!clipboard)
        return std::nullopt;
    // No clipboard text gives nothing; otherwise QString::trimmed removes all surrounding white
    // space, line breaks included, unlike the space-and-tab check in canConnect.
    return clipboard->trimmed();
}

// --- sheet script ------------------------------------------------------------------

QString scriptTitle()
{
    return QStringLiteral("Pasang tombol impor di Google Sheet.");
}

QString scriptIntro()
{
    return QStringLiteral("Google Sheet laporan perlu sedikit **script** (perintah otomatis) agar bisa membaca catatan "
                          "dari aplikasi ini. Cukup salin lalu tempel. Lakukan **sekali setiap bulan**, karena setiap "
                          "bulan ada Google Sheet baru.");
}

QStringList scriptSteps()
{
    return {
        QStringLiteral("Klik **Salin Script** di atas."),
        QStringLiteral("Klik **Buka Google Sheet**. Google Sheet laporan terbuka di browser."),
        QStringLiteral("Di menu paling atas Google Sheet, klik **Ekstensi** (Extensions) \u203a **Apps Script**. Tab "
                       "baru terbuka."),
        QStringLiteral("Klik di area tulisan. Tekan **Ctrl+A** lalu **Delete** untuk menghapus semua tulisan, kemudian "
                       "tekan **Ctrl+V** untuk menempel."),
        QStringLiteral("Klik ikon **Simpan** (gambar disket) di bagian atas."),
        QStringLiteral("Kembali ke tab Google Sheet, lalu tekan **Ctrl+R** untuk memuat ulang halaman."),
        QStringLiteral("Muncul menu baru **Lumio Duradu Divudoduv** di sebelah menu Bantuan. Klik menu itu \u203a "
                       "**Impor log dari aplikasi**."),
        QStringLiteral("Hanya pertama kali, Google meminta izin: klik **Lanjutkan** \u203a pilih akun Anda \u203a "
                       "**Lanjutan** (Advanced) \u203a **Buka \u2026 (tidak aman)** \u203a **Izinkan** (Allow). Ini aman "
                       "\u2014 script ini hanya berjalan di Google Sheet Anda sendiri."),
    };
}

QString copyTitle(bool copied)
{
    return copied ? QStringLiteral("Script tersalin \u2713") : QStringLiteral("Salin Script");
}

QString sheetButtonTitle(const ReportPeriod &period)
{
    return QStringLiteral("Buka Google Sheet ") + monthName(period);
}

std::optional<QString> noFolderWarning(const ReportPeriod &period, bool hasFolder)
{
    if (hasFolder)
        return std::nullopt;
    // Gives nothing once a folder is connected; otherwise the warning names the month from
    // monthName, which is empty for an out-of-range month.
    return QStringLiteral("Hubungkan link Google Drive bulan ") + monthName(period)
        + QStringLiteral(" dulu agar tombol Buka Google Sheet aktif.");
}

QString installedLabel(const ReportPeriod &period)
{
    return QStringLiteral("Sudah saya pasang di Google Sheet bulan ") + monthName(period);
}

} // namespace Lumio::DriveSetupTexts
