#pragma once

#include <QCoro/QCoroTask>

class QWidget;

namespace Lumio {

// Asks the user whether the program may read their calendars, in a sheet
// over parent (none: on its own); true when they agree. Does not block.
QCoro::Task<bool> askCalendarConsent(QWidget *parent);

} // namespace Lumio
