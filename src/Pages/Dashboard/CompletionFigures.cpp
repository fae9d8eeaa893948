/*
 * Works out completion shares, whole percentages and bar fill widths for a count against a quota,
 * and the lines that state both figures.
 */
#include "Pages/Dashboard/CompletionFigures.h"

#include <algorithm>

namespace Lumio::CompletionFigures {

double fraction(qint64 count, qint64 quota)
{
    if (quota < 1)
        return 0.0;
    return std::min(1.0, double(count) / double(quota));
}

qint64 percent(qint64 count, qint64 quota)
{
    if (quota < 1 || count <= 0)
        return 0;
    if (count >= quota)
        return 100;
    // round(100 * count / quota), halves away from zero.
    return (200 * count + quota) / (2 * quota);
}

double fillWidth(double width, double share)
{
    if (share <= 0.0)
        return 0.0;
    // E.g. a share of 0.01 on a 200-point bar gives 8 rather than 2.
    return std::max(8.0, width * share);
}

QString collectedLine(qint64 collected, qint64 quota)
{
    return QString::number(collected) + QStringLiteral("/") + QString::number(quota)
        + QStringLiteral(" screenshot terkumpul di aplikasi");
}

QString reportedLine(qint64 reported, qint64 quota, const QString &reportedLabel)
{
    return QString::number(reported) + QStringLiteral("/") + QString::number(quota) + QStringLiteral(" ")
        + (reportedLabel == QStringLiteral("Laporan berhasil") ? QStringLiteral("berhasil dijadikan laporan")
                                                                : QStringLiteral("tercatat di Log Excel"));
}

} // namespace Lumio::CompletionFigures
