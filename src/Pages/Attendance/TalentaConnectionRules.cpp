/*
 * Derives the HR connection card. The connector's state sets the icon, tint, title and detail.
 * Then whether the user is linked (an employee ID is known), whether a sync is running and whether
 * the browser can run decide which buttons show and whether they work. The three confirm functions
 * return the fixed texts of the disconnect dialog.
 */
#include "Pages/Attendance/TalentaConnectionRules.h"

#include "Utils/Formatters.h"

namespace Lumio::TalentaConnectionRules {

namespace {

const QString dot = QStringLiteral(" \u00b7 ");

// "ID karyawan 4711 · diperbarui 12 Maret 2025 08.41 · diperbarui otomatis …":
// the parts that are known, joined; never opening with the separator.
QString connectedDetail(const Inputs &in)
{
    // The auto-refresh sentence is always added, so parts is never empty and the first character
    // always exists. Without an ID or sync time the detail opens with "Diperbarui otomatis".
    QStringList parts;
    if (in.employeeID)
        parts << QStringLiteral("ID karyawan ") + QString::number(*in.employeeID);
    if (in.syncedAt) {
        const QDateTime at = in.syncedAt->toTimeZone(in.zone);
        parts << QStringLiteral("diperbarui ")
                + Formatters::indonesianLocale().toString(at, QStringLiteral("d MMMM yyyy HH.mm"));
    }
    parts << QStringLiteral("diperbarui otomatis \u00b125 menit sekali; tetap login setelah aplikasi dibuka ulang.");
    QString detail = parts.join(dot);
    // The first character is upper-cased because the first part may be the lower-case refresh or
    // sync text.
    detail[0] = detail.at(0).toUpper();
    return detail;
}

} // namespace

View view(const Inputs &in)
{
    using State = TalentaConnector::State;
    const QString warningIcon = QStringLiteral("exclamationmark.triangle.fill");
    View view;
    switch (in.state) {
    case State::syncing:
        view.icon = QStringLiteral("link");
        view.tint = Tone::accent;
        view.title = QStringLiteral("Menyinkronkan Talenta\u2026");
        // The connector's progress message is shown as it is.
        view.detail = in.message;
        break;
    case State::failed:
        view.icon = warningIcon;
        view.tint = Tone::warning;
        view.title = QStringLiteral("Sinkronisasi Talenta gagal");
        // The failure message is followed directly by a space and the note that the last data
        // stays visible.
        view.detail = in.message + QStringLiteral(" Data terakhir tetap ditampilkan.");
        break;
    case State::notConnected:
        view.icon = QStringLiteral("link");
        view.tint = Tone::accent;
        view.title = QStringLiteral("Talenta belum terhubung");
        view.detail = QStringLiteral("Login sendiri di jendela Talenta di dalam aplikasi. Setelah itu aplikasi membaca ID "
                                     "karyawan, saldo cuti, jadwal, dan log clock-in/out \u2014 hanya membaca, tidak "
                                     "pernah clock-in atau mengajukan cuti.");
        break;
    case State::connected:
        view.icon = QStringLiteral("checkmark.seal.fill");
        view.tint = Tone::success;
        view.title = QStringLiteral("Terhubung ke Talenta");
        // An empty company name adds nothing, so the title never ends with a bare separator.
        if (in.companyName && !in.companyName->isEmpty())
            view.title += dot + *in.companyName;
        view.detail = connectedDetail(in);
        break;
    case State::needsLogin:
        view.icon = warningIcon;
        view.tint = Tone::warning;
        view.title = QStringLiteral("Sesi Talenta berakhir \u2014 login lagi");
        // Names the button the card shows for it.
        view.detail = QStringLiteral("Klik ") + (in.linked() ? QStringLiteral("Login Ulang") : QStringLiteral("Hubungkan Talenta"))
            + QStringLiteral(" dan login lagi. Data terakhir tetap ditampilkan.");
        break;
    }

    // The button fields below depend only on linked, syncing and the browser, not on the switch
    // above.
    const bool syncing = in.state == State::syncing;
    const bool browser = in.noBrowser.isEmpty();
    view.spinner = syncing;
    view.showSyncAndDisconnect = in.linked();
    // Syncing is off while a sync runs or without a browser. It is worked out even when the
    // buttons are hidden because the user is not linked.
    view.syncEnabled = !syncing && browser;
    // connect stays none for a linked card outside needsLogin; a linked card in failed, for
    // example, shows no connect button.
    if (!in.linked()) {
        view.connect = View::Connect::connect;
        view.connectTitle = QStringLiteral("Hubungkan Talenta");
    } else if (in.state == State::needsLogin) {
        view.connect = View::Connect::relogin;
        view.connectTitle = QStringLiteral("Login Ulang");
    }
    // "Hubungkan Talenta" opens the onboarding sheet, which says itself why
    // no login can start; "Login Ulang" opens the login window at once.
    view.connectEnabled = view.connect != View::Connect::relogin || browser;
    // The browser reason is passed through in every state.
    view.blockedReason = in.noBrowser;
    return view;
}

// The dialog's texts are fixed; the action names both the disconnect and the deletion of the
// pulled data.
QString confirmTitle()
{
    return QStringLiteral("Putuskan Talenta?");
}

QString confirmAction()
{
    return QStringLiteral("Putuskan & hapus data Talenta");
}

QString confirmMessage()
{
    return QStringLiteral("Sesi login Talenta di aplikasi ini dan data yang sudah ditarik akan dihapus. Akun Talenta Anda "
                          "tidak berubah.");
}

} // namespace Lumio::TalentaConnectionRules
