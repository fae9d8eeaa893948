/*
 * Renders every kit control, plus a sample card, on the ambient background under each combination
 * of light or dark appearance and glass or solid mode. The test sets the global look first and
 * writes a synthetic screenshot to a temporary folder. It then builds the Gallery widget, which
 * takes the loader and screenshot path for its thumbnail, shows it, and waits for the window and
 * the thumbnail image to be ready. Next it checks fixed pixel measurements on the few controls the
 * Gallery keeps pointers to. Last, it saves a grab of the whole window to a PNG named after the
 * data row.
 */
#include <QTest>

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "Support/ImageFixtures.h"
#include "Support/TestMain.h"
#include "Theme/Palette.h"
#include "Theme/ThumbnailKey.h"
#include "Theme/ThumbnailLoader.h"
#include "UI/Appearance.h"
#include "UI/Kit/AmbientBackground.h"
#include "UI/Kit/Card.h"
#include "UI/Kit/ContentWarningNotice.h"
#include "UI/Kit/DisclosureChevron.h"
#include "UI/Kit/GlassDayCalendar.h"
#include "UI/Kit/GlassDayPicker.h"
#include "UI/Kit/GlassField.h"
#include "UI/Kit/GlassSelect.h"
#include "UI/Kit/GlassSwitch.h"
#include "UI/Kit/GlassTile.h"
#include "UI/Kit/KitIcons.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/PageHeader.h"
#include "UI/Kit/Pill.h"
#include "UI/Kit/SoftButton.h"
#include "UI/Kit/StatCard.h"
#include "UI/Kit/StatusChip.h"
#include "UI/Kit/ThumbnailView.h"
#include "UI/Kit/ToastView.h"

using namespace Lumio;
using namespace Lumio::Kit;

namespace KitGalleryTests {

namespace {

// Every control of the kit and a sample card, on the ambient background.
class Gallery : public QWidget
{
public:
    explicit Gallery(ThumbnailLoader &loader, const QString &screenshot)
    {
        // Gives the layout a known width and height, so the measured geometry comes from the same
        // starting size on every run.
        resize(1180, 1000);
        auto *page = new QVBoxLayout(this);
        page->setContentsMargins(30, 24, 30, 24);
        page->addWidget(new PageHeader(QStringLiteral("Dashboard"), QStringLiteral("September 2025"),
                                       QStringLiteral("Ringkasan bukti kerja bulan ini"),
                                       new GlassSelect(QStringLiteral("calendar"),
                                                       {{1, QStringLiteral("September 2025"), std::nullopt}}, 1)));

        auto *stats = new QHBoxLayout;
        stat = new StatCard(QStringLiteral("Screenshot terkumpul"), QStringLiteral("128"),
                            QStringLiteral("dari target 120 bulan ini"), QStringLiteral("photo"), Theme::accent());
        stats->addWidget(stat);
        // The very long title puts text much wider than its share of the stats row into the
        // gallery, next to the short one.
        stats->addWidget(new StatCard(QStringLiteral("Hari memenuhi target dengan judul yang sangat panjang sekali"),
                                      QStringLiteral("18 / 21"), QStringLiteral("hari kerja"),
                                      QStringLiteral("calendar"), Theme::success()));
        page->addLayout(stats);

        card = new Card;
        auto *cardRow = new QHBoxLayout;
        // The 160x100 thumbnail has the same 16:10 shape as the 1440x900 screenshot the test
        // paints.
        thumbnail = new ThumbnailView(loader, QSize(160, 100));
        thumbnail->setFile(screenshot, QStringLiteral("sample"));
        thumbnail->setFrameRadius(16);
        cardRow->addWidget(thumbnail);
        auto *cardText = new QVBoxLayout;
        auto *title = new QLabel(QStringLiteral("09-10_Rapat Koordinasi Tim Data"));
        title->setFont(headlineFont());
        cardText->addWidget(title);
        auto *pills = new QHBoxLayout;
        pills->addWidget(new Pill(QStringLiteral("Tercatat di Log"), QStringLiteral("checkmark"), Theme::success()));
        pills->addWidget(new Pill(QStringLiteral("Perlu nama"), std::nullopt, Theme::warning()));
        largePill = new Pill(QStringLiteral("Besar"), std::nullopt, Theme::accent(), true);
        pills->addWidget(largePill);
        pills->addWidget(new StatusChip(QStringLiteral("Kamus"), Theme::accent()));
        pills->addStretch(1);
        cardText->addLayout(pills);
        auto *notice = new ContentWarningNotice;
        // Shows two warnings at once, one for phone-number sensitive data and one for a duplicate
        // name. The callback ignores its argument.
        notice->setWarnings({ScreenshotContentWarning(ScreenshotContentWarning::SensitiveData{{SensitiveDataKind::phone}}),
                             ScreenshotContentWarning(ScreenshotContentWarning::DuplicateName{
                                 QStringLiteral("09-09_Rapat Koordinasi.png"), QStringLiteral("Rapat Koordinasi 2")})},
                            [](const QString &) {});
        cardText->addWidget(notice);
        cardRow->addLayout(cardText, 1);
        card->contentLayout()->addLayout(cardRow);
        page->addWidget(card);

        auto *controls = new QHBoxLayout;
        plain = new SoftButton(QStringLiteral("Buka"), QStringLiteral("photo"));
        controls->addWidget(plain);
        auto *prominent = new SoftButton(QStringLiteral("Catat ke Log"), QStringLiteral("checkmark"));
        prominent->setProminent(true);
        controls->addWidget(prominent);
        auto *destructive = new SoftButton(QStringLiteral("Pindahkan ke Tempat Sampah"));
        destructive->setDestructive(true);
        destructive->setProminent(true);
        controls->addWidget(destructive);
        auto *disabled = new SoftButton(QStringLiteral("Nonaktif"));
        disabled->setProminent(true);
        disabled->setEnabled(false);
        controls->addWidget(disabled);
        toggle = new GlassSwitch(QStringLiteral("Pengingat"));
        toggle->setChecked(true);
        controls->addWidget(toggle);
        auto *off = new GlassSwitch;
        controls->addWidget(off);
        controls->addWidget(new DisclosureChevron(false, Theme::accent()));
        controls->addWidget(new DisclosureChevron(true, Theme::accent()));
        controls->addStretch(1);
        page->addLayout(controls);

        auto *inputs = new QHBoxLayout;
        field = new GlassField;
        field->setPlaceholderText(QStringLiteral("Cari aktivitas…"));
        inputs->addWidget(field);
        auto *focused = new GlassField(nullptr, 20);
        focused->setText(QStringLiteral("Rapat Koordinasi"));
        focused->setFocusedLook(true);
        inputs->addWidget(focused);
        inputs->addWidget(new GlassDayPicker(QDate(2025, 9, 10)));
        inputs->addWidget(new GlassSelect(QStringLiteral("doc.on.doc"),
                                          {{1, QStringLiteral("Proyek A"), std::nullopt},
                                           {2, QStringLiteral("Proyek B"), std::nullopt}},
                                          2));
        inputs->addStretch(1);
        page->addLayout(inputs);

        auto *lower = new QHBoxLayout;
        auto *tiles = new QGridLayout;
        for (int i = 0; i < 6; ++i) {
            auto *tile = new GlassTile;
            tile->setFixedSize(64, 64);
            // The first three tiles use the success tint and the last three the warning tint.
            // Strength grows with the column: i % 3 + 1 gives 1, 2 and 3, so the alphas are 0.16,
            // 0.32 and 0.48. Row and column come from i / 3 and i % 3.
            tile->setTint(i < 3 ? Theme::success() : Theme::warning(), 0.16 * (i % 3 + 1));
            // Only the middle tile of the top row is shown selected.
            tile->setSelected(i == 1);
            tiles->addWidget(tile, i / 3, i % 3);
        }
        lower->addLayout(tiles);
        calendar = new GlassDayCalendar(QDate(2025, 9, 1), 6);
        lower->addWidget(calendar);
        auto *toasts = new QVBoxLayout;
        AppToast success;
        success.kind = AppToast::Kind::success;
        success.title = QStringLiteral("Aktivitas dicatat");
        success.message = QStringLiteral("3 aktivitas dicatat ke log September 2025.");
        toast = new ToastView(success);
        toasts->addWidget(toast);
        AppToast warning;
        warning.kind = AppToast::Kind::warning;
        warning.title = QStringLiteral("Sinkronisasi Google tertunda");
        warning.message = QStringLiteral("Koneksi terputus; akan dicoba lagi dalam satu menit.");
        toasts->addWidget(new ToastView(warning));
        toasts->addStretch(1);
        lower->addLayout(toasts);
        lower->addStretch(1);
        page->addLayout(lower);
        page->addStretch(1);
    }

    // Widgets the test measures after the window is shown. They are owned by the page through its
    // layouts, so these pointers are only observers and stay valid for the Gallery's lifetime.
    StatCard *stat = nullptr;
    Card *card = nullptr;
    ThumbnailView *thumbnail = nullptr;
    Pill *largePill = nullptr;
    SoftButton *plain = nullptr;
    GlassSwitch *toggle = nullptr;
    GlassField *field = nullptr;
    GlassDayCalendar *calendar = nullptr;
    ToastView *toast = nullptr;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // The background is drawn in the widget's own paint event, so grab() captures it behind
        // the controls. The last flag is true for every glass mode except solid.
        AmbientBackground::paint(painter, QRectF(rect()), isDark(this), glassMode() != GlassMode::solid);
    }
};

} // namespace

// A data-driven test: each row sets a global look, builds a fresh Gallery, checks its geometry and
// saves an image.
class TestKitGallery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Four rows, one for each pairing of light or dark with material or solid.
    void everyControlInEveryLook_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<GlassMode>("mode");
        QTest::newRow("light-glass") << false << GlassMode::material;
        QTest::newRow("dark-glass") << true << GlassMode::material;
        QTest::newRow("light-solid") << false << GlassMode::solid;
        QTest::newRow("dark-solid") << true << GlassMode::solid;
    }
    void everyControlInEveryLook()
    {
        QFETCH(bool, dark);
        QFETCH(GlassMode, mode);
        // The appearance and glass mode are set before the Gallery is built, so every control is
        // created under the row's look.
        applyAppearance(dark ? AppearanceMode::dark : AppearanceMode::light, false);
        setGlassMode(mode);

        // The directory and its shot.png are removed when the test function returns, after the
        // thumbnail has already loaded.
        QTemporaryDir dir;
        const QString shot = dir.filePath(QStringLiteral("shot.png"));
        // A plain page with a header bar and two coloured panels gives the thumbnail distinct
        // content to scale down.
        QImage screen(1440, 900, QImage::Format_RGB32);
        screen.fill(QColor(0xf4, 0xf6, 0xfb));
        {
            QPainter p(&screen);
            p.fillRect(QRect(0, 0, 1440, 70), QColor(0x1a, 0x73, 0xe8));
            p.fillRect(QRect(60, 140, 600, 340), QColor(0x34, 0xa8, 0x53));
            p.fillRect(QRect(760, 140, 600, 340), QColor(0xfb, 0xbc, 0x05));
        }
        QVERIFY(screen.save(shot));

        ThumbnailLoader loader;
        Gallery gallery(loader, shot);
        gallery.show();
        QVERIFY(Test::waitForWindowExposed(&gallery));
        // QTRY_VERIFY keeps processing events until the image is present or the timeout passes, so
        // a thumbnail that loads late still gets checked.
        QTRY_VERIFY(gallery.thumbnail->hasImage());

        // Sizes the look fixes.
        QCOMPARE(gallery.toggle->trackRect().size(), QSizeF(54, 24));
        // With a 54-wide track and a 31-wide knob whose right edge sits 2 inside the track's right
        // edge, the checked knob starts 54 - 2 - 31 = 21 from the track's left.
        QCOMPARE(gallery.toggle->knobRect().size(), QSizeF(31, 20));
        QCOMPARE(gallery.toggle->knobRect().right(), gallery.toggle->trackRect().right() - 2);
        QCOMPARE(gallery.stat->surfaceRect().height(), 200.0);
        QCOMPARE(gallery.toast->surfaceRect().width(), 400.0);
        QCOMPARE(gallery.calendar->dayRect(1).size(), QSize(36, 36));
        // dayRect returns a QRect, and QRect::right() is left + width - 1. Subtracting one more
        // therefore gives the empty gap between neighbouring days: 6 pixels.
        QCOMPARE(gallery.calendar->dayRect(2).left() - gallery.calendar->dayRect(1).right() - 1, 6);
        // This is the total vertical padding around the text line of the large pill: its height
        // minus the line height of 17-point DemiBold.
        QCOMPARE(gallery.largePill->height() - QFontMetrics(Kit::font(17, QFont::DemiBold)).height(), 18);
        // Widening by 3.5 on each side and landing at 0.5 means the field rect starts at x = 4.0.
        QCOMPARE(gallery.field->fieldRect().adjusted(-3.5, -3.5, 3.5, 3.5).left(), 0.5);
        const QRectF cardSurface = gallery.card->surfaceRect();
        const QRect content = gallery.thumbnail->geometry();
        // Compares the thumbnail's left edge with the card surface's left edge, which must differ
        // by 22 pixels.
        QCOMPARE(content.left() - cardSurface.left(), 22.0);

        // LUMIO_GALLERY_DIR redirects the saved images. Without it they go to the system temp
        // folder, which mkpath then creates if needed.
        const QString folder = qEnvironmentVariable("LUMIO_GALLERY_DIR", QDir::tempPath());
        QVERIFY(QDir().mkpath(folder));
        // The data tag keeps the four images apart, for example kit-dark-solid.png.
        const QString file = folder + QStringLiteral("/kit-") + QString::fromLatin1(QTest::currentDataTag())
                             + QStringLiteral(".png");
        QVERIFY(gallery.grab().save(file));
        // Prints the saved path so the image can be found after the run.
        qInfo("%s", qPrintable(file));
    }
};

LUMIO_TEST_MAIN(TestKitGallery)

} // namespace KitGalleryTests
#include "TestKitGallery.moc"
