#include "CalendarIntegration/ICalendarDocument.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

#include <libical/ical.h>

#include <QHash>
#include <QSet>
#include <QTimeZone>

#include "CalendarIntegration/CalendarLog.h"

namespace Lumio {

namespace {

// Bounds on the recurrence steps walked (each is a calendar computation in
// libical), so that rules with a tiny interval started long ago, or many of
// them, cannot stall the reload. A series past its own bound is left out; once
// a read has walked its whole bound, the series that would need more steps
// are left out, and the file's single events and the series known without
// walking stay.
constexpr int maxStepsPerEvent = 20000;
constexpr int maxStepsPerRead = 100000;

struct StepBudget
{
    int readSteps = 0;
    int leftOut = 0; // series left out because the read ran out of steps
};

// How walking a series went.
enum class Walk { done, seriesTooLong, readTooLong };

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

struct EventBase
{
    CalendarEvent fields;
    icaltimetype start;
    TimeFrame frame;
    QDateTime startTime;
    Length length;
};

std::optional<EventBase> readEvent(icalcomponent *calendar, icalcomponent *event, const QString &calendarId)
{
    icalproperty *startProperty = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
    if (!startProperty)
        return std::nullopt;
    const icaltimetype start = icalproperty_get_dtstart(startProperty);
    if (icaltime_is_null_time(start) || !dateOf(start).isValid())
        return std::nullopt;

    EventBase base;
    base.start = start;
    base.frame = frameOf(calendar, startProperty, start);
    base.startTime = toDateTime(start, base.frame);
    if (!base.startTime.isValid())
        return std::nullopt;
    base.length = lengthOf(calendar, event, start, base.startTime);

    CalendarEvent &fields = base.fields;
    fields.id = text(icalcomponent_get_uid(event));
    fields.calendarId = calendarId;
    fields.title = text(icalcomponent_get_summary(event));
    fields.isAllDay = start.is_date;
    if (icalproperty *url = icalcomponent_get_first_property(event, ICAL_URL_PROPERTY))
        fields.url = QUrl(text(icalproperty_get_url(url)));
    fields.location = text(icalcomponent_get_location(event));
    fields.notes = text(icalcomponent_get_description(event));
    return base;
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
    static qint64 seconds(const icaltimetype &value)
    {
        const QDate date = dateOf(value);
        if (!date.isValid())
            return std::numeric_limits<qint64>::min() / 4; // before every range
        const qint64 day = date.toJulianDay() * 86400;
        return value.is_date ? day : day + value.hour * 3600 + value.minute * 60 + value.second;
    }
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

// The wall-clock seconds of the last occurrence of a counted daily or weekly
// rule with no other parts, which lie a fixed number of days apart; nothing
// when the rule is of another kind or ends ages from now.
std::optional<qint64> plainCountedEnd(const icalrecurrencetype &rule, const icaltimetype &start)
{
    if (rule.count <= 0 || (rule.freq != ICAL_DAILY_RECURRENCE && rule.freq != ICAL_WEEKLY_RECURRENCE)
        || rule.rscale)
        return std::nullopt;
    const short *const parts[] = {rule.by_second,   rule.by_minute,   rule.by_hour,     rule.by_day,
                                  rule.by_month_day, rule.by_year_day, rule.by_week_no, rule.by_month,
                                  rule.by_set_pos};
    for (const short *part : parts) {
        if (part[0] != ICAL_RECURRENCE_ARRAY_MAX)
            return std::nullopt;
    }
    const qint64 days = qint64(rule.count - 1) * std::max<qint64>(rule.interval, 1)
        * (rule.freq == ICAL_WEEKLY_RECURRENCE ? 7 : 1);
    if (days > maxLengthDays * 100)
        return std::nullopt;
    return Window::seconds(start) + days * 86400;
}

// Occurrence starts before the range's end, ascending, into starts; those
// that surely end before the range are left out. A rule with COUNT is walked
// from its start: where such a walk ends, at the rule's last occurrence or at
// the series' step bound, is kept in reaches, so that a series over before
// the range, or one that cannot reach it within its bound, costs no steps on
// the next read.
Walk occurrenceStarts(icalcomponent *calendar, icalcomponent *event, const EventBase &base, const Window &window,
                      const QDateTime &to, StepBudget &budget, Reaches &reaches, QList<Start> &starts)
{
    int eventSteps = 0;
    const qint64 length = Window::length(base.length, base.fields.isAllDay);
    starts = {{base.start, base.startTime, std::nullopt}};

    icaltimetype seed = base.start;
    seed.zone = base.frame.kind == TimeFrame::Kind::Vtimezone ? base.frame.vtimezone
                : base.frame.kind == TimeFrame::Kind::Utc     ? icaltimezone_get_utc_timezone()
                                                              : nullptr;
    for (icalproperty *rule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY); rule;
         rule = icalcomponent_get_next_property(event, ICAL_RRULE_PROPERTY)) {
        const icalrecurrencetype recurrence = untilInFrame(icalproperty_get_rrule(rule), base.frame);
        const bool counted = recurrence.count > 0;
        if (counted) {
            if (const std::optional<qint64> end = plainCountedEnd(recurrence, seed); end && *end + length < window.from)
                continue;
            if (const auto known = reaches.constFind(rule); known != reaches.cend() && known->wall + length < window.from) {
                if (known->finished)
                    continue;
                return Walk::seriesTooLong;
            }
        } else if (!icaltime_is_null_time(recurrence.until)
                   && Window::seconds(recurrence.until) + (recurrence.until.is_date ? 86400 : 0) + length
                          < window.from) {
            continue;
        }
        icalrecur_iterator *iterator = icalrecur_iterator_new(recurrence, seed);
        if (!iterator)
            continue;
        // Skip ahead near the range; each step costs a calendar computation
        // in libical. A rule with COUNT must be walked from its start.
        if (!counted && Window::seconds(seed) < window.from - length) {
            const icaltimetype skipTo = Window::wallTime(window.from - length, seed);
            if (!icalrecur_iterator_set_start(iterator, skipTo)) {
                icalrecur_iterator_free(iterator);
                iterator = icalrecur_iterator_new(recurrence, seed);
                if (!iterator)
                    continue;
            }
        }
        const int stepsBefore = eventSteps;
        qint64 lastWall = std::numeric_limits<qint64>::min() / 4;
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
                if (counted)
                    reaches.insert(rule, {lastWall, true});
                break;
            }
            const qint64 wall = Window::seconds(next);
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
        const QByteArrayView head = QByteArrayView(data).sliced(start, std::min<qsizetype>(6, end - start));
        if (head.size() == 6 && qstrnicmp(head.data(), "RDATE", 5) == 0 && (head[5] == ';' || head[5] == ':')) {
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
    StepBudget budget;
    QList<Start> starts;
    QList<CalendarEvent> result;
    for (icalcomponent *calendar : m_blocks) {
        for (icalcomponent *event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); event;
             event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
            // A cancelled meeting, or a cancelled occurrence (which still
            // takes its place out of the series above), is no agenda entry.
            if (isCancelled(event) || !window.mayOverlap(event))
                continue;
            const std::optional<EventBase> base = readEvent(calendar, event, calendarId);
            if (!base)
                continue;
            if (icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY)) {
                // A moved or changed occurrence stands on its own.
                if (CalendarEvent single = occurrence(*base, base->startTime); overlaps(single, from, to))
                    result.append(single);
                continue;
            }

            Exclusions excluded = overridden.value(base->fields.id);
            for (icalproperty *exdate = icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY); exdate;
                 exdate = icalcomponent_get_next_property(event, ICAL_EXDATE_PROPERTY)) {
                const icaltimetype value = icalproperty_get_exdate(exdate);
                if (!icaltime_is_null_time(value))
                    excluded.add(value, frameOf(calendar, exdate, value));
            }

            switch (occurrenceStarts(calendar, event, *base, window, to, budget, m_reaches, starts)) {
            case Walk::done:
                break;
            case Walk::seriesTooLong:
                qCWarning(lcCalendar) << "an event of calendar" << calendarId << "repeats too much; it is skipped:"
                                      << base->fields.id;
                continue;
            case Walk::readTooLong:
                ++budget.leftOut;
                continue;
            }
            for (const Start &start : starts) {
                if (excluded.excludes(start.wall, start.time))
                    continue;
                if (CalendarEvent single = occurrence(*base, start.time, start.length); overlaps(single, from, to))
                    result.append(single);
            }
        }
    }
    if (budget.leftOut > 0)
        qCWarning(lcCalendar) << "calendar" << calendarId << "repeats too much;" << budget.leftOut
                              << "of its repeating events are skipped";
    return result;
}

} // namespace Lumio
