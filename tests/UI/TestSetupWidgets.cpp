/*
 * Qt Test cases for the monthly setup widgets: the drive card, the month sheet opened from the
 * dashboard, the link, script and desktop steps, and the guide pictures. Nearly every test builds
 * a ModelHarness, builds a widget on its model, then changes settings or the model and checks that
 * the widget follows. Each test function gets a fresh temporary cloud-storage folder from init,
 * exported through LUMIO_CLOUD_STORAGE_DIR and removed in cleanup; addAccount creates account
 * folders inside it. The lookup helpers first run pending deferred deletions, so a widget that has
 * rebuilt its contents is searched without its discarded children.
 */
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "Core/AppModel.h"
#include "Core/AppSettings.h"
#include "Core/ModelHarness.h"
#include "Google/GoogleAuth.h"
#include "Google/GoogleConfig.h"
#include "Support/TestMain.h"
#include "UI/Appearance.h"
#include "UI/Dashboard/DashboardPage.h"
#include "UI/Kit/SoftButton.h"
#include "UI/RootView.h"
#include "UI/Setup/CheckRow.h"
#include "UI/Setup/DriveDesktopStep.h"
#include "UI/Setup/DriveLinkStep.h"
#include "UI/Setup/DriveMonthSheet.h"
#include "UI/Setup/GuidePicture.h"
#include "UI/Setup/MonthlyDriveCard.h"
#include "UI/Setup/NumberedStep.h"
#include "UI/Setup/SheetScriptStep.h"

using namespace Lumio;
using namespace Lumio::Test;
using namespace Qt::StringLiterals;

namespace SetupWidgetsTests {

namespace {

// A label of the card; the card's earlier contents are gone first.
QLabel *label(QWidget *in, const QString &name)
{
    // Runs pending deleteLater deletions so that a replaced label with the same object name is
    // already destroyed, and findChild cannot return it instead of the current one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return in->findChild<QLabel *>(name);
}

// Same deferred-delete flush as label, then looks the button up by object name.
Kit::SoftButton *button(QWidget *in, const QString &name)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return in->findChild<Kit::SoftButton *>(name);
}

// Matches by visible text rather than object name and does no flush; hidden buttons with the title
// are skipped, the first visible one in findChildren order wins, and nullptr means none was found.
Kit::SoftButton *buttonTitled(QWidget *in, const QString &title)
{
    for (auto *b : in->findChildren<Kit::SoftButton *>()) {
        if (b->text() == title && b->isVisible())
            return b;
    }
    return nullptr;
}

// A folder that stands for the month's synced report folder.
void connectFolder(ModelHarness &h, const QString &key)
{
    // For key "2026-03" this is <harness root>/Drive/2026-03; mkpath creates it, so the folder
    // exists on disk as well as in settings.
    const QString folder = h.root() + u"/Drive/"_s + key;
    QDir().mkpath(folder);
    // The setter takes the whole map, so it is copied, changed and stored back; entries of other
    // months stay, and an existing path for the same key is replaced.
    auto paths = h.settings().lumioFolderPaths();
    paths.insert(key, folder);
    h.settings().setLumioFolderPaths(paths);
}

} // namespace

class TestSetupWidgets : public QObject
{
    Q_OBJECT

    // The desktop client's cloud-storage folder of each test.
    std::unique_ptr<QTemporaryDir> m_cloud;

    QString addAccount(const QString &email)
    {
        const QString folder = m_cloud->filePath(u"GoogleDrive-"_s + email);
        QDir().mkpath(folder);
        return folder;
    }

private slots:
    // Runs before each test function and data row, and sets the variable before any harness or
    // widget is built, so account folders never carry over between tests.
    void init()
    {
        m_cloud = std::make_unique<QTemporaryDir>();
        qputenv("LUMIO_CLOUD_STORAGE_DIR", QFile::encodeName(m_cloud->path()));
    }
    // The variable is unset before the directory is deleted, so it never names a removed folder.
    void cleanup()
    {
        qunsetenv("LUMIO_CLOUD_STORAGE_DIR");
        m_cloud.reset();
    }

    // With no Google client the card shows the drive variant for the harness's period, March 2026.
    // A connected folder changes its message to the script step, and marking the script for that
    // month hides it.
    void cardFollowsTheModel()
    {
        ModelHarness h;
        h.build();
        h.model().google().setConfig(std::nullopt);
        MonthlyDriveCard card(h.model());
        card.show();
        QVERIFY(card.shown());
        QCOMPARE(card.shown()->variant, MonthlyPreparation::Card::Variant::drive);
        QCOMPARE(label(&card, u"driveCardTitle"_s)->text(), u"Persiapan laporan Maret 2026"_s);
        QVERIFY(label(&card, u"driveCardMessage"_s)->text().contains(u"bulan Maret ke aplikasi"_s));

        connectFolder(h, u"2026-03"_s);
        QVERIFY(label(&card, u"driveCardMessage"_s)->text().startsWith(u"Pasang script"_s));
        h.model().markSheetScript(true, h.model().period());
        QVERIFY(!card.shown());
        QVERIFY(card.isHidden());

        // Another month is not ready yet.
        h.model().selectPeriod(ReportPeriod(2026, 4));
        QVERIFY(card.isVisible());
        QCOMPARE(label(&card, u"driveCardTitle"_s)->text(), u"Persiapan laporan April 2026"_s);

        // With a Google client the card invites to sign in, whatever the month.
        h.model().google().setConfig(GoogleConfig{u"id"_s, u"secret"_s, std::nullopt, std::nullopt});
        // The card is refreshed by hand after the config change, unlike the settings and model
        // changes above, which it picks up without a call.
        card.refresh();
        QCOMPARE(card.shown()->variant, MonthlyPreparation::Card::Variant::invitation);
        QCOMPARE(button(&card, u"driveCardButton"_s)->text(), u"Masuk dengan Google"_s);
    }

    void dashboardOpensTheMonthSheet_data()
    {
        // Each row names an opener by its visible title, one on the card and one on the report
        // link; both must open the same sheet for March.
        QTest::addColumn<QString>("opener");
        QTest::newRow("card") << u"Siapkan sekarang"_s;
        QTest::newRow("report link") << u"Masukkan link Google Drive Maret 2026"_s;
    }
    void dashboardOpensTheMonthSheet()
    {
        QFETCH(QString, opener);
        ModelHarness h;
        h.build();
        h.model().google().setConfig(std::nullopt);
        RootView view(h.model());
        view.resize(1400, 900);
        view.show();
        // Waits for the model to start and the harness to go idle, so the dashboard shows the card
        // for the loaded month.
        QVERIFY(Test::waitFor([&]() { return h.model().isStarted() && h.isIdle(); }));
        auto *page = view.findChild<DashboardPage *>();
        QVERIFY(page);
        QVERIFY(page->driveCard()->isVisible());

        Kit::SoftButton *open = buttonTitled(page, opener);
        QVERIFY(open);
        // Opening returns at once: the sheet runs no event loop of its own.
        open->click();
        // A QPointer goes null once the sheet is deleted, which the later QTRY_VERIFY(!sheet)
        // checks wait for.
        QPointer<DriveMonthSheet> sheet = page->driveSheet();
        QVERIFY(sheet);
        QVERIFY(sheet->isVisible());
        QCOMPARE(sheet->windowModality(), Qt::WindowModal);
        QCOMPARE(sheet->period(), ReportPeriod(2026, 3));
        // The sheet is window-modal over the dashboard and opens at a fixed 760 × 680.
        QCOMPARE(sheet->size(), QSize(760, 680));

        // Return in the link field connects and leaves the sheet open.
        auto *field = sheet->findChild<QLineEdit *>(u"linkField"_s);
        // No synced folder exists for the month, so the connect attempt reports that the folder
        // was not found, and the sheet stays open.
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(sheet->isVisible());
        QTRY_VERIFY(sheet->findChild<QLabel *>(u"linkError"_s)->text().startsWith(
            u"Folder Google Drive tersinkron belum ditemukan di "_s));

        // Return sent to the sheet itself closes it, and the page no longer holds it afterwards.
        QTest::keyClick(sheet, Qt::Key_Return);
        QTRY_VERIFY(!sheet);
        QVERIFY(!page->driveSheet());

        // The next opening prepares the month shown then.
        h.model().selectPeriod(ReportPeriod(2026, 5));
        button(page, u"driveCardButton"_s)->click();
        sheet = page->driveSheet();
        QVERIFY(sheet);
        QCOMPARE(sheet->period(), ReportPeriod(2026, 5));
        // The done button closes the sheet in the same way as Return.
        button(sheet, u"doneButton"_s)->click();
        QTRY_VERIFY(!sheet);
    }

    void sheetNumbersItsSections_data()
    {
        QTest::addColumn<bool>("account");
        QTest::addColumn<QStringList>("headings");
        // Without an account folder the desktop-client section comes first and the others shift
        // down: three numbered headings instead of two.
        QTest::newRow("no account folder") << false
                                           << QStringList{u"Langkah 1 \u00b7 Google Drive di komputer"_s,
                                                          u"Langkah 2 \u00b7 Link Google Drive bulan Maret"_s,
                                                          u"Langkah 3 \u00b7 Script di Google Sheet"_s};
        QTest::newRow("account folder") << true
                                        << QStringList{u"Langkah 1 \u00b7 Link Google Drive bulan Maret"_s,
                                                       u"Langkah 2 \u00b7 Script di Google Sheet"_s};
    }
    void sheetNumbersItsSections()
    {
        QFETCH(bool, account);
        // The account folder must exist before the sheet is built, so that its section list is
        // decided with the folder already there.
        if (account)
            addAccount(u"rina@kantor.id"_s);
        ModelHarness h;
        h.build();
        DriveMonthSheet sheet(h.model(), ReportPeriod(2026, 3));
        QTEST(sheet.headings(), "headings");
    }

    void linkStepStartsFromTheStoredLink()
    {
        ModelHarness h;
        h.build();
        // A stored link for "2026-03" is what the field shows once the step appears; the text
        // typed before show is replaced.
        h.settings().setLumioFolderLinks({{u"2026-03"_s, u"https://drive.google.com/drive/folders/abc"_s}});
        DriveLinkStep step(h.model(), ReportPeriod(2026, 3), false);
        auto *field = step.findChild<QLineEdit *>(u"linkField"_s);
        field->setText(u"anything"_s);
        step.show();
        QCOMPARE(field->text(), u"https://drive.google.com/drive/folders/abc"_s);
        auto *connectButton = button(&step, u"connectLink"_s);
        // Whitespace-only text disables the connect button, and any visible character enables it.
        field->setText(u" \t"_s);
        QVERIFY(!connectButton->isEnabled());
        field->setText(u"x"_s);
        QVERIFY(connectButton->isEnabled());
        QVERIFY(!step.findChild<QWidget *>(u"connectedFolder"_s)->isVisible());
        // Once the month has a folder path, the connected label appears and names the month key.
        connectFolder(h, u"2026-03"_s);
        QVERIFY(step.findChild<QWidget *>(u"connectedFolder"_s)->isVisible());
        QCOMPARE(step.findChild<QLabel *>(u"connectedFolder"_s)->text(), u"Terhubung: 2026-03"_s);
    }

    // The guide pictures show the month, platform and folder the steps
    // name, follow the profile, and are drawn in the page's look: a light
    // page in the light look, a dark one in the dark.
    void guidePicturesFollowTheStep_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void guidePicturesFollowTheStep()
    {
        QFETCH(bool, dark);
        // The scope guard puts the light look back even when a failed check ends the test early.
        applyAppearance(dark ? AppearanceMode::dark : AppearanceMode::light, false);
        const auto restore = qScopeGuard([]() { applyAppearance(AppearanceMode::light, false); });
        ModelHarness h;
        h.build();
        h.settings().setProfileName(u"Rina Ayu"_s);
        h.settings().setProfilePlatform(u"Tata Kelola Program"_s);
        // December 2026 gives the month folder "12-Desember" and the own folder "Desember - Rina
        // Ayu - Tata Kelola Program", built from month name, profile name and platform.
        DriveLinkStep step(h.model(), ReportPeriod(2026, 12), false);
        step.resize(760, step.sizeHint().height());
        step.show();
        QVERIFY(Test::waitForWindowExposed(&step));
        const auto stepText = [&step](int number) {
            return step.findChild<NumberedStep *>(u"linkStep%1"_s.arg(number))->text();
        };
        const auto drawn = [&step](const QString &name) {
            auto *picture = step.findChild<GuidePicture *>(name);
            // grab renders the picture off-screen; drawnTexts lists the strings it painted, and
            // the image is kept for the colour check below.
            const QImage image = picture->grab().toImage();
            return std::make_pair(picture->drawnTexts(), image);
        };
        const QString month = u"12-Desember"_s;
        const QString platform = u"Tata Kelola Program"_s;
        const QString own = u"Desember - Rina Ayu - Tata Kelola Program"_s;
        QVERIFY(stepText(2).contains(month));
        QVERIFY(stepText(3).contains(platform));
        QVERIFY(stepText(4).contains(own));

        const auto [listing, listingImage] = drawn(u"DriveGuideFolders"_s);
        QVERIFY2(listing.contains(month) && listing.contains(platform) && listing.contains(own),
                 qPrintable(listing.join(u" | "_s)));
        // No month other than the step's month appears in the listing.
        QVERIFY(!listing.join(u' ').contains(u"September"_s));
        const auto [menu, menuImage] = drawn(u"DriveGuideFolder"_s);
        QVERIFY2(menu.contains(platform) && menu.contains(u"Salin link"_s), qPrintable(menu.join(u" | "_s)));

        // The page of each picture: its bottom edge, below its rows and menus.
        for (const QImage &image : {listingImage, menuImage}) {
            // Samples the centre column 3 px above the bottom edge; QColor::lightness runs 0 to
            // 255, so under 80 reads as a dark page and over 230 as a light one.
            const QColor page = image.pixelColor(image.width() / 2, image.height() - 3);
            if (dark)
                QVERIFY2(page.lightness() < 80, qPrintable(page.name()));
            else
                QVERIFY2(page.lightness() > 230, qPrintable(page.name()));
        }

        // A new platform in the profile redraws the pictures with it.
        h.settings().setProfilePlatform(u"Literasi"_s);
        // Changing the platform setting is enough for the picture to show the new folder name
        // without any refresh call.
        QVERIFY(drawn(u"DriveGuideFolders"_s).first.contains(u"Desember - Rina Ayu - Literasi"_s));
    }

    void checkboxMarksTheMonth()
    {
        ModelHarness h;
        h.build();
        // February is already marked, so the checks below show March being added and removed
        // without touching it.
        h.settings().setSheetScriptPeriods({u"2026-02"_s});
        SheetScriptStep step(h.model(), ReportPeriod(2026, 3), false);
        step.show();
        auto *box = step.findChild<QCheckBox *>(u"scriptInstalled"_s);
        QVERIFY(!box->isChecked());
        // Without a folder for March, the open-sheet button is disabled and the warning shows.
        QVERIFY(!button(&step, u"openSheet"_s)->isEnabled());
        QVERIFY(step.findChild<QLabel *>(u"noFolderWarning"_s)->isVisible());
        box->click();
        // Ticking appends the step's month after the existing ones, and unticking removes only
        // that month.
        QCOMPARE(h.settings().sheetScriptPeriods(), QStringList({u"2026-02"_s, u"2026-03"_s}));
        box->click();
        QCOMPARE(h.settings().sheetScriptPeriods(), QStringList({u"2026-02"_s}));

        // A mark made elsewhere shows at once; a folder enables the sheet.
        h.model().markSheetScript(true, ReportPeriod(2026, 3));
        QVERIFY(box->isChecked());
        connectFolder(h, u"2026-03"_s);
        QVERIFY(button(&step, u"openSheet"_s)->isEnabled());
        QVERIFY(step.findChild<QLabel *>(u"noFolderWarning"_s)->isHidden());
    }

    void copiedLabelLastsFourSeconds()
    {
        ModelHarness h;
        h.build();
        QString clipboard;
        h.model().setClipboardAction([&](const QString &text) { clipboard = text; });
        SheetScriptStep step(h.model(), ReportPeriod(2026, 3), false);
        QList<std::pair<std::chrono::milliseconds, std::function<void()>>> scheduled;
        // The step's delay is replaced by a recorder, so no reset runs by itself; the test decides
        // when each one fires.
        step.setDelay([&](std::chrono::milliseconds delay, std::function<void()> action) {
            scheduled.append({delay, std::move(action)});
        });
        auto *copy = button(&step, u"copyScript"_s);
        copy->click();
        QVERIFY(!clipboard.isEmpty());
        QCOMPARE(copy->text(), u"Script tersalin \u2713"_s);
        copy->click();
        QCOMPARE(scheduled.size(), 2);
        QCOMPARE(scheduled.first().first, std::chrono::milliseconds(4000));
        // The first click's reset also ends the second click's label.
        scheduled.first().second();
        QCOMPARE(copy->text(), u"Salin Script"_s);
        QVERIFY(!step.isCopied());
    }

    void desktopStepChecksAgainEveryThreeSeconds()
    {
        QTemporaryDir apps;
        DriveDesktopStep step(false);
        // The app path points inside an empty temporary directory, so nothing exists at that path.
        step.setAppPath(apps.filePath(u"Google Drive"_s));
        step.show();
        // Showing the step starts the 3000 ms recheck timer, and hiding it stops the timer again.
        QVERIFY(step.recheckTimer()->isActive());
        QCOMPARE(step.recheckTimer()->interval(), 3000);
        // No client to download here: the note says how to sync a folder.
        QVERIFY(!button(&step, u"clientCheckButton"_s));
        QVERIFY(step.findChild<QWidget *>(u"afterDownloadNote"_s));

        addAccount(u"b@kantor.id"_s);
        addAccount(u"a@kantor.id"_s);
        // Emitting timeout directly runs a recheck at once instead of waiting three seconds.
        QVERIFY(QMetaObject::invokeMethod(step.recheckTimer(), "timeout"));
        QTRY_VERIFY(step.checks().account.ok);
        // The rows are made afresh; the old ones are hidden on their way out.
        const auto shownAccount = [&]() -> CheckRow * {
            for (CheckRow *row : step.findChildren<CheckRow *>(u"accountCheck"_s)) {
                if (!row->isHidden())
                    return row;
            }
            return nullptr;
        };
        QTRY_VERIFY(shownAccount());
        QCOMPARE(shownAccount()->check().detail, std::optional(u"a@kantor.id, b@kantor.id"_s));
        QTRY_VERIFY(!step.findChild<QWidget *>(u"afterDownloadNote"_s));

        step.hide();
        QVERIFY(!step.recheckTimer()->isActive());
    }

    // Pictures of the card and the sheet for a look by eye; only when
    // LUMIO_SETUP_SHOTS names a folder.
    void pictures_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void pictures()
    {
        const QString folder = qEnvironmentVariable("LUMIO_SETUP_SHOTS");
        // Without the variable the test is skipped, so normal runs write no files.
        if (folder.isEmpty())
            QSKIP("LUMIO_SETUP_SHOTS is not set");
        QFETCH(bool, dark);
        applyAppearance(dark ? AppearanceMode::dark : AppearanceMode::light, false);
        ModelHarness h;
        h.build();
        h.settings().setProfileName(u"Rina Ayu"_s);
        h.settings().setProfilePlatform(u"Literasi"_s);
        RootView view(h.model());
        view.resize(1280, 820);
        view.show();
        QVERIFY(Test::waitFor([&]() { return h.model().isStarted() && h.isIdle(); }));
        const QString suffix = dark ? u"-dark.png"_s : u"-light.png"_s;
        view.grab().save(QDir(folder).filePath(u"dashboard"_s + suffix));
        auto *page = view.findChild<DashboardPage *>();
        // Opens the sheet through the page directly, not through a card button.
        page->openDriveSheet();
        DriveMonthSheet *sheet = page->driveSheet();
        QTest::qWait(50);
        sheet->grab().save(QDir(folder).filePath(u"sheet-top"_s + suffix));
        auto *scroll = sheet->findChild<QScrollArea *>(u"sheetScroll"_s);
        for (int part = 1; part <= 4; ++part) {
            // Scrolls 560 px per part: 560, 1120, 1680, 2240. QScrollBar clamps at its maximum, so
            // later parts may repeat the foot of a short sheet.
            scroll->verticalScrollBar()->setValue(part * 560);
            QTest::qWait(20);
            sheet->grab().save(QDir(folder).filePath(u"sheet-%1"_s.arg(part) + suffix));
        }
        // The link card after a failed attempt for a connected month.
        connectFolder(h, u"2026-03"_s);
        // With the month connected, Return in the field captures the link card after a failed
        // attempt, scrolled into view with 300 px margin.
        QTest::keyClick(sheet->findChild<QLineEdit *>(u"linkField"_s), Qt::Key_Return);
        scroll->ensureWidgetVisible(sheet->findChild<QLineEdit *>(u"linkField"_s), 0, 300);
        QTest::qWait(20);
        sheet->grab().save(QDir(folder).filePath(u"sheet-link"_s + suffix));
        sheet->close();
        applyAppearance(AppearanceMode::light, false);
    }
};

LUMIO_TEST_MAIN(TestSetupWidgets)

} // namespace SetupWidgetsTests
#include "TestSetupWidgets.moc"
