/*
 * Tests for AppSettings, the settings layer that sits on a key-value store. The tests cover how
 * each setting reads its stored JSON (falling back to a default when the type does not fit), how
 * setters write through and emit changed with their key, the tab rule applied at construction, and
 * a round trip through the JSON file store. The json overloads and settingsByKey turn every
 * getter's result into the JSON the store should hold, so table-driven rows can name a setting by
 * its store key and compare plain QJsonValues. Each data-driven slot has a _data function that
 * fills QTest rows and a body that fetches them. Every body builds a fresh store and AppSettings,
 * because construction itself can write the masterSheetGID key.
 */
#include <functional>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "Core/AppSettings.h"
#include "LocalLog/TAPerson.h"
#include "Models/ReportPeriod.h"
#include "Platform/FileOps.h"
#include "Platform/InMemoryKeyValueStore.h"
#include "Platform/JsonFileKeyValueStore.h"
#include "Support/FakeClock.h"
#include "Support/RandomInputs.h"
#include "Support/TestFiles.h"
#include "Support/TestMain.h"

using namespace Lumio;
using namespace Lumio::Test;

namespace AppSettingsTests {

namespace {

// An empty optional becomes QJsonValue::Undefined, the same value a missing store key gives, so
// settings whose default is none compare equal to the rows' none value.
QJsonValue json(const std::optional<QString> &value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Undefined);
}

// Same rule for optional integers. A present 0 stays a number and is not treated as absent, which
// the "sheet ID and tab" row relies on.
QJsonValue json(const std::optional<qint64> &value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Undefined);
}

// An empty list gives an empty array, not Undefined, matching the stored [] that the tests expect
// after setting an empty list.
QJsonValue json(const QStringList &value)
{
    return QJsonArray::fromStringList(value);
}

// Each entry is copied under its key. QJsonObject keeps its keys sorted, so the map's iteration
// order does not affect comparisons.
QJsonValue json(const AppSettings::TextMap &value)
{
    QJsonObject object;
    for (auto it = value.begin(); it != value.end(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

// Entries go in with their integer values, so a count map compares directly against a stored
// object of numbers such as the balances rows.
QJsonValue json(const AppSettings::CountMap &value)
{
    QJsonObject object;
    for (auto it = value.begin(); it != value.end(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

// Each period's entry is passed through another json overload, so the result is an object of
// objects, the same shape that googleTarget builds.
QJsonValue json(const AppSettings::GoogleTargets &value)
{
    QJsonObject object;
    for (auto it = value.begin(); it != value.end(); ++it)
        object.insert(it.key(), json(it.value()));
    return object;
}

// Every setting by its store key, as the JSON the store should hold for it
// (undefined for none).
const QMap<QString, std::function<QJsonValue(const AppSettings &)>> &settingsByKey()
{
    // Built once, on first use, as a function-local static. It has 32 entries, and
    // emptyStoreGetsOnlyTheSheetTab checks that count, so adding a setting means adding a getter
    // here, a row in defaultsOfAnEmptyStore_data, and raising that count. The two enum settings go
    // through their ToString functions, so comparisons use the stored text rather than enum
    // values.
    static const QMap<QString, std::function<QJsonValue(const AppSettings &)>> getters{
        {QStringLiteral("profileName"), [](const AppSettings &s) { return QJsonValue(s.profileName()); }},
        {QStringLiteral("profileTribes"), [](const AppSettings &s) { return json(s.profileTribes()); }},
        {QStringLiteral("selectedCalendarIDs"), [](const AppSettings &s) { return json(s.selectedCalendarIDs()); }},
        {QStringLiteral("masterDirectoryPath"), [](const AppSettings &s) { return json(s.masterDirectoryPath()); }},
        {QStringLiteral("nameStyle"), [](const AppSettings &s) { return QJsonValue(nameStyleToString(s.nameStyle())); }},
        {QStringLiteral("aiSuggestionsEnabled"), [](const AppSettings &s) { return QJsonValue(s.aiSuggestionsEnabled()); }},
        {QStringLiteral("dailyTarget"), [](const AppSettings &s) { return QJsonValue(s.dailyTarget()); }},
        {QStringLiteral("customProjects"), [](const AppSettings &s) { return json(s.customProjects()); }},
        {QStringLiteral("attendanceRemindersEnabled"),
         [](const AppSettings &s) { return QJsonValue(s.attendanceRemindersEnabled()); }},
        {QStringLiteral("clockInMinutes"), [](const AppSettings &s) { return QJsonValue(s.clockInMinutes()); }},
        {QStringLiteral("clockOutMinutes"), [](const AppSettings &s) { return QJsonValue(s.clockOutMinutes()); }},
        {QStringLiteral("talentaURL"), [](const AppSettings &s) { return QJsonValue(s.talentaURLString()); }},
        {QStringLiteral("leaveBalances"), [](const AppSettings &s) { return json(s.leaveBalances()); }},
        {QStringLiteral("leaveBalanceDates"), [](const AppSettings &s) { return json(s.leaveBalanceDates()); }},
        {QStringLiteral("talentaAttendanceLogURL"),
         [](const AppSettings &s) { return QJsonValue(s.talentaAttendanceLogURLString()); }},
        {QStringLiteral("useTalentaSchedule"), [](const AppSettings &s) { return QJsonValue(s.useTalentaSchedule()); }},
        {QStringLiteral("talentaInviteDismissed"),
         [](const AppSettings &s) { return QJsonValue(s.talentaInviteDismissed()); }},
        {QStringLiteral("profileRumpun"), [](const AppSettings &s) { return QJsonValue(s.profileRumpun()); }},
        {QStringLiteral("profileLevel"), [](const AppSettings &s) { return QJsonValue(s.profileLevel()); }},
        {QStringLiteral("profileSquad"), [](const AppSettings &s) { return QJsonValue(s.profileSquad()); }},
        {QStringLiteral("profileCategory"), [](const AppSettings &s) { return QJsonValue(s.profileCategory()); }},
        {QStringLiteral("profilePlatform"), [](const AppSettings &s) { return QJsonValue(s.profilePlatform()); }},
        {QStringLiteral("sprintStartKey"), [](const AppSettings &s) { return QJsonValue(s.sprintStartKey()); }},
        {QStringLiteral("evidenceLinkMode"),
         [](const AppSettings &s) { return QJsonValue(evidenceLinkModeToString(s.evidenceLinkMode())); }},
        {QStringLiteral("lumioRootPath"), [](const AppSettings &s) { return json(s.lumioRootPath()); }},
        {QStringLiteral("lumioFolderLinks"), [](const AppSettings &s) { return json(s.lumioFolderLinks()); }},
        {QStringLiteral("lumioFolderPaths"), [](const AppSettings &s) { return json(s.lumioFolderPaths()); }},
        {QStringLiteral("sheetScriptPeriods"), [](const AppSettings &s) { return json(s.sheetScriptPeriods()); }},
        {QStringLiteral("googleTargets"), [](const AppSettings &s) { return json(s.googleTargets()); }},
        {QStringLiteral("masterSheetGranted"), [](const AppSettings &s) { return QJsonValue(s.masterSheetGranted()); }},
        {QStringLiteral("masterSheetID"), [](const AppSettings &s) { return QJsonValue(s.masterSheetID()); }},
        {QStringLiteral("masterSheetGID"), [](const AppSettings &s) { return json(s.masterSheetGID()); }},
    };
    // Returns a reference to the static map, so callers share one instance and never copy the
    // getters.
    return getters;
}

QJsonValue current(const AppSettings &settings, const QString &key)
{
    // QMap::value gives an empty std::function for an unknown key. The next line checks for that
    // and returns Undefined instead of calling an empty function, which would throw
    // std::bad_function_call.
    const auto getter = settingsByKey().value(key);
    return getter ? getter(settings) : QJsonValue(QJsonValue::Undefined);
}

// Expected default masterSheetID. It is also used in the link-building and link-parsing rows,
// where the "bare 44-character ID" row names its length.
const QString centralSheetID = QStringLiteral("1QbTgPzKa2_WmRcYd8HxLuNf5JsEoV3pGk9ZiAq6MtBw");

// One well-formed target made of four text fields. The googleTargets rows start from it and then
// add one malformed entry to show that the whole map is rejected.
QJsonObject googleTarget(const QString &sheetID)
{
    return QJsonObject{{QStringLiteral("folderID"), QStringLiteral("f1")},
                       {QStringLiteral("sheetID"), sheetID},
                       {QStringLiteral("folderName"), QStringLiteral("Oktober 2026")},
                       {QStringLiteral("sheetName"), QStringLiteral("Log Oktober")}};
}

} // namespace

// QtTest class. Each private slot is a test case, and a slot ending in _data supplies the rows for
// the slot of the same name without that suffix.
class TestAppSettings : public QObject
{
    Q_OBJECT

private slots:
    // One row per setting, giving the JSON its getter should produce when nothing is stored.
    // Optional settings that default to absent use none.
    void defaultsOfAnEmptyStore_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("expected");
        // Undefined stands for "no value", matching what the optional json overloads return for an
        // empty optional.
        const QJsonValue none(QJsonValue::Undefined);
        QTest::newRow("profileName") << QStringLiteral("profileName") << QJsonValue(QString());
        QTest::newRow("profileTribes") << QStringLiteral("profileTribes") << QJsonValue(QJsonArray());
        QTest::newRow("selectedCalendarIDs") << QStringLiteral("selectedCalendarIDs") << QJsonValue(QJsonArray());
        QTest::newRow("masterDirectoryPath") << QStringLiteral("masterDirectoryPath") << none;
        QTest::newRow("nameStyle") << QStringLiteral("nameStyle") << QJsonValue(QStringLiteral("active"));
        QTest::newRow("aiSuggestionsEnabled") << QStringLiteral("aiSuggestionsEnabled") << QJsonValue(true);
        QTest::newRow("dailyTarget") << QStringLiteral("dailyTarget") << QJsonValue(3);
        QTest::newRow("customProjects") << QStringLiteral("customProjects") << QJsonValue(QJsonArray());
        QTest::newRow("attendanceRemindersEnabled") << QStringLiteral("attendanceRemindersEnabled") << QJsonValue(false);
        QTest::newRow("clockInMinutes") << QStringLiteral("clockInMinutes") << QJsonValue(480);
        QTest::newRow("clockOutMinutes") << QStringLiteral("clockOutMinutes") << QJsonValue(1020);
        QTest::newRow("talentaURL") << QStringLiteral("talentaURL") << QJsonValue(QStringLiteral("https://hr.talenta.co"));
        QTest::newRow("leaveBalances") << QStringLiteral("leaveBalances") << QJsonValue(QJsonObject());
        QTest::newRow("leaveBalanceDates") << QStringLiteral("leaveBalanceDates") << QJsonValue(QJsonObject());
        QTest::newRow("talentaAttendanceLogURL") << QStringLiteral("talentaAttendanceLogURL") << QJsonValue(QString());
        QTest::newRow("useTalentaSchedule") << QStringLiteral("useTalentaSchedule") << QJsonValue(true);
        QTest::newRow("talentaInviteDismissed") << QStringLiteral("talentaInviteDismissed") << QJsonValue(false);
        QTest::newRow("profileRumpun") << QStringLiteral("profileRumpun") << QJsonValue(QStringLiteral("Communications"));
        QTest::newRow("profileLevel") << QStringLiteral("profileLevel") << QJsonValue(QString());
        QTest::newRow("profileSquad") << QStringLiteral("profileSquad")
                                      << QJsonValue(QStringLiteral("Brand, Marketing and Communication"));
        QTest::newRow("profileCategory") << QStringLiteral("profileCategory") << QJsonValue(QString());
        QTest::newRow("profilePlatform") << QStringLiteral("profilePlatform")
                                         << QJsonValue(QStringLiteral("Layanan Publik, Pengguna, dan Diseminasi Informasi"));
        // The same "year-month" text form that ReportPeriod(2026, 10).key() yields, as the file
        // check near the end of everySettingSurvivesAReloadFromTheFile shows.
        QTest::newRow("sprintStartKey") << QStringLiteral("sprintStartKey") << QJsonValue(QStringLiteral("2026-10"));
        QTest::newRow("evidenceLinkMode") << QStringLiteral("evidenceLinkMode") << QJsonValue(QStringLiteral("drive"));
        QTest::newRow("lumioRootPath") << QStringLiteral("lumioRootPath") << none;
        QTest::newRow("lumioFolderLinks") << QStringLiteral("lumioFolderLinks") << QJsonValue(QJsonObject());
        QTest::newRow("lumioFolderPaths") << QStringLiteral("lumioFolderPaths") << QJsonValue(QJsonObject());
        QTest::newRow("sheetScriptPeriods") << QStringLiteral("sheetScriptPeriods") << QJsonValue(QJsonArray());
        QTest::newRow("googleTargets") << QStringLiteral("googleTargets") << QJsonValue(QJsonObject());
        QTest::newRow("masterSheetGranted") << QStringLiteral("masterSheetGranted") << QJsonValue(false);
        QTest::newRow("masterSheetID") << QStringLiteral("masterSheetID") << QJsonValue(centralSheetID);
        // Stored and compared as an integer JSON value. It is also the one value construction
        // writes on an empty store (see the next test).
        QTest::newRow("masterSheetGID") << QStringLiteral("masterSheetGID") << QJsonValue(qint64(615049820));
    }
    // Reads every setting from a store that holds no keys.
    void defaultsOfAnEmptyStore()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, expected);
        // Without this check, a row whose key is missing from settingsByKey and whose expected
        // value is none would pass, because current() returns Undefined for unknown keys.
        QVERIFY(settingsByKey().contains(key));
        InMemoryKeyValueStore store;
        // Const, so only getters can run. Any store change here comes from the constructor.
        const AppSettings settings(store);
        QCOMPARE(current(settings, key), expected);
    }

    // Checks that construction on an empty store writes the default tab number and nothing else.
    void emptyStoreGetsOnlyTheSheetTab()
    {
        // Guards that the getter table and the rows above stay complete. It must change together
        // with settingsByKey.
        QCOMPARE(settingsByKey().size(), 32);
        InMemoryKeyValueStore store;
        const AppSettings settings(store);
        // All other defaults are served by the getters without being stored. The only key
        // construction adds is the tab number.
        QCOMPARE(store.values(), (QJsonObject{{QStringLiteral("masterSheetGID"), qint64(615049820)}}));
        // With both an ID and a tab, the link is the spreadsheet edit address with "#gid=" and the
        // tab number appended.
        QCOMPARE(settings.masterSheetLink(),
                 QStringLiteral("https://docs.google.com/spreadsheets/d/%1/edit#gid=615049820").arg(centralSheetID));
    }

    // Each row stores one JSON value under one key and names what the getter must return. The rows
    // labelled "stored as ..." hold a value whose type does not fit, and the getter must fall back
    // to its default.
    void storedValuesAndForeignTypes_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("stored");
        QTest::addColumn<QJsonValue>("expected");
        const QJsonValue none(QJsonValue::Undefined);
        const QJsonArray texts{QStringLiteral("a"), QStringLiteral("b")};

        // Text is returned exactly as stored, surrounding spaces included. Reading does no
        // trimming.
        QTest::newRow("text") << QStringLiteral("profileName") << QJsonValue(QStringLiteral(" Rina ")) << QJsonValue(QStringLiteral(" Rina "));
        // A number under a text key reads as the text default, which for profileName is empty.
        QTest::newRow("text stored as number") << QStringLiteral("profileName") << QJsonValue(5) << QJsonValue(QString());
        QTest::newRow("text with default stored as list")
            << QStringLiteral("profileRumpun") << QJsonValue(texts) << QJsonValue(QStringLiteral("Communications"));
        // A stored empty text is kept, not replaced by the non-empty default. An empty key and an
        // absent key read differently.
        QTest::newRow("empty text honoured") << QStringLiteral("profileSquad") << QJsonValue(QString()) << QJsonValue(QString());
        // A sheet ID of the wrong type falls back to the central default ID.
        QTest::newRow("sheet ID stored as number") << QStringLiteral("masterSheetID") << QJsonValue(7) << QJsonValue(centralSheetID);

        QTest::newRow("optional text") << QStringLiteral("masterDirectoryPath") << QJsonValue(QStringLiteral("/data/Laporan"))
                                       << QJsonValue(QStringLiteral("/data/Laporan"));
        // For an optional text, empty is a real value, not none.
        QTest::newRow("optional empty text") << QStringLiteral("lumioRootPath") << QJsonValue(QString()) << QJsonValue(QString());
        // A non-text value under an optional text key reads as none.
        QTest::newRow("optional text stored as boolean") << QStringLiteral("lumioRootPath") << QJsonValue(true) << none;

        QTest::newRow("list") << QStringLiteral("selectedCalendarIDs") << QJsonValue(texts) << QJsonValue(texts);
        // One non-text element rejects the whole list. The rest are not kept, so the result is
        // empty.
        QTest::newRow("list with a number") << QStringLiteral("customProjects")
                                            << QJsonValue(QJsonArray{QStringLiteral("a"), 1}) << QJsonValue(QJsonArray());
        // A single text under a list key is not wrapped into a one-element list. It reads as the
        // empty default.
        QTest::newRow("list stored as text") << QStringLiteral("sheetScriptPeriods") << QJsonValue(QStringLiteral("2026-10"))
                                             << QJsonValue(QJsonArray());

        QTest::newRow("integer") << QStringLiteral("dailyTarget") << QJsonValue(7) << QJsonValue(7);
        // Zero is accepted. It differs from the default 3, so a zero-is-absent rule would fail
        // here.
        QTest::newRow("integer zero") << QStringLiteral("dailyTarget") << QJsonValue(0) << QJsonValue(0);
        // Numeric text is not parsed. "5" reads as the default 3.
        QTest::newRow("integer stored as text") << QStringLiteral("dailyTarget") << QJsonValue(QStringLiteral("5")) << QJsonValue(3);
        // A fractional number is rejected rather than rounded, so 450.5 gives the default 480.
        QTest::newRow("integer stored as fraction") << QStringLiteral("clockInMinutes") << QJsonValue(450.5) << QJsonValue(480);
        // A boolean is not counted as 1, so the default 1020 comes back.
        QTest::newRow("integer stored as boolean") << QStringLiteral("clockOutMinutes") << QJsonValue(true) << QJsonValue(1020);
        // There is no range check: -1 is returned as stored.
        QTest::newRow("negative integer") << QStringLiteral("clockOutMinutes") << QJsonValue(-1) << QJsonValue(-1);

        QTest::newRow("default-true false") << QStringLiteral("aiSuggestionsEnabled") << QJsonValue(false) << QJsonValue(false);
        // For a default-true key only the literal false reads as false. Here 0 falls back to true,
        // and so does "NO" in the next row.
        QTest::newRow("default-true stored as zero") << QStringLiteral("useTalentaSchedule") << QJsonValue(0) << QJsonValue(true);
        QTest::newRow("default-true stored as text")
            << QStringLiteral("aiSuggestionsEnabled") << QJsonValue(QStringLiteral("NO")) << QJsonValue(true);
        QTest::newRow("default-false true") << QStringLiteral("masterSheetGranted") << QJsonValue(true) << QJsonValue(true);
        // For default-false keys the text "YES" and the number 1 (the next row) both read as true,
        // in addition to the literal true.
        QTest::newRow("default-false stored as YES")
            << QStringLiteral("attendanceRemindersEnabled") << QJsonValue(QStringLiteral("YES")) << QJsonValue(true);
        QTest::newRow("default-false stored as one") << QStringLiteral("talentaInviteDismissed") << QJsonValue(1) << QJsonValue(true);
        // A one-element array holding true is not unwrapped, so the default false applies.
        QTest::newRow("default-false stored as list")
            << QStringLiteral("masterSheetGranted") << QJsonValue(QJsonArray{true}) << QJsonValue(false);

        QTest::newRow("name style dictionary") << QStringLiteral("nameStyle") << QJsonValue(QStringLiteral("dictionary"))
                                               << QJsonValue(QStringLiteral("dictionary"));
        // Enum text is matched case-sensitively. "Dictionary" is unknown and reads as the default
        // "active".
        QTest::newRow("name style capital D") << QStringLiteral("nameStyle") << QJsonValue(QStringLiteral("Dictionary"))
                                              << QJsonValue(QStringLiteral("active"));
        QTest::newRow("name style number") << QStringLiteral("nameStyle") << QJsonValue(1) << QJsonValue(QStringLiteral("active"));
        QTest::newRow("evidence local") << QStringLiteral("evidenceLinkMode") << QJsonValue(QStringLiteral("local"))
                                        << QJsonValue(QStringLiteral("local"));
        // "LOCAL" fails the exact match, so the mode falls back to "drive".
        QTest::newRow("evidence other text") << QStringLiteral("evidenceLinkMode") << QJsonValue(QStringLiteral("LOCAL"))
                                             << QJsonValue(QStringLiteral("drive"));

        // The zero entry checks that a zero count is kept like any other integer.
        const QJsonObject balances{{QStringLiteral("Cuti Tahunan"), 12}, {QStringLiteral("Cuti Sakit"), 0}};
        QTest::newRow("count map") << QStringLiteral("leaveBalances") << QJsonValue(balances) << QJsonValue(balances);
        QJsonObject oneText = balances;
        oneText.insert(QStringLiteral("Cuti Besar"), QStringLiteral("3"));
        // One text value inside a count map rejects the whole map, even though "3" looks numeric.
        // The result is an empty object.
        QTest::newRow("count map with one text") << QStringLiteral("leaveBalances") << QJsonValue(oneText) << QJsonValue(QJsonObject());
        // A fractional count is rejected, the same as for integer settings.
        QTest::newRow("count map with a fraction")
            << QStringLiteral("leaveBalances") << QJsonValue(QJsonObject{{QStringLiteral("a"), 1.5}}) << QJsonValue(QJsonObject());
        QTest::newRow("count map stored as list") << QStringLiteral("leaveBalances") << QJsonValue(QJsonArray()) << QJsonValue(QJsonObject());
        const QJsonObject dates{{QStringLiteral("Cuti Tahunan"), QStringLiteral("2026-10-01")}};
        QTest::newRow("text map") << QStringLiteral("leaveBalanceDates") << QJsonValue(dates) << QJsonValue(dates);
        // A number inside a text map rejects the whole map.
        QTest::newRow("text map with a number")
            << QStringLiteral("lumioFolderPaths") << QJsonValue(QJsonObject{{QStringLiteral("2026-10"), 1}})
            << QJsonValue(QJsonObject());

        const QJsonObject targets{{QStringLiteral("2026-10"), googleTarget(QStringLiteral("s1"))}};
        QTest::newRow("google targets") << QStringLiteral("googleTargets") << QJsonValue(targets) << QJsonValue(targets);
        QJsonObject badInner = targets;
        badInner.insert(QStringLiteral("2026-11"), QJsonObject{{QStringLiteral("sheetID"), 5}});
        // One target whose sheetID is a number rejects every target, including the valid October
        // one.
        QTest::newRow("google targets with a number inside")
            << QStringLiteral("googleTargets") << QJsonValue(badInner) << QJsonValue(QJsonObject());
        QJsonObject flat = targets;
        flat.insert(QStringLiteral("2026-11"), QStringLiteral("s2"));
        // A period mapped straight to a text instead of a target object also rejects the whole
        // map.
        QTest::newRow("google targets with a flat text")
            << QStringLiteral("googleTargets") << QJsonValue(flat) << QJsonValue(QJsonObject());
    }
    // Runs each row on a store holding only that key.
    void storedValuesAndForeignTypes()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, stored);
        QFETCH(QJsonValue, expected);
        // The constructor may also add masterSheetGID when masterSheetID is absent. This test
        // looks only at the row's own key, so that extra write does not matter.
        InMemoryKeyValueStore store(QJsonObject{{key, stored}});
        const AppSettings settings(store);
        QCOMPARE(current(settings, key), expected);
        // Reading never rewrites a key.
        QCOMPARE(store.value(key), std::optional(stored));
    }

    // Reads tribes from the list key profileTribes, falling back to the single-text key
    // profileTribe.
    void legacyTribe_data()
    {
        QTest::addColumn<QJsonObject>("stored");
        QTest::addColumn<QStringList>("expected");
        // A legacy text becomes a one-element list, spaces kept.
        QTest::newRow("legacy name") << QJsonObject{{QStringLiteral("profileTribe"), QStringLiteral(" ZRT ")}}
                                     << QStringList{QStringLiteral(" ZRT ")};
        // An empty legacy text gives an empty list, not a list holding one empty text.
        QTest::newRow("legacy empty") << QJsonObject{{QStringLiteral("profileTribe"), QString()}} << QStringList();
        // A non-text legacy value is ignored, leaving the list empty.
        QTest::newRow("legacy not a text") << QJsonObject{{QStringLiteral("profileTribe"), 4}} << QStringList();
        QTest::newRow("list wins") << QJsonObject{{QStringLiteral("profileTribe"), QStringLiteral("old")},
                                                  {QStringLiteral("profileTribes"), QJsonArray{QStringLiteral("new")}}}
                                   << QStringList{QStringLiteral("new")};
        // A present but empty list still takes precedence over the legacy text.
        QTest::newRow("empty list wins") << QJsonObject{{QStringLiteral("profileTribe"), QStringLiteral("old")},
                                                        {QStringLiteral("profileTribes"), QJsonArray()}}
                                         << QStringList();
        // A list with a non-text element does not count as present, so the legacy text is used
        // instead.
        QTest::newRow("broken list falls back")
            << QJsonObject{{QStringLiteral("profileTribe"), QStringLiteral("old")},
                           {QStringLiteral("profileTribes"), QJsonArray{1}}}
            << QStringList{QStringLiteral("old")};
    }
    // Besides the result, checks that reading does not migrate anything. The legacy key keeps its
    // stored value, and the list key exists only if the row stored it.
    void legacyTribe()
    {
        QFETCH(QJsonObject, stored);
        QFETCH(QStringList, expected);
        InMemoryKeyValueStore store(stored);
        const AppSettings settings(store);
        QCOMPARE(settings.profileTribes(), expected);
        QCOMPARE(store.value(QStringLiteral("profileTribe")), std::optional(stored.value(QStringLiteral("profileTribe"))));
        QCOMPARE(store.value(QStringLiteral("profileTribes")).has_value(), stored.contains(QStringLiteral("profileTribes")));
    }

    // Rows for the tab rule run by the constructor. Whether masterSheetID is present decides the
    // tab, not what the ID holds.
    void masterSheetTab_data()
    {
        QTest::addColumn<QJsonObject>("stored");
        QTest::addColumn<std::optional<qint64>>("expected");
        // No sheet ID stored: the default tab is written and read back.
        QTest::newRow("first start") << QJsonObject() << std::optional<qint64>(615049820);
        // Without a stored ID, a stored tab of 42 is overwritten with the default.
        QTest::newRow("no sheet ID overrides a stored tab")
            << QJsonObject{{QStringLiteral("masterSheetGID"), 42}} << std::optional<qint64>(615049820);
        // An ID key that is present, even as empty text, stops the default. With no tab stored,
        // the tab reads as none.
        QTest::newRow("empty sheet ID, no tab") << QJsonObject{{QStringLiteral("masterSheetID"), QString()}}
                                                << std::optional<qint64>();
        // A present ID keeps its stored tab, and tab 0 is a real value.
        QTest::newRow("sheet ID and tab") << QJsonObject{{QStringLiteral("masterSheetID"), QStringLiteral("abc")},
                                                         {QStringLiteral("masterSheetGID"), 0}}
                                          << std::optional<qint64>(0);
        // A tab stored as text reads as none and, per the checks in the body, is removed from the
        // store.
        QTest::newRow("tab stored as text") << QJsonObject{{QStringLiteral("masterSheetID"), QStringLiteral("abc")},
                                                           {QStringLiteral("masterSheetGID"), QStringLiteral("7")}}
                                            << std::optional<qint64>();
        // The ID key counts as present whatever its type, so tab 9 is kept.
        QTest::newRow("sheet ID of a foreign type still counts")
            << QJsonObject{{QStringLiteral("masterSheetID"), 5}, {QStringLiteral("masterSheetGID"), 9}}
            << std::optional<qint64>(9);
    }
    // Checks the tab value, the stored tab, and that construction touched no other key.
    void masterSheetTab()
    {
        QFETCH(QJsonObject, stored);
        QFETCH(std::optional<qint64>, expected);
        InMemoryKeyValueStore store(stored);
        const AppSettings settings(store);
        QCOMPARE(settings.masterSheetGID(), expected);
        // The tab is written once at construction: stored, or removed when none.
        const auto written = store.value(QStringLiteral("masterSheetGID"));
        // The stored tab must exist exactly when the getter returns one. A text tab such as "7" is
        // removed rather than left in place.
        QCOMPARE(written.has_value(), expected.has_value());
        if (expected)
            QCOMPARE(written->toInteger(), *expected);
        QStringList keys = stored.keys();
        keys.removeAll(QStringLiteral("masterSheetGID"));
        if (expected)
            keys.append(QStringLiteral("masterSheetGID"));
        // QJsonObject::keys returns its keys sorted, so the expected list is sorted before
        // comparing.
        keys.sort();
        QCOMPARE(store.values().keys(), keys);
    }

    // With an ID but no tab (the ID exists, so no default tab is written), the link ends at
    // "/edit" with no gid part.
    void masterSheetLinkWithoutTab()
    {
        InMemoryKeyValueStore store(QJsonObject{{QStringLiteral("masterSheetID"), QStringLiteral("abc_DEF-1")}});
        const AppSettings settings(store);
        // Underscores and hyphens in the ID are copied into the link unchanged.
        QCOMPARE(settings.masterSheetLink(), QStringLiteral("https://docs.google.com/spreadsheets/d/abc_DEF-1/edit"));
    }

    // Every setter call writes to the store and emits changed with its key, including calls that
    // clear a value or repeat the current one.
    void everyAssignmentWritesThroughAndSignals()
    {
        InMemoryKeyValueStore store;
        AppSettings settings(store);
        // The spy is created after construction, so only the setter calls below are recorded.
        QSignalSpy spy(&settings, &AppSettings::changed);

        settings.setMasterDirectoryPath(QStringLiteral("/data"));
        QCOMPARE(store.value(QStringLiteral("masterDirectoryPath")), std::optional(QJsonValue(QStringLiteral("/data"))));
        // Setting nullopt removes the key instead of storing null.
        settings.setMasterDirectoryPath(std::nullopt);
        QVERIFY(!store.contains(QStringLiteral("masterDirectoryPath")));
        // An empty text is stored as a value, not removed.
        settings.setProfileName(QString());
        QCOMPARE(store.value(QStringLiteral("profileName")), std::optional(QJsonValue(QString())));
        // An empty list is stored as an empty array.
        settings.setCustomProjects({});
        QCOMPARE(store.value(QStringLiteral("customProjects")), std::optional(QJsonValue(QJsonArray())));
        // Clearing the tab removes its key too, matching the optional rule for
        // masterDirectoryPath.
        settings.setMasterSheetGID(std::nullopt);
        QVERIFY(!store.contains(QStringLiteral("masterSheetGID")));
        settings.setNameStyle(NameStyle::dictionary);
        QCOMPARE(store.value(QStringLiteral("nameStyle")), std::optional(QJsonValue(QStringLiteral("dictionary"))));
        settings.setDailyTarget(3);
        // The daily target must be stored as a JSON integer, as judged by the store's own integer
        // test.
        QVERIFY(KeyValueStore::isInteger(*store.value(QStringLiteral("dailyTarget"))));
        // Repeats the same value, which also equals the default 3. The expected list below has
        // dailyTarget twice, so no call is skipped as unchanged.
        settings.setDailyTarget(3);

        const QStringList expectedKeys{QStringLiteral("masterDirectoryPath"), QStringLiteral("masterDirectoryPath"),
                                       QStringLiteral("profileName"),         QStringLiteral("customProjects"),
                                       QStringLiteral("masterSheetGID"),      QStringLiteral("nameStyle"),
                                       QStringLiteral("dailyTarget"),         QStringLiteral("dailyTarget")};
        QStringList keys;
        // std::as_const keeps the range-for from detaching the spy's list.
        for (const auto &arguments : std::as_const(spy))
            keys.append(arguments.at(0).toString());
        QCOMPARE(keys, expectedKeys);
    }

    // Sets every setting to a non-default value, reopens the file, and compares every setting by
    // key.
    void everySettingSurvivesAReloadFromTheFile()
    {
        // The directory and the files in it are deleted when the test ends.
        QTemporaryDir dir;
        FakeClock clock;
        FileOps ops;
        const QString october = ReportPeriod(2026, 10).key();
        const QString november = ReportPeriod(2026, 11).key();
        {
            // The file is named from the base name "suite" inside the temp directory, as the later
            // read of suite.json shows.
            JsonFileKeyValueStore store(dir.path(), QStringLiteral("suite"), clock, ops);
            AppSettings settings(store);
            // The curly quotes check that non-ASCII text survives the file.
            settings.setProfileName(QStringLiteral("Rina “R” Putri"));
            settings.setProfileTribes({QStringLiteral("ZRT"), QStringLiteral("KLT")});
            settings.setSelectedCalendarIDs({QStringLiteral("cal-1")});
            settings.setMasterDirectoryPath(QStringLiteral("/home/rina/Laporan"));
            settings.setNameStyle(NameStyle::dictionary);
            settings.setAiSuggestionsEnabled(false);
            // Zero and false are chosen because they differ from the defaults 3 and true. The file
            // text checks at the end look for both.
            settings.setDailyTarget(0);
            settings.setCustomProjects({QStringLiteral("Riset")});
            settings.setAttendanceRemindersEnabled(true);
            settings.setClockInMinutes(450);
            settings.setClockOutMinutes(990);
            settings.setTalentaURLString(QStringLiteral("https://hr.example.id"));
            // 9007199254740993 is 2^53 + 1, which a double cannot hold exactly. The check after
            // reloading shows the count keeps full integer precision through the file.
            settings.setLeaveBalances({{QStringLiteral("Cuti Tahunan"), 12}, {QStringLiteral("Besar"), 9007199254740993}});
            settings.setLeaveBalanceDates({{QStringLiteral("Cuti Tahunan"), QStringLiteral("2026-10-01")}});
            settings.setTalentaAttendanceLogURLString(QStringLiteral("https://hr.example.id/log"));
            settings.setUseTalentaSchedule(false);
            settings.setTalentaInviteDismissed(true);
            settings.setProfileRumpun(QStringLiteral("Data"));
            settings.setProfileLevel(QStringLiteral("Madya"));
            settings.setProfileSquad(QStringLiteral("Squad 7"));
            settings.setProfileCategory(QStringLiteral("B"));
            settings.setProfilePlatform(QStringLiteral("Platform X"));
            settings.setSprintStartKey(november);
            settings.setEvidenceLinkMode(EvidenceLinkMode::local);
            settings.setLumioRootPath(QStringLiteral("/home/rina/Drive/Log Aktivitas Harian Rina"));
            settings.setLumioFolderLinks({{october, QStringLiteral("https://drive.google.com/drive/folders/x")}});
            settings.setLumioFolderPaths({{october, QStringLiteral("/home/rina/Drive/10")}});
            settings.setSheetScriptPeriods({october, november});
            settings.setGoogleTargets({{october, {{QStringLiteral("folderID"), QStringLiteral("f")},
                                                  {QStringLiteral("sheetID"), QStringLiteral("s")},
                                                  {QStringLiteral("folderName"), QStringLiteral("Oktober")},
                                                  {QStringLiteral("sheetName"), QStringLiteral("Log")}}}});
            settings.setMasterSheetGranted(true);
            settings.setMasterSheetID(QStringLiteral("abc"));
            // Tab 0 is stored as a real value. Because an ID is also set, the reload keeps it
            // rather than applying the default.
            settings.setMasterSheetGID(0);

            // A second store on the same directory and name reads the file as the first store left
            // it. This requires every setter above to have reached the file already.
            JsonFileKeyValueStore reloadedStore(dir.path(), QStringLiteral("suite"), clock, ops);
            const AppSettings reloaded(reloadedStore);
            QCOMPARE(reloadedStore.value(QStringLiteral("profileName")),
                     std::optional(QJsonValue(QStringLiteral("Rina “R” Putri"))));
            // Looping over the table covers any setting added to settingsByKey without changing
            // this test. The key is printed if a check fails.
            for (const QString &key : settingsByKey().keys())
                QVERIFY2(current(reloaded, key) == current(settings, key), qPrintable(key));
            // Checked directly, because a comparison through JSON might not reveal a loss of
            // precision above 2^53.
            QCOMPARE(reloaded.leaveBalances().value(QStringLiteral("Besar")), 9007199254740993);
            QCOMPARE(reloaded.googleTargets().value(october).value(QStringLiteral("sheetName")), QStringLiteral("Log"));
        }
        const QByteArray file = readFile(dir.filePath(QStringLiteral("suite.json")));
        // Pins the file's text form: keys and values separated by " : ", and forward slashes
        // written escaped with a backslash.
        QVERIFY(file.contains("\"2026-10\" : \"https:\\/\\/drive.google.com\\/drive\\/folders\\/x\""));
        QVERIFY(file.contains("\"dailyTarget\" : 0"));
        QVERIFY(file.contains("\"useTalentaSchedule\" : false"));
    }

    // A file that is not valid JSON gives defaults, and its bytes are kept under a backup name.
    void corruptSettingsFileGivesDefaultsAndIsKept()
    {
        QTemporaryDir dir;
        // The fixed time appears in the backup file name checked below.
        FakeClock clock(QDateTime(QDate(2026, 12, 13), QTime(1, 23, 45), Qt::UTC));
        FileOps ops;
        // Truncated JSON: the object is never closed.
        QVERIFY(writeFile(dir.filePath(QStringLiteral("suite.json")), "{\"dailyTarget\": 7,"));
        JsonFileKeyValueStore store(dir.path(), QStringLiteral("suite"), clock, ops);
        const AppSettings settings(store);
        // The stored 7 is lost with the unreadable file, so the default 3 is returned.
        QCOMPARE(settings.dailyTarget(), 3);
        // The backup name is the base name, then "corrupt", then the clock's UTC time with hyphens
        // in place of colons, then ".json". The content is kept byte for byte.
        QCOMPARE(readFile(dir.filePath(QStringLiteral("suite.corrupt-2026-12-13T01-23-45Z.json"))),
                 QByteArray("{\"dailyTarget\": 7,"));
        // The first start rule ran again and wrote a fresh file.
        QCOMPARE(JsonFileKeyValueStore(dir.path(), QStringLiteral("suite"), clock, ops).value(QStringLiteral("masterSheetGID")),
                 std::optional(QJsonValue(615049820)));
    }

    // Rows for address validation. An empty expected value means the getter returns none.
    void serviceAddresses_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << QStringLiteral("https://hr.talenta.co") << QStringLiteral("https://hr.talenta.co");
        // Surrounding spaces, tabs and line breaks are trimmed, and the scheme is lowercased.
        QTest::newRow("leading space and capital scheme")
            << QStringLiteral(" \tHTTPS://hr.talenta.co/live-attendance\n") << QStringLiteral("https://hr.talenta.co/live-attendance");
        // Only the https scheme is accepted.
        QTest::newRow("unencrypted") << QStringLiteral("http://hr.talenta.co") << QString();
        // An https address with an empty host is rejected.
        QTest::newRow("no host") << QStringLiteral("https:///path") << QString();
        QTest::newRow("no scheme") << QStringLiteral("hr.talenta.co") << QString();
        QTest::newRow("empty") << QString() << QString();
        // A space inside the host makes the address invalid. Only outer whitespace is trimmed.
        QTest::newRow("space inside") << QStringLiteral("https://hr talenta.co") << QString();
    }
    // Both address settings get the same text, and the second getter must return exactly what the
    // first does, so both follow one validation rule.
    void serviceAddresses()
    {
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        InMemoryKeyValueStore store;
        AppSettings settings(store);
        settings.setTalentaURLString(stored);
        settings.setTalentaAttendanceLogURLString(stored);
        const auto url = settings.talentaURL();
        // None is compared as an empty string, matching the empty expected value of invalid rows.
        QCOMPARE(url ? url->toString() : QString(), expected);
        QCOMPARE(settings.talentaAttendanceLogURL(), url);
    }

    // Rows for isSetUp, which needs a path, a name, and at least one tribe.
    void isSetUp_data()
    {
        QTest::addColumn<std::optional<QString>>("path");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("tribes");
        QTest::addColumn<bool>("expected");
        const QStringList one{QStringLiteral("ZRT")};
        // A present but empty path counts as set. Only a missing path fails.
        QTest::newRow("complete, empty path") << std::optional(QString()) << QStringLiteral("Rina") << one << true;
        QTest::newRow("no path") << std::optional<QString>() << QStringLiteral("Rina") << one << false;
        // A name made only of spaces fails.
        QTest::newRow("name of three spaces") << std::optional(QStringLiteral("/p")) << QStringLiteral("   ") << one << false;
        QTest::newRow("name of tabs") << std::optional(QStringLiteral("/p")) << QStringLiteral("\t \t") << one << false;
        // A lone line break passes, so the blank-name check covers spaces and tabs but not line
        // breaks.
        QTest::newRow("line break counts as a name") << std::optional(QStringLiteral("/p")) << QStringLiteral("\n") << one << true;
        // An empty tribe list fails even with a path and a name.
        QTest::newRow("no tribe") << std::optional(QStringLiteral("/p")) << QStringLiteral("Rina") << QStringList() << false;
    }
    void isSetUp()
    {
        QFETCH(std::optional<QString>, path);
        QFETCH(QString, name);
        QFETCH(QStringList, tribes);
        QFETCH(bool, expected);
        InMemoryKeyValueStore store;
        AppSettings settings(store);
        // A nullopt path removes the key, which is the "no path" case.
        settings.setMasterDirectoryPath(path);
        settings.setProfileName(name);
        settings.setProfileTribes(tribes);
        QCOMPARE(settings.isSetUp(), expected);
    }

    // Rows for parseSheetLink. An empty id column means the whole parse must fail.
    void parseSheetLink_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("id");
        QTest::addColumn<std::optional<qint64>>("gid");
        // A bare ID of this length is accepted as the ID itself, with no tab.
        QTest::newRow("bare 44-character ID") << centralSheetID << centralSheetID << std::optional<qint64>();
        QTest::newRow("address with tab 0")
            << QStringLiteral("https://docs.google.com/spreadsheets/d/%1/edit#gid=0").arg(centralSheetID) << centralSheetID
            << std::optional<qint64>(0);
        // With two gid parts, the one that appears first in the text is used: the query's 12, not
        // the fragment's 34.
        QTest::newRow("first gid wins") << QStringLiteral("https://x/spreadsheets/d/abc/edit?gid=12#gid=34")
                                        << QStringLiteral("abc") << std::optional<qint64>(12);
        // A gid that overflows qint64 leaves the tab empty, but the ID is still returned.
        QTest::newRow("gid too large") << QStringLiteral("https://x/spreadsheets/d/abc/edit#gid=99999999999999999999")
                                       << QStringLiteral("abc") << std::optional<qint64>();
        // The largest qint64 value still parses.
        QTest::newRow("largest gid") << QStringLiteral("https://x/spreadsheets/d/abc/edit#gid=9223372036854775807")
                                     << QStringLiteral("abc") << std::optional<qint64>(std::numeric_limits<qint64>::max());
        QTest::newRow("gid without digits") << QStringLiteral("https://x/spreadsheets/d/abc/edit#gid=x")
                                            << QStringLiteral("abc") << std::optional<qint64>();
        // A 19-character bare ID is rejected, unlike the 44-character one above.
        QTest::newRow("19-character bare ID") << QStringLiteral("abcdefghij012345678") << QString() << std::optional<qint64>();
        // A gid with no ID part gives no result at all.
        QTest::newRow("gid alone is no ID") << QStringLiteral("gid=5") << QString() << std::optional<qint64>();
    }
    // When id is empty, the result must be nullopt and the body returns early. Otherwise both the
    // ID and the tab must match.
    void parseSheetLink()
    {
        QFETCH(QString, link);
        QFETCH(QString, id);
        QFETCH(std::optional<qint64>, gid);
        const auto parsed = AppSettings::parseSheetLink(link);
        if (id.isEmpty()) {
            QCOMPARE(parsed, std::nullopt);
            return;
        }
        QVERIFY(parsed);
        QCOMPARE(parsed->id, id);
        QCOMPARE(parsed->gid, gid);
    }

    // apply() copies a person's profile fields into the settings, and logProfile() reads them
    // back.
    void applyPersonAndLogProfile()
    {
        InMemoryKeyValueStore store;
        AppSettings settings(store);
        // Tribes are set before the spy starts, and after apply they must be unchanged: apply does
        // not touch tribes.
        settings.setProfileTribes({QStringLiteral("ZRT")});
        QSignalSpy spy(&settings, &AppSettings::changed);
        // The name has leading and trailing whitespace so the test can show what each path does
        // with it.
        const TAPerson person{QStringLiteral(" \tRina Putri \n"), QStringLiteral("Data "), QStringLiteral(" Madya"),
                              QStringLiteral("B"), QStringLiteral("Platform X"), QStringLiteral("Squad 7"),
                              QStringLiteral("Other"), std::nullopt};
        settings.apply(person);
        // Six changed signals. The first is profileName and the last is profileCategory.
        QCOMPARE(spy.size(), 6);
        QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("profileName"));
        QCOMPARE(spy.at(5).at(0).toString(), QStringLiteral("profileCategory"));
        // The stored name is the person's name exactly, whitespace included.
        QCOMPARE(store.value(QStringLiteral("profileName")), std::optional(QJsonValue(person.name)));
        QCOMPARE(settings.profileCategory(), QStringLiteral("B"));
        QCOMPARE(settings.profileTribes(), QStringList{QStringLiteral("ZRT")});

        // In the profile read back, the name has lost its leading space and tab but kept its
        // trailing space and line break. The other fields keep their spaces exactly.
        const LogProfile expected{QStringLiteral("Rina Putri \n"), QStringLiteral("Data "), QStringLiteral(" Madya"),
                                  QStringLiteral("Squad 7"), QStringLiteral("Platform X")};
        QCOMPARE(settings.logProfile(), expected);
    }

    // Categories are the six built-in names followed by custom projects, with duplicates dropped
    // without regard to case.
    void projectCategories()
    {
        InMemoryKeyValueStore store(QJsonObject{
            {QStringLiteral("customProjects"), QJsonArray{QStringLiteral("cuti"), QStringLiteral("Riset"), QStringLiteral("RISET")}}});
        AppSettings settings(store);
        const QStringList builtIn{QStringLiteral("ZRT"),   QStringLiteral("KLT"),     QStringLiteral("TOVAS"),
                                  QStringLiteral("ORVEK"), QStringLiteral("Lainnya"), QStringLiteral("Cuti")};
        QCOMPARE(settings.projectCategories(), builtIn + QStringList{QStringLiteral("Riset")});
    }

    // Adding trims the name and ignores blanks and names that already exist, in any case. Removing
    // needs an exact match.
    void addAndRemoveProjects()
    {
        InMemoryKeyValueStore store;
        AppSettings settings(store);
        QSignalSpy spy(&settings, &AppSettings::changed);
        // "  zrt \n" trims to a case-insensitive match for the built-in "ZRT", so nothing changes
        // and no signal is sent.
        settings.addProject(QStringLiteral("  zrt \n"));
        settings.addProject(QStringLiteral(" \t"));
        QCOMPARE(spy.size(), 0);
        // The line break is trimmed, so "Riset" is stored. The next two calls are case-insensitive
        // duplicates and send no signal.
        settings.addProject(QStringLiteral(" Riset\n"));
        settings.addProject(QStringLiteral("Riset"));
        settings.addProject(QStringLiteral("RISET"));
        QCOMPARE(settings.customProjects(), QStringList{QStringLiteral("Riset")});
        QCOMPARE(spy.size(), 1);

        // Removal is case-sensitive: "riset" leaves "Riset" in place, yet a changed signal is
        // still sent.
        settings.removeProject(QStringLiteral("riset"));
        QCOMPARE(settings.customProjects(), QStringList{QStringLiteral("Riset")});
        QCOMPARE(spy.size(), 2);
        // Built-in categories cannot be removed.
        settings.removeProject(QStringLiteral("ZRT"));
        QVERIFY(settings.projectCategories().contains(QStringLiteral("ZRT")));
        settings.removeProject(QStringLiteral("Riset"));
        QCOMPARE(settings.customProjects(), QStringList());
        // The emptied list is stored as an empty array, not removed from the store.
        QCOMPARE(store.value(QStringLiteral("customProjects")), std::optional(QJsonValue(QJsonArray())));
    }

    // Whatever the settings file holds, the settings read as values of their
    // types (defaults where the stored value does not fit).
    void randomSettingsFiles()
    {
        // Feeds generated settings files through the file store and AppSettings. Each input only
        // has to load and read without failing a check.
        RandomInputs inputs;
        inputs.name = QStringLiteral("settings");
        // The first seed is a well-formed file touching many keys. Its googleTargets entry holds
        // only a sheetID. The second seed is an empty object.
        inputs.seeds = {R"({"profileName":"Rina","profileTribes":["Brand"],"dailyTarget":3,"clockInMinutes":480,)"
                        R"("leaveBalances":{"2026":12},"leaveBalanceDates":{"2026":"2026-03-01"},"nameStyle":"active",)"
                        R"("masterDirectoryPath":"/home/rina/2026","masterSheetGID":615049820,"evidenceLinkMode":"drive",)"
                        R"("googleTargets":{"2026-10":{"sheetID":"abc"}},"lumioFolderPaths":{"a":"b"}})",
                        "{}"};
        // Fragments for the generator to work with: some setting keys plus JSON punctuation and
        // null.
        inputs.dictionary = {"\"dailyTarget\":", "\"leaveBalances\":", "\"googleTargets\":", "\"clockOutMinutes\":",
                             "null", "\"", "{", "[", ",", "]", "}"};
        // The value returned by run must exceed 50 for the test to pass.
        inputs.iterations = 1500;
        QTemporaryDir dir;
        FakeClock clock;
        FileOps ops;
        const QString path = dir.filePath(QStringLiteral("suite.json"));
        QVERIFY(inputs.run([&](const QByteArray &input) {
            // Each input starts from an empty directory, so no file or backup from the previous
            // input can affect it.
            QDir(dir.path()).removeRecursively();
            QVERIFY(writeFile(path, input));
            JsonFileKeyValueStore store(dir.path(), QStringLiteral("suite"), clock, ops);
            // Construction may write the default tab, so the store must accept writes even for a
            // malformed input.
            AppSettings settings(store);
            // The results are unused. These reads only have to complete for any input.
            Q_UNUSED(settings.dailyTarget());
            Q_UNUSED(settings.leaveBalances());
            Q_UNUSED(settings.masterSheetGID());
            Q_UNUSED(settings.nameStyle());
            // Reading the same setting twice must give the same value.
            QVERIFY(settings.clockInMinutes() == settings.clockInMinutes());
        }) > 50);
    }
};

// Entry point that runs this test class without a GUI application.
LUMIO_TEST_GUILESS_MAIN(TestAppSettings)

} // namespace AppSettingsTests
#include "TestAppSettings.moc"
