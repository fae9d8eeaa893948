#pragma once

#include <QDateTime>

#include "Models/ReferenceDate.h"

namespace Lumio {

// The start of the local day of many moments. Every conversion between
// local time and UTC looks at the time zone again (a file system call), so
// the last day's bounds are kept in UTC milliseconds: moments of the same
// day, as sorted records mostly are, cost a comparison.
class DayStarts
{
public:
    // The day's start for a moment; startMSecs() is the same in UTC.
    const QDateTime &of(const Moment &moment)
    {
        const qint64 at = moment.toMSecsSinceEpoch();
        if (at < m_from || at >= m_to) {
            m_start = moment.toDateTime().toLocalTime().date().startOfDay();
            m_from = m_start.toMSecsSinceEpoch();
            m_to = m_start.date().addDays(1).startOfDay().toMSecsSinceEpoch();
            if (at < m_from || at >= m_to) // bounds that cannot be told: looked at each time
                m_to = m_from;
        }
        return m_start;
    }
    qint64 startMSecs() const { return m_from; }

private:
    QDateTime m_start;
    qint64 m_from = 0;
    qint64 m_to = 0;
};

} // namespace Lumio
