/*
 * Qt Test suite for the attendance page's view rules: pure functions that turn input structs into
 * texts, tints, flags, menus and tiles. It covers the today card, the onboarding connect step, the
 * HR connection card, leave quota formatting, parsing and tiles, attendance log issues and lines,
 * and the settings card. Most checks pair a `_data` slot, which builds named rows, with a runner
 * that reads each row through QFETCH and compares the rule's output. Helpers build one baseline
 * TodayInputs on a fixed date and zone, so local clock texts come out the same on any machine.
 * Many `_data` slots change one shared input from row to row, so the order of rows matters.
 */
#include <limits>

#include <QTest>

#include "Core/AppSettings.h"
#include "Models/ReportPeriod.h"
#include "Pages/Attendance/AttendanceCardRules.h"
#include "Pages/Attendance/AttendanceLogRules.h"
#include "Pages/Attendance/AttendanceSettingsRules.h"
#include "Pages/Attendance/AttendanceTexts.h"
#include "Pages/Attendance/LeaveQuotaRules.h"
#include "Pages/Attendance/TalentaConnectionRules.h"
#include "Pages/Attendance/TalentaOnboardingRules.h"
#include "Platform/InMemoryKeyValueStore.h"
#include "Support/TestMain.h"

using namespace Lumio;
using namespace Lumio::AttendanceCardRules;

namespace AttendanceViewRulesTests {

using Action = MenuEntry::Action;
using State = TalentaConnector::State;
using Look = TalentaOnboardingRules::StatusLook;

namespace {

// Every time in the suite is built in or converted to this zone, so texts such as 09.12 do not
// depend on the machine's local zone.
const QTimeZone jakarta(QByteArrayLiteral("Asia/Jakarta"));

// Fixed day 12 March 2025, a Wednesday, so workday rules and date texts stay stable.
QDateTime at(int hour, int minute)
{
    return QDateTime(QDate(2025, 3, 12), QTime(hour, minute), jakarta);
}

// A weekday, not linked, reminders on, nothing recorded.
TodayInputs weekday()
{
    // Tests that set `workday` to false to get a day off rely on the default TodayInputs being a
    // workday with no leave. `hasTalentaURL` is on so the live button starts enabled, and
    // `nextKind` clockIn means the next mark offered is a clock-in.
    TodayInputs in;
    in.zone = jakarta;
    in.remindersEnabled = true;
    in.nextKind = AttendanceKind::clockIn;
    in.hasTalentaURL = true;
    return in;
}

TodayInputs linkedDay()
{
    // Same baseline with only `linked` turned on, so a linked and an unlinked row differ in that
    // one field.
    TodayInputs in = weekday();
    in.linked = true;
    return in;
}

QStringList pillTexts(const TodayView &view)
{
    // Reduces the pills to their texts so a whole row can be compared in one QCOMPARE against a
    // QStringList.
    QStringList texts;
    for (const PillLook &pill : view.pills)
        texts.append(pill.text);
    return texts;
}

QList<Action> menuActions(const TodayView &view)
{
    // Keeps only each menu entry's action, which includes separators, so both the order and the
    // grouping of the menu are checked.
    QList<Action> actions;
    for (const MenuEntry &entry : view.menu)
        actions.append(entry.action);
    return actions;
}

} // namespace

// Each private slot is a test. A slot ending in `_data` supplies rows for the slot of the same
// name without the suffix.
class TestAttendanceViewRules : public QObject
{
    Q_OBJECT

private slots:
    // clockText turns minutes since midnight into a dot-separated HH.MM text: 1020 = 17 × 60 gives
    // 17.00, and a negative value is clamped to 00.00 instead of wrapping.
    void texts()
    {
        QCOMPARE(AttendanceTexts::leaveTitle(LeaveType::sick), QStringLiteral("Cuti Sakit \u2013 Surat Dokter"));
        QCOMPARE(AttendanceTexts::leaveIcon(LeaveType::personal), QStringLiteral("person.crop.circle.badge.clock"));
        QCOMPARE(AttendanceTexts::clockText(5), QStringLiteral("00.05"));
        QCOMPARE(AttendanceTexts::clockText(1020), QStringLiteral("17.00"));
        QCOMPARE(AttendanceTexts::clockText(-30), QStringLiteral("00.00"));
    }

    // Rows reuse and change `in`, so each row inherits the fields set by the rows before it unless
    // `in` is reset from a helper.
    void subtitle_data()
    {
        QTest::addColumn<TodayInputs>("in");
        QTest::addColumn<QString>("expected");
        TodayInputs in = weekday();
        QTest::newRow("own marks") << in
                                   << QStringLiteral("Pengingat 08.00 & 17.00 \u00b7 tanda ini catatan Anda, bukan data Talenta.");
        in = linkedDay();
        // 480 minutes is 08.00. The linked row expects 07.50, so a linked day's reminder comes ten
        // minutes before the planned clock-in.
        in.plannedIn = 480;
        // The sync time is stored in UTC, yet the expected text says 09.12, so the rule converts
        // it back into `in.zone` before formatting.
        in.syncedAt = at(9, 12).toUTC();
        QTest::newRow("linked, synced: ten minutes earlier, local sync time")
            << in << QStringLiteral("Pengingat 07.50 & 17.00 \u00b7 data dari Talenta, diperbarui 09.12.");
        // With no sync time the source clause loses its time. The planned 00.05 minus ten minutes
        // would be negative, and the expected 00.00 shows the same clamping as clockText.
        in.syncedAt.reset();
        in.plannedIn = 5;
        QTest::newRow("linked, never synced, shift just after midnight")
            << in << QStringLiteral("Pengingat 00.00 & 17.00 \u00b7 data dari Talenta.");
        in = weekday();
        // A reminder problem turns the sentence into a warning that names the times that will not
        // show, while the source clause stays.
        in.reminderProblem = QStringLiteral("Notifikasi desktop tidak tersedia.");
        QTest::newRow("reminders on, no notification service")
            << in
            << QStringLiteral("Notifikasi desktop tidak tersedia: pengingat 08.00 & 17.00 tidak akan muncul \u00b7 tanda "
                              "ini catatan Anda, bukan data Talenta.");
        in = weekday();
        in.remindersEnabled = false;
        QTest::newRow("reminders off keep the source")
            << in << QStringLiteral("Pengingat mati (atur di Pengaturan) \u00b7 tanda ini catatan Anda, bukan data Talenta.");
        in = weekday();
        // Leave replaces the whole reminder sentence with the leave's title.
        in.day.leave = LeaveType::annual;
        QTest::newRow("leave") << in << QStringLiteral("Cuti Tahunan \u2014 tidak ada pengingat hari ini.");
        // This row keeps the leave from the previous row and only clears `workday`, proving that a
        // day off is checked before leave.
        in.workday = false;
        QTest::newRow("day off comes before leave")
            << in << QStringLiteral("Hari libur menurut jadwal \u2014 tidak ada pengingat.");
    }
    void subtitle()
    {
        QFETCH(TodayInputs, in);
        QFETCH(QString, expected);
        QCOMPARE(AttendanceCardRules::subtitle(in), expected);
    }

    void statusItem_data()
    {
        QTest::addColumn<TodayInputs>("in");
        QTest::addColumn<QStringList>("pills");
        QTest::addColumn<QList<Tone>>("tints");
        TodayInputs in = weekday();
        // Unlinked, so the pill shows the planned 00.05 unshifted, unlike the linked subtitle row.
        // Both missing marks are tinted warning.
        in.plannedIn = 5;
        QTest::newRow("nothing recorded: planned times without the shift")
            << in << QStringList{QStringLiteral("Clock-in 00.05 \u00b7 belum"), QStringLiteral("Clock-out 17.00 \u00b7 belum")}
            << QList<Tone>{Tone::warning, Tone::warning};
        in = weekday();
        // The bool marks where the time came from: true shows the plain time, false adds
        // "(manual)". Both recorded pills are success.
        in.recordedIn = RecordedTime{QStringLiteral("07.58"), true};
        in.recordedOut = RecordedTime{QStringLiteral("17.05"), false};
        QTest::newRow("from the HR service and by hand")
            << in << QStringList{QStringLiteral("Clock-in 07.58"), QStringLiteral("Clock-out 17.05 (manual)")}
            << QList<Tone>{Tone::success, Tone::success};
        in = weekday();
        // An HR time-off code replaces both clock pills with a single secondary pill that quotes
        // the code.
        in.timeOffCode = QStringLiteral("CT");
        QTest::newRow("HR time off") << in << QStringList{QStringLiteral("Time off (CT) \u00b7 Talenta")}
                                     << QList<Tone>{Tone::secondary};
        // Keeps the time-off code from the row above, so the user's own leave wins over HR time
        // off.
        in.day.leave = LeaveType::sick;
        QTest::newRow("own leave comes first") << in << QStringList{QStringLiteral("Cuti Sakit \u2013 Surat Dokter")}
                                               << QList<Tone>{Tone::secondary};
        // Unlike the subtitle, the leave pill survives a day off.
        in.workday = false;
        QTest::newRow("leave on a day off still shows") << in << QStringList{QStringLiteral("Cuti Sakit \u2013 Surat Dokter")}
                                                        << QList<Tone>{Tone::secondary};
        in = weekday();
        in.workday = false;
        // A day off with no leave yields no pills at all, and so no tints.
        QTest::newRow("day off: nothing") << in << QStringList{} << QList<Tone>{};
    }
    void statusItem()
    {
        QFETCH(TodayInputs, in);
        QFETCH(QStringList, pills);
        QFETCH(QList<Tone>, tints);
        // The second argument picks the compact form. The forms test shows true gives the compact
        // title with an open-page link.
        const TodayView view = today(in, true);
        QCOMPARE(pillTexts(view), pills);
        QList<Tone> shown;
        for (const PillLook &pill : view.pills)
            shown.append(pill.tint);
        QCOMPARE(shown, tints);
    }

    void buttons_data()
    {
        QTest::addColumn<TodayInputs>("in");
        QTest::addColumn<QString>("mark");
        QTest::addColumn<bool>("refresh");
        QTest::addColumn<bool>("refreshEnabled");
        TodayInputs in = weekday();
        QTest::newRow("not linked, nothing marked") << in << QStringLiteral("Sudah Clock-in") << false << false;
        // The mark title follows `nextKind`: clock-out once the clock-in is recorded.
        in.nextKind = AttendanceKind::clockOut;
        QTest::newRow("not linked, clocked in") << in << QStringLiteral("Sudah Clock-out") << false << false;
        // With nothing left to mark, the title is empty and no mark kind is set.
        in.nextKind.reset();
        QTest::newRow("both recorded") << in << QString() << false << false;
        in = linkedDay();
        // A linked day never offers a mark button. It offers refresh instead, which syncing or a
        // missing browser disables.
        QTest::newRow("linked: never a mark button") << in << QString() << true << true;
        in.syncing = true;
        QTest::newRow("linked, syncing") << in << QString() << true << false;
        in = linkedDay();
        in.noBrowser = QStringLiteral("Talenta tidak dapat dibuka.");
        QTest::newRow("linked, no browser") << in << QString() << true << false;
    }
    void buttons()
    {
        QFETCH(TodayInputs, in);
        QFETCH(QString, mark);
        QFETCH(bool, refresh);
        QFETCH(bool, refreshEnabled);
        // Uses the full form, unlike the pill and menu tests.
        const TodayView view = today(in, false);
        QCOMPARE(view.markTitle, mark);
        // A mark kind is present exactly when a mark title is shown.
        QCOMPARE(view.markKind.has_value(), !mark.isEmpty());
        // mid(6) drops the six characters of "Sudah ", so "Sudah Clock-in" must give a tooltip
        // ending in "Clock-in di Talenta".
        if (!mark.isEmpty())
            QVERIFY(view.markToolTip.endsWith(mark.mid(6) + QStringLiteral(" di Talenta")));
        QCOMPARE(view.showRefresh, refresh);
        // Enabled state is only meaningful, and only checked, when the refresh button is shown.
        if (refresh)
            QCOMPARE(view.refreshEnabled, refreshEnabled);
        // When no browser is available, the refresh tooltip is that reason, word for word.
        if (!in.noBrowser.isEmpty())
            QCOMPARE(view.refreshToolTip, in.noBrowser);
    }

    void forms()
    {
        TodayInputs in = weekday();
        const TodayView compact = today(in, true);
        QCOMPARE(compact.title, QStringLiteral("Absensi Talenta hari ini"));
        QVERIFY(compact.showOpenPage);
        const TodayView full = today(in, false);
        QCOMPARE(full.title, QStringLiteral("Clock-in / Clock-out hari ini"));
        QVERIFY(!full.showOpenPage);
        QVERIFY(full.liveEnabled);
        in.hasTalentaURL = false;
        QVERIFY(!today(in, true).liveEnabled);
    }

    // The expected menu is built from blocks: the two links with a separator, then optional unmark
    // items, then a separator and four leave items, then an optional clear-leave item.
    void menu_data()
    {
        QTest::addColumn<TodayInputs>("in");
        QTest::addColumn<QList<Action>>("actions");
        const QList<Action> links{Action::dashboard, Action::attendanceLogs, Action::separator};
        const QList<Action> leaves{Action::separator, Action::leave, Action::leave, Action::leave, Action::leave};
        TodayInputs in = weekday();
        QTest::newRow("plain workday") << in << links + leaves;
        // Only the marked side gets an unmark item, so a lone clock-in mark adds unmarkIn alone.
        in.day.clockInMarkedAt = at(8, 1);
        QTest::newRow("clock-in marked") << in << links + QList<Action>{Action::unmarkIn} + leaves;
        in.day.clockOutMarkedAt = at(17, 2);
        // Setting any leave adds clearLeave after the leave items, and unmarkOut follows unmarkIn.
        in.day.leave = LeaveType::holiday;
        QTest::newRow("both marked, on leave")
            << in << links + QList<Action>{Action::unmarkIn, Action::unmarkOut} + leaves + QList<Action>{Action::clearLeave};
        in = weekday();
        // On a day off the whole leave block, separator included, is gone, so clearLeave does not
        // appear even though leave is set.
        in.workday = false;
        in.day.leave = LeaveType::annual;
        QTest::newRow("day off: no leave items, leave cannot be cleared") << in << links;
    }
    void menu()
    {
        QFETCH(TodayInputs, in);
        QFETCH(QList<Action>, actions);
        const TodayView view = today(in, true);
        QCOMPARE(menuActions(view), actions);
        // This check runs for every row that has leave items, including the one whose own leave is
        // holiday. So the first item's title and type are fixed and do not follow the day's leave,
        // and the fourth item after it is always holiday.
        const auto found = std::find_if(view.menu.cbegin(), view.menu.cend(),
                                        [](const MenuEntry &e) { return e.action == Action::leave; });
        if (found != view.menu.cend()) {
            QCOMPARE(found->title, QStringLiteral("Hari ini: Cuti Tahunan"));
            QCOMPARE(found->leave, LeaveType::annual);
            QCOMPARE(view.menu.at(view.menu.indexOf(*found) + 3).leave, LeaveType::holiday);
        }
    }

    void connectStatus_data()
    {
        QTest::addColumn<State>("state");
        QTest::addColumn<QString>("message");
        QTest::addColumn<std::optional<qint64>>("employeeID");
        QTest::addColumn<QString>("noBrowser");
        QTest::addColumn<Look>("look");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("enabled");
        const QString warn = QStringLiteral("exclamationmark.triangle.fill");
        const std::optional<qint64> none;
        // A default Look means no status line. Every other row fills kind, text, icon, tone and a
        // count that is 2 only where a message of unknown length is shown.
        QTest::newRow("never linked") << State::notConnected << QString() << none << QString() << Look{}
                                      << QStringLiteral("Hubungkan Talenta") << true;
        // While syncing, the connector's message is shown as plain secondary text and the button
        // is disabled.
        QTest::newRow("first sign-in syncing")
            << State::syncing << QStringLiteral("Membaca saldo cuti…") << none << QString()
            << Look{Look::Kind::plain, QStringLiteral("Membaca saldo cuti…"), std::nullopt, Tone::secondary, 0}
            << QStringLiteral("Hubungkan Talenta") << false;
        // The button switches to re-login once an employee ID is known. State connected without an
        // ID keeps the connect title.
        QTest::newRow("linked") << State::connected << QString() << std::optional<qint64>(4711) << QString()
                                << Look{Look::Kind::label, QStringLiteral("Terhubung \u00b7 ID 4711"),
                                        QStringLiteral("checkmark.seal.fill"), Tone::success, 0}
                                << QStringLiteral("Login Ulang") << true;
        QTest::newRow("connected without ID")
            << State::connected << QString() << none << QString()
            << Look{Look::Kind::label, QStringLiteral("Terhubung"), QStringLiteral("checkmark.seal.fill"), Tone::success, 0}
            << QStringLiteral("Hubungkan Talenta") << true;
        // Failed and session-ended rows carry an ID and so show re-login. A failure shows the
        // message itself as a warning.
        QTest::newRow("failed: two lines at most")
            << State::failed << QStringLiteral("Halaman tidak terbaca.") << std::optional<qint64>(1) << QString()
            << Look{Look::Kind::label, QStringLiteral("Halaman tidak terbaca."), warn, Tone::warning, 2}
            << QStringLiteral("Login Ulang") << true;
        QTest::newRow("session ended")
            << State::needsLogin << QString() << std::optional<qint64>(1) << QString()
            << Look{Look::Kind::label, QStringLiteral("Belum login / sesi berakhir"), warn, Tone::warning, 0}
            << QStringLiteral("Login Ulang") << true;
        // A missing browser overrides the state: its reason becomes the warning text and the
        // button is disabled.
        QTest::newRow("no browser in this run")
            << State::notConnected << QString() << none << QStringLiteral("Berjalan sebagai root.")
            << Look{Look::Kind::label, QStringLiteral("Berjalan sebagai root."), warn, Tone::warning, 2}
            << QStringLiteral("Hubungkan Talenta") << false;
    }
    void connectStatus()
    {
        QFETCH(State, state);
        QFETCH(QString, message);
        QFETCH(std::optional<qint64>, employeeID);
        QFETCH(QString, noBrowser);
        QFETCH(Look, look);
        QFETCH(QString, button);
        QFETCH(bool, enabled);
        // Aggregate order is state, message, employee ID, then the no-browser reason.
        const TalentaOnboardingRules::ConnectInputs in{state, message, employeeID, noBrowser};
        const auto view = TalentaOnboardingRules::connectStep(in);
        QCOMPARE(view.status, look);
        QCOMPARE(view.buttonTitle, button);
        QCOMPARE(view.buttonEnabled, enabled);
        // The spinner runs only in the syncing state.
        QCOMPARE(view.spinner, state == State::syncing);
        // The tooltip is always the no-browser reason, which is empty when a browser is available.
        QCOMPARE(view.buttonToolTip, noBrowser);
    }

    void sheetAndInvite()
    {
        // The flag switches the close button from a plain close to a prominent done button.
        QCOMPARE(TalentaOnboardingRules::sheet(false).closeTitle, QStringLiteral("Tutup"));
        QVERIFY(!TalentaOnboardingRules::sheet(false).closeProminent);
        QCOMPARE(TalentaOnboardingRules::sheet(true).closeTitle, QStringLiteral("Selesai"));
        QVERIFY(TalentaOnboardingRules::sheet(true).closeProminent);
        // The invite is visible only when both flags are false.
        QVERIFY(TalentaOnboardingRules::inviteVisible(false, false));
        QVERIFY(!TalentaOnboardingRules::inviteVisible(true, false));
        QVERIFY(!TalentaOnboardingRules::inviteVisible(false, true));
    }

    void connectionCard_data()
    {
        QTest::addColumn<State>("state");
        QTest::addColumn<std::optional<qint64>>("employeeID");
        QTest::addColumn<std::optional<QString>>("company");
        QTest::addColumn<bool>("synced");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<Tone>("tint");
        QTest::addColumn<QString>("connect");
        const std::optional<qint64> none;
        const std::optional<QString> noCompany;
        // Trailing sentence shared by the connected rows. The detail joins the ID, the sync time
        // and this text with " · ".
        const QString automatic = QStringLiteral("diperbarui otomatis \u00b125 menit sekali; tetap login setelah aplikasi "
                                                 "dibuka ulang.");
        QTest::newRow("first sign-in still syncing")
            << State::syncing << none << noCompany << false << QStringLiteral("Menyinkronkan Talenta\u2026")
            << QStringLiteral("Membaca saldo cuti\u2026") << Tone::accent << QStringLiteral("Hubungkan Talenta");
        // With an ID, a failed or connected card shows no connect title, and a failure keeps the
        // last data on screen.
        QTest::newRow("failed while linked")
            << State::failed << std::optional<qint64>(4711) << noCompany << true
            << QStringLiteral("Sinkronisasi Talenta gagal")
            << QStringLiteral("Membaca saldo cuti\u2026 Data terakhir tetap ditampilkan.") << Tone::warning << QString();
        // The sync time at(9, 12) is stored in UTC and shown back in the zone as a long date, 12
        // Maret 2025 09.12.
        QTest::newRow("connected with company, ID and time")
            << State::connected << std::optional<qint64>(4711) << std::optional<QString>(QStringLiteral("PT Maju"))
            << true << QStringLiteral("Terhubung ke Talenta \u00b7 PT Maju")
            << QStringLiteral("ID karyawan 4711 \u00b7 diperbarui 12 Maret 2025 09.12 \u00b7 ") + automatic
            << Tone::success << QString();
        QTest::newRow("connected, ID, never synced")
            << State::connected << std::optional<qint64>(4711) << noCompany << false
            << QStringLiteral("Terhubung ke Talenta") << QStringLiteral("ID karyawan 4711 \u00b7 ") + automatic
            << Tone::success << QString();
        // With neither ID nor time the sentence stands alone and starts with a capital letter
        // instead of following a separator.
        QTest::newRow("connected without ID or time: no leading separator")
            << State::connected << none << noCompany << false << QStringLiteral("Terhubung ke Talenta")
            << QStringLiteral("Diperbarui otomatis \u00b125 menit sekali; tetap login setelah aplikasi dibuka ulang.")
            << Tone::success << QStringLiteral("Hubungkan Talenta");
        QTest::newRow("connected, only the time")
            << State::connected << none << noCompany << true << QStringLiteral("Terhubung ke Talenta")
            << QStringLiteral("Diperbarui 12 Maret 2025 09.12 \u00b7 ") + automatic << Tone::success
            << QStringLiteral("Hubungkan Talenta");
        // A session that ended names the button the user will see: re-login when an ID is known,
        // the connect title when not.
        QTest::newRow("session ended while linked names Login Ulang")
            << State::needsLogin << std::optional<qint64>(4711) << noCompany << true
            << QStringLiteral("Sesi Talenta berakhir \u2014 login lagi")
            << QStringLiteral("Klik Login Ulang dan login lagi. Data terakhir tetap ditampilkan.") << Tone::warning
            << QStringLiteral("Login Ulang");
        QTest::newRow("session ended, never linked names Hubungkan Talenta")
            << State::needsLogin << none << noCompany << false << QStringLiteral("Sesi Talenta berakhir \u2014 login lagi")
            << QStringLiteral("Klik Hubungkan Talenta dan login lagi. Data terakhir tetap ditampilkan.") << Tone::warning
            << QStringLiteral("Hubungkan Talenta");
        // The not-connected card explains the read-only access in full, with an accent tint.
        QTest::newRow("not connected") << State::notConnected << none << noCompany << false
                                       << QStringLiteral("Talenta belum terhubung")
                                       << QStringLiteral("Login sendiri di jendela Talenta di dalam aplikasi. Setelah itu "
                                                         "aplikasi membaca ID karyawan, saldo cuti, jadwal, dan log "
                                                         "clock-in/out \u2014 hanya membaca, tidak pernah clock-in atau "
                                                         "mengajukan cuti.")
                                       << Tone::accent << QStringLiteral("Hubungkan Talenta");
    }
    void connectionCard()
    {
        QFETCH(State, state);
        QFETCH(std::optional<qint64>, employeeID);
        QFETCH(std::optional<QString>, company);
        QFETCH(bool, synced);
        QFETCH(QString, title);
        QFETCH(QString, detail);
        QFETCH(Tone, tint);
        QFETCH(QString, connect);
        TalentaConnectionRules::Inputs in;
        in.state = state;
        // The same message is used for every row. Only the syncing and failed rows show it.
        in.message = QStringLiteral("Membaca saldo cuti\u2026");
        in.employeeID = employeeID;
        in.companyName = company;
        if (synced)
            in.syncedAt = at(9, 12).toUTC();
        in.zone = jakarta;
        const auto view = TalentaConnectionRules::view(in);
        QCOMPARE(view.title, title);
        QCOMPARE(view.detail, detail);
        // Guards every row against a detail that begins with a dangling separator.
        QVERIFY(!view.detail.startsWith(QStringLiteral(" \u00b7")));
        QCOMPARE(view.tint, tint);
        QCOMPARE(view.connectTitle, connect);
        // Sync and disconnect appear exactly when an employee ID is known, whatever the state.
        QCOMPARE(view.showSyncAndDisconnect, employeeID.has_value());
        QCOMPARE(view.syncEnabled, state != State::syncing);
        QCOMPARE(view.spinner, state == State::syncing);

        // Without a browser the HR service can neither sync nor log in again.
        in.noBrowser = QStringLiteral("Talenta tidak dapat dibuka.");
        const auto blocked = TalentaConnectionRules::view(in);
        QVERIFY(!blocked.syncEnabled);
        // With no browser, the connect button is enabled exactly when its kind is not re-login.
        QCOMPARE(blocked.connectEnabled, blocked.connect != TalentaConnectionRules::View::Connect::relogin);
    }

    void days_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 12.0 << QStringLiteral("12");
        QTest::newRow("zero") << 0.0 << QStringLiteral("0");
        QTest::newRow("negative zero") << -0.0 << QStringLiteral("0");
        QTest::newRow("negative whole") << -1.0 << QStringLiteral("-1");
        QTest::newRow("half") << 0.5 << QStringLiteral("0.5");
        QTest::newRow("one decimal, rounded") << 1.75 << QStringLiteral("1.8");
        QTest::newRow("beyond 64 bits") << 1e20 << QStringLiteral("100000000000000000000");
        QTest::newRow("not finite") << std::numeric_limits<double>::infinity() << QStringLiteral("\u2014");
    }
    void days()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(LeaveQuotaRules::days(value), text);
    }

    void shortDate_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("day key") << QStringLiteral("2026-01-05") << QStringLiteral("5 Januari 2026");
        QTest::newRow("two parts") << QStringLiteral("2026-01") << QStringLiteral("2026-01");
        QTest::newRow("not a number") << QStringLiteral("2026-x-05") << QStringLiteral("2026-x-05");
        QTest::newRow("no such day") << QStringLiteral("2026-02-30") << QStringLiteral("2026-02-30");
        QTest::newRow("stored without a date") << QStringLiteral("0000-00-00") << QStringLiteral("tanggal tidak tercatat");
    }
    void shortDate()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QCOMPARE(LeaveQuotaRules::shortDate(key), text);
    }

    void balanceEntry_data()
    {
        using Kind = LeaveQuotaRules::BalanceEntry::Kind;
        QTest::addColumn<QString>("text");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<qint64>("value");
        QTest::newRow("spaces around") << QStringLiteral(" 7 ") << Kind::store << qint64(7);
        QTest::newRow("tab and wide space") << QStringLiteral("\t12\u2003") << Kind::store << qint64(12);
        QTest::newRow("negative") << QStringLiteral("-3") << Kind::store << qint64(-3);
        QTest::newRow("plus") << QStringLiteral("+4") << Kind::store << qint64(4);
        // Empty or blank text clears the stored balance with value 0 instead of being refused.
        QTest::newRow("empty clears") << QString() << Kind::clear << qint64(0);
        QTest::newRow("blank clears") << QStringLiteral("  \t ") << Kind::clear << qint64(0);
        QTest::newRow("decimal comma refused") << QStringLiteral("5,5") << Kind::refuse << qint64(0);
        QTest::newRow("with a unit refused") << QStringLiteral("5 hari") << Kind::refuse << qint64(0);
        QTest::newRow("letters refused") << QStringLiteral("lima") << Kind::refuse << qint64(0);
        QTest::newRow("sign alone refused") << QStringLiteral("-") << Kind::refuse << qint64(0);
        // A trailing line break is refused, so trimming covers spaces and tabs but not line
        // breaks.
        QTest::newRow("line break is no blank") << QStringLiteral("5\n") << Kind::refuse << qint64(0);
        QTest::newRow("other digits refused") << QStringLiteral("\u0665") << Kind::refuse << qint64(0);
        // Twenty nines do not fit in qint64 and are refused instead of wrapping around.
        QTest::newRow("beyond 64 bits refused") << QStringLiteral("99999999999999999999") << Kind::refuse << qint64(0);
    }
    void balanceEntry()
    {
        using Kind = LeaveQuotaRules::BalanceEntry::Kind;
        QFETCH(QString, text);
        QFETCH(Kind, kind);
        QFETCH(qint64, value);
        const auto entry = LeaveQuotaRules::parseBalance(text);
        QCOMPARE(entry.kind, kind);
        QCOMPARE(entry.value, value);
        // A problem text exists exactly for refused input, and a refusal always carries value 0.
        QCOMPARE(entry.problem.isEmpty(), kind != Kind::refuse);
    }

    void tileColours_data()
    {
        QTest::addColumn<double>("hr");
        QTest::addColumn<Tone>("hrTone");
        QTest::addColumn<std::optional<qint64>>("local");
        QTest::addColumn<Tone>("localTone");
        // The local tint is danger at or below 0, warning at 1 and 2, success at 3, and accent
        // when no balance is stored.
        QTest::newRow("none left") << 0.0 << Tone::danger << std::optional<qint64>(0) << Tone::danger;
        QTest::newRow("half a day, overdrawn") << 0.5 << Tone::warning << std::optional<qint64>(-2) << Tone::danger;
        QTest::newRow("one") << 1.0 << Tone::warning << std::optional<qint64>(1) << Tone::warning;
        QTest::newRow("two") << 2.0 << Tone::warning << std::optional<qint64>(2) << Tone::warning;
        QTest::newRow("two and a half, three") << 2.5 << Tone::success << std::optional<qint64>(3) << Tone::success;
        QTest::newRow("twelve, no balance") << 12.0 << Tone::success << std::optional<qint64>() << Tone::accent;
    }
    void tileColours()
    {
        QFETCH(double, hr);
        QFETCH(Tone, hrTone);
        QFETCH(std::optional<qint64>, local);
        QFETCH(Tone, localTone);
        QCOMPARE(LeaveQuotaRules::hrTint(hr), hrTone);
        QCOMPARE(LeaveQuotaRules::localTint(local), localTone);
    }

    void quotaTiles()
    {
        LeaveQuotaRules::Inputs in;
        in.year = 2026;
        in.zone = jakarta;
        in.usage = {{LeaveType::sick, 6}, {LeaveType::holiday, 2}};
        // The sick estimate is a balance of 5 as of 5 January 2026 with six days recorded
        // afterwards, so 5 − 6 = −1 remains. The figure floors this at "0 hari" in danger, while
        // the prefill keeps −1 for editing.
        in.estimates.insert(LeaveType::sick, {5, QStringLiteral("2026-01-05"), 6});
        in.estimates.insert(LeaveType::personal, {4, QStringLiteral("2026-01-05"), 0});
        auto view = LeaveQuotaRules::view(in);
        QVERIFY(!view.hrMode);
        // Three tiles, for annual, sick and personal in that order. Holiday usage gets no tile,
        // only the holiday line.
        QCOMPARE(view.tiles.size(), 3);
        const auto &annual = view.tiles.at(0);
        // Annual has no estimate, so it shows a dash, an accent tint and a prompt to fill in the
        // balance.
        QCOMPARE(annual.figure, QStringLiteral("\u2014"));
        QCOMPARE(annual.tint, Tone::accent);
        QCOMPARE(annual.figureTint, Tone::secondary);
        QCOMPARE(annual.line, QStringLiteral("Saldo belum diisi \u00b7 0 hari dicatat tahun ini"));
        QCOMPARE(annual.editTitle, QStringLiteral("Isi saldo dari Talenta"));
        QCOMPARE(annual.prefill, QString());
        const auto &sick = view.tiles.at(1);
        QCOMPARE(sick.figure, QStringLiteral("0 hari"));
        QCOMPARE(sick.tint, Tone::danger);
        QCOMPARE(sick.figureTint, Tone::danger);
        QCOMPARE(sick.line, QStringLiteral("Saldo Talenta 5 per 5 Januari 2026 \u00b7 \u22126 dicatat sesudahnya"));
        QCOMPARE(sick.editTitle, QStringLiteral("Perbarui saldo"));
        QCOMPARE(sick.prefill, QStringLiteral("-1"));
        // The personal estimate has no later usage, so its line ends after the date with no
        // recorded-afterwards part.
        QCOMPARE(view.tiles.at(2).line, QStringLiteral("Saldo Talenta 4 per 5 Januari 2026"));
        QCOMPARE(view.holidayLine,
                 QStringLiteral("2 hari libur/cuti bersama tercatat tahun ini (tidak memotong saldo)."));
        QCOMPARE(view.footnote, QStringLiteral("Hubungkan Talenta untuk melihat saldo cuti. Pengajuan resmi tetap lewat "
                                               "Talenta (Request time off)."));

        // HR balances win over the user's own, whatever is stored.
        in.balances = {{QStringLiteral("p1"), QStringLiteral("Cuti Tahunan"), 2.5, 12.0},
                       {QStringLiteral("p2"), QStringLiteral("Cuti Sakit"), 0, std::nullopt}};
        // HR usage is matched to a balance by its name. Cuti Sakit has no entry, so it shows 0
        // used once usage has been read.
        in.taken = {{QStringLiteral("Cuti Tahunan"), 1.5}};
        in.usage.remove(LeaveType::holiday);
        view = LeaveQuotaRules::view(in);
        // Any HR balance switches to HR mode, and the tiles then follow the HR list, two here,
        // instead of the local leave types.
        QVERIFY(view.hrMode);
        QCOMPARE(view.tiles.size(), 2);
        QCOMPARE(view.tiles.at(0).figure, QStringLiteral("2.5 hari"));
        // Until `timeOffSyncedAt` is set, the line says this year's usage has not been read yet
        // instead of showing zero.
        QCOMPARE(view.tiles.at(0).line, QStringLiteral("Sisa saldo \u00b7 pemakaian 2026 belum terbaca"));
        QCOMPARE(view.syncNote, QStringLiteral("Saldo langsung dari Talenta."));
        QCOMPARE(view.holidayLine, QString());
        in.timeOffSyncedAt = at(8, 0);
        // Stored in UTC yet shown as 08.15, so the sync note converts into `in.zone`.
        in.syncedAt = at(8, 15).toUTC();
        view = LeaveQuotaRules::view(in);
        QCOMPARE(view.tiles.at(0).line, QStringLiteral("Sisa saldo \u00b7 terpakai 2026: 1.5 hari"));
        QCOMPARE(view.tiles.at(1).line, QStringLiteral("Sisa saldo \u00b7 terpakai 2026: 0 hari"));
        // An HR balance of 0 tints both the tile and its figure danger, matching hrTint.
        QCOMPARE(view.tiles.at(1).tint, Tone::danger);
        QCOMPARE(view.tiles.at(1).figureTint, Tone::danger);
        QCOMPARE(view.syncNote, QStringLiteral("Saldo langsung dari Talenta \u00b7 diperbarui 08.15."));
        // In HR mode the footnote drops the prompt to connect.
        QCOMPARE(view.footnote, QStringLiteral("Pengajuan resmi tetap lewat Talenta (Request time off)."));
    }

    void logIssue_data()
    {
        QTest::addColumn<AttendanceService::LogRow>("row");
        QTest::addColumn<bool>("isToday");
        QTest::addColumn<QString>("issue");
        // Builds an HR day on 11 March with an office shift from 08:00 to 17:00 and the given
        // clock times.
        const auto hrDay = [](std::optional<QString> in, std::optional<QString> out) {
            TalentaDay day;
            day.dayKey = QStringLiteral("2025-03-11");
            day.shift = QStringLiteral("Office");
            day.scheduleIn = QStringLiteral("08:00");
            day.scheduleOut = QStringLiteral("17:00");
            day.clockIn = std::move(in);
            day.clockOut = std::move(out);
            return day;
        };
        const QDate date(2025, 3, 11);
        // Rows made here have no own day, so only the HR data decides the issue.
        const auto row = [&](TalentaDay day) { return AttendanceService::LogRow{date, std::nullopt, day}; };
        const std::optional<QString> none;
        const std::optional<QString> in(QStringLiteral("08:02"));
        const std::optional<QString> out(QStringLiteral("17:05"));
        QTest::newRow("past, no times") << row(hrDay(none, none)) << false
                                        << QStringLiteral("Tanpa clock-in & clock-out");
        // Missing times on today are not flagged, since the day may still be in progress.
        QTest::newRow("today, no times yet") << row(hrDay(none, none)) << true << QString();
        // A clock-out with no clock-in is flagged even on today, because the clock-in can no
        // longer come first.
        QTest::newRow("clock-out without clock-in, even today") << row(hrDay(none, out)) << true
                                                               << QStringLiteral("Tanpa clock-in");
        QTest::newRow("past, no clock-out") << row(hrDay(in, none)) << false << QStringLiteral("Tanpa clock-out");
        QTest::newRow("today, no clock-out yet") << row(hrDay(in, none)) << true << QString();
        QTest::newRow("both times") << row(hrDay(in, out)) << false << QString();
        TalentaDay off = hrDay(in, none);
        off.shift = QStringLiteral("DayOff");
        // A DayOff shift, time off or the user's own leave each suppress the issue even when times
        // are missing.
        QTest::newRow("day off in any letter case") << row(off) << false << QString();
        TalentaDay timeOff = hrDay(none, none);
        timeOff.timeOffCode = QStringLiteral("CT");
        QTest::newRow("time off") << row(timeOff) << false << QString();
        AttendanceDay sick;
        sick.leave = LeaveType::sick;
        QTest::newRow("the user's leave")
            << AttendanceService::LogRow{date, sick, hrDay(none, none)} << false << QString();
        AttendanceDay marked;
        marked.clockInMarkedAt = at(8, 0);
        // The user's own clock-in mark does not satisfy the HR day's missing clock-in.
        QTest::newRow("own mark does not count")
            << AttendanceService::LogRow{date, marked, hrDay(none, out)} << false << QStringLiteral("Tanpa clock-in");
        // Without an HR day there is nothing to check, so no issue.
        QTest::newRow("no HR day") << AttendanceService::LogRow{date, marked, std::nullopt} << false << QString();
    }
    void logIssue()
    {
        QFETCH(AttendanceService::LogRow, row);
        QFETCH(bool, isToday);
        QFETCH(QString, issue);
        // For a past row, today is set one day after the row's date.
        const QDate today = isToday ? row.date : row.date.addDays(1);
        QCOMPARE(AttendanceLogRules::issue(row, today).value_or(QString()), issue);
        const auto line = AttendanceLogRules::line(row, today, jakarta);
        // When there is an issue, the line's remark carries the same text in warning tint.
        if (!issue.isEmpty()) {
            QCOMPARE(line.remark.text, issue);
            QCOMPARE(line.remark.tint, Tone::warning);
        }
    }

    void logLines()
    {
        TalentaDay hr;
        hr.dayKey = QStringLiteral("2025-03-10");
        hr.scheduleIn = QStringLiteral("08:00");
        hr.scheduleOut = QStringLiteral("17:00");
        hr.clockOut = QStringLiteral("17:05");
        hr.attendanceCode = QStringLiteral("H");
        AttendanceDay own;
        own.clockInMarkedAt = at(7, 58).toUTC();
        // Rows stay in the given order: 11 March has only the own mark, 10 March has both sources.
        const QList<AttendanceService::LogRow> rows{{QDate(2025, 3, 11), own, std::nullopt}, {QDate(2025, 3, 10), own, hr}};
        auto view = AttendanceLogRules::view(rows, ReportPeriod(2025, 3), QDate(2025, 3, 12), false, jakarta);
        QCOMPARE(view.title, QStringLiteral("Log presensi Maret 2025"));
        // Only the 10 March row counts, because the own mark does not fill the missing HR
        // clock-in. The pill states that count.
        QCOMPARE(view.toCheck, 1);
        QCOMPARE(view.pill, QStringLiteral("1 perlu dicek"));
        const auto &manual = view.lines.at(0);
        // Dates use the short weekday and month names, and times converted from UTC are printed
        // with a dot.
        QCOMPARE(manual.dateText, QStringLiteral("Sel, 11 Mar 2025"));
        // A row without HR data shows dashes for schedule and code and is labelled as a manual
        // mark.
        QCOMPARE(manual.schedule, QStringLiteral("\u2014"));
        QCOMPARE(manual.clockIn, std::optional<QString>(QStringLiteral("07.58")));
        QCOMPARE(manual.clockOut, std::optional<QString>());
        QCOMPARE(manual.code, QStringLiteral("\u2014"));
        QCOMPARE(manual.remark.text, QStringLiteral("Tanda manual"));
        const auto &fromHr = view.lines.at(1);
        QCOMPARE(fromHr.schedule, QStringLiteral("08:00\u201317:00"));
        // The user's mark fills the HR day's empty clock-in, yet the day still needs checking.
        QCOMPARE(fromHr.clockIn, std::optional<QString>(QStringLiteral("07.58")));
        // HR times are stored with a colon and shown with a dot, while the schedule keeps its
        // colons and is joined with an en dash.
        QCOMPARE(fromHr.clockOut, std::optional<QString>(QStringLiteral("17.05")));
        QCOMPARE(fromHr.code, QStringLiteral("H"));
        QCOMPARE(fromHr.remark.text, QStringLiteral("Tanpa clock-in"));
        // The source note follows the linked flag: false here, so it points to the user's own
        // marks.
        QCOMPARE(view.sourceNote,
                 QStringLiteral("Log ini dari tanda yang Anda buat di aplikasi. Hubungkan Talenta untuk data resmi."));

        // Time off changes the code shown from H to CT and removes the issue, so the count and the
        // pill empty.
        hr.timeOffCode = QStringLiteral("CT");
        view = AttendanceLogRules::view({{QDate(2025, 3, 10), std::nullopt, hr}}, ReportPeriod(2025, 3),
                                        QDate(2025, 3, 12), true, jakarta);
        QCOMPARE(view.toCheck, 0);
        QCOMPARE(view.pill, QString());
        QCOMPARE(view.lines.at(0).code, QStringLiteral("CT"));
        QCOMPARE(view.lines.at(0).remark.text, QStringLiteral("Time off di Talenta"));
        QCOMPARE(view.sourceNote, QStringLiteral("Clock-in/out dari Talenta (hanya baca). Koreksi lewat Request attendance "
                                                 "di Talenta."));
        // No rows give no lines, whatever the period.
        QVERIFY(AttendanceLogRules::view({}, ReportPeriod(2025, 4), QDate(2025, 3, 12), true, jakarta).lines.isEmpty());
    }

    void reminderTimes_data()
    {
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<QTime>("time");
        QTest::newRow("eight") << qint64(480) << QTime(8, 0);
        QTest::newRow("quarter to six") << qint64(1065) << QTime(17, 45);
        QTest::newRow("midnight") << qint64(0) << QTime(0, 0);
        QTest::newRow("last minute") << qint64(1439) << QTime(23, 59);
    }
    void reminderTimes()
    {
        QFETCH(qint64, minutes);
        QFETCH(QTime, time);
        QCOMPARE(AttendanceSettingsRules::timeOf(minutes), std::optional<QTime>(time));
        QCOMPARE(AttendanceSettingsRules::minutesOf(time), minutes);
        // Seconds of a picked time do not count.
        QCOMPARE(AttendanceSettingsRules::minutesOf(time.addSecs(30)), minutes);
        // Only 0 through 1439 are valid. 1440 and −1 give no time instead of wrapping.
        QVERIFY(!AttendanceSettingsRules::timeOf(1440));
        QVERIFY(!AttendanceSettingsRules::timeOf(-1));
    }

    void addressCheck_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("https") << QStringLiteral("https://hr.talenta.co") << true;
        QTest::newRow("spaces and line breaks around") << QStringLiteral("  https://hr.talenta.co/\n") << true;
        QTest::newRow("capital scheme") << QStringLiteral("HTTPS://hr.talenta.co") << true;
        QTest::newRow("unencrypted") << QStringLiteral("http://hr.talenta.co") << false;
        QTest::newRow("no host") << QStringLiteral("https://") << false;
        QTest::newRow("no scheme") << QStringLiteral("hr.talenta.co") << false;
        QTest::newRow("empty") << QString() << false;
    }
    void addressCheck()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        // A fresh in-memory store per row, so no setting carries over between rows.
        InMemoryKeyValueStore store;
        AppSettings settings(store);
        settings.setTalentaURLString(typed);
        const auto error = AttendanceSettingsRules::addressError(settings.talentaURL());
        QCOMPARE(!error.has_value(), accepted);
        // Every rejection, empty text included, gives the same message.
        if (error)
            QCOMPARE(*error, QStringLiteral("Alamat harus diawali https://"));
    }

    void settingsCard()
    {
        AttendanceSettingsRules::Inputs in;
        in.origin = QStringLiteral("https://hr.talenta.co");
        auto view = AttendanceSettingsRules::view(in);
        QVERIFY(!view.scheduleEnabled);
        QVERIFY(!view.timesEnabled);
        QVERIFY(!view.testEnabled);
        QCOMPARE(view.timeCaption, QStringLiteral("Jam di bawah dipakai bila Talenta belum tersambung:"));
        QCOMPARE(view.logPlaceholder, QStringLiteral("https://hr.talenta.co/employee/view-attendance/\u2026/detail"));
        QVERIFY(view.showLogAddress);
        // The warning shows only while reminders are on; the button only where there are settings to open.
        in.reminderProblem = QStringLiteral("Notifikasi desktop tidak tersedia.");
        // A reminder problem yields no warning while reminders are off.
        QCOMPARE(AttendanceSettingsRules::view(in).warning, QString());
        in.remindersEnabled = true;
        // Turning reminders on, not using the HR schedule and being linked shows the warning,
        // enables the test button, shortens the time caption and hides the log address field.
        in.useTalentaSchedule = false;
        in.linked = true;
        view = AttendanceSettingsRules::view(in);
        QCOMPARE(view.warning, in.reminderProblem);
        QVERIFY(!view.showAllowButton);
        QVERIFY(view.testEnabled);
        QCOMPARE(view.timeCaption, QStringLiteral("Jam pengingat:"));
        QVERIFY(!view.showLogAddress);
        in.notificationSettings = true;
        // The allow button needs both a reminder problem and notification settings that can be
        // opened.
        QVERIFY(AttendanceSettingsRules::view(in).showAllowButton);
        QStringList titles;
        // linkRow lists three fixed links in this order.
        for (const auto &link : AttendanceSettingsRules::linkRow())
            titles << link.title;
        QCOMPARE(titles, (QStringList{QStringLiteral("Live attendance"), QStringLiteral("Request time off"),
                                      QStringLiteral("My Attendance Logs")}));
    }
};

// Test entry point for this class. The .moc include below is needed because the Q_OBJECT class is
// declared in this .cpp file.
LUMIO_TEST_GUILESS_MAIN(TestAttendanceViewRules)

} // namespace AttendanceViewRulesTests
#include "TestAttendanceViewRules.moc"
