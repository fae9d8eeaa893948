#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "Core/AppModel.h"
#include "Pages/Dashboard/EvidenceStatus.h"
#include "Models/ActivityRecord.h"
#include "Recommendation/ActivityEvidence.h"
#include "Recommendation/ActivityRecommendation.h"
#include "Recommendation/RecommendationSource.h"

namespace Lumio {

// What a rename card, its suggestion blocks and the rename panel show for one
// record, worked out from the model: the widgets only draw it.
class RenameCardState
{
public:
    // The screen-text suggestion block.
    enum class ScreenBlock {
        reading,  // queued for recognition or being read now
        notRead,  // the text is missing or stale and nothing reads it
        hidden,   // read, but no candidates
        list,     // heading and rows
    };
    // The on-device suggestion block.
    enum class AiBlock { progress, hidden, list };

    // A screenshot already handed over (or on its way) keeps its name.
    static bool isLocked(const ActivityRecord &record) { return record.deliveryStatus != DeliveryStatus::notSent; }
    // The stored text was read from the file's present content.
    static bool textIsCurrent(const ActivityRecord &record);

    static QString sourceLabel(RecommendationSource source);
    static QString evidenceLabel(ActivityEvidence evidence);
    // "Saran dari screenshot", with " · " and the evidence labels when any.
    static QString screenHeading(const QList<ActivityEvidence> &evidence);
    // Source label, then "kecocokan rendah" and "nama asal sudah dipakai
    // bulan ini" when they apply, joined by " · ".
    static QString screenDetail(const ActivityRecommendation &candidate);

    static ScreenBlock screenBlock(AppModel &model, const ActivityRecord &record);
    static AiBlock aiBlock(AppModel &model, const ActivityRecord &record);
    // The row is the draft's chosen recommendation.
    static bool isChosen(const RenameDraft &draft, const ActivityRecommendation &candidate);

    // The card's date heading: the draft's (else the record's) date as
    // "17 Agustus 2025", else the month title of the record's period, else
    // the shown period's title.
    static QString dateHeading(const AppModel &model, const ActivityRecord &record, const RenameDraft &draft);

    // The planned rename of the card; absent for a locked record.
    static std::optional<AppModel::RenameChange> change(const AppModel &model, const ActivityRecord &record);
    // Another record of the month holds the draft's title.
    static bool titleTaken(AppModel &model, const ActivityRecord &record);
    static bool canApply(AppModel &model, const ActivityRecord &record);
    // Why the apply button is off (empty when it is not or no reason is told).
    static QString applyTooltip(AppModel &model, const ActivityRecord &record);
    // "Dari: <name>\nMenjadi: <planned or ->".
    static QString confirmationMessage(const ActivityRecord &record, const std::optional<AppModel::RenameChange> &change);
    static QString plannedTooltip(const AppModel::RenameChange &change);

    // The record's state on its way to the log; the blocker left to tell
    // after the pill's earlier rules is an empty title or a missing file.
    static EvidenceStatus::Pill chip(AppModel &model, const ActivityRecord &record, bool fileExists);

    static QString lockedText();
};

} // namespace Lumio
