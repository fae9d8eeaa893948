#pragma once

#include <array>
#include <optional>

#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUuid>

#include "Core/RecordList.h"
#include "LocalLog/LogProfile.h"
#include "Models/ActivityRecord.h"
#include "Recommendation/ActivityRecommendation.h"

namespace Lumio {

class KeyValueStore;

// Page shown in the main window.
enum class AppPage { dashboard, rename, calendar, attendance, settings };

QString appPageToString(AppPage page);
std::optional<AppPage> appPageFromString(const QString &text);
std::array<AppPage, 5> allAppPages();

// Status filter of the record lists.
enum class StatusFilter { all, needsDateConfirmation, notRenamed, notLogged, logged };

QString statusFilterToString(StatusFilter filter);
std::optional<StatusFilter> statusFilterFromString(const QString &text);
std::array<StatusFilter, 5> allStatusFilters();
bool statusFilterMatches(StatusFilter filter, const ActivityRecord &record);

// The one modal message of the main window. Every alert gets a fresh id.
struct AppAlert
{
    QUuid id = QUuid::createUuid();
    QString title;
    QString message;

    static AppAlert make(QString title, QString message)
    {
        AppAlert alert;
        alert.title = std::move(title);
        alert.message = std::move(message);
        return alert;
    }

    friend bool operator==(const AppAlert &, const AppAlert &) = default;
};

// Progress of a running import; its presence admits one import at a time.
struct ImportProgress
{
    qint64 total = 0;
    qint64 completed = 0;

    friend bool operator==(const ImportProgress &, const ImportProgress &) = default;
};

// Records of one day of the shown period; day is absent for undated records.
struct DayGroup
{
    std::optional<QDateTime> day;
    RecordList records;

    // "none", or the day's whole seconds since 1970 (UTC).
    QString id() const;
};

// A transient message, shown in the window's corner until closed.
struct AppToast
{
    enum class Kind { success, failure, warning, info };

    QUuid id = QUuid::createUuid();
    Kind kind = Kind::info;
    QString title;
    QString message;
    double duration = 4.0;

    friend bool operator==(const AppToast &, const AppToast &) = default;
};

// The window look the user chose: follow the desktop, or always light or dark.
enum class AppearanceMode { system, light, dark };

// The stored "appearanceMode" value: "system", "light" or "dark"; a missing
// or any other value gives system.
AppearanceMode appearanceModeFrom(const std::optional<QJsonValue> &stored);
// The choice saved in the settings store.
AppearanceMode savedAppearanceMode(const KeyValueStore &store);

// An unsaved rename edit of one record.
struct RenameDraft
{
    QString title; // as typed or picked, not yet cleaned
    std::optional<QDateTime> date;
    std::optional<QString> project;
    std::optional<ActivityRecommendation> recommendation;

    friend bool operator==(const RenameDraft &, const RenameDraft &) = default;
};

// Progress of learning names from all month folders.
struct LearningProgress
{
    qint64 done = 0;
    qint64 total = 0;

    friend bool operator==(const LearningProgress &, const LearningProgress &) = default;
};

// Worked-out progress against the daily target of the shown period.
struct TargetProgress
{
    qint64 metDays = 0;
    qint64 workDays = 0;
    qint64 target = 0;

    friend bool operator==(const TargetProgress &, const TargetProgress &) = default;
};

} // namespace Lumio
