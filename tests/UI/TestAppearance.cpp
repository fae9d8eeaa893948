/*
 * Tests how appearance modes become the application palette. The cases cover the palette chosen
 * for each mode and how system mode follows a dark desktop. They also check that kit labels and
 * style-sheet widgets repaint after a switch, that a controller reacts to values changed in its
 * key-value store, and that it follows a settings portal running in another process.
 * applyAppearance changes the global palette, so each test sets the mode it needs before it builds
 * any widgets. Darkness is read as a window colour lightness below 128, the middle of QColor's
 * 0–255 range.
 */
#include <QTest>

#include <QApplication>
#include <QPushButton>

#include "Platform/ColorSchemePortal.h"
#include "Platform/InMemoryKeyValueStore.h"
#include "Support/TestMain.h"
#include "UI/Appearance.h"
#include "UI/AppearanceController.h"
#include "UI/Kit/KitLabel.h"
#include "UI/Kit/KitLook.h"
#include "UI/SettingsPortal.h"

using namespace Lumio;

namespace AppearanceTests {

class TestAppearance : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void palettes()
    {
        QPalette platform;
        platform.setColor(QPalette::Window, QColor(0x12, 0x34, 0x56));
        // In system mode the platform palette comes back unchanged, so the unusual window colour
        // shows that no theme colours were mixed in.
        QCOMPARE(paletteFor(AppearanceMode::system, platform), platform);

        const QPalette light = paletteFor(AppearanceMode::light, platform);
        const QPalette dark = paletteFor(AppearanceMode::dark, platform);
        // The fixed light and dark palettes are checked only by lightness bounds on the window,
        // text and base roles, so their exact colours can change freely.
        QVERIFY(light.color(QPalette::Window).lightness() > 200);
        QVERIFY(light.color(QPalette::WindowText).lightness() < 60);
        QVERIFY(dark.color(QPalette::Window).lightness() < 60);
        QVERIFY(dark.color(QPalette::WindowText).lightness() > 200);
        QVERIFY(dark.color(QPalette::Base).lightness() < 80);
        QVERIFY(dark.color(QPalette::Text).lightness() > 200);
    }

    void systemFollowsTheDesktop_data()
    {
        QTest::addColumn<AppearanceMode>("mode");
        QTest::addColumn<bool>("desktopDark");
        QTest::addColumn<bool>("dark");
        QTest::newRow("system, no preference") << AppearanceMode::system << false << false;
        QTest::newRow("system, desktop dark") << AppearanceMode::system << true << true;
        QTest::newRow("forced dark on a light desktop") << AppearanceMode::dark << false << true;
        QTest::newRow("forced light on a dark desktop") << AppearanceMode::light << true << false;
    }
    void systemFollowsTheDesktop()
    {
        QFETCH(AppearanceMode, mode);
        QFETCH(bool, desktopDark);
        QFETCH(bool, dark);
        // The second argument is the desktop's dark preference; the forced rows show that it has
        // no effect outside system mode.
        applyAppearance(mode, desktopDark);
        QCOMPARE(QApplication::palette().color(QPalette::Window).lightness() < 128, dark);
    }

    void kitTextFollowsTheAppearance()
    {
        applyAppearance(AppearanceMode::light, false);
        QWidget page;
        auto *title = new Kit::KitLabel(QStringLiteral("Dashboard"), Kit::bodyFont(), Theme::accentText(), &page);
        page.show();
        QCOMPARE(title->palette().color(QPalette::WindowText), Theme::accentText().light);
        // Widgets get the new palette through later events, hence QTRY_COMPARE, which spins the
        // event loop until the value matches or times out.
        applyAppearance(AppearanceMode::dark, false); // reaches the widgets with the next events
        QTRY_COMPARE(title->palette().color(QPalette::WindowText), Theme::accentText().dark);
        QVERIFY(Kit::isDark(title));
        applyAppearance(AppearanceMode::light, false);
        QTRY_COMPARE(title->palette().color(QPalette::WindowText), Theme::accentText().light);
    }

    void styledWidgetsFollowTheAppearance()
    {
        applyAppearance(AppearanceMode::light, false);
        QWidget page;
        auto *button = new QPushButton(QStringLiteral("Rename"), &page);
        // A style sheet routes the button's look through the style-sheet path; the test checks
        // that such a widget still takes the application palette after each switch.
        button->setStyleSheet(QStringLiteral("QPushButton{border:none;border-radius:8px}"));
        page.show();
        // Captured rather than written as a constant, so the test holds for whatever light palette
        // the platform supplies.
        const QColor lightText = button->palette().color(QPalette::ButtonText);
        applyAppearance(AppearanceMode::dark, false);
        QTRY_COMPARE(button->palette().color(QPalette::ButtonText), QApplication::palette().color(QPalette::ButtonText));
        QVERIFY(button->palette().color(QPalette::ButtonText) != lightText);
        applyAppearance(AppearanceMode::light, false);
        QTRY_COMPARE(button->palette().color(QPalette::ButtonText), lightText);
    }

    void followsTheSettingsLive()
    {
        InMemoryKeyValueStore settings;
        // No portal is passed, so there is no desktop preference and system mode falls back to
        // light.
        AppearanceController controller(settings, nullptr);
        controller.apply();
        QVERIFY(!controller.isDark()); // no desktop preference: light
        QCOMPARE(Kit::glassMode(), GlassMode::automatic);

        // Writing to the store is enough: the controller reapplies before setValue returns, which
        // is why plain QVERIFY suffices here with no polling.
        QVERIFY(settings.setValue(QStringLiteral("appearanceMode"), QStringLiteral("dark")));
        QVERIFY(controller.isDark());
        QVERIFY(QApplication::palette().color(QPalette::Window).lightness() < 128);
        QVERIFY(settings.setValue(QStringLiteral("glassMode"), QStringLiteral("solid")));
        QCOMPARE(Kit::glassMode(), GlassMode::solid);
        // An unknown glass value falls back to automatic instead of keeping the previous solid.
        QVERIFY(settings.setValue(QStringLiteral("glassMode"), QStringLiteral("Material")));
        QCOMPARE(Kit::glassMode(), GlassMode::automatic);
        QVERIFY(settings.setValue(QStringLiteral("appearanceMode"), QStringLiteral("system")));
        QVERIFY(!controller.isDark());
        QVERIFY(QApplication::palette().color(QPalette::Window).lightness() > 128);
    }

    // The desktop's portal in another process: the window takes its
    // preference at start and follows every change it announces. The first
    // row is the program's first use of the bus, as at start-up: no D-Bus
    // type is known yet.
    void followsTheDesktopPortalLive_data()
    {
        QTest::addColumn<uint>("version");
        QTest::newRow("current portal") << 2u;
        QTest::newRow("older portal, Read only") << 1u;
    }
    void followsTheDesktopPortalLive()
    {
        QFETCH(uint, version);
        // The portal starts with scheme 1, dark; the test is skipped when dbus-daemon or the mock
        // cannot be started.
        Test::SettingsPortal desktop(1, version);
        if (!desktop.available())
            QSKIP("dbus-daemon or python3-dbusmock missing");
        InMemoryKeyValueStore settings;
        // The application gets its own named connection to the private bus, separate from the
        // probe connection that setColorScheme uses to send changes.
        ColorSchemePortal portal(desktop.connection(QStringLiteral("lumio-app")));
        AppearanceController controller(settings, &portal);
        controller.apply();
        QWidget window;
        auto *title = new Kit::KitLabel(QStringLiteral("Dashboard"), Kit::bodyFont(), Theme::accentText(), &window);
        window.show();
        // The initial preference arrives over D-Bus asynchronously, so even the first check has to
        // poll.
        QTRY_VERIFY(controller.isDark());
        QTRY_COMPARE(title->palette().color(QPalette::WindowText), Theme::accentText().dark);

        // Scheme 2 is light; later, 0 (no preference) must also land on light.
        QVERIFY(desktop.setColorScheme(2));
        QTRY_VERIFY(!controller.isDark());
        QTRY_COMPARE(title->palette().color(QPalette::WindowText), Theme::accentText().light);
        QVERIFY(desktop.setColorScheme(1));
        QTRY_VERIFY(controller.isDark());
        QTRY_VERIFY(Kit::isDark(&window));
        QTRY_COMPARE(title->palette().color(QPalette::WindowText), Theme::accentText().dark);
        QVERIFY(desktop.setColorScheme(0)); // no preference: light
        QTRY_VERIFY(!controller.isDark());
        QTRY_VERIFY(!Kit::isDark(&window));
    }
};

LUMIO_TEST_MAIN(TestAppearance)

} // namespace AppearanceTests
#include "TestAppearance.moc"
