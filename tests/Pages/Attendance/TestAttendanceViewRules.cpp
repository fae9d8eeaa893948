#include <QTest>

#include "Pages/Attendance/AttendanceCardRules.h"
#include "Pages/Attendance/AttendanceTexts.h"
#include "Pages/Attendance/TalentaOnboardingRules.h"

using namespace Lumio;
using namespace Lumio::AttendanceCardRules;
using Action = MenuEntry::Action;
using State = TalentaConnector::State;
using Look = TalentaOnboardingRules::StatusLook;

namespace {

const QTimeZone jakarta(QByteArrayLiteral("Asia/Jakarta"));

QDateTime at(int hour, int minute)
{
    return QDateTime(QDate(2025, 3, 12), QTime(hour, minute), jakarta);
}

// A weekday, not linked, reminders on, nothing recorded.
TodayInputs weekday()
{
    TodayInputs in;
    in.zone = jakarta;
    in.remindersEnabled = true;
    in.nextKind = AttendanceKind::clockIn;
    in.hasTalentaURL = true;
    return in;
}

TodayInputs linkedDay()
{
    TodayInputs in = weekday();
    in.linked = true;
    return in;
}

QStringList pillTexts(const TodayView &view)
{
    QStringList texts;
    for (const PillLook &pill : view.pills)
        texts.append(pill.text);
    return texts;
}

QList<Action> menuActions(const TodayView &view)
{
    QList<Action> actions;
    for (const MenuEntry &entry : view.menu)
        actions.append(entry.action);
    return actions;
}

} // namespace

class TestAttendanceViewRules : public QObject
{
    Q_OBJECT

private slots:
    void texts()
    {
        QCOMPARE(AttendanceTexts::leaveTitle(LeaveType::sick), QStringLiteral("Cuti Sakit \u2013 Surat Dokter"));
        QCOMPARE(AttendanceTexts::leaveIcon(LeaveType::personal), QStringLiteral("person.crop.circle.badge.clock"));
        QCOMPARE(AttendanceTexts::clockText(5), QStringLiteral("00.05"));
        QCOMPARE(AttendanceTexts::clockText(1020), QStringLiteral("17.00"));
        QCOMPARE(AttendanceTexts::clockText(-30), QStringLiteral("00.00"));
    }

    void subtitle_data()
    {
        QTest::addColumn<TodayInputs>("in");
        QTest::addColumn<QString>("expected");
        TodayInputs in = weekday();
        QTest::newRow("own marks") << in
                                   << QStringLiteral("Pengingat 08.00 & 17.00 \u00b7 tanda ini catatan Anda, bukan data Talenta.");
        in = linkedDay();
        in.plannedIn = 480;
        in.syncedAt = at(9, 12).toUTC();
        QTest::newRow("linked, synced: ten minutes earlier, local sync time")
            << in << QStringLiteral("Pengingat 07.50 & 17.00 \u00b7 data dari Talenta, diperbarui 09.12.");
        in.syncedAt.reset();
        in.plannedIn = 5;
        QTest::newRow("linked, never synced, shift just after midnight")
            << in << QStringLiteral("Pengingat 00.00 & 17.00 \u00b7 data dari Talenta.");
        in = weekday();
        in.remindersEnabled = false;
        QTest::newRow("reminders off keep the source")
            << in << QStringLiteral("Pengingat mati (atur di Pengaturan) \u00b7 tanda ini catatan Anda, bukan data Talenta.");
        in = weekday();
        in.day.leave = LeaveType::annual;
        QTest::newRow("leave") << in << QStringLiteral("Cuti Tahunan \u2014 tidak ada pengingat hari ini.");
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
        in.plannedIn = 5;
        QTest::newRow("nothing recorded: planned times without the shift")
            << in << QStringList{QStringLiteral("Clock-in 00.05 \u00b7 belum"), QStringLiteral("Clock-out 17.00 \u00b7 belum")}
            << QList<Tone>{Tone::warning, Tone::warning};
        in = weekday();
        in.recordedIn = RecordedTime{QStringLiteral("07.58"), true};
        in.recordedOut = RecordedTime{QStringLiteral("17.05"), false};
        QTest::newRow("from the HR service and by hand")
            << in << QStringList{QStringLiteral("Clock-in 07.58"), QStringLiteral("Clock-out 17.05 (manual)")}
            << QList<Tone>{Tone::success, Tone::success};
        in = weekday();
        in.timeOffCode = QStringLiteral("CT");
        QTest::newRow("HR time off") << in << QStringList{QStringLiteral("Time off (CT) \u00b7 Talenta")}
                                     << QList<Tone>{Tone::secondary};
        in.day.leave = LeaveType::sick;
        QTest::newRow("own leave comes first") << in << QStringList{QStringLiteral("Cuti Sakit \u2013 Surat Dokter")}
                                               << QList<Tone>{Tone::secondary};
        in.workday = false;
        QTest::newRow("leave on a day off still shows") << in << QStringList{QStringLiteral("Cuti Sakit \u2013 Surat Dokter")}
                                                        << QList<Tone>{Tone::secondary};
        in = weekday();
        in.workday = false;
        QTest::newRow("day off: nothing") << in << QStringList{} << QList<Tone>{};
    }
    void statusItem()
    {
        QFETCH(TodayInputs, in);
        QFETCH(QStringList, pills);
        QFETCH(QList<Tone>, tints);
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
        in.nextKind = AttendanceKind::clockOut;
        QTest::newRow("not linked, clocked in") << in << QStringLiteral("Sudah Clock-out") << false << false;
        in.nextKind.reset();
        QTest::newRow("both recorded") << in << QString() << false << false;
        in = linkedDay();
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
        const TodayView view = today(in, false);
        QCOMPARE(view.markTitle, mark);
        QCOMPARE(view.markKind.has_value(), !mark.isEmpty());
        if (!mark.isEmpty())
            QVERIFY(view.markToolTip.endsWith(mark.mid(6) + QStringLiteral(" di Talenta")));
        QCOMPARE(view.showRefresh, refresh);
        if (refresh)
            QCOMPARE(view.refreshEnabled, refreshEnabled);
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

    void menu_data()
    {
        QTest::addColumn<TodayInputs>("in");
        QTest::addColumn<QList<Action>>("actions");
        const QList<Action> links{Action::dashboard, Action::attendanceLogs, Action::separator};
        const QList<Action> leaves{Action::separator, Action::leave, Action::leave, Action::leave, Action::leave};
        TodayInputs in = weekday();
        QTest::newRow("plain workday") << in << links + leaves;
        in.day.clockInMarkedAt = at(8, 1);
        QTest::newRow("clock-in marked") << in << links + QList<Action>{Action::unmarkIn} + leaves;
        in.day.clockOutMarkedAt = at(17, 2);
        in.day.leave = LeaveType::holiday;
        QTest::newRow("both marked, on leave")
            << in << links + QList<Action>{Action::unmarkIn, Action::unmarkOut} + leaves + QList<Action>{Action::clearLeave};
        in = weekday();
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
        QTest::newRow("never linked") << State::notConnected << QString() << none << QString() << Look{}
                                      << QStringLiteral("Hubungkan Talenta") << true;
        QTest::newRow("first sign-in syncing")
            << State::syncing << QStringLiteral("Membaca saldo cuti…") << none << QString()
            << Look{Look::Kind::plain, QStringLiteral("Membaca saldo cuti…"), std::nullopt, Tone::secondary, 0}
            << QStringLiteral("Hubungkan Talenta") << false;
        QTest::newRow("linked") << State::connected << QString() << std::optional<qint64>(4711) << QString()
                                << Look{Look::Kind::label, QStringLiteral("Terhubung \u00b7 ID 4711"),
                                        QStringLiteral("checkmark.seal.fill"), Tone::success, 0}
                                << QStringLiteral("Login Ulang") << true;
        QTest::newRow("connected without ID")
            << State::connected << QString() << none << QString()
            << Look{Look::Kind::label, QStringLiteral("Terhubung"), QStringLiteral("checkmark.seal.fill"), Tone::success, 0}
            << QStringLiteral("Hubungkan Talenta") << true;
        QTest::newRow("failed: two lines at most")
            << State::failed << QStringLiteral("Halaman tidak terbaca.") << std::optional<qint64>(1) << QString()
            << Look{Look::Kind::label, QStringLiteral("Halaman tidak terbaca."), warn, Tone::warning, 2}
            << QStringLiteral("Login Ulang") << true;
        QTest::newRow("session ended")
            << State::needsLogin << QString() << std::optional<qint64>(1) << QString()
            << Look{Look::Kind::label, QStringLiteral("Belum login / sesi berakhir"), warn, Tone::warning, 0}
            << QStringLiteral("Login Ulang") << true;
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
        const TalentaOnboardingRules::ConnectInputs in{state, message, employeeID, noBrowser};
        const auto view = TalentaOnboardingRules::connectStep(in);
        QCOMPARE(view.status, look);
        QCOMPARE(view.buttonTitle, button);
        QCOMPARE(view.buttonEnabled, enabled);
        QCOMPARE(view.spinner, state == State::syncing);
        QCOMPARE(view.buttonToolTip, noBrowser);
    }

    void sheetAndInvite()
    {
        QCOMPARE(TalentaOnboardingRules::sheet(false).closeTitle, QStringLiteral("Tutup"));
        QVERIFY(!TalentaOnboardingRules::sheet(false).closeProminent);
        QCOMPARE(TalentaOnboardingRules::sheet(true).closeTitle, QStringLiteral("Selesai"));
        QVERIFY(TalentaOnboardingRules::sheet(true).closeProminent);
        QVERIFY(TalentaOnboardingRules::inviteVisible(false, false));
        QVERIFY(!TalentaOnboardingRules::inviteVisible(true, false));
        QVERIFY(!TalentaOnboardingRules::inviteVisible(false, true));
    }
};

QTEST_GUILESS_MAIN(TestAttendanceViewRules)
#include "TestAttendanceViewRules.moc"
