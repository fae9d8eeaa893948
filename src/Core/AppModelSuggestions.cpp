// On-device name suggestions: one worker asks the language model for names
// of one record at a time, off the main thread, and keeps the answers in the
// record under the key of the screen content and tribes they were made for.
#include "Core/AppModel.h"

#include <algorithm>

#include <QtConcurrent>

#include <QCoro/QCoroFuture>

#include "Core/AppSettings.h"
#include "Recommendation/OnDeviceNamer.h"
#include "Renaming/TitleKey.h"

namespace Lumio {

namespace {

constexpr qsizetype maxNameExamples = 400;

// Not named yet, text read from the present content, and no names stored for
// its present key.
bool needsNames(const ActivityRecord &record, const QString &key)
{
    return record.renameStatus == RenameStatus::original && record.ocrContentHash
           && *record.ocrContentHash == record.contentHash && record.ocrMeetingContext
           && (!record.aiSuggestionsKey || *record.aiSuggestionsKey != key);
}

} // namespace

void AppModel::setLanguageModel(std::shared_ptr<LanguageModel> model)
{
    m_languageModel = model ? std::move(model) : std::make_shared<SystemLanguageModel>();
}

std::optional<QString> AppModel::aiUnavailableReason() const
{
    return OnDeviceNamer::unavailableReason(*m_languageModel);
}

bool AppModel::aiSuggestionsActive() const
{
    return m_settings.aiSuggestionsEnabled() && m_languageModel->isAvailable();
}

QString AppModel::aiKey(const ActivityRecord &record) const
{
    return QStringLiteral("v2|") + record.ocrContentHash.value_or(QString()) + u'|'
           + m_settings.profileTribes().join(u',');
}

void AppModel::scheduleAISuggestions(const QList<QUuid> &ids)
{
    if (!aiSuggestionsActive())
        return;
    for (const QUuid &id : ids) {
        if (m_aiQueue.contains(id))
            continue;
        const std::optional<ActivityRecord> found = record(id);
        if (found && needsNames(*found, aiKey(*found)))
            m_aiQueue.append(id);
    }
    if (m_aiRunning || m_aiQueue.isEmpty())
        return;
    m_aiRunning = true;
    runAIQueue();
}

QCoro::Task<> AppModel::runAIQueue()
{
    QPointer<AppModel> self(this);
    // Entries left when the feature stops wait for the next queueing call.
    while (!m_aiQueue.isEmpty() && aiSuggestionsActive()) {
        const QUuid id = m_aiQueue.takeFirst();
        const std::optional<ActivityRecord> found = record(id);
        if (!found)
            continue;
        // The names are stored under the key of the content they were asked for.
        const QString key = aiKey(*found);
        if (!needsNames(*found, key))
            continue;

        QStringList candidates;
        if (const auto result = recommendations(*found)) {
            for (const ActivityRecommendation &candidate : result->candidates)
                candidates.append(candidate.title);
        }
        setAiInProgress(id, true);
        const QString text = found->ocrText.value_or(QString());
        const QStringList examples = userNameExamples();
        const QStringList tribes = m_settings.profileTribes();
        const std::shared_ptr<LanguageModel> model = m_languageModel;
        QFuture<Result<QStringList>> asking = QtConcurrent::run(&m_aiPool, [model, text, candidates, examples, tribes] {
            return OnDeviceNamer::suggestNames(*model, text, candidates, examples, tribes);
        });
        const Result<QStringList> names = co_await asking;
        if (!self)
            co_return;
        setAiInProgress(id, false);
        // A failed request leaves no names under the present key, so the
        // record is not asked again until its content or the tribes change.
        const QStringList stored = names ? *names : QStringList{};
        update(id, [&](ActivityRecord &record) {
            record.aiSuggestions = stored;
            record.aiSuggestionsKey = key;
        });
    }
    m_aiRunning = false;
}

QList<ActivityRecommendation> AppModel::aiRecommendations(const ActivityRecord &record)
{
    if (!aiSuggestionsActive() || !record.aiSuggestionsKey || *record.aiSuggestionsKey != aiKey(record)
        || !record.aiSuggestions)
        return {};
    const QSet<QString> used = usedTitles(record);
    QList<ActivityRecommendation> names;
    for (const QString &name : std::as_const(*record.aiSuggestions)) {
        if (used.contains(TitleKey::of(name)))
            continue;
        ActivityRecommendation recommendation;
        recommendation.id = QStringLiteral("ai-") + QString::number(names.size()) + u'-' + TitleKey::folded(name);
        recommendation.title = name;
        recommendation.source = RecommendationSource::onDevice;
        names.append(recommendation);
    }
    return names;
}

QStringList AppModel::userNameExamples() const
{
    QList<const ActivityRecord *> named;
    for (const ActivityRecord &record : m_records) {
        if (record.renameStatus == RenameStatus::renamed && record.activityTitle && !record.activityTitle->isEmpty())
            named.append(&record);
    }
    std::stable_sort(named.begin(), named.end(),
                     [](const ActivityRecord *a, const ActivityRecord *b) { return a->updatedAt > b->updatedAt; });
    QList<const LearnedPattern *> patterns;
    for (const LearnedPattern &pattern : m_learnedPatterns)
        patterns.append(&pattern);
    std::stable_sort(patterns.begin(), patterns.end(),
                     [](const LearnedPattern *a, const LearnedPattern *b) { return a->lastUsedAt > b->lastUsedAt; });

    QStringList titles;
    for (const ActivityRecord *record : std::as_const(named))
        titles.append(*record->activityTitle);
    for (const LearnedPattern *pattern : std::as_const(patterns))
        titles.append(pattern->title);
    return titles.mid(0, maxNameExamples);
}

void AppModel::aiSuggestionsSettingChanged()
{
    if (!aiSuggestionsActive()) {
        m_aiQueue.clear();
        return;
    }
    QList<QUuid> ids;
    for (const ActivityRecord &record : periodRecords())
        ids.append(record.id);
    scheduleAISuggestions(ids);
}

void AppModel::setAiInProgress(const QUuid &id, bool inProgress)
{
    if (inProgress == m_aiInProgress.contains(id))
        return;
    if (inProgress)
        m_aiInProgress.insert(id);
    else
        m_aiInProgress.remove(id);
    Q_EMIT aiStateChanged();
}

} // namespace Lumio
