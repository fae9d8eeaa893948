/*
 * Checks the pure rule functions behind the settings page. These include status and privacy texts,
 * stepper clamping, name lookup against a small staff directory, appearance segments, identity
 * menus, sprint numbering, report-folder and Google card rows, and sheet-ID checks. Each test
 * either feeds a data table through QFETCH/QTEST or asserts fixed inputs directly. The only shared
 * fixtures are the helpers in the anonymous namespace, and each call builds its values fresh, so
 * no test depends on another's order.
 */
#include <QtTest>

#include "LocalLog/TADirectory.h"
#include "LocalLog/TaskCatalog.h"
#include "Models/ReportPeriod.h"
#include "Pages/Settings/AppearanceRules.h"
#include "Pages/Settings/GoogleCardRules.h"
#include "Pages/Settings/LocalLogCardRules.h"
#include "Pages/Settings/ProfileRules.h"
#include "Pages/Settings/RecommendationRules.h"
#include "Pages/Settings/ReportFolderRules.h"
#include "Pages/Settings/SettingsPageRules.h"
#include "Pages/Settings/SprintRules.h"
#include "Support/TestMain.h"

using namespace Lumio;
using namespace Qt::StringLiterals;

namespace SettingsRulesTests {

namespace {

// Builds a directory entry by aggregate position, so the argument order must follow the TAPerson
// field order. Only name, squad and level vary; the rest are fixed so that matches differ only
// where a test means them to.
TAPerson person(const QString &name, const QString &squad = u"Brand"_s, const QString &level = u"Senior"_s)
{
    return TAPerson{name, u"Communications"_s, level, u"TA"_s, u"Literasi"_s, squad, std::nullopt, std::nullopt};
}

// The ten people are chosen to stress matching: a case-only duplicate, an accented name, names
// that start with the typed text, names where it starts a later word, and names that merely
// contain it. Exactly two people sit in squad Data, which the unmatched name-menu count relies on.
TADirectory directory()
{
    TADirectory d;
    d.source = u"Direktori 2026"_s;
    d.squads = {u"Brand"_s, u"Data"_s};
    d.platforms = QStringList{u"Literasi"_s, u"Layanan"_s};
    d.people = {person(u"Rina Ayu Lestari"_s), person(u"Rina Ayu"_s, u"Data"_s), person(u"Ayu Rinaldi"_s),
                person(u"Budi Rinanto"_s), person(u"Séno Ayu"_s), person(u"rina ayu"_s, u"Data"_s, u"Junior"_s),
                person(u"Dina Kartika"_s), person(u"Rinai Putri"_s), person(u"Rinawati"_s), person(u"Arina Sari"_s)};
    return d;
}

// Projects people to their names so suggestion lists compare as plain string lists, in order.
QStringList names(const QList<TAPerson> &people)
{
    QStringList out;
    for (const TAPerson &p : people)
        out.append(p.name);
    return out;
}

} // namespace

class TestSettingsRules : public QObject
{
    Q_OBJECT

private slots:
    // With access granted the count is always shown, even zero; denied wins only when access is
    // false, and neither flag gives the not-connected text.
    void calendarStatus_data()
    {
        QTest::addColumn<bool>("access");
        QTest::addColumn<bool>("denied");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("status");
        QTest::newRow("full access") << true << false << 3 << u"Terhubung \u00b7 3 kalender"_s;
        QTest::newRow("full access, none loaded") << true << false << 0 << u"Terhubung \u00b7 0 kalender"_s;
        QTest::newRow("denied") << false << true << 2 << u"Ditolak"_s;
        QTest::newRow("not asked") << false << false << 2 << u"Belum terhubung"_s;
    }
    void calendarStatus()
    {
        QFETCH(bool, access);
        QFETCH(bool, denied);
        QFETCH(int, count);
        // QTEST compares the call's result against the "status" column of the current row.
        QTEST(SettingsPageRules::calendarStatus(access, denied, count), "status");
    }

    // The privacy text says what really leaves the computer, and names no
    // place of another system.
    void privacyTellsWhatLeaves_data()
    {
        QTest::addColumn<bool>("google");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("root");
        QTest::addColumn<QStringList>("says");
        const QStringList always{u"Secret Service"_s, u"layanan Talenta"_s, u"lewat internet"_s};
        QTest::newRow("Google route, signed in")
            << true << true << false << (always + QStringList{u"mengunggah screenshot ke folder Google Drive"_s});
        QTest::newRow("Google route, signed out")
            << true << false << false << (always + QStringList{u"Setelah masuk dengan Google"_s});
        QTest::newRow("synced Drive folder") << false << false << true
                                             << (always + QStringList{u"folder laporan Google Drive yang tersinkron"_s});
        QTest::newRow("nothing connected") << false << false << false << always;
    }
    void privacyTellsWhatLeaves()
    {
        QFETCH(bool, google);
        QFETCH(bool, signedIn);
        QFETCH(bool, root);
        QFETCH(QStringList, says);
        // The brace list fills the privacy inputs positionally in the order google, signedIn,
        // root.
        const QString text = SettingsPageRules::privacyText({google, signedIn, root});
        for (const QString &part : says)
            QVERIFY2(text.contains(part), qPrintable(text));
        QVERIFY(!text.contains(u"Mac"_s));
        QVERIFY(!text.contains(u"Keychain"_s));
        QVERIFY(!text.contains(u"Semua data tetap"_s));
        // The Drive-upload wording must appear exactly when the Google route is on, signed in or
        // not.
        QCOMPARE(text.contains(u"Google Drive Anda"_s), google);
    }

    // Values outside the range are not stepped but pulled to the nearest bound. For example, 15 in
    // 0..10 gives 10 both ways and blocks going up, and 2020 in 2024..2035 gives 2024 both ways
    // and blocks going down.
    void stepperKeepsWhatItCannotShow_data()
    {
        QTest::addColumn<qint64>("minimum");
        QTest::addColumn<qint64>("maximum");
        QTest::addColumn<qint64>("value");
        QTest::addColumn<bool>("canDown");
        QTest::addColumn<bool>("canUp");
        QTest::addColumn<qint64>("down");
        QTest::addColumn<qint64>("up");
        QTest::newRow("daily target 3") << 0LL << 10LL << 3LL << true << true << 2LL << 4LL;
        QTest::newRow("daily target 0") << 0LL << 10LL << 0LL << false << true << 0LL << 1LL;
        QTest::newRow("daily target 10") << 0LL << 10LL << 10LL << true << false << 9LL << 10LL;
        QTest::newRow("stored 15 steps into range") << 0LL << 10LL << 15LL << true << false << 10LL << 10LL;
        QTest::newRow("sprint year 2036") << 2024LL << 2035LL << 2036LL << true << false << 2035LL << 2035LL;
        QTest::newRow("sprint year 2020") << 2024LL << 2035LL << 2020LL << false << true << 2024LL << 2024LL;
    }
    void stepperKeepsWhatItCannotShow()
    {
        QFETCH(qint64, minimum);
        QFETCH(qint64, maximum);
        QFETCH(qint64, value);
        // Step of 1, so in-range values move by one, as 3 giving 2 and 4 shows.
        const StepperRange range{minimum, maximum, 1};
        QTEST(range.canDecrement(value), "canDown");
        QTEST(range.canIncrement(value), "canUp");
        QTEST(range.decremented(value), "down");
        QTEST(range.incremented(value), "up");
    }

    void dailyTargetLabel()
    {
        // Zero means the target is off, so it gets its own wording rather than a count of zero.
        QCOMPARE(SettingsPageRules::dailyTargetLabel(0), u"Target harian: tidak dipakai"_s);
        QCOMPARE(SettingsPageRules::dailyTargetLabel(1), u"Target harian: 1 screenshot per hari kerja"_s);
        QCOMPARE(SettingsPageRules::dailyTargetLabel(15), u"Target harian: 15 screenshot per hari kerja"_s);
        // An absent master folder shows the same placeholder that rootDisplay uses for an absent
        // root.
        QCOMPARE(SettingsPageRules::masterFolderText(std::nullopt), u"Belum dipilih"_s);
    }

    void nameKeyFolds_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("key");
        // The key lowercases, trims, and collapses any run of spaces or tabs into a single space.
        QTest::newRow("case and spaces") << u"  RINA   ayu\tLestari "_s << u"rina ayu lestari"_s;
        QTest::newRow("accents") << u"Séno Ayu"_s << u"seno ayu"_s;
        // A blank name folds to an empty key, which compares equal to QString().
        QTest::newRow("blank") << u" \t "_s << QString();
    }
    void nameKeyFolds()
    {
        QFETCH(QString, name);
        QTEST(ProfileRules::nameKey(name), "key");
    }

    void directoryMatch_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<std::optional<QString>>("match");
        QTest::addColumn<QStringList>("suggested");
        QTest::addColumn<bool>("note");
        // One letter is too short to suggest but still earns a note; blank or empty input gives
        // neither suggestions nor a note.
        QTest::newRow("one letter") << u"r"_s << std::optional<QString>() << QStringList{} << true;
        QTest::newRow("spaces only") << u"   "_s << std::optional<QString>() << QStringList{} << false;
        QTest::newRow("nothing typed") << QString() << std::optional<QString>() << QStringList{} << false;
        // Names beginning with it, then a word beginning with it, then any;
        // at most six, the exact name left out.
        QTest::newRow("ranked, at most six")
            << u"rin"_s << std::optional<QString>()
            << QStringList{u"Rina Ayu"_s, u"Rina Ayu Lestari"_s, u"Rinai Putri"_s, u"Rinawati"_s, u"rina ayu"_s,
                           u"Ayu Rinaldi"_s}
            << false;
        // Two people share the key "rina ayu"; the match is the earlier one, and both exact names
        // are kept out of the suggestions, leaving only the longer name that starts with it.
        QTest::newRow("exact, first in directory order")
            << u"  rina  AYU "_s << std::optional(u"Rina Ayu"_s) << QStringList{u"Rina Ayu Lestari"_s} << false;
        // Typed text without accents still matches an accented directory name, because the
        // comparison goes through nameKey.
        QTest::newRow("accents typed away") << u"seno ayu"_s << std::optional(u"Séno Ayu"_s) << QStringList{} << false;
        // Text long enough to search but matching nobody yields a note and no match.
        QTest::newRow("unknown") << u"Zaki"_s << std::optional<QString>() << QStringList{} << true;
    }
    void directoryMatch()
    {
        QFETCH(QString, typed);
        QFETCH(std::optional<QString>, match);
        QFETCH(QStringList, suggested);
        QFETCH(bool, note);
        const TADirectory d = directory();
        const TANameIndex index(d);
        const ProfileRules::NameFieldView view = ProfileRules::nameField(index, typed);
        QCOMPARE(names(view.suggestions), suggested);
        // Maps the matched person to their name so it compares with the optional expected name.
        QCOMPARE(view.match ? std::optional(view.match->name) : std::nullopt, match);
        QCOMPARE(view.note.has_value(), note);
        // The confirmation line is only checked when there is a match; it joins rumpun, level and
        // squad with middle dots.
        if (view.match)
            QCOMPARE(view.confirmation, view.match->rumpun + u" \u00b7 "_s + view.match->level + u" \u00b7 "_s + view.match->squad);
    }

    void tribesToggle()
    {
        QCOMPARE(ProfileRules::toggledTribe({u"KLT"_s}, u"ZRT"_s), (QStringList{u"KLT"_s, u"ZRT"_s}));
        // Toggling a tribe that is present removes every copy of it, not just the first.
        QCOMPARE(ProfileRules::toggledTribe({u"ZRT"_s, u"KLT"_s, u"ZRT"_s}, u"ZRT"_s), QStringList{u"KLT"_s});
        // A stored text that is no tribe is kept.
        QCOMPARE(ProfileRules::toggledTribe({u"Lama"_s}, u"ORVEK"_s), (QStringList{u"Lama"_s, u"ORVEK"_s}));
        QCOMPARE(ProfileRules::trimmedName(u" \tRina\u00a0"_s), u"Rina"_s);
        // Trimming drops spaces, tabs and a no-break space but leaves a leading newline in place.
        QCOMPARE(ProfileRules::trimmedName(u"\nRina "_s), u"\nRina"_s);
    }

    // Names learned from the month folders and from the renamed records are
    // each counted once.
    void learnedCount_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("afterFolders");
        QTest::addColumn<int>("fromRecords");
        QTest::addColumn<QString>("message");
        // The count adds the growth from folders to the names from records: (11 - 10) + 2 = 3, and
        // (9 - 4) + 0 = 5.
        QTest::newRow("folders 1, records 2")
            << 10 << 11 << 2 << u"3 nama aktivitas dipelajari dari semua folder bulan."_s;
        QTest::newRow("folders only") << 4 << 9 << 0 << u"5 nama aktivitas dipelajari dari semua folder bulan."_s;
        // A count of zero switches to the no-new-names message instead of "0 nama".
        QTest::newRow("nothing new") << 7 << 7 << 0 << u"Tidak ada nama baru untuk dipelajari."_s;
    }
    void learnedCount()
    {
        QFETCH(int, before);
        QFETCH(int, afterFolders);
        QFETCH(int, fromRecords);
        QTEST(RecommendationRules::learnMessage(RecommendationRules::learnedCount(before, afterFolders, fromRecords)),
              "message");
    }

    void learningProgress()
    {
        QCOMPARE(RecommendationRules::progressLine(0, 0), u"Membaca 0/0 screenshot\u2026"_s);
        // A total of zero still gives a progress maximum of 1, so a bar never has a zero range.
        QCOMPARE(RecommendationRules::progressMaximum(0), 1);
        QCOMPARE(RecommendationRules::progressLine(3, 200), u"Membaca 3/200 screenshot\u2026"_s);
        // Of the combinations checked, only true, true, false allows learning.
        QVERIFY(!RecommendationRules::canLearn(true, false, false));
        QVERIFY(!RecommendationRules::canLearn(false, true, false));
        QVERIFY(!RecommendationRules::canLearn(true, true, true));
        QVERIFY(RecommendationRules::canLearn(true, true, false));
    }

    void appearanceSelection_data()
    {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<std::optional<qsizetype>>("appearance");
        QTest::addColumn<std::optional<qsizetype>>("glass");
        // A stored value selects a segment index only in the list that contains it; "system" is
        // index 0 of the appearance list and absent from the glass list.
        QTest::newRow("first") << std::optional(u"system"_s) << std::optional<qsizetype>(0) << std::optional<qsizetype>();
        QTest::newRow("dark and solid are exact") << std::optional(u"dark"_s) << std::optional<qsizetype>(2)
                                                  << std::optional<qsizetype>();
        // Matching is case-sensitive: "Dark" selects nothing, where "dark" selects index 2.
        QTest::newRow("other case selects nothing") << std::optional(u"Dark"_s) << std::optional<qsizetype>()
                                                    << std::optional<qsizetype>();
        QTest::newRow("solid") << std::optional(u"solid"_s) << std::optional<qsizetype>() << std::optional<qsizetype>(2);
        QTest::newRow("no text") << std::optional<QString>() << std::optional<qsizetype>() << std::optional<qsizetype>();
    }
    void appearanceSelection()
    {
        QFETCH(std::optional<QString>, stored);
        QTEST(AppearanceRules::selectedSegment(AppearanceRules::appearanceSegments(), stored), "appearance");
        QTEST(AppearanceRules::selectedSegment(AppearanceRules::glassSegments(), stored), "glass");
        const GlassMode mode = AppearanceRules::glassModeOf(stored);
        // Only the exact text "solid" gives solid glass; every other value, and no value, falls
        // back to automatic.
        QCOMPARE(mode, stored == u"solid" ? GlassMode::solid : GlassMode::automatic);
        // The explanation must not name another platform for either mode.
        QVERIFY(!AppearanceRules::glassExplanation(mode).contains(u"macOS"_s));
    }

    void categories()
    {
        // Chips keep the order of the first list and are marked selected when their text appears
        // in the second list, whatever its order.
        const auto chips = AppearanceRules::chips({u"ZRT"_s, u"Lainnya"_s, u"Riset"_s}, {u"Riset"_s, u"ZRT"_s});
        QCOMPARE(chips, (QList<AppearanceRules::Chip>{{u"ZRT"_s, true}, {u"Lainnya"_s, false}, {u"Riset"_s, true}}));
        // Spaces and tabs alone cannot be added, but a lone newline can, matching the trimming
        // seen in tribesToggle.
        QVERIFY(!AppearanceRules::canAdd(u" \t "_s));
        QVERIFY(AppearanceRules::canAdd(u" Riset "_s));
        QVERIFY(AppearanceRules::canAdd(u"\n"_s));
    }

    // Stored values the directory does not know stay as extra entries.
    void identityMenus()
    {
        const TADirectory d = directory();
        // An unknown stored platform is appended with itself as both value and label.
        QCOMPARE(LocalLogCardRules::platformEntries(d, u"Lama"_s).constLast(),
                 (LocalLogCardRules::Entry{u"Lama"_s, u"Lama"_s}));
        // An empty stored value ends the list with a placeholder entry instead.
        QCOMPARE(LocalLogCardRules::platformEntries(d, QString()).constLast().label, u"Pilih platform\u2026"_s);
        // A known stored value adds nothing, leaving only the directory's two platforms.
        QCOMPARE(LocalLogCardRules::platformEntries(d, u"Literasi"_s).size(), 2);
        // With an empty directory the stored squad is the only entry.
        QCOMPARE(LocalLogCardRules::squadEntries(TADirectory{}, u"Brand"_s).size(), 1);
        QCOMPARE(LocalLogCardRules::squadEntries(d, u"Hilang"_s).constLast().value, u"Hilang"_s);
        const auto unmatched = LocalLogCardRules::nameEntries(d, u"Zaki"_s, u"Data"_s, false);
        // A name not in the directory comes first, with an empty value and a "not in the list"
        // label. The two Data people follow, giving a size of 3.
        QCOMPARE(unmatched.constFirst(), (LocalLogCardRules::Entry{QString(), u"Zaki (tidak ada di daftar)"_s}));
        QCOMPARE(unmatched.size(), 3);
        QCOMPARE(LocalLogCardRules::nameEntries(d, QString(), QString(), false).constFirst().label, u"Pilih nama\u2026"_s);
        // With the last flag true, the name menu has one entry per directory person.
        QCOMPARE(LocalLogCardRules::nameEntries(d, u"Rina Ayu"_s, QString(), true).size(), d.people.size());
        const auto levels = LocalLogCardRules::levelEntries(u"Principal"_s);
        // Five built-in levels plus the unknown stored one make six, and the stored one comes
        // last; an empty stored level adds nothing.
        QCOMPARE(levels.size(), 6);
        QCOMPARE(levels.constLast().value, u"Principal"_s);
        QCOMPARE(LocalLogCardRules::levelEntries(QString()).size(), 5);
        QCOMPARE(LocalLogCardRules::directoryNote(TADirectory{}),
                 u"Rumpun, Level, dan Kategori mengikuti nama yang dipilih (Resume T.A \u00b7 bawaan)."_s);
        // An empty value is displayed as an em dash.
        QCOMPARE(LocalLogCardRules::shownValue(QString()), u"\u2014"_s);
    }

    void cardTexts()
    {
        QCOMPARE(LocalLogCardRules::title(true), u"Laporan"_s);
        QCOMPARE(LocalLogCardRules::title(false), u"Laporan \u2014 Log Excel"_s);
        TaskCatalog catalog;
        // Only the task count matters here, so 128 default tasks are enough.
        catalog.tasks.resize(128);
        QCOMPARE(LocalLogCardRules::masterSummary(catalog), u"128 task \u00b7 diatur di kartu Akun Google"_s);
        catalog.updatedAt = QDateTime(QDate(2026, 10, 5), QTime(9, 0));
        // Once updatedAt is set, the summary inserts a localised weekday and date between the
        // count and the card note.
        QCOMPARE(LocalLogCardRules::masterSummary(catalog),
                 u"128 task \u00b7 diperbarui Senin, 5 Oktober 2026 \u00b7 diatur di kartu Akun Google"_s);
        QCOMPARE(LocalLogCardRules::initialSheetName(catalog), u"Plan_RANVE_BMC"_s);
        // With no stored sheet ID, the link uses the default ID inside the standard edit URL.
        QCOMPARE(LocalLogCardRules::initialSheetLink(catalog),
                 u"https://docs.google.com/spreadsheets/d/"_s + TaskCatalog::defaultSheetID + u"/edit"_s);
        // A stored ID that is no plain sheet ID never enters an address.
        catalog.sheetID = u"x/../../evil?q=1#"_s;
        QVERIFY(LocalLogCardRules::initialSheetLink(catalog).contains(TaskCatalog::defaultSheetID));
    }

    void sprintRange_data()
    {
        QTest::addColumn<QString>("startKey");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("range");
        QTest::newRow("start month") << u"2026-10"_s << 10 << 2026 << u"Sprint 1 & Sprint 2"_s;
        QTest::newRow("month after") << u"2026-10"_s << 11 << 2026 << u"Sprint 3 & Sprint 4"_s;
        QTest::newRow("month before") << u"2026-10"_s << 9 << 2026 << u"Sprint -1 & Sprint 0"_s;
        // A key whose month is out of range is read as the start period asserted in
        // sprintKeysAndMasterRefresh, so November is again one month after it.
        QTest::newRow("key 2026-13 counts from October") << u"2026-13"_s << 11 << 2026 << u"Sprint 3 & Sprint 4"_s;
        QTest::newRow("start in March 2027") << u"2027-03"_s << 1 << 2028 << u"Sprint 21 & Sprint 22"_s;
    }
    void sprintRange()
    {
        QFETCH(QString, startKey);
        QFETCH(int, month);
        QFETCH(int, year);
        QTEST(SprintRules::range(ReportPeriod(year, month), SprintRules::start(startKey)), "range");
    }

    void sprintKeysAndMasterRefresh()
    {
        QCOMPARE(SprintRules::start(u"2026-13"_s), ReportPeriod(2026, 10));
        QCOMPARE(SprintRules::start(u"2036-05"_s), ReportPeriod(2036, 5));
        QCOMPARE(SprintRules::key(2027, 3), u"2027-03"_s);
        QCOMPARE(SprintRules::yearLabel(2026), u"2026"_s);
        // A bare ID needs at least 20 characters, so 19 is refused.
        QVERIFY(!SprintRules::refreshRequest(u"abcdefghijklmnopqrs"_s, QString()));
        // A sheet name of only spaces and tabs becomes no name.
        QCOMPARE(SprintRules::refreshRequest(u"abcdefghijklmnopqrst"_s, u"  \t"_s),
                 (SprintRules::RefreshRequest{u"abcdefghijklmnopqrst"_s, std::nullopt}));
        // From a sheet URL the ID between "/d/" and "/edit" is taken even though it is far shorter
        // than 20 characters, and the sheet name is trimmed.
        QCOMPARE(SprintRules::refreshRequest(u"https://docs.google.com/spreadsheets/d/AbC_1-x/edit"_s, u" Plan "_s),
                 (SprintRules::RefreshRequest{u"AbC_1-x"_s, u"Plan"_s}));
        // The failure text wraps the given reason and states that the old master task list stays
        // in use.
        QCOMPARE(SprintRules::refreshFailed(u"Sheet tidak berisi task."_s),
                 u"Gagal memperbarui: Sheet tidak berisi task. Master task lama tetap dipakai."_s);
    }

    void reportFolderTexts()
    {
        // A long root path is shown as an ellipsis followed by its last two folders.
        QCOMPARE(ReportFolderRules::rootDisplay(u"/a/Laporan Tenaga Ahli 2026/Log Aktivitas Harian 2026"_s),
                 u"\u2026/Laporan Tenaga Ahli 2026/Log Aktivitas Harian 2026"_s);
        QCOMPARE(ReportFolderRules::rootDisplay(std::nullopt), u"Belum dipilih"_s);
        QCOMPARE(ReportFolderRules::linkButton(ReportPeriod(2026, 9), true), u"Ganti link Google Drive September 2026"_s);
        // The connection text keeps only the last path component.
        QCOMPARE(ReportFolderRules::connection(u"/d/September - Rina - Literasi"_s).text,
                 u"Terhubung: September - Rina - Literasi"_s);
        QCOMPARE(ReportFolderRules::rewriteLine(1, 3), u"Menulis ulang log: 1/3 bulan\u2026"_s);
    }

    void masterInDrive_data()
    {
        QTest::addColumn<std::optional<QString>>("master");
        QTest::addColumn<bool>("inDrive");
        QTest::newRow("no master folder") << std::optional<QString>() << false;
        // Both a My Drive and a Shared drives folder under a GoogleDrive- folder of the cloud root
        // count as Drive.
        QTest::newRow("my drive") << std::optional(u"/home/r/Cloud/GoogleDrive-r@k.id/My Drive/2026"_s) << true;
        QTest::newRow("shared drive") << std::optional(u"/home/r/Cloud/GoogleDrive-r@k.id/Shared drives/X/2026"_s) << true;
        // The same path in different case is refused, so the prefix check is case-sensitive.
        QTest::newRow("other case") << std::optional(u"/home/r/cloud/googledrive-r@k.id/My Drive"_s) << false;
        QTest::newRow("elsewhere") << std::optional(u"/home/r/2026"_s) << false;
    }
    void masterInDrive()
    {
        QFETCH(std::optional<QString>, master);
        QTEST(ReportFolderRules::masterInDrive(master, u"/home/r/Cloud"_s), "inDrive");
        const auto drive = ReportFolderRules::evidenceExplanation(EvidenceLinkMode::drive, false);
        // Drive mode explains itself through a label and a hint, while local mode uses body text
        // only.
        QVERIFY(drive.label && drive.hint && !drive.text);
        const auto local = ReportFolderRules::evidenceExplanation(EvidenceLinkMode::local, true);
        QVERIFY(!local.label && !local.hint && local.text);
    }

    void sheetAddresses_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("url");
        QTest::newRow("plain") << u"AbC_1-x"_s << u"https://docs.google.com/spreadsheets/d/AbC_1-x/edit"_s;
        // Any ID with a path separator, a query, a non-ASCII letter or no characters gets no URL.
        QTest::newRow("path") << u"../x"_s << QString();
        QTest::newRow("query") << u"x?y=1"_s << QString();
        QTest::newRow("letters of another script") << u"ab\u00e9"_s << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    void sheetAddresses()
    {
        QFETCH(QString, id);
        QFETCH(QString, url);
        const auto built = GoogleCardRules::sheetURL(id);
        QCOMPARE(built ? built->toString() : QString(), url);
        // The link text is empty exactly when no URL can be built, whatever the second argument.
        QCOMPARE(GoogleCardRules::sheetLinkText(id, 7).isEmpty(), url.isEmpty());
    }

    // The month row: a picker waiting anywhere disables every choice and the
    // waiting one says so; a sheet ID that is no plain ID cannot be opened.
    void monthRow_data()
    {
        QTest::addColumn<bool>("target");
        QTest::addColumn<QString>("sheetID");
        QTest::addColumn<bool>("picking");
        QTest::addColumn<bool>("pickingThis");
        QTest::addColumn<bool>("pickerKey");
        QTest::addColumn<QString>("choose");
        QTest::addColumn<bool>("chooseEnabled");
        QTest::addColumn<bool>("openEnabled");
        // The columns are target, sheetID, picking, pickingThis, pickerKey and then the three
        // expected results. Choose is disabled while any picker waits or without a picker key, and
        // open needs both a target and a plain sheet ID.
        QTest::newRow("no target") << false << QString() << false << false << true
                                   << u"Pilih folder & Google Sheet September 2026"_s << true << false;
        QTest::newRow("target") << true << u"s1"_s << false << false << true << u"Ganti folder & Sheet"_s << true
                                << true;
        QTest::newRow("this month waits") << true << u"s1"_s << true << true << true
                                          << u"Menunggu pilihan di browser\u2026"_s << false << true;
        QTest::newRow("another picker waits") << false << QString() << true << false << true
                                              << u"Pilih folder & Google Sheet September 2026"_s << false << false;
        QTest::newRow("no picker key") << true << u"s1"_s << false << false << false << u"Ganti folder & Sheet"_s
                                       << false << true;
        QTest::newRow("stored ID unsafe") << true << u"s1/../x"_s << false << false << true
                                          << u"Ganti folder & Sheet"_s << true << false;
    }
    void monthRow()
    {
        QFETCH(bool, target);
        QFETCH(QString, sheetID);
        QFETCH(bool, picking);
        QFETCH(bool, pickingThis);
        QFETCH(bool, pickerKey);
        const ReportPeriod september(2026, 9);
        GoogleCardRules::MonthInputs in;
        // The inputs keep a pointer to this local period, so it must outlive the monthRow call.
        in.period = &september;
        in.hasTarget = target;
        in.folderName = u"September - Rina"_s;
        in.sheetName = u"Log"_s;
        in.sheetID = sheetID;
        in.picking = picking;
        in.pickingThis = pickingThis;
        in.pickerKey = pickerKey;
        const auto row = GoogleCardRules::monthRow(in);
        QTEST(row.chooseTitle, "choose");
        QTEST(row.chooseEnabled, "chooseEnabled");
        QTEST(row.openEnabled, "openEnabled");
        // The sync control shows exactly when there is a target, and the missing-folder line is
        // empty exactly then.
        QCOMPARE(row.showSync, target);
        // A warning is present exactly when there is no picker key.
        QCOMPARE(row.pickerWarning.has_value(), !pickerKey);
        QCOMPARE(row.missingLine.isEmpty(), target);
    }

    void masterRow_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("pickerKey");
        QTest::addColumn<bool>("picking");
        QTest::addColumn<bool>("enabled");
        // Connect needs a usable link, a picker key and no waiting picker. A bare ID needs 20
        // characters, while a URL passes even when padded with spaces.
        QTest::newRow("empty") << QString() << true << false << false;
        QTest::newRow("19 characters") << u"abcdefghijklmnopqrs"_s << true << false << false;
        QTest::newRow("20 characters") << u"abcdefghijklmnopqrst"_s << true << false << true;
        QTest::newRow("link with spaces") << u"  https://docs.google.com/spreadsheets/d/abc/edit "_s << true << false
                                          << true;
        QTest::newRow("no picker key") << u"abcdefghijklmnopqrst"_s << false << false << false;
        QTest::newRow("a picker waits") << u"abcdefghijklmnopqrst"_s << true << true << false;
    }
    void masterRow()
    {
        QFETCH(QString, link);
        QFETCH(bool, pickerKey);
        QFETCH(bool, picking);
        GoogleCardRules::MasterInputs in;
        in.link = link;
        in.configured = true;
        in.pickerKey = pickerKey;
        in.picking = picking;
        // This first call runs before granted is set, so only the connect button's state is
        // checked here.
        QTEST(GoogleCardRules::masterRow(in).connectEnabled, "enabled");
        in.granted = true;
        in.taskCount = 128;
        const auto granted = GoogleCardRules::masterRow(in);
        // With access granted, the line reports the task count, and the other defaulted inputs
        // fill the rest as asserted.
        QCOMPARE(*granted.connectedLine, u"Tersambung \u00b7 128 task \u00b7  \u00b7 diperbarui otomatis"_s);
        QCOMPARE(granted.connectTitle, u"Ganti"_s);
        QVERIFY(granted.showRefresh);
    }

    void cardStates()
    {
        using State = GoogleCardRules::CardState;
        // A false first argument hides the card whatever the other two are. Otherwise the second
        // chooses signed in, and the third, while signed out, chooses signing in.
        QCOMPARE(GoogleCardRules::cardState(false, true, true), State::hidden);
        QCOMPARE(GoogleCardRules::cardState(true, false, false), State::signedOut);
        QCOMPARE(GoogleCardRules::cardState(true, false, true), State::signingIn);
        QCOMPARE(GoogleCardRules::cardState(true, true, false), State::signedIn);
        QCOMPARE(GoogleCardRules::signInTitle(true), u"Menunggu login di browser\u2026"_s);
    }
};

// The project macro from Support/TestMain.h builds the entry point that runs this class's private
// slots.
LUMIO_TEST_GUILESS_MAIN(TestSettingsRules)

} // namespace SettingsRulesTests
#include "TestSettingsRules.moc"
