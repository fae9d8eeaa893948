#pragma once

#include <optional>

#include <QString>

#include "Models/ActivityRecord.h"

namespace Lumio {

// The one most urgent state of a screenshot on its way to the activity log,
// as a small label: text, symbol name and colour role.
struct LocalStatusPill
{
    enum class Tint { success, warning, accent };

    QString text;
    QString icon;
    Tint tint = Tint::accent;

    // blocker: why the record cannot be logged now (absent when it can);
    // duplicateName: another screenshot of the month has its saved title.
    static LocalStatusPill of(const ActivityRecord &record, const std::optional<QString> &blocker, bool duplicateName);

    friend bool operator==(const LocalStatusPill &, const LocalStatusPill &) = default;
};

} // namespace Lumio
