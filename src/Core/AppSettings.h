/*
 * Keeps the program's settings in memory, each one a StoredSetting that pairs its store key with a
 * default and a current value. Every setter goes through assign, which replaces the value and
 * passes the key and the value's JSON form to write. The toJson overload for the value's type
 * makes that JSON form. The store is held by reference and fills the values at construction.
 * Getters only copy out the in-memory values. The remaining methods derive values from several
 * settings, such as the sheet link, the setup check and the project category list.
 */
#pragma once

#include <optional>

#include <QJsonValue>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "LocalLog/LogProfile.h"
#include "Models/EvidenceLinkMode.h"
#include "Models/NameStyle.h"
#include "Models/ReportPeriod.h"

namespace Lumio {

class KeyValueStore;
struct TAPerson;

// One stored setting: its key in the store, the value a missing key or a
// value of a foreign type gives, and the current value.
template<typename T>
struct StoredSetting
{
    // The value starts as the fallback, so a setting the store never held reads as its default.
    // This relies on fallback being declared before value, because members are initialized in
    // declaration order: swapping the two fields would copy from a fallback not yet constructed.
    StoredSetting(QString storeKey, T defaultValue)
        : key(std::move(storeKey)), fallback(std::move(defaultValue)), value(fallback)
    {
    }

    // key and fallback are const, so only value changes after construction, and a StoredSetting
    // cannot be assigned to as a whole.
    const QString key;
    const T fallback;
    T value;
};

// The program's settings. Every key is read once, at construction; from then
// on this object is the truth and every assignment, even of an unchanged
// value, is written through to the store at once and announced by changed().
// No secrets are kept here.
class AppSettings final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppSettings)

public:
    using TextMap = QMap<QString, QString>;
    using CountMap = QMap<QString, qint64>;
    // Per period key: "folderID", "sheetID", "folderName" and "sheetName".
    using GoogleTargets = QMap<QString, TextMap>;

    // gid stays empty when the link names no tab; the defaulted equality compares both fields, so
    // an absent gid differs from any present one.
    struct SheetLink
    {
        QString id;
        std::optional<qint64> gid;
        friend bool operator==(const SheetLink &, const SheetLink &) = default;
    };

    // Tab of the central master-task sheet, used until a sheet ID is stored.
    static constexpr qint64 defaultMasterSheetGID = 615049820;

    // The store is held by reference only, so it must outlive this object.
    explicit AppSettings(KeyValueStore &store, QObject *parent = nullptr);

    // The store behind the settings, for the few values read elsewhere.
    KeyValueStore &valueStore() const { return m_store; }

    // Getters return copies of the in-memory values and never read the store again.
    QString profileName() const { return m_profileName.value; }
    void setProfileName(const QString &value) { assign(m_profileName, value); }
    QStringList profileTribes() const { return m_profileTribes.value; }
    void setProfileTribes(const QStringList &value) { assign(m_profileTribes, value); }
    QStringList selectedCalendarIDs() const { return m_selectedCalendarIDs.value; }
    void setSelectedCalendarIDs(const QStringList &value) { assign(m_selectedCalendarIDs, value); }
    // Empty until a path is assigned, which isSetUp tells apart from an assigned empty path.
    std::optional<QString> masterDirectoryPath() const { return m_masterDirectoryPath.value; }
    void setMasterDirectoryPath(const std::optional<QString> &value) { assign(m_masterDirectoryPath, value); }
    NameStyle nameStyle() const { return m_nameStyle.value; }
    void setNameStyle(NameStyle value) { assign(m_nameStyle, value); }
    bool aiSuggestionsEnabled() const { return m_aiSuggestionsEnabled.value; }
    void setAiSuggestionsEnabled(bool value) { assign(m_aiSuggestionsEnabled, value); }
    // No range check here: any qint64 is stored, and CompletionProgress::compute gives no result
    // for a target below 1.
    qint64 dailyTarget() const { return m_dailyTarget.value; }
    void setDailyTarget(qint64 value) { assign(m_dailyTarget, value); }
    QStringList customProjects() const { return m_customProjects.value; }
    void setCustomProjects(const QStringList &value) { assign(m_customProjects, value); }
    bool attendanceRemindersEnabled() const { return m_attendanceRemindersEnabled.value; }
    void setAttendanceRemindersEnabled(bool value) { assign(m_attendanceRemindersEnabled, value); }
    // Each time is stored as given; nothing here checks that clock-out comes after clock-in.
    qint64 clockInMinutes() const { return m_clockInMinutes.value; }
    void setClockInMinutes(qint64 value) { assign(m_clockInMinutes, value); }
    qint64 clockOutMinutes() const { return m_clockOutMinutes.value; }
    void setClockOutMinutes(qint64 value) { assign(m_clockOutMinutes, value); }
    // The raw text as stored; talentaURL() checks it before it is used as an address.
    QString talentaURLString() const { return m_talentaURLString.value; }
    void setTalentaURLString(const QString &value) { assign(m_talentaURLString, value); }
    CountMap leaveBalances() const { return m_leaveBalances.value; }
    void setLeaveBalances(const CountMap &value) { assign(m_leaveBalances, value); }
    TextMap leaveBalanceDates() const { return m_leaveBalanceDates.value; }
    void setLeaveBalanceDates(const TextMap &value) { assign(m_leaveBalanceDates, value); }
    QString talentaAttendanceLogURLString() const { return m_talentaAttendanceLogURLString.value; }
    void setTalentaAttendanceLogURLString(const QString &value) { assign(m_talentaAttendanceLogURLString, value); }
    bool useTalentaSchedule() const { return m_useTalentaSchedule.value; }
    void setUseTalentaSchedule(bool value) { assign(m_useTalentaSchedule, value); }
    bool talentaInviteDismissed() const { return m_talentaInviteDismissed.value; }
    void setTalentaInviteDismissed(bool value) { assign(m_talentaInviteDismissed, value); }
    QString profileRumpun() const { return m_profileRumpun.value; }
    void setProfileRumpun(const QString &value) { assign(m_profileRumpun, value); }
    QString profileLevel() const { return m_profileLevel.value; }
    void setProfileLevel(const QString &value) { assign(m_profileLevel, value); }
    QString profileSquad() const { return m_profileSquad.value; }
    void setProfileSquad(const QString &value) { assign(m_profileSquad, value); }
    QString profileCategory() const { return m_profileCategory.value; }
    void setProfileCategory(const QString &value) { assign(m_profileCategory, value); }
    QString profilePlatform() const { return m_profilePlatform.value; }
    void setProfilePlatform(const QString &value) { assign(m_profilePlatform, value); }
    // Stored as given; the setter does not check that the text has the form of a period key.
    QString sprintStartKey() const { return m_sprintStartKey.value; }
    void setSprintStartKey(const QString &value) { assign(m_sprintStartKey, value); }
    EvidenceLinkMode evidenceLinkMode() const { return m_evidenceLinkMode.value; }
    void setEvidenceLinkMode(EvidenceLinkMode value) { assign(m_evidenceLinkMode, value); }
    std::optional<QString> lumioRootPath() const { return m_lumioRootPath.value; }
    void setLumioRootPath(const std::optional<QString> &value) { assign(m_lumioRootPath, value); }
    // The per-month settings are keyed by period key ("2026-10").
    TextMap lumioFolderLinks() const { return m_lumioFolderLinks.value; }
    void setLumioFolderLinks(const TextMap &value) { assign(m_lumioFolderLinks, value); }
    TextMap lumioFolderPaths() const { return m_lumioFolderPaths.value; }
    void setLumioFolderPaths(const TextMap &value) { assign(m_lumioFolderPaths, value); }
    QStringList sheetScriptPeriods() const { return m_sheetScriptPeriods.value; }
    void setSheetScriptPeriods(const QStringList &value) { assign(m_sheetScriptPeriods, value); }
    // Changing one period's entry means assigning the whole nested map, and the whole map is
    // converted and written each time.
    GoogleTargets googleTargets() const { return m_googleTargets.value; }
    void setGoogleTargets(const GoogleTargets &value) { assign(m_googleTargets, value); }
    bool masterSheetGranted() const { return m_masterSheetGranted.value; }
    void setMasterSheetGranted(bool value) { assign(m_masterSheetGranted, value); }
    // masterSheetID and masterSheetGID are separate settings, so assigning a new ID leaves the old
    // tab number in place until masterSheetGID is assigned too.
    QString masterSheetID() const { return m_masterSheetID.value; }
    void setMasterSheetID(const QString &value) { assign(m_masterSheetID, value); }
    std::optional<qint64> masterSheetGID() const { return m_masterSheetGID.value; }
    void setMasterSheetGID(std::optional<qint64> value) { assign(m_masterSheetGID, value); }

    // The HR service addresses when they are https URLs with a host.
    std::optional<QUrl> talentaURL() const;
    std::optional<QUrl> talentaAttendanceLogURL() const;

    // First-run setup is complete: a master folder path (even empty), a
    // profile name and at least one tribe.
    bool isSetUp() const;
    // Web address of the master-task sheet, with its tab when known.
    QString masterSheetLink() const;
    // A pasted sheet address or bare ID: the ID and the first "gid=" tab.
    static std::optional<SheetLink> parseSheetLink(const QString &link);

    // Copies a staff-directory entry into the profile settings.
    void apply(const TAPerson &person);
    LogProfile logProfile() const;

    // Built-in categories first, then the custom ones, without case-blind
    // repeats.
    QStringList projectCategories() const;
    void addProject(const QString &name);
    void removeProject(const QString &name);

signals:
    // After every assignment, with the setting's store key.
    void changed(const QString &key);

private:
    // T is deduced from both parameters, so the argument's type must match the setting's exactly:
    // passing an int for a StoredSetting<qint64> would not compile. There is no equality check, so
    // an unchanged value is still converted and written.
    template<typename T>
    void assign(StoredSetting<T> &setting, T value)
    {
        // Updated before write runs, so anything write triggers already sees the new value through
        // the getters.
        setting.value = std::move(value);
        write(setting.key, toJson(setting.value));
    }
    void write(const QString &key, const QJsonValue &value);

    // One overload per stored type, picked by the static type of setting.value in assign; a
    // setting of a type not listed here has no overload of its own.
    static QJsonValue toJson(const QString &value);
    static QJsonValue toJson(const std::optional<QString> &value);
    static QJsonValue toJson(const QStringList &value);
    static QJsonValue toJson(bool value);
    static QJsonValue toJson(qint64 value);
    static QJsonValue toJson(const std::optional<qint64> &value);
    static QJsonValue toJson(NameStyle value);
    static QJsonValue toJson(EvidenceLinkMode value);
    static QJsonValue toJson(const CountMap &value);
    static QJsonValue toJson(const TextMap &value);
    static QJsonValue toJson(const GoogleTargets &value);

    void load();

    // A reference, so the store is neither owned nor destroyed by this object.
    KeyValueStore &m_store;

    // Every key with its default, in one place.
    StoredSetting<QString> m_profileName{QStringLiteral("profileName"), QString()};
    StoredSetting<QStringList> m_profileTribes{QStringLiteral("profileTribes"), {}};
    StoredSetting<QStringList> m_selectedCalendarIDs{QStringLiteral("selectedCalendarIDs"), {}};
    StoredSetting<std::optional<QString>> m_masterDirectoryPath{QStringLiteral("masterDirectoryPath"), std::nullopt};
    StoredSetting<NameStyle> m_nameStyle{QStringLiteral("nameStyle"), NameStyle::active};
    StoredSetting<bool> m_aiSuggestionsEnabled{QStringLiteral("aiSuggestionsEnabled"), true};
    StoredSetting<qint64> m_dailyTarget{QStringLiteral("dailyTarget"), 3};
    StoredSetting<QStringList> m_customProjects{QStringLiteral("customProjects"), {}};
    StoredSetting<bool> m_attendanceRemindersEnabled{QStringLiteral("attendanceRemindersEnabled"), false};
    StoredSetting<qint64> m_clockInMinutes{QStringLiteral("clockInMinutes"), 480};
    StoredSetting<qint64> m_clockOutMinutes{QStringLiteral("clockOutMinutes"), 1020};
    // The store key "talentaURL" differs from the member and getter names, and changed() carries
    // this key.
    StoredSetting<QString> m_talentaURLString{QStringLiteral("talentaURL"), QStringLiteral("https://hr.talenta.co")};
    StoredSetting<CountMap> m_leaveBalances{QStringLiteral("leaveBalances"), {}};
    StoredSetting<TextMap> m_leaveBalanceDates{QStringLiteral("leaveBalanceDates"), {}};
    // Here too the store key drops the "String" ending of the getter name.
    StoredSetting<QString> m_talentaAttendanceLogURLString{QStringLiteral("talentaAttendanceLogURL"), QString()};
    StoredSetting<bool> m_useTalentaSchedule{QStringLiteral("useTalentaSchedule"), true};
    StoredSetting<bool> m_talentaInviteDismissed{QStringLiteral("talentaInviteDismissed"), false};
    StoredSetting<QString> m_profileRumpun{QStringLiteral("profileRumpun"), QStringLiteral("Communications")};
    StoredSetting<QString> m_profileLevel{QStringLiteral("profileLevel"), QString()};
    StoredSetting<QString> m_profileSquad{QStringLiteral("profileSquad"),
                                          QStringLiteral("Brand, Marketing and Communication")};
    StoredSetting<QString> m_profileCategory{QStringLiteral("profileCategory"), QString()};
    StoredSetting<QString> m_profilePlatform{QStringLiteral("profilePlatform"),
                                             QStringLiteral("Layanan Publik, Pengguna, dan Diseminasi Informasi")};
    // The default is built through ReportPeriod::key(), so it has the same form as the period keys
    // that class produces.
    StoredSetting<QString> m_sprintStartKey{QStringLiteral("sprintStartKey"), ReportPeriod(2026, 10).key()};
    StoredSetting<EvidenceLinkMode> m_evidenceLinkMode{QStringLiteral("evidenceLinkMode"), EvidenceLinkMode::drive};
    // Optional like the master path: it holds no value until one is assigned.
    StoredSetting<std::optional<QString>> m_lumioRootPath{QStringLiteral("lumioRootPath"), std::nullopt};
    // Keyed by period key; for a month without an entry, QMap::value gives an empty string.
    StoredSetting<TextMap> m_lumioFolderLinks{QStringLiteral("lumioFolderLinks"), {}};
    StoredSetting<TextMap> m_lumioFolderPaths{QStringLiteral("lumioFolderPaths"), {}};
    StoredSetting<QStringList> m_sheetScriptPeriods{QStringLiteral("sheetScriptPeriods"), {}};
    StoredSetting<GoogleTargets> m_googleTargets{QStringLiteral("googleTargets"), {}};
    StoredSetting<bool> m_masterSheetGranted{QStringLiteral("masterSheetGranted"), false};
    StoredSetting<QString> m_masterSheetID{QStringLiteral("masterSheetID"),
                                           QStringLiteral("1QbTgPzKa2_WmRcYd8HxLuNf5JsEoV3pGk9ZiAq6MtBw")};
    // The default is defaultMasterSheetGID, present rather than empty, so a tab is known until
    // another value, or no value, is assigned.
    StoredSetting<std::optional<qint64>> m_masterSheetGID{QStringLiteral("masterSheetGID"), defaultMasterSheetGID};
};

} // namespace Lumio
