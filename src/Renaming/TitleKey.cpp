/*
 * Derives the comparison keys for activity names and the month a name must be unique in.
 */
#include "Renaming/TitleKey.h"

#include "Platform/TextFolding.h"
#include "Renaming/FileRenamer.h"

namespace Lumio::TitleKey {

QString folded(const QString &text)
{
    return TextFolding::fold(text).toLower().simplified();
}

QString of(const QString &title)
{
    // Cleaning first means "Rapat/Tim" and "Rapat-Tim" reach fold as the same text, so they share
    // a key.
    return folded(FileRenamer::sanitizeTitle(title));
}

std::optional<QString> monthKey(const std::optional<QDateTime> &date)
{
    if (!date || !date->isValid())
        return std::nullopt;
    // The date is turned to local time first, so an instant just past midnight UTC can fall in the
    // neighbouring month.
    const QDate local = date->toLocalTime().date();
    return QStringLiteral("%1-%2").arg(local.year(), 4, 10, QLatin1Char('0')).arg(local.month(), 2, 10, QLatin1Char('0'));
}

std::optional<QString> namingMonth(const std::optional<QString> &periodKey,
                                   const std::optional<QDateTime> &activityDate)
{
    if (periodKey)
        return periodKey;
    return monthKey(activityDate);
}

} // namespace Lumio::TitleKey
