/*
 * Reads each setting from a key-value store into a typed StoredSetting when it is constructed, and
 * turns values back into JSON for writing. One overloaded load per value type reads its key, and a
 * missing or wrongly typed value gives the setting's fallback. load() then applies two special
 * cases: the older single-tribe key and the sheet tab. write() stores a value and always emits
 * changed(key). The remaining methods derive service URLs, the sheet link, the log profile and the
 * project list from the loaded values.
 */
#include "Core/AppSettings.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSet>

#include "LocalLog/TAPerson.h"
#include "LocalLog/TaskCatalog.h"
#include "Platform/KeyValueStore.h"
#include "Utils/JsonFields.h"

namespace Lumio {

namespace {

// Used by write() to report a value the store failed to save.
Q_LOGGING_CATEGORY(lumioCore, "lumio.core")

// Reading rules: a missing key or a value of a foreign type gives the
// setting's default.

using JsonFields::textList;

// All or nothing: one non-string value rejects the whole object, so a partly wrong map falls back
// to the default.
std::optional<AppSettings::TextMap> textMap(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    AppSettings::TextMap map;
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isString())
            return std::nullopt;
        map.insert(it.key(), it.value().toString());
    }
    return map;
}

// Accepts only what KeyValueStore::isInteger allows, so other numbers give no value.
std::optional<qint64> integer(const QJsonValue &value)
{
    if (!KeyValueStore::isInteger(value))
        return std::nullopt;
    return value.toInteger();
}

void load(const KeyValueStore &store, StoredSetting<QString> &setting)
{
    const auto stored = store.value(setting.key);
    setting.value = stored && stored->isString() ? stored->toString() : setting.fallback;
}

void load(const KeyValueStore &store, StoredSetting<std::optional<QString>> &setting)
{
    const auto stored = store.value(setting.key);
    setting.value = stored && stored->isString() ? std::optional(stored->toString()) : setting.fallback;
}

// The fallback is used when the key is missing or textList yields no list.
void load(const KeyValueStore &store, StoredSetting<QStringList> &setting)
{
    const auto stored = store.value(setting.key);
    setting.value = (stored ? textList(*stored) : std::nullopt).value_or(setting.fallback);
}

// A setting that defaults to false takes the store's lenient boolean reading;
// one that defaults to true needs a stored boolean, so only a stored false
// turns it off.
void load(const KeyValueStore &store, StoredSetting<bool> &setting)
{
    if (!setting.fallback) {
        setting.value = store.boolValue(setting.key);
        return;
    }
    const auto stored = store.value(setting.key);
    // Example: a default-true setting stored as the number 0 is not a boolean, so it stays true.
    setting.value = stored && stored->isBool() ? stored->toBool() : setting.fallback;
}

void load(const KeyValueStore &store, StoredSetting<qint64> &setting)
{
    const auto stored = store.value(setting.key);
    setting.value = (stored ? integer(*stored) : std::nullopt).value_or(setting.fallback);
}

void load(const KeyValueStore &store, StoredSetting<NameStyle> &setting)
{
    const auto stored = store.value(setting.key);
    // QJsonValue::toString gives an empty string for a non-string value; the fallback is used
    // whenever the parser yields no style.
    setting.value = (stored ? nameStyleFromString(stored->toString()) : std::nullopt).value_or(setting.fallback);
}

void load(const KeyValueStore &store, StoredSetting<EvidenceLinkMode> &setting)
{
    const auto stored = store.value(setting.key);
    setting.value =
        (stored ? evidenceLinkModeFromString(stored->toString()) : std::nullopt).value_or(setting.fallback);
}

void load(const KeyValueStore &store, StoredSetting<AppSettings::TextMap> &setting)
{
    const auto stored = store.value(setting.key);
    setting.value = (stored ? textMap(*stored) : std::nullopt).value_or(setting.fallback);
}

// The fallback is set first, so each early return keeps it. One non-integer count discards the
// whole map.
void load(const KeyValueStore &store, StoredSetting<AppSettings::CountMap> &setting)
{
    setting.value = setting.fallback;
    const auto stored = store.value(setting.key);
    if (!stored || !stored->isObject())
        return;
    AppSettings::CountMap map;
    const QJsonObject object = stored->toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const auto count = integer(it.value());
        if (!count)
            return;
        map.insert(it.key(), *count);
    }
    setting.value = map;
}

// Maps each key to a text map. Any inner value that is not an object of strings gives the fallback
// for the whole setting.
void load(const KeyValueStore &store, StoredSetting<AppSettings::GoogleTargets> &setting)
{
    setting.value = setting.fallback;
    const auto stored = store.value(setting.key);
    if (!stored || !stored->isObject())
        return;
    AppSettings::GoogleTargets targets;
    const QJsonObject object = stored->toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        auto inner = textMap(it.value());
        if (!inner)
            return;
        targets.insert(it.key(), std::move(*inner));
    }
    setting.value = targets;
}

bool isSpaceOrTab(QChar c)
{
    return c == u' ' || c == u'\t';
}

// Spaces and tabs off both ends; line breaks stay.
QString trimSpacesAndTabs(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isSpaceOrTab(text.at(begin)))
        ++begin;
    // Example: " \tAna\n " becomes "Ana\n": the trailing space goes, and the line break stops the
    // trim.
    while (end > begin && isSpaceOrTab(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

// Parses the trimmed text in strict mode. It gives a URL only for a valid https address (scheme in
// any case) that has a host, so an http address or a bare host gives no URL.
std::optional<QUrl> secureServiceUrl(const QString &text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme().compare(u"https", Qt::CaseInsensitive) != 0 || url.host().isEmpty())
        return std::nullopt;
    return url;
}

} // namespace

// The store is held by reference and must outlive this object. Loading here makes every getter
// valid right after construction.
AppSettings::AppSettings(KeyValueStore &store, QObject *parent) : QObject(parent), m_store(store)
{
    load();
}

void AppSettings::load()
{
    // The calls are qualified because the member load() hides the free load overloads from
    // unqualified lookup inside this method.
    Lumio::load(m_store, m_profileName);
    Lumio::load(m_store, m_profileTribes);
    Lumio::load(m_store, m_selectedCalendarIDs);
    Lumio::load(m_store, m_masterDirectoryPath);
    Lumio::load(m_store, m_nameStyle);
    Lumio::load(m_store, m_aiSuggestionsEnabled);
    Lumio::load(m_store, m_dailyTarget);
    Lumio::load(m_store, m_customProjects);
    Lumio::load(m_store, m_attendanceRemindersEnabled);
    Lumio::load(m_store, m_clockInMinutes);
    Lumio::load(m_store, m_clockOutMinutes);
    Lumio::load(m_store, m_talentaURLString);
    Lumio::load(m_store, m_leaveBalances);
    Lumio::load(m_store, m_leaveBalanceDates);
    Lumio::load(m_store, m_talentaAttendanceLogURLString);
    Lumio::load(m_store, m_useTalentaSchedule);
    Lumio::load(m_store, m_talentaInviteDismissed);
    Lumio::load(m_store, m_profileRumpun);
    Lumio::load(m_store, m_profileLevel);
    Lumio::load(m_store, m_profileSquad);
    Lumio::load(m_store, m_profileCategory);
    Lumio::load(m_store, m_profilePlatform);
    Lumio::load(m_store, m_sprintStartKey);
    Lumio::load(m_store, m_evidenceLinkMode);
    Lumio::load(m_store, m_lumioRootPath);
    Lumio::load(m_store, m_lumioFolderLinks);
    Lumio::load(m_store, m_lumioFolderPaths);
    Lumio::load(m_store, m_sheetScriptPeriods);
    Lumio::load(m_store, m_googleTargets);
    Lumio::load(m_store, m_masterSheetGranted);
    Lumio::load(m_store, m_masterSheetID);

    // Older versions kept a single tribe under "profileTribe". It is only
    // read, never rewritten or removed.
    const auto storedTribes = m_store.value(m_profileTribes.key);
    // Applies when the tribes key is missing or is not a readable list. An empty or non-string
    // legacy value gives no tribes, replacing the fallback.
    if (!storedTribes || !textList(*storedTribes)) {
        const auto legacy = m_store.value(QStringLiteral("profileTribe"));
        const QString tribe = legacy && legacy->isString() ? legacy->toString() : QString();
        m_profileTribes.value = tribe.isEmpty() ? QStringList() : QStringList{tribe};
    }

    // Until a sheet ID has been stored, the central sheet's tab is used and
    // written on this first start; afterwards the stored tab (or none) holds.
    if (m_store.contains(m_masterSheetID.key)) {
        const auto stored = m_store.value(m_masterSheetGID.key);
        // Once a sheet ID is stored, a missing or non-integer tab gives no tab, not the fallback.
        m_masterSheetGID.value = stored ? integer(*stored) : std::nullopt;
    } else {
        m_masterSheetGID.value = m_masterSheetGID.fallback;
    }
    setMasterSheetGID(m_masterSheetGID.value);
}

// The warning is the only trace of a failed save; changed(key) is emitted either way, so listeners
// update even though the value was not stored.
void AppSettings::write(const QString &key, const QJsonValue &value)
{
    if (const auto written = m_store.setValue(key, value); !written)
        qCWarning(lumioCore) << "setting" << key << "not saved:" << written.error().detail;
    emit changed(key);
}

QJsonValue AppSettings::toJson(const QString &value)
{
    return value;
}

QJsonValue AppSettings::toJson(const std::optional<QString> &value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Undefined);
}

QJsonValue AppSettings::toJson(const QStringList &value)
{
    return QJsonArray::fromStringList(value);
}

QJsonValue AppSettings::toJson(bool value)
{
    return value;
}

QJsonValue AppSettings::toJson(qint64 value)
{
    return value;
}

QJsonValue AppSettings::toJson(const std::optional<qint64> &value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Undefined);
}

QJsonValue AppSettings::toJson(NameStyle value)
{
    return nameStyleToString(value);
}

QJsonValue AppSettings::toJson(EvidenceLinkMode value)
{
    return evidenceLinkModeToString(value);
}

QJsonValue AppSettings::toJson(const CountMap &value)
{
    QJsonObject object;
    for (auto it = value.begin(); it != value.end(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

QJsonValue AppSettings::toJson(const TextMap &value)
{
    QJsonObject object;
    for (auto it = value.begin(); it != value.end(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

QJsonValue AppSettings::toJson(const GoogleTargets &value)
{
    QJsonObject object;
    for (auto it = value.begin(); it != value.end(); ++it)
        object.insert(it.key(), toJson(it.value()));
    return object;
}

std::optional<QUrl> AppSettings::talentaURL() const
{
    return secureServiceUrl(talentaURLString());
}

std::optional<QUrl> AppSettings::talentaAttendanceLogURL() const
{
    return secureServiceUrl(talentaAttendanceLogURLString());
}

bool AppSettings::isSetUp() const
{
    // A name made only of spaces and tabs counts as blank, but one holding a line break does not.
    // At least one tribe is required.
    return masterDirectoryPath().has_value() && !trimSpacesAndTabs(profileName()).isEmpty()
        && !profileTribes().isEmpty();
}

QString AppSettings::masterSheetLink() const
{
    QString link = QStringLiteral("https://docs.google.com/spreadsheets/d/%1/edit").arg(masterSheetID());
    // A tab of 0 is still appended; only an empty optional leaves the fragment off.
    if (const auto gid = masterSheetGID())
        link += QStringLiteral("#gid=%1").arg(*gid);
    return link;
}

std::optional<AppSettings::SheetLink> AppSettings::parseSheetLink(const QString &link)
{
    const std::optional<QString> id = TaskCatalog::sheetIDFrom(link);
    if (!id)
        return std::nullopt;
    // Takes the first run of digits after "gid=" anywhere in the link.
    static const QRegularExpression gidPattern(QStringLiteral("gid=([0-9]+)"),
                                               QRegularExpression::UseUnicodePropertiesOption);
    SheetLink result{*id, std::nullopt};
    if (const QRegularExpressionMatch match = gidPattern.match(link); match.hasMatch()) {
        bool ok = false;
        const qint64 gid = match.captured(1).toLongLong(&ok);
        // Digits too large for qint64 make toLongLong fail; the link then keeps its sheet ID with
        // no tab.
        if (ok)
            result.gid = gid;
    }
    return result;
}

void AppSettings::apply(const TAPerson &person)
{
    // Copies the person's profile fields one setter at a time; the tribes are left unchanged.
    setProfileName(person.name);
    setProfileRumpun(person.rumpun);
    setProfileLevel(person.level);
    setProfileSquad(person.squad);
    setProfilePlatform(person.platform);
    setProfileCategory(person.category);
}

LogProfile AppSettings::logProfile() const
{
    // The name is trimmed the same way isSetUp() checks it.
    return LogProfile{trimSpacesAndTabs(profileName()), profileRumpun(), profileLevel(), profileSquad(),
                      profilePlatform()};
}

QStringList AppSettings::projectCategories() const
{
    static const QStringList builtIn{QStringLiteral("ZRT"),   QStringLiteral("KLT"),     QStringLiteral("TOVAS"),
                                     QStringLiteral("ORVEK"), QStringLiteral("Lainnya"), QStringLiteral("Cuti")};
    QStringList categories;
    QSet<QString> seen;
    // Built-in names come first, then custom ones. Names are compared in upper case and the first
    // spelling wins, so a custom "zrt" is dropped in favour of "ZRT".
    for (const QString &name : builtIn + customProjects()) {
        const QString folded = name.toUpper();
        if (seen.contains(folded))
            continue;
        seen.insert(folded);
        categories.append(name);
    }
    return categories;
}

void AppSettings::addProject(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return;
    // Case-insensitive, and it includes the built-in names, so "cuti" is never added.
    for (const QString &category : projectCategories()) {
        if (category.compare(trimmed, Qt::CaseInsensitive) == 0)
            return;
    }
    QStringList projects = customProjects();
    projects.append(trimmed);
    setCustomProjects(projects);
}

void AppSettings::removeProject(const QString &name)
{
    QStringList projects = customProjects();
    // An exact, case-sensitive match removes every equal entry. Built-in names are not in this
    // list, so they cannot be removed.
    projects.removeAll(name);
    setCustomProjects(projects);
}

} // namespace Lumio
