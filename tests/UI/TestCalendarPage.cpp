#include <memory>
#include <optional>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>

#include "CalendarIntegration/CalendarService.h"
#include "Core/AppModel.h"
#include "Core/AppSettings.h"
#include "Core/ModelHarness.h"
#include "Support/TestMain.h"
#include "UI/Appearance.h"
#include "UI/Calendar/CalendarAgendaGrid.h"
#include "UI/Calendar/CalendarConsentDialog.h"
#include "UI/Calendar/CalendarPage.h"
#include "UI/Calendar/GoogleCalendarSignIn.h"
#include "UI/Calendar/MeetingPlanCard.h"
#include "UI/Dashboard/AddEvidenceCard.h"
#include "UI/Kit/Card.h"
#include "UI/Kit/KitMenu.h"
#include "UI/Kit/QuestionSheet.h"
#include "UI/Kit/GlassTile.h"
#include "UI/Kit/MonthTileGrid.h"
#include "UI/Kit/SoftButton.h"
#include "UI/RootView.h"
#include "UI/Settings/IntegrationCards.h"

using namespace Lumio;
using namespace Lumio::Test;

namespace CalendarPageTests {

namespace {

// March 2026 at work: two meetings on Monday the 9th (one with a Meet link
// in a sentence), a stand-up today (the 10th), work on Saturday the 14th and
// a holiday, all day, on the 19th.
const QByteArray workCalendar = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Lumio//Uji//ID\r\nX-WR-CALNAME:Kerja\r\n"
                                "BEGIN:VEVENT\r\nUID:redaksi\r\nDTSTART:20260309T090000\r\nDTEND:20260309T100000\r\n"
                                "SUMMARY:Rapat Redaksi\r\nDESCRIPTION:Gabung di https://meet.google.com/abc-defg-hij.\r\n"
                                "END:VEVENT\r\n"
                                "BEGIN:VEVENT\r\nUID:sinkron\r\nDTSTART:20260309T130000\r\nDTEND:20260309T133000\r\n"
                                "SUMMARY:Sinkronisasi Tim\r\nEND:VEVENT\r\n"
                                "BEGIN:VEVENT\r\nUID:standup\r\nDTSTART:20260310T083000\r\nDTEND:20260310T084500\r\n"
                                "SUMMARY:Standup\r\nEND:VEVENT\r\n"
                                "BEGIN:VEVENT\r\nUID:bakti\r\nDTSTART:20260314T070000\r\nDTEND:20260314T090000\r\n"
                                "SUMMARY:Kerja Bakti\r\nEND:VEVENT\r\n"
                                "BEGIN:VEVENT\r\nUID:nyepi\r\nDTSTART;VALUE=DATE:20260319\r\nDTEND;VALUE=DATE:20260320\r\n"
                                "SUMMARY:Hari Suci Nyepi\r\nEND:VEVENT\r\n"
                                "END:VCALENDAR\r\n";

// The model on 10 March 2026 (or at the moment given) with the work calendar
// read in (or, without access, with the calendars refused).
struct Fixture
{
    ModelHarness h;
    QList<QUrl> opened;

    explicit Fixture(bool granted = true, const QDateTime &at = QDateTime())
    {
        if (at.isValid())
            h.clock().set(at);
        if (granted)
            h.grantCalendar(workCalendar);
        h.build();
        h.model().setOpenAction([this](const QUrl &url) { opened.append(url); });
        CalendarService &calendar = h.model().calendar();
        calendar.setLoadedPeriod(h.model().period());
        QSignalSpy finished(&calendar, &CalendarService::reloadFinished);
        calendar.reloadIfNeeded();
        if (finished.isEmpty() && !finished.wait(Test::scaled(30000)))
            qWarning("the calendar did not load");
    }
};

QStringList titlesOf(const MeetingPlanCard &card)
{
    QStringList titles;
    for (const QString &row : card.rowTexts())
        titles << row.section(QStringLiteral(" | "), 1, 1);
    return titles;
}

} // namespace

class TestCalendarPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void gridCountsTimedEntriesAndScreenshots()
    {
        Fixture f;
        f.h.datedShots({9, 9, 14});
        CalendarPage page(f.h.model());
        CalendarAgendaGrid *grid = page.grid();
        QCOMPARE(grid->leadingBlanks(), 6); // 1 March 2026 is a Sunday
        QCOMPARE(grid->tileTexts(9), (QStringList{QStringLiteral("2 agenda"), QStringLiteral("2 screenshot")}));
        QCOMPARE(grid->tileTexts(14), (QStringList{QStringLiteral("1 agenda"), QStringLiteral("1 screenshot")}));
        // All day: listed in the agenda, not counted on the tile.
        QCOMPARE(grid->tileTexts(19), QStringList{QStringLiteral("\u2014")});
        QCOMPARE(page.cardSubtitle(), QStringLiteral("Maret 2026 \u00b7 5 agenda"));
        QVERIFY(!page.selectedDay());

        // The smallest window puts the add-evidence card under the calendar,
        // where the tiles keep room for their counts; a wide one beside it.
        page.resize(1240 - 294, 900);
        page.show();
        QVERIFY(Test::waitForWindowExposed(&page));
        QTRY_VERIFY(page.isStacked());
        // Under the calendar its glass is as wide as the calendar's.
        QWidget *calendar = page.findChild<QWidget *>(QStringLiteral("agendaCard"));
        auto *add = page.findChild<AddEvidenceCard *>();
        QTRY_COMPARE(add->geometry().marginsRemoved(Kit::Card::shadowRoom()).left(),
                     calendar->geometry().marginsRemoved(Kit::Card::shadowRoom()).left());
        QCOMPARE(add->geometry().marginsRemoved(Kit::Card::shadowRoom()).right(),
                 calendar->geometry().marginsRemoved(Kit::Card::shadowRoom()).right());
        QVERIFY(add->geometry().top() > calendar->geometry().top());
        page.resize(1600 - 294, 900);
        QTRY_VERIFY(!page.isStacked());
        QCOMPARE(add->geometry().marginsRemoved(Kit::Card::shadowRoom()).width(), 360);
    }

    // No day chosen shows today's agenda; a click on a tile chooses its day
    // and the meeting plan follows at once.
    void clickingADayShowsItsAgenda()
    {
        Fixture f;
        CalendarPage page(f.h.model());
        MeetingPlanCard *plan = page.meetingPlan();
        QCOMPARE(plan->heading(), QStringLiteral("Selasa, 10 Maret 2026"));
        QCOMPARE(titlesOf(*plan), QStringList{QStringLiteral("Standup")});

        page.show();
        QVERIFY(Test::waitForWindowExposed(&page));
        Kit::GlassTile *monday = page.grid()->dayTile(9);
        QTest::mouseClick(monday, Qt::LeftButton, {}, monday->rect().center());
        QCOMPARE(page.selectedDay(), std::optional<QDate>(QDate(2026, 3, 9)));
        QCOMPARE(plan->heading(), QStringLiteral("Senin, 9 Maret 2026"));
        QCOMPARE(plan->rowTexts(), (QStringList{QStringLiteral("09.00\u201310.00 | Rapat Redaksi | Kerja"),
                                                QStringLiteral("13.00\u201313.30 | Sinkronisasi Tim | Kerja")}));
        // Clicking the chosen day again keeps it.
        QTest::mouseClick(monday, Qt::LeftButton, {}, monday->rect().center());
        QCOMPARE(page.selectedDay(), std::optional<QDate>(QDate(2026, 3, 9)));

        page.grid()->clickDay(19);
        QCOMPARE(plan->rowTexts(), QStringList{QStringLiteral("Seharian | Hari Suci Nyepi | Kerja")});
        page.grid()->clickDay(21);
        QVERIFY(plan->rowTexts().isEmpty());
    }

    // Tab reaches the month; the arrows move from day to day and Return
    // chooses the day as a click does, the meeting plan following.
    void daysAreChosenByKeyboard()
    {
        Fixture f;
        CalendarPage page(f.h.model());
        page.resize(1306, 900);
        page.show();
        page.activateWindow();
        QVERIFY(Test::waitForWindowActive(&page));
        auto *sheet = page.grid()->findChild<Kit::MonthTileGrid *>();
        QVERIFY(sheet);
        page.setFocus(Qt::OtherFocusReason);
        for (int tabs = 0; tabs < 40 && !sheet->hasFocus(); ++tabs)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &page, Qt::Key_Tab);
        QVERIFY(sheet->hasFocus());
        QSignalSpy chosen(page.grid(), &CalendarAgendaGrid::dayChosen);
        // From the 1st (no day chosen yet) to Monday the 9th.
        QTest::keyClick(sheet, Qt::Key_Down);
        QTest::keyClick(sheet, Qt::Key_Right);
        QVERIFY(chosen.isEmpty());
        QTest::keyClick(sheet, Qt::Key_Return);
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(page.selectedDay(), std::optional<QDate>(QDate(2026, 3, 9)));
        QCOMPARE(page.meetingPlan()->heading(), QStringLiteral("Senin, 9 Maret 2026"));
        QTest::keyClick(sheet, Qt::Key_Right);
        QTest::keyClick(sheet, Qt::Key_Space);
        QCOMPARE(page.selectedDay(), std::optional<QDate>(QDate(2026, 3, 10)));
        QCOMPARE(titlesOf(*page.meetingPlan()), QStringList{QStringLiteral("Standup")});
    }

    // With no day chosen the meeting plan shows today's agenda, and turns to
    // the new day at midnight while the program runs.
    void todaysAgendaTurnsAtMidnight()
    {
        Fixture f(true, QDateTime(QDate(2026, 3, 9), QTime(23, 59, 59)));
        CalendarPage page(f.h.model());
        MeetingPlanCard *plan = page.meetingPlan();
        QCOMPARE(plan->heading(), QStringLiteral("Senin, 9 Maret 2026"));
        f.h.model().start();
        QTRY_VERIFY(f.h.isIdle());
        f.h.clock().advance(2);
        QTRY_COMPARE_WITH_TIMEOUT(plan->heading(), QStringLiteral("Selasa, 10 Maret 2026"), 10000);
        QCOMPARE(titlesOf(*plan), QStringList{QStringLiteral("Standup")});
    }

    // "Gabung" hands the meeting's link, without the sentence's full stop,
    // to the program's opener; a meeting without a link has no button.
    void joinOpensTheMeetingLink()
    {
        Fixture f;
        CalendarPage page(f.h.model());
        page.grid()->clickDay(9);
        const QList<Kit::SoftButton *> joins = page.meetingPlan()->joinButtons();
        QCOMPARE(joins.size(), 2);
        QVERIFY(joins.at(0));
        QVERIFY(!joins.at(1));
        QCOMPARE(joins.at(0)->text(), QStringLiteral("Gabung"));
        joins.at(0)->click();
        QCOMPARE(f.opened, QList<QUrl>{QUrl(QStringLiteral("https://meet.google.com/abc-defg-hij"))});
    }

    // Choosing a calendar adds it; choosing it again takes it out, and none
    // chosen means every calendar.
    void pickerTogglesCalendars()
    {
        Fixture f;
        MeetingPlanCard card(f.h.model());
        QCOMPARE(card.pickerLabel(), QStringLiteral("Semua kalender"));
        const auto item = [&card](const QString &title) -> QAbstractButton * {
            Kit::KitMenu *menu = card.openPicker();
            for (QAbstractButton *row : menu->items()) {
                if (row->text() == title)
                    return row;
            }
            menu->close();
            return nullptr;
        };
        QAbstractButton *work = item(QStringLiteral("Kerja"));
        QVERIFY(work);
        work->click();
        QCOMPARE(f.h.settings().selectedCalendarIDs(), QStringList{QStringLiteral("kerja.ics")});
        QCOMPARE(card.pickerLabel(), QStringLiteral("1 kalender dipilih"));
        QAbstractButton *checked = item(QStringLiteral("\u2713 Kerja"));
        QVERIFY(checked);
        checked->click();
        QVERIFY(f.h.settings().selectedCalendarIDs().isEmpty());
        QCOMPARE(card.pickerLabel(), QStringLiteral("Semua kalender"));
        item(QStringLiteral("Kerja"))->click();
        item(QStringLiteral("Semua kalender"))->click();
        QVERIFY(f.h.settings().selectedCalendarIDs().isEmpty());
    }

    // Refused calendars: no picker or agenda, the button asks again and its
    // answer stays under the permission line.
    void withoutAccessTheCardAsksForIt()
    {
        Fixture f(false);
        CalendarPage page(f.h.model());
        QCOMPARE(page.cardSubtitle(), QStringLiteral("Maret 2026 \u00b7 Kalender belum terhubung"));
        QCOMPARE(page.grid()->tileTexts(9), QStringList{QStringLiteral("\u2014")});
        MeetingPlanCard *plan = page.meetingPlan();
        QCOMPARE(plan->accessButton()->text(), QStringLiteral("Buka Pengaturan Privasi"));
        QVERIFY(plan->statusLine().startsWith(QStringLiteral("Status izin: Ditolak")));
        QVERIFY(plan->rowTexts().isEmpty());
        plan->accessButton()->click();
        // This run has no consent dialog: the service's answer shows.
        QTRY_COMPARE(plan->requestMessage(),
                     QStringLiteral("Permintaan akses Kalender gagal: Dialog persetujuan tidak tersedia."));
    }

    // "Sign-in Google…" on the calendar page and on the settings page's
    // calendar card: the desktop's online-accounts settings when they start;
    // else one message on how a calendar file comes in (a second press
    // brings the same one forward), whose button opens the calendars folder.
    void signInOpensAccountsOrExplains_data()
    {
        QTest::addColumn<bool>("settingsCard");
        QTest::addColumn<bool>("accounts");
        QTest::newRow("calendar page, online accounts") << false << true;
        QTest::newRow("calendar page, none") << false << false;
        QTest::newRow("settings card, online accounts") << true << true;
        QTest::newRow("settings card, none") << true << false;
    }
    void signInOpensAccountsOrExplains()
    {
        QFETCH(bool, settingsCard);
        QFETCH(bool, accounts);
        Fixture f;
        QWidget window;
        GoogleCalendarSignIn *flow = nullptr;
        QAbstractButton *button = nullptr;
        if (settingsCard) {
            auto *card = new CalendarCard(f.h.model(), &window);
            flow = &card->googleSignIn();
            button = card->findChild<Kit::SoftButton *>(QStringLiteral("onlineAccounts"));
        } else {
            auto *card = new MeetingPlanCard(f.h.model(), &window);
            flow = &card->googleSignIn();
            button = card->signInButton();
        }
        QVERIFY(button);
        int starts = 0;
        flow->setOpener([&]() {
            ++starts;
            return accounts;
        });
        window.show();
        QVERIFY(Test::waitForWindowExposed(&window));
        button->click();
        QPointer<Kit::QuestionSheet> box = flow->message();
        button->click();
        QCOMPARE(starts, 2);
        if (accounts) {
            QVERIFY(!box);
            QVERIFY(window.findChildren<Kit::QuestionSheet *>().isEmpty());
            return;
        }
        QVERIFY(box);
        QCOMPARE(flow->message(), box.data());
        QTRY_VERIFY(box->isVisible());
        QCOMPARE(window.findChildren<Kit::QuestionSheet *>().size(), 1);
        const QString folder = f.h.model().calendar().calendarsFolder();
        QVERIFY2(box->message().contains(folder), qPrintable(box->message()));
        auto *reveal = box->findChild<QAbstractButton *>(QStringLiteral("openCalendarsFolder"));
        QVERIFY(reveal);
        reveal->click();
        QCOMPARE(f.opened, QList<QUrl>{QUrl::fromLocalFile(folder)});
        QTRY_VERIFY(!box);
    }

    // The root window reloads the agenda for another month and for another
    // choice of calendars, and the work goes on off the main thread.
    void rootWindowFollowsMonthAndCalendars()
    {
        Fixture f;
        RootView root(f.h.model());
        root.resize(1240, 760);
        root.show();
        QVERIFY(Test::waitFor([&]() { return f.h.model().isStarted() && f.h.isIdle(); }));
        CalendarService &calendar = f.h.model().calendar();
        QSignalSpy reloaded(&calendar, &CalendarService::reloadFinished);
        f.h.model().selectPeriod(ReportPeriod(2026, 4));
        QCOMPARE(calendar.loadedPeriod(), std::optional<ReportPeriod>(ReportPeriod(2026, 4)));
        QTRY_VERIFY(!reloaded.isEmpty());
        QVERIFY(calendar.events().isEmpty());
        f.h.settings().setSelectedCalendarIDs({QStringLiteral("kerja.ics")});
        QCOMPARE(calendar.selectedIDs(), QStringList{QStringLiteral("kerja.ics")});
        f.h.model().selectPeriod(ReportPeriod(2026, 3));
        QTRY_COMPARE(calendar.events().size(), 5);
    }

    // The program's own consent, asked in the kit's question sheet: the
    // answer clicked or given by key, and no answer when its window goes.
    void consentDialog_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("agreed");
        QTest::newRow("allowed") << QStringLiteral("Izinkan") << 0 << true;
        QTest::newRow("refused") << QStringLiteral("Jangan Izinkan") << 0 << false;
        QTest::newRow("Return allows") << QString() << int(Qt::Key_Return) << true;
        QTest::newRow("Escape refuses") << QString() << int(Qt::Key_Escape) << false;
        QTest::newRow("window closed") << QString() << 0 << false;
    }
    void consentDialog()
    {
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(bool, agreed);
        auto window = std::make_unique<QWidget>();
        window->show();
        QVERIFY(Test::waitForWindowExposed(window.get()));
        std::optional<bool> answer;
        const auto ask = [](QWidget *parent, std::optional<bool> &result) -> QCoro::Task<> {
            result = co_await askCalendarConsent(parent);
        };
        ask(window.get(), answer);
        auto *sheet = window->findChild<Kit::QuestionSheet *>(QStringLiteral("calendarConsent"));
        QVERIFY(sheet);
        QTRY_VERIFY(sheet->isVisible());
        QVERIFY(sheet->isModal());
        QCOMPARE(window->findChildren<QDialog *>().size(), 1);
        QVERIFY(sheet->findChild<QLabel *>(QStringLiteral("questionSymbol")));
        QCOMPARE(sheet->findChild<QLabel *>(QStringLiteral("questionTitle"))->text(),
                 QStringLiteral("Izinkan akses Kalender?"));
        // The whole explanation shows, on as many lines as it takes.
        const QLabel *message = sheet->findChild<QLabel *>(QStringLiteral("questionMessage"));
        QVERIFY(message->height() >= message->heightForWidth(message->width()));
        QStringList titles;
        for (const Kit::SoftButton *choice : sheet->answers())
            titles << choice->text();
        QCOMPARE(titles, (QStringList{QStringLiteral("Jangan Izinkan"), QStringLiteral("Izinkan")}));
        if (!button.isEmpty()) {
            for (Kit::SoftButton *choice : sheet->answers()) {
                if (choice->text() == button)
                    choice->click();
            }
        } else if (key != 0) {
            QTest::keyClick(sheet, Qt::Key(key));
        } else {
            window.reset();
        }
        QTRY_VERIFY(answer.has_value());
        QCOMPARE(*answer, agreed);
    }

    // The page in the window at its smallest and a larger size, light and
    // dark, for a look by eye (LUMIO_SHOT_DIR).
    void pictures_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QSize>("size");
        QTest::newRow("light-1240") << false << QSize(1240, 760);
        QTest::newRow("dark-1240") << true << QSize(1240, 760);
        QTest::newRow("light-1600") << false << QSize(1600, 1000);
        QTest::newRow("dark-1600") << true << QSize(1600, 1000);
    }
    void pictures()
    {
        QFETCH(bool, dark);
        QFETCH(QSize, size);
        const QString folder = qEnvironmentVariable("LUMIO_SHOT_DIR");
        if (folder.isEmpty())
            QSKIP("LUMIO_SHOT_DIR not set");
        applyAppearance(dark ? AppearanceMode::dark : AppearanceMode::light, false);
        Fixture f;
        f.h.datedShots({2, 9, 9, 12});
        RootView root(f.h.model());
        f.h.model().setPage(AppPage::calendar);
        root.resize(size);
        root.show();
        QVERIFY(Test::waitForWindowExposed(&root));
        // The start-up's rescan and agenda reload are over before the picture.
        const CalendarService &calendar = f.h.model().calendar();
        QVERIFY(Test::waitFor([&]() { return f.h.model().isStarted() && f.h.isIdle() && calendar.version() >= 2; }));
        auto *page = root.findChild<CalendarPage *>();
        page->grid()->clickDay(9);
        QTest::qWait(300);
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(root.grab().save(folder + QStringLiteral("/calendar-page-") + tag + QStringLiteral(".png")));
        QWidget *content = page->findChild<QScrollArea *>()->widget();
        QVERIFY(content->grab().save(folder + QStringLiteral("/calendar-whole-") + tag + QStringLiteral(".png")));
    }
};

LUMIO_TEST_MAIN(TestCalendarPage)

} // namespace CalendarPageTests
#include "TestCalendarPage.moc"
