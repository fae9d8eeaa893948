/*
 * Turns Google account and sheet state into the settings card's texts, enabled flags and web
 * addresses. Every address goes through sheetURL, which refuses any ID that fails isPlainSheetID,
 * so monthRow leaves its open button disabled for such an ID and sheetLinkText returns empty.
 * cardState, monthRow and masterRow each take plain inputs and return a value, keeping nothing
 * between calls.
 */
#include "Pages/Settings/GoogleCardRules.h"

#include "Core/AppSettings.h"
#include "LocalLog/TaskCatalog.h"
#include "Models/ReportPeriod.h"

namespace Lumio::GoogleCardRules {

bool isPlainSheetID(const QString &id)
{
    if (id.isEmpty())
        return false;
    // Each UTF-16 unit is checked, so non-ASCII letters fail too: "abc-1_Z" passes, "abc/edit"
    // fails on "/".
    for (const QChar c : id) {
        const char16_t u = c.unicode();
        const bool plain = (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'-'
            || u == u'_';
        if (!plain)
            return false;
    }
    return true;
}

std::optional<QUrl> sheetURL(const QString &sheetID, std::optional<qint64> gid)
{
    if (!isPlainSheetID(sheetID))
        return std::nullopt;
    // Because a plain ID holds no "/", "?" or "#", inserting it cannot alter the path's shape or
    // add a query or fragment.
    QUrl url(TaskCatalog::spreadsheetOrigin);
    url.setPath(QStringLiteral("/spreadsheets/d/") + sheetID + QStringLiteral("/edit"));
    // A tab number of 0 is still added, as "#gid=0", since only an absent value is skipped.
    if (gid)
        url.setFragment(QStringLiteral("gid=") + QString::number(*gid));
    if (!url.isValid())
        return std::nullopt;
    return url;
}

QString sheetLinkText(const QString &sheetID, std::optional<qint64> gid)
{
    const auto url = sheetURL(sheetID, gid);
    return url ? url->toString() : QString();
}

QString sheetLinkPlaceholder()
{
    return TaskCatalog::spreadsheetOrigin + QStringLiteral("/spreadsheets/d/\u2026");
}

CardState cardState(bool configured, bool signedIn, bool busy)
{
    // An unconfigured card hides whatever the sign-in state, and being signed in outranks being
    // busy.
    if (!configured)
        return CardState::hidden;
    if (signedIn)
        return CardState::signedIn;
    return busy ? CardState::signingIn : CardState::signedOut;
}

QString cardTitle()
{
    return QStringLiteral("Akun Google (tanpa folder Google Drive tersinkron)");
}

QString cardIntro()
{
    return QStringLiteral("Masuk sekali dengan akun Google kantor. Setiap bulan pilih folder dengan nama Anda dan Google "
                          "Sheet laporannya. Setelah itu setiap Catat ke Log: screenshot diunggah ke folder itu dan baris "
                          "langsung ditulis ke Google Sheet \u2014 tanpa Apps Script.");
}

QString signInTitle(bool busy)
{
    return busy ? QStringLiteral("Menunggu login di browser\u2026") : QStringLiteral("Masuk dengan Google");
}

QString signInHint()
{
    return QStringLiteral("Browser akan terbuka. Pilih akun Google kantor Anda, lalu klik Izinkan. Aplikasi hanya bisa "
                          "mengakses folder & Google Sheet yang Anda pilih sendiri.");
}

QString waitingTitle()
{
    return QStringLiteral("Menunggu pilihan di browser\u2026");
}

MonthRow monthRow(const MonthInputs &in)
{
    // Callers must pass a period; Q_ASSERT checks this only in debug builds.
    Q_ASSERT(in.period);
    const QString title = in.period->title();
    MonthRow row;
    if (in.hasTarget) {
        row.folderLine = QStringLiteral("Folder: ") + in.folderName;
        row.sheetLine = QStringLiteral("Google Sheet: ") + in.sheetName;
    } else {
        row.missingLine = QStringLiteral("Folder & Google Sheet ") + title + QStringLiteral(" belum dipilih.");
    }
    // This month's waiting picker outranks the target state in the button title.
    row.chooseTitle = in.pickingThis ? waitingTitle()
        : in.hasTarget               ? QStringLiteral("Ganti folder & Sheet")
                                     : QStringLiteral("Pilih folder & Google Sheet ") + title;
    row.chooseProminent = !in.hasTarget;
    // Any waiting picker, for another month or the master sheet, disables choosing here.
    row.chooseEnabled = in.pickerKey && !in.picking;
    row.showSync = in.hasTarget;
    row.syncTitle = in.syncing ? QStringLiteral("Menyinkronkan\u2026") : QStringLiteral("Sinkronkan sekarang");
    row.syncEnabled = !in.syncing;
    row.showOpen = in.hasTarget;
    // The address exists only with a target whose sheet ID is plain, and the open button follows
    // it.
    if (in.hasTarget)
        row.openURL = sheetURL(in.sheetID);
    row.openEnabled = row.openURL.has_value();
    // The spinner covers both a running sync and this month's waiting picker.
    row.spinner = in.syncing || in.pickingThis;
    if (!in.pickerKey)
        row.pickerWarning = QStringLiteral("API key Google Picker belum dipasang di aplikasi ini.");
    row.status = in.status;
    return row;
}

MasterRow masterRow(const MasterInputs &in)
{
    MasterRow row;
    if (in.granted)
        row.connectedLine = QStringLiteral("Tersambung \u00b7 ") + QString::number(in.taskCount)
            + QStringLiteral(" task \u00b7 ") + in.sheetName + QStringLiteral(" \u00b7 diperbarui otomatis");
    row.instruction = QStringLiteral("Tempel link Google Sheet **Dokumen Compliance RANVE Pantoreja** (dari browser), lalu "
                                     "klik Sambungkan. Bila file master berganti, tempel link barunya di sini.");
    row.connectTitle = in.pickingThis ? waitingTitle()
        : in.granted                  ? QStringLiteral("Ganti")
                                      : QStringLiteral("Sambungkan");
    row.connectProminent = !in.granted;
    // Connecting needs configuration, a picker key, no picker waiting anywhere, and a typed link
    // that AppSettings::parseSheetLink accepts.
    row.connectEnabled = in.configured && in.pickerKey && !in.picking && AppSettings::parseSheetLink(in.link).has_value();
    row.showRefresh = in.granted;
    return row;
}

} // namespace Lumio::GoogleCardRules
