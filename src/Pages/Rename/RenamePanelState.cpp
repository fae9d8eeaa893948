/*
 * Backs the detail view's rename panel, which edits its own title and project copy while every
 * query re-reads the record from the model by ID through current(). A record that has left the
 * model therefore makes section() report locked and turns the name queries into nothing.
 * plannedName() and desiredName() set the model's collision-aware name against the bare one to
 * tell whether a counter was added. canRename() gates the confirmation, and performRename() hands
 * title, project and the still-matching candidate to the model, keeping only a failure's message.
 */
#include "Pages/Rename/RenamePanelState.h"

#include <QFileInfo>

#include "Core/AppModel.h"
#include "Core/AppSettings.h"
#include "Pages/Rename/RenameCardState.h"
#include "Renaming/AvailablePath.h"
#include "Renaming/FileRenamer.h"

namespace Lumio {

RenamePanelState::RenamePanelState(AppModel &model, const ActivityRecord &record)
    : title(record.activityTitle.value_or(QString())), project(record.projectCategory), m_model(model),
      m_recordID(record.id)
{
}

std::optional<ActivityRecord> RenamePanelState::current() const
{
    return m_model.record(m_recordID);
}

RenamePanelState::Section RenamePanelState::section() const
{
    // The checks run in priority order, so a locked record stays locked even while OCR is running,
    // and reading wins over a missing recommendation.
    const auto record = current();
    if (!record || RenameCardState::isLocked(*record))
        return Section::locked;
    if (m_model.ocrInProgress().contains(m_recordID) || !RenameCardState::textIsCurrent(*record))
        return Section::reading;
    if (!recommendations())
        return Section::unavailable;
    return Section::ready;
}

std::optional<RecommendationResult> RenamePanelState::recommendations() const
{
    const auto record = current();
    if (!record)
        return std::nullopt;
    return m_model.recommendations(*record);
}

QList<ActivityRecommendation> RenamePanelState::dictionaryResults() const
{
    // Only spaces and tabs are stripped from both ends, so "  rapat\t" searches "rapat" while a
    // query of just a newline is still searched.
    QString trimmed = query;
    while (!trimmed.isEmpty() && (trimmed.front() == u' ' || trimmed.front() == u'\t'))
        trimmed.remove(0, 1);
    while (!trimmed.isEmpty() && (trimmed.back() == u' ' || trimmed.back() == u'\t'))
        trimmed.chop(1);
    if (trimmed.isEmpty())
        return {};
    return m_model.searchDictionary(trimmed);
}

std::optional<QString> RenamePanelState::plannedName() const
{
    const auto record = current();
    if (!record)
        return std::nullopt;
    // Uses the panel's unconfirmed title, not the record's stored one, so the preview follows
    // typing.
    const auto url = m_model.plannedRenameURL(*record, title);
    if (!url)
        return std::nullopt;
    return url->fileName();
}

std::optional<QString> RenamePanelState::desiredName() const
{
    const auto record = current();
    // No date, or a title that sanitizes to nothing, gives no name; the date is taken in local
    // time and the extension comes from the current file name.
    if (!record || !record->activityDate || FileRenamer::sanitizeTitle(title).isEmpty())
        return std::nullopt;
    const QString ext = splitExtension(record->currentFileURL.fileName()).extension;
    return FileRenamer::filename(record->activityDate->toDateTime().toLocalTime().date(), title, ext);
}

bool RenamePanelState::nameIsNumbered() const
{
    const auto planned = plannedName();
    return planned && desiredName() != planned;
}

bool RenamePanelState::needsDateConfirmation() const
{
    const auto record = current();
    // A date flagged for confirmation and a missing date both count.
    return record && (record->dateNeedsConfirmation || !record->activityDate);
}

bool RenamePanelState::canRename() const
{
    const auto record = current();
    if (!record || RenameCardState::isLocked(*record))
        return false;
    // The file must still exist on disk and the date must be present and confirmed before any name
    // is considered.
    if (!QFileInfo::exists(record->currentFileURL.toLocalFile()) || !record->activityDate
        || record->dateNeedsConfirmation)
        return false;
    const auto planned = plannedName();
    if (!planned)
        return false;
    // Something must differ from the record: the file name, the raw title or the project, so a
    // title edit that sanitizes to the same file name still enables renaming.
    return *planned != record->currentFilename || title != record->activityTitle.value_or(QString())
           || project != record->projectCategory;
}

QString RenamePanelState::confirmationMessage() const
{
    const auto record = current();
    // A vanished record shows an empty source name and a missing planned name shows "-".
    return QStringLiteral("Dari: ") + (record ? record->currentFilename : QString()) + u'\n'
           + QStringLiteral("Menjadi: ") + plannedName().value_or(QStringLiteral("-"));
}

void RenamePanelState::choose(const ActivityRecommendation &candidate)
{
    chosen = candidate;
    title = candidate.title;
    // The project changes only when the candidate's category equals a configured one ignoring
    // case, and the configured spelling is kept: "design" against "Design" sets "Design"; no match
    // keeps the current project.
    if (candidate.projectCategory) {
        const QStringList projects = m_model.settings().projectCategories();
        for (const QString &category : projects) {
            if (category.compare(*candidate.projectCategory, Qt::CaseInsensitive) == 0) {
                project = category;
                break;
            }
        }
    }
    errorMessage.reset();
}

void RenamePanelState::performRename()
{
    std::optional<ActivityRecommendation> recommendation;
    // The candidate is passed only while the title is still the one it set; editing the title
    // after choosing drops it.
    if (chosen && chosen->title == title)
        recommendation = chosen;
    const auto renamed = m_model.rename(m_recordID, title, project, recommendation);
    if (renamed)
        errorMessage.reset();
    else
        errorMessage = renamed.error().message();
}

QString RenamePanelState::matchedLine(const ActivityRecommendation &candidate)
{
    if (candidate.matchedTerms.isEmpty())
        return {};
    // mid(0, 4) takes up to four terms, so two terms give "cocok: a, b".
    return QStringLiteral("cocok: ") + candidate.matchedTerms.mid(0, 4).join(QStringLiteral(", "));
}

} // namespace Lumio
