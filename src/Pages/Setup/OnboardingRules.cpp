/*
 * Pure rules for the first-run wizard plus the texts of its own pages. pages(), steps() and
 * skippable() agree by index: wizard step i shows pages(route)[i] under the label steps(route)[i].
 * navigation() combines these with lastStep() and canContinue() to decide the Back, Skip and
 * primary buttons for the current step. folderResult() and folderNotStoredReason() handle the
 * check made after the folder page, and the remaining functions return fixed or lightly filled-in
 * wording.
 */
#include "Pages/Setup/OnboardingRules.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>

#include "Pages/Settings/ProfileRules.h"

namespace Lumio::OnboardingRules {

Route route(bool googleConfigured)
{
    return googleConfigured ? Route::google : Route::drive;
}

QList<Page> pages(Route route)
{
    // The Google route has seven pages and the Drive route eight; the first three and the last two
    // are the same on both. Any change must be mirrored in steps() and skippable().
    if (route == Route::google)
        return {Page::welcome, Page::profile, Page::folder, Page::googleSignIn, Page::googleReport, Page::talenta,
                Page::summary};
    return {Page::welcome,   Page::profile,     Page::folder,  Page::driveDesktop,
            Page::driveLink, Page::sheetScript, Page::talenta, Page::summary};
}

QStringList steps(Route route)
{
    if (route == Route::google)
        return {QStringLiteral("Selamat datang"), QStringLiteral("Profil"),         QStringLiteral("Folder"),
                QStringLiteral("Akun Google"),    QStringLiteral("Laporan Google"), QStringLiteral("Talenta"),
                QStringLiteral("Selesai")};
    return {QStringLiteral("Selamat datang"), QStringLiteral("Profil"),       QStringLiteral("Folder"),
            QStringLiteral("Google Drive"),   QStringLiteral("Link Drive"),   QStringLiteral("Google Sheet"),
            QStringLiteral("Talenta"),        QStringLiteral("Selesai")};
}

QSet<int> skippable(Route route)
{
    // Indices into pages(): on the Google route 3 to 5 are sign-in, report and Talenta; on the
    // Drive route 3 to 6 are desktop, link, script and Talenta. Welcome, profile, folder and
    // summary are never skippable.
    if (route == Route::google)
        return {3, 4, 5};
    return {3, 4, 5, 6};
}

int lastStep(Route route)
{
    // Gives 6 on the Google route and 7 on the Drive route.
    return int(pages(route).size()) - 1;
}

bool canContinue(const NavInputs &in)
{
    // Steps 1 and 2 are the profile and folder pages on both routes, so fixed indices work here;
    // every other step can always continue.
    switch (in.step) {
    case 1:
        // The name must keep some text after ProfileRules trims it, and at least one tribe must be
        // chosen.
        return !ProfileRules::trimmedName(in.name).isEmpty() && !in.tribes.isEmpty();
    case 2:
        return in.hasFolder;
    default:
        return true;
    }
}

Navigation navigation(const NavInputs &in)
{
    Navigation nav;
    const int last = lastStep(in.route);
    const bool onTalenta = pages(in.route).value(in.step) == Page::talenta;
    nav.back = in.step >= 1;
    // Once Talenta is linked its page stops offering Skip; for example, Drive step 6 with
    // talentaLinked gives skip false.
    nav.skip = skippable(in.route).contains(in.step) && !(onTalenta && in.talentaLinked);
    nav.finishes = in.step == last;
    // Only the last page's button says "Mulai" and finishes the wizard.
    nav.primaryTitle = nav.finishes ? QStringLiteral("Mulai") : QStringLiteral("Lanjutkan");
    nav.primaryEnabled = canContinue(in);
    return nav;
}

FolderResult folderResult(const QString &chosen, const std::optional<QString> &storedAfter)
{
    // When nothing is stored after the choice, the folder was not taken as the master folder.
    if (!storedAfter)
        return FolderResult::notStored;
    // The chosen path is made absolute against the working directory and then cleaned, while the
    // stored path is only cleaned, and the comparison is exact. For example, "/data/2026/" and a
    // stored "/data/2026" match.
    const QString clean = QDir::cleanPath(QDir(chosen).absolutePath());
    return QDir::cleanPath(*storedAfter) == clean ? FolderResult::stored : FolderResult::notStored;
}

QString folderNotStoredReason(const QString &chosen)
{
    // Only the folder's own name is quoted; cleanPath drops a trailing slash first, so
    // "/x/Desember/" yields "Desember".
    return QStringLiteral("\u201c") + QFileInfo(QDir::cleanPath(chosen)).fileName()
        + QStringLiteral("\u201d ada di dalam folder laporan LUMIO di Google Drive, jadi disimpan sebagai folder laporan, "
                         "bukan Folder Induk. Pilih folder kerja di komputer ini sebagai Folder Induk.");
}

QString welcomeTitle()
{
    return QStringLiteral("Selamat datang di\nLumio Duradu Divudoduv.");
}

QString welcomeText()
{
    return QStringLiteral("Susun bukti kerja. Siapkan laporan. Screenshot dibaca secara lokal, diberi nama sesuai format, "
                          "lalu dicatat ke file Excel Log Aktivitas Harian di komputer Anda \u2014 task tetap Anda yang "
                          "memilih.");
}

QString profileTitle()
{
    return QStringLiteral("Mari berkenalan.");
}

QString profileText()
{
    return QStringLiteral("Ketik nama Anda lalu pilih dari daftar Tenaga Ahli, kemudian pilih tribe. Tribe menentukan "
                          "rekomendasi nama aktivitas dan daftar task.");
}

QString profileNote()
{
    return QStringLiteral("Disimpan di komputer ini untuk menyapa Anda di dashboard.");
}

QString folderTitle()
{
    return QStringLiteral("Tentukan Folder Induk.");
}

QString folderText()
{
    return QStringLiteral("Pilih direktori induk tempat folder bulanan disimpan \u2014 mis. folder \u201c2026\u201d yang "
                          "berisi \u201c09.September\u201d dan \u201c10.Oktober\u201d. Folder bulan baru dibuat otomatis "
                          "saat impor.");
}

QString folderShown(const std::optional<QString> &folder)
{
    // With no folder chosen the page shows the placeholder "Belum dipilih".
    return folder ? *folder : QStringLiteral("Belum dipilih");
}

QString folderButton()
{
    return QStringLiteral("Pilih Folder Induk\u2026");
}

QString summaryTitle()
{
    return QStringLiteral("Siap digunakan.");
}

QString greeting(const SummaryInputs &in)
{
    // Only the master folder's last path component is named, or "-" when none is set; the name is
    // inserted exactly as typed and the tribes are joined with commas.
    const QString folder = in.folder ? QFileInfo(QDir::cleanPath(*in.folder)).fileName() : QStringLiteral("-");
    return QStringLiteral("Halo, ") + in.name + QStringLiteral(". Rekomendasi nama akan memprioritaskan tribe ")
        + in.tribes.join(QStringLiteral(", ")) + QStringLiteral(". Folder bulan aktif dibaca dari ") + folder
        + QLatin1Char('.');
}

QString reportLine(const SummaryInputs &in)
{
    // Four outcomes, depending on the route and on whether the month is already ready on that
    // route.
    if (in.route == Route::google) {
        return in.ready ? QStringLiteral("Akun Google tersambung \u00b7 laporan ") + in.periodTitle
                              + QStringLiteral(" siap dikirim langsung ke Google Sheet.")
                        : QStringLiteral("Akun Google & folder laporan bisa disambungkan kapan saja dari Dashboard atau "
                                         "Pengaturan.");
    }
    return in.ready ? QStringLiteral("Google Drive ") + in.periodTitle + QStringLiteral(" terhubung.")
                    : QStringLiteral("Link Google Drive bisa dimasukkan kapan saja dari Dashboard.");
}

QString talentaLine(bool linked)
{
    // One of two sentences, depending on whether Talenta is linked.
    return linked ? QStringLiteral("Talenta terhubung \u2014 lihat presensi Anda di tab Absensi.")
                  : QStringLiteral("Talenta bisa dihubungkan kapan saja dari tab Absensi.");
}

QString settingsLine()
{
    return QStringLiteral("Semua pengaturan dapat diubah kapan saja di halaman Pengaturan.");
}

} // namespace Lumio::OnboardingRules
