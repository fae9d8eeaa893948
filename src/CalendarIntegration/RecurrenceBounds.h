#pragma once

#include <optional>

#include <QtGlobal>

struct icalrecurrencetype;
struct icaltimetype;

namespace Lumio {

// What can be told about a recurrence rule's occurrences without walking
// them, for the rule forms calendars are written with: bounds on how many of
// them fall in a stretch of time, and on where a rule with COUNT ends.
//
// Times are wall-clock seconds: the start's fields read as if they were UTC,
// counted from the start of the Julian day number zero (a day is 86,400
// seconds, whatever the zone does). The rule is taken as libical 3 walks it:
// no occurrence after the year 2582.
//
// A rule works in periods of its frequency (a second, a minute, an hour, a
// day, a week, a month or a year, of the start's week start for weeks), every
// INTERVAL-th one counting from the start's. For a rule form this class
// knows, every run of `block` such periods (one; or seven days, two months
// or twelve months where the rule repeats only over those) holds at least
// `atLeastPerBlock` occurrences; each period at most `atMostPerPeriod`
// whatever the form, of the `workPerPeriod` instants libical tries in it.
// For other forms nothing is known below, so that the lower bounds are zero
// and the end is unknown. TestRecurrenceBounds holds the bounds against
// libical's own walks of rules of every form.
class RecurrenceBounds
{
public:
    RecurrenceBounds(const icalrecurrencetype &rule, const icaltimetype &start);

    // Wall-clock seconds as above, of a value's fields.
    static qint64 wallSeconds(const icaltimetype &value);

    // Whether the form is known, so that the lower bounds say something.
    bool known() const { return m_atLeastPerBlock > 0; }

    // A moment after the wall-clock start of the rule's `count`-th
    // occurrence (or of its last, when it has fewer); none when the form is
    // unknown.
    std::optional<qint64> countedEnd(qint64 count) const;

    // At least and at most this many occurrences start in [from, to).
    qint64 atLeast(qint64 from, qint64 to) const;
    qint64 atMost(qint64 from, qint64 to) const;

    // The work of walking the rule over [from, to): the instants libical
    // tries there (each a calendar computation, whether it is an
    // occurrence or not), at most. A rule whose parts rarely match (each
    // second of 30 February) tries every instant of its frequency.
    qint64 work(qint64 from, qint64 to) const;
    // The latest `to` at or after `from` with work(from, to) within `work`.
    qint64 reachWithin(qint64 from, qint64 work) const;

private:
    qint64 periodsIn(qint64 from, qint64 to) const;

    qint64 m_startWall = 0;
    qint64 m_periodMin = 1; // seconds of one period of the frequency, shortest
    qint64 m_periodMax = 1; // and longest
    qint64 m_interval = 1;
    qint64 m_block = 1;
    qint64 m_atLeastPerBlock = 0;
    qint64 m_atMostPerPeriod = 1;
    qint64 m_workPerPeriod = 1;
};

} // namespace Lumio
