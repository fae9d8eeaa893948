#pragma once

#include <QString>

namespace Lumio::CompletionFigures {

// Share of the quota, capped at 1; 0 for a quota below 1.
double fraction(qint64 count, qint64 quota);
// The same share in whole percent, worked out on integers so that halves go
// up (29 of 200 is 15 %); capped at 100.
qint64 percent(qint64 count, qint64 quota);
// Width of a bar's fill: a non-zero share shows at least 8 points.
double fillWidth(double width, double fraction);

QString collectedLine(qint64 collected, qint64 quota);
QString reportedLine(qint64 reported, qint64 quota, const QString &reportedLabel);

} // namespace Lumio::CompletionFigures
