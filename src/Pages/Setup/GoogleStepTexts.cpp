/*
 * Supplies the fixed Indonesian wording for the two Google-route wizard pages, signing in and then
 * picking the month's Drive folder and Google Sheet. Guide lines wrap bold words in "**" for the
 * page to render. Only the title and steps of the report page depend on a ReportPeriod, and both
 * take the month's name from the shared month-name list through monthName().
 */
#include "Pages/Setup/GoogleStepTexts.h"

#include "Models/ReportPeriod.h"

namespace Lumio::GoogleStepTexts {

namespace {

QString monthName(const ReportPeriod &period)
{
    // The month number counts from 1 and the name list from 0, so month 12 reads entry 11.
    return ReportPeriod::monthNames().value(int(period.month()) - 1);
}

} // namespace

QString signInTitle()
{
    return QStringLiteral("Masuk dengan Google.");
}

QString signInIntro()
{
    return QStringLiteral("Laporan resmi LUMIO ada di Google Drive dan Google Sheet. Dengan masuk memakai akun Google "
                          "kantor, aplikasi bisa mengirim screenshot dan catatan Anda langsung ke sana \u2014 tanpa "
                          "aplikasi tambahan.");
}

QString howItWorksHeading()
{
    return QStringLiteral("Cara kerjanya");
}

QStringList howItWorks()
{
    // Four lines, shown numbered from 1; the "**" pairs are left for the page to turn into bold.
    return {QStringLiteral("Masuk **sekali** dengan akun **Google kantor** Anda."),
            QStringLiteral("Setiap bulan, pilih **folder dengan nama Anda** dan **Google Sheet** laporannya (dua klik)."),
            QStringLiteral("Setiap klik **Catat ke Log**, screenshot diunggah ke folder itu dan barisnya langsung masuk ke "
                           "Google Sheet."),
            QStringLiteral("Aman: aplikasi **hanya** bisa membuka folder & Google Sheet yang Anda pilih sendiri.")};
}

QString connectedLabel(const QString &email)
{
    return QStringLiteral("Tersambung: ") + email;
}

QString browserHint()
{
    return QStringLiteral("Browser akan terbuka. Pilih akun Google kantor Anda, klik **Lanjutkan / Izinkan**, lalu kembali "
                          "ke aplikasi ini.");
}

QString fallbackNote()
{
    return QStringLiteral("Tidak bisa masuk (mis. \u201cAkses diblokir\u201d)? Lewati dulu \u2014 Anda tetap bisa memakai "
                          "Log Excel di komputer, dan cara lama lewat folder Google Drive yang tersinkron tersedia di "
                          "Pengaturan.");
}

QString reportTitle(const ReportPeriod &period)
{
    // Only the month's name goes into the title, never the year, and it ends with a full stop.
    return QStringLiteral("Pilih folder & Google Sheet ") + monthName(period) + QLatin1Char('.');
}

QString notSignedIn()
{
    return QStringLiteral("Masuk dengan Google dulu (langkah sebelumnya), atau lewati langkah ini.");
}

QString reportLeadIn()
{
    return QStringLiteral("Klik tombol di bawah. Jendela pemilih Google terbuka di browser:");
}

QStringList reportSteps(const ReportPeriod &period)
{
    // The zero-padded number and a dash come before the name, so September gives "09-" followed by
    // its name, the same shape as the month folders the user sees in Drive.
    const QString month = QString::asprintf("%02d-", int(period.month())) + monthName(period);
    // Three lines: choose the folder, then the sheet inside it, then return to the app.
    return {QStringLiteral("Pilih **folder dengan nama Anda** (bulan ") + month
                + QStringLiteral(" \u203a platform \u203a nama Anda), lalu klik **Select**."),
            QStringLiteral("Pilih **Google Sheet** \u201cLog Aktivitas Harian Individu \u2026\u201d di folder itu, lalu klik "
                           "**Select**."),
            QStringLiteral("Kembali ke aplikasi ini \u2014 selesai. Ulangi sekali setiap awal bulan (aplikasi akan "
                           "mengingatkan).")};
}

} // namespace Lumio::GoogleStepTexts
