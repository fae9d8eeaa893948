/*
 * Defines the lumio.recommendation logging category used by recommendation code.
 */
#include "Recommendation/RecommendationLog.h"

Q_LOGGING_CATEGORY(lcRecommendation, "lumio.recommendation")
