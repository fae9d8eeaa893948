#pragma once

#include <optional>

#include <QString>
#include <QStringList>

#include "Recommendation/RecommendationSource.h"

namespace Lumio {

// One proposed activity name. All sources share one score scale.
struct ActivityRecommendation
{
    QString id;
    QString title;
    std::optional<QString> projectCategory;
    std::optional<QString> activityCategory;
    std::optional<QString> entryID;
    RecommendationSource source = RecommendationSource::dictionary;
    double score = 0;
    QStringList matchedTerms; // most telling first
    bool lowConfidence = false;

    friend bool operator==(const ActivityRecommendation &, const ActivityRecommendation &) = default;
};

} // namespace Lumio
