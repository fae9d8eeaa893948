/*
 * Whole-window tests for the root view, the sidebar and every page it switches between, the menus,
 * the settings window, drag-and-drop import and startup alerts. Each test builds a ModelHarness,
 * shows a RootView, MainWindow or SidebarView, and drives it through QTest keys and clicks, events
 * sent directly, and model calls. It then checks focus order, geometry, or pixels from grab()
 * measured with Test::contrast. Helpers show a view and wait for its model to start, show one page
 * in a chosen appearance, and build data rows for each page in both looks. The appearance is
 * process-wide, so tests that switch it put it back to light before their last check.
 */
#include <cmath>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QRegularExpression>
#include <QTest>

#include "Core/AppModel.h"
#include "Core/AppSettings.h"
#include "Core/ModelHarness.h"
#include "Support/ColorContrast.h"
#include "Support/TestMain.h"
#include "UI/Appearance.h"
#include "UI/Attendance/AttendanceCard.h"
#include "UI/Attendance/AttendancePage.h"
#include "UI/Attendance/AttendanceSettingsCard.h"
#include "UI/Calendar/CalendarAgendaGrid.h"
#include "UI/Calendar/CalendarPage.h"
#include "UI/Kit/AmbientBackground.h"
#include "UI/Kit/ColumnLayout.h"
#include "UI/Kit/GlassSwitch.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/MonthTileGrid.h"
#include "UI/Kit/PageHeader.h"
#include "UI/Dashboard/SidebarView.h"
#include "UI/MainWindow.h"
#include "UI/Dashboard/EvidenceCard.h"
#include "UI/Dashboard/EvidenceSection.h"
#include "UI/Kit/Pill.h"
#include "UI/Kit/QuestionSheet.h"
#include "UI/Kit/SoftButton.h"
#include "UI/RootView.h"
#include "UI/Settings/IntegrationCards.h"
#include "UI/Settings/SettingsPage.h"
#include "UI/Settings/SettingsWindow.h"
#include "UI/Settings/StepperControl.h"
#include <QFileDialog>

using namespace Lumio;
using namespace Lumio::Test;

namespace RootViewTests {

namespace {

// Shows the view at the window's size and waits until its model has started
// and gone idle.
bool showAndStart(RootView &view, ModelHarness &h)
{
    // 1240 by 760 is the window size the pages are laid out for. The returned bool lets callers
    // fail with QVERIFY if the model never becomes idle.
    view.resize(1240, 760);
    view.show();
    return Test::waitFor([&]() { return h.model().isStarted() && h.isIdle(); });
}

// A started window showing one page in the look asked for.
struct ShownPage
{
    // The harness is declared before the view, so members are destroyed in reverse order and the
    // view, which holds the harness's model, goes first.
    ModelHarness h;
    std::unique_ptr<RootView> view;

    bool show(AppPage page, bool dark)
    {
        // The appearance is applied before anything is built, so every widget starts in the chosen
        // look. Callers must reset it to light themselves, because it outlives this object.
        applyAppearance(dark ? AppearanceMode::dark : AppearanceMode::light, false);
        h.build();
        view = std::make_unique<RootView>(h.model());
        if (!showAndStart(*view, h))
            return false;
        h.model().setPage(page);
        // True only once a page exists and is visible. Callers therefore read view->page() without
        // a null check.
        return Test::waitFor([this]() { return view->page() && view->page()->isVisible(); });
    }
};

// A row for each page, in the light look and again in the dark one.
void pageRows(std::initializer_list<std::pair<const char *, AppPage>> pages)
{
    QTest::addColumn<AppPage>("page");
    QTest::addColumn<bool>("dark");
    // Light rows come first, then the same pages again with " dark" added to their tags, so each
    // tag names both the page and the look.
    for (const bool dark : {false, true}) {
        for (const auto &[name, page] : pages) {
            const QByteArray tag = dark ? QByteArray(name) + " dark" : QByteArray(name);
            QTest::newRow(tag.constData()) << page << dark;
        }
    }
}

} // namespace

class TestRootView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A symbol the kit cannot draw leaves an empty place on a page.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("no symbol named"))); }

    // A long master folder keeps its beginning and its end around an
    // ellipsis in three lines at most; a short one is shown whole.
    void sidebarShortensTheMasterFolderInTheMiddle_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("lines");
        // With no folder chosen, the sidebar shows a placeholder on one line.
        QTest::newRow("none chosen") << QString() << QStringLiteral("Belum dipilih") << 1;
        QTest::newRow("short") << QStringLiteral("/home/budi/2026") << QStringLiteral("/home/budi/2026") << 1;
        const QString deep = QStringLiteral("/home/budi/Dokumen/Laporan Kinerja Pegawai Negeri Sipil/Bukti Kerja "
                                            "Harian Tim Komunikasi dan Hubungan Masyarakat/Arsip Tahunan "
                                            "Direktorat Jenderal Informasi dan Komunikasi Publik/2026");
        // An empty expected text means the shape of the shown text is checked instead of exact
        // text.
        QTest::newRow("long") << deep << QString() << 3;
        // The same path with every space removed must still end up on three lines, so wrapping
        // cannot depend on word breaks.
        QTest::newRow("long without blanks") << QString(deep).remove(u' ') << QString() << 3;
    }
    void sidebarShortensTheMasterFolderInTheMiddle()
    {
        QFETCH(QString, path);
        QFETCH(QString, shown);
        QFETCH(int, lines);
        ModelHarness h;
        // An empty path stands for no folder at all and is passed as std::nullopt.
        h.settings().setMasterDirectoryPath(path.isEmpty() ? std::nullopt : std::optional(path));
        h.build();
        SidebarView sidebar(h.model());
        sidebar.resize(sidebar.width(), 760);
        sidebar.show();
        QVERIFY(Test::waitForWindowExposed(&sidebar));
        const QString text = sidebar.shownFolderPath();
        QCOMPARE(sidebar.folderPathLines(), lines);
        if (!shown.isEmpty()) {
            QCOMPARE(text, shown);
            return;
        }
        // The text is split at the horizontal ellipsis character (U+2026): what comes before it
        // must begin the path, and what comes after it must end the path.
        const qsizetype cut = text.indexOf(QChar(0x2026));
        QVERIFY2(cut > 0, qPrintable(text));
        QVERIFY(path.startsWith(text.left(cut)));
        QVERIFY(path.endsWith(text.mid(cut + 1)));
        QVERIFY(text.endsWith(QStringLiteral("/2026")));
        // The head must hold at least 10 characters. The tail, counted with the ellipsis, must
        // exceed 10, so at least 10 characters remain after it. For example, with the cut at 10,
        // the text must be at least 22 characters long.
        QVERIFY(cut >= 10 && text.size() - cut > 10); // both ends keep some words
    }

    void masterFolderCardSelectsTheSettingsPage()
    {
        ModelHarness h;
        h.build();
        SidebarView sidebar(h.model());
        sidebar.show();
        QVERIFY(Test::waitForWindowExposed(&sidebar));
        QVERIFY(sidebar.rowFor(AppPage::dashboard)->isChecked());
        // The click is placed 20 pixels into the card, inside its area rather than on an edge.
        QTest::mouseClick(sidebar.folderCard(), Qt::LeftButton, {}, QPoint(20, 20));
        // The model's page changes at once, and the sidebar's checked row follows the model.
        QCOMPARE(h.model().page(), AppPage::settings);
        QVERIFY(sidebar.rowFor(AppPage::settings)->isChecked());
        QVERIFY(!sidebar.rowFor(AppPage::dashboard)->isChecked());
        // The selected row pressed again stays selected.
        QTest::mouseClick(sidebar.rowFor(AppPage::settings), Qt::LeftButton);
        QVERIFY(sidebar.rowFor(AppPage::settings)->isChecked());
    }

    // The focus ring follows the keyboard only, so at most one row looks
    // chosen: a row focused without the keyboard draws none; after Tab, a
    // page chosen by mouse, or a page left while it held the keyboard,
    // brings the keyboard to the row of the page shown.
    void sidebarRingFollowsTheFocus()
    {
        ModelHarness h;
        h.build();
        RootView view(h.model());
        view.resize(1240, 760);
        view.show();
        view.activateWindow();
        QVERIFY(Test::waitForWindowActive(&view));
        SidebarView *sidebar = view.sidebar();
        // Counts a row as marked when it is checked or draws the focus ring. The list must hold
        // one page at a time.
        const auto marked = [sidebar]() {
            QList<AppPage> pages;
            for (const AppPage page : {AppPage::dashboard, AppPage::rename, AppPage::calendar, AppPage::attendance,
                                       AppPage::settings}) {
                QAbstractButton *row = sidebar->rowFor(page);
                if (row->isChecked() || Kit::showsFocus(row))
                    pages.append(page);
            }
            return pages;
        };
        QAbstractButton *dashboard = sidebar->rowFor(AppPage::dashboard);
        QAbstractButton *rename = sidebar->rowFor(AppPage::rename);
        // Clearing WA_KeyboardFocusChange makes the next focus change count as not coming from the
        // keyboard.
        view.setAttribute(Qt::WA_KeyboardFocusChange, false);
        rename->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(rename->hasFocus());
        const QImage focusedQuietly = rename->grab().toImage();
        rename->clearFocus();
        // Equal images before and after clearing focus prove that a row focused without the
        // keyboard draws no ring.
        QCOMPARE(rename->grab().toImage(), focusedQuietly);

        dashboard->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(dashboard, Qt::Key_Tab);
        QTRY_VERIFY(rename->hasFocus());
        QTest::keyClick(rename, Qt::Key_Backtab);
        QTRY_VERIFY(dashboard->hasFocus());
        // After Tab and Shift+Tab the dashboard row holds the keyboard and shows the ring. It is
        // also the checked row, so only one page is marked.
        QVERIFY(Kit::showsFocus(dashboard));
        QCOMPARE(marked(), QList<AppPage>{AppPage::dashboard});

        QTest::mouseClick(sidebar->rowFor(AppPage::calendar), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<CalendarPage *>(view.page()));
        // After a mouse click only the calendar row is marked: the keyboard's ring left the
        // dashboard row along with the selection.
        QCOMPARE(marked(), QList<AppPage>{AppPage::calendar});

        // The keyboard in the page, the page left by a click on a row.
        auto *grid = view.page()->findChild<Kit::MonthTileGrid *>();
        QVERIFY(grid);
        grid->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(grid->hasFocus());
        QTest::mouseClick(sidebar->rowFor(AppPage::attendance), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<AttendancePage *>(view.page()));
        QCOMPARE(marked(), QList<AppPage>{AppPage::attendance});
        // The keyboard was in the page's grid when the row was clicked, so the keyboard moves to
        // the row of the new page.
        QVERIFY(sidebar->rowFor(AppPage::attendance)->hasFocus());
    }

    // A focused sidebar row opens its page on Return and Enter, as on Space.
    void sidebarRowOpensByKey_data()
    {
        // Keys are stored as int and cast back to Qt::Key when pressed.
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void sidebarRowOpensByKey()
    {
        QFETCH(int, key);
        ModelHarness h;
        h.build();
        RootView view(h.model());
        QVERIFY(showAndStart(view, h));
        view.activateWindow();
        QVERIFY(Test::waitForWindowActive(&view));
        QAbstractButton *row = view.sidebar()->rowFor(AppPage::calendar);
        row->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(row->hasFocus());
        QTest::keyClick(row, Qt::Key(key));
        // Pressing the key alone switches the model's page, and the view then builds the calendar
        // page.
        QTRY_COMPARE(h.model().page(), AppPage::calendar);
        QTRY_VERIFY(qobject_cast<CalendarPage *>(view.page()));
    }

    // Tab goes through the dashboard as it reads: from the sidebar to the
    // header (the month button, then rescan), then section by section down
    // the page, the evidence last, however late each part was built.
    void dashboardTabFollowsReadingOrder()
    {
        ModelHarness h;
        h.build();
        RootView view(h.model());
        QVERIFY(showAndStart(view, h));
        h.model().importItems({h.writeShot(h.sources(), QStringLiteral("Screenshot 2026-03-10 at 09.15.00.png"), 1)});
        QTRY_VERIFY(h.isIdle() && !h.model().records().isEmpty());
        // The header is built again (a changed profile), after the rest.
        h.model().settings().setProfileName(QStringLiteral("Rina Ayu"));
        auto *evidence = view.page()->findChild<EvidenceSection *>();
        // The evidence card for the imported record must exist before the tab chain is walked,
        // since it is expected to be the last stop.
        QTRY_VERIFY(evidence->cardFor(h.model().records().constFirst().id));
        // Exactly one visible period menu means the rebuilt header has replaced the old one.
        QTRY_VERIFY(view.page()->findChildren<QWidget *>(QStringLiteral("periodMenu")).size() == 1
                    && view.page()->findChild<QWidget *>(QStringLiteral("periodMenu"))->isVisible());
        view.activateWindow();
        QVERIFY(Test::waitForWindowActive(&view));

        auto *scroll = view.page()->findChild<QScrollArea *>();
        QWidget *content = scroll->widget();
        // Walks up from a widget to its ancestor that is a direct child of the scroll content, and
        // returns that ancestor's index in the content's layout. Returns -1 when the widget is not
        // under the content.
        const auto sectionOf = [content](QWidget *widget) {
            while (widget && widget->parentWidget() != content)
                widget = widget->parentWidget();
            return widget ? content->layout()->indexOf(widget) : -1;
        };
        // The settings row is the last sidebar row, so the first Tab from it enters the page.
        QAbstractButton *last = view.sidebar()->rowFor(AppPage::settings);
        last->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(last->hasFocus());
        QList<QWidget *> stops;
        // The walk stops at the first stop outside the page, at a repeated stop, or when nothing
        // has focus. The cap of 120 presses bounds a chain that never ends.
        for (int i = 0; i < 120; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *now = QApplication::focusWidget();
            // Because the walk stops at a repeat, each stop is recorded once, in tab order.
            if (!now || !content->isAncestorOf(now) || stops.contains(now))
                break;
            stops.append(now);
        }
        QVERIFY(stops.size() > 6);
        QCOMPARE(stops.at(0)->objectName(), QStringLiteral("periodMenu"));
        QCOMPARE(stops.at(1)->objectName(), QStringLiteral("rescanButton"));
        int section = 0;
        for (QWidget *stop : std::as_const(stops)) {
            const int at = sectionOf(stop);
            // Section indexes may repeat but never decrease: Tab never jumps back up the page.
            QVERIFY2(at >= section, qPrintable(stop->objectName() + u' ' + QString::number(at)));
            section = at;
        }
        // The last stop lies in the evidence section, so the evidence closes the chain.
        QCOMPARE(section, content->layout()->indexOf(evidence));
        // Back again with Shift+Tab, the same way.
        stops.constLast()->setFocus(Qt::TabFocusReason);
        for (qsizetype i = stops.size() - 2; i >= 0; --i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            // Shift+Tab must revisit every stop in exactly reverse order.
            QCOMPARE(QApplication::focusWidget(), stops.at(i));
        }
    }

    // Arrow keys move within a group of buttons and stop at its ends: from
    // "Sudah Clock-in" not into the day tiles, from a sidebar row not into
    // the page. Tab moves on to the next group.
    void arrowsStayInTheirGroup()
    {
        ModelHarness h;
        h.build();
        RootView view(h.model());
        QVERIFY(showAndStart(view, h));
        view.activateWindow();
        QVERIFY(Test::waitForWindowActive(&view));
        QAbstractButton *mark = nullptr;
        // The dashboard's attendance buttons may appear late, so the first one is polled for.
        QTRY_VERIFY((mark = view.page()->findChild<QAbstractButton *>(QStringLiteral("markAttendance"))) != nullptr);
        auto *open = view.page()->findChild<QAbstractButton *>(QStringLiteral("openAttendancePage"));
        auto *live = view.page()->findChild<QAbstractButton *>(QStringLiteral("liveAttendance"));
        QVERIFY(open && live);
        const auto press = [](int key, int times) {
            for (int i = 0; i < times; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        };
        QWidget *group = mark->parentWidget();
        mark->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(mark->hasFocus());
        QList<QWidget *> visited;
        for (int i = 0; i < 8; ++i) {
            // Down and Right alternate (Down when i is even), eight presses in all. After each
            // press the focus must still be a child of the same group.
            press(i % 2 ? Qt::Key_Right : Qt::Key_Down, 1);
            QCOMPARE(QApplication::focusWidget()->parentWidget(), group);
            if (!visited.contains(QApplication::focusWidget()))
                visited.append(QApplication::focusWidget());
        }
        // The walk must have reached the "open" button, so arrows do move within the group.
        QVERIFY(visited.contains(open));
        QWidget *end = QApplication::focusWidget();
        press(Qt::Key_Left, 8);
        // Eight Left presses end on the live button and stay there, so it is the group's first
        // button and Left stops at it.
        QCOMPARE(QApplication::focusWidget(), live);
        press(Qt::Key_Up, 3);
        // Up stops at the same end as Left.
        QCOMPARE(QApplication::focusWidget(), live);
        // Tab leaves the group at its end.
        end->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Tab, 1);
        // From the last button the group reached, Tab moves focus out of the group.
        QVERIFY(QApplication::focusWidget()->parentWidget() != group);

        QAbstractButton *dashboard = view.sidebar()->rowFor(AppPage::dashboard);
        dashboard->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(dashboard->hasFocus());
        press(Qt::Key_Down, 1);
        QCOMPARE(QApplication::focusWidget(), view.sidebar()->rowFor(AppPage::rename));
        press(Qt::Key_Down, 10);
        // Ten Down presses end on the settings row, the last row, instead of entering the page.
        QCOMPARE(QApplication::focusWidget(), view.sidebar()->rowFor(AppPage::settings));
        press(Qt::Key_Up, 10);
        QCOMPARE(QApplication::focusWidget(), dashboard);
        // Arrow keys move focus between rows without changing the model's page.
        QCOMPARE(h.model().page(), AppPage::dashboard);
    }

    // The "Rename" count stands out from its row, selected (on the accent
    // highlight) or not, in both appearances.
    void renameCountReadsOnItsRow_data()
    {
        QTest::addColumn<AppearanceMode>("mode");
        QTest::addColumn<bool>("selected");
        QTest::newRow("light, selected") << AppearanceMode::light << true;
        QTest::newRow("light") << AppearanceMode::light << false;
        QTest::newRow("dark, selected") << AppearanceMode::dark << true;
        QTest::newRow("dark") << AppearanceMode::dark << false;
    }
    void renameCountReadsOnItsRow()
    {
        QFETCH(AppearanceMode, mode);
        QFETCH(bool, selected);
        ModelHarness h;
        h.build();
        h.model().setPage(selected ? AppPage::rename : AppPage::dashboard);
        SidebarView sidebar(h.model());
        // The palette for the chosen mode is set on the sidebar alone, so its rows draw in that
        // look.
        sidebar.setPalette(paletteFor(mode, QPalette()));
        sidebar.show();
        QVERIFY(Test::waitForWindowExposed(&sidebar));
        QCOMPARE(sidebar.badgeText(), QStringLiteral("0"));
        // Only the rename row's area is grabbed, so pixel positions below are relative to that
        // row.
        const QImage row = sidebar.grab(sidebar.rowFor(AppPage::rename)->geometry()).toImage();
        // The row's own fill, between the title and the count.
        const QColor fill = row.pixelColor(row.width() - 50, row.height() / 2);
        // The count's strongest pixel against that fill.
        double best = 1;
        // Every pixel in the rightmost 24 columns is compared with the fill. The highest contrast
        // stands for the count's ink. best starts at 1, the ratio of a color against itself.
        for (int x = row.width() - 24; x < row.width(); ++x) {
            for (int y = 0; y < row.height(); ++y)
                best = qMax(best, contrast(row.pixelColor(x, y), fill));
        }
        QVERIFY2(best >= 3.0, qPrintable(QStringLiteral("contrast %1 on %2").arg(best).arg(fill.name())));
        // The title reads on the highlight just as well.
        if (selected)
            QVERIFY(contrast(Qt::white, fill) >= 3.0);
    }

    void fileMenuHoldsImportAndRescan()
    {
        ModelHarness h;
        h.build();
        MainWindow window(h.model());
        QList<QAction *> actions = window.menuBar()->actions().at(0)->menu()->actions();
        // The first menu holds exactly these two actions: import (Ctrl+O) then rescan (Ctrl+R).
        QCOMPARE(actions.size(), 2);
        QCOMPARE(actions.at(0)->text(), QStringLiteral("Impor Screenshot…"));
        QCOMPARE(actions.at(0)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
        QCOMPARE(actions.at(1)->text(), QStringLiteral("Pindai Ulang Folder"));
        QCOMPARE(actions.at(1)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));

        // The screenshot is written straight into the month folder, so only a rescan can find it.
        h.writeShot(h.monthFolder(), QStringLiteral("tangan.png"), 1);
        actions.at(1)->trigger();
        QTRY_VERIFY(h.isIdle());
        // After the rescan goes idle, the model holds exactly one record, for that file.
        QCOMPARE(h.model().records().size(), 1);
    }

    // The sidebar's "Kalender" and "Absensi" open their pages; the attendance
    // page holds what the old attendance menu reached, so the menu is gone,
    // and its reminder settings are on the settings page. Reminders switched
    // on where no notification server can show them are flagged where the
    // switch and the reminder times show. The calendar page's chosen day
    // lasts as long as the page.
    void sidebarOpensTheCalendarAndAttendancePages()
    {
        ModelHarness h;
        h.build();
        MainWindow window(h.model());
        for (QAction *menu : window.menuBar()->actions())
            QVERIFY(menu->text() != QStringLiteral("&Absensi"));
        auto *root = window.findChild<RootView *>();
        QVERIFY(root);
        QTest::mouseClick(root->sidebar()->rowFor(AppPage::calendar), Qt::LeftButton);
        QCOMPARE(h.model().page(), AppPage::calendar);
        QTRY_VERIFY(qobject_cast<CalendarPage *>(root->page()));
        // Day 9 is clicked so the test can check later that the choice is dropped when the page is
        // left.
        qobject_cast<CalendarPage *>(root->page())->grid()->clickDay(9);
        QVERIFY(qobject_cast<CalendarPage *>(root->page())->selectedDay());
        QTest::mouseClick(root->sidebar()->rowFor(AppPage::attendance), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<AttendancePage *>(root->page()));
        // The attendance page shows no reminder settings card.
        QVERIFY(!root->page()->findChild<AttendanceSettingsCard *>());

        QTest::mouseClick(root->sidebar()->rowFor(AppPage::settings), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<SettingsPage *>(root->page()));
        AttendanceSettingsCard *reminders = qobject_cast<SettingsPage *>(root->page())->attendanceCard();
        QVERIFY(reminders);
        // With reminders off there is no warning.
        QCOMPARE(reminders->warning(), QString());
        reminders->reminderSwitch()->click();
        QTRY_VERIFY(h.settings().attendanceRemindersEnabled());
        // Reminders are on in the setting, and the card's warning now says they will not appear.
        QTRY_VERIFY(reminders->warning().contains(QStringLiteral("tidak akan muncul")));

        QTest::mouseClick(root->sidebar()->rowFor(AppPage::attendance), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<AttendancePage *>(root->page()));
        // The attendance page's today card repeats the same warning in its subtitle.
        QVERIFY(qobject_cast<AttendancePage *>(root->page())->todayCard()->subtitle().contains(
            QStringLiteral("tidak akan muncul")));

        // Back on the calendar page, no day is chosen any more.
        QTest::mouseClick(root->sidebar()->rowFor(AppPage::calendar), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<CalendarPage *>(root->page()));
        // The calendar page is built anew on return, so no day is selected.
        QVERIFY(!qobject_cast<CalendarPage *>(root->page())->selectedDay());
    }

    // In the smallest window, in the month with the longest name, every
    // page fits the window: nothing is cut off at its right edge, where its
    // column keeps the same margin as on the left, and no button is
    // squeezed below the width of its label.
    // Every page keeps the same column: its title does not move when the
    // user switches between pages.
    void everyPageKeepsOneColumn()
    {
        ModelHarness h;
        h.build();
        RootView view(h.model());
        QVERIFY(showAndStart(view, h));
        std::optional<QRect> first;
        for (const AppPage page : {AppPage::dashboard, AppPage::rename, AppPage::calendar, AppPage::attendance,
                                   AppPage::settings}) {
            h.model().setPage(page);
            QTRY_VERIFY(view.page() && view.page()->isVisible());
            // A short wait lets pending layout passes run before geometry is read.
            QTest::qWait(20);
            auto *header = view.page()->findChild<Kit::PageHeader *>();
            QVERIFY(header);
            auto *title = header->findChild<QWidget *>(QStringLiteral("pageTitle"));
            // The column runs from the title's top-left corner to the header's bottom-right
            // corner, in view coordinates. Its bottom is left out of the comparison.
            const QRect column(title->mapTo(&view, QPoint()), header->mapTo(&view, header->rect().bottomRight()));
            if (!first)
                first = column;
            QVERIFY2(column.left() == first->left() && column.top() == first->top() && column.right() == first->right(),
                     qPrintable(QStringLiteral("%1: %2,%3 to %4 / %5,%6 to %7").arg(appPageToString(page)).arg(column.left())
                                    .arg(column.top()).arg(column.right()).arg(first->left()).arg(first->top()).arg(first->right())));
        }
    }

    void everyPageFitsTheSmallestWindow_data()
    {
        QTest::addColumn<AppPage>("page");
        QTest::newRow("dashboard") << AppPage::dashboard;
        QTest::newRow("rename") << AppPage::rename;
        QTest::newRow("calendar") << AppPage::calendar;
        QTest::newRow("attendance") << AppPage::attendance;
    }
    void everyPageFitsTheSmallestWindow()
    {
        QFETCH(AppPage, page);
        ModelHarness h;
        // The clock and tribes are set before build() so the model starts in that month with that
        // profile.
        h.clock().set(QDateTime(QDate(2026, 9, 15), QTime(9, 0)));
        h.settings().setProfileTribes({QStringLiteral("RANVE"), QStringLiteral("BMC")});
        h.build();
        RootView view(h.model());
        QVERIFY(showAndStart(view, h));
        QCOMPARE(h.model().period(), ReportPeriod(2026, 9));
        h.model().setPage(page);
        QTRY_VERIFY(view.page() && view.page()->isVisible());
        // A wait lets layouts settle before widths are read.
        QTest::qWait(50);
        auto *scroll = view.page()->findChild<QScrollArea *>();
        QVERIFY(scroll);
        const int right = scroll->viewport()->width();
        QStringList faults;
        // The content is wider than the viewport only if something on the page is cut off at the
        // right.
        if (scroll->widget()->width() > right)
            faults << QStringLiteral("page %1 wide in %2").arg(scroll->widget()->width()).arg(right);
        // One column: each row's glass (its shadow aside) or text spans it
        // as the page header does.
        QLayout *column = scroll->widget()->layout();
        auto *pageHeader = view.page()->findChild<Kit::PageHeader *>();
        const QRect header(pageHeader->mapTo(scroll->widget(), QPoint()), pageHeader->size());
        for (int i = 0; i < column->count(); ++i) {
            // Layout items that are not widgets, and rows hidden within the content, are skipped.
            QWidget *row = column->itemAt(i)->widget();
            if (!row || !row->isVisibleTo(scroll->widget()))
                continue;
            // Kit::surfaceRoom gives the margins around each row's glass. With those removed, the
            // glass must line up with the header's left and right edges.
            const QRect glass = row->geometry().marginsRemoved(Kit::surfaceRoom(row));
            if (glass.left() != header.left() || glass.right() != header.right())
                faults << QStringLiteral("%1 %2 spans %3 to %4, the header %5 to %6")
                              .arg(QString::fromUtf8(row->metaObject()->className()), row->objectName())
                              .arg(glass.left())
                              .arg(glass.right())
                              .arg(header.left())
                              .arg(header.right());
        }
        for (QWidget *w : scroll->widget()->findChildren<QWidget *>()) {
            if (!w->isVisibleTo(scroll->widget()) || w->isWindow())
                continue;
            // Only kit buttons and pills are checked. Each must be at least as wide as its size
            // hint, since a narrower one cuts its label.
            if ((qobject_cast<Kit::SoftButton *>(w) || qobject_cast<Kit::Pill *>(w)) && w->width() < w->sizeHint().width()) {
                auto *button = qobject_cast<QAbstractButton *>(w);
                faults << QStringLiteral("squeezed: ") + (button ? button->text() : w->objectName());
            }
        }
        // Faults are gathered and checked once, so a failure lists every offending widget
        // together.
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u" | ")));
    }

    // Every page lies on the window's one background: beside its column
    // the window's ambient picture shows, in both looks.
    void everyPageShowsTheWindowsBackground_data()
    {
        pageRows({{"dashboard", AppPage::dashboard},
                  {"rename", AppPage::rename},
                  {"calendar", AppPage::calendar},
                  {"attendance", AppPage::attendance},
                  {"settings", AppPage::settings}});
    }
    void everyPageShowsTheWindowsBackground()
    {
        QFETCH(AppPage, page);
        QFETCH(bool, dark);
        ShownPage window;
        QVERIFY(window.show(page, dark));
        RootView &view = *window.view;
        // The window's background is painted off-screen at the view's size, with the same
        // appearance and the same glass mode the window uses.
        QImage ambient(view.size(), QImage::Format_RGB32);
        {
            QPainter painter(&ambient);
            Kit::AmbientBackground::paint(painter, QRectF(ambient.rect()), dark, Kit::glassMode() != GlassMode::solid);
        }
        const QImage shown = view.grab().toImage();
        // In the page's top and left margins, clear of header and cards.
        const QPoint spot = view.page()->mapTo(&view, QPoint(12, 12));
        const QColor expected = ambient.pixelColor(spot);
        const QColor seen = shown.pixelColor(spot);
        // The largest difference over the three channels. For example, a seen color of
        // (100,120,140) against an expected (102,118,141) gives 2 and passes.
        const int difference = std::max({std::abs(seen.red() - expected.red()), std::abs(seen.green() - expected.green()),
                                         std::abs(seen.blue() - expected.blue())});
        // The look is reset before the check, so a failing check cannot leave the dark look to
        // later tests.
        applyAppearance(AppearanceMode::light, false);
        QVERIFY2(difference <= 3, qPrintable(seen.name() + QStringLiteral(" where the window shows ") + expected.name()));
    }

    // Every page scrolls with the kit's bar in both looks: thin, without
    // step arrows, its handle readable against the glass behind it.
    void everyPageHasTheKitsScrollBar_data()
    {
        pageRows({{"dashboard", AppPage::dashboard},
                  {"calendar", AppPage::calendar},
                  {"attendance", AppPage::attendance},
                  {"settings", AppPage::settings}});
    }
    void everyPageHasTheKitsScrollBar()
    {
        QFETCH(AppPage, page);
        QFETCH(bool, dark);
        ShownPage window;
        QVERIFY(window.show(page, dark));
        RootView &view = *window.view;
        auto *scroll = view.page()->findChild<QScrollArea *>();
        QVERIFY(scroll);
        QScrollBar *bar = scroll->verticalScrollBar();
        // There must be content to scroll, or the bar's handle would not show its normal size.
        QTRY_VERIFY(bar->isVisible() && bar->maximum() > 0);
        // The option is filled the way the bar would fill it for itself, so the style reports the
        // same geometry it paints.
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = Qt::Vertical;
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.pageStep = bar->pageStep();
        option.sliderPosition = bar->sliderPosition();
        option.rect = bar->rect();
        QStyle *style = bar->style();
        for (const QStyle::SubControl arrow : {QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarSubLine})
            QVERIFY(style->subControlRect(QStyle::CC_ScrollBar, &option, arrow, bar).isEmpty());
        const QRect handle = style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
        const QImage shown = view.grab().toImage();
        // The screen is grabbed before the look is reset, and the checks run afterwards.
        applyAppearance(AppearanceMode::light, false);
        QVERIFY2(bar->width() <= 10, qPrintable(QString::number(bar->width())));
        // The handle must end at least 20 pixels above the bar's bottom, so the point 12 below it
        // still falls on the track.
        QVERIFY(!handle.isEmpty() && handle.bottom() < bar->height() - 20);
        const QPoint middle = bar->mapTo(&view, handle.center());
        const QPoint below = bar->mapTo(&view, QPoint(handle.center().x(), handle.bottom() + 12));
        // The handle's center is compared with the track just below it, and the two need a
        // contrast of at least 3.
        const double ratio = Test::contrast(shown.pixelColor(middle), shown.pixelColor(below));
        QVERIFY2(ratio >= 3.0, qPrintable(QStringLiteral("%1 on %2: %3:1").arg(shown.pixelColor(middle).name(),
                                                                              shown.pixelColor(below).name())
                                              .arg(ratio, 0, 'f', 2)));
    }

    // Tab reaches every control of a page and each shows it has the
    // keyboard with the kit's ring: no stop the user cannot see.
    void tabShowsWhereTheKeyboardIs_data()
    {
        QTest::addColumn<AppPage>("page");
        QTest::newRow("dashboard") << AppPage::dashboard;
        QTest::newRow("rename") << AppPage::rename;
        QTest::newRow("calendar") << AppPage::calendar;
        QTest::newRow("attendance") << AppPage::attendance;
    }
    void tabShowsWhereTheKeyboardIs()
    {
        QFETCH(AppPage, page);
        ModelHarness h;
        h.build();
        // Two screenshots give the pages cards and controls to tab through.
        h.datedShots({2, 3});
        RootView view(h.model());
        QVERIFY(showAndStart(view, h));
        h.model().setPage(page);
        QTRY_VERIFY(view.page() && view.page()->isVisible());
        QTest::qWait(100);
        view.activateWindow();
        QTRY_VERIFY(view.isActiveWindow());
        // Focus starts on the page itself. The first Tab moves it to the page's first control.
        view.page()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(&view, Qt::Key_Tab);
        QSet<QWidget *> seen;
        QStringList unseen;
        // The loop ends when focus returns to a widget already visited, after one full round of
        // the chain.
        for (QWidget *focused = QApplication::focusWidget(); focused && !seen.contains(focused);
             focused = QApplication::focusWidget()) {
            seen.insert(focused);
            const QImage shown = focused->grab().toImage();
            QTest::keyClick(focused, Qt::Key_Tab);
            // The same widget is grabbed with the keyboard and then without it. The ring is
            // whatever differs between the two grabs.
            const QImage left = focused->grab().toImage();
            // The ring: pixels turned toward the accent blue, or (on an
            // accent fill) to an ink that reads against what was there.
            int ring = 0;
            for (int y = 0; y < shown.height() && shown.size() == left.size(); ++y) {
                for (int x = 0; x < shown.width(); ++x) {
                    const QColor now = shown.pixelColor(x, y);
                    const QColor was = left.pixelColor(x, y);
                    // A pixel counts if its blue minus red rose by more than 40, or if it
                    // contrasts at least 3 with the color it had without the keyboard. For
                    // example, (40,100,230) over a former (200,200,200) gives 190 against 0, so it
                    // counts.
                    ring += now.blue() - now.red() > was.blue() - was.red() + 40 || Test::contrast(now, was) >= 3.0;
                }
            }
            // Fewer than 60 changed pixels, or grabs of different sizes, count as no visible ring.
            if (ring < 60) {
                auto *button = qobject_cast<QAbstractButton *>(focused);
                unseen << QString::fromUtf8(focused->metaObject()->className()) + u' ' + focused->objectName() + u' '
                        + (button ? button->text() : QString());
            }
        }
        // More than eight stops means the loop really walked the page, rather than stopping early.
        QVERIFY(seen.size() > 8);
        QVERIFY2(unseen.isEmpty(), qPrintable(unseen.join(u" | ")));
    }

    void droppedScreenshotsAreListedWithTheirText()
    {
        ModelHarness h;
        h.build();
        RootView view(h.model());
        QVERIFY(showAndStart(view, h));

        // The harness's recognizer returns this text for the file name, so the imported record's
        // OCR text is known in advance.
        h.recognizer().texts.insert(QStringLiteral("rapat.png"),
                                    QStringLiteral("Google Meet\nRapat koordinasi publikasi humas\nLeave call"));
        const QString path = h.writeShot(h.sources(), QStringLiteral("rapat.png"), 2);
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QWidget *page = view.page();
        // Drag events are sent straight to the page with sendEvent and handled synchronously, so
        // the import must already be running when the drop returns.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(page, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(page, &drop);
        QVERIFY(h.model().isImporting());

        // A second drop during the import is announced, not ignored.
        QCoreApplication::sendEvent(page, &enter);
        QCoreApplication::sendEvent(page, &drop);
        // The toast is checked at once, while the first import is still running.
        QVERIFY(h.model().toast());
        QCOMPARE(h.model().toast()->title, QStringLiteral("Impor masih berjalan"));
        QTRY_VERIFY(h.isIdle());
        // Only one record results: the second drop added nothing.
        QCOMPARE(h.model().records().size(), 1);

        const ActivityRecord record = h.model().records().constFirst();
        QVERIFY(record.ocrText && record.ocrText->contains(QStringLiteral("Rapat koordinasi publikasi humas")));
        QVERIFY(!record.recommendationCandidates.isEmpty());
        auto *section = view.findChild<EvidenceSection *>();
        QVERIFY(section);
        EvidenceCard *card = nullptr;
        QTRY_VERIFY((card = section->cardFor(record.id)) != nullptr);
        // The card's title shows the record's display title, which draws on the recognized text.
        QCOMPARE(card->findChild<QLabel *>(QStringLiteral("cardTitle"))->text(), record.displayTitle());
    }

    void settingsWindowChoosesTheMasterFolder()
    {
        ModelHarness h;
        h.build();
        MainWindow window(h.model());
        window.show();
        // The settings action is the first entry of the second menu.
        QAction *preferences = window.menuBar()->actions().at(1)->menu()->actions().at(0);
        QCOMPARE(preferences->text(), QStringLiteral("Pengaturan…"));
        preferences->trigger();
        auto *settings = window.findChild<SettingsWindow *>();
        QVERIFY(settings);
        QVERIFY(settings->isVisible());
        QCOMPARE(settings->size(), QSize(1100, 780));

        // The folder card's chooser opens over the settings window.
        settings->page()->folderCard()->chooseButton()->click();
        QFileDialog *chooser = nullptr;
        // The chooser is a child of the settings window, so it opens over that window.
        QTRY_VERIFY((chooser = settings->findChild<QFileDialog *>()) != nullptr);
        const QString other = h.root() + QStringLiteral("/2027");
        QVERIFY(QDir().mkpath(other));
        // The selection is delivered through the dialog's fileSelected signal, and the dialog is
        // then rejected. So the setting must change on the signal alone.
        Q_EMIT chooser->fileSelected(other);
        chooser->reject();
        QCOMPARE(h.model().settings().masterDirectoryPath(), std::optional<QString>(other));
        QTRY_COMPARE(settings->page()->folderCard()->shownFolder(), other);
        preferences->trigger();
        // Triggering the action again reuses the open settings window instead of adding a second
        // one.
        QCOMPARE(window.findChildren<SettingsWindow *>().size(), 1);

        // "Buka Kalender" switches the main window; the settings stay open.
        settings->page()->findChild<Kit::SoftButton *>(QStringLiteral("openCalendar"))->click();
        QCOMPARE(h.model().page(), AppPage::calendar);
        // The button changes only the main window's page, and the settings window stays visible.
        QVERIFY(settings->isVisible());
    }

    // The sidebar's settings entry shows the same page, and both pages
    // follow a change made in either at once.
    void sidebarAndWindowShowOneSettingsPage()
    {
        ModelHarness h;
        h.build();
        MainWindow window(h.model());
        window.resize(1240, 760);
        window.show();
        h.model().setPage(AppPage::settings);
        auto *root = window.findChild<RootView *>();
        QTRY_VERIFY(qobject_cast<SettingsPage *>(root->page()) != nullptr);
        auto *inWindow = qobject_cast<SettingsPage *>(root->page());
        // A real settings page is shown, not a placeholder label.
        QVERIFY(!window.findChild<QLabel *>(QStringLiteral("pagePlaceholder")));
        window.menuBar()->actions().at(1)->menu()->actions().at(0)->trigger();
        auto *settings = window.findChild<SettingsWindow *>();
        QVERIFY(settings);
        QTest::mouseClick(settings->page()->folderCard()->dailyTarget()->incrementButton(), Qt::LeftButton);
        // One click on the settings window's stepper raises the daily target to 4, and the page in
        // the main window shows the same value without a refresh.
        QCOMPARE(h.model().settings().dailyTarget(), qint64(4));
        QCOMPARE(inWindow->folderCard()->dailyTarget()->value(), qint64(4));
    }

    void activatedRecordIsRenamedToTheChosenName()
    {
        ModelHarness h;
        h.build();
        RootView view(h.model());
        QVERIFY(showAndStart(view, h));
        h.model().importItems(
            {h.writeShot(h.sources(), QStringLiteral("Screenshot 2026-03-10 at 09.15.00.png"), 1)});
        QTRY_VERIFY(h.isIdle());
        auto *section = view.findChild<EvidenceSection *>();
        EvidenceCard *card = nullptr;
        QTRY_VERIFY((card = section->cardFor(h.model().records().constFirst().id)) != nullptr);

        // The rename asks either for a date confirmation first or goes straight to the name
        // dialog, so both paths are handled.
        card->renameButton()->click();
        // An unconfirmed date is confirmed first.
        if (auto *box = view.findChild<Kit::QuestionSheet *>(QStringLiteral("dateConfirmation"))) {
            QTRY_VERIFY(box->isVisible());
            QTest::keyClick(box, Qt::Key_Return); // "Ya"
        }
        QInputDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = view.findChild<QInputDialog *>()) != nullptr);
        dialog->setTextValue(QStringLiteral("Rapat Koordinasi Humas"));
        // Accepting the dialog with this text renames the file, so only the name needs to be
        // checked after that.
        dialog->accept();

        QTRY_COMPARE(h.model().records().constFirst().renameStatus, RenameStatus::renamed);
        const ActivityRecord record = h.model().records().constFirst();
        // The new name ends with an underscore, the chosen title and .png, which keeps the date
        // prefix.
        QVERIFY2(record.currentFilename.endsWith(QStringLiteral("_Rapat Koordinasi Humas.png")),
                 qPrintable(record.currentFilename));
        // The record's URL points at a file that exists on disk.
        QVERIFY(QFileInfo::exists(record.currentFileURL.toLocalFile()));
    }

    void setAsideSettingsAreToldAfterAWaitingAlert_data()
    {
        QTest::addColumn<bool>("alertWaiting");
        QTest::addColumn<bool>("setAside"); // else unreadable and left in place
        QTest::newRow("nothing waiting") << false << true;
        QTest::newRow("records alert waiting") << true << true;
        QTest::newRow("unreadable, nothing waiting") << false << false;
        QTest::newRow("unreadable, records alert waiting") << true << false;
    }
    void setAsideSettingsAreToldAfterAWaitingAlert()
    {
        QFETCH(bool, alertWaiting);
        QFETCH(bool, setAside);
        ModelHarness h;
        h.build();
        RootView view(h.model());
        const AppAlert waiting = AppAlert::make(QStringLiteral("Gagal memuat data"), QStringLiteral("Rusak."));
        // The waiting alert is queued before the view is shown.
        if (alertWaiting)
            h.model().setAlert(waiting);
        const QString copy = setAside ? h.root() + QStringLiteral("/id.lumio.duradu.corrupt-2026-03-10T01-00-00Z.json")
                                      : h.root() + QStringLiteral("/id.lumio.duradu.json");
        // The settings notice is also announced before the view is shown, so in rows with a
        // waiting alert both are pending at startup.
        if (setAside)
            h.model().announceSetAsideSettings(copy);
        else
            h.model().announceUnreadableSettings(
                copy, QStringLiteral("“id.lumio.duradu.json” adalah tautan ke /mnt/x, yang tidak ada."));
        QVERIFY(showAndStart(view, h));

        Kit::QuestionSheet *box = nullptr;
        if (alertWaiting) {
            // The waiting alert comes first, and the settings notice appears only after it is
            // dismissed.
            QTRY_VERIFY((box = view.findChild<Kit::QuestionSheet *>(QStringLiteral("alert"))) != nullptr);
            QCOMPARE(box->title(), waiting.title);
            QCOMPARE(box->message(), waiting.message);
            QTRY_VERIFY(box->isVisible());
            QTest::keyClick(box, Qt::Key_Return); // "Oke"
        }
        QTRY_VERIFY((box = view.findChild<Kit::QuestionSheet *>(QStringLiteral("alert"))) != nullptr && box->isVisible()
                    && box->title() == QStringLiteral("Pengaturan tidak dapat dibaca"));
        // The message names the path of the copy or file concerned.
        QVERIFY2(box->message().contains(copy), qPrintable(box->message()));
        QTest::keyClick(box, Qt::Key_Escape);
        // Esc dismisses the notice and clears the model's alert.
        QTRY_VERIFY(!h.model().alert());
        // Told once.
        h.model().setAlert(AppAlert::make(QStringLiteral("Impor selesai"), QStringLiteral("1 screenshot.")));
        // Another alert set and cleared leaves no alert behind, so the settings notice is not
        // queued again.
        h.model().setAlert(std::nullopt);
        QVERIFY(!h.model().alert());
    }
};

LUMIO_TEST_MAIN(TestRootView)

} // namespace RootViewTests
#include "TestRootView.moc"
