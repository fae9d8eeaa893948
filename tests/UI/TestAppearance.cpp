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

    void applyingReturnsToThePlatformLook()
    {
        const QPalette before = QApplication::palette();
        applyAppearance(AppearanceMode::dark);
        QVERIFY(QApplication::palette().color(QPalette::Window).lightness() < 60);
        applyAppearance(AppearanceMode::system);
        QCOMPARE(QApplication::palette().color(QPalette::Window), before.color(QPalette::Window));
    }
};

QTEST_MAIN(TestAppearance)
#include "TestAppearance.moc"
