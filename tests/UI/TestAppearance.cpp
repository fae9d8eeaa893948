#include <QTest>

#include <QApplication>
#include <QPushButton>

#include "Platform/InMemoryKeyValueStore.h"
#include "UI/Appearance.h"
#include "UI/AppearanceController.h"
#include "UI/Kit/KitLabel.h"
#include "UI/Kit/KitLook.h"

using namespace Lumio;

class TestAppearance : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void palettes()
    {
        QPalette platform;
        platform.setColor(QPalette::Window, QColor(0x12, 0x34, 0x56));
        QCOMPARE(paletteFor(AppearanceMode::system, platform), platform);

        const QPalette light = paletteFor(AppearanceMode::light, platform);
        const QPalette dark = paletteFor(AppearanceMode::dark, platform);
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
        button->setStyleSheet(QStringLiteral("QPushButton{border:none;border-radius:8px}"));
        page.show();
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
        AppearanceController controller(settings, nullptr);
        controller.apply();
        QVERIFY(!controller.isDark()); // no desktop preference: light
        QCOMPARE(Kit::glassMode(), GlassMode::automatic);

        QVERIFY(settings.setValue(QStringLiteral("appearanceMode"), QStringLiteral("dark")));
        QVERIFY(controller.isDark());
        QVERIFY(QApplication::palette().color(QPalette::Window).lightness() < 128);
        QVERIFY(settings.setValue(QStringLiteral("glassMode"), QStringLiteral("solid")));
        QCOMPARE(Kit::glassMode(), GlassMode::solid);
        QVERIFY(settings.setValue(QStringLiteral("glassMode"), QStringLiteral("Material")));
        QCOMPARE(Kit::glassMode(), GlassMode::automatic);
        QVERIFY(settings.setValue(QStringLiteral("appearanceMode"), QStringLiteral("system")));
        QVERIFY(!controller.isDark());
        QVERIFY(QApplication::palette().color(QPalette::Window).lightness() > 128);
    }
};

QTEST_MAIN(TestAppearance)
#include "TestAppearance.moc"
