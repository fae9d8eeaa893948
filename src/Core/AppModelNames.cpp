// Name candidates of a screenshot, the per-month title index and capture times.
#include "Core/AppModel.h"

#include <algorithm>

#include <QFileInfo>
#include <QtConcurrent>

#include <QCoro/QCoroFuture>

#include "CalendarIntegration/CalendarService.h"
#include "Core/AppSettings.h"
#include "Recommendation/RecommendationEngine.h"
#include "Recommendation/UniqueActivityName.h"
#include "Renaming/TitleKey.h"
#include "ScreenshotImport/ScreenshotDateExtractor.h"

namespace Lumio {

namespace {

// The activity date as a QDateTime, or none when the record has none.
std::optional<QDateTime> activityDateTime(const ActivityRecord &record)
{
    if (!record.activityDate)
        return std::nullopt;
    return record.activityDate->toDateTime();
}

} // namespace

std::optional<QString> AppModel::namingMonth(const ActivityRecord &record)
{
    // The period key decides when there is one; the activity date is only
    // turned into local time (a costly look at the time zone) without it.
    if (record.periodKey)
        return record.periodKey;
    // periodKey is always empty here, so the month comes from the activity date alone.
    return TitleKey::namingMonth(record.periodKey, activityDateTime(record));
}

// Only a renamed record with a non-empty title and a known naming month gets an entry. Both the
// full build in titleIndex and the entries given to moveInTitleIndex come from here, so a patched
// index matches a rebuilt one.
std::optional<AppModel::TitleIndexEntry> AppModel::titleIndexEntry(const ActivityRecord &record)
{
    if (record.renameStatus != RenameStatus::renamed || !record.activityTitle || record.activityTitle->isEmpty())
        return std::nullopt;
    auto month = namingMonth(record);
    if (!month)
        return std::nullopt;
    return TitleIndexEntry{std::move(*month), TitleKey::of(*record.activityTitle)};
}

// Built once into m_derived.titleIndex as month, then title key, then the ids holding that title
// in the order of m_records. Later calls return it while it is set.
const QHash<QString, QHash<QString, QList<QUuid>>> &AppModel::titleIndex()
{
    if (!m_derived.titleIndex) {
        QHash<QString, QHash<QString, QList<QUuid>>> index;
        for (const ActivityRecord &record : std::as_const(m_records)) {
            if (const auto entry = titleIndexEntry(record))
                index[entry->month][entry->key].append(record.id);
        }
        m_derived.titleIndex = std::move(index);
    }
    return *m_derived.titleIndex;
}

void AppModel::moveInTitleIndex(const QUuid &id, const std::optional<TitleIndexEntry> &from,
                                const std::optional<TitleIndexEntry> &to)
{
    // With no index built there is nothing to patch, since the next titleIndex call builds it from
    // the records.
    if (!m_derived.titleIndex || from == to)
        return;
    auto &index = *m_derived.titleIndex;
    if (from) {
        auto month = index.find(from->month);
        if (month != index.end()) {
            auto ids = month->find(from->key);
            if (ids != month->end()) {
                ids->removeOne(id);
                // Emptied key and month maps are erased, as a rebuild would not contain them.
                if (ids->isEmpty())
                    month->erase(ids);
            }
            if (month->isEmpty())
                index.erase(month);
        }
    }
    if (to) {
        // The ids of one title stay in the order of the records.
        QList<QUuid> &ids = index[to->month][to->key];
        // Skips ids whose records come earlier. Ids at record positions 2 and 7 and a moved record
        // at 5 give at = 1, so the list becomes 2, 5, 7.
        const int position = indexOf(id);
        qsizetype at = 0;
        while (at < ids.size() && indexOf(ids.at(at)) < position)
            ++at;
        ids.insert(at, id);
    }
}

// Gives the title keys of the record's naming month that some other record holds. A key held only
// by the record itself is left out, so keeping its own title is no clash: ids [self] give nothing,
// while [self, other] give the key.
QSet<QString> AppModel::usedTitles(const ActivityRecord &record)
{
    const auto month = namingMonth(record);
    if (!month)
        return {};
    QSet<QString> used;
    const auto &titles = titleIndex().value(*month);
    for (auto it = titles.cbegin(); it != titles.cend(); ++it) {
        const QList<QUuid> &ids = it.value();
        if (std::any_of(ids.cbegin(), ids.cend(), [&](const QUuid &id) { return id != record.id; }))
            used.insert(it.key());
    }
    return used;
}

QCoro::Task<> AppModel::buildLearnedIndex()
{
    if (!m_engine || m_learnedPatterns.isEmpty())
        co_return;
    // After the await, the guard tells whether the model was destroyed while the build ran.
    QPointer<AppModel> self(this);
    // Until it is handed back, the engine reads the names one by one.
    const RecommendationEngine::LearnedBuild build = m_engine->beginLearnedBuild();
    QFuture<std::shared_ptr<RecommendationEngine::LearnedIndex>> building =
        QtConcurrent::run(&m_pool, &RecommendationEngine::buildLearnedIndex, m_learnedPatterns);
    std::shared_ptr<RecommendationEngine::LearnedIndex> built = co_await building;
    if (!self)
        co_return;
    // Dropped when a change to the names was indexed in the meantime.
    m_engine->adoptLearnedIndex(build, std::move(built));
}

std::optional<RecommendationResult> AppModel::recommendations(const ActivityRecord &record)
{
    // Candidates come only from text read for the file's present content, with a meeting context.
    if (!m_engine || !record.ocrContentHash || *record.ocrContentHash != record.contentHash
        || !record.ocrMeetingContext)
        return std::nullopt;

    const QSet<QString> used = usedTitles(record);
    // Sorted because a QSet has no fixed order, and equal sets must give equal cache keys.
    QStringList usedSorted(used.cbegin(), used.cend());
    std::sort(usedSorted.begin(), usedSorted.end());
    qint64 useCount = 0;
    for (const LearnedPattern &pattern : std::as_const(m_learnedPatterns))
        useCount += pattern.useCount;
    // The key holds all the answer depends on, including the calendar version, the pattern count
    // and the summed use count. A pattern learned or used again therefore gives a new key.
    const QString key = record.id.toString(QUuid::WithoutBraces).toUpper() + u'|' + *record.ocrContentHash + u'|'
                        + usedSorted.join(QChar(0x00A6)) + QStringLiteral("|cal") + QString::number(m_calendar->version()) + u'|'
                        + m_settings.profileTribes().join(QString()) + u'|' + QString::number(m_learnedPatterns.size())
                        + u'|' + QString::number(useCount) + u'|' + nameStyleToString(m_settings.nameStyle());
    if (const auto cached = m_recommendationCache.constFind(key); cached != m_recommendationCache.constEnd())
        return *cached;

    const RecommendationResult result =
        m_engine->recommend(record.ocrText.value_or(QString()), record.originalFilename, m_learnedPatterns,
                            m_settings.profileTribes(), m_settings.nameStyle(), candidateLimit);
    const QSet<ActivityEvidence> evidence(result.evidence.cbegin(), result.evidence.cend());
    const QList<ActivityRecommendation> fromCalendar = calendarCandidates(record, evidence);

    QList<ActivityRecommendation> candidates;
    if (fromCalendar.isEmpty()) {
        candidates = result.candidates;
    } else {
        // Calendar candidates go first, so the stable sort keeps them ahead on equal scores; the
        // first of each lower-cased title stays. For example, calendar "Rapat A" 0.9, engine "B"
        // 0.9 and engine "rapat a" 0.8 give "Rapat A", "B".
        QList<ActivityRecommendation> merged = fromCalendar + result.candidates;
        std::stable_sort(merged.begin(), merged.end(),
                         [](const ActivityRecommendation &a, const ActivityRecommendation &b) { return a.score > b.score; });
        QSet<QString> seen;
        for (const ActivityRecommendation &candidate : std::as_const(merged)) {
            const QString lowered = candidate.title.toLower();
            if (seen.contains(lowered))
                continue;
            seen.insert(lowered);
            candidates.append(candidate);
            if (candidates.size() == candidateLimit)
                break;
        }
    }

    RecommendationResult final;
    final.evidence = result.evidence;
    // Made distinct from the titles others hold in the month before the result is cached.
    final.candidates = uniqueCandidates(candidates, used);
    final.hasSufficientText = result.hasSufficientText;
    m_recommendationCache.insert(key, final);
    return final;
}

QList<ActivityRecommendation> AppModel::uniqueCandidates(const QList<ActivityRecommendation> &candidates,
                                                        const QSet<QString> &used)
{
    // taken grows with each accepted key, so later candidates cannot reuse an earlier one's name.
    // A candidate whose name's key is still taken is dropped.
    QSet<QString> taken = used;
    QList<ActivityRecommendation> out;
    for (ActivityRecommendation candidate : candidates) {
        const QString name = UniqueActivityName::unique(candidate.title, taken);
        const QString key = TitleKey::of(name);
        if (taken.contains(key))
            continue;
        // A changed title marks its id with "#variasi" to tell it from the unchanged candidate.
        if (name != candidate.title) {
            candidate.id += QStringLiteral("#variasi");
            candidate.title = name;
        }
        taken.insert(key);
        out.append(candidate);
    }
    return out;
}

QList<ActivityRecommendation> AppModel::searchDictionary(const QString &query)
{
    if (!m_engine)
        return {};
    return m_engine->search(query, m_learnedPatterns, m_settings.nameStyle(), m_settings.profileTribes(), searchLimit);
}

std::optional<QDateTime> AppModel::captureTime(const ActivityRecord &record)
{
    // A time written in the intake name wins, then one in the current name.
    // A name with a date alone reads as noon and carries no time.
    for (const QString &name : {record.originalFilename, record.currentFilename}) {
        const auto written = ScreenshotDateExtractor::namedDateFromFilename(name);
        if (written && written->hasTime)
            return written->date;
    }

    // The cache key is the local path plus the activity date in seconds, so a moved file or a
    // changed date gives a new key. Whole numbers get ".0": 1700000000 becomes "1700000000.0", and
    // no date gives "0.0". Times read from names are not cached.
    const QString path = record.currentFileURL.toLocalFile();
    const double seconds = record.activityDate ? record.activityDate->unixSeconds() : 0.0;
    QString secondsText = QString::number(seconds, 'g', 17);
    if (!secondsText.contains(u'.') && !secondsText.contains(u'e'))
        secondsText += QStringLiteral(".0");
    const QString key = path + u'|' + secondsText;
    if (const auto cached = m_captureTimeCache.constFind(key); cached != m_captureTimeCache.constEnd())
        return *cached;

    std::optional<QDateTime> result;
    const QDateTime created = QFileInfo(path).birthTime();
    // A birth time counts only when the file system gives one and, if there is an activity date,
    // when both fall on the same local day. A file created the day before gives none, and none is
    // cached as well.
    if (created.isValid()) {
        const auto activity = activityDateTime(record);
        if (!activity || activity->toLocalTime().date() == created.toLocalTime().date())
            result = created;
    }
    m_captureTimeCache.insert(key, result);
    return result;
}

} // namespace Lumio
