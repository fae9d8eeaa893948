#include <QSignalSpy>
#include <QTest>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>

#include "Support/FakeClock.h"
#include "UI/Kit/FloatingToastPanel.h"
#include "UI/Kit/GlassDayCalendar.h"
#include "UI/Kit/GlassDayPicker.h"
#include "UI/Kit/GlassSelect.h"
#include "UI/Kit/GlassSwitch.h"
#include "UI/Kit/ToastPresenter.h"
#include "UI/Kit/ToastView.h"

using namespace Lumio;
using namespace Lumio::Kit;

namespace {

AppToast toastFor(double duration, const QString &title = QStringLiteral("Tercatat"))
{
    AppToast toast;
    toast.kind = AppToast::Kind::success;
    toast.title = title;
    toast.message = QStringLiteral("3 aktivitas dicatat ke log.");
    toast.duration = duration;
    return toast;
}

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
    QTest::mouseClick(popup, Qt::LeftButton, {}, QPoint(-20, -20));
}

} // namespace

class TestKit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void switchFlipsOnClicksOnly()
    {
        GlassSwitch toggle;
        toggle.show();
        QVERIFY(QTest::qWaitForWindowExposed(&toggle));
        QSignalSpy toggled(&toggle, &QAbstractButton::toggled);
        const QPoint middle = toggle.trackRect().center().toPoint();

        QTest::mouseClick(&toggle, Qt::LeftButton, {}, middle);
        QVERIFY(toggle.isChecked());

        // Press, drag across the track, release inside: the knob showed the
        // press, the value stays.
        QTest::mousePress(&toggle, Qt::LeftButton, {}, middle - QPoint(8, 0));
        QVERIFY(toggle.isPressedLook());
        QMouseEvent move(QEvent::MouseMove, QPointF(middle + QPoint(10, 0)), toggle.mapToGlobal(QPointF(middle)),
                         Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(&toggle, &move);
        QTest::mouseRelease(&toggle, Qt::LeftButton, {}, middle + QPoint(10, 0));
        QVERIFY(toggle.isChecked());
        QVERIFY(!toggle.isPressedLook());
        QCOMPARE(toggled.size(), 1);

        // The accessible element is "Sakelar" with its value; its press
        // action flips it.
        QAccessibleInterface *element = QAccessible::queryAccessibleInterface(&toggle);
        QVERIFY(element);
        QCOMPARE(element->text(QAccessible::Name), QStringLiteral("Sakelar"));
        QCOMPARE(element->text(QAccessible::Value), QStringLiteral("Aktif"));
        QVERIFY(element->actionInterface());
        element->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(!toggle.isChecked());
        QCOMPARE(element->text(QAccessible::Value), QStringLiteral("Mati"));
        QCOMPARE(toggled.size(), 2);
        QCOMPARE(toggle.knobRect().left(), toggle.trackRect().left() + 2); // no slide: already at rest
    }

    void selectPicksOnceAndCloses()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        const QList<GlassSelect::Option> options{{QStringLiteral("a"), QStringLiteral("Alfa"), std::nullopt},
                                                 {QStringLiteral("b"), QStringLiteral("Beta"), std::nullopt},
                                                 {QStringLiteral("c"), QStringLiteral("Gama"), std::nullopt}};
        auto *select = new GlassSelect(std::nullopt, options, QStringLiteral("x"), 120);
        layout->addWidget(select);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(select->title(), QStringLiteral("—"));
        QCOMPARE(select->width(), 120);
        QSignalSpy picked(select, &GlassSelect::picked);

        QTest::mouseClick(select, Qt::LeftButton);
        QTRY_VERIFY(select->isOpen());
        QVERIFY(select->popup()->width() >= 230);
        clickOutside(select->popup());
        QTRY_VERIFY(!select->isOpen());
        QCOMPARE(picked.size(), 0);
        QCOMPARE(select->selection(), QVariant(QStringLiteral("x")));

        QTest::mouseClick(select, Qt::LeftButton);
        QTRY_VERIFY(select->isOpen());
        const auto rows = select->popup()->findChildren<QAbstractButton *>();
        QCOMPARE(rows.size(), 3);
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
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        QCOMPARE(picker.label(), QStringLiteral("Tgl 10"));
        QSignalSpy picked(&picker, &GlassDayPicker::picked);

        QTest::mouseClick(&picker, Qt::LeftButton);
        QTRY_VERIFY(picker.isOpen());
        clickOutside(picker.calendar()->window());
        QTRY_VERIFY(!picker.isOpen());
        QCOMPARE(picked.size(), 0);

        QTest::mouseClick(&picker, Qt::LeftButton);
        QTRY_VERIFY(picker.isOpen());
        GlassDayCalendar *calendar = picker.calendar();
        QCOMPARE(calendar->dayRect(1).size(), QSize(36, 36));
        // A click in a cell's corner misses the round button.
        QTest::mouseClick(calendar, Qt::LeftButton, {}, calendar->dayRect(6).topLeft() + QPoint(1, 1));
        QCOMPARE(picked.size(), 0);
        QTest::mouseClick(calendar, Qt::LeftButton, {}, calendar->dayRect(6).center());
        QCOMPARE(picked.size(), 1);
        QCOMPARE(picked.at(0).at(0).toInt(), 6);
        QTRY_VERIFY(!picker.isOpen());
    }

    void hoveringEitherCardPausesTheOneCountdown()
    {
        Test::FakeClock clock;
        QWidget host;
        host.resize(1240, 760);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        ToastPresenter presenter(clock, &host, true);
        QSignalSpy closed(&presenter, &ToastPresenter::closeRequested);
        const auto tick = [&]() {
            clock.set(clock.now().addMSecs(250));
            presenter.countdown().tick();
        };

        presenter.show(toastFor(1.0));
        ToastView *overlay = presenter.overlayCard();
        ToastView *floating = presenter.panel()->card();
        QVERIFY(overlay && floating);
        QCOMPARE(overlay->surfaceRect().width(), 400.0);
        QCOMPARE(overlay->geometry().topLeft() + overlay->surfaceRect().topLeft().toPoint(),
                 QPoint(1240 - 26 - 400, 22));

        tick(); // 0.75 left
        hover(floating, true);
        for (int i = 0; i < 8; ++i)
            tick();
        hover(overlay, true);
        hover(floating, false);
        for (int i = 0; i < 8; ++i)
            tick();
        QCOMPARE(closed.size(), 0); // paused while either copy was hovered
        hover(overlay, false);
        tick();
        tick();
        QCOMPARE(closed.size(), 0);
        tick();
        QCOMPARE(closed.size(), 1);

        // The same toast again changes nothing; a new one starts afresh.
        const AppToast next = toastFor(0.5, QStringLiteral("Berikutnya"));
        presenter.show(next);
        QCOMPARE(presenter.overlayCard()->toast().title, QStringLiteral("Berikutnya"));
        QCOMPARE(presenter.panel()->card()->toast().title, QStringLiteral("Berikutnya"));
        presenter.show(next);
        tick();
        QCOMPARE(closed.size(), 1);
        presenter.show(std::nullopt);
        QVERIFY(!presenter.overlayCard());
        QVERIFY(!presenter.panel()->isVisible());
        tick();
        tick();
        QCOMPARE(closed.size(), 1);

        presenter.show(toastFor(0)); // no time at all: closes at once
        QCOMPARE(closed.size(), 2);
    }

    void closeButtonAsksToClear()
    {
        Test::FakeClock clock;
        QWidget host;
        ToastPresenter presenter(clock, &host, false);
        QSignalSpy closed(&presenter, &ToastPresenter::closeRequested);
        presenter.show(toastFor(5));
        QVERIFY(!presenter.panel());
        QTest::mouseClick(presenter.overlayCard()->closeButton(), Qt::LeftButton);
        QCOMPARE(closed.size(), 1);
    }

    void panelLeavesTheFocusWhereItWas()
    {
        Test::FakeClock clock;
        QWidget window;
        auto *field = new QLineEdit(&window);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), field);

        ToastPresenter presenter(clock, nullptr, true);
        presenter.show(toastFor(5));
        FloatingToastPanel *panel = presenter.panel();
        QVERIFY(panel->isVisible());
        QVERIFY(panel->windowFlags() & Qt::WindowDoesNotAcceptFocus);
        QVERIFY(panel->testAttribute(Qt::WA_ShowWithoutActivating));
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::activeWindow(), &window);
        QCOMPARE(QApplication::focusWidget(), field);
        QCOMPARE(panel->width(), 448);
    }
};

QTEST_MAIN(TestKit)
#include "TestKit.moc"
