/*
 * Checks the theme's pure decisions against fixed expected values, plus a colour-scheme reader on
 * the session bus. The countdown tests move a FakeClock by hand before each tick, so time passes
 * only when the test advances it. The portal test exports a FakePortal object under a name unique
 * to the process, broadcasts SettingChanged signals, and waits for the reader to follow them.
 */
#include <QSignalSpy>
#include <QTest>

#include "Platform/ColorSchemePortal.h"
#include "Support/FakeClock.h"
#include "Support/TestMain.h"
#include "Theme/GlassMode.h"
#include "Theme/MonthGrid.h"
#include "Theme/Palette.h"
#include "Theme/PanelPlacement.h"
#include "Theme/SurfaceStyle.h"
#include "Theme/ToastCountdown.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>

using namespace Lumio;
using namespace Qt::StringLiterals;

namespace ThemeLogicTests {

namespace {

// A null pointer stands for a setting that was never stored; any other text becomes a JSON string
// value.
std::optional<QJsonValue> stored(const char *text)
{
    if (!text)
        return std::nullopt;
    return QJsonValue(QString::fromUtf8(text));
}

bool near(double a, double b)
{
    // The difference is absolute, which suits values in 0..1 such as alphaF and float channels.
    return std::abs(a - b) < 0.003; // colours keep 16 bits a channel
}

// A settings portal on the session bus: answers color-scheme with scheme;
// with readOne false it knows only the older Read call.
class FakePortal : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    FakePortal(uint scheme, bool readOne) : m_scheme(scheme), m_readOne(readOne) {}

public Q_SLOTS:
    QDBusVariant ReadOne(const QString &nameSpace, const QString &key, const QDBusMessage &message)
    {
        // The reply is marked delayed and an UnknownMethod error is sent by hand, so the caller
        // gets the error an older portal would give and the QDBusVariant returned here is not
        // sent.
        if (!m_readOne) {
            message.setDelayedReply(true);
            QDBusConnection::sessionBus().send(message.createErrorReply(
                QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"), QStringLiteral("no ReadOne")));
            return {};
        }
        return answer(nameSpace, key, message);
    }
    // Answers the same way as ReadOne, so the only difference between the two calls is the extra
    // level of nesting.
    QDBusVariant Read(const QString &nameSpace, const QString &key, const QDBusMessage &message)
    {
        // The older call wraps the value once more.
        return QDBusVariant(QVariant::fromValue(answer(nameSpace, key, message)));
    }

private:
    QDBusVariant answer(const QString &nameSpace, const QString &key, const QDBusMessage &message)
    {
        Q_UNUSED(message)
        return QDBusVariant(nameSpace == u"org.freedesktop.appearance" && key == u"color-scheme" ? m_scheme : 0u);
    }

    // The value given for color-scheme: 1 reads as dark and 2 as light, per portalAnswers.
    uint m_scheme;
    // When false, ReadOne fails and only Read answers.
    bool m_readOne;
};

void sendSchemeChange(const QString &nameSpace, uint scheme)
{
    // The signal uses the path and interface the fake portal is exported under, and it is
    // broadcast from the test's own connection.
    QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"),
                                                     QStringLiteral("org.freedesktop.portal.Settings"),
                                                     QStringLiteral("SettingChanged"));
    // Arguments are namespace, key, then the value wrapped in a variant, the same shape as Read's
    // answer.
    signal << nameSpace << QStringLiteral("color-scheme") << QVariant::fromValue(QDBusVariant(scheme));
    QDBusConnection::sessionBus().send(signal);
}

} // namespace

// Qt Test runs each private slot as a test function. A slot ending in _data declares columns and
// rows, and QFETCH reads them in the slot of the same name, which runs once per row.
class TestThemeLogic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Only the exact lowercase words pick a mode. Capitalised words, other words and numbers fall
    // back to automatic. reduce set to true makes material and auto solid, and solid is the only
    // mode that is not translucent.
    void glassModes_data()
    {
        QTest::addColumn<std::optional<QJsonValue>>("value");
        QTest::addColumn<bool>("reduce");
        QTest::addColumn<GlassMode>("mode");
        QTest::addColumn<bool>("translucent");
        QTest::newRow("missing") << stored(nullptr) << false << GlassMode::automatic << true;
        QTest::newRow("auto") << stored("auto") << false << GlassMode::automatic << true;
        QTest::newRow("material") << stored("material") << false << GlassMode::material << true;
        QTest::newRow("solid") << stored("solid") << false << GlassMode::solid << false;
        QTest::newRow("capital Material") << stored("Material") << false << GlassMode::automatic << true;
        QTest::newRow("capital Solid stays see-through") << stored("Solid") << false << GlassMode::automatic << true;
        QTest::newRow("other word") << stored("glass") << false << GlassMode::automatic << true;
        QTest::newRow("number") << std::optional(QJsonValue(2)) << false << GlassMode::automatic << true;
        QTest::newRow("reduced material") << stored("material") << true << GlassMode::solid << false;
        QTest::newRow("reduced auto") << stored("auto") << true << GlassMode::solid << false;
    }
    void glassModes()
    {
        QFETCH(std::optional<QJsonValue>, value);
        QFETCH(bool, reduce);
        QFETCH(GlassMode, mode);
        QFETCH(bool, translucent);
        // Both functions receive the same inputs, so each row also checks that they agree.
        QCOMPARE(effectiveGlassMode(value, reduce), mode);
        QCOMPARE(isTranslucent(value, reduce), translucent);
    }

    void glassModeStrings()
    {
        for (const GlassMode mode : allGlassModes())
            QCOMPARE(glassModeFromString(glassModeToString(mode)), mode);
        QCOMPARE(glassModeToString(GlassMode::automatic), QStringLiteral("auto"));
        // Parsing is case-sensitive: "AUTO" gives an empty optional.
        QVERIFY(!glassModeFromString(QStringLiteral("AUTO")));
    }

    // The expected values fit the tint's alpha times boost times 0.16 in light or 0.22 in dark,
    // capped at 1. For example, 0.32 × 4 × 0.16 = 0.2048 and 1 × 7 × 0.16 = 1.12, which is capped
    // to 1. Solid uses the tint's alpha times 0.18 and ignores boost: 0.5 × 0.18 = 0.09.
    void tintWash_data()
    {
        QTest::addColumn<GlassMode>("mode");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<double>("tintAlpha");
        QTest::addColumn<double>("boost");
        QTest::addColumn<double>("expected");
        QTest::newRow("frosted light, boost 7 caps at 1") << GlassMode::material << false << 1.0 << 7.0 << 1.0;
        QTest::newRow("frosted light, boost 0 invisible") << GlassMode::material << false << 1.0 << 0.0 << 0.0;
        QTest::newRow("frosted dark, boost 2") << GlassMode::automatic << true << 1.0 << 2.0 << 0.44;
        QTest::newRow("tile strength 0.32 light") << GlassMode::automatic << false << 0.32 << 4.0 << 0.2048;
        QTest::newRow("card boost 4 dark") << GlassMode::material << true << 1.0 << 4.0 << 0.88;
        QTest::newRow("solid ignores the boost") << GlassMode::solid << false << 1.0 << 7.0 << 0.18;
        QTest::newRow("solid keeps the tint's own alpha") << GlassMode::solid << true << 0.5 << 1.0 << 0.09;
    }
    void tintWash()
    {
        QFETCH(GlassMode, mode);
        QFETCH(bool, dark);
        QFETCH(double, tintAlpha);
        QFETCH(double, boost);
        QFETCH(double, expected);
        // The braced settings are the tint, the raised flag and the boost; here the tint is the
        // accent at tintAlpha.
        const SurfaceLayers layers =
            surfaceLayers(mode, dark, {Theme::withOpacity(Theme::accent(), tintAlpha), false, boost});
        QVERIFY(layers.tintWash);
        QVERIFY2(near(layers.tintWash->alphaF(), expected), qPrintable(QString::number(layers.tintWash->alphaF())));
        // Only the alpha changes; the wash keeps the accent's RGB.
        QCOMPARE(layers.tintWash->rgb(), Theme::accent().rgb());
    }

    void surfaceLooks_data()
    {
        QTest::addColumn<GlassMode>("mode");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("solid");
        QTest::addColumn<double>("baseAlpha");
        QTest::addColumn<double>("washAlpha");
        QTest::addColumn<double>("rimTop");
        QTest::addColumn<double>("rimWidth");
        // A negative value in this column means no shadow is expected.
        QTest::addColumn<double>("shadowAlpha"); // raised; -1 when none
        QTest::newRow("frosted light") << GlassMode::material << false << false << 0.28 << 0.3 << 0.95 << 0.75 << 0.04;
        QTest::newRow("frosted dark") << GlassMode::automatic << true << false << 0.06 << 0.04 << 0.32 << 0.75 << 0.16;
        QTest::newRow("solid light") << GlassMode::solid << false << true << 1.0 << 0.0 << 0.1 << 1.0 << -1.0;
        QTest::newRow("solid dark") << GlassMode::solid << true << true << 1.0 << 0.0 << 0.1 << 1.0 << -1.0;
    }
    void surfaceLooks()
    {
        QFETCH(GlassMode, mode);
        QFETCH(bool, dark);
        QFETCH(bool, solid);
        QFETCH(double, baseAlpha);
        QFETCH(double, washAlpha);
        QFETCH(double, rimTop);
        QFETCH(double, rimWidth);
        QFETCH(double, shadowAlpha);
        // A raised surface with no tint and boost 1. Every frosted row expects a shadow of blur 15
        // and offset (0, 8).
        const SurfaceLayers raised = surfaceLayers(mode, dark, {std::nullopt, true, 1});
        QCOMPARE(raised.solid, solid);
        QVERIFY(near(raised.base.alphaF(), baseAlpha));
        QVERIFY(near(raised.wash.alphaF(), washAlpha));
        QVERIFY(near(raised.rim[0].alphaF(), rimTop));
        QCOMPARE(raised.rimWidth, rimWidth);
        QVERIFY(!raised.tintWash);
        if (shadowAlpha < 0) {
            QVERIFY(!raised.shadow);
        } else {
            QVERIFY(raised.shadow);
            QVERIFY(near(raised.shadow->color.alphaF(), shadowAlpha));
            QCOMPARE(raised.shadow->blur, 15.0);
            QCOMPARE(raised.shadow->offset, QPointF(0, 8));
        }
        // A surface that is not raised never gets a shadow, in any mode or look.
        QVERIFY(!surfaceLayers(mode, dark, {std::nullopt, false, 1}).shadow);
        if (solid) // the opaque base: white, or grey 0.17 in dark
            QCOMPARE(raised.base.redF() > 0.5, !dark);
    }

    void adaptiveColours_data()
    {
        // Each row gives the value a colour should resolve to in the light look (false) and in the
        // dark look (true).
        QTest::addColumn<AdaptiveColor>("color");
        QTest::addColumn<QColor>("light");
        QTest::addColumn<QColor>("dark");
        // The accent's RGB as these rows expect it for accent-coloured text in the light look.
        const QColor accent = QColor::fromRgbF(0, 0.47f, 0.85f);
        QTest::newRow("sentText") << Theme::sentText() << Theme::success() << QColor(Qt::white);
        QTest::newRow("sentIcon") << Theme::sentIcon() << accent << QColor(Qt::white);
        QTest::newRow("headerText") << Theme::headerText() << accent << QColor(Qt::white);
        QTest::newRow("accentText") << Theme::accentText() << accent << QColor::fromRgbF(0.45f, 0.74f, 1.0f);
        // This blue differs from the accent in green and blue (0.471, 0.941 against 0.47, 0.85),
        // so it cannot share the accent's value.
        QTest::newRow("sidebar blue is not the accent")
            << Theme::sidebarIconBlue() << QColor::fromRgbF(0, 0.471f, 0.941f) << QColor::fromRgbF(0.24f, 0.61f, 1.0f);
        QTest::newRow("cardFill") << Theme::cardFill() << QColor::fromRgbF(1, 1, 1, 0.55f)
                                  << QColor::fromRgbF(1, 1, 1, 0.08f);
    }
    void adaptiveColours()
    {
        QFETCH(AdaptiveColor, color);
        QFETCH(QColor, light);
        QFETCH(QColor, dark);
        // Comparing rgba makes alpha count, which the cardFill row depends on.
        QCOMPARE(color.resolve(false).rgba(), light.rgba());
        QCOMPARE(color.resolve(true).rgba(), dark.rgba());
    }

    // In the dark look, accent and success turn white while warning and danger keep their own
    // colour. In the light look the tint is darkened by 0.68 per channel, so the accent's blue
    // goes from 0.85 to 0.578.
    void pillText_data()
    {
        QTest::addColumn<QColor>("tint");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("accent dark") << Theme::accent() << true << QColor(Qt::white);
        QTest::newRow("success dark") << Theme::success() << true << QColor(Qt::white);
        QTest::newRow("warning dark keeps orange") << Theme::warning() << true << Theme::warning();
        QTest::newRow("danger dark keeps red") << Theme::danger() << true << Theme::danger();
        QTest::newRow("accent light darkened")
            << Theme::accent() << false << QColor::fromRgbF(0, 0.47f * 0.68f, 0.85f * 0.68f);
    }
    void pillText()
    {
        QFETCH(QColor, tint);
        QFETCH(bool, dark);
        QFETCH(QColor, expected);
        const QColor text = Theme::pillText(tint, dark);
        QVERIFY(near(text.redF(), expected.redF()) && near(text.greenF(), expected.greenF())
                && near(text.blueF(), expected.blueF()));
        const QColor notice = Theme::warningNoticeText(false);
        // The light notice text is expected to have a red channel of 0.93 × 0.65 ≈ 0.6045; in the
        // dark look it is the warning colour unchanged.
        QVERIFY(near(notice.redF(), 0.93 * 0.65));
        QCOMPARE(Theme::warningNoticeText(true), Theme::warning());
    }

    // The one rule for text colours: a colour that reads is kept; one that
    // does not moves its tone away from its ground, hue kept, just far
    // enough; black or white where nothing reaches.
    void readableColours_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QColor>("ground");
        // The contrast each row must reach: 4.5, or 3.0 for the large-text row.
        QTest::addColumn<double>("ratio");
        // The opacity at which a stroke's core shows the ink; 0.85 in the row for text that reads
        // when whole but not at its core.
        QTest::addColumn<double>("core");
        QTest::addColumn<bool>("kept");
        const QColor lightCard = QColor(0xe4, 0xee, 0xf1);
        const QColor greenGlass = QColor(0xcf, 0xec, 0xd6);
        const QColor darkWindow = QColor(0x20, 0x20, 0x20);
        const QColor darkTile = QColor(0x3c, 0x3c, 0x3c);
        QTest::newRow("grey on light glass") << QColor(0x8e, 0x8e, 0x93) << lightCard << 4.5 << 1.0 << false;
        QTest::newRow("secondary black already reads") << QColor::fromRgbF(0, 0, 0, 0.6f) << lightCard << 4.5 << 1.0 << true;
        QTest::newRow("green on green glass") << Theme::success() << greenGlass << 4.5 << 1.0 << false;
        QTest::newRow("orange on light glass") << Theme::warning() << lightCard << 4.5 << 1.0 << false;
        QTest::newRow("orange as large text") << Theme::warning() << lightCard << 3.0 << 1.0 << false;
        QTest::newRow("accent on light glass") << Theme::accent() << lightCard << 4.5 << 1.0 << false;
        QTest::newRow("grey digits on the dark window") << QColor(0x5d, 0x5d, 0x5d) << darkWindow << 4.5 << 1.0 << false;
        QTest::newRow("dimmed white on a dark tile") << QColor::fromRgbF(1, 1, 1, 0.45f) << darkTile << 4.5 << 1.0 << false;
        QTest::newRow("accent on the dark window") << Theme::accent() << darkWindow << 4.5 << 1.0 << false;
        QTest::newRow("orange on the dark window already reads") << Theme::warning() << darkWindow << 4.5 << 1.0 << true;
        QTest::newRow("grey that reads whole but not at a stroke's core")
            << QColor(0x6a, 0x6a, 0x6e) << lightCard << 4.5 << 0.85 << false;
        QTest::newRow("white on light green: nothing reaches") << QColor(Qt::white) << QColor(0x9a, 0xe8, 0xa4) << 4.5
                                                               << 1.0 << false;
    }
    void readableColours()
    {
        QFETCH(QColor, color);
        QFETCH(QColor, ground);
        QFETCH(double, ratio);
        QFETCH(double, core);
        QFETCH(bool, kept);
        const QColor readable = Theme::readableOn(color, ground, ratio, core);
        // The colour as it looks once composited over the ground, with its alpha flattened.
        const QColor seen = Theme::seenOver(color, ground);
        // What the core of a stroke shows.
        const auto reading = [&](const QColor &ink) {
            const QColor seenInk = Theme::seenOver(ink, ground);
            // The ink is flattened over the ground, weakened to the core opacity, flattened again,
            // and then measured against the ground. With core set to 1 this is simply the contrast
            // of the flattened ink.
            return Theme::contrastRatio(Theme::seenOver(Theme::withOpacity(seenInk, core), ground), ground);
        };
        const double after = reading(readable);
        // Failure text: the input, the ground, the result, and the ratio the result reaches.
        const QString shown = u"%1 on %2 gives %3: %4:1"_s.arg(color.name(QColor::HexArgb), ground.name(),
                                                            readable.name(QColor::HexArgb))
                                  .arg(after, 0, 'f', 2);
        if (kept) {
            QCOMPARE(readable, color);
            return;
        }
        // A colour that is not kept must fail the ratio to begin with, or the row would test
        // nothing.
        QVERIFY(reading(color) < ratio);
        // Contrast with black grows with luminance, so a smaller ratio against black means the
        // flattened colour is darker than its ground and should move toward black.
        const bool darker = Theme::contrastRatio(seen, QColor(Qt::black)) < Theme::contrastRatio(ground, QColor(Qt::black));
        const QColor extreme = darker ? QColor(Qt::black) : QColor(Qt::white);
        // When even pure black or white cannot reach the ratio, for example white on light green,
        // the result must be exactly that extreme.
        if (reading(extreme) < ratio) {
            QCOMPARE(readable.rgba(), extreme.rgba());
            return;
        }
        // Reached, with no more than a step to spare, in the same direction.
        QVERIFY2(after >= ratio && after < ratio + 0.15, qPrintable(shown));
        // The result is always opaque, even when the input had alpha, as in the dimmed white row.
        QCOMPARE(readable.alpha(), 255);
        // The lightness must move away from the ground in the direction chosen above.
        QVERIFY2(darker ? readable.lightnessF() < seen.lightnessF() : readable.lightnessF() > seen.lightnessF(),
                 qPrintable(shown));
        // Grey stays grey, a colour keeps its hue.
        if (seen.hsvSaturationF() < 0.05) {
            QVERIFY2(readable.hsvSaturationF() < 0.05, qPrintable(shown));
        } else {
            // Hue difference taken around the circle: 358 against 2 gives 356, and min(356, 4) is
            // 4.
            const int turn = std::abs(readable.hsvHue() - seen.hsvHue());
            QVERIFY2(std::min(turn, 360 - turn) <= 3, qPrintable(shown));
        }
    }

    // Known ratios of the accessibility guidelines: the pictures' tests
    // measure with the same reckoning.
    void contrastRatios_data()
    {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        // Ratios run from 1 for a colour on itself to 21 for black on white. They are symmetric
        // and ignore alpha.
        QTest::addColumn<double>("ratio");
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("a colour on itself") << QColor(0x8e, 0x8e, 0x93) << QColor(0x8e, 0x8e, 0x93) << 1.0;
        QTest::newRow("the lightest grey that reads on white") << QColor(0x76, 0x76, 0x76) << QColor(Qt::white) << 4.54;
        QTest::newRow("either way round") << QColor(Qt::white) << QColor(0x76, 0x76, 0x76) << 4.54;
        QTest::newRow("pure green on black") << QColor(Qt::green) << QColor(Qt::black) << 15.3;
        QTest::newRow("alpha is not looked at") << QColor(0, 0, 0, 10) << QColor(Qt::white) << 21.0;
    }
    void contrastRatios()
    {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, ratio);
        // A tolerance of 0.01 lets the rounded 4.54 and 15.3 stand for the exact values.
        QVERIFY2(std::abs(Theme::contrastRatio(a, b) - ratio) < 0.01, qPrintable(QString::number(Theme::contrastRatio(a, b))));
    }

    // A filled button's white label cannot grow lighter: its fill gives way
    // instead, to what the label reads on where it stands; a fill that
    // already carries it is kept.
    void fillsUnderALabel()
    {
        const QColor white(Qt::white);
        // With this view, the label sees the fill exactly as it is painted.
        const auto itself = [](const QColor &fill) { return fill; };
        // A fill that already gives the white label 4.5 comes back unchanged.
        QCOMPARE(Theme::fillUnder(Theme::destructiveGlass(), white, 4.5, itself), Theme::destructiveGlass());
        const QColor accent = Theme::fillUnder(Theme::accent(), white, 4.5, itself);
        // The darkened accent must reach 4.5 with less than 0.15 to spare, stay darker than the
        // accent, and keep its hue within 3 degrees.
        QVERIFY(Theme::contrastRatio(white, accent) >= 4.5 && Theme::contrastRatio(white, accent) < 4.65);
        QVERIFY(accent.lightnessF() < Theme::accent().lightnessF());
        QVERIFY(std::abs(accent.hsvHue() - Theme::accent().hsvHue()) <= 3);
        // Where the label stands the fill shows lighter: it darkens further.
        const auto washed = [](const QColor &fill) { return Theme::seenOver(QColor::fromRgbF(1, 1, 1, 0.1f), fill); };
        const QColor under = Theme::fillUnder(Theme::accent(), white, 4.5, washed);
        // The ratio is measured on what the label actually sees, the fill under a 10% white wash,
        // so the fill must darken past the plain result.
        QVERIFY(Theme::contrastRatio(white, washed(under)) >= 4.5);
        QVERIFY(under.lightnessF() < accent.lightnessF());
        const QColor half = Theme::withOpacity(Theme::accent(), 0.5);
        // Only the colour changes; the fill's own alpha is kept.
        QCOMPARE(Theme::fillUnder(half, white, 4.5, washed).alpha(), half.alpha());
    }

    // The ground text reads worst on: glass over the window, below its
    // highlight in the light look, within it in the dark look; an opaque
    // solid surface hides what lies under it.
    void surfaceGrounds()
    {
        const QColor window(0xcb, 0xe2, 0xeb);
        const QColor light = surfaceGround(surfaceLayers(GlassMode::material, false, {}), window, false);
        QVERIFY(light.lightnessF() > window.lightnessF());
        // In the light look the ground is the window under the base (white 0.28) and then the wash
        // (white 0.3), the alphas surfaceLooks expects for frosted light.
        QCOMPARE(light, Theme::seenOver(QColor::fromRgbF(1, 1, 1, 0.3f),
                                        Theme::seenOver(QColor::fromRgbF(1, 1, 1, 0.28f), window)));
        const QColor dark = surfaceGround(surfaceLayers(GlassMode::material, true, {}), QColor(0x20, 0x20, 0x20), true);
        const QColor underHighlight = Theme::seenOver(
            QColor::fromRgbF(1, 1, 1, 0.04f), Theme::seenOver(QColor::fromRgbF(1, 1, 1, 0.06f), QColor(0x20, 0x20, 0x20)));
        // In the dark look the ground is expected to be lighter than the base and wash alone over
        // the dark window.
        QVERIFY(dark.lightnessF() > underHighlight.lightnessF());
        const QColor green =
            surfaceGround(surfaceLayers(GlassMode::material, false, {Theme::success(), false, 1}), window, false);
        // A success tint makes the ground greener and darker than the untinted light ground.
        QVERIFY(green.greenF() > green.redF() && green.lightnessF() < light.lightnessF());
        // A solid surface gives white even over a black window, because the window no longer shows
        // through.
        QCOMPARE(surfaceGround(surfaceLayers(GlassMode::solid, false, {}), QColor(Qt::black), false), QColor(Qt::white));
    }

    void controlGeometry()
    {
        // The numbers fit a 2-pixel inset on each side: the knob height is 24 - 4 = 20, and the
        // travel is 54 - 31 - 4 = 19.
        const SwitchGeometry standard = switchGeometry(54, 24);
        QCOMPARE(standard.knob, QSizeF(31, 20));
        QCOMPARE(standard.travel, 19.0);
        QCOMPARE(switchTrack(false, false).alphaF() < 0.1, true);
        QVERIFY(near(switchTrack(false, true).alphaF(), 0.16));
        QCOMPARE(switchTrack(true, true), Theme::accent());

        const FieldLook focused = fieldLook(true, true, false);
        QCOMPARE(focused.borderWidth, 1.0);
        QCOMPARE(focused.ringOpacity, 1.0);
        QVERIFY(near(focused.ring.alphaF(), 0.55));
        QCOMPARE(focused.opacity, 0.55);
        const FieldLook resting = fieldLook(true, false, true);
        QVERIFY(near(resting.border[0].alphaF(), 0.24) && near(resting.border[1].alphaF(), 0.06));
        QCOMPARE(resting.ringOpacity, 0.0);

        const TileLook hovered = tileLook(Theme::success(), 0.5, true, true);
        QCOMPARE(hovered.scale, 1.025);
        QVERIFY(hovered.lift && near(hovered.lift->color.alphaF(), 0.2));
        // With the third argument false, the tile has no lift shadow.
        QVERIFY(!tileLook(Theme::success(), 0.5, false, true).lift);

        QVERIFY(near(thumbnailFrameLook(true).shadow.color.alphaF(), 0.22));
    }

    void softButtons_data()
    {
        QTest::addColumn<bool>("prominent");
        QTest::addColumn<bool>("destructive");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("pressed");
        QTest::addColumn<bool>("filled");
        QTest::addColumn<QColor>("tint");
        QTest::addColumn<double>("opacity");
        // An invalid QColor in the tint column stands for no tint, matching value_or below.
        QTest::newRow("plain") << false << false << true << false << false << QColor() << 1.0;
        QTest::newRow("prominent") << true << false << true << false << true << Theme::accent() << 1.0;
        // When prominent and destructive are both set, the destructive fill wins.
        QTest::newRow("destructive wins") << true << true << true << false << true << Theme::destructiveGlass() << 1.0;
        // A disabled prominent button loses its fill and drops to opacity 0.45.
        QTest::newRow("disabled prominent is glass") << true << false << false << false << false << QColor() << 0.45;
        QTest::newRow("pressed") << false << false << true << true << false << QColor() << 0.8;
    }
    void softButtons()
    {
        QFETCH(bool, prominent);
        QFETCH(bool, destructive);
        QFETCH(bool, enabled);
        QFETCH(bool, pressed);
        QFETCH(bool, filled);
        QFETCH(QColor, tint);
        QFETCH(double, opacity);
        // The fifth argument is false in every row.
        const SoftButtonLook look = softButtonLook(prominent, destructive, enabled, pressed, false);
        QCOMPARE(look.filled, filled);
        QCOMPARE(look.tint.value_or(QColor()), tint);
        QCOMPARE(look.opacity, opacity);
        QCOMPARE(look.scale, pressed ? 0.98 : 1.0);
        // Filled buttons get white text and all others black.
        QCOMPARE(look.text, filled ? QColor(Qt::white) : QColor(Qt::black));
    }

    void monthCells_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        // Empty cells before day 1 in a week that starts on Monday: 0 for a month starting on
        // Monday, 6 for one starting on Sunday.
        QTest::addColumn<int>("leading");
        QTest::addColumn<int>("days");
        QTest::newRow("starts Monday (Sep 2025)") << 2025 << 9 << 0 << 30;
        QTest::newRow("starts Sunday (Jun 2025)") << 2025 << 6 << 6 << 30;
        QTest::newRow("starts Saturday (Mar 2025)") << 2025 << 3 << 5 << 31;
        QTest::newRow("leap February (2024)") << 2024 << 2 << 3 << 29;
        QTest::newRow("plain February (2025)") << 2025 << 2 << 5 << 28;
        // A month outside 1..12 yields no cells at all.
        QTest::newRow("month 13") << 2025 << 13 << 0 << 0;
        QTest::newRow("month 0") << 2025 << 0 << 0 << 0;
    }
    void monthCells()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, leading);
        QFETCH(int, days);
        const auto cells = MonthGrid::cells(year, month);
        // For example, March 2025 gives 5 empty cells and 31 days, 36 in all.
        QCOMPARE(cells.size(), leading + days);
        for (int i = 0; i < leading; ++i)
            QVERIFY(!cells.at(i));
        // Each day is stored as its number, in order, right after the empty cells.
        for (int day = 1; day <= days; ++day)
            QCOMPARE(cells.at(leading + day - 1), std::optional<int>(day));
    }

    void weekends_data()
    {
        QTest::addColumn<int>("day");
        QTest::addColumn<bool>("weekend");
        // September 2025 starts on a Monday.
        QTest::newRow("Monday 1") << 1 << false;
        QTest::newRow("Friday 5") << 5 << false;
        QTest::newRow("Saturday 6") << 6 << true;
        QTest::newRow("Sunday 7") << 7 << true;
        // Day 0 and day 31 of a 30-day month are outside the month, yet both are expected to be
        // weekdays.
        QTest::newRow("day 0") << 0 << false;
        QTest::newRow("day 31 rolls into Wednesday 1 Oct") << 31 << false;
    }
    void weekends()
    {
        QFETCH(int, day);
        QFETCH(bool, weekend);
        QCOMPARE(MonthGrid::isWeekend(2025, 9, day), weekend);
        QCOMPARE(MonthGrid::weekdayHeaders().constFirst(), QStringLiteral("Sen"));
        // Seven headers are expected, the first matched literally.
        QCOMPARE(MonthGrid::weekdayHeaders().size(), 7);
    }

    // Ticks at quarter seconds; hovered is the set of tick numbers at which
    // some copy is hovered.
    void countdown_data()
    {
        QTest::addColumn<double>("duration");
        QTest::addColumn<QList<int>>("hoveredTicks");
        // The tick number at which finished fires. 0 means it fired during start, before the loop
        // ran.
        QTest::addColumn<int>("finishTick"); // 0: at start
        QTest::newRow("zero ends at once") << 0.0 << QList<int>() << 0;
        QTest::newRow("negative ends at once") << -3.0 << QList<int>() << 0;
        QTest::newRow("not a number ends at once") << std::nan("") << QList<int>() << 0;
        // 0.3 s needs two ticks: 0.25 s is not enough and 0.5 s is.
        QTest::newRow("0.3 s after two ticks") << 0.3 << QList<int>() << 2;
        QTest::newRow("5 s after twenty ticks") << 5.0 << QList<int>() << 20;
        // The copy is hovered at ticks 2, 3 and 4, so only ticks 1, 5, 6 and 7 count: 4 × 0.25 s =
        // 1 s, reached at tick 7.
        QTest::newRow("1 s hovered three ticks stays 1.75 s") << 1.0 << QList<int>{2, 3, 4} << 7;
    }
    void countdown()
    {
        QFETCH(double, duration);
        QFETCH(QList<int>, hoveredTicks);
        QFETCH(int, finishTick);
        Test::FakeClock clock;
        ToastCountdown countdown(clock);
        QSignalSpy finished(&countdown, &ToastCountdown::finished);
        countdown.start(duration);
        int tick = 0;
        // Capped at 100 ticks, so a countdown that never ends fails the comparisons instead of
        // hanging.
        while (finished.isEmpty() && tick < 100) {
            ++tick;
            // Hover is set before the clock moves, so a hovered tick's whole interval goes
            // uncounted.
            countdown.setHovered(1, hoveredTicks.contains(tick));
            // The clock advances exactly one tick interval before each tick, so elapsed time
            // equals tick × tickMilliseconds.
            clock.set(clock.now().addMSecs(ToastCountdown::tickMilliseconds));
            countdown.tick();
        }
        QCOMPARE(finished.size(), 1);
        QCOMPARE(tick, finishTick);
        QVERIFY(!countdown.isRunning());
    }

    // Copies are told apart by the first argument of setHovered, and time stands still while any
    // of them is hovered. Of 0.5 s, steps 1 to 4 are covered by copy 1 and then copy 2; steps 5
    // and 6 each count 0.25 s, and step 6 finishes.
    void countdownIsSharedByEveryCopy()
    {
        Test::FakeClock clock;
        ToastCountdown countdown(clock);
        QSignalSpy finished(&countdown, &ToastCountdown::finished);
        countdown.start(0.5);
        const auto step = [&]() {
            clock.set(clock.now().addMSecs(250));
            countdown.tick();
        };
        countdown.setHovered(1, true); // the panel's card
        step();
        step();
        countdown.setHovered(2, true); // and the window's card
        countdown.setHovered(1, false);
        step();
        step();
        QVERIFY(finished.isEmpty()); // one copy still hovered
        countdown.setHovered(2, false);
        step();
        QVERIFY(finished.isEmpty());
        step();
        QCOMPARE(finished.size(), 1);

        // start clears every copy's hover state and resets the remaining time to the new duration.
        countdown.start(1); // a new toast forgets the old hovering and counts afresh
        QVERIFY(!countdown.isHovered());
        QCOMPARE(countdown.remaining(), 1.0);
        countdown.stop();
        // After stop, a tick must not fire finished, not even once the time has passed.
        step();
        QCOMPARE(finished.size(), 1);
    }

    void panelPlacement_data()
    {
        QTest::addColumn<std::optional<QRect>>("window");
        QTest::addColumn<std::optional<QRect>>("screen");
        QTest::addColumn<QPoint>("expected");
        // Next to a window: its right edge minus the panel width minus 4, so 1340 - 448 - 4 = 888,
        // and 30 below its top, so 80.
        QTest::newRow("main window") << std::optional(QRect(100, 50, 1240, 760)) << std::optional(QRect(0, 0, 1920, 1050))
                                     << QPoint(100 + 1240 - 448 - 4, 80);
        // With no window the screen area is used the same way: 1920 - 452 = 1468 and 28 + 30 = 58.
        QTest::newRow("screen area") << std::optional<QRect>() << std::optional(QRect(0, 28, 1920, 1052))
                                     << QPoint(1920 - 448 - 4, 58);
        // With neither a window nor a screen, the result is a fixed point.
        QTest::newRow("no screen") << std::optional<QRect>() << std::optional<QRect>() << QPoint(988, 30);
    }
    void panelPlacement()
    {
        QFETCH(std::optional<QRect>, window);
        QFETCH(std::optional<QRect>, screen);
        QFETCH(QPoint, expected);
        QCOMPARE(toastPanelPosition(window, screen, QSize(448, 120)), expected);
    }

    void portalAnswers_data()
    {
        QTest::addColumn<QVariant>("answer");
        QTest::addColumn<bool>("dark");
        // Wraps a value in one QDBusVariant, the shape a D-Bus reply carries.
        const auto wrapped = [](const QVariant &v) { return QVariant::fromValue(QDBusVariant(v)); };
        QTest::newRow("dark") << wrapped(1u) << true;
        QTest::newRow("light") << wrapped(2u) << false;
        QTest::newRow("no preference") << wrapped(0u) << false;
        // Dark is read through two layers of wrapping or through none. Text "1" does not count,
        // and an empty variant is light.
        QTest::newRow("older Read nests twice") << wrapped(wrapped(1u)) << true;
        QTest::newRow("plain value") << QVariant(1u) << true;
        QTest::newRow("text") << wrapped(QStringLiteral("1")) << false;
        QTest::newRow("nothing") << QVariant() << false;
    }
    void portalAnswers()
    {
        QFETCH(QVariant, answer);
        QFETCH(bool, dark);
        QCOMPARE(ColorSchemePortal::prefersDarkIn(answer), dark);
    }

    void portalIsReadAndFollowed_data()
    {
        QTest::addColumn<bool>("readOne");
        QTest::newRow("current portal") << true;
        QTest::newRow("older portal, Read only") << false;
    }
    void portalIsReadAndFollowed()
    {
        QFETCH(bool, readOne);
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected())
            QSKIP("no session bus");
        // Uses a name unique to this process, so two test processes on one bus do not ask for the
        // same name.
        const QString service = QStringLiteral("id.lumio.test.Portal%1").arg(QCoreApplication::applicationPid());
        FakePortal fake(1, readOne);
        // ExportAllSlots makes both ReadOne and Read callable. The object path is the portal's
        // own, and the service name is passed to the reader.
        QVERIFY(bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &fake,
                                   QDBusConnection::ExportAllSlots));
        QVERIFY(bus.registerService(service));

        ColorSchemePortal portal(bus, service);
        QSignalSpy changed(&portal, &ColorSchemePortal::changed);
        // The fake answers 1, so after the first read the reader should report dark. QTRY waits
        // for the answer, which arrives asynchronously.
        QTRY_VERIFY(portal.prefersDark());
        sendSchemeChange(QStringLiteral("org.freedesktop.appearance"), 2);
        QTRY_VERIFY(!portal.prefersDark());
        sendSchemeChange(QStringLiteral("org.gnome.desktop.interface"), 1); // another namespace
        sendSchemeChange(QStringLiteral("org.freedesktop.appearance"), 1);
        QTRY_VERIFY(portal.prefersDark());
        // Three emissions are expected: the first read turning dark, the switch to light, and the
        // switch back to dark.
        QCOMPARE(changed.size(), 3);

        // Releasing the name and path lets the next data row, in the same process, register them
        // again.
        bus.unregisterService(service);
        bus.unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
    }

    void portalAbsentMeansLight()
    {
        // A connection looked up by a name that was never opened is not connected, and the reader
        // must then report light.
        ColorSchemePortal portal(QDBusConnection(QStringLiteral("not connected")));
        QVERIFY(!portal.prefersDark());
    }
};

LUMIO_TEST_GUILESS_MAIN(TestThemeLogic)

} // namespace ThemeLogicTests
#include "TestThemeLogic.moc"
