#pragma once

#include <functional>
#include <optional>

#include <QList>

#include "Core/RecordList.h"

namespace Lumio {

class ReportPeriod;

// How far a month's evidence has come against the daily target. Each working
// day counts at most the target, so a busy day cannot make up for an empty one.
struct CompletionProgress
{
    qint64 collected = 0; // records on working days, each day capped at the target
    qint64 reported = 0;  // the same, counting only reported records
    qint64 quota = 0;     // working days times the target

    // Working days are the month's days other than Saturday and Sunday, in
    // local time. Nothing when target is below 1 or the month cannot be built.
    static std::optional<CompletionProgress> compute(const RecordList &records, const ReportPeriod &period,
                                                     qint64 target,
                                                     const std::function<bool(const ActivityRecord &)> &isReported);

    friend bool operator==(const CompletionProgress &, const CompletionProgress &) = default;
};

} // namespace Lumio
