#pragma once

#include <QList>

#include "Recommendation/ActivityEvidence.h"
#include "Recommendation/ActivityRecommendation.h"

namespace Lumio {

// The outcome of recommending names for one screenshot.
struct RecommendationResult
{
    QList<ActivityEvidence> evidence; // without repetition, in declaration order
    QList<ActivityRecommendation> candidates;
    bool hasSufficientText = false;

    friend bool operator==(const RecommendationResult &, const RecommendationResult &) = default;
};

} // namespace Lumio
