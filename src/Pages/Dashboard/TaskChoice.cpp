/*
 * Picks, filters and labels the tasks shown in the task picker. Callers rank the tasks.
 * starredTitles marks some of the top entries, and foldedTitles folds every title once so that
 * filterFolded can match each new query against the same list without folding the titles again.
 * filter does both steps in one call. marker, emptyListText and the button texts turn the chosen
 * title and the list's state into what the control shows.
 */
#include "Pages/Dashboard/TaskChoice.h"

#include "Platform/TextFolding.h"

namespace Lumio::TaskChoice {

// Only the first three entries are looked at, whatever their scores: with scores 5, 0, 2, 7 the
// fourth is never reached, so only the first and third titles are starred.
QSet<QString> starredTitles(const QList<Ranked> &ranked)
{
    QSet<QString> starred;
    int taken = 0;
    for (const Ranked &entry : ranked) {
        if (taken == 3)
            break;
        ++taken;
        if (entry.score > 0)
            starred.insert(entry.task.task);
    }
    return starred;
}

QStringList foldedTitles(const QList<Ranked> &ranked)
{
    QStringList folded;
    folded.reserve(ranked.size());
    for (const Ranked &entry : ranked)
        folded.append(TextFolding::fold(entry.task.task));
    return folded;
}

namespace {

QString trimmedQuery(const QString &query)
{
    qsizetype begin = 0;
    qsizetype end = query.size();
    // Only spaces and tabs count as blank, so any other whitespace stays in the query and must
    // then match a title.
    auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (begin < end && blank(query.at(begin)))
        ++begin;
    while (end > begin && blank(query.at(end - 1)))
        --end;
    return query.mid(begin, end - begin);
}

} // namespace

QList<PlanTask> filterFolded(const QList<Ranked> &ranked, const QStringList &foldedTitles, const QString &query)
{
    // foldedTitles must line up index for index with ranked, as foldedTitles(ranked) makes it.
    Q_ASSERT(foldedTitles.size() == ranked.size());
    const QString q = TextFolding::fold(trimmedQuery(query));
    QList<PlanTask> kept;
    for (qsizetype i = 0; i < ranked.size(); ++i) {
        // An empty folded query keeps every task; otherwise the folded query must be a substring
        // of the folded title, so " Rapat " is trimmed to "Rapat" and folded before the
        // comparison.
        if (q.isEmpty() || foldedTitles.at(i).contains(q))
            kept.append(ranked.at(i).task);
    }
    return kept;
}

QList<PlanTask> filter(const QList<Ranked> &ranked, const QString &query)
{
    return filterFolded(ranked, foldedTitles(ranked), query);
}

Marker marker(const QString &title, const std::optional<QString> &chosenTitle, const QSet<QString> &starred)
{
    if (chosenTitle && *chosenTitle == title)
        return Marker::chosen;
    if (starred.contains(title))
        return Marker::starred;
    return Marker::plain;
}

QString emptyListText(bool anyTask)
{
    return anyTask ? QStringLiteral("Tidak ada task yang cocok.")
                   : QStringLiteral("Master task kosong. Perbarui di Pengaturan \u203a Laporan.");
}

QString buttonText(const std::optional<QString> &chosenTitle)
{
    return chosenTitle ? *chosenTitle : QStringLiteral("Pilih task\u2026");
}

QString buttonTooltip(const std::optional<QString> &chosenTitle)
{
    return chosenTitle ? *chosenTitle : QStringLiteral("Pilih nama task untuk aktivitas ini");
}

} // namespace Lumio::TaskChoice
