/*
 * Converts the page and status-filter enums to and from fixed lowercase names, tests a record
 * against a status filter, and reads the saved appearance choice. Each name table is indexed by
 * the enum's numeric value, so the order of each table must match the order of its enum.
 */
#include "Core/AppTypes.h"

#include "Platform/KeyValueStore.h"

namespace Lumio {

namespace {

// Index i holds the name of AppPage value i; a new page needs an entry here and in allAppPages,
// both in enum order.
constexpr std::array<const char16_t *, 5> pageNames{u"dashboard", u"rename", u"calendar", u"attendance",
                                                   u"settings"};
constexpr std::array<const char16_t *, 5> filterNames{u"all", u"needsDateConfirmation", u"notRenamed",
                                                     u"notLogged", u"logged"};

} // namespace

QString appPageToString(AppPage page)
{
    // at() throws std::out_of_range for a value cast outside the five pages rather than reading
    // past the array.
    return QString::fromUtf16(pageNames.at(static_cast<std::size_t>(page)));
}

std::optional<AppPage> appPageFromString(const QString &text)
{
    for (std::size_t i = 0; i < pageNames.size(); ++i) {
        // Exact, case-sensitive match: "Settings" or " settings" gives nothing.
        if (text == QStringView(pageNames[i]))
            return static_cast<AppPage>(i);
    }
    return std::nullopt;
}

std::array<AppPage, 5> allAppPages()
{
    return {AppPage::dashboard, AppPage::rename, AppPage::calendar, AppPage::attendance, AppPage::settings};
}

QString statusFilterToString(StatusFilter filter)
{
    return QString::fromUtf16(filterNames.at(static_cast<std::size_t>(filter)));
}

std::optional<StatusFilter> statusFilterFromString(const QString &text)
{
    for (std::size_t i = 0; i < filterNames.size(); ++i) {
        if (text == QStringView(filterNames[i]))
            return static_cast<StatusFilter>(i);
    }
    return std::nullopt;
}

std::array<StatusFilter, 5> allStatusFilters()
{
    return {StatusFilter::all, StatusFilter::needsDateConfirmation, StatusFilter::notRenamed, StatusFilter::notLogged,
            StatusFilter::logged};
}

bool statusFilterMatches(StatusFilter filter, const ActivityRecord &record)
{
    switch (filter) {
    case StatusFilter::all:
        return true;
    case StatusFilter::needsDateConfirmation:
        return record.dateNeedsConfirmation;
    case StatusFilter::notRenamed:
        return record.renameStatus == RenameStatus::original;
    case StatusFilter::notLogged:
        return !record.isLocallyLogged();
    case StatusFilter::logged:
        return record.isLocallyLogged();
    }
    // Reached only for a value outside the enum, which then matches no record.
    return false;
}

// For example, -1500 ms gives "-1", where rounding down would give "-2".
QString DayGroup::id() const
{
    if (!day)
        return QStringLiteral("none");
    // Whole seconds toward zero, also before 1970.
    return QString::number(day->toMSecsSinceEpoch() / 1000);
}

AppearanceMode appearanceModeFrom(const std::optional<QJsonValue> &stored)
{
    // A stored number, boolean or null is treated like a missing value.
    if (!stored || !stored->isString())
        return AppearanceMode::system;
    const QString text = stored->toString();
    // Case-sensitive: "Dark" gives system.
    if (text == u"light")
        return AppearanceMode::light;
    if (text == u"dark")
        return AppearanceMode::dark;
    return AppearanceMode::system;
}

AppearanceMode savedAppearanceMode(const KeyValueStore &store)
{
    // Read straight from the store by key, since AppSettings has no appearance setting.
    return appearanceModeFrom(store.value(QStringLiteral("appearanceMode")));
}

} // namespace Lumio
