#pragma once

#include <optional>

#include <QDateTime>
#include <QString>

#include "Models/StatusEnums.h"

namespace Lumio {

struct ActivityRecord;

// The activity detail view's decisions about one record.
namespace ActivityDetailRules {

// "dari nama file", …; "tidak diketahui" without a source.
QString sourceLabel(const std::optional<DateSource> &source);
// Why the date needs confirming.
QString dateWarning(const ActivityRecord &record);
// "Tanggal dari metadata foto." under a settled date, else nothing.
std::optional<QString> settledDateLine(const ActivityRecord &record);

QString dateButtonTitle(const ActivityRecord &record);
// A handed-on record keeps its date; a settled one waits for another day.
bool dateButtonEnabled(const ActivityRecord &record, const QDateTime &draftDate);

// The draft date the view starts with.
QDateTime initialDraftDate(const ActivityRecord &record, const QDateTime &now);

QString pixelSizeText(qint64 width, qint64 height);
QString logStatusText(const ActivityRecord &record);

// The sheet of a record that no longer exists.
QString notFoundText();

} // namespace ActivityDetailRules

} // namespace Lumio
