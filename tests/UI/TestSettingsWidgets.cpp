/*
 * Qt Test cases that drive the settings page and the onboarding wizard on a model built by
 * ModelHarness, checking keyboard flow, what gets stored, layout geometry, painted contrast and
 * the Google sign-in state. Each test builds its own harness, adjusts settings before build(),
 * then shows a RootView, OnboardingView or SettingsPage and checks widgets reached through
 * accessors or object names. For sign-in, a loopback FakeHttpServer plays Google's endpoints and a
 * QNetworkAccessManager plays the browser. cleanup() puts the light look back after every row, so
 * a dark row never colours the next test. pageLooks also saves screenshots when an environment
 * variable names a directory.
 */
#include <cmath>
#include <memory>

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "Core/AppModel.h"
#include "Core/AppSettings.h"
#include "Core/ModelHarness.h"
#include "Google/GoogleAuth.h"
#include "Google/GoogleConfig.h"
#include "Support/TestMain.h"
#include "UI/Appearance.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/PageScroll.h"
#include "UI/Kit/Card.h"
#include "UI/Kit/SoftButton.h"
#include "Support/AwaitTask.h"
#include "Support/ColorContrast.h"
#include "UI/Settings/GoogleRows.h"
#include "UI/Settings/SegmentedChoice.h"
#include "UI/Settings/SettingsParts.h"
#include "Pages/Setup/OnboardingRules.h"
#include "Platform/ResourceLocator.h"
#include "LocalLog/TaskCatalogStore.h"
#include <QTemporaryDir>
#include "CalendarIntegration/CalendarService.h"
#include "LocalLog/TADirectory.h"
#include "Persistence/ActivityStore.h"
#include "Platform/FileOps.h"
#include "Platform/JsonFileKeyValueStore.h"
#include "Support/FakeClock.h"
#include "Support/FakeHttpServer.h"
#include "UI/Attendance/AttendanceSettingsCard.h"
#include "UI/Attendance/TalentaConnectStep.h"
#include "UI/Kit/ColumnLayout.h"
#include "UI/Kit/GlassField.h"
#include "UI/Kit/GlassSelect.h"
#include "UI/Kit/KitLabel.h"
#include "UI/RootView.h"
#include "UI/Settings/AppearanceCards.h"
#include "UI/Settings/GoogleAccountCard.h"
#include "UI/Settings/IntegrationCards.h"
#include "UI/Settings/LocalLogSections.h"
#include "UI/Settings/LocalLogSettingsCard.h"
#include "UI/Settings/ProfileCards.h"
#include "UI/Settings/ProfileNameField.h"
#include "UI/Settings/SettingsPage.h"
#include "UI/Settings/StepperControl.h"
#include "UI/Settings/TribePicker.h"
#include "UI/Setup/DriveLinkStep.h"
#include "UI/Setup/OnboardingView.h"
#include <QNetworkAccessManager>
#include <QNetworkReply>

using namespace Lumio;
using namespace Lumio::Test;
using namespace Qt::StringLiterals;

namespace SettingsWidgetsTests {

namespace {

using Page = OnboardingRules::Page;

// Google's sign-in on loopback: the consent page sends the browser back
// with a code, and the token answer names the account.
struct FakeSignIn
{
    // The handler answers three paths: /auth replies 302 to the redirect_uri from its own query,
    // with a fixed code and the request's state echoed back so the app's check of the state
    // passes; /token returns a fixed token body; anything else is 404.
    FakeHttpServer server{[](const FakeRequest &request) {
        if (request.path == u"/auth") {
            // FullyDecoded turns the percent-encoded parameter back into a plain URL before a
            // query string is appended to it.
            const QString redirect = request.query.queryItemValue(u"redirect_uri"_s, QUrl::FullyDecoded);
            const QString state = request.query.queryItemValue(u"state"_s, QUrl::FullyDecoded);
            // The body is empty; the Location header appended next is what sends the browser on.
            FakeReply reply = FakeReply::json("", 302);
            reply.headers.append({"Location", (redirect + u"?code=c&state="_s + state).toUtf8()});
            return reply;
        }
        if (request.path == u"/token")
            return FakeReply::json("{\"access_token\":\"at\",\"refresh_token\":\"rt\",\"expires_in\":3600,"
                                   "\"id_token\":\"h.eyJlbWFpbCI6ImFuYUBleGFtcGxlLm9yZyJ9.s\"}");
        // Every other path, including /revoke set in attach(), gets an empty object with 404.
        return FakeReply::json("{}", 404);
    }};
    // Stands in for the user's browser: with Qt 6's default redirect policy it follows the 302
    // from /auth to the app's redirect URI.
    QNetworkAccessManager browser;
    // Replies are owned here so their requests run to the end; they are freed together with the
    // struct.
    std::vector<std::unique_ptr<QNetworkReply>> pages;

    // Points the model's Google client at the fake server and turns "open this URL" into a fetch
    // by the fake browser; the lambda captures this, so the struct must outlive any sign-in it
    // starts.
    void attach(AppModel &model)
    {
        GoogleEndpoints e;
        e.authorize = server.url().resolved(QUrl(u"/auth"_s));
        e.token = server.url().resolved(QUrl(u"/token"_s));
        e.revoke = server.url().resolved(QUrl(u"/revoke"_s));
        model.google().setEndpoints(e);
        model.setUrlOpener([this](const QUrl &url) { pages.emplace_back(browser.get(QNetworkRequest(url))); });
    }
};

// Delivers pending DeferredDelete events first, so widgets already queued for deleteLater are gone
// before the picker is asked. A pointer returned after a click can then be compared with one taken
// before it.
Kit::SoftButton *chip(TribePicker *picker, const QString &tribe)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return picker->chip(tribe);
}

} // namespace

// Each private slot is a test. A slot ending in _data gives the rows for the test of the same
// name, and the test reads them with QFETCH.
class TestSettingsWidgets : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every row of every test, so a dark row cannot pass its look on to the next one.
    void cleanup() { applyAppearance(AppearanceMode::light, false); }

    // The wizard walked by keyboard on each route: Return goes on, and is
    // inert while a page cannot be left; the profile and folder are stored
    // and "Mulai" lands on the dashboard.
    void wizardByKeyboard_data()
    {
        // The desktop-Drive route has one page more than the Google route: eight against seven.
        QTest::addColumn<bool>("google");
        QTest::addColumn<int>("pages");
        QTest::newRow("desktop Drive") << false << 8;
        QTest::newRow("Google") << true << 7;
    }
    void wizardByKeyboard()
    {
        QFETCH(bool, google);
        QFETCH(int, pages);
        ModelHarness h;
        // With no folder, name or tribes stored before build(), the model starts needing setup and
        // RootView opens the wizard.
        h.settings().setMasterDirectoryPath(std::nullopt);
        h.settings().setProfileName(QString());
        h.settings().setProfileTribes({});
        h.build();
        // A GoogleConfig chooses the Google route; nullopt chooses the desktop-Drive route.
        h.model().google().setConfig(google ? std::optional(GoogleConfig{u"id"_s, u"s"_s, u"key"_s, std::nullopt})
                                            : std::nullopt);
        RootView view(h.model());
        view.resize(1240, 760);
        view.show();
        OnboardingView *wizard = nullptr;
        // The wizard may appear only after events are processed, so the lookup is retried.
        QTRY_VERIFY((wizard = view.onboarding()) != nullptr);
        QCOMPARE(wizard->progressLabels().size(), pages);
        QCOMPARE(wizard->page(), Page::welcome);
        QVERIFY(wizard->backButton()->isHidden());

        QTest::keyClick(wizard, Qt::Key_Return);
        QCOMPARE(wizard->page(), Page::profile);
        auto *name = wizard->findChild<ProfileNameField *>();
        // Focus reaches the name field through the event loop, hence the retry.
        QTRY_VERIFY(name->field()->hasFocus());
        // The spaces around the name check that it is trimmed when stored, as the check after the
        // page is left shows.
        QTest::keyClicks(name->field(), u"  Rina Uji "_s);
        QTest::keyClick(name->field(), Qt::Key_Return); // no tribe yet
        QCOMPARE(wizard->page(), Page::profile);
        // With no tribe the primary button is disabled and Return on the field does nothing.
        QVERIFY(!wizard->primaryButton()->isEnabled());
        auto *tribes = wizard->findChild<TribePicker *>();
        // Space on a focused chip toggles it just as a click does.
        QTest::keyClick(chip(tribes, u"ZRT"_s), Qt::Key_Space);
        QVERIFY(wizard->primaryButton()->isEnabled());
        // Return now leaves the profile page, and the trimmed name and the tribe are in the
        // settings.
        QTest::keyClick(name->field(), Qt::Key_Return);
        QCOMPARE(wizard->page(), Page::folder);
        QCOMPARE(h.settings().profileName(), u"Rina Uji"_s);
        QCOMPARE(h.settings().profileTribes(), QStringList{u"ZRT"_s});

        // Like the profile page, the folder page cannot be left by Return until a folder is
        // chosen.
        QTest::keyClick(wizard, Qt::Key_Return); // no folder yet
        QCOMPARE(wizard->page(), Page::folder);
        // chooseFolder sets the folder directly, so no QFileDialog opens.
        wizard->chooseFolder(h.master());
        QTest::keyClick(wizard, Qt::Key_Return);
        QCOMPARE(h.settings().masterDirectoryPath(), std::optional(h.master()));
        // Step 3 is the fourth page counting from 0: the route's first own page, after welcome,
        // profile and folder.
        QCOMPARE(wizard->step(), 3);
        QCOMPARE(wizard->page(), google ? Page::googleSignIn : Page::driveDesktop);
        QVERIFY(wizard->skipButton()->isVisible());

        if (!google) {
            // Return in the link field connects the link; the wizard stays.
            QTest::keyClick(wizard, Qt::Key_Return);
            QCOMPARE(wizard->page(), Page::driveLink);
            auto *field = wizard->pageWidget()->findChild<QLineEdit *>(u"linkField"_s);
            // Return in the empty link field tries to connect; the wizard stays, and an error
            // shows once the attempt has failed.
            QTest::keyClick(field, Qt::Key_Return);
            QCOMPARE(wizard->page(), Page::driveLink);
            QTRY_VERIFY(!wizard->pageWidget()->findChild<QLabel *>(u"linkError"_s)->text().isEmpty());
        }
        // Presses Return until the last index, pages - 1: with 8 pages it stops at step 7, the
        // summary.
        while (wizard->step() < pages - 1)
            QTest::keyClick(wizard, Qt::Key_Return);
        QCOMPARE(wizard->page(), Page::summary);
        QCOMPARE(wizard->primaryButton()->text(), u"Mulai"_s);
        QVERIFY(wizard->pageWidget()->findChild<QLabel *>(u"summaryGreeting"_s)->text().startsWith(u"Halo,   Rina Uji ."_s));
        // The app page is moved away first, so the check below shows that finishing lands on the
        // dashboard whatever page was current.
        h.model().setPage(AppPage::settings);
        QTest::keyClick(wizard, Qt::Key_Return);
        QVERIFY(!h.model().showSetup());
        QCOMPARE(h.model().page(), AppPage::dashboard);
        // The wizard widget is removed through the event loop, hence the retry.
        QTRY_VERIFY(!view.onboarding());
        QVERIFY(h.settings().isSetUp());
    }

    // A pressed tribe chip shows the choice at once, in the wizard and on
    // the settings page: "✓" on the filled capsule when chosen, "○" on glass
    // when not, the same chip keeping the keyboard.
    void tribeChipsShowTheChoice_data()
    {
        QTest::addColumn<bool>("wizard");
        QTest::newRow("wizard") << true;
        QTest::newRow("settings page") << false;
    }
    void tribeChipsShowTheChoice()
    {
        QFETCH(bool, wizard);
        ModelHarness h;
        // With no tribes stored, every chip starts unchosen.
        h.settings().setProfileTribes({});
        h.build();
        std::unique_ptr<QWidget> host;
        // The same picker is tested inside the wizard and inside the settings page's profile card.
        if (wizard)
            host = std::make_unique<OnboardingView>(h.model());
        else
            host = std::make_unique<ProfileCard>(h.model());
        host->resize(1000, 700);
        host->show();
        QVERIFY(Test::waitForWindowExposed(host.get()));
        if (wizard)
            QTest::keyClick(host.get(), Qt::Key_Return);
        auto *tribes = host->findChild<TribePicker *>();
        QVERIFY(tribes);
        Kit::SoftButton *zrt = chip(tribes, u"ZRT"_s);
        QCOMPARE(zrt->symbol(), std::optional(u"circle"_s));
        // The unchosen painting is kept to show below that choosing changes the pixels and that
        // unchoosing restores them exactly.
        const QImage unchosen = zrt->grab().toImage();

        QTest::mouseClick(zrt, Qt::LeftButton, {}, zrt->rect().center());
        // The clicked chip is the same object after the click, so the picker updated it in place
        // rather than building a new one.
        QCOMPARE(chip(tribes, u"ZRT"_s), zrt);
        QVERIFY(zrt->isChecked());
        QCOMPARE(zrt->symbol(), std::optional(u"checkmark"_s));
        QVERIFY(zrt->grab().toImage() != unchosen);
        QCOMPARE(tribes->selection(), QStringList{u"ZRT"_s});

        // By keyboard, on another chip, and back off again.
        Kit::SoftButton *klt = chip(tribes, u"KLT"_s);
        // Focus by Tab reason gives the chip keyboard focus as the user would.
        klt->setFocus(Qt::TabFocusReason);
        QTest::keyClick(klt, Qt::Key_Space);
        QCOMPARE(klt->symbol(), std::optional(u"checkmark"_s));
        // Focus staying on the chip after toggling shows it was not replaced.
        QVERIFY(klt->hasFocus());
        // A second click on the first chip unchooses it, leaving only the keyboard's choice.
        QTest::mouseClick(zrt, Qt::LeftButton, {}, zrt->rect().center());
        QVERIFY(!zrt->isChecked());
        QCOMPARE(zrt->symbol(), std::optional(u"circle"_s));
        QCOMPARE(zrt->grab().toImage(), unchosen);
        QCOMPARE(tribes->selection(), QStringList{u"KLT"_s});
        // Only the settings-page row checks the stored tribes.
        if (!wizard)
            QCOMPARE(h.settings().profileTribes(), QStringList{u"KLT"_s});
    }

    // The wizard lies on the window's backdrop under a faint wash: its
    // explanation reads in both looks (as large text).
    void wizardTextReadsInBothLooks_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void wizardTextReadsInBothLooks()
    {
        QFETCH(bool, dark);
        // The look is applied before the harness and widgets are built, so they are made in that
        // look.
        applyAppearance(dark ? AppearanceMode::dark : AppearanceMode::light, false);
        ModelHarness h;
        h.settings().setProfileName(QString());
        h.build();
        OnboardingView wizard(h.model());
        wizard.resize(1240, 760);
        wizard.show();
        QVERIFY(Test::waitForWindowExposed(&wizard));
        QCOMPARE(wizard.page(), Page::welcome);
        auto *text = wizard.findChild<QWidget *>(u"welcomePage"_s)->findChild<QWidget *>(u"wizardText"_s);
        QVERIFY(text);
        const QImage image = wizard.grab().toImage();
        // The text widget's rectangle in wizard coordinates, to match pixels in the grab of the
        // whole wizard.
        const QRect area(text->mapTo(&wizard, QPoint(0, 0)), text->size());
        // The last line is short: the area's far corner is the backdrop.
        const QColor backdrop = image.pixelColor(area.bottomRight() - QPoint(2, 2));
        // Starts at 1, the ratio of a colour with itself. The loop keeps the highest ratio of any
        // pixel in the area against the backdrop, so the strongest text pixel decides whether it
        // reaches 3.0.
        double best = 1;
        for (int x = area.left(); x <= area.right(); ++x) {
            for (int y = area.top(); y <= area.bottom(); ++y)
                best = qMax(best, contrast(image.pixelColor(x, y), backdrop));
        }
        QVERIFY2(best >= 3.0, qPrintable(u"contrast %1 on %2"_s.arg(best).arg(backdrop.name())));
    }

    // In a tall window every page keeps its own height at the top; the room
    // left goes below it, not between its rows.
    void pagesKeepTheirHeightInATallWindow_data()
    {
        QTest::addColumn<bool>("google");
        QTest::newRow("desktop Drive") << false;
        QTest::newRow("Google") << true;
    }
    void pagesKeepTheirHeightInATallWindow()
    {
        QFETCH(bool, google);
        ModelHarness h;
        h.build();
        h.model().google().setConfig(google ? std::optional(GoogleConfig{u"id"_s, u"s"_s, u"key"_s, std::nullopt})
                                            : std::nullopt);
        h.model().setShowSetup(true);
        RootView view(h.model());
        // A tall window leaves spare height that every page must not take up.
        view.resize(1600, 1400);
        view.show();
        OnboardingView *wizard = nullptr;
        QTRY_VERIFY((wizard = view.onboarding()) != nullptr);
        // The page count depends on the route chosen by the config above.
        const int pages = wizard->progressLabels().size();
        for (int step = 0; step < pages; ++step) {
            // Lets layout settle after the previous goOn() before the page's height is read.
            QCoreApplication::processEvents();
            QWidget *page = wizard->pageWidget();
            // The page's own height: heightForWidth at its current width when it offers one,
            // otherwise its size hint.
            const int own = page->hasHeightForWidth() ? page->heightForWidth(page->width()) : page->sizeHint().height();
            // One pixel is allowed for rounding.
            QVERIFY2(page->height() <= own + 1, qPrintable(u"step %1: %2 > %3"_s.arg(step).arg(page->height()).arg(own)));
            // goOn() moves on in code; none is called after the last page.
            if (step + 1 < pages)
                wizard->goOn();
        }
    }

    // A folder inside the report-folder tree becomes the report root, not
    // the master folder: the wizard stays on its folder page and says why.
    void wizardStaysWhenTheFolderIsNotStored()
    {
        ModelHarness h;
        h.settings().setMasterDirectoryPath(std::nullopt);
        h.build();
        h.model().google().setConfig(std::nullopt);
        RootView view(h.model());
        view.resize(1240, 760);
        view.show();
        OnboardingView *wizard = nullptr;
        QTRY_VERIFY((wizard = view.onboarding()) != nullptr);
        // Two Returns go from welcome through profile to folder; the harness's default profile
        // lets the profile page be left.
        QTest::keyClick(wizard, Qt::Key_Return);
        QTest::keyClick(wizard, Qt::Key_Return);
        QCOMPARE(wizard->page(), Page::folder);
        // A month folder inside a year report folder, built on disk so the folder check sees a
        // real directory.
        const QString report = h.root() + u"/Drive/Log Aktivitas Harian 2026/03-Maret"_s;
        QVERIFY(QDir().mkpath(report));
        wizard->chooseFolder(report);
        QTest::keyClick(wizard, Qt::Key_Return);
        QCOMPARE(wizard->page(), Page::folder);
        // The master folder stays unset, while the report root becomes the chosen folder's parent.
        QVERIFY(!h.settings().masterDirectoryPath());
        QCOMPARE(h.settings().lumioRootPath(), std::optional(h.root() + u"/Drive/Log Aktivitas Harian 2026"_s));
        // The reason starts with the chosen folder's name in curly quotes.
        QVERIFY(wizard->folderReason().startsWith(u"\u201c03-Maret\u201d"_s));
        QVERIFY(!wizard->primaryButton()->isEnabled());
        QCOMPARE(h.model().alert()->title, u"Folder laporan LUMIO disimpan"_s);
    }

    // Out-of-range and unknown values are shown and kept: opening every page
    // writes nothing to the settings file.
    void showingPagesWritesNoSetting()
    {
        // Everything is built by hand on a temporary directory, so the settings file starts
        // exactly as written here.
        QTemporaryDir root;
        FakeClock clock(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
        FileOps fileOps;
        const QString master = root.filePath(u"2026"_s);
        QDir().mkpath(master);
        const QString file = root.filePath(u"lumio.test.json"_s);
        {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            // The file holds values the UI cannot offer or are out of range: a day count beyond
            // the stepper, a clock-in of 1500 minutes (past 24 × 60 = 1440), a glass mode and
            // appearance the choices do not know, and profile entries outside the known lists.
            out.write("{\n    \"appearanceMode\": \"Dark\",\n    \"clockInMinutes\": 1500,\n    \"dailyTarget\": 15,\n"
                      "    \"glassMode\": \"frosted\",\n"
                      "    \"masterDirectoryPath\": \"" + master.toUtf8() + "\",\n    \"profileLevel\": \"Principal\",\n"
                      "    \"profileName\": \"Rina\",\n    \"profilePlatform\": \"Platform Lama\",\n"
                      "    \"profileSquad\": \"Squad Lama\",\n    \"profileTribes\": [\"ZRT\", \"Lama\"],\n"
                      "    \"sprintStartKey\": \"2036-05\"\n}\n");
        }
        JsonFileKeyValueStore values(root.path(), u"lumio.test"_s, clock, fileOps);
        AppSettings settings(values);
        // The stored 15 is read as it is, not clamped.
        QCOMPARE(settings.dailyTarget(), 15);
        ActivityStore store(root.filePath(u"data"_s), clock, fileOps);
        CalendarConsent consent;
        // Consent reads as not given and every save succeeds, so the calendar service needs no
        // file of its own.
        consent.load = []() { return std::optional<bool>(false); };
        consent.save = [](bool) { return Result<void>(); };
        FakeRecognizer recognizer;
        AppModel model(store, settings, recognizer, std::nullopt, clock.now(), ResourceLocator(), clock, fileOps,
                       std::make_unique<CalendarService>(root.filePath(u"k"_s), root.filePath(u"x.ics"_s), consent));
        // What the settings and the model wrote at their start stands.
        const QByteArray before = [&]() { QFile in(file); in.open(QIODevice::ReadOnly); return in.readAll(); }();
        int writes = 0;
        // From here on every change made through the store is counted; showing pages should make
        // none.
        connect(&values, &KeyValueStore::valueChanged, this, [&writes]() { ++writes; });
        {
            // The view lives in this scope, so anything written while it is torn down is counted
            // before the checks.
            RootView view(model);
            view.resize(1240, 760);
            view.show();
            QTRY_VERIFY(model.isStarted());
            // Every app page is shown once, letting each build its widgets and fill them from the
            // settings.
            for (AppPage page : allAppPages()) {
                model.setPage(page);
                QCoreApplication::processEvents();
            }
            // The page widget is looked up again after switching, since the view may put a new one
            // in place.
            auto *page = qobject_cast<SettingsPage *>(view.page());
            model.setPage(AppPage::settings);
            QTRY_VERIFY((page = qobject_cast<SettingsPage *>(view.page())) != nullptr);
            QCOMPARE(page->folderCard()->dailyTarget()->label()->text(), u"Target harian: 15 screenshot per hari kerja"_s);
            // A disabled increment shows that 15 is at or past the stepper's top.
            QVERIFY(!page->folderCard()->dailyTarget()->incrementButton()->isEnabled());
            auto *sprint = page->findChild<SprintSection *>();
            QCOMPARE(sprint->yearStepper()->label()->text(), u"2036"_s);
            QCOMPARE(page->findChild<IdentitySection *>()->platformMenu()->title(), u"Platform Lama"_s);
            // Unknown modes select no segment rather than falling back to a default that would
            // then be saved.
            QCOMPARE(page->appearanceCard()->appearanceChoice()->selected(), std::nullopt);
            QCOMPARE(page->appearanceCard()->glassChoice()->selected(), std::nullopt);
            // Opening and closing the wizard must not write anything either.
            model.setShowSetup(true);
            QTRY_VERIFY(view.onboarding());
            model.setShowSetup(false);
            QTRY_VERIFY(!view.onboarding());
        }
        QCOMPARE(writes, 0);
        QFile in(file);
        QVERIFY(in.open(QIODevice::ReadOnly));
        // Byte-for-byte the same file: the unknown values were neither rewritten nor dropped.
        QCOMPARE(in.readAll(), before);
    }

    void nameFieldSuggestsFromTheDirectory()
    {
        TADirectory directory;
        // Eight names with the same other fields; only their spelling decides which match.
        for (const QString &n : {u"Rina Ayu"_s, u"Rina Ayu Lestari"_s, u"Rinai Putri"_s, u"Rinawati"_s, u"Arina Sari"_s,
                                 u"Ayu Rinaldi"_s, u"Budi Rinanto"_s, u"Karina"_s})
            directory.people.append(TAPerson{n, u"Communications"_s, u"Senior"_s, u"TA"_s, u"Literasi"_s, u"Brand"_s,
                                             std::nullopt, std::nullopt});
        // The field with a control after it, as on the wizard's profile page.
        QWidget page;
        auto *column = new QVBoxLayout(&page);
        auto *fieldPtr = new ProfileNameField(directory, Kit::title3Font(), &page);
        ProfileNameField &field = *fieldPtr;
        column->addWidget(fieldPtr);
        auto *after = new QPushButton(u"ZRT"_s, &page);
        column->addWidget(after);
        page.show();
        QVERIFY(Test::waitForWindowExposed(&page));
        QSignalSpy edited(&field, &ProfileNameField::nameEdited);
        // One letter gives no suggestions yet, while the status already says the name is not in
        // the directory.
        QTest::keyClick(field.field(), Qt::Key_R);
        QVERIFY(field.suggestions().isEmpty());
        QCOMPARE(field.statusText(), u"Nama tidak ada di daftar Tenaga Ahli; Rumpun, Level, dan Squad bisa diisi di Pengaturan."_s);
        QTest::keyClick(field.field(), Qt::Key_I);
        // With two letters there are six suggestions: the names whose first or a later word starts
        // with the two letters typed; the two names that have them only inside a word are left
        // out.
        QCOMPARE(field.suggestions().size(), 6);
        QCOMPARE(field.suggestions().constFirst()->person().name, u"Rina Ayu"_s);
        QCOMPARE(field.statusText(), QString());
        // Tab reaches the suggestions, made after the control below, first.
        field.field()->setFocus();
        // The suggestions are created after the button, yet Tab from the field reaches the first
        // of them, so the field must set the tab order itself.
        QTest::keyClick(field.field(), Qt::Key_Tab);
        QCOMPARE(page.focusWidget(), static_cast<QWidget *>(field.suggestions().constFirst()));
        field.suggestions().constLast()->setFocus();
        // Tab from the last suggestion goes on to the control after the field.
        QTest::keyClick(field.suggestions().constLast(), Qt::Key_Tab);
        QCOMPARE(page.focusWidget(), static_cast<QWidget *>(after));
        // Choosing a suggestion sets the name, emits nameEdited with it, clears the list and shows
        // the person's directory fields joined by middle dots.
        field.suggestions().at(1)->click();
        QCOMPARE(field.name(), u"Rina Ayu Lestari"_s);
        QCOMPARE(edited.constLast().constFirst().toString(), u"Rina Ayu Lestari"_s);
        QVERIFY(field.suggestions().isEmpty());
        QCOMPARE(field.statusText(), u"Communications \u00b7 Senior \u00b7 Brand"_s);
    }

    // Signing in through the (fake) browser switches the log card to the
    // Google form and the account card to the signed-in one.
    void signingInSwitchesTheLogCard()
    {
        ModelHarness h;
        h.build();
        FakeSignIn google;
        // The config comes before attach(), which then swaps the endpoints for the fake server's.
        h.model().google().setConfig(GoogleConfig{u"1-x"_s, u"s"_s, u"key"_s, std::nullopt});
        google.attach(h.model());
        SettingsPage page(h.model());
        page.resize(1100, 780);
        page.show();
        // Before sign-in the log card is the Excel form, with its report-folder row.
        QCOMPARE(page.localLogCard()->titleText(), u"Laporan \u2014 Log Excel"_s);
        QVERIFY(page.localLogCard()->reportFolder()->isVisible());
        QVERIFY(page.googleCard()->isVisible());
        // The click opens the consent URL through the fake browser; the redirect and token
        // exchange run on the event loop, hence the retries below.
        page.googleCard()->signInButton()->click();
        QTRY_COMPARE(page.localLogCard()->titleText(), u"Laporan"_s);
        QVERIFY(!page.localLogCard()->reportFolder()->isVisible());
        // Signed in, the master folder summary says it is managed in the Google account card.
        QVERIFY(page.localLogCard()->masterSummaryText().endsWith(u" \u00b7 diatur di kartu Akun Google"_s));
        // The account shown comes from the token answer.
        QCOMPARE(page.googleCard()->accountText(), u"ana@example.org"_s);
        QVERIFY(page.googleCard()->monthRow()->isVisible());
        // Signing out brings the Excel form back.
        page.googleCard()->signOutButton()->click();
        QTRY_COMPARE(page.localLogCard()->titleText(), u"Laporan \u2014 Log Excel"_s);
    }

    // The diagnostics button is busy while the archive is written and comes
    // back when it is there.
    void diagnosticsButtonIsBusyWhileTheArchiveIsWritten()
    {
        ModelHarness h;
        const QString temporary = h.root() + u"/tmp"_s;
        QVERIFY(QDir().mkpath(temporary));
        // TMPDIR is pointed at a folder inside the harness root so the archive is written under
        // the test's own directory; the old value is put back afterwards.
        const QByteArray oldTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", temporary.toLocal8Bit());
        h.build();
        QStringList revealed;
        // The reveal action only records the path, so no file manager is opened.
        h.model().setRevealAction([&](const QString &path) { revealed.append(path); });
        SettingsPage page(h.model());
        Kit::SoftButton *button = page.privacyCard()->diagnosticsButton();
        QCOMPARE(button->text(), u"Kirim Log Diagnostik"_s);
        button->click();
        // Right after the click the button is disabled and shows the busy text: the archive is
        // written without blocking the click.
        QVERIFY(!button->isEnabled());
        QCOMPARE(button->text(), u"Membuat Log Diagnostik\u2026"_s);
        QTRY_VERIFY(button->isEnabled());
        qputenv("TMPDIR", oldTemp);
        QCOMPARE(button->text(), u"Kirim Log Diagnostik"_s);
        // The finished archive is revealed exactly once.
        QCOMPARE(revealed.size(), 1);
    }

    // Nothing on the page is cut: every button and one-line label gets the
    // width its text needs, in the settings window and the main window, and
    // the cards keep to the page's column.
    void nothingIsCut_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("settings window") << 1100 << false;
        QTest::newRow("settings window, target") << 1100 << true;
        QTest::newRow("main window 1240") << 980 << true;
    }
    void nothingIsCut()
    {
        QFETCH(int, width);
        QFETCH(bool, signedIn);
        ModelHarness h;
        h.build();
        h.model().google().setConfig(GoogleConfig{u"1-x"_s, u"s"_s, u"key"_s, std::nullopt});
        FakeSignIn google;
        google.attach(h.model());
        if (signedIn) {
            // Blocks until sign-in through the fake server has finished.
            awaitTask(h.model().signInGoogle());
            QVERIFY(h.model().google().isSignedIn());
            // A target for one month; the folder name contains markup to check below that it is
            // shown as text.
            h.settings().setGoogleTargets({{u"2026-03"_s, {{u"folderID"_s, u"f"_s}, {u"sheetID"_s, u"s"_s},
                                                           {u"folderName"_s, u"Maret - <b>Rina</b> Ayu Lestari - Layanan Publik"_s},
                                                           {u"sheetName"_s, u"Log Aktivitas Harian Individu Maret"_s}}}});
        }
        SettingsPage page(h.model());
        page.resize(width, 780);
        page.show();
        // Gives the page's layout time to settle before geometry is read.
        QTest::qWait(50);
        QWidget *content = page.scroll()->widget();
        // Content no wider than the viewport means no horizontal scrolling.
        QVERIFY2(content->width() <= page.scroll()->viewport()->width(), "the page is wider than its window");
        // Each visible button must be at least as wide as its size hint and lie wholly inside the
        // content.
        for (auto *button : page.findChildren<Kit::SoftButton *>()) {
            if (!button->isVisibleTo(&page))
                continue;
            QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->text()));
            const QRect inContent(button->mapTo(content, QPoint()), button->size());
            QVERIFY2(content->rect().contains(inContent), qPrintable(button->text()));
        }
        for (auto *label : page.findChildren<QLabel *>()) {
            // Wrapped and multi-line labels are skipped, since their width need not hold the whole
            // text on one line.
            if (!label->isVisibleTo(&page) || label->wordWrap() || label->text().contains(u'\n'))
                continue;
            QVERIFY2(label->width() >= label->fontMetrics().horizontalAdvance(label->text()), qPrintable(label->text()));
        }
        // The name style reads whole (its entries end in their own "…").
        auto *style = page.findChild<Kit::GlassSelect *>(u"nameStyle"_s);
        QCOMPARE(style->shownTitle(), u"Kata kerja aktif (Menyusun\u2026)"_s);
        // The glass of the cards fills the page's column, as on the other
        // pages: the header's text and the full-width cards span it, paired
        // cards take its edges and stand 22 apart.
        const auto glass = [content](QWidget *card) {
            return QRect(card->mapTo(content, QPoint()), card->size()).marginsRemoved(Kit::surfaceRoom(card));
        };
        // The column's margin on each side is 40.
        const int left = 40;
        // QRect::right() is left + width - 1, so for content 940 wide the last column pixel is 940
        // - 40 - 1 = 899.
        const int right = content->width() - 40 - 1;
        QCOMPARE(page.findChild<QWidget *>(u"pageHeader"_s)->geometry().left(), left);
        const QList<QWidget *> wide{page.localLogCard(), page.googleCard(), page.attendanceCard(), page.projectsCard()};
        for (QWidget *card : wide) {
            QCOMPARE(glass(card).left(), left);
            QCOMPARE(glass(card).right(), right);
        }
        const QList<std::pair<QWidget *, QWidget *>> pairs{{page.calendarCard(), page.privacyCard()},
                                                           {page.profileCard(), page.folderCard()},
                                                           {page.recommendationCard(), page.appearanceCard()}};
        for (const auto &[first, second] : pairs) {
            QCOMPARE(glass(first).left(), left);
            QCOMPARE(glass(second).right(), right);
            // Pixels between the cards are second.left - first.right - 1; with first.right 449 and
            // second.left 472 that is 22, and one pixel either way is allowed.
            QVERIFY(std::abs(glass(second).left() - glass(first).right() - 1 - 22) <= 1);
            QCOMPARE(glass(first).top(), glass(second).top());
        }
        if (signedIn) {
            QVERIFY(page.googleCard()->monthRow()->chooseButton()->isVisible());
            QCOMPARE(page.googleCard()->monthRow()->chooseButton()->text(), u"Ganti folder & Sheet"_s);
            // Names from outside are shown as they are written.
            auto *folder = page.googleCard()->monthRow()->findChild<SymbolLine *>(u"targetFolder"_s);
            QCOMPARE(folder->text(), u"Folder: Maret - <b>Rina</b> Ayu Lestari - Layanan Publik"_s);
            // Plain text format keeps the tags in the folder name from being rendered as markup.
            QCOMPARE(folder->label()->textFormat(), Qt::PlainText);
        } else {
            QCOMPARE(page.findChild<GoogleMonthRow *>()->chooseButton()->text(),
                     u"Pilih folder & Google Sheet Maret 2026"_s);
        }
    }

    // The log card's Rumpun and Level stand in the same two columns whether
    // they are shown (a name from the directory) or edited, their titles
    // on one line; a Rumpun that fits beside its Level keeps to one line.
    void logCardRumpunAndLevelLineUp_data()
    {
        QTest::addColumn<int>("width");
        // The widths are a main window of 1240 or 1600 minus 294 for what stands beside the page,
        // and the 1100 settings window.
        QTest::newRow("main window 1240") << 1240 - 294;
        QTest::newRow("main window 1600") << 1600 - 294;
        QTest::newRow("settings window") << 1100;
    }
    void logCardRumpunAndLevelLineUp()
    {
        QFETCH(int, width);
        ModelHarness h;
        h.build();
        SettingsPage page(h.model());
        page.resize(width, 780);
        page.show();
        QVERIFY(Test::waitForWindowExposed(&page));
        auto *identity = page.findChild<IdentitySection *>();
        const auto title = [identity](const QString &text) -> QWidget * {
            for (auto *label : identity->findChildren<QLabel *>()) {
                if (label->text() == text && label->isVisibleTo(identity))
                    return label;
            }
            return nullptr;
        };
        const auto at = [identity](QWidget *widget) { return widget->mapTo(identity, QPoint()); };

        // A name from the directory switches the identity section to shown values.
        identity->chooseName(u"Ratna Wulandari"_s);
        QTRY_VERIFY(identity->isMatched());
        auto *rumpun = identity->findChild<QLabel *>(u"rumpunValue"_s);
        QCOMPARE(rumpun->text(), u"Perencanaan dan Evaluasi"_s);
        QTRY_VERIFY(title(u"Rumpun"_s) && title(u"Level"_s));
        // One line wide and high: beside "Madya" there is room for it.
        QCOMPARE(rumpun->height(), rumpun->heightForWidth(QWIDGETSIZE_MAX));
        QCOMPARE(rumpun->heightForWidth(rumpun->width()), rumpun->heightForWidth(QWIDGETSIZE_MAX));
        auto *level = identity->findChild<QLabel *>(u"levelValue"_s);
        QCOMPARE(level->heightForWidth(level->width()), level->heightForWidth(QWIDGETSIZE_MAX));
        const QPoint shownRumpun = at(title(u"Rumpun"_s));
        const QPoint shownLevel = at(title(u"Level"_s));
        // The two titles stand on the same row.
        QCOMPARE(shownLevel.y(), shownRumpun.y());
        // The Level value starts at the same x as its title.
        QCOMPARE(at(identity->findChild<QLabel *>(u"levelValue"_s)).x(), shownLevel.x());

        // A name outside the directory switches the section to edited fields.
        h.settings().setProfileName(u"Nama Di Luar Daftar"_s);
        QTRY_VERIFY(!identity->isMatched());
        QTRY_VERIFY(title(u"Rumpun"_s) && title(u"Level"_s));
        // The Rumpun title keeps its column when the values turn into fields.
        QTRY_COMPARE(at(title(u"Rumpun"_s)).x(), shownRumpun.x());
        // A Rumpun wider than half the row moves the shown Level right, as
        // far as it needs.
        if (rumpun->fontMetrics().horizontalAdvance(rumpun->text()) < identity->width() / 2 - 20)
            QCOMPARE(at(title(u"Level"_s)).x(), shownLevel.x());
        else
            QVERIFY(at(title(u"Level"_s)).x() <= shownLevel.x());
        QCOMPARE(at(title(u"Level"_s)).y(), at(title(u"Rumpun"_s)).y());
    }

    // The log card's Rumpun field, too narrow for its text at 1240, shows
    // the text from its start whenever it is not being edited: filled as
    // the card opens, set from the other window, or left after typing.
    // While it is being edited it follows the cursor.
    void rumpunFieldShowsItsStart_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("fromStart");
        QTest::newRow("filled as the card opens") << u"none"_s << true;
        QTest::newRow("set from the other window") << u"set"_s << true;
        QTest::newRow("typing at the end") << u"type"_s << false;
        QTest::newRow("left by Tab after typing") << u"typeAndTab"_s << true;
    }
    void rumpunFieldShowsItsStart()
    {
        QFETCH(QString, action);
        QFETCH(bool, fromStart);
        // Long enough to be wider than the field at this width, as checked below.
        const QString rumpun = u"Perencanaan dan Evaluasi Program Pembangunan Daerah"_s;
        ModelHarness h;
        // A name outside the directory makes Rumpun an editable field rather than a shown value.
        h.settings().setProfileName(u"Nama Di Luar Daftar"_s);
        h.settings().setProfileRumpun(rumpun);
        h.build();
        SettingsPage page(h.model());
        page.resize(1240 - 294, 760);
        page.show();
        // The window is activated so focus changes happen as they do for a user.
        page.activateWindow();
        QVERIFY(Test::waitForWindowActive(&page));
        auto *field = page.findChild<Kit::GlassField *>(u"rumpunField"_s);
        QVERIFY(field && field->isVisible());
        QCOMPARE(field->text(), rumpun);
        // The test only means something if the text overflows the field.
        QVERIFY(field->fontMetrics().horizontalAdvance(rumpun) > field->width());
        // The window's first field takes the focus as it opens; the user
        // has not gone into it.
        field->clearFocus();
        if (action == u"set") {
            h.settings().setProfileRumpun(rumpun + u" Tertinggal"_s);
            QTRY_COMPARE(field->text(), rumpun + u" Tertinggal"_s);
        } else if (action.startsWith(u"type")) {
            // End places the cursor after the last character, and typing there makes the field
            // scroll to follow it.
            field->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(field->hasFocus());
            QTest::keyClick(field, Qt::Key_End);
            QTest::keyClicks(field, u" Tertinggal"_s);
            if (action == u"typeAndTab") {
                QTest::keyClick(field, Qt::Key_Tab);
                QTRY_VERIFY(!field->hasFocus());
            }
        }
        // How far the text is scrolled, as painted: the cursor stands after
        // the text before it, measured from where a field of the same size
        // puts its first character.
        field->grab();
        // An empty field with the same geometry and radius has its cursor at the first character's
        // place, which serves as the origin.
        Kit::GlassField origin(&page, field->radius());
        origin.setGeometry(field->geometry());
        origin.grab();
        // Pixel width of the text before the cursor.
        const int before = field->fontMetrics().horizontalAdvance(field->text().left(field->cursorPosition()));
        const auto cursorX = [](const QLineEdit &edit) {
            return edit.inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
        };
        // If nothing is scrolled, the field's cursor x is origin + before and the result is 0;
        // with origin 12, before 30 and cursor x 42, scrolled = 0. Scrolling left makes the cursor
        // x smaller and the result positive.
        const int scrolled = cursorX(origin) + before - cursorX(*field);
        if (fromStart)
            QVERIFY2(std::abs(scrolled) <= 1, qPrintable(u"scrolled by %1 px"_s.arg(scrolled)));
        else
            QVERIFY2(scrolled > 20, qPrintable(u"scrolled by %1 px"_s.arg(scrolled)));
    }

    // Grey captions read in both looks, on the settings page and the
    // wizard: over the window's and the fields' backgrounds each keeps a
    // contrast of 4.5:1.
    void captionsReadInBothLooks_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void captionsReadInBothLooks()
    {
        QFETCH(bool, dark);
        // The look is applied before anything is built, so every root is made in that look.
        applyAppearance(dark ? AppearanceMode::dark : AppearanceMode::light, false);
        ModelHarness h;
        h.settings().setProfileName(QString());
        h.build();
        SettingsPage page(h.model());
        page.resize(980, 780);
        OnboardingView wizard(h.model());
        wizard.resize(1240, 760);
        // The page is chosen before the wizard is shown in the loop below.
        wizard.goOn(); // the profile page, with its note
        TalentaConnectStep talenta(h.model().attendance(), h.settings());
        talenta.resize(680, 700);
        int checked = 0;
        for (QWidget *root : QList<QWidget *>{&page, &wizard, &talenta}) {
            root->show();
            QVERIFY(Test::waitForWindowExposed(root));
            const QPalette palette = root->palette();
            for (auto *label : root->findChildren<QLabel *>()) {
                // Only visible, non-empty small captions without their own stylesheet are checked;
                // anything larger than the callout font is skipped.
                if (!label->isVisibleTo(root) || label->text().isEmpty() || !label->styleSheet().isEmpty()
                    || label->font().pixelSize() > Kit::calloutFont().pixelSize())
                    continue;
                const QColor text = label->palette().color(label->foregroundRole());
                if (text.hsvSaturation() > 0)
                    continue; // a tone's colour, not grey
                ++checked;
                // Each grey caption is checked against both the window and the field background of
                // its root.
                for (const QColor &ground : {palette.color(QPalette::Window), palette.color(QPalette::Base)}) {
                    // Blends the text over the ground by its alpha: black at alpha 0.5 over white
                    // gives a grey of 0.5 in every channel, and that blend is what the ratio is
                    // taken on.
                    const double a = text.alphaF();
                    const QColor seen = QColor::fromRgbF(a * text.redF() + (1 - a) * ground.redF(),
                                                         a * text.greenF() + (1 - a) * ground.greenF(),
                                                         a * text.blueF() + (1 - a) * ground.blueF());
                    QVERIFY2(contrast(seen, ground) >= 4.5,
                             qPrintable(u"%1: %2 on %3 is %4:1"_s.arg(label->text().left(40), seen.name(), ground.name())
                                            .arg(contrast(seen, ground), 0, 'f', 2)));
                }
            }
        }
        // More than 20 captions must have been checked, so a filter that skipped nearly everything
        // would fail.
        QVERIFY(checked > 20);
    }

    // Every wizard page stands in one column: a page that scrolls keeps
    // the place and width of one that does not, and the scroll bar stands
    // beside it, not at the window's edge.
    void wizardPagesShareOneColumn()
    {
        ModelHarness h;
        h.settings().setProfileName(QString());
        h.build();
        OnboardingView wizard(h.model());
        wizard.resize(1240, 760);
        wizard.show();
        QVERIFY(Test::waitForWindowExposed(&wizard));
        auto *scroll = wizard.findChild<QScrollArea *>(u"wizardScroll"_s);
        // At 760 high the first page fits, so there is nothing to scroll.
        QTRY_COMPARE(scroll->verticalScrollBar()->maximum(), 0);
        const QRect still = wizard.columnRect();
        // The column's centre must lie within a pixel of the window's centre.
        QVERIFY2(std::abs(still.left() + still.width() / 2 - wizard.width() / 2) <= 1,
                 qPrintable(u"column %1 wide from %2 in %3"_s.arg(still.width()).arg(still.left()).arg(wizard.width())));
        // At 420 high the page must scroll.
        wizard.resize(1240, 420);
        const QScrollBar *bar = scroll->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0 && bar->isVisible());
        // Showing the scroll bar must not move or narrow the column.
        QTRY_COMPARE(wizard.columnRect().left(), still.left());
        QCOMPARE(wizard.columnRect().width(), still.width());
        const int barLeft = bar->mapTo(&wizard, QPoint()).x();
        // The bar stands right of the column, at most 40 pixels past its right edge.
        QVERIFY2(barLeft > still.right() && barLeft - still.right() <= 40, qPrintable(QString::number(barLeft)));
    }

    // The folder page's card and the buttons at the foot line up with the
    // wizard's column: their glass and capsules, not their shadows.
    void wizardCardAndButtonsLineUpWithTheColumn()
    {
        ModelHarness h;
        // A filled profile lets the two goOn() calls below reach the folder page.
        h.settings().setProfileName(u"Rina Uji"_s);
        h.settings().setProfileTribes({u"ZRT"_s});
        h.build();
        OnboardingView wizard(h.model());
        wizard.resize(1240, 760);
        wizard.show();
        QVERIFY(Test::waitForWindowExposed(&wizard));
        wizard.goOn();
        wizard.goOn();
        QCOMPARE(wizard.page(), Page::folder);
        // Gives layout a moment after the page change before geometry is read.
        QTest::qWait(20);
        const QRect column = wizard.columnRect();
        auto *card = wizard.findChild<QWidget *>(u"folderPage"_s)->findChild<Kit::Card *>();
        QVERIFY(card);
        // The card's shadow margin is removed, so the glass edge itself is compared with the
        // column.
        const QRect glass = QRect(card->mapTo(&wizard, QPoint()), card->size()).marginsRemoved(Kit::Card::shadowRoom());
        QCOMPARE(glass.left(), column.left());
        QCOMPARE(glass.right(), column.right());
        // A button's capsule rectangle, mapped into wizard coordinates, excludes the button's own
        // margins.
        const auto capsule = [&wizard](Kit::SoftButton *button) {
            const QRectF shape = button->capsuleRect();
            return QRect(button->mapTo(&wizard, shape.topLeft().toPoint()), shape.size().toSize());
        };
        QVERIFY(wizard.backButton()->isVisible());
        QCOMPARE(capsule(wizard.backButton()).left(), column.left());
        QCOMPARE(capsule(wizard.primaryButton()).right(), column.right());
    }

    // Renders the whole page (when LUMIO_GALLERY_DIR is set) in both looks
    // at the window's two sizes.
    void pageLooks_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("google");
        QTest::newRow("light-1240") << false << 1240 << false;
        QTest::newRow("dark-1240") << true << 1240 << false;
        QTest::newRow("light-1600-google") << false << 1600 << true;
        QTest::newRow("dark-1600-google") << true << 1600 << true;
        QTest::newRow("light-1100-window") << false << 1100 << true;
    }
    void pageLooks()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        QFETCH(bool, google);
        applyAppearance(dark ? AppearanceMode::dark : AppearanceMode::light, false);
        ModelHarness h;
        h.build();
        h.model().google().setConfig(google ? std::optional(GoogleConfig{u"id"_s, u"secret"_s, u"key"_s, std::nullopt})
                                            : std::nullopt);
        SettingsPage page(h.model());
        // The sidebar takes 260 of the main window.
        const int pageWidth = width == 1100 ? 1100 : width - 260;
        page.resize(pageWidth, 760);
        page.show();
        QWidget *content = page.scroll()->widget();
        QTRY_VERIFY(content->isVisible());
        const QString dir = qEnvironmentVariable("LUMIO_GALLERY_DIR");
        // Without the directory variable the test only shows the page and stops.
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        // The content is resized to its full height so the grab holds the whole page;
        // heightForWidth returns -1 when it is not supported, and the size hint is used then.
        content->resize(pageWidth, content->heightForWidth(pageWidth) > 0 ? content->heightForWidth(pageWidth)
                                                                           : content->sizeHint().height());
        // The row's data tag goes into each file name, so every look and width saves its own
        // files.
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        QVERIFY(content->grab().save(dir + u"/settings-"_s + tag + u".png"_s));
        // Each visible card is saved on its own as well, named after its object name.
        for (QWidget *card : page.cards()) {
            if (card->isVisible())
                QVERIFY(card->grab().save(dir + u"/card-"_s + tag + u"-"_s + card->objectName() + u".png"_s));
        }
    }
};

LUMIO_TEST_MAIN(TestSettingsWidgets)

} // namespace SettingsWidgetsTests
#include "TestSettingsWidgets.moc"
