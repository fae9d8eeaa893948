// Naming warnings, renaming a screenshot and learning from names.
#include "Core/AppModel.h"

#include <QFileInfo>
#include <QPointer>

#include "Core/AppSettings.h"
#include "Recommendation/LearnedPatternStore.h"
#include "Recommendation/RecommendationEngine.h"
#include "Recommendation/UniqueActivityName.h"
#include "Renaming/AvailablePath.h"
#include "Renaming/FileRenamer.h"
#include "Renaming/TitleKey.h"

namespace Lumio {

namespace {

// The folder part of a path, without the file name.
QString folderOf(const QString &path)
{
    return QFileInfo(path).path();
}

// The extension as splitExtension finds it in the file name, kept for the renamed file.
QString extensionOf(const QString &path)
{
    return splitExtension(QFileInfo(path).fileName()).extension;
}

// The calendar day of a moment in local time, which dates the new file name.
QDate localDay(const Moment &moment)
{
    return moment.toDateTime().toLocalTime().date();
}

// The title key of a title, or none for a title that cleans to nothing.
// The same titles are looked up for every record each time the lists are
// drawn, so the answers are kept, per thread.
std::optional<QString> titleKeyOf(const QString &title)
{
    thread_local QHash<QString, std::optional<QString>> known;
    if (const auto found = known.constFind(title); found != known.constEnd())
        return *found;
    // Once 16384 titles are kept, the whole table is dropped, which bounds its size without
    // tracking use.
    if (known.size() >= 16384)
        known.clear();
    std::optional<QString> key;
    // A title that cleans to nothing is kept as none, so it never clashes with an indexed title.
    if (!FileRenamer::sanitizeTitle(title).isEmpty())
        key = TitleKey::of(title);
    known.insert(title, key);
    return key;
}

} // namespace

// Finds another record in the same naming month whose renamed title has the same key, taking the
// first in record order. Only renamed records are in the title index, so unrenamed ones never
// clash. Gives none when the month is unknown, the title cleans to nothing, or no other record
// holds the key.
std::optional<ActivityRecord> AppModel::recordUsingTitle(const QString &title, const ActivityRecord &record)
{
    const auto month = namingMonth(record);
    if (!month)
        return std::nullopt;
    const auto key = titleKeyOf(title);
    if (!key)
        return std::nullopt;
    const auto &index = titleIndex();
    const auto titles = index.constFind(*month);
    if (titles == index.constEnd())
        return std::nullopt;
    const auto ids = titles->constFind(*key);
    if (ids == titles->constEnd())
        return std::nullopt;
    for (const QUuid &id : *ids) {
        if (id == record.id)
            continue;
        // this-> is needed because the parameter named record hides the member function.
        return this->record(id);
    }
    return std::nullopt;
}

std::optional<ScreenshotContentWarning> AppModel::duplicateNameWarning(const ActivityRecord &record,
                                                                       const std::optional<QString> &title)
{
    // The title being typed is checked when one is given; otherwise the record's present title is
    // checked.
    const QString typed = title ? *title : record.activityTitle.value_or(QString());
    const auto other = recordUsingTitle(typed, record);
    if (!other)
        return std::nullopt;
    // The suggestion is built from the other record's title, falling back to the typed one, and
    // made unique against the titles others hold in this month. It is left out when it has the
    // same key as the typed title.
    const QString base = other->activityTitle.value_or(typed);
    const QString suggestion = UniqueActivityName::unique(base, usedTitles(record));
    ScreenshotContentWarning::DuplicateName warning{other->currentFilename, std::nullopt};
    if (TitleKey::of(suggestion) != TitleKey::of(typed))
        warning.suggestion = suggestion;
    return ScreenshotContentWarning(warning);
}

QList<ScreenshotContentWarning> AppModel::contentWarnings(const ActivityRecord &record,
                                                          const std::optional<QDateTime> &date)
{
    // An empty text gives no warnings; that is cached too, as the text is
    // decoded only when a warning is first asked for.
    if (!record.ocrContentHash || *record.ocrContentHash != record.contentHash || !record.ocrMeetingContext
        || !record.ocrText)
        return {};
    // A given date wins over the activity date. The cache key is the id, the text hash and the
    // local day as year-month-day, or 0-0-0 with no day, so a record moved to another day has its
    // text evaluated again.
    std::optional<QDateTime> day = date;
    if (!day && record.activityDate)
        day = record.activityDate->toDateTime();
    const QDate local = day ? day->toLocalTime().date() : QDate();
    const QString key = record.id.toString(QUuid::WithoutBraces).toUpper() + u'|' + *record.ocrContentHash + u'|'
                        + QString::number(day ? local.year() : 0) + u'-' + QString::number(day ? local.month() : 0)
                        + u'-' + QString::number(day ? local.day() : 0);
    if (const auto cached = m_contentWarningCache.constFind(key); cached != m_contentWarningCache.constEnd())
        return *cached;
    const QList<ScreenshotContentWarning> warnings =
        ScreenshotContentWarning::evaluate(record.ocrText.value(), record.ocrMeetingContext, day);
    m_contentWarningCache.insert(key, warnings);
    return warnings;
}

std::optional<QUrl> AppModel::plannedRenameURL(const ActivityRecord &record, const QString &title) const
{
    // A name needs both a date and a title that cleans to something. The file stays in its folder
    // and keeps its extension, its name comes from the local day and the title, and availablePath
    // gets the current path along with the wanted one.
    if (!record.activityDate || FileRenamer::sanitizeTitle(title).isEmpty())
        return std::nullopt;
    const QString current = record.currentFileURL.toLocalFile();
    const QString name = FileRenamer::filename(localDay(*record.activityDate), title, extensionOf(current));
    return QUrl::fromLocalFile(availablePath(folderOf(current) + u'/' + name, current));
}

Result<QUrl, RenameError> AppModel::rename(const QUuid &id, const QString &title,
                                           const std::optional<QString> &projectCategory,
                                           const std::optional<ActivityRecommendation> &recommendation)
{
    // The checks run in this order: the record exists, the title cleans to something, the date is
    // set and confirmed, and the title is free in the month. A clash reports the other record's
    // file name.
    const auto found = record(id);
    if (!found)
        return RenameError{RenameError::Kind::sourceMissing, {}};
    const ActivityRecord &current = *found;
    const QString cleaned = FileRenamer::sanitizeTitle(title);
    if (cleaned.isEmpty())
        return RenameError{RenameError::Kind::emptyTitle, {}};
    if (!current.activityDate || current.dateNeedsConfirmation)
        return RenameError{RenameError::Kind::dateRequired, {}};
    if (const auto other = recordUsingTitle(cleaned, current))
        return RenameError{RenameError::Kind::duplicateTitle, other->currentFilename};
    const auto destination = plannedRenameURL(current, cleaned);
    if (!destination)
        return RenameError{RenameError::Kind::emptyTitle, {}};

    // The file moves first: a refused move leaves file and record as they were.
    if (auto moved = FileRenamer::rename(current.currentFileURL.toLocalFile(), destination->toLocalFile(), m_fileOps);
        !moved)
        return moved.error();

    const QUrl target = *destination;
    // Only after the move does the record take the new URL, file name and cleaned title. A
    // recommendation's category replaces the old one only when it has one, and without a
    // recommendation the chosen one is cleared. The renamed status puts the record into the title
    // index.
    update(id, [&](ActivityRecord &changed) {
        changed.currentFileURL = target;
        changed.currentFilename = QFileInfo(target.toLocalFile()).fileName();
        changed.activityTitle = cleaned;
        changed.projectCategory = projectCategory;
        if (recommendation) {
            if (recommendation->activityCategory)
                changed.activityCategory = recommendation->activityCategory;
            changed.selectedRecommendation = recommendation->title;
        } else {
            changed.selectedRecommendation.reset();
        }
        changed.renameStatus = RenameStatus::renamed;
    });

    // Up to 25 keywords from the read text go with the name; without an engine, none do.
    const QStringList keywords =
        m_engine ? m_engine->learningKeywords(current.ocrText.value_or(QString()), cleaned, 25) : QStringList();
    // A pattern file that cannot be written keeps the name in memory; the
    // rename stands.
    (void)m_learnedStore->learn(cleaned, keywords, projectCategory,
                                recommendation ? recommendation->activityCategory : std::nullopt,
                                recommendation ? recommendation->entryID : std::nullopt, now());
    // Reloading the patterns lets any change in pattern count or total use count reach the
    // recommendation cache key, so answers made before this rename are not reused.
    m_learnedPatterns = m_learnedStore->patterns();
    Q_EMIT learnedPatternsChanged();
    refreshLogAfterRename(id);
    return target;
}

void AppModel::confirmDate(const QUuid &id, const QDateTime &date)
{
    // A screenshot already sent keeps the date it was sent with.
    if (const auto found = record(id); !found || found->deliveryStatus != DeliveryStatus::notSent)
        return;
    // A date the record file cannot hold is refused: saved, it would fail
    // the next load of every record.
    const auto moment = Moment::storable(date);
    if (!moment) {
        setAlert(AppAlert::make(QStringLiteral("Tanggal tidak dapat dipakai"),
                                QStringLiteral("Pilih tanggal antara tahun 1 dan 9999.")));
        return;
    }
    // A manual date clears dateNeedsConfirmation, which rename requires to be false before it will
    // run.
    update(id, [&](ActivityRecord &record) {
        record.activityDate = *moment;
        record.dateSource = DateSource::manual;
        record.dateNeedsConfirmation = false;
    });
}

int AppModel::learnFromExistingNames()
{
    if (!m_engine)
        return 0;
    const QList<ActivityRecord> snapshot = m_records;
    int count = 0;
    // Only renamed records whose text was read for their present content count. The patterns are
    // reloaded after each learn, so a title found on several records is learned once.
    for (const ActivityRecord &record : snapshot) {
        if (record.renameStatus != RenameStatus::renamed || !record.ocrContentHash
            || *record.ocrContentHash != record.contentHash || !record.ocrMeetingContext || !record.activityTitle)
            continue;
        const QString &title = *record.activityTitle;
        const bool known = std::any_of(m_learnedPatterns.cbegin(), m_learnedPatterns.cend(), [&](const LearnedPattern &p) {
            return p.title.compare(title, Qt::CaseInsensitive) == 0;
        });
        if (known)
            continue;
        const QStringList keywords = m_engine->learningKeywords(record.ocrText.value_or(QString()), title, 25);
        (void)m_learnedStore->learn(title, keywords, record.projectCategory, record.activityCategory, std::nullopt,
                                    now());
        m_learnedPatterns = m_learnedStore->patterns();
        ++count;
    }
    if (count > 0)
        Q_EMIT learnedPatternsChanged();
    return count;
}

QCoro::Task<int> AppModel::learnFromAllMonthFolders()
{
    const auto master = m_settings.masterDirectoryPath();
    // A set m_historyLearning marks a run in progress, so a second call returns 0 at once.
    if (!m_engine || !master || m_historyLearning)
        co_return 0;
    // An empty progress is shown until the first callback reports counts.
    m_historyLearning = LearningProgress{};
    Q_EMIT renameStateChanged();

    // Named locals, not temporaries of the co_await expression: the progress
    // callback outlives the suspension.
    QPointer<AppModel> self(this);
    std::function<void(int, int)> progress = [self](int done, int total) {
        if (!self)
            return;
        self->m_historyLearning = LearningProgress{done, total};
        Q_EMIT self->renameStateChanged();
    };
    // Quitting, or the model gone, ends the run; what it learned since its
    // last write is written on quit.
    std::function<bool()> stopped = [self]() { return !self || self->m_quitting; };
    QCoro::Task<int> learning = LearnedPatternStore::learnHistory(*master, *m_engine, m_recognizer, *m_learnedStore,
                                                                  progress, m_clock, stopped);
    const int count = co_await std::move(learning);
    // After quitting, or with the model gone, nothing of the model is touched, but the count is
    // still returned.
    if (!self || m_quitting)
        co_return count;
    m_learnedPatterns = m_learnedStore->patterns();
    m_historyLearning.reset();
    Q_EMIT learnedPatternsChanged();
    Q_EMIT renameStateChanged();

    // The on-device suggestions are worked out again with the new patterns.
    QList<QUuid> ids;
    // Only records that carry a suggestions key are updated, so the others get no change; every
    // record of the period is still scheduled.
    QList<QUuid> keyed;
    for (const ActivityRecord &record : periodRecords()) {
        ids.append(record.id);
        if (record.aiSuggestionsKey)
            keyed.append(record.id);
    }
    for (const QUuid &id : std::as_const(keyed))
        update(id, [](ActivityRecord &changed) { changed.aiSuggestionsKey.reset(); });
    scheduleAISuggestions(ids);
    co_return count;
}

} // namespace Lumio
