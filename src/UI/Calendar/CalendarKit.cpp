/*
 * Registers the calendar icon resource with Qt once, however many callers ask.
 */
#include "UI/Calendar/CalendarKit.h"

#include <QtGlobal>

// Q_INIT_RESOURCE has to be used outside any namespace, hence this file-level helper.
static void initCalendarIcons()
{
    Q_INIT_RESOURCE(calendar_icons);
}

namespace Lumio::CalendarKit {

void registerIcons()
{
    // A function-local static is initialised once, even across threads, so the later calls from
    // each new card do nothing.
    static const bool done = (initCalendarIcons(), true);
    Q_UNUSED(done)
}

} // namespace Lumio::CalendarKit
