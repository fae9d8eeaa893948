// Unsaved rename edits of the rename workspace and their application.
#include "Core/AppModel.h"

#include <algorithm>
#include <array>

#include <QFileInfo>

#include "Core/AppSettings.h"
#include "Renaming/AvailablePath.h"
#include "Recommendation/LearnedPattern.h"
#include "Recommendation/RecommendationEngine.h"
#include "Renaming/FileRenamer.h"
#include "Renaming/TitleKey.h"

namespace Lumio {

namespace {

// Compares moments by the user's local calendar day, so two times near midnight in UTC still fall
// on the right local day.
QDate localDay(const QDateTime &moment)
{
    return moment.toLocalTime().date();
}

} // namespace

// A stored draft wins. Otherwise the draft is built from the record's title (empty when missing),
// its date and its project. Defaults are not stored, so reading a draft never adds an entry.
RenameDraft AppModel::draft(const ActivityRecord &record) const
{
    if (const auto stored = m_renameDrafts.constFind(record.id); stored != m_renameDrafts.constEnd())
        return *stored;
    RenameDraft defaults;
    defaults.title = record.activityTitle.value_or(QString());
    if (record.activityDate)
        defaults.date = record.activityDate->toDateTime();
    defaults.project = record.projectCategory;
    return defaults;
}

// Each edit stores the whole draft. A chosen recommendation is dropped as soon as the title no
// longer equals its title, so a changed name is not credited to it.
void AppModel::setDraftTitle(const ActivityRecord &record, const QString &title)
{
    RenameDraft edited = draft(record);
    edited.title = title;
    if (edited.recommendation && edited.recommendation->title != title)
        edited.recommendation.reset();
    m_renameDrafts.insert(record.id, edited);
    Q_EMIT renameStateChanged();
}

// The month comes from the record's period key, then from the draft's date, then from the shown
// period. The chosen day is kept at 12:00 local time.
void AppModel::setDraftDay(const ActivityRecord &record, int day)
{
    RenameDraft edited = draft(record);
    std::optional<ReportPeriod> month;
    if (record.periodKey)
        month = ReportPeriod::fromKey(*record.periodKey);
    if (!month && edited.date)
        month = ReportPeriod::containing(*edited.date);
    if (!month)
        month = m_period;
    // A day the month does not have (31 February) stays in the month: it
    // becomes the month's last day instead of rolling into the next month.
    const QDate first(int(month->year()), int(month->month()), 1);
    // Example: day 31 in February 2024 becomes 29, and day 0 becomes 1.
    const int clamped = std::clamp(day, 1, first.daysInMonth());
    edited.date = QDateTime(QDate(first.year(), first.month(), clamped), QTime(12, 0));
    m_renameDrafts.insert(record.id, edited);
    Q_EMIT renameStateChanged();
}

// The title and recommendation always come from the choice. The project changes only to a
// configured project that matches case-insensitively, keeping the settings' spelling; with no
// match, the draft's project stays.
void AppModel::chooseRecommendation(const ActivityRecord &record, const ActivityRecommendation &recommendation)
{
    RenameDraft edited = draft(record);
    edited.title = recommendation.title;
    edited.recommendation = recommendation;
    if (recommendation.projectCategory) {
        const QStringList projects = m_settings.projectCategories();
        for (const QString &project : projects) {
            if (project.compare(*recommendation.projectCategory, Qt::CaseInsensitive) == 0) {
                edited.project = project;
                break;
            }
        }
    }
    m_renameDrafts.insert(record.id, edited);
    Q_EMIT renameStateChanged();
}

// Gives nullopt when the file is gone, the sanitized title is empty, the draft has no date, or
// nothing would change. The second member is true when availablePath had to pick a name other than
// the planned one.
std::optional<AppModel::RenameChange> AppModel::renameChange(const ActivityRecord &record) const
{
    const QString current = record.currentFileURL.toLocalFile();
    if (!QFileInfo::exists(current))
        return std::nullopt;
    const RenameDraft d = draft(record);
    const QString cleaned = FileRenamer::sanitizeTitle(d.title);
    if (cleaned.isEmpty() || !d.date)
        return std::nullopt;
    const QFileInfo info(current);
    const QString planned = FileRenamer::filename(localDay(*d.date), cleaned, splitExtension(info.fileName()).extension);
    const QString newFilename = QFileInfo(availablePath(info.path() + u'/' + planned, current)).fileName();
    const bool sameDay = record.activityDate && localDay(record.activityDate->toDateTime()) == localDay(*d.date);
    // Counts as unchanged only when the filename, the local day, the title and the project all
    // match and the date needs no confirmation.
    if (newFilename == record.currentFilename && sameDay && !record.dateNeedsConfirmation
        && cleaned == record.activityTitle.value_or(QString()) && d.project == record.projectCategory)
        return std::nullopt;
    return RenameChange{newFilename, newFilename != planned};
}

// Returns an error message, or nullopt both on success and when there is nothing to apply. The
// draft is removed only after the rename succeeds, so a failed rename keeps the user's edits.
std::optional<QString> AppModel::applyRenameDraft(const QUuid &id)
{
    const auto found = record(id);
    if (!found || !renameChange(*found))
        return std::nullopt;
    const ActivityRecord &current = *found;
    const RenameDraft d = draft(current);
    // A title already used by another record stops the rename before anything is changed.
    if (const auto other = recordUsingTitle(d.title, current))
        return RenameError{RenameError::Kind::duplicateTitle, other->currentFilename}.message();
    if (!d.date)
        return RenameError{RenameError::Kind::dateRequired, {}}.message();
    // The date is confirmed before the rename when the local day differs or confirmation is still
    // pending.
    if (!current.activityDate || localDay(current.activityDate->toDateTime()) != localDay(*d.date)
        || current.dateNeedsConfirmation)
        confirmDate(id, *d.date);
    std::optional<ActivityRecommendation> recommendation;
    // The recommendation is passed on only while the draft title still equals it.
    if (d.recommendation && d.recommendation->title == d.title)
        recommendation = d.recommendation;
    const auto renamed = rename(id, d.title, d.project, recommendation);
    if (!renamed)
        return current.currentFilename + QStringLiteral(": ") + renamed.error().message();
    m_renameDrafts.remove(id);
    Q_EMIT renameStateChanged();
    return std::nullopt;
}

// Caches the folded form and words of each raw title. Once it holds more than 20000 entries, it is
// emptied whole to keep its size bounded.
const AppModel::FoldedTitle &AppModel::foldedTitle(const QString &title)
{
    if (const auto known = m_foldedTitles.constFind(title); known != m_foldedTitles.constEnd())
        return *known;
    if (m_foldedTitles.size() > 20000)
        m_foldedTitles.clear();
    FoldedTitle made;
    made.folded = TitleKey::folded(title);
    made.words = made.folded.split(u' ', Qt::SkipEmptyParts);
    return *m_foldedTitles.insert(title, made);
}

// A folded query shorter than 2 characters gets nothing. Candidates come from the AI, the engine's
// recommendations, learned patterns and engine completions. They are sorted by rank, then by
// title, and kept once per lowercase title. Dictionary hits top the list up when it is short, and
// the result is cut to the limit.
QList<ActivityRecommendation> AppModel::nameSuggestions(const ActivityRecord &record, const QString &typed, int limit)
{
    const QString q = TitleKey::folded(typed);
    if (q.size() < 2)
        return {};
    const QStringList queryWords = q.split(u' ', Qt::SkipEmptyParts);
    QSet<QString> preferred;
    for (const QString &tribe : m_settings.profileTribes())
        preferred.insert(TitleKey::folded(tribe));
    const QSet<QString> used = usedTitles(record);

    struct Scored
    {
        ActivityRecommendation candidate;
        double rank = 0;
    };
    QList<Scored> scored;
    // base: the scores for a folded title that starts with q, holds the
    // query words in order, contains q. known: the title's folded form and
    // words, when already at hand.
    const auto consider = [&](const ActivityRecommendation &candidate, const std::array<double, 3> &base, double extra,
                              const FoldedTitle *known = nullptr) {
        FoldedTitle computed;
        if (!known) {
            computed.folded = TitleKey::folded(candidate.title);
            computed.words = computed.folded.split(u' ', Qt::SkipEmptyParts);
            known = &computed;
        }
        const QString &k = known->folded;
        // A candidate equal to what is typed adds nothing, so it is skipped.
        if (k == q)
            return;
        double rank = 0;
        if (k.startsWith(q))
            rank = base[0];
        else if (!queryWords.isEmpty() && RecommendationEngine::inOrder(queryWords, known->words))
            rank = base[1];
        else if (k.contains(q))
            rank = base[2];
        else
            return;
        // Titles found in usedTitles for this record are never suggested.
        if (used.contains(TitleKey::of(candidate.title)))
            return;
        const QString project = TitleKey::folded(candidate.projectCategory.value_or(QString()));
        // Example: an AI title that starts with the query, in a preferred tribe's project, ranks
        // 370 + 20 = 390.
        if (preferred.contains(project) || project == QLatin1String("lainnya"))
            rank += 20;
        else if (project == QLatin1String("cuti"))
            rank += 12;
        scored.append({candidate, rank + extra});
    };

    for (const ActivityRecommendation &candidate : aiRecommendations(record))
        consider(candidate, {370, 270, 170}, 0);
    if (const auto recommended = recommendations(record)) {
        for (const ActivityRecommendation &candidate : recommended->candidates)
            consider(candidate, {360, 260, 160}, 0);
    }
    for (const LearnedPattern &pattern : std::as_const(m_learnedPatterns)) {
        // Most learned names match nothing typed: they are passed over
        // before a candidate is made of them.
        const FoldedTitle &key = foldedTitle(pattern.title);
        // The same contains and in-order tests that consider applies. startsWith implies contains,
        // so this early skip loses no match.
        if (!key.folded.contains(q) && (queryWords.isEmpty() || !RecommendationEngine::inOrder(queryWords, key.words)))
            continue;
        ActivityRecommendation candidate;
        candidate.id = QStringLiteral("learned-") + pattern.id.toString(QUuid::WithoutBraces).toUpper();
        candidate.title = pattern.title;
        candidate.projectCategory = pattern.projectCategory;
        candidate.activityCategory = pattern.activityCategory;
        candidate.entryID = pattern.entryID;
        candidate.source = RecommendationSource::learned;
        // Extra is 40 plus the use count capped at 10. Example: a pattern used 25 times that only
        // contains the query ranks 100 + 10 + 40 = 150 before the project bonus.
        consider(candidate, {300, 200, 100}, double(std::min<qint64>(pattern.useCount, 10)) + 40, &key);
    }
    if (m_engine) {
        const auto completions =
            m_engine->prefixSuggestions(typed, m_settings.nameStyle(), m_settings.profileTribes(), 12);
        for (const ActivityRecommendation &candidate : completions) {
            // Completions keep the engine's own score and bypass consider, so they get no project
            // bonus and no equal-to-query check.
            if (!used.contains(TitleKey::of(candidate.title)))
                scored.append({candidate, candidate.score});
        }
    }

    std::stable_sort(scored.begin(), scored.end(), [](const Scored &a, const Scored &b) {
        if (a.rank != b.rank)
            return a.rank > b.rank;
        return a.candidate.title < b.candidate.title;
    });
    QList<ActivityRecommendation> kept;
    QSet<QString> keptTitles;
    // The list is sorted, so the best-ranked entry of each lowercase title is the one kept.
    for (const Scored &entry : std::as_const(scored)) {
        const QString lowered = entry.candidate.title.toLower();
        if (keptTitles.contains(lowered))
            continue;
        keptTitles.insert(lowered);
        kept.append(entry.candidate);
    }
    if (kept.size() < limit) {
        const auto found = searchDictionary(typed);
        for (const ActivityRecommendation &candidate : found) {
            if (used.contains(TitleKey::of(candidate.title)))
                continue;
            const QString lowered = candidate.title.toLower();
            if (keptTitles.contains(lowered))
                continue;
            keptTitles.insert(lowered);
            // A dictionary title equal to the query is marked as seen but not added.
            if (TitleKey::folded(candidate.title) == q)
                continue;
            kept.append(candidate);
        }
    }
    // Dictionary hits can push the list past the limit; a negative limit gives an empty list.
    return kept.mid(0, std::max(limit, 0));
}

} // namespace Lumio
