#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QUuid>

#include "Recommendation/ActivityRecommendation.h"
#include "Recommendation/RecommendationResult.h"

namespace Lumio {

class AppModel;
struct ActivityRecord;

// The rename panel of the activity detail view: its own name and project
// (not the model's drafts), the candidate picked last, the dictionary query
// and the message of the last failed rename; every rename goes through the
// model after a confirmation.
class RenamePanelState
{
public:
    enum class Section { locked, reading, unavailable, ready };

    RenamePanelState(AppModel &model, const ActivityRecord &record);

    const QUuid &recordID() const { return m_recordID; }
    QString title;
    std::optional<QString> project;
    std::optional<ActivityRecommendation> chosen;
    QString query;
    bool showOCRText = false;
    std::optional<QString> errorMessage;

    Section section() const;
    // The model's answer for the ready section.
    std::optional<RecommendationResult> recommendations() const;
    // The dictionary's answer for the query (spaces and tabs trimmed);
    // nothing is searched for an empty query.
    QList<ActivityRecommendation> dictionaryResults() const;
    // The file name a rename would give, collision counter included.
    std::optional<QString> plannedName() const;
    // The same without the counter.
    std::optional<QString> desiredName() const;
    bool nameIsNumbered() const;
    bool needsDateConfirmation() const;
    bool canRename() const;
    // "Dari: <name>\nMenjadi: <planned or ->".
    QString confirmationMessage() const;

    void choose(const ActivityRecommendation &candidate);
    // The confirmed rename; a failure leaves its message.
    void performRename();

    // "cocok: " and the first four matched terms, or empty.
    static QString matchedLine(const ActivityRecommendation &candidate);

private:
    std::optional<ActivityRecord> current() const;

    AppModel &m_model;
    QUuid m_recordID;
};

} // namespace Lumio
