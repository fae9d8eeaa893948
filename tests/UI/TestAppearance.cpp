#include <QTest>

#include <QApplication>

#include "UI/Appearance.h"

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
};

QTEST_MAIN(TestAppearance)
#include "TestAppearance.moc"
