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

// One parsed iCalendar file (libical), of one or more VCALENDAR blocks.
// Expands recurring events into the occurrences of a time range, honouring
// EXDATE, RDATE (dates and spans) and moved or changed occurrences
// (RECURRENCE-ID), leaves cancelled events and occurrences out, and converts
// every time to local time using the file's VTIMEZONE definitions, else the
// system's zone database.
class ICalendarDocument
{
public:
    // Fails with Corrupt when the data holds no VCALENDAR block.
    static Result<ICalendarDocument> parse(const QByteArray &data);

    ICalendarDocument(ICalendarDocument &&) noexcept = default;
    ICalendarDocument &operator=(ICalendarDocument &&) noexcept = default;
    ~ICalendarDocument();

    // The first X-WR-CALNAME, empty when the file has none.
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
    // The VCALENDAR blocks: the root itself, or its children.
    QList<icalcomponent_impl *> m_blocks;
};

} // namespace Lumio
