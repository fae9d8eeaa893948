#pragma once

#include <optional>

#include <QString>

namespace Lumio {

// Finds a video meeting's title in recognised screen text: the line above the
// "presenting" banner, or the line below a clock time at the top.
namespace MeetingTitleExtractor {

std::optional<QString> extract(const QString &text);

} // namespace MeetingTitleExtractor

} // namespace Lumio
