#include "CalendarIntegration/ICalendarDocument.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <numeric>
#include <optional>
#include <vector>

#include <libical/ical.h>

#include <QDebug>
#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QTimeZone>

#include "CalendarIntegration/CalendarLog.h"
#include "CalendarIntegration/RecurrenceBounds.h"

namespace Lumio {

namespace {

// Bounds on the recurrence steps walked (each is a calendar computation in
// libical), so that rules with a tiny interval started long ago, or many of
// them, cannot stall the reload. A series past its own bound is left out;
// once a read has walked its whole bound, the series that would need more
// steps are left out, and the file's single events and the series known
// without walking stay. The series are walked cheapest first (see
// estimatedWork), so that those are the costliest of the file.
constexpr int maxStepsPerEvent = 20000;
constexpr int maxStepsPerRead = 100000;
// Bounds on the instants libical tries while walking (RecurrenceBounds::work,
// each about as dear as a step): a rule whose parts rarely match tries
// every second, minute or day between two occurrences within one step. Each
// walk is given an UNTIL no later than its allowance reaches.
constexpr qint64 maxWorkPerEvent = 200000;
constexpr qint64 maxWorkPerRead = 1000000;
// And on the time libical takes to set walks up (to make an iterator and
// skip it ahead), which the counts above cannot see: for a monthly or
// yearly rule that matches nothing it tries every month or year up to the
// year 20000, a second or so. A read gives its set-ups this much time in
// all, and leaves out the series past it; those of calendars as people keep
// them take microseconds.
constexpr qint64 maxSetupNanoseconds = 1000 * 1000 * 1000;

// A log line names at most this many events, each by its UID cut to a
// length; UIDs are no secret, titles and descriptions never go to the log.
constexpr int maxNamedInLog = 20;
constexpr int maxUidInLog = 100;

struct StepBudget
{
    int readSteps = 0;
    qint64 readWork = 0;
    qint64 setupNanoseconds = 0;
};

// How walking a series went.
enum class Walk { done, seriesTooLong, readTooLong };

constexpr qint64 daySeconds = 86400;

QString text(const char *value)
{
    return value ? QString::fromUtf8(value) : QString();
}

// How the wall-clock fields of a DATE-TIME turn into a moment.
struct TimeFrame
{
    enum class Kind { Date, Utc, Vtimezone, Zone, Floating };
    Kind kind = Kind::Floating;
    icaltimezone *vtimezone = nullptr;
    QTimeZone zone;
};

QTimeZone zoneFromTzid(const QByteArray &tzid)
{
    // Try the whole identifier, then what follows each slash, so that
    // prefixed forms like "/freeassociation.sourceforge.net/Europe/Amsterdam"
    // still find Europe/Amsterdam.
    QByteArray candidate = tzid.trimmed();
    while (!candidate.isEmpty()) {
        if (QTimeZone::isTimeZoneIdAvailable(candidate))
            return QTimeZone(candidate);
        const qsizetype slash = candidate.indexOf('/');
        if (slash < 0)
            break;
        candidate = candidate.mid(slash + 1);
    }
    // Outlook writes Windows zone names ("W. Europe Standard Time").
    const QByteArray iana = QTimeZone::windowsIdToDefaultIanaId(tzid.trimmed());
    return iana.isEmpty() ? QTimeZone() : QTimeZone(iana);
}

TimeFrame frameOf(icalcomponent *calendar, icalproperty *property, const icaltimetype &value)
{
    if (value.is_date)
        return {TimeFrame::Kind::Date, nullptr, {}};
    if (icaltime_is_utc(value))
        return {TimeFrame::Kind::Utc, nullptr, {}};
    const char *tzid = property ? icalproperty_get_parameter_as_string(property, "TZID") : nullptr;
    if (tzid && *tzid) {
        if (icaltimezone *vtimezone = icalcomponent_get_timezone(calendar, tzid))
            return {TimeFrame::Kind::Vtimezone, vtimezone, {}};
        if (QTimeZone zone = zoneFromTzid(QByteArray(tzid)); zone.isValid())
            return {TimeFrame::Kind::Zone, nullptr, zone};
    }
    return {TimeFrame::Kind::Floating, nullptr, {}};
}

QDate dateOf(const icaltimetype &value)
{
    return QDate(value.year, value.month, value.day);
}

// Local time of a value; all-day values start at local midnight.
QDateTime toDateTime(const icaltimetype &value, const TimeFrame &frame)
{
    const QDate date = dateOf(value);
    if (value.is_date || frame.kind == TimeFrame::Kind::Date)
        return QDateTime(date, QTime(0, 0));
    const QTime time(value.hour, value.minute, std::min(value.second, 59));
    switch (frame.kind) {
    case TimeFrame::Kind::Utc:
        return QDateTime(date, time, Qt::UTC).toLocalTime();
    case TimeFrame::Kind::Vtimezone: {
        icaltimetype wall = value;
        wall.zone = nullptr;
        return QDateTime::fromSecsSinceEpoch(qint64(icaltime_as_timet_with_zone(wall, frame.vtimezone)));
    }
    case TimeFrame::Kind::Zone:
        return QDateTime(date, time, frame.zone).toLocalTime();
    case TimeFrame::Kind::Date:
    case TimeFrame::Kind::Floating:
        break;
    }
    return QDateTime(date, time);
}

// Occurrence starts removed from a recurring event: by moment, or by date
// for all-day values.
struct Exclusions
{
    QSet<qint64> moments;
    QSet<QDate> dates;

    void add(const icaltimetype &value, const TimeFrame &frame)
    {
        if (value.is_date)
            dates.insert(dateOf(value));
        else
            moments.insert(toDateTime(value, frame).toMSecsSinceEpoch());
    }
    bool excludes(const icaltimetype &wall, const QDateTime &start) const
    {
        return moments.contains(start.toMSecsSinceEpoch()) || dates.contains(dateOf(wall));
    }
};

// Length of an event: whole days for all-day events, else seconds.
struct Length
{
    qint64 days = 1;
    qint64 seconds = 0;
};

// No event lasts longer than this; a longer one (a DURATION of a billion
// weeks wraps around in libical's own sums) is cut to it, so that its end
// never comes before its start.
constexpr qint64 maxLengthDays = 100 * 366;
constexpr qint64 maxLengthSeconds = maxLengthDays * 86400;

// A duration's whole seconds, added up without overflow and cut to the
// longest length; zero for a negative duration.
qint64 secondsOf(const icaldurationtype &duration)
{
    if (duration.is_neg)
        return 0;
    const qint64 seconds = qint64(duration.weeks) * 7 * 86400 + qint64(duration.days) * 86400
        + qint64(duration.hours) * 3600 + qint64(duration.minutes) * 60 + qint64(duration.seconds);
    return std::min(seconds, maxLengthSeconds);
}

qint64 daysOf(const icaldurationtype &duration)
{
    if (duration.is_neg)
        return 1;
    return std::clamp<qint64>(qint64(duration.weeks) * 7 + qint64(duration.days), 1, maxLengthDays);
}

Length lengthOf(icalcomponent *calendar, icalcomponent *event, const icaltimetype &start, const QDateTime &startTime)
{
    Length length;
    if (icalproperty *endProperty = icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY)) {
        const icaltimetype end = icalproperty_get_dtend(endProperty);
        if (!icaltime_is_null_time(end)) {
            if (start.is_date) {
                length.days = std::clamp<qint64>(dateOf(start).daysTo(dateOf(end)), 1, maxLengthDays);
            } else {
                const QDateTime endTime = toDateTime(end, frameOf(calendar, endProperty, end));
                length.seconds = std::clamp<qint64>(startTime.secsTo(endTime), 0, maxLengthSeconds);
            }
            return length;
        }
    }
    if (icalproperty *durationProperty = icalcomponent_get_first_property(event, ICAL_DURATION_PROPERTY)) {
        const icaldurationtype duration = icalproperty_get_duration(durationProperty);
        if (start.is_date)
            length.days = daysOf(duration);
        else
            length.seconds = secondsOf(duration);
    }
    return length;
}

// The length a span of a repeat date (RDATE;VALUE=PERIOD) gives its
// occurrence: to its end, or its duration.
Length lengthOf(icalcomponent *calendar, icalproperty *property, const icalperiodtype &period,
                const QDateTime &startTime)
{
    Length length;
    if (!icaltime_is_null_time(period.end)) {
        const QDateTime endTime = toDateTime(period.end, frameOf(calendar, property, period.end));
        if (period.start.is_date)
            length.days = std::clamp<qint64>(dateOf(period.start).daysTo(dateOf(period.end)), 1, maxLengthDays);
        else
            length.seconds = std::clamp<qint64>(startTime.secsTo(endTime), 0, maxLengthSeconds);
    } else if (period.start.is_date) {
        length.days = daysOf(period.duration);
    } else {
        length.seconds = secondsOf(period.duration);
    }
    return length;
}

// When an event starts, in which frame, and how long it lasts.
struct EventTiming
{
    icaltimetype start;
    TimeFrame frame;
    QDateTime startTime;
    Length length;
};

std::optional<EventTiming> readTiming(icalcomponent *calendar, icalcomponent *event)
{
    icalproperty *startProperty = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
    if (!startProperty)
        return std::nullopt;
    const icaltimetype start = icalproperty_get_dtstart(startProperty);
    if (icaltime_is_null_time(start) || !dateOf(start).isValid())
        return std::nullopt;

    EventTiming timing;
    timing.start = start;
    timing.frame = frameOf(calendar, startProperty, start);
    timing.startTime = toDateTime(start, timing.frame);
    if (!timing.startTime.isValid())
        return std::nullopt;
    timing.length = lengthOf(calendar, event, start, timing.startTime);
    return timing;
}

struct EventBase : EventTiming
{
    CalendarEvent fields;
};

EventBase readEvent(icalcomponent *event, const EventTiming &timing, const QString &calendarId)
{
    EventBase base;
    static_cast<EventTiming &>(base) = timing;

    CalendarEvent &fields = base.fields;
    fields.id = text(icalcomponent_get_uid(event));
    fields.calendarId = calendarId;
    fields.title = text(icalcomponent_get_summary(event));
    fields.isAllDay = base.start.is_date;
    if (icalproperty *url = icalcomponent_get_first_property(event, ICAL_URL_PROPERTY))
        fields.url = QUrl(text(icalproperty_get_url(url)));
    fields.location = text(icalcomponent_get_location(event));
    fields.notes = text(icalcomponent_get_description(event));
    return base;
}

std::optional<EventBase> readEvent(icalcomponent *calendar, icalcomponent *event, const QString &calendarId)
{
    const std::optional<EventTiming> timing = readTiming(calendar, event);
    if (!timing)
        return std::nullopt;
    return readEvent(event, *timing, calendarId);
}

CalendarEvent occurrence(const EventBase &base, const QDateTime &start, const std::optional<Length> &own = {})
{
    const Length &length = own ? *own : base.length;
    CalendarEvent event = base.fields;
    event.start = start;
    event.end = event.isAllDay ? QDateTime(start.date().addDays(length.days), QTime(0, 0))
                               : start.addSecs(length.seconds);
    return event;
}

bool overlaps(const CalendarEvent &event, const QDateTime &from, const QDateTime &to)
{
    return event.start < to && (event.end > from || event.start >= from);
}

// libical compares a UTC UNTIL with occurrences of a start it knows no zone
// for as if those were UTC too; give it UNTIL as wall time of the start's zone.
icalrecurrencetype untilInFrame(icalrecurrencetype rule, const TimeFrame &frame)
{
    const icaltimetype until = rule.until;
    if (icaltime_is_null_time(until) || until.is_date || !icaltime_is_utc(until)
        || (frame.kind != TimeFrame::Kind::Zone && frame.kind != TimeFrame::Kind::Floating))
        return rule;
    const QDateTime moment(dateOf(until), QTime(until.hour, until.minute, std::min(until.second, 59)), Qt::UTC);
    const QDateTime wall = frame.kind == TimeFrame::Kind::Zone ? moment.toTimeZone(frame.zone) : moment.toLocalTime();
    icaltimetype local = icaltime_null_time();
    local.year = wall.date().year();
    local.month = wall.date().month();
    local.day = wall.date().day();
    local.hour = wall.time().hour();
    local.minute = wall.time().minute();
    local.second = wall.time().second();
    rule.until = local;
    return rule;
}

// A cheap first test before converting times: wall-clock fields read as if
// they were UTC, and the range widened by two days on each side. Whatever
// its zone, a value's moment lies within a day of that reading.
struct Window
{
    qint64 from = 0;
    qint64 to = 0;

    Window(const QDateTime &rangeFrom, const QDateTime &rangeTo)
        : from(seconds(rangeFrom.toUTC()) - 2 * 86400), to(seconds(rangeTo.toUTC()) + 2 * 86400)
    {
    }

    static qint64 seconds(const QDateTime &utc)
    {
        return utc.date().toJulianDay() * 86400 + utc.time().msecsSinceStartOfDay() / 1000;
    }
    static qint64 seconds(const icaltimetype &value) { return RecurrenceBounds::wallSeconds(value); }
    // The inverse of seconds(), with the form and zone of `like`.
    static icaltimetype wallTime(qint64 wallSeconds, const icaltimetype &like)
    {
        const QDate date = QDate::fromJulianDay(wallSeconds / 86400);
        const qint64 rest = wallSeconds % 86400;
        icaltimetype value = like;
        value.year = date.year();
        value.month = date.month();
        value.day = date.day();
        value.hour = like.is_date ? 0 : int(rest / 3600);
        value.minute = like.is_date ? 0 : int(rest / 60 % 60);
        value.second = like.is_date ? 0 : int(rest % 60);
        return value;
    }
    static qint64 length(const Length &length, bool allDay) { return allDay ? length.days * 86400 : length.seconds; }

    // False when the event cannot overlap the range: it starts after it, or
    // it is a single event that ends before it.
    bool mayOverlap(icalcomponent *event) const
    {
        icalproperty *startProperty = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
        if (!startProperty)
            return false;
        const icaltimetype start = icalproperty_get_dtstart(startProperty);
        if (icaltime_is_null_time(start) || !dateOf(start).isValid() || seconds(start) >= to)
            return false;
        const bool recurring = !icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY)
            && (icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY)
                || icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY));
        if (recurring)
            return true;
        qint64 end = seconds(start) + (start.is_date ? 86400 : 0);
        if (icalproperty *endProperty = icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY)) {
            if (const icaltimetype value = icalproperty_get_dtend(endProperty);
                !icaltime_is_null_time(value) && dateOf(value).isValid())
                end = std::max(end, seconds(value));
        } else if (icalproperty *duration = icalcomponent_get_first_property(event, ICAL_DURATION_PROPERTY)) {
            end = std::max<qint64>(end, seconds(start) + secondsOf(icalproperty_get_duration(duration)));
        }
        return end >= from;
    }
};

// One occurrence's start: its wall value, its local time, and its own
// length when a repeat date's span gives one.
struct Start
{
    icaltimetype wall;
    QDateTime time;
    std::optional<Length> length;
};

using Reaches = QHash<const void *, ICalendarDocument::SeriesReach>;

// The value libical walks a series' rules from: its start, in its zone.
icaltimetype seedOf(const EventTiming &timing)
{
    icaltimetype seed = timing.start;
    seed.zone = timing.frame.kind == TimeFrame::Kind::Vtimezone ? timing.frame.vtimezone
                : timing.frame.kind == TimeFrame::Kind::Utc     ? icaltimezone_get_utc_timezone()
                                                                : nullptr;
    return seed;
}

// Where walking a rule starts: its start, or near the range when it has no
// COUNT (libical can only skip ahead then).
qint64 walkFrom(const icalrecurrencetype &rule, qint64 startWall, const Window &window, qint64 length)
{
    return rule.count > 0 ? startWall : std::max(startWall, window.from - length);
}

// A walk stops at the first occurrence past the range's end, or on its
// local time before that: the occurrences that begin a day before the
// range's end (a zone moves a wall-clock time by less) are all walked.
qint64 surelyWalkedTo(const Window &window)
{
    return window.to - 3 * daySeconds;
}

// Where a walk is done whatever the rule: past the range's end, with room
// for UNTIL compared in another zone.
qint64 walkedEnough(const Window &window)
{
    return window.to + 2 * daySeconds;
}

// The wall-clock seconds of a rule's UNTIL, none without one.
std::optional<qint64> untilOf(const icalrecurrencetype &rule)
{
    if (icaltime_is_null_time(rule.until))
        return std::nullopt;
    return Window::seconds(rule.until) + (rule.until.is_date ? daySeconds : 0);
}

// What one rule of a series needs, told without walking it.
struct RulePlan
{
    enum class Kind {
        walk,    // walked, from its start or from near the range
        over,    // no occurrence of it reaches the range
        tooLong, // its walk would pass the series' bound
    };
    Kind kind = Kind::walk;
    // The work of its walk at most (RecurrenceBounds::work).
    qint64 work = 0;
};

RulePlan planRule(const icalrecurrencetype &rule, const icaltimetype &seed, const Window &window, qint64 length)
{
    const qint64 startWall = Window::seconds(seed);
    const RecurrenceBounds bounds(rule, seed);
    const qint64 from = walkFrom(rule, startWall, window, length);
    qint64 end = walkedEnough(window);
    if (rule.count > 0) {
        // A rule with COUNT is walked from its start: one that ends before
        // the range takes no steps, and one with more occurrences before the
        // range than the series' bound would pass it.
        const std::optional<qint64> last = bounds.countedEnd(rule.count);
        if (last && *last + length < window.from)
            return {RulePlan::Kind::over, 0};
        if (rule.count >= maxStepsPerEvent && bounds.atLeast(startWall, surelyWalkedTo(window)) >= maxStepsPerEvent)
            return {RulePlan::Kind::tooLong, 0};
        if (last)
            end = std::min(end, *last + 1);
        return {RulePlan::Kind::walk, bounds.work(from, end)};
    }
    qint64 surelyTo = surelyWalkedTo(window);
    if (const std::optional<qint64> until = untilOf(rule)) {
        if (*until + length < window.from)
            return {RulePlan::Kind::over, 0};
        // UNTIL compares in the start's zone, a day at most from its wall time.
        end = std::min(end, *until + daySeconds);
        surelyTo = std::min(surelyTo, *until - daySeconds);
    }
    // More occurrences from where it is walked to the range's end than the
    // series' bound: a series that repeats too much (each minute since 2000).
    if (bounds.atLeast(from, surelyTo) >= maxStepsPerEvent)
        return {RulePlan::Kind::tooLong, 0};
    return {RulePlan::Kind::walk, bounds.work(from, end)};
}

// The work of walking an event's rules at most, by which the series of a
// read are ordered: each is walked after those that cost less. The rules'
// own data only, so that every read walks in the same order.
qint64 estimatedWork(icalcomponent *event, const EventTiming &timing, const Window &window)
{
    const icaltimetype seed = seedOf(timing);
    const qint64 length = Window::length(timing.length, timing.start.is_date);
    qint64 work = 0;
    for (icalproperty *rule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY); rule;
         rule = icalcomponent_get_next_property(event, ICAL_RRULE_PROPERTY)) {
        const RulePlan plan = planRule(untilInFrame(icalproperty_get_rrule(rule), timing.frame), seed, window, length);
        if (plan.kind == RulePlan::Kind::tooLong)
            return 0; // left out without a step
        work = std::min(work + plan.work, std::numeric_limits<qint64>::max() / 4);
    }
    return work;
}

// Occurrence starts before the range's end, ascending, into starts; those
// that surely end before the range are left out. Rules whose end, or whose
// walk past the series' bound, RecurrenceBounds tells are not walked. A rule
// with COUNT is walked from its start: where such a walk ends, at the rule's
// last occurrence or at the series' step bound, is kept in reaches, so that
// a series over before the range, or one that cannot reach it within its
// bound, costs no steps on the next read.
Walk occurrenceStarts(icalcomponent *calendar, icalcomponent *event, const EventBase &base, const Window &window,
                      const QDateTime &to, StepBudget &budget, Reaches &reaches, QList<Start> &starts)
{
    int eventSteps = 0;
    qint64 eventWork = 0;
    const qint64 length = Window::length(base.length, base.fields.isAllDay);
    starts = {{base.start, base.startTime, std::nullopt}};

    const icaltimetype seed = seedOf(base);
    const qint64 startWall = Window::seconds(seed);
    for (icalproperty *rule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY); rule;
         rule = icalcomponent_get_next_property(event, ICAL_RRULE_PROPERTY)) {
        icalrecurrencetype recurrence = untilInFrame(icalproperty_get_rrule(rule), base.frame);
        const bool counted = recurrence.count > 0;
        switch (planRule(recurrence, seed, window, length).kind) {
        case RulePlan::Kind::over:
            continue;
        case RulePlan::Kind::tooLong:
            return Walk::seriesTooLong;
        case RulePlan::Kind::walk:
            break;
        }
        if (counted) {
            if (const auto known = reaches.constFind(rule); known != reaches.cend() && known->wall + length < window.from) {
                if (known->finished)
                    continue;
                return Walk::seriesTooLong;
            }
        }

        // The walk's work allowance, as an UNTIL: libical tries no instant
        // past it, however rarely the rule's parts match.
        const RecurrenceBounds bounds(recurrence, seed);
        const qint64 from = walkFrom(recurrence, startWall, window, length);
        const qint64 eventAllowance = maxWorkPerEvent - eventWork;
        const qint64 readAllowance = maxWorkPerRead - budget.readWork;
        const Walk pastAllowance = eventAllowance <= readAllowance ? Walk::seriesTooLong : Walk::readTooLong;
        const qint64 cap = std::min(bounds.reachWithin(from, std::min(eventAllowance, readAllowance)),
                                    walkedEnough(window));
        // Short of the range's end: the walk may stop before it is done.
        const bool limited = cap < window.to;
        if (limited && cap <= std::max(from, startWall))
            return pastAllowance;
        if (budget.setupNanoseconds >= maxSetupNanoseconds)
            return Walk::readTooLong;
        const std::optional<qint64> until = untilOf(recurrence);
        const bool capped = !until || cap < *until - daySeconds;
        if (capped)
            recurrence.until = Window::wallTime(cap, seed);

        QElapsedTimer setup;
        setup.start();
        icalrecur_iterator *iterator = icalrecur_iterator_new(recurrence, seed);
        // Skip ahead near the range; each step costs a calendar computation
        // in libical. A rule with COUNT must be walked from its start.
        if (iterator && from > startWall && !icalrecur_iterator_set_start(iterator, Window::wallTime(from, seed))) {
            icalrecur_iterator_free(iterator);
            iterator = icalrecur_iterator_new(recurrence, seed);
        }
        budget.setupNanoseconds += setup.nsecsElapsed();
        if (!iterator)
            continue;
        const int stepsBefore = eventSteps;
        int occurrences = 0;
        qint64 lastWall = std::numeric_limits<qint64>::min() / 4;
        qint64 reached = from; // how far the walk has tried
        Walk walk = Walk::done;
        for (;;) {
            if (eventSteps >= maxStepsPerEvent) {
                walk = Walk::seriesTooLong;
                // A bound this rule used alone is where it stops on every read.
                if (counted && stepsBefore == 0)
                    reaches.insert(rule, {lastWall, false});
                break;
            }
            if (budget.readSteps >= maxStepsPerRead) {
                walk = Walk::readTooLong;
                break;
            }
            ++eventSteps;
            ++budget.readSteps;
            const icaltimetype next = icalrecur_iterator_next(iterator);
            if (icaltime_is_null_time(next)) {
                reached = capped ? cap : std::max(reached, *until);
                // Its own end: its COUNT, its UNTIL, or libical's last year;
                // else the UNTIL given for the walk, which only stops it
                // early when its allowance did not reach the range's end.
                if ((counted && occurrences >= recurrence.count) || !capped) {
                    if (counted)
                        reaches.insert(rule, {lastWall, true});
                } else if (limited) {
                    walk = pastAllowance;
                }
                break;
            }
            ++occurrences;
            const qint64 wall = Window::seconds(next);
            reached = std::max(reached, wall);
            if (wall >= window.to)
                break;
            lastWall = wall;
            if (wall + length < window.from)
                continue;
            const QDateTime time = toDateTime(next, base.frame);
            if (!time.isValid() || time >= to)
                break;
            starts.append({next, time, std::nullopt});
        }
        icalrecur_iterator_free(iterator);
        const qint64 work = std::min(bounds.work(from, reached + 1), std::min(eventAllowance, readAllowance));
        eventWork += work;
        budget.readWork += work;
        if (walk != Walk::done)
            return walk;
    }
    for (icalproperty *extra = icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY); extra;
         extra = icalcomponent_get_next_property(event, ICAL_RDATE_PROPERTY)) {
        const icaldatetimeperiodtype rdate = icalproperty_get_rdate(extra);
        // A date, or a span (VALUE=PERIOD) whose start is the date and
        // whose end or duration is that occurrence's own length.
        const bool span = icaltime_is_null_time(rdate.time);
        const icaltimetype value = span ? rdate.period.start : rdate.time;
        if (icaltime_is_null_time(value) || !dateOf(value).isValid())
            continue;
        const QDateTime time = toDateTime(value, frameOf(calendar, extra, value));
        if (!time.isValid() || time >= to)
            continue;
        std::optional<Length> own;
        if (span)
            own = lengthOf(calendar, extra, rdate.period, time);
        starts.append({value, time, own});
    }

    std::stable_sort(starts.begin(), starts.end(), [](const Start &a, const Start &b) { return a.time < b.time; });
    starts.erase(std::unique(starts.begin(), starts.end(), [](const Start &a, const Start &b) { return a.time == b.time; }),
                 starts.end());
    return Walk::done;
}

// A duration of no length: a sign, P, and designators whose every number is
// zero (PT0M, PT0S, P0D, -P0W).
bool isZeroDuration(QByteArrayView value)
{
    qsizetype i = 0;
    if (i < value.size() && (value[i] == '+' || value[i] == '-'))
        ++i;
    if (i >= value.size() || (value[i] != 'P' && value[i] != 'p'))
        return false;
    bool digits = false;
    for (++i; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '0')
            digits = true;
        else if (!std::strchr("TWDHMStwdhms", c) || c == '\0')
            return false;
    }
    return digits;
}

// One unfolded RDATE line with each span of no length written as its start
// to its start; empty when it has none.
QByteArray zeroSpansAsEnds(QByteArrayView line)
{
    qsizetype colon = -1;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size() && colon < 0; ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ':' && !quoted)
            colon = i;
    }
    if (colon < 0)
        return {};
    QByteArray fixed = line.first(colon + 1).toByteArray();
    bool changed = false;
    qsizetype begin = colon + 1;
    while (begin <= line.size()) {
        qsizetype comma = line.indexOf(',', begin);
        if (comma < 0)
            comma = line.size();
        const QByteArrayView value = line.sliced(begin, comma - begin);
        const qsizetype slash = value.indexOf('/');
        if (begin > colon + 1)
            fixed += ',';
        if (slash > 0 && isZeroDuration(value.sliced(slash + 1))) {
            fixed += value.first(slash + 1);
            fixed += value.first(slash);
            changed = true;
        } else {
            fixed += value;
        }
        begin = comma + 1;
    }
    return changed ? fixed : QByteArray();
}

// The first bytes of a content line (as many as fit in head) with its folds
// (a line break followed by a space or a tab) taken out; how many there are.
template <qsizetype N>
qsizetype unfoldedHead(QByteArrayView line, char (&head)[N])
{
    qsizetype size = 0;
    for (qsizetype i = 0; i < line.size() && size < N; ++i) {
        if (line[i] == '\r' && i + 2 < line.size() && line[i + 1] == '\n' && (line[i + 2] == ' ' || line[i + 2] == '\t')) {
            i += 2;
            continue;
        }
        if (line[i] == '\n' && i + 1 < line.size() && (line[i + 1] == ' ' || line[i + 1] == '\t')) {
            ++i;
            continue;
        }
        head[size++] = line[i];
    }
    return size;
}

// libical refuses a repeat date's span of no length (20260302T090000Z/PT0M)
// and drops, with it, the later dates of its line. Such a span is an
// occurrence at its start: it is given as its start to its start, which
// libical reads. The data comes back as it was when no line has one.
QByteArray withZeroSpansAsEnds(const QByteArray &data)
{
    QByteArray out;
    qsizetype copied = 0;
    qsizetype start = 0;
    while (start < data.size()) {
        // One content line, folded lines joined: [start, end), the next
        // from next.
        qsizetype end = data.size();
        qsizetype next = data.size();
        for (qsizetype from = start;;) {
            const qsizetype newline = data.indexOf('\n', from);
            if (newline < 0)
                break;
            if (newline + 1 < data.size() && (data[newline + 1] == ' ' || data[newline + 1] == '\t')) {
                from = newline + 1;
                continue;
            }
            end = newline;
            next = newline + 1;
            break;
        }
        // The name as it reads unfolded: a fold may split it anywhere.
        char head[6];
        if (unfoldedHead(QByteArrayView(data).sliced(start, end - start), head) == 6
            && qstrnicmp(head, "RDATE", 5) == 0 && (head[5] == ';' || head[5] == ':')) {
            QByteArray line = data.mid(start, end - start);
            line.replace("\r\n ", "").replace("\r\n\t", "").replace("\n ", "").replace("\n\t", "");
            if (line.endsWith('\r'))
                line.chop(1);
            if (const QByteArray fixed = zeroSpansAsEnds(line); !fixed.isEmpty()) {
                out += QByteArrayView(data).sliced(copied, start - copied);
                out += fixed;
                out += "\r\n";
                copied = next;
            }
        }
        start = next;
    }
    if (copied == 0)
        return data;
    out += QByteArrayView(data).sliced(copied);
    return out;
}

// Occurrences, each with the place of its event in the file.
struct Found
{
    QList<CalendarEvent> events;
    QList<qsizetype> places;

    void append(qsizetype place, CalendarEvent event)
    {
        events.append(std::move(event));
        places.append(place);
    }
};

// The single events' occurrences (in file order) and the series' (in the
// order they were walked) by the places of their events.
QList<CalendarEvent> inFileOrder(Found &singles, Found &series)
{
    if (series.events.isEmpty())
        return std::move(singles.events);
    std::vector<qsizetype> order(std::size_t(series.events.size()));
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return series.places[a] < series.places[b]; });
    QList<CalendarEvent> result;
    result.reserve(singles.events.size() + series.events.size());
    qsizetype single = 0;
    for (const qsizetype next : order) {
        for (; single < singles.events.size() && singles.places[single] < series.places[next]; ++single)
            result.append(std::move(singles.events[single]));
        result.append(std::move(series.events[next]));
    }
    for (; single < singles.events.size(); ++single)
        result.append(std::move(singles.events[single]));
    return result;
}

// A series' occurrences from its starts, less those its EXDATEs and its
// moved or changed occurrences take out, into found with its place.
void appendStarts(icalcomponent *calendar, icalcomponent *event, const EventBase &base, const QList<Start> &starts,
                  const QDateTime &from, const QDateTime &to, const QHash<QString, Exclusions> &overridden,
                  Found &found, qsizetype place)
{
    Exclusions excluded = overridden.value(base.fields.id);
    for (icalproperty *exdate = icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY); exdate;
         exdate = icalcomponent_get_next_property(event, ICAL_EXDATE_PROPERTY)) {
        const icaltimetype value = icalproperty_get_exdate(exdate);
        if (!icaltime_is_null_time(value))
            excluded.add(value, frameOf(calendar, exdate, value));
    }
    for (const Start &start : starts) {
        if (excluded.excludes(start.wall, start.time))
            continue;
        if (CalendarEvent single = occurrence(base, start.time, start.length); overlaps(single, from, to))
            found.append(place, std::move(single));
    }
}

// The occurrences of an event without a rule: a moved or changed
// occurrence, or an event with its start and repeat dates only.
void appendOccurrences(icalcomponent *calendar, icalcomponent *event, const EventBase &base, const Window &window,
                       const QDateTime &from, const QDateTime &to, const QHash<QString, Exclusions> &overridden,
                       Found &found, qsizetype place)
{
    if (icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY)) {
        // A moved or changed occurrence stands on its own.
        if (CalendarEvent single = occurrence(base, base.startTime); overlaps(single, from, to))
            found.append(place, std::move(single));
        return;
    }
    // No rule to walk: no steps are taken, nothing is learned.
    StepBudget budget;
    Reaches reaches;
    QList<Start> starts;
    occurrenceStarts(calendar, event, base, window, to, budget, reaches, starts);
    appendStarts(calendar, event, base, starts, from, to, overridden, found, place);
}

// The events a read leaves out, for its log line: how many, and the UIDs of
// the first few, each cut short.
struct LeftOut
{
    qsizetype count = 0;
    QStringList uids;

    void add(const QString &uid)
    {
        if (++count <= maxNamedInLog)
            uids.append(uid.size() > maxUidInLog ? uid.first(maxUidInLog) + QLatin1String("...") : uid);
    }

    // The UIDs quoted (and escaped) one after the other.
    QByteArray named() const
    {
        QString text;
        {
            QDebug out(&text);
            for (const QString &uid : uids)
                out << uid;
            if (count > uids.size())
                out.noquote() << "and" << count - uids.size() << "more";
        }
        return text.trimmed().toUtf8();
    }
};

bool isCancelled(icalcomponent *event)
{
    return icalcomponent_get_status(event) == ICAL_STATUS_CANCELLED;
}

} // namespace

void ICalendarDocument::Free::operator()(icalcomponent_impl *component) const
{
    icalcomponent_free(component);
}

ICalendarDocument::ICalendarDocument(icalcomponent_impl *root) : m_root(root) {}

ICalendarDocument::~ICalendarDocument() = default;

Result<ICalendarDocument> ICalendarDocument::parse(const QByteArray &data)
{
    // libical aborts on errors when told so at build time; we want them as values.
    static const bool errorsNonFatal = [] {
        icalerror_set_errors_are_fatal(0);
        return true;
    }();
    Q_UNUSED(errorsNonFatal);

    if (data.contains('\0'))
        return makeError(ErrorCode::Corrupt, QStringLiteral("Berkas kalender rusak."), QStringLiteral("NUL byte"));
    const QByteArray readable = withZeroSpansAsEnds(data);
    icalcomponent *root = icalparser_parse_string(readable.constData());
    if (!root)
        return makeError(ErrorCode::Corrupt, QStringLiteral("Berkas kalender rusak."),
                         QStringLiteral("not an iCalendar object"));
    ICalendarDocument document(root);
    // Exports joined into one file hold several VCALENDAR blocks, which
    // libical gathers under one root: every block is read.
    if (icalcomponent_isa(root) == ICAL_VCALENDAR_COMPONENT) {
        document.m_blocks.append(root);
    } else if (icalcomponent_isa(root) == ICAL_XROOT_COMPONENT) {
        for (icalcomponent *block = icalcomponent_get_first_component(root, ICAL_VCALENDAR_COMPONENT); block;
             block = icalcomponent_get_next_component(root, ICAL_VCALENDAR_COMPONENT))
            document.m_blocks.append(block);
    }
    if (document.m_blocks.isEmpty())
        return makeError(ErrorCode::Corrupt, QStringLiteral("Berkas kalender rusak."),
                         QStringLiteral("no VCALENDAR component"));
    return document;
}

QString ICalendarDocument::name() const
{
    for (icalcomponent *block : m_blocks) {
        for (icalproperty *property = icalcomponent_get_first_property(block, ICAL_X_PROPERTY); property;
             property = icalcomponent_get_next_property(block, ICAL_X_PROPERTY)) {
            if (qstricmp(icalproperty_get_x_name(property), "X-WR-CALNAME") != 0)
                continue;
            QString name = text(icalproperty_get_x(property));
            name.replace(QLatin1String("\\,"), QLatin1String(","))
                .replace(QLatin1String("\\;"), QLatin1String(";"))
                .replace(QLatin1String("\\\\"), QLatin1String("\\"));
            return name.trimmed();
        }
    }
    return {};
}

QList<CalendarEvent> ICalendarDocument::events(const QString &calendarId, const QDateTime &from,
                                               const QDateTime &to) const
{
    // Occurrences replaced by a component of their own (RECURRENCE-ID), by
    // UID; a joined export may hold the replacement in another block.
    QHash<QString, Exclusions> overridden;
    for (icalcomponent *calendar : m_blocks) {
        for (icalcomponent *event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); event;
             event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
            icalproperty *recurrenceId = icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY);
            if (!recurrenceId)
                continue;
            const icaltimetype value = icalproperty_get_recurrenceid(recurrenceId);
            if (!icaltime_is_null_time(value))
                overridden[text(icalcomponent_get_uid(event))].add(value, frameOf(calendar, recurrenceId, value));
        }
    }

    const Window window(from, to);
    // Occurrences with the place of their event in the file, which orders
    // them at the end.
    Found singles;
    Found walked;
    // The series, walked once the single events are in.
    struct Series
    {
        qint64 work;
        qsizetype place;
        icalcomponent *calendar;
        icalcomponent *event;
        EventTiming timing;
    };
    std::vector<Series> series;
    qsizetype place = 0;
    for (icalcomponent *calendar : m_blocks) {
        for (icalcomponent *event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); event;
             event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT), ++place) {
            // A cancelled meeting, or a cancelled occurrence (which still
            // takes its place out of the series above), is no agenda entry.
            if (isCancelled(event) || !window.mayOverlap(event))
                continue;
            const bool single = icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY)
                || !icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
            if (!single) {
                if (std::optional<EventTiming> timing = readTiming(calendar, event))
                    series.push_back({estimatedWork(event, *timing, window), place, calendar, event, std::move(*timing)});
                continue;
            }
            const std::optional<EventBase> base = readEvent(calendar, event, calendarId);
            if (!base)
                continue;
            appendOccurrences(calendar, event, *base, window, from, to, overridden, singles, place);
        }
    }

    // The series nearest the range (least work) first: a read's bounds
    // leave out the costliest ones, whatever their place in the file.
    std::stable_sort(series.begin(), series.end(), [](const Series &a, const Series &b) { return a.work < b.work; });
    StepBudget budget;
    QList<Start> starts;
    LeftOut tooLong;
    LeftOut leftOut;
    for (const Series &one : series) {
        const EventBase base = readEvent(one.event, one.timing, calendarId);
        switch (occurrenceStarts(one.calendar, one.event, base, window, to, budget, m_reaches, starts)) {
        case Walk::done:
            break;
        case Walk::seriesTooLong:
            tooLong.add(base.fields.id);
            continue;
        case Walk::readTooLong:
            leftOut.add(base.fields.id);
            continue;
        }
        appendStarts(one.calendar, one.event, base, starts, from, to, overridden, walked, one.place);
    }
    if (tooLong.count > 0) {
        qCWarning(lcCalendar).nospace() << "calendar " << calendarId << ": " << tooLong.count
                                        << " repeating events repeat too much and are skipped: "
                                        << tooLong.named().constData();
    }
    if (leftOut.count > 0) {
        qCWarning(lcCalendar).nospace() << "calendar " << calendarId << " repeats too much; " << leftOut.count
                                        << " of its repeating events are skipped: " << leftOut.named().constData();
    }

    return inFileOrder(singles, walked);
}

} // namespace Lumio
