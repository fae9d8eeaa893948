/*
 * Checks the setup wizard's rules and texts as pure functions of their inputs: the page routes and
 * navigation buttons, folder and summary lines, the Google and Drive step texts, the
 * desktop-client checks and the monthly-preparation card and sections. Most checks come as a pair
 * of slots. The `_data` slot builds a table of named rows, and its twin fetches each column into
 * the rules' input struct and compares the outcome with the expected columns. Only
 * `desktopChecksReadTheDisk` touches the file system, through a temporary folder it creates
 * itself. The other checks share the fixed `september` period and no other state.
 */
#include <QtTest>

#include "Models/ReportPeriod.h"
#include "Pages/Setup/DriveSetupTexts.h"
#include "Pages/Setup/GoogleStepTexts.h"
#include "Pages/Setup/MonthlyPreparation.h"
#include "Pages/Setup/OnboardingRules.h"
#include "Support/TestMain.h"

using namespace Lumio;
using namespace Qt::StringLiterals;

// Needed so these enum types can be table columns: `QTest::addColumn` and `QFETCH` only take types
// known to the meta-type system.
Q_DECLARE_METATYPE(MonthlyPreparation::Card::Variant)
Q_DECLARE_METATYPE(OnboardingRules::Route)

namespace SetupRulesTests {

using Variant = MonthlyPreparation::Card::Variant;
using Kind = MonthlyPreparation::Section::Kind;

namespace {

// Several tests read this period, and the card tests store its address in `CardInputs::period`.
// Namespace-scope storage keeps that pointer valid for the whole run.
const ReportPeriod september(2025, 9);

} // namespace

// Each slot is independent. QtTest runs every `_data` slot's rows through its twin, one row at a
// time.
class TestSetupRules : public QObject
{
    Q_OBJECT

private slots:
    // The wizard's pages and buttons on each route.
    void wizardNavigation_data()
    {
        using Route = OnboardingRules::Route;
        // The columns from `route` to `linked` feed `NavInputs`, and those from `back` to
        // `enabled` are the expected navigation. Every `newRow` below must stream its values in
        // exactly this order and with these types, or `QFETCH` fails the row.
        QTest::addColumn<Route>("route");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("tribes");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<bool>("linked");
        QTest::addColumn<bool>("back");
        QTest::addColumn<bool>("skip");
        QTest::addColumn<QString>("primary");
        QTest::addColumn<bool>("enabled");
        // A one-tribe list, reused by every row whose profile counts as complete.
        const QStringList zrt{u"ZRT"_s};
        // Step 0 has an enabled primary button even with no name and no tribes, so the welcome
        // page asks for no profile. It also offers neither Back nor Skip.
        QTest::newRow("welcome") << Route::google << 0 << QString() << QStringList{} << false << false << false << false
                                 << u"Lanjutkan"_s << true;
        // A name of only spaces and a tab disables the button, so the name is judged after blanks
        // are trimmed, not by raw emptiness.
        QTest::newRow("profile without a name") << Route::google << 1 << u" \t "_s << zrt << false << false << true
                                                << false << u"Lanjutkan"_s << false;
        QTest::newRow("profile without a tribe") << Route::drive << 1 << u"Rina"_s << QStringList{} << false << false
                                                 << true << false << u"Lanjutkan"_s << false;
        QTest::newRow("profile complete") << Route::drive << 1 << u"Rina"_s << zrt << false << false << true << false
                                          << u"Lanjutkan"_s << true;
        // Step 2 needs `hasFolder`. With the same complete profile, the only difference between
        // this row and the next is the folder flag, which flips `enabled`.
        QTest::newRow("folder missing") << Route::google << 2 << u"Rina"_s << zrt << false << false << true << false
                                        << u"Lanjutkan"_s << false;
        QTest::newRow("folder chosen") << Route::google << 2 << u"Rina"_s << zrt << true << false << true << false
                                       << u"Lanjutkan"_s << true;
        // From step 3 on the Google route, Skip appears alongside Back.
        QTest::newRow("google sign-in") << Route::google << 3 << u"Rina"_s << zrt << true << false << true << true
                                        << u"Lanjutkan"_s << true;
        // On Google's step 5, a linked account hides Skip and an unlinked one (next row) shows it,
        // while the primary button stays enabled either way.
        QTest::newRow("google HR, linked") << Route::google << 5 << u"Rina"_s << zrt << true << true << true << false
                                           << u"Lanjutkan"_s << true;
        QTest::newRow("google HR") << Route::google << 5 << u"Rina"_s << zrt << true << false << true << true
                                   << u"Lanjutkan"_s << true;
        // The Google route's last step, 6, titles the primary button "Mulai" and drops Skip.
        QTest::newRow("google summary") << Route::google << 6 << u"Rina"_s << zrt << true << false << true << false
                                        << u"Mulai"_s << true;
        // The Drive route has one more page than Google, so its HR step is 6 and its summary is 7,
        // against 5 and 6 on Google.
        QTest::newRow("drive sheet script") << Route::drive << 5 << u"Rina"_s << zrt << true << false << true << true
                                            << u"Lanjutkan"_s << true;
        QTest::newRow("drive HR") << Route::drive << 6 << u"Rina"_s << zrt << true << false << true << true
                                  << u"Lanjutkan"_s << true;
        QTest::newRow("drive summary") << Route::drive << 7 << u"Rina"_s << zrt << true << false << true << false
                                       << u"Mulai"_s << true;
    }
    // Each fetched column is copied into `NavInputs`. Fields without a column keep whatever
    // `NavInputs` starts with, so a new rule that reads another field needs a new column here.
    void wizardNavigation()
    {
        OnboardingRules::NavInputs in;
        QFETCH(OnboardingRules::Route, route);
        in.route = route;
        QFETCH(int, step);
        in.step = step;
        QFETCH(QString, name);
        in.name = name;
        QFETCH(QStringList, tribes);
        in.tribes = tribes;
        QFETCH(bool, folder);
        in.hasFolder = folder;
        QFETCH(bool, linked);
        in.talentaLinked = linked;
        const auto nav = OnboardingRules::navigation(in);
        QTEST(nav.back, "back");
        QTEST(nav.skip, "skip");
        QTEST(nav.primaryTitle, "primary");
        QTEST(nav.primaryEnabled, "enabled");
        // `finishes` must hold exactly when the primary title is "Mulai". This ties the finishing
        // flag to the last-page label for every row.
        QCOMPARE(nav.finishes, nav.primaryTitle == u"Mulai"_s);
        // `canContinue` must agree with `primaryEnabled` on every row, so both must apply the same
        // per-step requirements.
        QCOMPARE(OnboardingRules::canContinue(in), nav.primaryEnabled);
    }

    // Pins the route tables: step titles, page order, skippable steps and the last index, which is
    // the step count minus one (8 − 1 = 7 on Drive).
    void wizardRoutes()
    {
        using OnboardingRules::Page;
        using OnboardingRules::Route;
        // Passing true selects the Google route. The false case is not asserted here.
        QCOMPARE(OnboardingRules::route(true), Route::google);
        QCOMPARE(OnboardingRules::steps(Route::google),
                 (QStringList{u"Selamat datang"_s, u"Profil"_s, u"Folder"_s, u"Akun Google"_s, u"Laporan Google"_s,
                              u"Talenta"_s, u"Selesai"_s}));
        QCOMPARE(OnboardingRules::steps(Route::drive).size(), 8);
        QCOMPARE(OnboardingRules::pages(Route::drive).at(3), Page::driveDesktop);
        QCOMPARE(OnboardingRules::pages(Route::google).at(5), Page::talenta);
        // Skippable steps are given as index sets. Drive adds 6, the extra page that shifts its
        // later steps by one.
        QCOMPARE(OnboardingRules::skippable(Route::google), (QSet<int>{3, 4, 5}));
        QCOMPARE(OnboardingRules::skippable(Route::drive), (QSet<int>{3, 4, 5, 6}));
        QCOMPARE(OnboardingRules::lastStep(Route::drive), 7);
    }

    // Covers whether a chosen folder is stored, the reason shown when it is not, and the summary
    // sentences.
    void wizardFolderAndSummary()
    {
        using OnboardingRules::FolderResult;
        // "/home/r/2026/" and "/home/r/2026" count as the same folder, so a trailing slash does
        // not stop a folder from being stored.
        QCOMPARE(OnboardingRules::folderResult(u"/home/r/2026/"_s, u"/home/r/2026"_s), FolderResult::stored);
        // With no stored folder at all, or a different one (next call), the result is `notStored`.
        QCOMPARE(OnboardingRules::folderResult(u"/drive/Log Aktivitas Harian 2026/x"_s, std::nullopt),
                 FolderResult::notStored);
        QCOMPARE(OnboardingRules::folderResult(u"/drive/Log Aktivitas Harian 2026/x"_s, u"/home/r/2026"_s),
                 FolderResult::notStored);
        // The reason opens with the chosen path's last component in curly quotes: for ".../x" it
        // starts with “x”.
        QVERIFY(OnboardingRules::folderNotStoredReason(u"/drive/Log Aktivitas Harian 2026/x"_s).startsWith(u"\u201cx\u201d"_s));
        OnboardingRules::SummaryInputs in;
        in.route = OnboardingRules::Route::google;
        in.name = u" rina  ayu"_s;
        in.tribes = {u"ZRT"_s, u"KLT"_s};
        in.folder = u"/home/r/2026"_s;
        in.periodTitle = u"Maret 2026"_s;
        // The name is inserted as given, so " rina  ayu" after "Halo, " yields two spaces. Tribes
        // are joined with ", ", and the folder appears as its last component, "2026".
        QCOMPARE(OnboardingRules::greeting(in), u"Halo,  rina  ayu. Rekomendasi nama akan memprioritaskan tribe ZRT, KLT. "
                                                 "Folder bulan aktif dibaca dari 2026."_s);
        in.folder.reset();
        // Without a folder, the greeting ends with "-" in the folder's place.
        QVERIFY(OnboardingRules::greeting(in).endsWith(u"dibaca dari -."_s));
        in.ready = true;
        // `reportLine` depends on both route and `ready`. Three of the four combinations are
        // pinned here: Google ready, Drive ready and Drive not ready.
        QCOMPARE(OnboardingRules::reportLine(in),
                 u"Akun Google tersambung \u00b7 laporan Maret 2026 siap dikirim langsung ke Google Sheet."_s);
        in.route = OnboardingRules::Route::drive;
        QCOMPARE(OnboardingRules::reportLine(in), u"Google Drive Maret 2026 terhubung."_s);
        in.ready = false;
        QCOMPARE(OnboardingRules::reportLine(in), u"Link Google Drive bisa dimasukkan kapan saja dari Dashboard."_s);
        QVERIFY(!OnboardingRules::welcomeText().contains(u"Mac"_s));
    }

    // For January 2026, the title uses the month name alone, and the first report step names the
    // month folder with a zero-padded number, "01-Januari".
    void googleReportTexts()
    {
        const ReportPeriod january(2026, 1);
        QCOMPARE(GoogleStepTexts::reportTitle(january), u"Pilih folder & Google Sheet Januari."_s);
        QVERIFY(GoogleStepTexts::reportSteps(january).constFirst().contains(u"(bulan 01-Januari \u203a platform \u203a nama Anda)"_s));
        QCOMPARE(GoogleStepTexts::howItWorks().size(), 4);
    }

    // `boldMarkup` turns each pair of "**" into `<b>` and `</b>`. A mark left without a partner
    // stays literal. The text is HTML-escaped before tags are added, so markup typed in the text
    // shows as text.
    void boldMarkup_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("html");
        QTest::newRow("plain") << u"Klik di sini."_s << u"Klik di sini."_s;
        QTest::newRow("one pair") << u"Klik **Tempel**, lalu"_s << u"Klik <b>Tempel</b>, lalu"_s;
        QTest::newRow("two pairs") << u"**a** dan **b**"_s << u"<b>a</b> dan <b>b</b>"_s;
        QTest::newRow("unpaired mark stays") << u"**a** dan **b"_s << u"<b>a</b> dan **b"_s;
        // Escaping covers `<`, `>` and `&`, while the bold tags added around the span stay real
        // HTML.
        QTest::newRow("markup is escaped") << u"**<i>x</i>** & y"_s << u"<b>&lt;i&gt;x&lt;/i&gt;</b> &amp; y"_s;
    }
    void boldMarkup()
    {
        QFETCH(QString, text);
        QFETCH(QString, html);
        QCOMPARE(DriveSetupTexts::boldMarkup(text), html);
    }

    // `app` and `emails` are the inputs, and the remaining columns are the expected check results.
    void desktopChecks_data()
    {
        QTest::addColumn<bool>("app");
        QTest::addColumn<QStringList>("emails");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<std::optional<QString>>("accountDetail");
        QTest::addColumn<bool>("download");
        QTest::addColumn<bool>("open");
        QTest::addColumn<bool>("note");
        // The account detail falls back to this hint whenever no signed-in account is found.
        const std::optional<QString> signInHint(
            u"Sinkronkan Google Drive akun Google kantor Anda ke folder \u201cGoogleDrive-<e-mail>\u201d, lalu periksa lagi."_s);
        // The installed app alone makes the client check pass. No account means the hint, and the
        // page offers to open the client rather than download it.
        QTest::newRow("client without account") << true << QStringList{} << true << false << signInHint << false << true
                                                << false;
        // No client to download on this platform.
        QTest::newRow("nothing") << false << QStringList{} << false << false << signInHint << false << false << true;
        // An account folder makes the client check pass even with no app, and the detail names the
        // account.
        QTest::newRow("account folder counts as client")
            << false << QStringList{u"a@kantor.id"_s} << true << true << std::optional(u"a@kantor.id"_s) << false
            << false << false;
        // Several accounts are listed in the given order, joined with ", ".
        QTest::newRow("two accounts listed in order")
            << true << QStringList{u"a@kantor.id"_s, u"b@kantor.id"_s} << true << true
            << std::optional(u"a@kantor.id, b@kantor.id"_s) << false << false << false;
    }
    // The check texts are derived from `ok` for both checks, and the client check never carries a
    // detail, on every row.
    void desktopChecks()
    {
        QFETCH(bool, app);
        QFETCH(QStringList, emails);
        const auto checks = DriveSetupTexts::desktopChecks(app, emails);
        QTEST(checks.client.ok, "installed");
        QCOMPARE(checks.client.text, checks.client.ok ? u"Folder Google Drive tersinkron tersedia"_s
                                                      : u"Folder Google Drive tersinkron belum ada"_s);
        QCOMPARE(checks.client.detail, std::nullopt);
        QTEST(checks.account.ok, "signedIn");
        QCOMPARE(checks.account.text,
                 checks.account.ok ? u"Sudah masuk dengan akun Google"_s : u"Belum masuk dengan akun Google"_s);
        QTEST(checks.account.detail, "accountDetail");
        QTEST(checks.offerDownload, "download");
        QTEST(checks.offerOpen, "open");
        QTEST(checks.showAfterDownloadNote, "note");
    }

    // Uses the overload that reads paths: the app location and the cloud-storage folder inside a
    // fresh temporary folder. The paths are only built here, so neither exists at first.
    void desktopChecksReadTheDisk()
    {
        QTemporaryDir dir;
        const QString cloud = dir.filePath(u"CloudStorage"_s);
        const QString app = dir.filePath(u"Google Drive"_s);
        // No cloud-storage folder at all: nothing is found, nothing said.
        auto checks = DriveSetupTexts::desktopChecks(app, cloud);
        QVERIFY(!checks.client.ok && !checks.account.ok);

        // Folders are made with b's name before a's, plus a folder for another provider. The
        // detail lists only the "GoogleDrive-" entries, sorted by e-mail: a, then b.
        QVERIFY(QDir().mkpath(cloud + u"/GoogleDrive-b@kantor.id"_s));
        QVERIFY(QDir().mkpath(cloud + u"/GoogleDrive-a@kantor.id"_s));
        QVERIFY(QDir().mkpath(cloud + u"/OneDrive-a@kantor.id"_s));
        checks = DriveSetupTexts::desktopChecks(app, cloud);
        QVERIFY(checks.client.ok);
        QCOMPARE(checks.account.detail, std::optional(u"a@kantor.id, b@kantor.id"_s));

        // With the cloud folder gone and the app folder created, the client passes on the app
        // alone. No account is found, and the page offers to open the client.
        QVERIFY(QDir(cloud).removeRecursively());
        QVERIFY(QDir().mkpath(app));
        checks = DriveSetupTexts::desktopChecks(app, cloud);
        QVERIFY(checks.client.ok && !checks.account.ok);
        QVERIFY(checks.offerOpen);
    }

    // `linkStep` names the user's platform and own folder when the profile has them, and words the
    // steps without them when it does not.
    void linkStepHints_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("platformStep");
        QTest::addColumn<QString>("nameStep");
        // With both values, the platform appears in curly quotes, and the own-folder example reads
        // "September - name - platform".
        QTest::newRow("both") << u"Rina Ayu"_s << u"Literasi"_s
                              << u"Klik dua kali folder nama platform Anda (\u201cLiterasi\u201d)."_s
                              << u"Cari folder dengan **nama Anda**: \u201cSeptember - Rina Ayu - Literasi\u201d, seperti "
                                 "baris yang ditandai oranye ini:"_s;
        // With no name, the example folder is dropped from the name step, while the platform step
        // keeps its quoted platform.
        QTest::newRow("no name") << QString() << u"Literasi"_s
                                 << u"Klik dua kali folder nama platform Anda (\u201cLiterasi\u201d)."_s
                                 << u"Cari folder dengan **nama Anda**, seperti baris yang ditandai oranye ini:"_s;
        // The "/" in "Rina/Ayu" becomes "-" in the example folder name. With no platform, the
        // example ends in "- " and the platform step loses its parentheses.
        QTest::newRow("no platform") << u"Rina/Ayu"_s << QString() << u"Klik dua kali folder nama platform Anda."_s
                                     << u"Cari folder dengan **nama Anda**: \u201cSeptember - Rina-Ayu - \u201d, seperti "
                                        "baris yang ditandai oranye ini:"_s;
    }
    // Every variant has six steps and the same month title. Step 1 names the zero-padded month
    // folder inside "**" bold marks.
    void linkStepHints()
    {
        QFETCH(QString, name);
        QFETCH(QString, platform);
        const auto step = DriveSetupTexts::linkStep(september, name, platform);
        QCOMPARE(step.steps.size(), 6);
        QCOMPARE(step.title, u"Tempel link Google Drive bulan September."_s);
        QCOMPARE(step.steps.at(1), u"Klik dua kali folder bulan **09-September**."_s);
        QTEST(step.steps.at(2), "platformStep");
        QTEST(step.steps.at(3), "nameStep");
    }

    // The guide pictures' example is the month and profile the steps name;
    // what the profile lacks is named for the user to fill in.
    void guideExample_data()
    {
        // Month 12 gives "12-Desember" and a modification date of "2 Des". A platform of only a
        // space counts as missing, so the placeholders fill in for both name and platform.
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("profile") << 12 << u"Rina Ayu"_s << u"Tata Kelola Program"_s
                                 << QStringList{u"12-Desember"_s, u"Tata Kelola Program"_s,
                                                u"Desember - Rina Ayu - Tata Kelola Program"_s, u"2 Des"_s};
        QTest::newRow("no profile") << 9 << QString() << u" "_s
                                    << QStringList{u"09-September"_s, u"Platform Anda"_s,
                                                   u"September - Nama Anda - Platform Anda"_s, u"2 Sep"_s};
    }
    // `ownRow` must index the user's own folder within the four folders shown.
    void guideExample()
    {
        QFETCH(int, month);
        QFETCH(QString, name);
        QFETCH(QString, platform);
        const auto example = DriveSetupTexts::guideExample(ReportPeriod(2025, month), name, platform);
        QTEST((QStringList{example.monthFolder, example.platform, example.ownFolder, example.modified}), "shown");
        QCOMPARE(example.folders.size(), 4);
        QCOMPARE(example.folders.at(example.ownRow), example.ownFolder);
        // Colleagues' folders are of the same month and platform.
        for (const QString &folder : example.folders)
            QVERIFY(folder.endsWith(u" - "_s + example.platform) && folder.startsWith(example.monthFolder.mid(3)));
    }

    // Only spaces and tabs count as blank here. A lone line break still enables the button, and a
    // busy connection disables it even with a valid link.
    void canConnect_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("empty") << QString() << false << false;
        QTest::newRow("spaces and tabs") << u" \t "_s << false << false;
        QTest::newRow("a line break counts") << u"\n"_s << false << true;
        QTest::newRow("link") << u" https://drive.google.com/drive/folders/abc "_s << false << true;
        QTest::newRow("link while busy") << u"https://drive.google.com/drive/folders/abc"_s << true << false;
    }
    void canConnect()
    {
        QFETCH(QString, link);
        QFETCH(bool, busy);
        QTEST(DriveSetupTexts::canConnect(link, busy), "enabled");
    }

    // `pastedLink` trims surrounding whitespace, including the newline, and passes an absent
    // clipboard through as absent. `connectedLabel` takes the last path component, ignoring the
    // trailing slash.
    void pasteAndConnectedTexts()
    {
        QCOMPARE(DriveSetupTexts::pastedLink(u"  https://drive.google.com/drive/folders/x\n"_s),
                 std::optional(u"https://drive.google.com/drive/folders/x"_s));
        QCOMPARE(DriveSetupTexts::pastedLink(std::nullopt), std::nullopt);
        QCOMPARE(DriveSetupTexts::connectedLabel(u"/drive/Log/09-September/September - Rina - Literasi/"_s),
                 u"Terhubung: September - Rina - Literasi"_s);
        QCOMPARE(DriveSetupTexts::connectTitle(true), u"Mencari\u2026"_s);
    }

    // The script page has eight steps. The month name appears in the button and label texts, and
    // the no-folder warning exists only while no folder is connected.
    void scriptStepTexts()
    {
        QCOMPARE(DriveSetupTexts::scriptSteps().size(), 8);
        QCOMPARE(DriveSetupTexts::sheetButtonTitle(ReportPeriod(2026, 1)), u"Buka Google Sheet Januari"_s);
        QCOMPARE(DriveSetupTexts::noFolderWarning(september, false),
                 std::optional(u"Hubungkan link Google Drive bulan September dulu agar tombol Buka Google Sheet aktif."_s));
        QCOMPARE(DriveSetupTexts::noFolderWarning(september, true), std::nullopt);
        QCOMPARE(DriveSetupTexts::copyTitle(true), u"Script tersalin \u2713"_s);
        QCOMPARE(DriveSetupTexts::installedLabel(ReportPeriod(2025, 12)), u"Sudah saya pasang di Google Sheet bulan Desember"_s);
    }

    // The columns from `signedIn` to `busy` are `CardInputs` fields. `shown` says whether any card
    // appears, and the last three describe it.
    void card_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("configured");
        QTest::addColumn<bool>("pickerKey");
        QTest::addColumn<bool>("target");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<bool>("script");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<Variant>("variant");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("enabled");
        const QString choose = u"Pilih folder & Sheet"_s;
        const QString prepare = u"Siapkan sekarang"_s;
        // Signed in with a target gives no card. The variant and button values in this row are
        // never compared, because the test returns early.
        QTest::newRow("signed in with target") << true << true << true << true << false << false << false << false
                                               << Variant::google << QString() << false;
        // Signed in without a target gives the Google card with an enabled choose button. The next
        // row shows that a missing picker key keeps the button but disables it.
        QTest::newRow("signed in, no target") << true << true << true << false << true << true << false << true
                                              << Variant::google << choose << true;
        QTest::newRow("signed in, no picker key") << true << true << false << false << false << false << false << true
                                                  << Variant::google << choose << false;
        // Signed out and not configured gives the Drive card, with "Siapkan sekarang" while either
        // the folder or the script is missing. With both ready (the row after next), no card is
        // shown.
        QTest::newRow("drive, nothing ready") << false << false << false << false << false << true << false << true
                                              << Variant::drive << prepare << true;
        QTest::newRow("drive, script missing") << false << false << false << false << true << false << false << true
                                               << Variant::drive << prepare << true;
        QTest::newRow("drive, ready") << false << false << false << false << true << true << false << false
                                      << Variant::drive << QString() << false;
        // Configured but signed out gives the invitation card with a sign-in button, even though
        // the month's folder and script are ready.
        QTest::newRow("configured, signed out, month ready")
            << false << true << true << false << true << true << false << true << Variant::invitation
            << u"Masuk dengan Google"_s << true;
        // While `busy`, the invitation button waits and is disabled.
        QTest::newRow("invitation during sign-in") << false << true << true << false << false << false << true << true
                                                   << Variant::invitation << u"Menunggu\u2026"_s << false;
    }
    // `shown` is fetched first because the slot returns as soon as no card appears, before the
    // remaining expected columns are read.
    void card()
    {
        QFETCH(bool, shown);
        MonthlyPreparation::CardInputs in;
        // Points at the shared `september`, which outlives this call.
        in.period = &september;
        QFETCH(bool, signedIn);
        in.signedIn = signedIn;
        QFETCH(bool, configured);
        in.googleConfigured = configured;
        QFETCH(bool, pickerKey);
        in.pickerKey = pickerKey;
        QFETCH(bool, target);
        in.hasTarget = target;
        QFETCH(bool, folder);
        in.folderReady = folder;
        QFETCH(bool, script);
        in.scriptReady = script;
        QFETCH(bool, busy);
        in.busy = busy;
        const auto card = MonthlyPreparation::card(in);
        QCOMPARE(card.has_value(), shown);
        if (!card)
            return;
        QTEST(card->variant, "variant");
        QTEST(card->button, "button");
        QTEST(card->buttonEnabled, "enabled");
    }

    // While a picker page waits in the browser, the card's choice waits too.
    void cardWaitsForThePicker()
    {
        // Only `picking` goes beyond the "no picker key" setup with a key present. It replaces the
        // choose button with a waiting label and disables it.
        MonthlyPreparation::CardInputs in;
        in.period = &september;
        in.signedIn = true;
        in.googleConfigured = true;
        in.pickerKey = true;
        in.picking = true;
        const auto card = MonthlyPreparation::card(in);
        QCOMPARE(card->button, u"Menunggu pilihan di browser\u2026"_s);
        QVERIFY(!card->buttonEnabled);
    }

    // The title carries month and year. The message moves from copying the folder link, to
    // installing the script once `folderReady` is set, to one naming the month's Google Sheet once
    // signed in.
    void cardMessages()
    {
        MonthlyPreparation::CardInputs in;
        in.period = &september;
        auto card = MonthlyPreparation::card(in);
        QCOMPARE(card->title, u"Persiapan laporan September 2025"_s);
        QCOMPARE(card->message, u"Salin link folder Google Drive laporan Anda bulan September ke aplikasi agar "
                                "screenshot & log masuk ke folder laporan."_s);
        in.folderReady = true;
        QCOMPARE(MonthlyPreparation::card(in)->message,
                 u"Pasang script di Google Sheet bulan ini agar log bisa diimpor (sekali sebulan)."_s);
        in.signedIn = true;
        QVERIFY(MonthlyPreparation::card(in)->message.contains(u"Google Sheet laporan bulan September."_s));
    }

    // Without an account folder, a desktop-client step is prepended. With one, the steps renumber
    // from "Langkah 1".
    void sections_data()
    {
        QTest::addColumn<bool>("accountFolder");
        QTest::addColumn<QStringList>("headings");
        QTest::newRow("desktop client missing")
            << false
            << QStringList{u"Langkah 1 \u00b7 Google Drive di komputer"_s,
                           u"Langkah 2 \u00b7 Link Google Drive bulan September"_s,
                           u"Langkah 3 \u00b7 Script di Google Sheet"_s};
        QTest::newRow("account folder present")
            << true
            << QStringList{u"Langkah 1 \u00b7 Link Google Drive bulan September"_s,
                           u"Langkah 2 \u00b7 Script di Google Sheet"_s};
    }
    // Headings are compared in order. Their kinds are checked only at the ends: the first is
    // desktop or link, and the last is always script.
    void sections()
    {
        QFETCH(bool, accountFolder);
        QFETCH(QStringList, headings);
        const auto sections = MonthlyPreparation::sections(september, accountFolder);
        QStringList shown;
        for (const auto &section : sections)
            shown.append(section.heading);
        QCOMPARE(shown, headings);
        QCOMPARE(sections.first().kind, accountFolder ? Kind::link : Kind::desktop);
        QCOMPARE(sections.last().kind, Kind::script);
    }
};

// Expands to this test program's main for `TestSetupRules`.
LUMIO_TEST_GUILESS_MAIN(TestSetupRules)

} // namespace SetupRulesTests
#include "TestSetupRules.moc"
