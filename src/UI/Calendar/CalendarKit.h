#pragma once

namespace Lumio::CalendarKit {

// Makes the calendar page's symbols known to the kit (":/kit/icons/…").
void registerIcons();

} // namespace Lumio::CalendarKit
