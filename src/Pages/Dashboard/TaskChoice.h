#pragma once

#include <QList>
#include <QSet>
#include <QString>

#include "LocalLog/TaskCatalog.h"

namespace Lumio::TaskChoice {

struct Ranked
{
    PlanTask task;
    int score = 0;
};

// Titles of the first three ranked tasks that score above 0.
QSet<QString> starredTitles(const QList<Ranked> &ranked);
// The ranked tasks, in ranked order, whose title holds the query, compared
// without regard to case or diacritics; a blank query keeps all.
QList<PlanTask> filter(const QList<Ranked> &ranked, const QString &query);
// The same with the titles folded once per opening of the list.
QList<PlanTask> filterFolded(const QList<Ranked> &ranked, const QStringList &foldedTitles, const QString &query);
QStringList foldedTitles(const QList<Ranked> &ranked);

enum class Marker { chosen, starred, plain };
Marker marker(const QString &title, const std::optional<QString> &chosenTitle, const QSet<QString> &starred);

// The text under an empty list.
QString emptyListText(bool anyTask);
// The closed control's text and tooltip.
QString buttonText(const std::optional<QString> &chosenTitle);
QString buttonTooltip(const std::optional<QString> &chosenTitle);

} // namespace Lumio::TaskChoice
