// Where the keyboard goes when the user's own keys take away the widget that
// holds it: a card trashed, renamed out of a filtered list, folded away, a
// row of buttons rebuilt. The window keeps running, and the focus lands on a
// neighbour the user can see (the next card, else the previous one, else
// the list's header), never on the sidebar or on a widget that is hidden,
// detached or gone.
#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include "Attendance/AttendanceService.h"
#include "Core/AppModel.h"
#include "Core/AppSettings.h"
#include "Core/ModelHarness.h"
#include "LocalLog/TaskCatalogStore.h"
#include "Pages/Rename/RenamePageState.h"
#include "Support/TestMain.h"
#include "Theme/Palette.h"
#include "UI/Appearance.h"
#include "UI/Attendance/AttendanceCard.h"
#include "UI/Attendance/AttendancePage.h"
#include "UI/Attendance/LeaveQuotaCard.h"
#include "UI/Calendar/CalendarAgendaGrid.h"
#include "UI/Calendar/CalendarPage.h"
#include "UI/Dashboard/ActivityDetailView.h"
#include "UI/Dashboard/DashboardPage.h"
#include "UI/Dashboard/EvidenceCard.h"
#include "UI/Dashboard/EvidenceList.h"
#include "UI/Dashboard/EvidenceSection.h"
#include "UI/Dashboard/PeriodControls.h"
#include "UI/Dashboard/SidebarView.h"
#include "UI/Dashboard/TaskDropdown.h"
#include "UI/Kit/GlassDayCalendar.h"
#include "UI/Kit/GlassDayPicker.h"
#include "UI/Kit/GlassField.h"
#include "UI/Kit/GlassSelect.h"
#include "UI/Kit/GlassSwitch.h"
#include "UI/Kit/KeyboardNavigation.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/MonthTileGrid.h"
#include "UI/Kit/SoftButton.h"
#include "UI/MainWindow.h"
#include "UI/Rename/ActivityNameField.h"
#include "UI/Rename/RenameCard.h"
#include "UI/Rename/RenamePage.h"
#include "UI/RootView.h"
#include "UI/Settings/AppearanceCards.h"
#include "UI/Settings/LocalLogSections.h"
#include "UI/Settings/SettingsPage.h"
#include "UI/Setup/OnboardingView.h"

using namespace Lumio;
using namespace Lumio::Test;
using namespace Qt::StringLiterals;

namespace KeyboardFocusTests {

namespace {

// Runs the event loop until the work the last input posted (and the work
// that posted in turn) is done, deferred deletions included.
void settle()
{
    for (int round = 0; round < 20; ++round) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The keyboard of a user at the window. A key goes to the window that has
// the keyboard, and Qt hands it to the widget that has the focus at that
// moment; its release goes wherever the focus is after the press, as the
// display server hands keys over. A window that closes on a key gives the
// keyboard back to the window under it, as a window manager does, before
// the work the key posted runs.
class Keyboard
{
public:
    explicit Keyboard(QWidget *window) : m_window(window) {}

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyPress(receiver(), key, modifiers);
        giveBack();
        QTest::keyRelease(receiver(), key, modifiers);
        giveBack();
        settle();
    }

    void type(const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(receiver(), c.toLatin1());
        settle();
    }

    // A click of the mouse, for what the keyboard does not reach.
    void click(QWidget *widget, QPoint at = {})
    {
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at.isNull() ? widget->rect().center() : at);
        giveBack();
        settle();
    }

private:
    QWindow *receiver() const
    {
        QWidget *taker = QApplication::activePopupWidget();
        if (!taker)
            taker = QApplication::activeWindow();
        if (!taker)
            taker = m_window;
        return taker->window()->windowHandle();
    }

    void giveBack() const
    {
        QWidget *active = QApplication::activeWindow();
        if (active && active->isVisible())
            return;
        QWidget *below = QApplication::activeModalWidget();
        QApplication::setActiveWindow(below ? below : m_window);
    }

    QWidget *m_window;
};

// A started window over a month of dated screenshots, the model idle.
struct Window
{
    ModelHarness h;
    QList<QUuid> ids;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<Keyboard> keys;

    bool open(const QList<int> &days, AppPage page)
    {
        h.build();
        ids = h.datedShots(days);
        if (ids.size() != days.size())
            return false;
        window = std::make_unique<MainWindow>(h.model());
        window->resize(1240, 760);
        window->show();
        if (!Test::waitForWindowActive(window.get()))
            return false;
        if (!Test::waitFor([this]() { return h.model().isStarted() && h.isIdle(); }))
            return false;
        keys = std::make_unique<Keyboard>(window.get());
        h.model().setPage(page);
        return Test::waitFor([this]() { return root()->page() && root()->page()->isVisible(); });
    }

    RootView *root() const { return window->findChild<RootView *>(); }
    QWidget *page() const { return root()->page(); }
    EvidenceSection *evidence() const { return static_cast<DashboardPage *>(page())->evidence(); }
    RenamePage *rename() const { return window->renamePage(); }
    QScrollArea *pageScroll() const { return page()->findChild<QScrollArea *>(); }

    // The dashboard's card of the i-th screenshot, once it is built in view.
    EvidenceCard *evidenceCard(int i) const
    {
        EvidenceCard *card = nullptr;
        (void)Test::waitFor([&]() {
            QScrollArea *scroll = pageScroll();
            const QRect row = evidence()->list()->rowRect(ids.at(i));
            scroll->ensureVisible(0, evidence()->list()->mapTo(scroll->widget(), row.center()).y(), 0, row.height());
            card = evidence()->list()->builtCard(ids.at(i));
            return card && card->isVisible();
        });
        return card;
    }

    // The rename page's card of the i-th screenshot, scrolled into view.
    RenameCard *renameCard(int i) const
    {
        RenameCard *card = nullptr;
        (void)Test::waitFor([&]() {
            card = rename()->card(ids.at(i));
            QScrollBar *bar = pageScroll()->verticalScrollBar();
            if (!card)
                bar->setValue(bar->value() + bar->pageStep() / 2);
            else
                pageScroll()->ensureWidgetVisible(card, 0, 0);
            return card && card->isVisible();
        });
        return card;
    }

    // Puts the focus where a user's Tab would have put it.
    bool focus(QWidget *widget) const
    {
        widget->setFocus(Qt::TabFocusReason);
        settle();
        return widget->hasFocus();
    }
};

bool inCard(const QWidget *widget)
{
    for (; widget; widget = widget->parentWidget()) {
        if (qobject_cast<const RenameCard *>(widget) || qobject_cast<const EvidenceCard *>(widget))
            return true;
    }
    return false;
}

// Whether the user sees where the keyboard is: within area, the widget
// with the focus looks otherwise than without it.
bool marked(QWidget *focused, const QRect &area)
{
    const QImage shown = focused->grab(area).toImage();
    focused->clearFocus();
    const QImage plain = focused->grab(area).toImage();
    focused->setFocus(Qt::OtherFocusReason);
    return focused->hasFocus() && shown != plain;
}

QString describe(const QWidget *widget)
{
    if (!widget)
        return u"nothing"_s;
    QString path;
    for (const QWidget *w = widget; w && !w->isWindow(); w = w->parentWidget())
        path = QStringLiteral("%1(%2)/%3").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), path);
    return path;
}

// A Tab stop as the user knows it: its place in the window and, in a card,
// the screenshot the card shows (the dashboard hands its cards from one
// screenshot to another as the page scrolls).
QString stopOf(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (const auto *card = qobject_cast<const EvidenceCard *>(w))
            return describe(widget) + card->recordID().toString();
        if (const auto *card = qobject_cast<const RenameCard *>(w))
            return describe(widget) + card->recordID().toString();
    }
    return describe(widget) + QString::number(quintptr(widget), 16);
}

} // namespace

class TestKeyboardFocus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keysKeepTheFocusNearby_data()
    {
        QTest::addColumn<QString>("path");
        // The screenshot (or row, or the number of presses) acted on, and the
        // card (or row) that must hold the focus afterwards; -1: the list's
        // header, or the control built in the place of the one pressed.
        QTest::addColumn<int>("acted");
        QTest::addColumn<int>("expected");
        QTest::newRow("dashboard: trash") << u"dashboard trash"_s << 0 << 1;
        QTest::newRow("dashboard: trash of the last card") << u"dashboard trash"_s << 3 << 2;
        QTest::newRow("dashboard: trash of the only card") << u"dashboard trash only"_s << 0 << -1;
        QTest::newRow("dashboard: the invitation declined") << u"dashboard invite"_s << 0 << -1;
        // Controls used by keys alone, inside what they open.
        QTest::newRow("dashboard: another date by keys") << u"dashboard date keys"_s << 0 << 1;
        QTest::newRow("dashboard: the date left by Escape") << u"dashboard date escape"_s << 0 << 0;
        QTest::newRow("rename: another day by keys") << u"rename date keys"_s << 0 << 0;
        QTest::newRow("dashboard: a task chosen by keys") << u"dashboard task keys"_s << 0 << 0;
        QTest::newRow("dashboard: the task list left by Escape") << u"dashboard task escape"_s << 0 << 0;
        QTest::newRow("dashboard: a day folded and unfolded by keys") << u"dashboard header"_s << 1 << -1;
        QTest::newRow("rename: a day folded and unfolded by keys") << u"rename header"_s << 1 << -1;
        QTest::newRow("detail view: closed by Return") << u"detail close"_s << 0 << 0;
        QTest::newRow("dashboard: another date") << u"dashboard date"_s << 0 << 1;
        QTest::newRow("dashboard: task chosen") << u"dashboard task"_s << 0 << 0;
        // The card stays: the keyboard goes on to its control after the log
        // button.
        QTest::newRow("dashboard: recorded") << u"dashboard log"_s << 0 << 0;
        QTest::newRow("dashboard: a day recorded") << u"dashboard day log"_s << 2 << 2;
        QTest::newRow("detail view: trash") << u"detail trash"_s << 0 << 1;
        QTest::newRow("rename: trash") << u"rename trash"_s << 0 << 1;
        QTest::newRow("rename: trash of the last card") << u"rename trash"_s << 3 << 2;
        // Cards built as they come near the view: the keyboard moving on
        // scrolls the page, which builds more of them.
        QTest::newRow("rename: trash in a long month") << u"rename trash long"_s << 0 << 1;
        QTest::newRow("rename: trash of the only card") << u"rename trash only"_s << 0 << -1;
        QTest::newRow("rename: renamed out of the list") << u"rename apply"_s << 0 << 1;
        QTest::newRow("rename: the apply queue") << u"rename queue"_s << 0 << -1;
        QTest::newRow("rename: only those needing a rename") << u"rename filter"_s << 0 << -1;
        QTest::newRow("rename: a day folded") << u"rename fold"_s << 0 << -1;
        QTest::newRow("rename: another month") << u"rename month"_s << 0 << -1;
        QTest::newRow("rename: rescan") << u"rename rescan"_s << 2 << 2;
        QTest::newRow("rename: screen text read again") << u"rename read"_s << 0 << 0;
        // The control that did its work stays, or one is built in its place:
        // the keyboard goes back to it.
        QTest::newRow("settings: a category added by its button") << u"settings category add"_s << 0 << -1;
        QTest::newRow("settings: a category added by Return") << u"settings category return"_s << 0 << -1;
        QTest::newRow("attendance: a balance saved") << u"attendance balance save"_s << 0 << -1;
        QTest::newRow("attendance: a balance left unsaved") << u"attendance balance cancel"_s << 0 << -1;
        QTest::newRow("calendar: a day chosen") << u"calendar day"_s << 0 << -1;
        QTest::newRow("calendar: another month") << u"calendar month"_s << 0 << -1;
        QTest::newRow("attendance: clock-in noted") << u"attendance mark"_s << 1 << -1;
        QTest::newRow("attendance: clock-out noted too") << u"attendance mark"_s << 2 << -1;
        QTest::newRow("settings: a category removed") << u"settings category"_s << 0 << 1;
        QTest::newRow("settings: the last category removed") << u"settings category"_s << 1 << 0;
        QTest::newRow("settings: the only category removed") << u"settings category only"_s << 0 << -1;
        QTest::newRow("settings: another platform") << u"settings platform"_s << 0 << -1;
        // From the sidebar into a page scrolled away from where the keyboard
        // lands: Tab (0) from the last row into a page scrolled to its foot,
        // Shift+Tab (1) from the first row into a page at its head. The
        // control reached comes into view.
        QTest::newRow("dashboard: Tab from the sidebar, the page scrolled down")
            << u"dashboard into sight"_s << 0 << -1;
        // The end of the list: the last card is built as the keyboard comes
        // to it.
        QTest::newRow("rename: Shift+Tab from the sidebar to the last card")
            << u"rename into sight"_s << 1 << -1;
        QTest::newRow("calendar: Tab from the sidebar, the page scrolled down") << u"calendar into sight"_s << 0 << -1;
        QTest::newRow("attendance: Shift+Tab from the sidebar") << u"attendance into sight"_s << 1 << -1;
        QTest::newRow("settings: Tab from the sidebar, the page scrolled down") << u"settings into sight"_s << 0 << -1;
        QTest::newRow("settings: Shift+Tab from the sidebar") << u"settings into sight"_s << 1 << -1;
    }
    void keysKeepTheFocusNearby()
    {
        QFETCH(QString, path);
        QFETCH(int, acted);
        QFETCH(int, expected);
        const QString area = path.section(u' ', 0, 0);
        const QHash<QString, AppPage> pages{{u"dashboard"_s, AppPage::dashboard}, {u"detail"_s, AppPage::dashboard},
                                            {u"rename"_s, AppPage::rename},       {u"calendar"_s, AppPage::calendar},
                                            {u"attendance"_s, AppPage::attendance}, {u"settings"_s, AppPage::settings}};
        const bool lists = area == u"dashboard" || area == u"detail" || area == u"rename";
        Window w;
        QList<int> days{2, 2, 3, 4};
        if (path.endsWith(u"only") || !lists)
            days = {2};
        else if (path.endsWith(u"long"))
            days = {2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 9, 9, 10, 10};
        QVERIFY(w.open(days, pages.value(area)));
        AppModel &model = w.h.model();
        Keyboard &keys = *w.keys;
        // Where the focus must be afterwards, and on what there.
        std::function<QWidget *()> within;
        std::function<bool(const QWidget *)> landing = [](const QWidget *) { return true; };
        const auto named = [](const QString &name) {
            return [name](const QWidget *widget) { return widget->objectName() == name; };
        };
        // A screenshot renamed, its task chosen: ready to be recorded.
        const auto ready = [&](int i) {
            model.setDraftTitle(*model.record(w.ids.at(i)), u"Rapat Koordinasi %1"_s.arg(i));
            QVERIFY(!model.applyRenameDraft(w.ids.at(i)));
            model.selectLogTask(w.ids.at(i), model.taskCatalog().catalog().tasks.constFirst());
            settle();
        };
        // A question sheet's default answer.
        const auto confirm = [&]() {
            QTRY_VERIFY(QApplication::activeModalWidget());
            keys.press(Qt::Key_Return);
        };
        // Along the open list (by move, Down or Tab) to an entry other than
        // the one shown, taken with Space.
        const auto pickAnother = [&](const QString &shown, Qt::Key move) {
            QTRY_VERIFY(QApplication::activePopupWidget());
            for (int step = 0; step < 6 && QApplication::activePopupWidget(); ++step) {
                keys.press(move);
                auto *entry = qobject_cast<QAbstractButton *>(QApplication::focusWidget());
                if (entry && entry->text() != shown)
                    keys.press(Qt::Key_Space);
            }
        };
        // The detail sheet of the acted screenshot, from its card's menu.
        const auto openDetail = [&]() {
            QVERIFY(w.focus(w.evidenceCard(acted)->moreButton()));
            keys.press(Qt::Key_Space);
            QTRY_VERIFY(QApplication::activePopupWidget());
            keys.press(Qt::Key_Down);
            keys.press(Qt::Key_Return);
            QTRY_VERIFY(w.root()->detailSheet() && w.root()->detailSheet()->isActiveWindow());
        };

        if (path == u"dashboard trash" || path == u"dashboard trash only") {
            QVERIFY(w.focus(w.evidenceCard(acted)->trashButton()));
            keys.press(Qt::Key_Space);
            confirm();
            QVERIFY(!model.record(w.ids.at(acted)));
            if (expected >= 0)
                landing = named(u"trashButton"_s);
        } else if (path == u"dashboard invite") {
            auto *later = w.page()->findChild<QWidget *>(u"dismissInvite"_s);
            QVERIFY(later && later->isVisible());
            QVERIFY(w.focus(later));
            keys.press(Qt::Key_Space);
            QVERIFY(model.settings().talentaInviteDismissed());
            QVERIFY(!later->isVisible());
            // The card that moves up into its place.
            within = [&w]() { return w.page()->findChild<QWidget *>(u"attendanceCard"_s); };
        } else if (path.startsWith(u"dashboard date ") || path == u"rename date keys") {
            const bool rename = area == u"rename";
            QWidget *opener = rename ? static_cast<QWidget *>(w.renameCard(acted)->findChild<Kit::GlassDayPicker *>())
                                     : w.evidenceCard(acted)->dateButton();
            QVERIFY(w.focus(opener));
            keys.press(Qt::Key_Space);
            QTRY_VERIFY(QApplication::activePopupWidget());
            auto *calendar = QApplication::activePopupWidget()->findChild<Kit::GlassDayCalendar *>();
            QVERIFY(calendar);
            // The keyboard is in the month, on the screenshot's day.
            QCOMPARE(QApplication::focusWidget(), calendar);
            QCOMPARE(calendar->currentDay(), 2);
            const QList<std::pair<Qt::Key, int>> moves =
                path.endsWith(u"escape") ? QList<std::pair<Qt::Key, int>>{{Qt::Key_Right, 3}}
                : rename ? QList<std::pair<Qt::Key, int>>{{Qt::Key_End, 31}, {Qt::Key_Up, 24}, {Qt::Key_Left, 23}}
                         : QList<std::pair<Qt::Key, int>>{{Qt::Key_Right, 3}, {Qt::Key_Down, 10}, {Qt::Key_Home, 1},
                                                          {Qt::Key_End, 31}, {Qt::Key_Up, 24}, {Qt::Key_Left, 23}};
            for (const auto &[key, day] : moves) {
                keys.press(key);
                QCOMPARE(calendar->currentDay(), day);
                QVERIFY(marked(calendar, calendar->dayRect(day).adjusted(-6, -6, 6, 6)));
            }
            const int picked = path.endsWith(u"escape") ? 2 : 23;
            keys.press(path.endsWith(u"escape") ? Qt::Key_Escape : Qt::Key_Return);
            QVERIFY(!QApplication::activePopupWidget());
            const auto record = model.record(w.ids.at(acted));
            QCOMPARE(rename ? model.draft(*record).date->date().day() : record->activityDate->toDateTime().date().day(),
                     picked);
            if (rename) {
                within = [&w, acted]() { return w.rename()->card(w.ids.at(acted)); };
                landing = [](const QWidget *widget) { return widget->inherits("Lumio::Kit::GlassDayPicker"); };
            } else {
                landing = named(u"dateButton"_s);
            }
        } else if (path.startsWith(u"dashboard task ")) {
            ready(acted);
            auto *tasks = w.evidenceCard(acted)->findChild<TaskDropdown *>();
            const QString before = model.chosenLogTask(*model.record(w.ids.at(acted)))->task;
            QVERIFY(w.focus(tasks->button()));
            keys.press(Qt::Key_Space);
            QTRY_VERIFY(tasks->popup());
            QCOMPARE(QApplication::focusWidget(), tasks->searchField());
            // From the search field into the list, then to its next row.
            keys.press(Qt::Key_Down);
            auto *first = qobject_cast<QAbstractButton *>(QApplication::focusWidget());
            QVERIFY(first && tasks->popup()->isAncestorOf(first));
            QVERIFY(marked(first, first->rect()));
            keys.press(Qt::Key_Down);
            auto *second = qobject_cast<QAbstractButton *>(QApplication::focusWidget());
            QVERIFY(second && second != first && tasks->popup()->isAncestorOf(second));
            QVERIFY(marked(second, second->rect()));
            const QString task = second->text();
            keys.press(path.endsWith(u"escape") ? Qt::Key_Escape : Qt::Key_Return);
            QVERIFY(!tasks->popup());
            QCOMPARE(model.chosenLogTask(*model.record(w.ids.at(acted)))->task,
                     path.endsWith(u"escape") ? before : task);
            landing = named(u"taskButton"_s);
        } else if (path == u"dashboard header" || path == u"rename header") {
            const bool rename = area == u"rename";
            // The day of the acted screenshot, and its header.
            QString day;
            for (const DayGroup &group : model.dayGroups()) {
                if (group.records.constFirst().id == w.ids.at(acted) || group.records.constLast().id == w.ids.at(acted))
                    day = rename ? RenamePageState::dayTitle(group) : group.id();
            }
            const auto header = [&]() -> QAbstractButton * {
                if (!rename)
                    return w.evidence()->dayHeader(day)->findChild<QAbstractButton *>(u"foldToggle"_s);
                for (auto *button : w.rename()->findChildren<QAbstractButton *>()) {
                    if (button->text() == day)
                        return button;
                }
                return nullptr;
            };
            const auto folded = [&]() {
                return rename ? !w.rename()->card(w.ids.at(acted)) || !w.rename()->card(w.ids.at(acted))->isVisible()
                              : w.evidence()->list()->rowRect(w.ids.at(acted)).isEmpty();
            };
            (void)(rename ? static_cast<QWidget *>(w.renameCard(acted)) : w.evidenceCard(acted));
            QVERIFY(header());
            // Tab reaches the header from the stop before it, as it reads.
            const QList<QWidget *> stops =
                Kit::readingOrder(rename ? static_cast<QWidget *>(w.rename()) : w.evidence());
            const qsizetype at = stops.indexOf(header());
            QVERIFY(at > 0);
            QVERIFY(w.focus(stops.at(at - 1)));
            keys.press(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), header());
            QVERIFY(marked(header(), header()->rect()));
            keys.press(Qt::Key_Space);
            QVERIFY(folded());
            QCOMPARE(QApplication::focusWidget(), header());
            keys.press(Qt::Key_Return);
            QVERIFY(!folded());
            QCOMPARE(QApplication::focusWidget(), header());
            landing = named(rename ? u"dayHeader"_s : u"foldToggle"_s);
        } else if (path == u"detail close") {
            openDetail();
            QVERIFY(w.focus(w.root()->detailSheet()->findChild<QWidget *>(u"closeDetail"_s)));
            keys.press(Qt::Key_Return);
            QVERIFY(!w.root()->detailSheet());
            landing = named(u"moreMenu"_s);
        } else if (path == u"dashboard date") {
            QVERIFY(w.focus(w.evidenceCard(acted)->dateButton()));
            keys.press(Qt::Key_Space);
            QTRY_VERIFY(QApplication::activePopupWidget());
            auto *calendar = QApplication::activePopupWidget()->findChild<Kit::GlassDayCalendar *>();
            QVERIFY(calendar);
            keys.click(calendar, calendar->dayRect(28).center());
            QCOMPARE(model.record(w.ids.at(acted))->activityDate->toDateTime().date().day(), 28);
            landing = named(u"dateButton"_s);
        } else if (path == u"dashboard task") {
            ready(acted);
            auto *tasks = w.evidenceCard(acted)->findChild<TaskDropdown *>();
            QVERIFY(w.focus(tasks->button()));
            keys.press(Qt::Key_Space);
            QTRY_VERIFY(tasks->popup());
            for (int tab = 0; tab < 4 && !QApplication::focusWidget()->inherits("QAbstractButton"); ++tab)
                keys.press(Qt::Key_Tab);
            const QString task = static_cast<QAbstractButton *>(QApplication::focusWidget())->text();
            keys.press(Qt::Key_Space);
            QCOMPARE(model.chosenLogTask(*model.record(w.ids.at(acted)))->task, task);
            landing = named(u"taskButton"_s);
        } else if (path == u"dashboard log") {
            ready(acted);
            QVERIFY(w.focus(w.evidenceCard(acted)->logButton()));
            keys.press(Qt::Key_Space);
            QVERIFY(model.record(w.ids.at(acted))->isLocallyLogged());
            landing = named(u"dateButton"_s);
        } else if (path == u"dashboard day log") {
            ready(acted);
            (void)w.evidenceCard(acted);
            QString day;
            for (const DayGroup &group : model.dayGroups()) {
                if (group.records.constFirst().id == w.ids.at(acted))
                    day = group.id();
            }
            QVERIFY(w.focus(w.evidence()->dayLogButton(day)));
            keys.press(Qt::Key_Space);
            confirm();
            QTRY_VERIFY(model.record(w.ids.at(acted))->isLocallyLogged());
            settle();
        } else if (path == u"detail trash") {
            openDetail();
            auto *detail = w.root()->detailSheet()->findChild<ActivityDetailView *>();
            QVERIFY(w.focus(detail->trashButton()));
            keys.press(Qt::Key_Space);
            confirm();
            QVERIFY(!model.record(w.ids.at(acted)));
            // The sheet stays, saying the screenshot is gone; the keyboard
            // is on its close button.
            QWidget *inSheet = QApplication::focusWidget();
            QVERIFY2(inSheet && inSheet->objectName() == u"closeDetail"_s, qPrintable(describe(inSheet)));
            keys.press(Qt::Key_Space);
            QVERIFY(!w.root()->detailSheet());
        } else if (path.startsWith(u"rename trash")) {
            QVERIFY(w.renameCard(acted));
            QVERIFY(w.focus(w.renameCard(acted)->deleteButton()));
            keys.press(Qt::Key_Space);
            confirm();
            QVERIFY(!model.record(w.ids.at(acted)));
        } else if (path == u"rename apply") {
            w.rename()->pendingSwitch()->setChecked(true);
            RenameCard *card = w.renameCard(acted);
            QVERIFY(w.focus(card->nameField()->lineEdit()));
            keys.type(u"Rapat Tim"_s);
            QVERIFY(w.focus(card->applyButton()));
            keys.press(Qt::Key_Space);
            confirm();
            QCOMPARE(model.record(w.ids.at(acted))->renameStatus, RenameStatus::renamed);
        } else if (path == u"rename queue") {
            w.rename()->pendingSwitch()->setChecked(true);
            for (const QUuid &id : std::as_const(w.ids))
                model.setDraftTitle(*model.record(id), u"Rapat %1"_s.arg(w.ids.indexOf(id)));
            settle();
            QVERIFY(w.focus(w.rename()->applyButton()));
            keys.press(Qt::Key_Space);
            for (int i = 0; i < w.ids.size(); ++i)
                confirm();
            for (const QUuid &id : std::as_const(w.ids))
                QCOMPARE(model.record(id)->renameStatus, RenameStatus::renamed);
        } else if (path == u"rename filter") {
            model.setDraftTitle(*model.record(w.ids.at(1)), u"Rapat Tim"_s);
            QVERIFY(!model.applyRenameDraft(w.ids.at(1)));
            QVERIFY(w.focus(w.rename()->pendingSwitch()));
            keys.press(Qt::Key_Space);
            QTRY_VERIFY(!w.rename()->card(w.ids.at(1)) || !w.rename()->card(w.ids.at(1))->isVisible());
        } else if (path == u"rename fold") {
            QVERIFY(w.focus(w.renameCard(acted)->nameField()->lineEdit()));
            const QString day = RenamePageState::dayTitle(model.dayGroups().constFirst());
            QAbstractButton *header = nullptr;
            for (QAbstractButton *button : w.rename()->findChildren<QAbstractButton *>()) {
                if (button->text() == day)
                    header = button;
            }
            QVERIFY(header);
            keys.click(header);
            QVERIFY(!w.rename()->card(w.ids.at(acted))->isVisible());
        } else if (path == u"rename month" || path == u"calendar month") {
            // February has a folder too: the month list offers it.
            QVERIFY(QDir().mkpath(w.h.monthFolder(2)));
            auto *controls = w.page()->findChild<PeriodControls *>();
            QVERIFY(w.focus(controls->periodButton()));
            const QString shown = model.period().title();
            keys.press(Qt::Key_Space);
            pickAnother(shown, Qt::Key_Down);
            QVERIFY(model.period().title() != shown);
            within = [&w]() { return w.page(); };
            landing = named(u"periodMenu"_s);
        } else if (path == u"rename rescan") {
            QVERIFY(w.focus(w.renameCard(acted)->nameField()->lineEdit()));
            // A screenshot put into the month's folder by hand, on an earlier day.
            const QString added = w.h.writeShot(w.h.monthFolder(), u"2026-03-01 shot.png"_s, 9);
            QVERIFY(QFile::exists(added));
            const qsizetype before = model.records().size();
            keys.press(Qt::Key_R, Qt::ControlModifier);
            QTRY_VERIFY(model.records().size() == before + 1 && w.h.isIdle());
            settle();
            landing = [&w, acted](const QWidget *widget) {
                return widget == w.rename()->card(w.ids.at(acted))->nameField()->lineEdit();
            };
        } else if (path == u"rename read") {
            // Its text read from an earlier content: the card offers to read
            // it again.
            model.update(w.ids.at(acted), [](ActivityRecord &record) { record.ocrContentHash = u"earlier"_s; });
            RenameCard *card = w.renameCard(acted);
            QAbstractButton *again = nullptr;
            QTRY_VERIFY((again = card->screenBlock()->findChild<QAbstractButton *>()) && again->isVisible());
            QVERIFY(w.focus(again));
            const int reads = int(w.h.recognizer().readPaths.size());
            keys.press(Qt::Key_Space);
            QTRY_VERIFY(w.h.recognizer().readPaths.size() > reads && w.h.isIdle());
            settle();
            within = [card]() { return card; };
        } else if (path == u"settings category add" || path == u"settings category return") {
            ProjectsCard *card = static_cast<SettingsPage *>(w.page())->projectsCard();
            w.pageScroll()->ensureWidgetVisible(card);
            QVERIFY(w.focus(card->field()));
            keys.type(u"Gamma"_s);
            if (path.endsWith(u"add")) {
                keys.press(Qt::Key_Tab);
                QCOMPARE(QApplication::focusWidget(), card->addButton());
                keys.press(Qt::Key_Space);
            } else {
                keys.press(Qt::Key_Return);
            }
            QVERIFY(model.settings().customProjects().contains(u"Gamma"_s));
            QVERIFY(card->chipTexts().contains(u"Gamma"_s));
            // Empty, ready for the next one.
            QCOMPARE(card->field()->text(), QString());
            within = [card]() { return card; };
            landing = [card](const QWidget *widget) { return widget == card->field(); };
        } else if (path == u"attendance balance save" || path == u"attendance balance cancel") {
            const bool save = path.endsWith(u"save");
            auto *quota = w.page()->findChild<LeaveQuotaCard *>();
            QVERIFY(quota);
            auto *link = quota->findChild<QAbstractButton *>(u"editBalance"_s);
            QVERIFY(link && link->isVisible());
            const QString tile = link->parentWidget()->objectName();
            const QString title = link->text();
            w.pageScroll()->ensureWidgetVisible(link);
            QVERIFY(w.focus(link));
            keys.press(Qt::Key_Space);
            QVERIFY(quota->editing());
            const LeaveType type = *quota->editing();
            QCOMPARE(QApplication::focusWidget(), quota->editorField());
            keys.type(u"12"_s);
            keys.press(Qt::Key_Tab);
            if (!save)
                keys.press(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), save ? u"saveBalance"_s : u"cancelBalance"_s);
            keys.press(Qt::Key_Space);
            QVERIFY(!quota->editing());
            QCOMPARE(model.attendance().balanceEstimate(type).has_value(), save);
            // The link of the same tile: the one pressed, or the one built
            // in its place, titled for a balance now known.
            within = [quota, tile]() -> QWidget * {
                for (QWidget *face : quota->findChildren<QWidget *>(tile)) {
                    if (face->isVisible())
                        return face;
                }
                return nullptr;
            };
            landing = [title, save](const QWidget *widget) {
                const auto *button = qobject_cast<const QAbstractButton *>(widget);
                return button && button->objectName() == u"editBalance"_s && (save || button->text() == title);
            };
        } else if (path == u"calendar day") {
            auto *grid = static_cast<CalendarPage *>(w.page())->grid();
            auto *tiles = grid->findChild<Kit::MonthTileGrid *>();
            QVERIFY(w.focus(tiles));
            keys.press(Qt::Key_Right);
            keys.press(Qt::Key_Return);
            QVERIFY(static_cast<CalendarPage *>(w.page())->selectedDay());
            within = [tiles]() { return tiles->parentWidget(); };
            landing = [tiles](const QWidget *widget) { return widget == tiles; };
        } else if (path == u"attendance mark") {
            AttendanceCard *card = static_cast<AttendancePage *>(w.page())->todayCard();
            for (int press = 0; press < acted; ++press) {
                Kit::SoftButton *mark = nullptr;
                for (auto *button : card->findChildren<Kit::SoftButton *>(u"markAttendance"_s)) {
                    if (!button->isHidden())
                        mark = button;
                }
                QVERIFY(mark);
                if (!mark->hasFocus())
                    QVERIFY(w.focus(mark));
                keys.press(Qt::Key_Space);
            }
            QVERIFY(model.attendance().today().clockInMarkedAt);
            QCOMPARE(bool(model.attendance().today().clockOutMarkedAt), acted == 2);
            within = [card]() { return card; };
            // The button in the place of the one pressed, while there is one.
            landing = named(acted == 1 ? u"markAttendance"_s : u"liveAttendance"_s);
        } else if (path == u"settings category" || path == u"settings category only") {
            QStringList added{u"Alpha"_s, u"Beta"_s};
            if (path.endsWith(u"only"))
                added = {u"Alpha"_s};
            for (const QString &name : added)
                model.settings().addProject(name);
            settle();
            ProjectsCard *card = static_cast<SettingsPage *>(w.page())->projectsCard();
            const auto removers = [card]() {
                QList<QWidget *> found;
                for (QWidget *button : card->findChildren<QWidget *>(u"removeCategory"_s)) {
                    if (button->isVisible())
                        found.append(button);
                }
                std::sort(found.begin(), found.end(), [card](QWidget *a, QWidget *b) {
                    return std::pair(a->mapTo(card, QPoint()).y(), a->mapTo(card, QPoint()).x())
                         < std::pair(b->mapTo(card, QPoint()).y(), b->mapTo(card, QPoint()).x());
                });
                return found;
            };
            QCOMPARE(removers().size(), added.size());
            w.pageScroll()->ensureWidgetVisible(card);
            QVERIFY(w.focus(removers().at(acted)));
            keys.press(Qt::Key_Space);
            QCOMPARE(model.settings().customProjects().size(), added.size() - 1);
            within = [card]() { return card; };
            if (expected >= 0) {
                const QString left = added.at(expected);
                landing = [left](const QWidget *widget) { return widget->accessibleName() == u"Hapus "_s + left; };
            } else {
                landing = named(u"newCategory"_s);
            }
        } else if (path == u"settings platform") {
            auto *identity = w.page()->findChild<IdentitySection *>();
            QVERIFY(identity);
            w.pageScroll()->ensureWidgetVisible(identity->platformMenu());
            QVERIFY(w.focus(identity->platformMenu()));
            const QString shown = model.settings().profilePlatform();
            keys.press(Qt::Key_Space);
            pickAnother(identity->platformMenu()->shownTitle(), Qt::Key_Tab);
            QVERIFY(model.settings().profilePlatform() != shown);
            within = [identity]() { return identity; };
            landing = named(u"platformMenu"_s);
        } else if (path.endsWith(u"into sight")) {
            const bool back = acted == 1;
            QScrollArea *scroll = w.pageScroll();
            QScrollBar *bar = scroll->verticalScrollBar();
            // Cards built as the page scrolls make it longer: to its very end.
            for (int round = 0; round < 5; ++round) {
                bar->setValue(back ? bar->minimum() : bar->maximum());
                settle();
            }
            QVERIFY(bar->maximum() > bar->minimum());
            SidebarView *sidebar = w.root()->sidebar();
            QVERIFY(w.focus(sidebar->rowFor(back ? AppPage::dashboard : AppPage::settings)));
            const QList<QWidget *> stops = Kit::readingOrder(scroll->widget());
            QVERIFY(!stops.isEmpty());
            QWidget *far = back ? stops.constLast() : stops.constFirst();
            QVERIFY(far->visibleRegion().isEmpty());
            if (back)
                keys.press(Qt::Key_Backtab, Qt::ShiftModifier);
            else
                keys.press(Qt::Key_Tab);
            // The page's first or last stop, a card built on the way
            // included.
            const QList<QWidget *> reached = Kit::readingOrder(scroll->widget());
            QWidget *focused = QApplication::focusWidget();
            QVERIFY2(focused == (back ? reached.constLast() : reached.constFirst()), qPrintable(describe(focused)));
            if (area == u"rename")
                QVERIFY(w.rename()->card(w.ids.constLast())->isAncestorOf(focused));
            // Whole in the page's view, not only a sliver of it.
            const auto inView = [scroll, focused]() {
                const QRect place(focused->mapTo(scroll->viewport(), QPoint()), focused->size());
                return scroll->viewport()->rect().contains(place);
            };
            QTRY_VERIFY2(inView(), qPrintable(describe(focused)));
            within = [&w]() { return w.page(); };
            if (area == u"dashboard")
                landing = named(u"periodMenu"_s);
        } else {
            QFAIL("no such path");
        }

        if (!within && expected >= 0) {
            within = [&w, area, expected]() -> QWidget * {
                return area == u"rename" ? static_cast<QWidget *>(w.rename()->card(w.ids.at(expected)))
                                         : w.evidence()->list()->builtCard(w.ids.at(expected));
            };
            if (area == u"rename")
                landing = [&w, expected](const QWidget *widget) {
                    return widget == w.rename()->card(w.ids.at(expected))->nameField()->lineEdit();
                };
        } else if (!within) {
            // The list's header: the page's own controls, in no card.
            within = [&w, area]() -> QWidget * {
                return area == u"rename" ? w.page() : static_cast<QWidget *>(w.evidence());
            };
            landing = [landing](const QWidget *widget) { return landing(widget) && !inCard(widget); };
        }

        // Still running, the focus on a widget in sight, in the neighbour.
        QVERIFY(w.window->isVisible());
        QWidget *focused = QApplication::focusWidget();
        const QString where = describe(focused);
        QVERIFY2(focused && focused->window() == w.window.get(), qPrintable(where));
        QVERIFY2(!w.root()->sidebar()->isAncestorOf(focused), qPrintable(where));
        QVERIFY2(focused->isVisible() && focused->isEnabled(), qPrintable(where));
        QWidget *around = within();
        QVERIFY2(around && around->isAncestorOf(focused) && landing(focused), qPrintable(where));
        QTRY_VERIFY2(!focused->visibleRegion().isEmpty(), qPrintable(where));
    }

    // Shift+Tab is Tab backwards: from the sidebar's row of the page shown
    // round the window back to it one way, then the other, the keyboard
    // meets the same stops in reverse. Gone round backwards first, the page
    // is as it was just built (on the dashboard, the cards out of view not
    // built yet).
    void tabGoesRoundBothWays_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("backwardFirst");
        // A month of more screenshots than the page builds cards for at once.
        QTest::addColumn<bool>("longMonth");
        // The first screenshot renamed once its card is shown: the card
        // gains its task list, which Tab must reach too.
        QTest::addColumn<bool>("renamedLater");
        QTest::newRow("dashboard, Shift+Tab first") << int(AppPage::dashboard) << true << false << false;
        QTest::newRow("dashboard, Tab first") << int(AppPage::dashboard) << false << false << false;
        QTest::newRow("dashboard, a long month") << int(AppPage::dashboard) << true << true << false;
        QTest::newRow("dashboard, a card renamed while shown") << int(AppPage::dashboard) << true << false << true;
        QTest::newRow("rename") << int(AppPage::rename) << true << false << false;
        QTest::newRow("rename, a long month") << int(AppPage::rename) << true << true << false;
        QTest::newRow("calendar") << int(AppPage::calendar) << true << false << false;
        QTest::newRow("attendance") << int(AppPage::attendance) << true << false << false;
        QTest::newRow("settings") << int(AppPage::settings) << true << false << false;
    }
    void tabGoesRoundBothWays()
    {
        QFETCH(int, page);
        QFETCH(bool, backwardFirst);
        QFETCH(bool, longMonth);
        QFETCH(bool, renamedLater);
        Window w;
        QList<int> days{2, 2, 3, 4};
        if (longMonth)
            days = {2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
        QVERIFY(w.open(days, AppPage(page)));
        if (renamedLater) {
            AppModel &model = w.h.model();
            (void)w.evidenceCard(0);
            model.setDraftTitle(*model.record(w.ids.at(0)), u"Rapat Koordinasi"_s);
            QVERIFY(!model.applyRenameDraft(w.ids.at(0)));
            settle();
        }
        QWidget *start = w.root()->sidebar()->rowFor(AppPage(page));
        QVERIFY(w.focus(start));
        bool inPage = false;
        // The stops the keyboard meets on the way round, the start left out.
        const auto round = [&w, &inPage, start](bool backward) {
            QStringList met;
            for (int step = 0; step < 400; ++step) {
                if (backward)
                    w.keys->press(Qt::Key_Backtab, Qt::ShiftModifier);
                else
                    w.keys->press(Qt::Key_Tab);
                QWidget *focused = QApplication::focusWidget();
                if (!focused || focused == start)
                    break;
                inPage = inPage || w.page()->isAncestorOf(focused);
                met.append(stopOf(focused));
            }
            return met;
        };
        const QStringList first = round(backwardFirst);
        QCOMPARE(QApplication::focusWidget(), start);
        QStringList second = round(!backwardFirst);
        QCOMPARE(QApplication::focusWidget(), start);
        QVERIFY(inPage);
        std::reverse(second.begin(), second.end());
        QCOMPARE(first, second);
        if (renamedLater) {
            const QString task = u"TaskButton(taskButton)"_s;
            const auto onTask = [&w, task](const QString &stop) {
                return stop.contains(task) && stop.endsWith(w.ids.at(0).toString());
            };
            QVERIFY2(std::any_of(first.cbegin(), first.cend(), onTask), qPrintable(first.join(u'\n')));
        }
    }

    // A control's focus ring is drawn in the room the control keeps around
    // its shape: nothing around it (a card's edge, a row that lines the
    // control up with its column) may cut into that room.
    void ringsAreWhole_data()
    {
        QTest::addColumn<QString>("where");
        // Controls that stand at a card's edge, checked by name.
        QTest::addColumn<QStringList>("named");
        QTest::newRow("dashboard") << u"dashboard"_s << QStringList{u"dismissInvite"_s, u"liveAttendance"_s};
        QTest::newRow("rename") << u"rename"_s << QStringList{};
        QTest::newRow("calendar") << u"calendar"_s << QStringList{};
        QTest::newRow("attendance") << u"attendance"_s << QStringList{u"liveAttendance"_s};
        QTest::newRow("settings") << u"settings"_s << QStringList{};
        QTest::newRow("wizard") << u"wizard"_s << QStringList{};
    }
    void ringsAreWhole()
    {
        QFETCH(QString, where);
        QFETCH(QStringList, named);
        const QHash<QString, AppPage> pages{{u"dashboard"_s, AppPage::dashboard},
                                            {u"rename"_s, AppPage::rename},
                                            {u"calendar"_s, AppPage::calendar},
                                            {u"attendance"_s, AppPage::attendance},
                                            {u"settings"_s, AppPage::settings},
                                            {u"wizard"_s, AppPage::settings}};
        Window w;
        QVERIFY(w.open({2, 2, 3, 4}, pages.value(where)));
        QWidget *root = w.page();
        if (where == u"wizard") {
            w.h.model().setShowSetup(true);
            QTRY_VERIFY((root = w.root()->onboarding()) != nullptr);
        }
        QStringList cut;
        int checked = 0;
        // Each page of the wizard in turn.
        for (int step = 0; step < 4; ++step) {
            for (QWidget *stop : Kit::readingOrder(root)) {
                if (!stop->isVisible())
                    continue;
                ++checked;
                for (QWidget *up = stop->parentWidget(); up; up = up->parentWidget()) {
                    if (auto *scroll = qobject_cast<QScrollArea *>(up)) {
                        scroll->ensureWidgetVisible(stop, 0, 60);
                        break;
                    }
                }
                settle();
                if (!QRegion(stop->rect()).subtracted(stop->visibleRegion()).isEmpty())
                    cut.append(describe(stop));
                named.removeAll(stop->objectName());
            }
            if (where != u"wizard")
                break;
            w.root()->onboarding()->goOn();
            settle();
        }
        QVERIFY(checked > 1);
        QVERIFY2(named.isEmpty(), qPrintable(named.join(u", ")));
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u"\n")));
    }

    // The keyboard on a sidebar row: its ring reads (3:1) on every side
    // against what it is drawn on, the selected row's accent fill or the
    // panel, in both looks.
    void sidebarRowShowsItsRing_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("selected");
        QTest::newRow("selected, light") << false << true;
        QTest::newRow("selected, dark") << true << true;
        QTest::newRow("another, light") << false << false;
        QTest::newRow("another, dark") << true << false;
    }
    void sidebarRowShowsItsRing()
    {
        QFETCH(bool, dark);
        QFETCH(bool, selected);
        Window w;
        QVERIFY(w.open({2}, AppPage::dashboard));
        applyAppearance(dark ? AppearanceMode::dark : AppearanceMode::light, false);
        const auto restore = qScopeGuard([]() { applyAppearance(AppearanceMode::light, false); });
        settle();
        SidebarView *sidebar = w.root()->sidebar();
        QAbstractButton *row = sidebar->rowFor(selected ? AppPage::dashboard : AppPage::calendar);
        QCOMPARE(row->isChecked(), selected);
        QCOMPARE(Kit::isDark(row), dark);
        const auto picture = [&w, row]() {
            return w.window->grab(QRect(row->mapTo(w.window.get(), QPoint()), row->size())).toImage();
        };
        // Shift+Tab from the row below.
        QVERIFY(w.focus(sidebar->rowFor(selected ? AppPage::rename : AppPage::attendance)));
        const QImage plain = picture();
        w.keys->press(Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(Kit::showsFocus(row));
        const QImage ringed = picture();
        QCOMPARE(ringed.size(), plain.size());
        // From each edge inward, clear of the symbol and the title: the
        // strongest change the ring makes there.
        const int right = plain.width() - 1;
        const int bottom = plain.height() - 1;
        const int across = plain.width() * 3 / 4;
        const int middle = plain.height() / 2;
        const QList<std::pair<QString, std::function<QPoint(int)>>> sides{
            {u"top"_s, [&](int d) { return QPoint(across, d); }},
            {u"bottom"_s, [&](int d) { return QPoint(across, bottom - d); }},
            {u"left"_s, [&](int d) { return QPoint(d, middle); }},
            {u"right"_s, [&](int d) { return QPoint(right - d, middle); }},
        };
        for (const auto &[side, at] : sides) {
            double strongest = 1;
            for (int d = 0; d < 8; ++d) {
                const QPoint p = at(d);
                strongest = std::max(strongest, Theme::contrastRatio(ringed.pixelColor(p), plain.pixelColor(p)));
            }
            QVERIFY2(strongest >= 3.0, qPrintable(u"%1: %2"_s.arg(side).arg(strongest)));
        }
    }
};

LUMIO_TEST_MAIN(TestKeyboardFocus)

} // namespace KeyboardFocusTests
#include "TestKeyboardFocus.moc"
