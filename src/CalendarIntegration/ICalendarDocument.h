#pragma once

#include <memory>

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include "CalendarIntegration/CalendarEvent.h"
#include "Utils/Result.h"

struct icalcomponent_impl;

namespace Lumio {

// One parsed iCalendar file (libical). Expands recurring events into the
// occurrences of a time range, honouring EXDATE, RDATE and moved or changed
// occurrences (RECURRENCE-ID), and converts every time to local time using
// the file's VTIMEZONE definitions, else the system's zone database.
class ICalendarDocument
{
public:
    // Fails with Corrupt when the data is not an iCalendar object.
    static Result<ICalendarDocument> parse(const QByteArray &data);

    ICalendarDocument(ICalendarDocument &&) noexcept = default;
    ICalendarDocument &operator=(ICalendarDocument &&) noexcept = default;
    ~ICalendarDocument();

    // X-WR-CALNAME, empty when the file has none.
    QString name() const;

    // The occurrences that overlap [from, to), event by event in file order,
    // each event's occurrences ascending. Events without a start are skipped.
    QList<CalendarEvent> events(const QString &calendarId, const QDateTime &from, const QDateTime &to) const;

private:
    struct Free
    {
        void operator()(icalcomponent_impl *component) const;
    };

    explicit ICalendarDocument(icalcomponent_impl *root);

    std::unique_ptr<icalcomponent_impl, Free> m_root;
};

} // namespace Lumio
