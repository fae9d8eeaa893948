/*
 * Converts each recommendation source to a fixed string and back, so a source can be stored as
 * text and read again.
 */
#pragma once

#include <optional>

#include <QString>

namespace Lumio {

// Where a proposed activity name comes from.
enum class RecommendationSource { dictionary, learned, screen, calendar, onDevice };

// Each source has its own string; the empty return after the switch is reached only for a value
// outside the enumeration.
inline QString recommendationSourceToString(RecommendationSource source)
{
    switch (source) {
    case RecommendationSource::dictionary: return QStringLiteral("dictionary");
    case RecommendationSource::learned: return QStringLiteral("learned");
    case RecommendationSource::screen: return QStringLiteral("screen");
    case RecommendationSource::calendar: return QStringLiteral("calendar");
    case RecommendationSource::onDevice: return QStringLiteral("onDevice");
    }
    return {};
}

// Matching is exact and case-sensitive; any other text, including an empty one, gives no source.
inline std::optional<RecommendationSource> recommendationSourceFromString(const QString &text)
{
    for (auto source : {RecommendationSource::dictionary, RecommendationSource::learned, RecommendationSource::screen,
                        RecommendationSource::calendar, RecommendationSource::onDevice}) {
        if (recommendationSourceToString(source) == text)
            return source;
    }
    return std::nullopt;
}

} // namespace Lumio
