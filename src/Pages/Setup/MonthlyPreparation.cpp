/*
 * Decides which reminder card the dashboard shows for a month and builds the numbered headings of
 * the month sheet. card() tries three roads in a fixed order: signed in with Google, then the
 * synced Drive folder when no Google client is configured, else an invitation to sign in. On the
 * first two roads it returns nothing once that road's month is complete. sections() numbers its
 * headings by position, so the numbers stay consecutive whether or not the desktop section is
 * included.
 */
#include "Pages/Setup/MonthlyPreparation.h"

#include "Models/ReportPeriod.h"

namespace Lumio::MonthlyPreparation {

std::optional<Card> card(const CardInputs &in)
{
    // The period is required; the assert only stops debug builds, and a null period would be
    // dereferenced on the next line.
    Q_ASSERT(in.period);
    const ReportPeriod &period = *in.period;
    const QString month = ReportPeriod::monthNames().value(int(period.month()) - 1);
    // Being signed in wins over every other input, googleConfigured included.
    if (in.signedIn) {
        if (in.hasTarget)
            return std::nullopt;
        // The button is enabled only when a picker key is configured and no picker page is already
        // waiting; while one waits, the label says so.
        return Card{Card::Variant::google, QStringLiteral("Persiapan laporan ") + period.title(),
                    QStringLiteral("Pilih folder dengan nama Anda dan Google Sheet laporan bulan ") + month
                        + QStringLiteral(". Setelah itu Catat ke Log langsung mengunggah screenshot dan menulis ke "
                                         "Google Sheet."),
                    in.picking ? QStringLiteral("Menunggu pilihan di browser\u2026") : QStringLiteral("Pilih folder & Sheet"),
                    in.pickerKey && !in.picking};
    }
    // The Drive road asks for the folder link first; only after the folder is connected does the
    // message turn to the sheet script.
    if (!in.googleConfigured) {
        if (in.folderReady && in.scriptReady)
            return std::nullopt;
        const QString message =
            in.folderReady
                ? QStringLiteral("Pasang script di Google Sheet bulan ini agar log bisa diimpor (sekali sebulan).")
                : QStringLiteral("Salin link folder Google Drive laporan Anda bulan ") + month
                    + QStringLiteral(" ke aplikasi agar screenshot & log masuk ke folder laporan.");
        return Card{Card::Variant::drive, QStringLiteral("Persiapan laporan ") + period.title(), message,
                    QStringLiteral("Siapkan sekarang"), true};
    }
    // Configured but not signed in: the button is disabled and relabelled while a sign-in is
    // running.
    return Card{Card::Variant::invitation, QStringLiteral("Kirim laporan langsung ke Google Sheet"),
                QStringLiteral("Masuk dengan akun Google kantor, lalu pilih folder & Google Sheet laporan bulan ini. "
                               "Setelah itu Catat ke Log langsung mengunggah screenshot dan menulis ke Google Sheet."),
                in.busy ? QStringLiteral("Menunggu\u2026") : QStringLiteral("Masuk dengan Google"), !in.busy};
}

QList<Section> sections(const ReportPeriod &period, bool hasAccountFolder)
{
    const QString month = ReportPeriod::monthNames().value(int(period.month()) - 1);
    struct Part
    {
        Section::Kind kind;
        QString title;
    };
    QList<Part> parts;
    if (!hasAccountFolder)
        parts.append({Section::Kind::desktop, QStringLiteral("Google Drive di komputer")});
    parts.append({Section::Kind::link, QStringLiteral("Link Google Drive bulan ") + month});
    parts.append({Section::Kind::script, QStringLiteral("Script di Google Sheet")});
    QList<Section> result;
    for (const Part &part : std::as_const(parts)) {
        // Numbers come from the count so far: without the desktop part the link is step 1 and the
        // script step 2; with it, they become steps 2 and 3.
        const int number = int(result.size()) + 1;
        result.append({part.kind, number,
                       QStringLiteral("Langkah ") + QString::number(number) + QStringLiteral(" \u00b7 ") + part.title});
    }
    return result;
}

QString sheetTitle(const ReportPeriod &period)
{
    return QStringLiteral("Persiapan laporan ") + period.title();
}

} // namespace Lumio::MonthlyPreparation
