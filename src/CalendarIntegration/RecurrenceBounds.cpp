#include "CalendarIntegration/RecurrenceBounds.h"

#include <algorithm>
#include <bitset>
#include <cstdlib>
#include <limits>

#include <libical/ical.h>

#include <QDate>

namespace Lumio {

namespace {

constexpr qint64 daySeconds = 86400;
// Far beyond any sum this class makes, far below overflow.
constexpr qint64 saturated = std::numeric_limits<qint64>::max() / 4;

// libical 3 walks no occurrence past its year 2582.
qint64 lastWalkedWall()
{
    static const qint64 wall = QDate(2583, 1, 1).toJulianDay() * daySeconds;
    return wall;
}

qint64 times(qint64 a, qint64 b)
{
    if (a <= 0 || b <= 0)
        return 0;
    return a > saturated / b ? saturated : a * b;
}

int partLength(const short *part, int size)
{
    int n = 0;
    while (n < size && part[n] != ICAL_RECURRENCE_ARRAY_MAX)
        ++n;
    return n;
}

// The number of distinct values of a part, each within [low, high]; -1 when
// one lies outside.
int distinctWithin(const short *part, int size, int low, int high)
{
    std::bitset<400> seen;
    for (int i = 0; i < partLength(part, size); ++i) {
        const int value = part[i];
        if (value < low || value > high)
            return -1;
        seen.set(std::size_t(value - low));
    }
    return int(seen.count());
}

// The weekdays of a BYDAY list without positions; -1 when it has one.
int plainWeekdays(const short *part, int size)
{
    std::bitset<8> days;
    for (int i = 0; i < partLength(part, size); ++i) {
        const int day = icalrecurrencetype_day_day_of_week(part[i]);
        if (day < 1 || day > 7 || icalrecurrencetype_day_position(part[i]) != 0)
            return -1;
        days.set(std::size_t(day));
    }
    return int(days.count());
}

// How many days of a BYDAY list every month holds at least: four of each
// weekday named without a position, and one for each first to fourth or
// last to fourth-last (the first and the last fourth may be one day);
// -1 when a value is none of these forms.
int weekdaysEveryMonth(const short *part, int size)
{
    bool every[8] = {};
    std::bitset<5> fromStart[8];
    std::bitset<5> fromEnd[8];
    for (int i = 0; i < partLength(part, size); ++i) {
        const int day = icalrecurrencetype_day_day_of_week(part[i]);
        const int position = icalrecurrencetype_day_position(part[i]);
        if (day < 1 || day > 7 || position < -5 || position > 5)
            return -1;
        if (position == 0)
            every[day] = true;
        else if (position > 0 && position <= 4)
            fromStart[day].set(std::size_t(position));
        else if (position < 0 && position >= -4)
            fromEnd[day].set(std::size_t(-position));
    }
    int days = 0;
    for (int day = 1; day <= 7; ++day)
        days += every[day] ? 4 : int(std::max(fromStart[day].count(), fromEnd[day].count()));
    return days;
}

// How many days of a BYMONTHDAY list every month holds at least (the 1st to
// 28th, the last to 28th-last); -1 when a value is no day of a month.
int monthDaysEveryMonth(const short *part, int size)
{
    std::bitset<32> fromStart;
    std::bitset<32> fromEnd;
    for (int i = 0; i < partLength(part, size); ++i) {
        const int value = part[i];
        if (value == 0 || value < -31 || value > 31)
            return -1;
        if (value > 0 && value <= 28)
            fromStart.set(std::size_t(value));
        else if (value < 0 && value >= -28)
            fromEnd.set(std::size_t(-value));
    }
    return int(std::max(fromStart.count(), fromEnd.count()));
}

// The months of a BYMONTH list; -1 for a leap month (RSCALE) or no month.
int months(const short *part, int size)
{
    std::bitset<13> seen;
    for (int i = 0; i < partLength(part, size); ++i) {
        if (icalrecurrencetype_month_is_leap(part[i]))
            return -1;
        const int month = icalrecurrencetype_month_month(part[i]);
        if (month < 1 || month > 12)
            return -1;
        seen.set(std::size_t(month));
    }
    return int(seen.count());
}

} // namespace

qint64 RecurrenceBounds::wallSeconds(const icaltimetype &value)
{
    const QDate date(value.year, value.month, value.day);
    if (!date.isValid())
        return std::numeric_limits<qint64>::min() / 4; // before every range
    const qint64 day = date.toJulianDay() * daySeconds;
    return value.is_date ? day : day + value.hour * 3600 + value.minute * 60 + value.second;
}

RecurrenceBounds::RecurrenceBounds(const icalrecurrencetype &rule, const icaltimetype &start)
    : m_startWall(wallSeconds(start))
{
    // The interval counts only for the forms known below: libical keeps to
    // it there, but not, for one, with BYHOUR in an hourly rule (it takes the
    // listed hours of every day).
    const qint64 interval = std::max<qint64>(rule.interval, 1);
    const int seconds = partLength(rule.by_second, ICAL_BY_SECOND_SIZE);
    const int minutes = partLength(rule.by_minute, ICAL_BY_MINUTE_SIZE);
    const int hours = partLength(rule.by_hour, ICAL_BY_HOUR_SIZE);
    const int weekdays = partLength(rule.by_day, ICAL_BY_DAY_SIZE);
    const int monthDays = partLength(rule.by_month_day, ICAL_BY_MONTHDAY_SIZE);
    const int yearDays = partLength(rule.by_year_day, ICAL_BY_YEARDAY_SIZE);
    const int weekNumbers = partLength(rule.by_week_no, ICAL_BY_WEEKNO_SIZE);
    const int monthList = partLength(rule.by_month, ICAL_BY_MONTH_SIZE);
    const int setPositions = partLength(rule.by_set_pos, ICAL_BY_SETPOS_SIZE);
    const bool dayParts = weekdays || monthDays || yearDays || weekNumbers;

    // The frequency's period, and the time parts finer than it, which
    // multiply its occurrences (those as coarse as it or coarser limit them).
    bool timeLimits = false;
    qint64 timeAtLeast = 1;
    qint64 timeAtMost = 1;
    const auto expand = [&](int length, const short *part, int size, int high) {
        if (length == 0)
            return;
        const int distinct = distinctWithin(part, size, 0, high);
        timeAtLeast = distinct < 0 || timeAtLeast < 0 ? -1 : timeAtLeast * distinct;
        timeAtMost *= length;
    };
    const auto limit = [&](int length) { timeLimits = timeLimits || length > 0; };
    switch (rule.freq) {
    case ICAL_SECONDLY_RECURRENCE:
        m_periodMin = m_periodMax = 1;
        limit(seconds);
        limit(minutes);
        limit(hours);
        break;
    case ICAL_MINUTELY_RECURRENCE:
        m_periodMin = m_periodMax = 60;
        expand(seconds, rule.by_second, ICAL_BY_SECOND_SIZE, 59);
        limit(minutes);
        limit(hours);
        break;
    case ICAL_HOURLY_RECURRENCE:
        m_periodMin = m_periodMax = 3600;
        expand(seconds, rule.by_second, ICAL_BY_SECOND_SIZE, 59);
        expand(minutes, rule.by_minute, ICAL_BY_MINUTE_SIZE, 59);
        limit(hours);
        break;
    case ICAL_DAILY_RECURRENCE:
    case ICAL_WEEKLY_RECURRENCE:
    case ICAL_MONTHLY_RECURRENCE:
    case ICAL_YEARLY_RECURRENCE:
        m_periodMin = rule.freq == ICAL_DAILY_RECURRENCE     ? daySeconds
                      : rule.freq == ICAL_WEEKLY_RECURRENCE  ? 7 * daySeconds
                      : rule.freq == ICAL_MONTHLY_RECURRENCE ? 28 * daySeconds
                                                             : 365 * daySeconds;
        m_periodMax = rule.freq == ICAL_MONTHLY_RECURRENCE   ? 31 * daySeconds
                      : rule.freq == ICAL_YEARLY_RECURRENCE  ? 366 * daySeconds
                                                             : m_periodMin;
        expand(seconds, rule.by_second, ICAL_BY_SECOND_SIZE, 59);
        expand(minutes, rule.by_minute, ICAL_BY_MINUTE_SIZE, 59);
        expand(hours, rule.by_hour, ICAL_BY_HOUR_SIZE, 23);
        break;
    default:
        return; // no rule: nothing known, at most one a second
    }

    // The instants libical tries in a period: every day of it that day parts
    // may pick (or the start's day), the listed weekdays of a week, times
    // the times of day.
    qint64 daysTried = 1;
    if (rule.freq == ICAL_WEEKLY_RECURRENCE && weekdays && !(monthDays || yearDays || weekNumbers))
        daysTried = std::min(weekdays, 7);
    else if (dayParts || (rule.freq == ICAL_YEARLY_RECURRENCE && monthList > 0))
        daysTried = std::max<qint64>(1, m_periodMax / daySeconds);
    m_workPerPeriod = times(daysTried, timeAtMost);

    // At most: the days the day parts name where they name a few (the
    // start's day without them), times the times of day, and no more than
    // BYSETPOS picks of a month's or a year's days.
    qint64 daysAtMost = daysTried;
    if (rule.freq == ICAL_MONTHLY_RECURRENCE || rule.freq == ICAL_YEARLY_RECURRENCE) {
        qint64 perMonth = 31;
        if (weekdays && !(monthDays || yearDays || weekNumbers)) {
            perMonth = 0;
            for (int i = 0; i < weekdays; ++i)
                perMonth += icalrecurrencetype_day_position(rule.by_day[i]) == 0 ? 5 : 1;
        } else if (monthDays && !(weekdays || yearDays || weekNumbers)) {
            perMonth = monthDays;
        } else if (!dayParts) {
            perMonth = 1;
        }
        perMonth = std::min<qint64>(perMonth, 31);
        if (rule.freq == ICAL_MONTHLY_RECURRENCE)
            daysAtMost = perMonth;
        else if (monthList > 0 && !(yearDays || weekNumbers))
            daysAtMost = std::min<qint64>(366, perMonth * std::min(monthList, 12));
        if (setPositions > 0)
            daysAtMost = std::min<qint64>(daysAtMost, setPositions);
    }
    m_atMostPerPeriod = times(daysAtMost, timeAtMost);
    if (start.is_date && m_periodMax < daySeconds) {
        // Dates repeated by the hour: each day's all fall on its start.
        m_atMostPerPeriod = m_workPerPeriod = times(m_atMostPerPeriod, daySeconds / m_periodMin);
        m_periodMin = m_periodMax = daySeconds;
        m_interval = 1;
    }

    // At least: only for the forms below, each of whose periods (or runs of
    // periods) holds the same number of occurrences or more.
    if (rule.rscale || rule.interval < 1 || timeLimits || timeAtLeast <= 0
        || (start.is_date && (seconds || minutes || hours || rule.freq < ICAL_DAILY_RECURRENCE))
        || !QDate(start.year, start.month, start.day).isValid())
        return;
    qint64 perBlock = 0;
    switch (rule.freq) {
    case ICAL_SECONDLY_RECURRENCE:
    case ICAL_MINUTELY_RECURRENCE:
    case ICAL_HOURLY_RECURRENCE:
        if (!dayParts && monthList == 0)
            perBlock = 1;
        break;
    case ICAL_DAILY_RECURRENCE:
        if (monthDays || yearDays || weekNumbers || monthList) {
            break;
        } else if (weekdays) {
            // Seven days apart by an interval prime to seven: each weekday
            // once in every seven of them.
            const int days = plainWeekdays(rule.by_day, ICAL_BY_DAY_SIZE);
            if (days > 0 && interval % 7 != 0) {
                m_block = 7;
                perBlock = days;
            }
        } else {
            perBlock = 1;
        }
        break;
    case ICAL_WEEKLY_RECURRENCE:
        if (monthDays || yearDays || weekNumbers || monthList)
            break;
        perBlock = weekdays ? std::max(plainWeekdays(rule.by_day, ICAL_BY_DAY_SIZE), 0) : 1;
        break;
    case ICAL_MONTHLY_RECURRENCE:
    case ICAL_YEARLY_RECURRENCE: {
        if (yearDays || weekNumbers || (weekdays && monthDays))
            break;
        const bool yearly = rule.freq == ICAL_YEARLY_RECURRENCE;
        // Without BYMONTH, a yearly rule takes the start's month, and day
        // parts would span the year.
        if (yearly && monthList == 0 && dayParts)
            break;
        int perMonth = 0;
        if (weekdays)
            perMonth = weekdaysEveryMonth(rule.by_day, ICAL_BY_DAY_SIZE);
        else if (monthDays)
            perMonth = monthDaysEveryMonth(rule.by_month_day, ICAL_BY_MONTHDAY_SIZE);
        else if (yearly && monthList == 0)
            perMonth = start.month == 2 && start.day == 29 ? 0 : 1;
        else
            perMonth = start.day <= 28 ? 1 : 0;
        if (perMonth == 0 && !yearly && !weekdays && monthList == 0 && interval == 1
            && (monthDays ? monthDaysEveryMonth(rule.by_month_day, ICAL_BY_MONTHDAY_SIZE) == 0 : start.day > 28)) {
            // The 29th to 31st (or as far from the end): of any two months
            // in a row, one has it.
            m_block = 2;
            perBlock = 1;
            break;
        }
        if (perMonth <= 0)
            break;
        if (monthList == 0) {
            perBlock = perMonth;
            break;
        }
        const int monthCount = months(rule.by_month, ICAL_BY_MONTH_SIZE);
        if (monthCount <= 0)
            break;
        if (yearly) {
            perBlock = qint64(monthCount) * perMonth;
        } else if (interval == 1) {
            // Every month, of which twelve in a row hold each month once.
            m_block = 12;
            perBlock = qint64(monthCount) * perMonth;
        }
        break;
    }
    default:
        break;
    }
    if (perBlock > 0 && setPositions > 0) {
        // BYSETPOS picks from each period's days, which are perBlock or
        // more: one of them at least when a position lies within that
        // (libical then adds the times of day to it).
        bool picks = false;
        for (int i = 0; i < setPositions; ++i) {
            const int position = rule.by_set_pos[i];
            if (position == 0 || std::abs(position) > ICAL_BY_SETPOS_SIZE)
                return;
            picks = picks || std::abs(position) <= perBlock;
        }
        perBlock = picks && m_block == 1 ? 1 : 0;
    }
    perBlock = times(perBlock, timeAtLeast);
    m_atLeastPerBlock = perBlock;
    if (perBlock > 0)
        m_interval = interval;
}

std::optional<qint64> RecurrenceBounds::countedEnd(qint64 count) const
{
    if (!known() || count <= 0)
        return std::nullopt;
    // The period holding the start begins at or before it, and may hold
    // fewer; each run of blocks after it holds atLeastPerBlock.
    const qint64 blocks = (count + m_atLeastPerBlock - 1) / m_atLeastPerBlock + 1;
    const qint64 span = times(times(blocks, m_block), times(m_interval, m_periodMax));
    return std::min(m_startWall > saturated - span ? saturated : m_startWall + span, lastWalkedWall());
}

qint64 RecurrenceBounds::atLeast(qint64 from, qint64 to) const
{
    if (!known())
        return 0;
    from = std::max(from, m_startWall);
    to = std::min(to, lastWalkedWall());
    if (to <= from)
        return 0;
    // The first run after the one holding the start that begins at `from`
    // or later begins within one run's length of it; whole runs follow.
    const qint64 blockMax = times(m_block, times(m_interval, m_periodMax));
    const qint64 whole = (to - from) / blockMax - 1;
    return whole <= 0 ? 0 : times(whole, m_atLeastPerBlock);
}

// The periods that count (an interval of periods apart) that touch
// [from, to), at most.
qint64 RecurrenceBounds::periodsIn(qint64 from, qint64 to) const
{
    from = std::max(from, m_startWall);
    to = std::min(to, lastWalkedWall());
    if (to <= from)
        return 0;
    return (to - from) / times(m_interval, m_periodMin) + 2;
}

qint64 RecurrenceBounds::atMost(qint64 from, qint64 to) const
{
    return times(periodsIn(from, to), m_atMostPerPeriod);
}

qint64 RecurrenceBounds::work(qint64 from, qint64 to) const
{
    return times(periodsIn(from, to), m_workPerPeriod);
}

qint64 RecurrenceBounds::reachWithin(qint64 from, qint64 work) const
{
    const qint64 periods = work / m_workPerPeriod - 2;
    if (periods < 0)
        return from;
    const qint64 span = times(periods, times(m_interval, m_periodMin));
    const qint64 start = std::max(from, m_startWall);
    return start > saturated - span ? saturated : start + span;
}

} // namespace Lumio
