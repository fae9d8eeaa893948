/*
 * Turns a day's screenshot count, its place relative to today and the daily target into the
 * activity calendar's tint, strength, check mark and caption, and formats the calendar's subtitle.
 */
#include "Pages/Dashboard/ActivityDayLook.h"

namespace Lumio {

ActivityDayLook ActivityDayLook::of(const QDate &day, const QDate &today, qint64 count, qint64 target)
{
    ActivityDayLook look;
    // Qt numbers Monday as 1, so 6 and 7 are Saturday and Sunday.
    const bool weekend = day.dayOfWeek() >= 6;
    const bool future = day > today;
    const bool quiet = weekend || (future && count == 0);
    if (weekend || (future && count == 0))
        look.tint = Tone::secondary;
    else if (count == 0)
        look.tint = Tone::danger;
    else
        look.tint = (target < 1 || count >= target) ? Tone::success : Tone::warning;
    look.strength = quiet ? 0.12 : 0.32;
    look.checkmark = !weekend && target >= 1 && count >= target;
    if (weekend && count == 0)
        look.caption = QStringLiteral("Akhir pekan");
    else if (target < 1)
        look.caption = QString::number(count) + QStringLiteral(" screenshot");
    else
        look.caption = QString::number(count) + QStringLiteral("/") + QString::number(target)
            + QStringLiteral(" screenshot");
    look.dimCaption = quiet;
    return look;
}

QString activityCalendarSubtitle(const QString &periodTitle, qint64 target)
{
    return periodTitle + QStringLiteral(" \u00b7 Target ") + QString::number(target)
        + QStringLiteral(" screenshot per hari kerja");
}

} // namespace Lumio
