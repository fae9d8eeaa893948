#pragma once

#include <optional>

#include <QString>
#include <QStringList>

#include "Models/ReportPeriod.h"
#include "Pages/Settings/StepperRange.h"

namespace Lumio {

struct TaskCatalog;

// The sprint section (the month sprint 1 began, and the two sprints of the
// shown month) and the master-task section that refreshes the catalog from
// a public sheet link. Pure.
namespace SprintRules {

// The stored key's period; October 2026 when the key is no period.
ReportPeriod start(const QString &key);
QString key(int year, int month);
QStringList monthNames();
constexpr StepperRange yearRange{2024, 2035, 1};
// Plain digits: "2026".
QString yearLabel(int year);
// "Sprint 3 & Sprint 4": the sprints of day 1 and day 28 of period.
QString range(const ReportPeriod &period, const ReportPeriod &start);
QString note(const ReportPeriod &period, const ReportPeriod &start);

// --- master-task section ------------------------------------------------------------
QString masterSummary(const TaskCatalog &catalog);
QString refreshTitle(bool refreshing);
struct RefreshRequest
{
    QString sheetID;
    std::optional<QString> sheetName; // none: the catalog's own tab, else the built-in one
    friend bool operator==(const RefreshRequest &, const RefreshRequest &) = default;
};
// Nothing when the link holds no sheet ID; a tab name of only spaces and
// tabs counts as none.
std::optional<RefreshRequest> refreshRequest(const QString &link, const QString &sheetName);
QString unrecognisedLink();
QString refreshed(qint64 tasks);
QString refreshFailed(const QString &description);
QString hint();

} // namespace SprintRules

} // namespace Lumio
