/*
 * Widget tests for the attendance feature. They cover today's card in both its compact dashboard
 * form and its full page form, plus the settings card, the leave balance card, the HR-service
 * invite, the onboarding sheet, the connection card and the monthly log card. Each test builds a
 * Fixture, which starts a model harness on its test clock. When given an employee ID, the Fixture
 * first writes an HR snapshot file so the service starts linked. Tests find controls by object
 * name through small helpers, drive them with clicks and keys, and read back settings or service
 * state. The picture tests save grabs only when LUMIO_SHOT_DIR names a folder.
 */
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimeEdit>
#include <QPainter>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "Attendance/AttendanceService.h"
#include "Core/AppModel.h"
#include "Core/AppSettings.h"
#include "Core/ModelHarness.h"
#include "Support/ColorContrast.h"
#include "Platform/KeyValueStore.h"
#include "Support/TestMain.h"
#include "Theme/Palette.h"
#include "Theme/ThumbnailLoader.h"
#include "UI/Appearance.h"
#include "UI/Attendance/AttendanceCard.h"
#include "UI/Attendance/AttendanceLogCard.h"
#include "UI/Attendance/AttendancePage.h"
#include "UI/Attendance/AttendanceSettingsCard.h"
#include "UI/Attendance/LeaveQuotaCard.h"
#include "UI/Attendance/TalentaConnectionCard.h"
#include "UI/Attendance/TalentaConnectStep.h"
#include "UI/Attendance/TalentaInviteCard.h"
#include "UI/Kit/PlainButton.h"
#include "UI/Attendance/TalentaOnboardingSheet.h"
#include "UI/Dashboard/DashboardPage.h"
#include "UI/Kit/AmbientBackground.h"
#include "UI/Kit/GlassField.h"
#include "UI/Kit/GlassSwitch.h"
#include "UI/Kit/GlassTimeField.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/KitMenu.h"
#include "UI/Kit/Pill.h"
#include "UI/Kit/SoftButton.h"
#include "UI/RootView.h"

using namespace Lumio;
using namespace Lumio::Test;

namespace AttendanceCardsTests {

namespace {

// The model on Tuesday 10 March 2026, 09.00; linked when an employee ID is
// given (the HR snapshot file is there before the model starts).
struct Fixture
{
    ModelHarness h;
    // Every URL the attendance service asks to open is recorded here instead of launched, so tests
    // can count and inspect the links.
    QList<QUrl> opened;

    explicit Fixture(std::optional<qint64> employeeID = std::nullopt)
    {
        // The snapshot is written before build() so the model starts with the file already
        // present, as the linked tests need.
        if (employeeID) {
            TalentaSnapshot snapshot;
            snapshot.employeeID = employeeID;
            snapshot.syncedAt = QDateTime(QDate(2026, 3, 10), QTime(8, 41));
            QDir().mkpath(h.dataDir());
            QFile file(QDir(h.dataDir()).filePath(TalentaConnector::fileName));
            if (file.open(QIODevice::WriteOnly))
                file.write(snapshot.toJson());
        }
        h.build();
        // The opener captures this, so the Fixture has to outlive any use the service makes of it.
        attendance().setUrlOpener([this](const QUrl &url) { opened.append(url); });
    }
    AttendanceService &attendance() { return h.model().attendance(); }
};

// Returns the first child with this object name that is not explicitly hidden, or null, which
// tests use to assert that a button is absent.
Kit::SoftButton *button(const QWidget *root, const QString &name)
{
    for (auto *b : root->findChildren<Kit::SoftButton *>(name)) {
        if (!b->isHidden())
            return b;
    }
    return nullptr;
}

// Collects the accessible names of the shown pills in child order, so tests compare the visible
// status chips as one list.
QStringList pills(const QWidget *card)
{
    QStringList texts;
    for (auto *pill : card->findChildren<Kit::Pill *>(QStringLiteral("attendancePill"))) {
        if (!pill->isHidden())
            texts.append(pill->accessibleName());
    }
    return texts;
}

// The item of the card's "…" menu, opened afresh, with this title.
QAbstractButton *menuAction(AttendanceCard &card, const QString &title)
{
    // Opens a fresh menu on each call; when no item matches it closes that menu again, while a
    // found item's menu stays open for the caller's click.
    Kit::KitMenu *menu = card.openMoreMenu();
    for (QAbstractButton *item : menu->items()) {
        if (item->text() == title)
            return item;
    }
    menu->close();
    return nullptr;
}

// A backdrop like the window's, so the glass of the cards reads as it does
// in the program.
class Backdrop final : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        Kit::AmbientBackground::paint(painter, QRectF(rect()), Kit::isDark(this), true);
    }
};

} // namespace

class TestAttendanceCards : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cardForms_data()
    {
        QTest::addColumn<bool>("compact");
        QTest::addColumn<QString>("title");
        QTest::newRow("dashboard") << true << QStringLiteral("Absensi Talenta hari ini");
        QTest::newRow("attendance page") << false << QStringLiteral("Clock-in / Clock-out hari ini");
    }
    void cardForms()
    {
        QFETCH(bool, compact);
        QFETCH(QString, title);
        Fixture f;
        AttendanceCard card(f.h.model(), compact);
        QCOMPARE(card.title(), title);
        auto *open = button(&card, QStringLiteral("openAttendancePage"));
        // The compact form must carry the open-page button and the page form must not.
        QCOMPARE(open != nullptr, compact);
        if (!open)
            return;
        QCOMPARE(open->text(), QStringLiteral("Lihat Absensi"));
        QSignalSpy pages(&f.h.model(), &AppModel::pageChanged);
        // Clicking switches the model to the attendance page and emits pageChanged exactly once.
        open->click();
        QCOMPARE(f.h.model().page(), AppPage::attendance);
        QCOMPARE(pages.count(), 1);
    }

    // Today's card, on the dashboard and on the attendance page, turns with
    // the day while the program runs: a mark made before midnight belongs
    // to yesterday after it.
    void todayTurnsAtMidnight_data()
    {
        QTest::addColumn<bool>("compact");
        QTest::newRow("dashboard") << true;
        QTest::newRow("attendance page") << false;
    }
    void todayTurnsAtMidnight()
    {
        QFETCH(bool, compact);
        Fixture f;
        // One second before midnight, so advancing by two seconds crosses into the next day.
        f.h.clock().set(QDateTime(QDate(2026, 3, 10), QTime(23, 59, 59)));
        AttendanceCard card(f.h.model(), compact);
        f.attendance().mark(AttendanceKind::clockIn);
        // After a clock-in the main button offers clock-out; the text updates later, so it is
        // polled.
        QTRY_COMPARE(button(&card, QStringLiteral("markAttendance"))->text(), QStringLiteral("Sudah Clock-out"));
        // The model is started and left to settle before the clock moves; the new day's card then
        // offers clock-in again, waited for up to 10 seconds.
        f.h.model().start();
        QTRY_VERIFY(f.h.isIdle());
        f.h.clock().advance(2); // Wednesday the 11th
        QTRY_COMPARE_WITH_TIMEOUT(button(&card, QStringLiteral("markAttendance"))->text(),
                                  QStringLiteral("Sudah Clock-in"), 10000);
    }

    // While reminders are off the shift switch cannot act and is drawn off,
    // though it keeps the stored choice; the times lie on the kit's fields.
    void scheduleSwitchIsDrawnOffWhileRemindersAreOff()
    {
        Fixture f;
        // Schedule use is stored as on while reminders keep their off state, so the switch is
        // checked but cannot act.
        f.h.settings().setUseTalentaSchedule(true);
        AttendanceSettingsCard card(f.attendance(), f.h.settings());
        card.show();
        QVERIFY(Test::waitForWindowExposed(&card));
        Kit::GlassSwitch *schedule = card.scheduleSwitch();
        QVERIFY(!schedule->isEnabled());
        QVERIFY(schedule->isChecked());
        // The knob sits 2 px inside the track's left end, drawn off despite being checked; once
        // reminders are on it moves to 2 px inside the right end.
        QCOMPARE(schedule->knobRect().left(), schedule->trackRect().left() + 2);
        QVERIFY(!card.clockInEdit()->isEnabled());
        // Turning reminders on lets the schedule switch act and enables the time fields.
        card.reminderSwitch()->click();
        QTRY_VERIFY(schedule->isEnabled());
        QTRY_COMPARE(schedule->knobRect().right(), schedule->trackRect().right() - 2);
        QVERIFY(card.clockInEdit()->isEnabled());
    }

    void markingByHandUpdatesTheCard()
    {
        Fixture f;
        AttendanceCard card(f.h.model(), true);
        // Unlinked and with reminders off, the subtitle states both facts.
        QCOMPARE(card.subtitle(),
                 QStringLiteral("Pengingat mati (atur di Pengaturan) \u00b7 tanda ini catatan Anda, bukan data Talenta."));
        auto *mark = button(&card, QStringLiteral("markAttendance"));
        QVERIFY(mark);
        QCOMPARE(mark->text(), QStringLiteral("Sudah Clock-in"));
        // No undo entry exists before anything has been marked.
        QVERIFY(!menuAction(card, QStringLiteral("Batalkan tanda Clock-in")));

        mark->click();
        // The click stores the mark time at once, while the button text follows later.
        QVERIFY(f.attendance().today().clockInMarkedAt);
        QTRY_COMPARE(button(&card, QStringLiteral("markAttendance"))->text(), QStringLiteral("Sudah Clock-out"));
        // 09.00 comes from the fixture clock, and clock-out shows 17.00 as not yet done.
        QCOMPARE(pills(&card), (QStringList{QStringLiteral("Clock-in 09.00 (manual)"),
                                            QStringLiteral("Clock-out 17.00 \u00b7 belum")}));

        QAbstractButton *undo = menuAction(card, QStringLiteral("Batalkan tanda Clock-in"));
        QVERIFY(undo);
        undo->click();
        // Undoing clears the stored mark, and the button returns to clock-in.
        QVERIFY(!f.attendance().today().clockInMarkedAt);
        QTRY_COMPARE(button(&card, QStringLiteral("markAttendance"))->text(), QStringLiteral("Sudah Clock-in"));
    }

    void leaveAndPagesFromTheMenu()
    {
        Fixture f;
        AttendanceCard card(f.h.model(), false);
        // Choosing annual leave for today removes the mark button and leaves a single leave pill.
        menuAction(card, QStringLiteral("Hari ini: Cuti Tahunan"))->click();
        QCOMPARE(f.attendance().today().leave, LeaveType::annual);
        QCOMPARE(card.subtitle(), QStringLiteral("Cuti Tahunan \u2014 tidak ada pengingat hari ini."));
        QCOMPARE(pills(&card), QStringList{QStringLiteral("Cuti Tahunan")});
        QVERIFY(!button(&card, QStringLiteral("markAttendance")));
        menuAction(card, QStringLiteral("Hapus status hari ini (masuk kerja)"))->click();
        // Clearing the status empties today's record entirely.
        QVERIFY(f.attendance().today().isEmpty());

        // Both links go through the URL opener, so opened holds their paths in click order.
        button(&card, QStringLiteral("liveAttendance"))->click();
        menuAction(card, QStringLiteral("Dashboard Talenta"))->click();
        QCOMPARE(f.opened.size(), 2);
        QCOMPARE(f.opened.at(0).path(), QStringLiteral("/live-attendance"));
        QCOMPARE(f.opened.at(1).path(), QStringLiteral("/employee/dashboard"));

        // Without an HR address the link is off and the menu opens nothing.
        f.h.settings().setTalentaURLString(QStringLiteral("http://not-secure.example"));
        // An http address disables the link button, and the menu item still exists but opens
        // nothing, so the count stays at 2.
        QVERIFY(!button(&card, QStringLiteral("liveAttendance"))->isEnabled());
        menuAction(card, QStringLiteral("My Attendance Logs (Talenta)"))->click();
        QCOMPARE(f.opened.size(), 2);
    }

    void linkedCardReadsTheHrService()
    {
        // Linked with employee ID 4711, the card has no manual mark button but an enabled refresh
        // button, and the subtitle shows the snapshot's sync time of 08.41.
        Fixture f(4711);
        AttendanceCard card(f.h.model(), true);
        QVERIFY(!button(&card, QStringLiteral("markAttendance")));
        auto *refresh = button(&card, QStringLiteral("refreshAttendance"));
        QVERIFY(refresh);
        QVERIFY(refresh->isEnabled());
        QCOMPARE(card.subtitle(),
                 QStringLiteral("Pengingat mati (atur di Pengaturan) \u00b7 data dari Talenta, diperbarui 08.41."));
        // As root there is no HR browser: the button says why instead.
        const QString reason = QStringLiteral("Talenta tidak dapat dibuka: Lumio berjalan sebagai root.");
        // The reason string becomes the disabled refresh button's tooltip, and enabling reminders
        // makes the subtitle lead with the reminder times.
        f.attendance().talenta().setWebUnavailable(reason);
        f.h.settings().setAttendanceRemindersEnabled(true);
        refresh = button(&card, QStringLiteral("refreshAttendance"));
        QVERIFY(!refresh->isEnabled());
        QCOMPARE(refresh->toolTip(), reason);
        QVERIFY(card.subtitle().startsWith(QStringLiteral("Pengingat 07.50 & 17.00")));
    }

    void invitationHidesWhenLinkedOrDeclined()
    {
        Fixture linked(4711);
        QWidget host;
        // Starts hidden because the fixture is linked; disconnecting makes it show with no further
        // call.
        auto *shown = new TalentaInviteCard(linked.attendance(), linked.h.settings(), &host);
        QVERIFY(shown->isHidden());
        // Disconnecting brings it back while it was never declined.
        linked.attendance().talenta().disconnect();
        QVERIFY(!shown->isHidden());

        Fixture f;
        auto *invite = new TalentaInviteCard(f.attendance(), f.h.settings(), &host);
        QVERIFY(!invite->isHidden());
        button(invite, QStringLiteral("dismissInvite"))->click();
        QVERIFY(invite->isHidden());
        // Declining is persisted in the value store, so a card built afterwards starts hidden.
        QCOMPARE(f.h.settings().valueStore().value(QStringLiteral("talentaInviteDismissed")), QJsonValue(true));
        QVERIFY(TalentaInviteCard(f.attendance(), f.h.settings(), &host).isHidden());
    }

    void onboardingSheetOpensAndCloses()
    {
        Fixture f;
        QWidget window;
        auto *invite = new TalentaInviteCard(f.attendance(), f.h.settings(), &window);
        window.show();
        QVERIFY(Test::waitForWindowExposed(&window));
        button(invite, QStringLiteral("openOnboarding"))->click();
        // QPointer turns null when the sheet is deleted, so QTRY_VERIFY(!sheet) proves that
        // closing also destroys it.
        QPointer<TalentaOnboardingSheet> sheet = invite->sheet();
        QVERIFY(sheet);
        QTRY_VERIFY(sheet->isVisible());
        // Window-modal means it blocks only the window it belongs to.
        QCOMPARE(sheet->windowModality(), Qt::WindowModal);
        QCOMPARE(sheet->closeButton()->text(), QStringLiteral("Tutup"));
        TalentaConnectStep *step = sheet->step();
        QCOMPARE(step->connectButton()->text(), QStringLiteral("Hubungkan Talenta"));
        QVERIFY(step->connectButton()->isEnabled());
        QCOMPARE(step->statusText(), QString());
        // Before any attempt the step shows no status text and no spinner.
        QVERIFY(!step->isSpinning());

        // Return is the sheet's default action: it closes it.
        QTest::keyClick(sheet, Qt::Key_Return);
        QTRY_VERIFY(!sheet);
        QVERIFY(!invite->isHidden());

        // The button again, then the closing button.
        button(invite, QStringLiteral("openOnboarding"))->click();
        // Each open creates a new sheet, so the pointer is fetched again.
        sheet = invite->sheet();
        QTRY_VERIFY(sheet && sheet->isVisible());
        sheet->closeButton()->click();
        QTRY_VERIFY(!sheet);
    }

    void connectStepFollowsTheConnector()
    {
        Fixture f;
        TalentaConnectStep step(f.attendance(), f.h.settings());
        // Without a browser for the HR service, connecting cannot start.
        const QString reason = QStringLiteral("Talenta tidak dapat dibuka: Lumio berjalan sebagai root.");
        // The test emits stateChanged itself so the step re-reads the connector and shows the
        // reason on the button and in its status.
        f.attendance().talenta().setWebUnavailable(reason);
        Q_EMIT f.attendance().talenta().stateChanged();
        QVERIFY(!step.connectButton()->isEnabled());
        QCOMPARE(step.connectButton()->toolTip(), reason);
        QCOMPARE(step.statusText(), reason);

        // The switch shows what is stored; the service stores the new value.
        QVERIFY(!step.reminderSwitch()->isChecked());
        // Flipping the switch and emitting clicked(true) repeats a user click without waiting on
        // the animation; the stored setting then follows.
        step.reminderSwitch()->toggleWithoutAnimation();
        Q_EMIT step.reminderSwitch()->clicked(true);
        QTRY_VERIFY(f.h.settings().attendanceRemindersEnabled());
        QVERIFY(step.reminderSwitch()->isChecked());
    }

    void dashboardPlacesBothCards()
    {
        Fixture f;
        ThumbnailLoader thumbnails;
        DashboardPage page(f.h.model(), thumbnails);
        // The cards must sit in the shared layout in this order: report links, invite, today card,
        // statistics; a missing widget gives -1 and breaks the ordering checks.
        auto *stack = page.reportLinks()->parentWidget()->layout();
        const int links = stack->indexOf(page.reportLinks());
        const int invite = stack->indexOf(page.findChild<TalentaInviteCard *>());
        const int card = stack->indexOf(page.findChild<AttendanceCard *>());
        const int stats = stack->indexOf(page.statistics());
        QVERIFY(links >= 0);
        QVERIFY(links < invite);
        QVERIFY(invite < card);
        QVERIFY(card < stats);
        QCOMPARE(page.findChild<AttendanceCard *>()->title(), QStringLiteral("Absensi Talenta hari ini"));
    }

    void narrowPageStacksTheActions()
    {
        Fixture f;
        f.attendance().mark(AttendanceKind::clockIn);
        AttendanceCard card(f.h.model(), true);
        // Sized at its height for width 1400, which is wide enough to keep the actions beside the
        // status.
        card.resize(1400, card.heightForWidth(1400));
        card.show();
        QVERIFY(Test::waitForWindowExposed(&card));
        QVERIFY(!card.isStacked());
        // The narrowest dashboard column holds the card without widening.
        QVERIFY(card.minimumSizeHint().width() < 860);
        // At 860 px the card stacks, and every visible button's right edge, mapped into the card,
        // must stay within that width.
        card.resize(860, 300);
        QTRY_VERIFY(card.isStacked());
        for (auto *b : card.findChildren<Kit::SoftButton *>()) {
            if (!b->isHidden())
                QVERIFY(b->mapTo(&card, QPoint(b->width(), 0)).x() <= 860);
        }
    }


    // Buttons and links keep to their column: the leave tile's link starts
    // its text where the text above it starts, and the today card's buttons
    // (stacked under the status on a narrow page) start their capsules where
    // the card's title does.
    void controlsLineUpWithTheirColumn()
    {
        Fixture f;
        QWidget window;
        window.resize(560, 700);
        auto *layout = new QVBoxLayout(&window);
        auto *quota = new LeaveQuotaCard(f.attendance(), f.h.settings(), &window);
        auto *today = new AttendanceCard(f.h.model(), false, &window);
        layout->addWidget(quota);
        layout->addWidget(today);
        window.show();
        QVERIFY(Test::waitForWindowExposed(&window));
        // A short wait lets the layouts settle before geometries are read.
        QTest::qWait(20);
        auto *link = quota->findChild<Kit::PlainButton *>(QStringLiteral("editBalance"));
        QVERIFY(link);
        QWidget *face = link->parentWidget();
        int textAbove = -1;
        // Keeps the last visible label, in child order, whose bottom lies above the link's top.
        for (auto *label : face->findChildren<QLabel *>()) {
            if (label->isVisible() && label->geometry().bottom() < link->geometry().top())
                textAbove = label->mapTo(&window, QPoint(label->contentsRect().left(), 0)).x();
        }
        // textLeft is where the link's text begins inside it, so the comparison is between text
        // starts, not widget edges.
        const int linkText = link->mapTo(&window, QPoint(qRound(link->textLeft()), 0)).x();
        QCOMPARE(linkText, textAbove);

        auto *live = button(today, QStringLiteral("liveAttendance"));
        auto *title = today->findChild<QLabel *>(QStringLiteral("attendanceTitle"))->parentWidget();
        // In the 560 px window the actions lie more than 40 px below the title block, which shows
        // they are stacked.
        QVERIFY(live->mapTo(&window, QPoint()).y() > title->mapTo(&window, QPoint()).y() + 40);
        QCOMPARE(live->mapTo(&window, live->capsuleRect().topLeft().toPoint()).x(), title->mapTo(&window, QPoint()).x());
    }

    // The balance editor of a local tile: its first text, what it stores,
    // what it refuses (the stored balance stays and the editor says why),
    // "Batal", and the empty text that clears.
    void balanceEditor()
    {
        Fixture f;
        LeaveQuotaCard card(f.attendance(), f.h.settings());
        QVERIFY(!card.editing());
        card.edit(LeaveType::annual);
        QCOMPARE(card.editing(), LeaveType::annual);
        QCOMPARE(card.editorField()->text(), QString());
        // Surrounding spaces are trimmed, so " 7 " saves as a balance of 7.
        QTest::keyClicks(card.editorField(), QStringLiteral(" 7 "));
        card.findChild<QPushButton *>(QStringLiteral("saveBalance"))->click();
        QVERIFY(!card.editing());
        QCOMPARE(f.attendance().balanceEstimate(LeaveType::annual)->balance, 7);
        QVERIFY(card.tileTexts().at(0).contains(QStringLiteral("| 7 hari |")));

        // Opening it again starts from what remains.
        card.edit(LeaveType::annual);
        QCOMPARE(card.editorField()->text(), QStringLiteral("7"));
        card.editorField()->clear();
        // A comma decimal is refused: the editor stays open on annual, keeps the typed text and
        // shows a problem label, while the stored 7 is untouched.
        QTest::keyClicks(card.editorField(), QStringLiteral("5,5"));
        card.findChild<QPushButton *>(QStringLiteral("saveBalance"))->click();
        QCOMPARE(card.editing(), LeaveType::annual);
        QVERIFY(!card.editorProblem().isEmpty());
        QVERIFY(card.findChild<QLabel *>(QStringLiteral("balanceProblem")));
        QCOMPARE(card.editorField()->text(), QStringLiteral("5,5"));
        QCOMPARE(f.attendance().balanceEstimate(LeaveType::annual)->balance, 7);

        card.findChild<QPushButton *>(QStringLiteral("cancelBalance"))->click();
        QVERIFY(!card.editing());
        QCOMPARE(f.attendance().balanceEstimate(LeaveType::annual)->balance, 7);

        // Another tile's editor closes this one's.
        card.edit(LeaveType::annual);
        // Opening the sick tile while annual is open switches the editor over to sick.
        card.edit(LeaveType::sick);
        QCOMPARE(card.editing(), LeaveType::sick);
        card.edit(LeaveType::annual);
        card.editorField()->clear();
        // Saving an empty field removes the estimate instead of storing zero.
        card.save();
        QVERIFY(!f.attendance().balanceEstimate(LeaveType::annual));
        QVERIFY(card.tileTexts().at(0).contains(QStringLiteral("Saldo belum diisi")));
    }

    // In both looks a tile's title reads clearly on its tinted glass, and a
    // balance not filled in shows the empty dash in the secondary colour, as
    // every missing value does, while a filled one shows in the tile's.
    void quotaTilesRead_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void quotaTilesRead()
    {
        QFETCH(bool, dark);
        applyAppearance(dark ? AppearanceMode::dark : AppearanceMode::light, false);
        // Restores the light look even when a check fails, because the palette is global.
        const auto restore = qScopeGuard([]() { applyAppearance(AppearanceMode::light, false); });
        Fixture f;
        f.attendance().setBalance(LeaveType::sick, 5);
        QWidget window;
        window.setAutoFillBackground(true);
        auto *column = new QVBoxLayout(&window);
        auto *card = new LeaveQuotaCard(f.attendance(), f.h.settings(), &window);
        column->addWidget(card);
        window.resize(1000, window.sizeHint().height());
        window.show();
        QVERIFY(Test::waitForWindowExposed(&window));
        // Pending deferred deletions run before the grab so the picture holds only live widgets.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QImage shot = window.grab().toImage();
        const QStringList tiles{QStringLiteral("quota-annual"), QStringLiteral("quota-sick"),
                                QStringLiteral("quota-personal")};
        for (const QString &name : tiles) {
            auto *tile = card->findChild<QWidget *>(name);
            QVERIFY2(tile, qPrintable(name));
            auto *title = tile->findChild<QLabel *>(QStringLiteral("quotaTitle"));
            QVERIFY(title);
            // The title is shorter than its row: the row's far end is glass.
            const QRect area(title->mapTo(&window, QPoint(0, 0)), title->size());
            // Sampled 2 px in from the title's right end, which shows glass because the text is
            // shorter than its row.
            const QColor glass = shot.pixelColor(area.right() - 2, area.center().y());
            // Starts at 1, the ratio of a colour with itself; the highest ratio of any title pixel
            // against the glass must reach 4.5.
            double best = 1;
            for (int x = area.left(); x < area.right(); ++x) {
                for (int y = area.top(); y <= area.bottom(); ++y)
                    best = qMax(best, contrast(shot.pixelColor(x, y), glass));
            }
            QVERIFY2(best >= 4.5,
                     qPrintable(QStringLiteral("%1: contrast %2 on %3").arg(name).arg(best).arg(glass.name())));
        }
        const auto figureColor = [&](const QString &tile) {
            auto *figure = card->findChild<QWidget *>(tile)->findChild<QLabel *>(QStringLiteral("quotaFigure"));
            figure->ensurePolished();
            // Text plus ARGB hex lets one comparison check both the shown value and its colour.
            return figure->text() + u' ' + figure->palette().color(QPalette::WindowText).name(QColor::HexArgb);
        };
        // Annual has no balance, so it shows a dash in the secondary colour of the current look;
        // sick, set to 5, shows in the success colour in both looks.
        QCOMPARE(figureColor(QStringLiteral("quota-annual")),
                 QStringLiteral("\u2014 ") + Theme::secondary().resolve(dark).name(QColor::HexArgb));
        QCOMPARE(figureColor(QStringLiteral("quota-sick")),
                 QStringLiteral("5 hari ") + Theme::success().name(QColor::HexArgb));
    }

    // Reminders switched on where no notification service answers (the
    // isolated run's notifier has none): every place that shows the switch or
    // the reminder times says so.
    void remindersWithoutNotificationService()
    {
        Fixture f;
        AttendanceSettingsCard settings(f.attendance(), f.h.settings());
        TalentaConnectStep step(f.attendance(), f.h.settings());
        AttendanceCard today(f.h.model(), false);
        // Reminders are off by default: the test button and time fields are disabled and no
        // warning shows.
        QVERIFY(!settings.reminderSwitch()->isChecked());
        QVERIFY(!settings.testButton()->isEnabled());
        QVERIFY(!settings.clockInEdit()->isEnabled());
        QCOMPARE(settings.warning(), QString());
        settings.reminderSwitch()->click();
        QTRY_VERIFY(f.h.settings().attendanceRemindersEnabled());
        QVERIFY(settings.reminderSwitch()->isChecked());
        // The isolated run has no notification service, so a non-empty problem is expected, and it
        // must read the same in the settings card and the step.
        const QString problem = f.attendance().reminderProblem();
        QVERIFY(!problem.isEmpty());
        QCOMPARE(settings.warning(), problem);
        QCOMPARE(step.reminderWarning(), problem);
        QVERIFY(step.reminderSwitch()->isChecked());
        // The today card's subtitle also leads with it, followed by the 08.00 and 17.00 times.
        QVERIFY(today.subtitle().startsWith(QStringLiteral("Notifikasi desktop tidak tersedia: pengingat 08.00 & 17.00")));
        QVERIFY(settings.testButton()->isEnabled());
        QVERIFY(settings.clockInEdit()->isEnabled());
        // Off again: no warning anywhere.
        settings.reminderSwitch()->click();
        QTRY_VERIFY(!f.h.settings().attendanceRemindersEnabled());
        QCOMPARE(settings.warning(), QString());
        QCOMPARE(step.reminderWarning(), QString());
    }

    void reminderTimesAndAddresses()
    {
        Fixture f;
        f.h.settings().setAttendanceRemindersEnabled(true);
        AttendanceSettingsCard card(f.attendance(), f.h.settings());
        // Clock-in defaults to 08.00.
        QCOMPARE(card.clockInEdit()->time(), QTime(8, 0));
        card.clockOutEdit()->setTime(QTime(17, 45));
        // Stored as minutes after midnight: 17×60+45 = 1065, and the 450 set below reads back as
        // 7×60+30.
        QCOMPARE(f.h.settings().clockOutMinutes(), 1065);
        // A time set elsewhere shows here.
        f.h.settings().setClockInMinutes(450);
        QCOMPARE(card.clockInEdit()->time(), QTime(7, 30));

        QCOMPARE(card.addressError(), QString());
        card.addressField()->clear();
        QTest::keyClicks(card.addressField(), QStringLiteral("http://hr.talenta.co"));
        // The http address is stored as typed but flagged, and the page links open nothing.
        QCOMPARE(f.h.settings().talentaURLString(), QStringLiteral("http://hr.talenta.co"));
        QCOMPARE(card.addressError(), QStringLiteral("Alamat harus diawali https://"));
        for (auto *link : card.findChildren<QAbstractButton *>(QStringLiteral("pageLink")))
            link->click();
        QVERIFY(f.opened.isEmpty());
        card.addressField()->setText(QString());
        // Surrounding spaces are accepted; with a valid https address all three page links open,
        // the first being live attendance.
        QTest::keyClicks(card.addressField(), QStringLiteral(" https://hr.talenta.co "));
        QCOMPARE(card.addressError(), QString());
        for (auto *link : card.findChildren<QAbstractButton *>(QStringLiteral("pageLink")))
            link->click();
        QCOMPARE(f.opened.size(), 3);
        QCOMPARE(f.opened.at(0).path(), QStringLiteral("/live-attendance"));
        // The log address field is shown in this state.
        QVERIFY(!card.logAddressField()->isHidden());
    }

    // The linked card: sync, disconnect only after its confirmation.
    void connectionCardDisconnectsAfterConfirming()
    {
        Fixture f(4711);
        QWidget window;
        auto *card = new TalentaConnectionCard(f.attendance(), f.h.settings(), &window);
        window.show();
        QVERIFY(Test::waitForWindowExposed(&window));
        QCOMPARE(card->title(), QStringLiteral("Terhubung ke Talenta"));
        // The detail joins the employee ID, the sync time and the auto-refresh note with middle
        // dots.
        QCOMPARE(card->detail(), QStringLiteral("ID karyawan 4711 \u00b7 diperbarui 10 Maret 2026 08.41 \u00b7 diperbarui "
                                                "otomatis \u00b125 menit sekali; tetap login setelah aplikasi dibuka ulang."));
        QVERIFY(!card->syncButton()->isHidden());
        QVERIFY(!card->disconnectButton()->isHidden());
        QVERIFY(card->connectButton()->isHidden());

        card->disconnectButton()->click();
        QPointer<Kit::QuestionSheet> box = card->confirmation();
        QVERIFY(box);
        QCOMPARE(box->message(), QStringLiteral("Sesi login Talenta di aplikasi ini dan data yang sudah ditarik akan dihapus. "
                                             "Akun Talenta Anda tidak berubah."));
        // Return keeps the connection: "Batal" is the default answer.
        QTRY_VERIFY(box->isVisible());
        // Answering destroys the box; the employee ID still being set shows that nothing was
        // disconnected.
        QTest::keyClick(box, Qt::Key_Return);
        QTRY_VERIFY(!box);
        QVERIFY(f.attendance().talenta().snapshot().employeeID);

        card->disconnectButton()->click();
        box = card->confirmation();
        // The confirm button is found by object name, not by text.
        box->findChild<QAbstractButton *>(QStringLiteral("confirmDisconnect"))->click();
        // The ID is cleared asynchronously, hence QTRY; the card then swaps its sync button for
        // connect.
        QTRY_VERIFY(!f.attendance().talenta().snapshot().employeeID);
        QCOMPARE(card->title(), QStringLiteral("Talenta belum terhubung"));
        QVERIFY(card->syncButton()->isHidden());
        QCOMPARE(card->connectButton()->text(), QStringLiteral("Hubungkan Talenta"));
        // Not linked, the button opens the onboarding sheet.
        card->connectButton()->click();
        QTRY_VERIFY(card->sheet() && card->sheet()->isVisible());
        // The sheet is closed so it does not outlive the test's window.
        card->sheet()->close();
    }

    void logCardListsTheMonth()
    {
        Fixture f;
        f.attendance().mark(AttendanceKind::clockIn);
        AttendanceLogCard card(f.h.model());
        QCOMPARE(card.title(), QStringLiteral("Log presensi Maret 2026"));
        // Unlinked, the log card shows no pill.
        QCOMPARE(card.pillText(), QString());
        // Weekdays of March up to today, the 10th, newest first.
        const auto &lines = card.table()->lines();
        // Seven weekdays from the start of the month up to and including the fixture's day, newest
        // first, with today's line marked as manual.
        QCOMPARE(lines.size(), 7);
        QCOMPARE(lines.first().date, QDate(2026, 3, 10));
        QCOMPARE(lines.first().remark.text, QStringLiteral("Tanda manual"));
        QCOMPARE(card.sourceNote(),
                 QStringLiteral("Log ini dari tanda yang Anda buat di aplikasi. Hubungkan Talenta untuk data resmi."));
        // A month not begun yet.
        f.h.model().selectPeriod(ReportPeriod(2026, 5));
        // A period that has not begun gives the empty text and hides the table.
        QCOMPARE(card.emptyText(), QStringLiteral("Belum ada hari kerja pada periode ini."));
        QVERIFY(card.table()->isHidden());
    }

    // Pictures of both cards for a look by eye (LUMIO_SHOT_DIR).
    void pictures_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void pictures()
    {
        QFETCH(bool, dark);
        // Picture tests run only when a folder is given, and skip otherwise.
        const QString folder = qEnvironmentVariable("LUMIO_SHOT_DIR");
        if (folder.isEmpty())
            QSKIP("LUMIO_SHOT_DIR not set");
        applyAppearance(dark ? AppearanceMode::dark : AppearanceMode::light, false);
        Fixture f;
        f.attendance().mark(AttendanceKind::clockIn);
        Backdrop backdrop;
        auto *layout = new QVBoxLayout(&backdrop);
        layout->setContentsMargins(40, 34, 40, 34);
        layout->setSpacing(26);
        layout->addWidget(new TalentaInviteCard(f.attendance(), f.h.settings(), &backdrop));
        layout->addWidget(new AttendanceCard(f.h.model(), true, &backdrop));
        layout->addWidget(new AttendanceCard(f.h.model(), false, &backdrop));
        // A second, linked fixture with reminders on adds the linked compact card beside the
        // unlinked ones.
        Fixture linked(4711);
        linked.h.settings().setAttendanceRemindersEnabled(true);
        layout->addWidget(new AttendanceCard(linked.h.model(), true, &backdrop));
        layout->addStretch(1);
        backdrop.resize(1100, 1000);
        backdrop.show();
        QVERIFY(Test::waitForWindowExposed(&backdrop));
        // The data tag, light or dark, names the saved files.
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(backdrop.grab().save(folder + QStringLiteral("/cards-") + tag + QStringLiteral(".png")));

        TalentaOnboardingSheet sheet(f.attendance(), f.h.settings(), &backdrop);
        sheet.show();
        QVERIFY(Test::waitForWindowExposed(&sheet));
        QVERIFY(sheet.grab().save(folder + QStringLiteral("/sheet-") + tag + QStringLiteral(".png")));
        sheet.close();

        // The dashboard in the smallest window.
        RootView root(f.h.model());
        root.resize(1240, 760);
        root.show();
        QVERIFY(Test::waitForWindowExposed(&root));
        // A fixed wait lets the root view finish its deferred layout before the grab.
        QTest::qWait(200);
        QVERIFY(root.grab().save(folder + QStringLiteral("/dashboard-") + tag + QStringLiteral(".png")));
    }

    // Both pages in the window at its smallest and a larger size, light and
    // dark, for a look by eye (LUMIO_SHOT_DIR).
    void pagePictures_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QSize>("size");
        QTest::newRow("light-1240") << false << QSize(1240, 760);
        QTest::newRow("dark-1240") << true << QSize(1240, 760);
        QTest::newRow("light-1600") << false << QSize(1600, 1000);
        QTest::newRow("dark-1600") << true << QSize(1600, 1000);
    }
    void pagePictures()
    {
        QFETCH(bool, dark);
        QFETCH(QSize, size);
        const QString folder = qEnvironmentVariable("LUMIO_SHOT_DIR");
        if (folder.isEmpty())
            QSKIP("LUMIO_SHOT_DIR not set");
        applyAppearance(dark ? AppearanceMode::dark : AppearanceMode::light, false);
        Fixture f(4711);
        f.attendance().mark(AttendanceKind::clockIn);
        f.attendance().setBalance(LeaveType::sick, 5);
        f.h.settings().setAttendanceRemindersEnabled(true);
        RootView root(f.h.model());
        // The page is set before showing, so the first paint is already the attendance page.
        f.h.model().setPage(AppPage::attendance);
        root.resize(size);
        root.show();
        QVERIFY(Test::waitForWindowExposed(&root));
        QTest::qWait(300);
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(root.grab().save(folder + QStringLiteral("/attendance-page-") + tag + QStringLiteral(".png")));
        // The whole page, scrolled through.
        auto *page = root.findChild<AttendancePage *>();
        // The scroll area's content widget is grabbed whole, including the parts scrolled out of
        // view.
        QWidget *content = page->findChild<QScrollArea *>()->widget();
        QVERIFY(content->grab().save(folder + QStringLiteral("/attendance-whole-") + tag + QStringLiteral(".png")));
    }
};

LUMIO_TEST_MAIN(TestAttendanceCards)

} // namespace AttendanceCardsTests
#include "TestAttendanceCards.moc"
