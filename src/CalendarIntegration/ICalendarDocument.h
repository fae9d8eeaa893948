#pragma once

#include <memory>

#include <QByteArray>
#include <QDateTime>
#include <QHash>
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
// system's zone database. events() walks the document and learns about its
// series as it goes: one call at a time.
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
    // each event's occurrences ascending. Events without a start are skipped,
    // and so are series that repeat too much to expand quickly. Series are
    // walked least work first, whatever their place in the file; series
    // over before the range, or with too many occurrences before it, take
    // no steps where their rule's form tells so. Past a bound on the whole
    // read, the series that still need walking are left out too (the
    // costliest of the file), the rest of the file stays. The log names
    // each read's left-out series by UID.
    QList<CalendarEvent> events(const QString &calendarId, const QDateTime &from, const QDateTime &to) const;

    // Where walking a rule with COUNT from its start ended: wall-clock
    // seconds of the last occurrence walked, and whether that was the rule's
    // last one or the series' step bound.
    struct SeriesReach
    {
        qint64 wall = 0;
        bool finished = false;
    };

private:
    struct Free
    {
        void operator()(icalcomponent_impl *component) const;
    };

    explicit ICalendarDocument(icalcomponent_impl *root);

    std::unique_ptr<icalcomponent_impl, Free> m_root;
    // The VCALENDAR blocks: the root itself, or its children.
    QList<icalcomponent_impl *> m_blocks;
    // By rule, learned by events() and kept with the document: a finished
    // series is not walked again on every read.
    mutable QHash<const void *, SeriesReach> m_reaches;
};

} // namespace Lumio
