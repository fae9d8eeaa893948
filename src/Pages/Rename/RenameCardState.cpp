/*
 * Works out from the AppModel everything a rename card shows: the labels for recommendation
 * sources and evidence kinds, which suggestion blocks appear, the date heading, the planned rename
 * and whether it may be applied, and the status pill. The functions are static, keep no state and
 * query the model afresh on each call. isLocked gates both change and the apply tooltip, and
 * canApply combines the planned change with the check for a title already used that month.
 */
#include "Pages/Rename/RenameCardState.h"

#include <QStringList>

#include "Utils/Formatters.h"

namespace Lumio {

bool RenameCardState::textIsCurrent(const ActivityRecord &record)
{
    // The text counts as current only when it was read from the same content hash the file has now
    // and a meeting context was stored with it; a missing hash or context counts as stale.
    return record.ocrContentHash && *record.ocrContentHash == record.contentHash && record.ocrMeetingContext;
}

QString RenameCardState::sourceLabel(RecommendationSource source)
{
    switch (source) {
    case RecommendationSource::dictionary: return QStringLiteral("Kamus");
    case RecommendationSource::learned: return QStringLiteral("Pernah dipakai");
    case RecommendationSource::screen: return QStringLiteral("Judul di layar");
    case RecommendationSource::calendar: return QStringLiteral("Kalender");
    case RecommendationSource::onDevice: return QStringLiteral("AI di perangkat");
    }
    // A value not named in the switch gives an empty label.
    return {};
}

QString RenameCardState::evidenceLabel(ActivityEvidence evidence)
{
    switch (evidence) {
    case ActivityEvidence::meeting: return QStringLiteral("Rapat online");
    case ActivityEvidence::chat: return QStringLiteral("Diskusi chat");
    case ActivityEvidence::document: return QStringLiteral("Dokumen");
    case ActivityEvidence::presentation: return QStringLiteral("Presentasi");
    case ActivityEvidence::design: return QStringLiteral("Aplikasi desain");
    case ActivityEvidence::video: return QStringLiteral("Penyuntingan video");
    case ActivityEvidence::spreadsheet: return QStringLiteral("Spreadsheet");
    case ActivityEvidence::code: return QStringLiteral("Pengembangan/pengujian");
    case ActivityEvidence::leave: return QStringLiteral("Cuti/izin");
    }
    // A value not named in the switch gives an empty label.
    return {};
}

QString RenameCardState::screenHeading(const QList<ActivityEvidence> &evidence)
{
    QString heading = QStringLiteral("Saran dari screenshot");
    if (evidence.isEmpty())
        return heading;
    QStringList labels;
    for (const ActivityEvidence kind : evidence)
        labels.append(evidenceLabel(kind));
    // Evidence [meeting, document] gives "Saran dari screenshot · Rapat online, Dokumen".
    return heading + QStringLiteral(" · ") + labels.join(QStringLiteral(", "));
}

QString RenameCardState::screenDetail(const ActivityRecommendation &candidate)
{
    QStringList parts{sourceLabel(candidate.source)};
    if (candidate.lowConfidence)
        parts.append(QStringLiteral("kecocokan rendah"));
    // A candidate whose id ends in "#variasi" gets the extra note that its original name is
    // already used this month.
    if (candidate.id.endsWith(QStringLiteral("#variasi")))
        parts.append(QStringLiteral("nama asal sudah dipakai bulan ini"));
    return parts.join(QStringLiteral(" · "));
}

RenameCardState::ScreenBlock RenameCardState::screenBlock(AppModel &model, const ActivityRecord &record)
{
    // Recognition that is under way or waiting takes precedence over both stale and current text.
    const bool reading = model.ocrInProgress().contains(record.id) || model.isOCRWaiting(record.id);
    if (reading)
        return ScreenBlock::reading;
    if (!textIsCurrent(record))
        return ScreenBlock::notRead;
    const auto result = model.recommendations(record);
    // Absent results and an empty candidate list both hide the block.
    if (!result || result->candidates.isEmpty())
        return ScreenBlock::hidden;
    return ScreenBlock::list;
}

RenameCardState::AiBlock RenameCardState::aiBlock(AppModel &model, const ActivityRecord &record)
{
    if (model.aiInProgress().contains(record.id))
        return AiBlock::progress;
    return model.aiRecommendations(record).isEmpty() ? AiBlock::hidden : AiBlock::list;
}

bool RenameCardState::isChosen(const RenameDraft &draft, const ActivityRecommendation &candidate)
{
    return draft.recommendation && draft.recommendation->id == candidate.id;
}

QString RenameCardState::dateHeading(const AppModel &model, const ActivityRecord &record, const RenameDraft &draft)
{
    // The order of precedence is the draft's date, then the record's activity date, then the month
    // of the period key, then the model's shown period.
    std::optional<QDateTime> date = draft.date;
    if (!date && record.activityDate)
        date = record.activityDate->toDateTime();
    if (date)
        return Formatters::mediumDate(*date);
    if (record.periodKey)
        return Formatters::monthTitle(*record.periodKey);
    return model.period().title();
}

std::optional<AppModel::RenameChange> RenameCardState::change(const AppModel &model, const ActivityRecord &record)
{
    if (isLocked(record))
        return std::nullopt;
    // A locked record has no planned change, even when the model would work one out.
    return model.renameChange(record);
}

bool RenameCardState::titleTaken(AppModel &model, const ActivityRecord &record)
{
    // The draft's title, not the record's stored title, is compared with the month's other
    // records.
    return model.recordUsingTitle(model.draft(record).title, record).has_value();
}

bool RenameCardState::canApply(AppModel &model, const ActivityRecord &record)
{
    return change(model, record).has_value() && !titleTaken(model, record);
}

QString RenameCardState::applyTooltip(AppModel &model, const ActivityRecord &record)
{
    // The locked reason takes precedence over a taken title.
    if (isLocked(record))
        return lockedText();
    if (titleTaken(model, record))
        return QStringLiteral("Nama aktivitas sudah dipakai di bulan ini. Gunakan nama lain.");
    return {};
}

QString RenameCardState::confirmationMessage(const ActivityRecord &record,
                                             const std::optional<AppModel::RenameChange> &change)
{
    return QStringLiteral("Dari: ") + record.currentFilename + u'\n' + QStringLiteral("Menjadi: ")
           + (change ? change->newFilename : QStringLiteral("-"));
}

QString RenameCardState::plannedTooltip(const AppModel::RenameChange &change)
{
    // When a number was added so that no file is overwritten, the tooltip explains that instead of
    // showing the name.
    if (change.numberAdded)
        return QStringLiteral("Nama sudah dipakai file lain; nomor ditambahkan agar tidak menimpa.");
    return change.newFilename;
}

EvidenceStatus::Pill RenameCardState::chip(AppModel &model, const ActivityRecord &record, bool fileExists)
{
    // The duplicate check uses the stored title; an absent title is checked as an empty string.
    const bool duplicate = model.recordUsingTitle(record.activityTitle.value_or(QString()), record).has_value();
    std::optional<QString> blocker;
    // An empty or whitespace-only title takes precedence over a missing file as the blocker.
    if (record.activityTitle.value_or(QString()).trimmed().isEmpty())
        blocker = QStringLiteral("Ganti nama sesuai format terlebih dahulu.");
    else if (!fileExists)
        blocker = QStringLiteral("File screenshot tidak ditemukan.");
    return EvidenceStatus::localStatusPill(record, blocker, duplicate);
}

QString RenameCardState::lockedText()
{
    return QStringLiteral("Screenshot sudah dikirim ke Slack, jadi namanya tidak dapat diubah lagi.");
}

} // namespace Lumio
