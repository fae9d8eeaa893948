#pragma once

#include <QDate>
#include <QString>

#include "Pages/Dashboard/Tone.h"

namespace Lumio {

// How one day of the activity calendar looks.
struct ActivityDayLook
{
    Tone tint = Tone::secondary;
    double strength = 0.32;
    bool checkmark = false;
    QString caption;
    bool dimCaption = false; // the caption in the secondary colour

    static ActivityDayLook of(const QDate &day, const QDate &today, qint64 count, qint64 target);
    // A click on a day: a selected day clears the filter, another sets it.
    static bool clickSelects(bool selected) { return !selected; }
};

// "September 2025 · Target 4 screenshot per hari kerja"
QString activityCalendarSubtitle(const QString &periodTitle, qint64 target);

} // namespace Lumio
