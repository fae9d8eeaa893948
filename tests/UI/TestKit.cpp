/*
 * Qt Test suite that drives the kit's widgets through real events (clicks, key presses, wheel
 * turns, enter and leave events, accessibility actions) and checks their pixels, geometry, focus
 * and emitted signals. Each slot builds its own widgets, shows them, waits through the Test
 * helpers for the window to be exposed or active, then acts and verifies. Slots that switch to the
 * dark look switch back to light before returning, so later slots start from the light look. The
 * toast slots use a FakeClock and tick the presenter's countdown by hand, so time moves only when
 * the test moves it. Three anonymous helpers build a toast, fake a hover and click outside a
 * popup.
 */
#include <cmath>

#include <QSignalSpy>
#include <QTest>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextLayout>
#include <QTemporaryDir>
#include <QLabel>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "Support/ColorContrast.h"
#include "Support/FakeClock.h"
#include "Support/TestMain.h"
#include "Theme/ThumbnailLoader.h"
#include "UI/Kit/ThumbnailView.h"
#include "UI/Kit/ContentWarningNotice.h"
#include "UI/Kit/FloatingToastPanel.h"
#include "UI/Kit/GlassDayCalendar.h"
#include "UI/Kit/GlassDayPicker.h"
#include "UI/Kit/GlassSelect.h"
#include "UI/Kit/GlassSwitch.h"
#include "UI/Kit/GlassTile.h"
#include "UI/Kit/GlassTimeField.h"
#include "UI/Appearance.h"
#include "UI/Kit/GlassDateField.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/KitMenu.h"
#include "UI/Kit/KitPopup.h"
#include "UI/Kit/MonthTileGrid.h"
#include "UI/Kit/Pill.h"
#include "UI/Kit/PlainButton.h"
#include "UI/Kit/QuestionSheet.h"
#include "UI/Kit/SoftButton.h"
#include "UI/Kit/ToastPresenter.h"
#include "UI/Kit/ToastView.h"
#include "UI/Kit/WindowTranslucency.h"

using namespace Lumio;
using namespace Lumio::Kit;
using namespace Qt::StringLiterals;

namespace KitTests {

namespace {

// Builds a success toast whose duration is in seconds, judging by the countdown slots below: with
// 1.0 and 250 ms per tick, four unpaused ticks bring it to zero.
AppToast toastFor(double duration, const QString &title = QStringLiteral("Tercatat"))
{
    AppToast toast;
    toast.kind = AppToast::Kind::success;
    toast.title = title;
    toast.message = QStringLiteral("3 aktivitas dicatat ke log.");
    toast.duration = duration;
    return toast;
}

// Sends the enter or leave event straight to the widget, without moving any real pointer;
// sendEvent delivers it at once, so the hover state has changed by the time this returns.
void hover(QWidget *widget, bool inside)
{
    if (inside) {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(widget, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(widget, &leave);
    }
}

// A popup closes on a press outside it, as a click elsewhere does.
void clickOutside(QWidget *popup)
{
    // The point (-20, -20) is in the popup's own coordinates, so it always lies left of and above
    // its rect, whatever the popup's size.
    QTest::mouseClick(popup, Qt::LeftButton, {}, QPoint(-20, -20));
}

} // namespace

// Each private slot is one test case; a slot ending in _data supplies the rows that QFETCH reads
// in the slot of the same name.
class TestKit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every focusable control of the kit shows the keyboard's focus with a
    // ring, in the light and the dark look; a click leaves no ring.
    void focusRingsShowInBothLooks_data()
    {
        // One row per control and look: eight controls times two looks gives sixteen rows, each
        // named like "select, dark".
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("dark");
        for (const bool dark : {false, true}) {
            for (const char *name : {"soft", "prominent", "destructive", "select", "dayPicker", "dateField", "switch", "plain"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QString::fromLatin1(name), dark ? u"dark"_s : u"light"_s)))
                    << QString::fromLatin1(name) << dark;
        }
    }
    void focusRingsShowInBothLooks()
    {
        QFETCH(QString, control);
        QFETCH(bool, dark);
        // Set before any widget is built so the grabs below are taken in the row's look; the end
        // of the slot resets it to light.
        applyAppearance(dark ? AppearanceMode::dark : AppearanceMode::light, false);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        // The line edit gives the focus somewhere to start, so that Tab moves it onto the control
        // with a keyboard reason and the ring has cause to show.
        auto *before = new QLineEdit(&window);
        layout->addWidget(before);
        QWidget *widget = nullptr;
        if (control == u"soft" || control == u"prominent" || control == u"destructive") {
            auto *button = new SoftButton(u"Terapkan Rename\u2026"_s, u"checkmark.circle"_s);
            button->setProminent(control == u"prominent");
            button->setDestructive(control == u"destructive");
            widget = button;
        } else if (control == u"select") {
            widget = new GlassSelect(std::nullopt, {{1, u"Satu"_s, std::nullopt}}, 1);
        } else if (control == u"dayPicker") {
            widget = new GlassDayPicker(QDate(2026, 3, 2), false);
        } else if (control == u"dateField") {
            widget = new GlassDateField(QDate(2026, 3, 2));
        } else if (control == u"switch") {
            widget = new GlassSwitch(QString(), nullptr, 54, 24);
        } else {
            widget = new PlainButton(u"Ukuran penuh"_s, u"arrow.up.left.and.arrow.down.right"_s, captionFont(),
                                     Theme::accentText());
        }
        layout->addWidget(widget, 0, Qt::AlignLeft);
        window.show();
        window.activateWindow();
        QVERIFY(Test::waitForWindowExposed(&window));
        // MouseFocusReason puts the focus on the line edit without treating it as keyboard
        // navigation.
        before->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(before->hasFocus());
        // Baseline image with the focus elsewhere; the ring is measured as the change from this.
        const QImage unfocused = widget->grab().toImage();
        // A click gives no focus at all.
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(widget->width() / 2, widget->height() / 2));
        // The select, day picker and date field may open a popup on a click; closing it returns
        // the keyboard to the window before Tab is pressed.
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        QVERIFY(!widget->hasFocus());
        QTest::keyClick(before, Qt::Key_Tab);
        QTRY_VERIFY(widget->hasFocus());
        const QImage focused = widget->grab().toImage();
        QCOMPARE(focused.size(), unfocused.size());
        // The ring: pixels turned toward the accent blue.
        int ring = 0;
        for (int y = 0; y < focused.height(); ++y) {
            for (int x = 0; x < focused.width(); ++x) {
                const QColor was = unfocused.pixelColor(x, y);
                const QColor now = focused.pixelColor(x, y);
                // A pixel counts as ring when its blue-minus-red rose by more than 40, e.g. was
                // (200,200,200), difference 0, now (80,140,250), difference 170.
                if (now.blue() - now.red() > was.blue() - was.red() + 40)
                    ++ring;
            }
        }
        // Needs more than 60 such pixels, so a few changed pixels of antialiasing do not pass; the
        // count is printed on failure.
        QVERIFY2(ring > 60, qPrintable(QString::number(ring)));
        applyAppearance(AppearanceMode::light, false);
    }

    // A popover stays inside the screen however close to its edge the
    // control is, its arrow still pointing at the control; without room
    // below it opens above.
    void popupsStayOnScreen()
    {
        // The available geometry excludes panels and docks, so the popup must fit inside what
        // windows may use.
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget window(nullptr, Qt::FramelessWindowHint);
        auto *anchor = new QPushButton(u"Task"_s, &window);
        anchor->setGeometry(0, 0, 60, 30);
        window.resize(60, 30);
        // The window sits 70 px from the right edge, so a 420-wide popup centred on the 60-wide
        // anchor would run past the right edge unless it is moved in.
        window.move(area.right() - 70, area.top() + 40);
        window.show();
        QVERIFY(Test::waitForWindowExposed(&window));
        auto *popup = new KitPopup(anchor);
        popup->resize(420, 300);
        popup->openBelow(anchor);
        QVERIFY(area.contains(popup->frameGeometry()));
        QVERIFY(!popup->opensAbove());
        // The arrow tip is mapped to global coordinates and must stay within 2 px of the anchor's
        // centre and no higher than its bottom, even after the body was shifted.
        const QPoint tip = popup->mapToGlobal(popup->arrowTip().toPoint());
        QVERIFY(std::abs(tip.x() - anchor->mapToGlobal(anchor->rect().center()).x()) <= 2);
        QVERIFY(tip.y() >= anchor->mapToGlobal(QPoint(0, anchor->height())).y());
        popup->close();

        // Now only 50 px above the bottom, so a 300-tall popup has no room below and must open
        // above.
        window.move(area.left() + 10, area.bottom() - 50);
        // The move is applied asynchronously by the platform, so the test waits until the position
        // has settled.
        QTRY_COMPARE(window.pos(), QPoint(area.left() + 10, area.bottom() - 50));
        popup = new KitPopup(anchor);
        popup->resize(300, 300);
        popup->openBelow(anchor);
        QVERIFY(area.contains(popup->frameGeometry()));
        QVERIFY(popup->opensAbove());
        // Opened above, the whole frame ends above the anchor's top edge.
        QVERIFY(popup->frameGeometry().bottom() < anchor->mapToGlobal(QPoint(0, 0)).y());
        popup->close();
    }

    void menuIsPickedByKeyboard()
    {
        QWidget window;
        auto *anchor = new QPushButton(u"Maret 2026"_s, &window);
        window.show();
        QVERIFY(Test::waitForWindowExposed(&window));
        QStringList picked;
        auto *menu = new KitMenu(anchor);
        // Each action captures its own month by value and the shared list by reference; the list
        // outlives the menu within this slot.
        for (const QString &month : {u"April 2026"_s, u"Maret 2026"_s, u"Februari 2026"_s})
            menu->addItem(month, std::nullopt, [&picked, month]() { picked.append(month); });
        menu->openBelow(anchor);
        QTRY_VERIFY(menu->isVisible());
        // The expected pick shows that the first Down lands on the first row and the second Down
        // on the second.
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
        QCOMPARE(picked, QStringList{u"Maret 2026"_s});
        // Picking an item also closes the menu, so no popup is left active.
        QTRY_VERIFY(!QApplication::activePopupWidget());
    }

    // March 2026 starts on a Sunday: six places stand empty before the 1st.
    // Each weekday's name starts where the glass of its column's tiles
    // starts, and a click on a tile answers its day.
    void monthSheetLinesUpAndAnswersClicks()
    {
        QList<int> filled;
        // The fill callback runs once per day with that day's tile; recording the days proves the
        // count of calls.
        Kit::MonthTileGrid grid(72, [&filled](Kit::GlassTile *, QVBoxLayout *, int day) { filled.append(day); });
        grid.resize(700, 600);
        grid.showMonth(2026, 3);
        grid.show();
        QVERIFY(Test::waitForWindowExposed(&grid));
        QCOMPARE(filled.size(), 31);
        // Six blanks precede the 1st, which puts the 1st in the last of the seven columns.
        QCOMPARE(grid.leadingBlanks(), 6);
        const QList<QLabel *> weekdays = grid.findChildren<QLabel *>(QStringLiteral("weekday"));
        QCOMPARE(weekdays.size(), 7);
        for (const int day : {1, 2, 7, 31}) {
            Kit::GlassTile *tile = grid.tile(day);
            QVERIFY(tile);
            // Column = (leadingBlanks + day - 1) % 7: with 6 blanks, day 1 → 6, day 2 → 0, day 7 →
            // 5, day 31 → 36 % 7 = 1.
            const QLabel *weekday = weekdays.at((grid.leadingBlanks() + day - 1) % 7);
            const int textLeft = weekday->x() + weekday->contentsRect().left();
            // The label's text starts at the label's x plus its contents margin; the glass starts
            // at the tile's x plus tileRect's left, rounded to whole pixels.
            QCOMPARE(textLeft, tile->x() + qRound(tile->tileRect().left()));
            // The tile is at least the requested 72 plus GlassTile::room on both sides.
            QVERIFY(tile->height() >= 72 + 2 * Kit::GlassTile::room);
        }
        QSignalSpy clicked(&grid, &Kit::MonthTileGrid::dayClicked);
        QTest::mouseClick(grid.tile(14), Qt::LeftButton);
        QCOMPARE(clicked.size(), 1);
        // The first argument of the first emission carries the day number.
        QCOMPARE(clicked.first().first().toInt(), 14);
        // Showing another month rebuilds the tiles: this one has 28 days and also starts after six
        // blanks.
        grid.showMonth(2026, 2);
        QCOMPARE(grid.tiles().size(), 28);
        QCOMPARE(grid.leadingBlanks(), 6);
    }

    // Tab reaches the month sheet as one stop, on the chosen day; the
    // arrows move the ring a day or a week, never off the month, and Space
    // or Return answers the ringed day as a click does.
    void monthSheetByKeyboard_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("day");
        // With no keys, the ring stays on the selected day, 10.
        QTest::newRow("on the chosen day") << QList<int>{} << 10;
        QTest::newRow("a day on") << QList<int>{Qt::Key_Right} << 11;
        QTest::newRow("a day back") << QList<int>{Qt::Key_Left} << 9;
        QTest::newRow("a week on") << QList<int>{Qt::Key_Down} << 17;
        // Up from 10 reaches 3; a second Up would reach -4, so the ring stays on 3.
        QTest::newRow("not before the 1st") << QList<int>{Qt::Key_Up, Qt::Key_Up} << 3;
        // Down from 10 gives 17, 24, 31; a fourth would give 38, so the ring stays on 31.
        QTest::newRow("not past the last") << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down} << 31;
        // End jumps to 31, Left moves to 30, Home returns to 1.
        QTest::newRow("first and last") << QList<int>{Qt::Key_End, Qt::Key_Left, Qt::Key_Home} << 1;
    }
    void monthSheetByKeyboard()
    {
        QFETCH(QList<int>, keys);
        QFETCH(int, day);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *before = new QLineEdit(&window);
        layout->addWidget(before);
        auto *grid = new Kit::MonthTileGrid(40, {}, &window);
        layout->addWidget(grid);
        grid->showMonth(2026, 3);
        // The selected tile decides where the ring lands when Tab enters the sheet.
        grid->tile(10)->setSelected(true);
        window.resize(600, 500);
        window.show();
        window.activateWindow();
        // Key events need an active window, so this waits for activation rather than mere
        // exposure.
        QVERIFY(Test::waitForWindowActive(&window));
        before->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(before->hasFocus());
        QTest::keyClick(before, Qt::Key_Tab);
        QTRY_VERIFY(grid->hasFocus());
        for (const int key : keys)
            QTest::keyClick(grid, Qt::Key(key));
        QCOMPARE(grid->currentDay(), day);
        QList<int> ringed;
        // tiles() is iterated as a map keyed by day number, so ringed collects day numbers.
        for (auto it = grid->tiles().cbegin(); it != grid->tiles().cend(); ++it) {
            if (it.value()->hasFocusRing())
                ringed.append(it.key());
        }
        // Exactly one tile carries the ring, and it is the current day.
        QCOMPARE(ringed, QList<int>{day});
        QSignalSpy clicked(grid, &Kit::MonthTileGrid::dayClicked);
        // Space and Return each emit dayClicked once with the ringed day, as a mouse click would.
        QTest::keyClick(grid, Qt::Key_Space);
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(clicked.size(), 2);
        QCOMPARE(clicked.at(0).first().toInt(), day);
        QCOMPARE(clicked.at(1).first().toInt(), day);
    }

    // The ring goes on from the day clicked and leaves with the keyboard.
    void monthSheetRingFollowsTheKeyboard()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *before = new QLineEdit(&window);
        layout->addWidget(before);
        auto *grid = new Kit::MonthTileGrid(40, {}, &window);
        layout->addWidget(grid);
        grid->showMonth(2026, 3);
        window.resize(600, 500);
        window.show();
        window.activateWindow();
        QVERIFY(Test::waitForWindowActive(&window));
        // A click answers the day but leaves the keyboard where it was.
        QTest::mouseClick(grid->tile(20), Qt::LeftButton);
        QVERIFY(!grid->hasFocus());
        QVERIFY(!grid->tile(20)->hasFocusRing());
        before->setFocus(Qt::MouseFocusReason);
        // Tab after the click lands on the clicked day, not on the first of the month.
        QTest::keyClick(before, Qt::Key_Tab);
        QTRY_VERIFY(grid->hasFocus());
        QVERIFY(grid->tile(20)->hasFocusRing());
        // A new month keeps the ringed day where it has it.
        grid->showMonth(2026, 2);
        QVERIFY(grid->tile(20)->hasFocusRing());
        // Backtab takes the focus back to the line edit, and no tile may keep a ring.
        QTest::keyClick(grid, Qt::Key_Backtab);
        QTRY_VERIFY(before->hasFocus());
        for (const Kit::GlassTile *tile : grid->tiles())
            QVERIFY(!tile->hasFocusRing());
    }

    // A disabled switch is drawn off whatever it holds; enabled again it
    // shows its value.
    void disabledSwitchIsDrawnOff()
    {
        GlassSwitch toggle;
        toggle.setChecked(true);
        toggle.show();
        QVERIFY(Test::waitForWindowExposed(&toggle));
        // The knob rests 2 px inside the track: at left + 2 when off, and its right edge at right
        // - 2 when on.
        const double offLeft = toggle.trackRect().left() + 2;
        const double onRight = toggle.trackRect().right() - 2;
        // QTRY because the knob slides to its place over time after setChecked.
        QTRY_COMPARE(toggle.knobRect().right(), onRight);
        const QImage on = toggle.grab().toImage();
        toggle.setEnabled(false);
        // No wait here: disabling puts the knob at the off end at once, while the value stays
        // checked.
        QCOMPARE(toggle.knobRect().left(), offLeft);
        QVERIFY(toggle.isChecked());
        // A value set while disabled stays unshown too.
        toggle.setChecked(false);
        toggle.setChecked(true);
        QCOMPARE(toggle.knobRect().left(), offLeft);
        // The track is the grey one of a switch turned off.
        GlassSwitch off;
        off.setEnabled(false);
        off.resize(toggle.size());
        // A fresh disabled, unchecked switch of the same size must be drawn pixel for pixel the
        // same.
        QCOMPARE(toggle.grab().toImage(), off.grab().toImage());
        toggle.setEnabled(true);
        // Re-enabled, the knob is back at the on end at once and the image equals the one grabbed
        // before disabling.
        QCOMPARE(toggle.knobRect().right(), onRight);
        QCOMPARE(toggle.grab().toImage(), on);
    }

    // The time field steps the hour or the minute by the arrows and the
    // wheel, wrapping round the day, and takes typed digits.
    void timeFieldByKeyboardAndWheel()
    {
        GlassTimeField field;
        field.setTime(QTime(8, 0));
        field.show();
        field.activateWindow();
        QVERIFY(Test::waitForWindowActive(&field));
        // The shown text uses a dot between two-digit hours and minutes.
        QCOMPARE(field.text(), u"08.00"_s);
        field.setFocus(Qt::TabFocusReason);
        field.setCurrentSection(QDateTimeEdit::HourSection);
        QTest::keyClick(&field, Qt::Key_Up);
        QCOMPARE(field.time(), QTime(9, 0));
        field.setCurrentSection(QDateTimeEdit::MinuteSection);
        QTest::keyClick(&field, Qt::Key_Down);
        // The minute steps down from 00 to 59 without taking an hour off: 9:00 becomes 9:59, not
        // 8:59.
        QCOMPARE(field.time(), QTime(9, 59));
        QTest::keyClick(&field, Qt::Key_Up);
        QCOMPARE(field.time(), QTime(9, 0));

        const QPointF middle = QRectF(field.rect()).center();
        // An angle delta of 120 is one notch of a standard wheel; it steps the current section,
        // the minute, by one: 9:00 → 9:01.
        QWheelEvent up(middle, field.mapToGlobal(middle), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
        QApplication::sendEvent(&field, &up);
        QCOMPARE(field.time(), QTime(9, 1));

        field.setTime(QTime(23, 30));
        field.setCurrentSection(QDateTimeEdit::HourSection);
        QTest::keyClick(&field, Qt::Key_Up);
        // The hour wraps round the day: 23:30 up one hour gives 0:30.
        QCOMPARE(field.time(), QTime(0, 30));

        // Selecting a section makes the typed digits replace it, so "07" then "45" gives 7:45.
        field.setSelectedSection(QDateTimeEdit::HourSection);
        QTest::keyClicks(&field, u"07"_s);
        field.setSelectedSection(QDateTimeEdit::MinuteSection);
        QTest::keyClicks(&field, u"45"_s);
        QCOMPARE(field.time(), QTime(7, 45));
    }

    // Disabled, the time still reads on dark glass: the editor writes it in
    // the kit's secondary colour, not the platform's faint grey.
    void disabledTimeFieldReadsInTheDark()
    {
        applyAppearance(AppearanceMode::dark, false);
        GlassTimeField field;
        field.setTime(QTime(8, 0));
        field.setEnabled(false);
        // The colour checked is the one the inner line edit uses for disabled text.
        const QColor written = field.findChild<QLineEdit *>()->palette().color(QPalette::Disabled, QPalette::Text);
        QCOMPARE(written, field.textColor());
        const QColor window = field.palette().color(QPalette::Window);
        // Blends a colour over the window by its alpha, e.g. red 1.0 at alpha 0.6 over a window
        // red of 0.1 gives 0.6 + 0.04 = 0.64.
        const auto over = [&window](const QColor &c) {
            const double a = c.alphaF();
            return QColor::fromRgbF(float(c.redF() * a + window.redF() * (1 - a)),
                                    float(c.greenF() * a + window.greenF() * (1 - a)),
                                    float(c.blueF() * a + window.blueF() * (1 - a)));
        };
        // The blended text must reach at least 4.5:1 contrast against the window; the colour's
        // name is printed on failure.
        QVERIFY2(Test::contrast(over(written), window) >= 4.5, qPrintable(written.name()));
        applyAppearance(AppearanceMode::light, false);
    }

    void switchFlipsOnClicksOnly()
    {
        GlassSwitch toggle;
        toggle.show();
        QVERIFY(Test::waitForWindowExposed(&toggle));
        QSignalSpy toggled(&toggle, &QAbstractButton::toggled);
        // The centre of the track, rounded to whole pixels, is the base for every press below.
        const QPoint middle = toggle.trackRect().center().toPoint();

        QTest::mouseClick(&toggle, Qt::LeftButton, {}, middle);
        QVERIFY(toggle.isChecked());

        // Press, drag across the track, release inside: the knob showed the
        // press, the value stays.
        QTest::mousePress(&toggle, Qt::LeftButton, {}, middle - QPoint(8, 0));
        QVERIFY(toggle.isPressedLook());
        // A move event with the left button held, sent directly, stands in for a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(middle + QPoint(10, 0)), toggle.mapToGlobal(QPointF(middle)),
                         Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(&toggle, &move);
        QTest::mouseRelease(&toggle, Qt::LeftButton, {}, middle + QPoint(10, 0));
        QVERIFY(toggle.isChecked());
        QVERIFY(!toggle.isPressedLook());
        // One toggle so far, from the first click, shows that the drag emitted nothing.
        QCOMPARE(toggled.size(), 1);

        // The accessible element is "Sakelar" with its value; its press
        // action flips it.
        QAccessibleInterface *element = QAccessible::queryAccessibleInterface(&toggle);
        QVERIFY(element);
        QCOMPARE(element->text(QAccessible::Name), QStringLiteral("Sakelar"));
        QCOMPARE(element->text(QAccessible::Value), QStringLiteral("Aktif"));
        QVERIFY(element->actionInterface());
        // The accessible press action flips the value as a click does and emits toggled a second
        // time.
        element->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(!toggle.isChecked());
        QCOMPARE(element->text(QAccessible::Value), QStringLiteral("Mati"));
        QCOMPARE(toggled.size(), 2);
        // Already off at rest, the knob has no slide to run, so it is checked without waiting.
        QCOMPARE(toggle.knobRect().left(), toggle.trackRect().left() + 2); // no slide: already at rest
    }

    void selectPicksOnceAndCloses()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        const QList<GlassSelect::Option> options{{QStringLiteral("a"), QStringLiteral("Alfa"), std::nullopt},
                                                 {QStringLiteral("b"), QStringLiteral("Beta"), std::nullopt},
                                                 {QStringLiteral("c"), QStringLiteral("Gama"), std::nullopt}};
        // The selection "x" matches none of the options, so the title falls back to a dash.
        auto *select = new GlassSelect(std::nullopt, options, QStringLiteral("x"), 120);
        layout->addWidget(select);
        window.show();
        QVERIFY(Test::waitForWindowExposed(&window));
        QCOMPARE(select->title(), QStringLiteral("—"));
        // The control is the glass width plus the focus ring's room on both sides: 120 + 2 *
        // focusRoom.
        QCOMPARE(select->width(), 120 + 2 * focusRoom); // the glass is 120 wide; the rest is the focus ring's
        QSignalSpy picked(select, &GlassSelect::picked);

        QTest::mouseClick(select, Qt::LeftButton);
        QTRY_VERIFY(select->isOpen());
        // The popup may be wider than the control: at least 230 against a 120-wide glass.
        QVERIFY(select->popup()->width() >= 230);
        // Dismissing by a click outside emits no pick and keeps the old selection.
        clickOutside(select->popup());
        QTRY_VERIFY(!select->isOpen());
        QCOMPARE(picked.size(), 0);
        QCOMPARE(select->selection(), QVariant(QStringLiteral("x")));

        QTest::mouseClick(select, Qt::LeftButton);
        QTRY_VERIFY(select->isOpen());
        // One button per option, so the popup holds exactly three.
        const auto rows = select->popup()->findChildren<QAbstractButton *>();
        QCOMPARE(rows.size(), 3);
        // The second row carries the value "b"; one click emits one pick and closes the popup.
        QTest::mouseClick(rows.at(1), Qt::LeftButton);
        QCOMPARE(picked.size(), 1);
        QCOMPARE(picked.at(0).at(0), QVariant(QStringLiteral("b")));
        QTRY_VERIFY(!select->isOpen());
        QCOMPARE(select->title(), QStringLiteral("Beta"));
    }

    void dayPickerPicksOnceAndCloses()
    {
        GlassDayPicker picker(QDate(2025, 9, 10));
        picker.show();
        QVERIFY(Test::waitForWindowExposed(&picker));
        QCOMPARE(picker.label(), QStringLiteral("Tgl 10"));
        QSignalSpy picked(&picker, &GlassDayPicker::picked);

        QTest::mouseClick(&picker, Qt::LeftButton);
        QTRY_VERIFY(picker.isOpen());
        // The calendar sits inside a popup window, so the outside click goes to that window.
        clickOutside(picker.calendar()->window());
        QTRY_VERIFY(!picker.isOpen());
        QCOMPARE(picked.size(), 0);

        QTest::mouseClick(&picker, Qt::LeftButton);
        QTRY_VERIFY(picker.isOpen());
        GlassDayCalendar *calendar = picker.calendar();
        // Each day cell is 36 by 36 px.
        QCOMPARE(calendar->dayRect(1).size(), QSize(36, 36));
        // A click in a cell's corner misses the round button.
        QTest::mouseClick(calendar, Qt::LeftButton, {}, calendar->dayRect(6).topLeft() + QPoint(1, 1));
        QCOMPARE(picked.size(), 0);
        QTest::mouseClick(calendar, Qt::LeftButton, {}, calendar->dayRect(6).center());
        QCOMPARE(picked.size(), 1);
        // picked carries the day of the month as an int.
        QCOMPARE(picked.at(0).at(0).toInt(), 6);
        QTRY_VERIFY(!picker.isOpen());
    }

    // A pill's text (with its icon, when it has one) stands in the middle
    // of the capsule, at its own width and when a layout widens it.
    void pillCentresItsText_data()
    {
        // Tells a missing icon (nullopt) apart from an icon given with an empty name.
        QTest::addColumn<bool>("given"); // whether an icon name is given at all
        QTest::addColumn<QString>("icon");
        QTest::addColumn<int>("extra");
        QTest::newRow("no icon") << false << QString() << 0;
        QTest::newRow("no icon, widened") << false << QString() << 40;
        QTest::newRow("empty icon name") << true << QString() << 0;
        QTest::newRow("icon, widened") << true << u"pencil"_s << 40;
    }
    void pillCentresItsText()
    {
        QFETCH(bool, given);
        QFETCH(QString, icon);
        QFETCH(int, extra);
        const QString text = u"Perlu rename"_s;
        Pill pill(text, given ? std::optional(icon) : std::nullopt, QColor(Qt::darkYellow));
        pill.resize(pill.sizeHint() + QSize(extra, 0));
        const QRectF shown = pill.textRect();
        // An icon takes the text height plus 6 px; an empty name is treated as no icon and takes
        // no room.
        const double iconRoom = icon.isEmpty() ? 0 : shown.height() + 6;
        const double left = shown.left() - iconRoom;
        const double right = pill.width() - shown.right();
        // The left margin is measured from where the icon starts, so the icon and text together
        // are centred within 1 px.
        QVERIFY2(std::abs(left - right) <= 1, qPrintable(u"%1 left, %2 right"_s.arg(left).arg(right)));
        QVERIFY(std::abs(shown.center().y() - pill.height() / 2.0) <= 0.5);
        // No room is kept for an icon that is not drawn.
        const double advance = QFontMetricsF(calloutFont(QFont::DemiBold)).horizontalAdvance(text);
        // Width hint = ceil(advance + icon room) + 24, e.g. an advance of 80.3 with no icon gives
        // 81 + 24 = 105.
        QCOMPARE(pill.sizeHint().width(), qCeil(advance + iconRoom) + 24);
    }

    void hoveringEitherCardPausesTheOneCountdown()
    {
        // Time comes only from this clock, so the countdown moves only when tick advances it.
        Test::FakeClock clock;
        QWidget host;
        host.resize(1240, 760);
        host.show();
        QVERIFY(Test::waitForWindowExposed(&host));
        // The user is in another window: the panel shows the notice too.
        QWidget elsewhere;
        elsewhere.show();
        elsewhere.activateWindow();
        QTRY_VERIFY(elsewhere.isActiveWindow());
        // With true the presenter builds a floating panel; closeButtonAsksToClear passes false and
        // finds none.
        ToastPresenter presenter(clock, &host, true);
        QSignalSpy closed(&presenter, &ToastPresenter::closeRequested);
        // Each tick moves the clock 250 ms, then lets the countdown read it.
        const auto tick = [&]() {
            clock.set(clock.now().addMSecs(250));
            presenter.countdown().tick();
        };

        presenter.show(toastFor(1.0));
        ToastView *overlay = presenter.overlayCard();
        ToastView *floating = presenter.panel()->card();
        QVERIFY(overlay && floating);
        QCOMPARE(overlay->surfaceRect().width(), 400.0);
        // The surface's top-left is 26 px from the host's right edge and 22 px from its top: 1240
        // - 26 - 400 = 814.
        QCOMPARE(overlay->geometry().topLeft() + overlay->surfaceRect().topLeft().toPoint(),
                 QPoint(1240 - 26 - 400, 22));

        tick(); // 0.75 left
        hover(floating, true);
        // Eight ticks, two seconds, while the floating copy is hovered.
        for (int i = 0; i < 8; ++i)
            tick();
        // The overlay is entered before the floating copy is left, so the pause never lapses
        // between them.
        hover(overlay, true);
        hover(floating, false);
        for (int i = 0; i < 8; ++i)
            tick();
        QCOMPARE(closed.size(), 0); // paused while either copy was hovered
        hover(overlay, false);
        tick();
        // Two unpaused ticks bring 0.75 down to 0.25, so nothing closes yet; the third reaches
        // zero and asks to close.
        tick();
        QCOMPARE(closed.size(), 0);
        tick();
        QCOMPARE(closed.size(), 1);

        // The same toast again changes nothing; a new one starts afresh.
        const AppToast next = toastFor(0.5, QStringLiteral("Berikutnya"));
        presenter.show(next);
        QCOMPARE(presenter.overlayCard()->toast().title, QStringLiteral("Berikutnya"));
        QCOMPARE(presenter.panel()->card()->toast().title, QStringLiteral("Berikutnya"));
        // Showing the same toast again must not restart it: one tick leaves 0.25 of its 0.5 and
        // nothing closes.
        presenter.show(next);
        tick();
        QCOMPARE(closed.size(), 1);
        // Clearing removes the overlay and hides the panel; later ticks emit nothing.
        presenter.show(std::nullopt);
        QVERIFY(!presenter.overlayCard());
        QVERIFY(!presenter.panel()->isVisible());
        tick();
        tick();
        QCOMPARE(closed.size(), 1);

        // A zero duration emits closeRequested inside show itself, without any tick.
        presenter.show(toastFor(0)); // no time at all: closes at once
        QCOMPARE(closed.size(), 2);
    }

    // The panel is for a notice the window cannot show: while the window
    // is the active one the user sees only its own copy.
    void panelShowsOnlyWhileTheWindowIsInactive()
    {
        Test::FakeClock clock;
        QWidget host;
        host.resize(1240, 760);
        host.show();
        host.activateWindow();
        // The host is active, so only the overlay copy should be seen.
        QTRY_VERIFY(host.isActiveWindow());
        ToastPresenter presenter(clock, &host, true);
        presenter.show(toastFor(2.0));
        QVERIFY(presenter.overlayCard());
        // The panel may not exist yet, or exist hidden.
        QVERIFY(!presenter.panel() || !presenter.panel()->isVisible());
        // Tick, advance 250 ms, tick again, then record what is left.
        presenter.countdown().tick();
        clock.set(clock.now().addMSecs(250));
        presenter.countdown().tick();
        const double left = presenter.countdown().remaining();

        QWidget elsewhere;
        elsewhere.show();
        elsewhere.activateWindow();
        // Activating another window brings up the panel for the notice already showing.
        QTRY_VERIFY(presenter.panel() && presenter.panel()->isVisible());
        QCOMPARE(presenter.panel()->card()->toast().title, QStringLiteral("Tercatat"));
        // The clock has not moved since, so an unchanged remaining time shows the countdown was
        // not restarted.
        QCOMPARE(presenter.countdown().remaining(), left); // the same notice, counting on
        QVERIFY(presenter.overlayCard());

        host.activateWindow();
        QTRY_VERIFY(!presenter.panel()->isVisible());
        QVERIFY(presenter.overlayCard());
        presenter.show(std::nullopt);
        elsewhere.activateWindow();
        // Gives the activation change time to arrive before checking that an empty presenter shows
        // no panel.
        QTest::qWait(50);
        QVERIFY(!presenter.panel()->isVisible()); // no notice, no panel
    }

    void closeButtonAsksToClear()
    {
        Test::FakeClock clock;
        QWidget host;
        // false: no floating panel is created, so only the overlay copy exists.
        ToastPresenter presenter(clock, &host, false);
        QSignalSpy closed(&presenter, &ToastPresenter::closeRequested);
        presenter.show(toastFor(5));
        QVERIFY(!presenter.panel());
        // The close button asks the presenter to clear, once per click.
        QTest::mouseClick(presenter.overlayCard()->closeButton(), Qt::LeftButton);
        QCOMPARE(closed.size(), 1);
    }

    void thumbnailsLoadWhenFirstPaintedAndDropLateResults()
    {
        QTemporaryDir dir;
        // Writes a solid 640×400 image into the temporary directory and returns its path.
        const auto picture = [&](const QString &name, const QColor &color) {
            QImage image(640, 400, QImage::Format_RGB32);
            image.fill(color);
            const QString path = dir.filePath(name);
            image.save(path);
            return path;
        };
        const QString first = picture(QStringLiteral("a.png"), Qt::red);
        const QString second = picture(QStringLiteral("b.png"), Qt::blue);
        ThumbnailLoader loader(1);
        QWidget window;
        auto *view = new ThumbnailView(loader, QSize(160, 100), &window);
        view->setFile(first, QStringLiteral("a"));
        // Setting the file alone starts no load; the load waits for the first paint.
        QCOMPARE(loader.loadsStarted(), 0); // nothing before it is painted

        window.show();
        QVERIFY(Test::waitForWindowExposed(&window));
        // The paint after showing starts the first load.
        QTRY_COMPARE(loader.loadsStarted(), 1);
        // Switching files before the first load finishes makes its result arrive late.
        view->setFile(second, QStringLiteral("b")); // the first result now arrives late
        QTRY_VERIFY(view->hasImage());
        QTRY_COMPARE(loader.pending(), 0);
        // Two loads started, and the view shows blue, so the red result that came late was
        // dropped.
        QCOMPARE(loader.loadsStarted(), 2);
        // The centre of the 160×100 view shows the second picture's colour.
        QCOMPARE(view->grab().toImage().pixelColor(80, 50), QColor(Qt::blue));

        // Back to the first file: it comes from the cache.
        view->setFile(first, QStringLiteral("a"));
        // repaint paints at once, so a load would start here if the image were not cached.
        view->repaint();
        QVERIFY(view->hasImage());
        QCOMPARE(loader.loadsStarted(), 2);

        // A missing file keeps the placeholder and is asked for again next time.
        view->setFile(dir.filePath(QStringLiteral("gone.png")), QStringLiteral("gone"));
        view->repaint();
        QTRY_COMPARE(loader.pending(), 0);
        QVERIFY(!view->hasImage());
        view->setFile(first, QStringLiteral("a"));
        view->setFile(dir.filePath(QStringLiteral("gone.png")), QStringLiteral("gone"));
        view->repaint();
        // Loads: 1 first, 2 second, 3 missing, 4 missing again; the first file's return came from
        // the cache. The failure was not kept, so the missing file is asked for again.
        QCOMPARE(loader.loadsStarted(), 4);
    }

    void warningNoticeOffersTheSuggestedName_data()
    {
        QTest::addColumn<std::optional<QString>>("suggestion");
        QTest::addColumn<bool>("withAction");
        QTest::addColumn<int>("buttons");
        QTest::newRow("suggestion and action") << std::optional<QString>(QStringLiteral("Rapat 2")) << true << 1;
        QTest::newRow("no action (evidence card)") << std::optional<QString>(QStringLiteral("Rapat 2")) << false << 0;
        // A suggestion without an action, or an action without a suggestion, offers no button.
        QTest::newRow("no suggestion") << std::optional<QString>() << true << 0;
    }
    void warningNoticeOffersTheSuggestedName()
    {
        QFETCH(std::optional<QString>, suggestion);
        QFETCH(bool, withAction);
        QFETCH(int, buttons);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *notice = new ContentWarningNotice;
        layout->addWidget(notice);
        window.show();
        QVERIFY(Test::waitForWindowExposed(&window));
        // With no warnings the notice hides and takes no space in the layout.
        notice->setWarnings({});
        QVERIFY(notice->isHidden()); // nothing to warn about takes no space

        QStringList used;
        // Two warnings, one per row: sensitive data of kind phone, and a duplicate name with the
        // row's suggestion.
        const QList<ScreenshotContentWarning> warnings{
            ScreenshotContentWarning(ScreenshotContentWarning::SensitiveData{{SensitiveDataKind::phone}}),
            ScreenshotContentWarning(ScreenshotContentWarning::DuplicateName{QStringLiteral("09-09_Rapat.png"), suggestion})};
        // The action stays empty unless the row asks for one.
        ContentWarningNotice::UseName action;
        if (withAction)
            action = [&used](const QString &name) { used.append(name); };
        notice->setWarnings(warnings, action);
        QVERIFY(notice->isVisible());
        QCOMPARE(notice->rowCount(), 2);
        QVERIFY(notice->width() <= 520);
        const auto offered = notice->findChildren<QAbstractButton *>();
        // Only when both a suggestion and an action are present is a button offered.
        QCOMPARE(offered.size(), buttons);
        if (buttons == 1) {
            QTest::mouseClick(offered.constFirst(), Qt::LeftButton);
            // The button passes the suggested name to the action.
            QCOMPARE(used, QStringList{*suggestion});
        }
        // The title line for a duplicate-name warning is a fixed text.
        QCOMPARE(ContentWarningNotice::titleLine(warnings.at(1)),
                 QStringLiteral("Nama aktivitas sudah dipakai di bulan ini"));
    }

    void windowsStayOpaqueWithoutACompositor()
    {
        QWidget window;
        QVERIFY(!WindowTranslucency::isAvailable()); // the offscreen platform composes nothing
        // Even asked for translucency, the window stays opaque: no translucent attribute, and its
        // background auto-filled.
        WindowTranslucency::apply(&window, true);
        QVERIFY(!window.testAttribute(Qt::WA_TranslucentBackground));
        QVERIFY(window.autoFillBackground());
        window.show();
        // Switching translucency off after showing keeps the background auto-filled.
        WindowTranslucency::apply(&window, false);
        QVERIFY(window.autoFillBackground());
    }

    void panelLeavesTheFocusWhereItWas()
    {
        Test::FakeClock clock;
        QWidget window;
        auto *field = new QLineEdit(&window);
        window.show();
        window.activateWindow();
        QVERIFY(Test::waitForWindowActive(&window));
        field->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), field);

        // No host window: only the floating panel is used.
        ToastPresenter presenter(clock, nullptr, true);
        presenter.show(toastFor(5));
        FloatingToastPanel *panel = presenter.panel();
        QVERIFY(panel->isVisible());
        // The panel refuses the focus and shows without activating, so the user's typing is not
        // interrupted.
        QVERIFY(panel->windowFlags() & Qt::WindowDoesNotAcceptFocus);
        QVERIFY(panel->testAttribute(Qt::WA_ShowWithoutActivating));
        // Lets any activation from showing the panel arrive before focus and activation are
        // checked.
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::activeWindow(), &window);
        QCOMPARE(QApplication::focusWidget(), field);
        // The panel is a fixed 448 px wide.
        QCOMPARE(panel->width(), 448);
    }

    // The kit's question in place of a message box: Return gives the main
    // answer, Escape none, and a destructive answer ends the sheet accepted.
    void questionSheetAnswersByKey_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("result");
        // Return and Enter both choose the default answer, and a destructive answer ends the sheet
        // accepted.
        QTest::newRow("Return") << int(Qt::Key_Return) << u"Pindahkan ke Trash"_s << int(QDialog::Accepted);
        QTest::newRow("Enter") << int(Qt::Key_Enter) << u"Pindahkan ke Trash"_s << int(QDialog::Accepted);
        // Escape rejects with no chosen answer, which the comparison reads as an empty text.
        QTest::newRow("Escape") << int(Qt::Key_Escape) << QString() << int(QDialog::Rejected);
    }
    void questionSheetAnswersByKey()
    {
        QFETCH(int, key);
        QFETCH(QString, chosen);
        QFETCH(int, result);
        QWidget window;
        window.resize(800, 600);
        window.show();
        QVERIFY(Test::waitForWindowExposed(&window));
        QuestionSheet sheet(u"Pindahkan screenshot ke Trash?"_s, u"03-02_Rapat.png"_s, u"trash"_s, &window);
        sheet.addAnswer(u"Batal"_s, QuestionSheet::Role::reject);
        // addAnswer returns the answer it made, and that answer becomes the default for Return and
        // Enter.
        sheet.setDefaultAnswer(sheet.addAnswer(u"Pindahkan ke Trash"_s, QuestionSheet::Role::destructive));
        QSignalSpy finished(&sheet, &QDialog::finished);
        // QDialog::open does not block, so the test can go on to send keys.
        sheet.open();
        QVERIFY(Test::waitForWindowExposed(&sheet));
        QTest::keyClick(&sheet, Qt::Key(key));
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(sheet.result(), result);
        QCOMPARE(sheet.chosenAnswer() ? sheet.chosenAnswer()->text() : QString(), chosen);
    }

    // A long title and a path without spaces wrap inside the sheet: every
    // line shows whole, none runs past its edge.
    void questionSheetWrapsLongTexts()
    {
        // A long title, and a path with no spaces to break at.
        const QString title = u"Konfirmasi rename satu screenshot yang tanggalnya belum dipastikan?"_s;
        const QString path = u"/home/rina/.local/share/id.lumio.duradu/Kalender/Langganan/"
                             "Kalender-Kantor-Bersama-Tim-Literasi-Digital.ics"_s;
        QuestionSheet sheet(title, u"Tambahkan berkas ke "_s + path, u"calendar"_s);
        sheet.setDefaultAnswer(sheet.addAnswer(u"Oke"_s, QuestionSheet::Role::accept));
        sheet.show();
        QVERIFY(Test::waitForWindowExposed(&sheet));
        QCOMPARE(sheet.title(), title);
        QCOMPARE(sheet.message(), u"Tambahkan berkas ke "_s + path);
        // Both labels are found by their object names and checked the same way.
        for (const char *name : {"questionTitle", "questionMessage"}) {
            const auto *label = sheet.findChild<QLabel *>(QString::fromLatin1(name));
            QVERIFY(label);
            QVERIFY(label->geometry().right() < sheet.width());
            // Wrapped to more than one line, and given the height of all of them.
            const int line = label->fontMetrics().lineSpacing();
            // A height for its width above one line's spacing shows that the text wrapped.
            QVERIFY2(label->heightForWidth(label->width()) > line, name);
            QVERIFY2(label->height() >= label->heightForWidth(label->width()), name);
            // No line wider than the label.
            QTextLayout layout(label->text(), label->font());
            QTextOption option;
            option.setWrapMode(QTextOption::WordWrap);
            layout.setTextOption(option);
            layout.beginLayout();
            for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine()) {
                row.setLineWidth(label->contentsRect().width());
                QVERIFY2(row.naturalTextWidth() <= label->contentsRect().width(), name);
            }
            layout.endLayout();
        }
        // The sheet is at least as tall as its layout needs at its width, so no label is cut off.
        QVERIFY(sheet.height() >= sheet.layout()->totalHeightForWidth(sheet.width()));
    }
};

LUMIO_TEST_MAIN(TestKit)

} // namespace KitTests
#include "TestKit.moc"
