/*
 * Checks RecurrenceBounds, which tells a rule's end and how many occurrences fall in a stretch,
 * against fixed rules and against libical's own iteration. The fixed rows check which forms count
 * as known, and that known() and countedEnd() agree. A 40-Tuesday series checks the end and the
 * counts against ranges. A seeded random test draws rules with randomRule, walks each with walk up
 * to a horizon from walkedSeconds, and then checks the bounds. The end must come after the
 * count-th walked occurrence, atLeast and atMost must bracket the real count in random stretches,
 * and work must not be below atMost.
 */
#include <algorithm>

#include <libical/ical.h>

#include <QList>
#include <QRandomGenerator>
#include <QTest>

#include "CalendarIntegration/RecurrenceBounds.h"
#include "Support/TestMain.h"

using namespace Lumio;

namespace RecurrenceBoundsTests {

namespace {

// A rule's occurrences as libical walks them, without its COUNT and up to
// `until` (which also keeps libical from trying every second for years
// when the rule's parts rarely match): wall-clock seconds, at most `limit`
// of them, and whether the walk reached `until`.
struct Walked
{
    // Wall-clock seconds from RecurrenceBounds::wallSeconds, in the order the iterator yields
    // them.
    QList<qint64> walls;
    // Set only when the iterator returns a null time before `limit` is reached, so walls then
    // holds every occurrence up to `until`.
    bool whole = false;
    bool refused = false; // libical takes no such rule
};

Walked walk(icalrecurrencetype rule, const icaltimetype &start, const icaltimetype &until, int limit)
{
    // The rule is taken by value, so clearing COUNT and setting UNTIL does not touch the caller's
    // rule; the walk is then bounded by time alone.
    rule.count = 0;
    rule.until = until;
    Walked walked;
    icalrecur_iterator *iterator = icalrecur_iterator_new(rule, start);
    // A refused rule comes back with no walls and whole set; the caller skips stretch checks for
    // it through `refused`.
    if (!iterator)
        return {{}, true, true};
    // Stopping at `limit` leaves whole false, which tells the caller that only the walked part is
    // known.
    while (walked.walls.size() < limit) {
        const icaltimetype next = icalrecur_iterator_next(iterator);
        if (icaltime_is_null_time(next)) {
            walked.whole = true;
            break;
        }
        walked.walls.append(RecurrenceBounds::wallSeconds(next));
    }
    icalrecur_iterator_free(iterator);
    return walked;
}

// How far to walk a rule of a frequency: a few tens of thousands of
// instants of it at most.
qint64 walkedSeconds(icalrecurrencetype_frequency frequency)
{
    // Each horizon holds a few tens of thousands of periods at most. SECONDLY gives 7200 seconds,
    // MINUTELY 28800 minutes, HOURLY 14400 hours, and the rest 12 * 366 = 4392 days.
    switch (frequency) {
    case ICAL_SECONDLY_RECURRENCE:
        return 2 * 3600;
    case ICAL_MINUTELY_RECURRENCE:
        return 20 * 86400;
    case ICAL_HOURLY_RECURRENCE:
        return 600 * 86400;
    default:
        return 12 * 366 * 86400;
    }
}

QByteArray pick(QRandomGenerator &random, const QList<QByteArray> &choices)
{
    // bounded(n) draws from [0, n), so each entry is equally likely; a repeated entry weights its
    // value.
    return choices[random.bounded(qsizetype(choices.size()))];
}

// A list of n values of [low, high] (without 0 when low < 0), comma-separated.
QByteArray values(QRandomGenerator &random, int n, int low, int high)
{
    QList<QByteArray> list;
    while (list.size() < n) {
        // bounded(high - low + 1) gives [0, high - low], so the value lies in [low, high]. Any 0
        // is redrawn even when low is 0, so BYHOUR, BYMINUTE and BYSECOND lists never hold 0.
        // Values may repeat.
        const int value = low + int(random.bounded(high - low + 1));
        if (value != 0)
            list << QByteArray::number(value);
    }
    return list.join(',');
}

// Rules of the forms calendars are written with, and others around them.
QByteArray randomRule(QRandomGenerator &random, bool allDay)
{
    static const QList<QByteArray> days{"MO", "TU", "WE", "TH", "FR", "SA", "SU"};
    // Repeats weight the draw: WEEKLY and MONTHLY are 3 in 13, DAILY and YEARLY 2 in 13, and each
    // sub-daily frequency 1 in 13.
    const QByteArray freq = pick(random, {"SECONDLY", "MINUTELY", "HOURLY", "DAILY", "DAILY", "WEEKLY", "WEEKLY",
                                          "WEEKLY", "MONTHLY", "MONTHLY", "MONTHLY", "YEARLY", "YEARLY"});
    QByteArray rule = "FREQ=" + freq;
    if (random.bounded(3) == 0)
        rule += ";INTERVAL=" + pick(random, {"2", "3", "4", "5", "7", "14"});
    if (random.bounded(3) == 0)
        rule += ";WKST=" + pick(random, days);
    // YEARLY is grouped with MONTHLY so that its BYDAY entries may carry ordinal prefixes too.
    const bool monthly = freq == "MONTHLY" || freq == "YEARLY";
    if (random.bounded(2) == 0) {
        QList<QByteArray> byDay;
        // Monthly-style rules get 1 to 3 days and the others 1 to 5; days may repeat.
        const int n = 1 + int(random.bounded(monthly ? 3 : 5));
        for (int i = 0; i < n; ++i) {
            QByteArray position;
            // In monthly-style rules two days in three get an ordinal such as 2 or -1. In the
            // others one day in twelve gets the prefix 1.
            if (monthly && random.bounded(3) != 0)
                position = pick(random, {"1", "2", "3", "4", "5", "-1", "-2", "-4", "-5"});
            else if (!monthly && random.bounded(12) == 0)
                position = "1";
            byDay << position + pick(random, days);
        }
        rule += ";BYDAY=" + byDay.join(',');
    }
    // Both day parts, or BYSETPOS without one, rarely: libical takes long
    // to find that such a rule matches nothing.
    const bool byDay = rule.contains("BYDAY");
    if (random.bounded(byDay ? 16 : 4) == 0)
        rule += ";BYMONTHDAY=" + values(random, 1 + int(random.bounded(3)), -31, 31);
    if (random.bounded(monthly ? 2 : 6) == 0)
        rule += ";BYMONTH=" + values(random, 1 + int(random.bounded(4)), 1, 12);
    // All-day starts are dates with no time of day, so they get no hour, minute or second parts.
    if (!allDay && random.bounded(6) == 0)
        rule += ";BYHOUR=" + values(random, 1 + int(random.bounded(3)), 0, 23);
    if (!allDay && random.bounded(8) == 0)
        rule += ";BYMINUTE=" + values(random, 1 + int(random.bounded(3)), 0, 59);
    if (!allDay && random.bounded(10) == 0)
        rule += ";BYSECOND=" + values(random, 1 + int(random.bounded(2)), 0, 59);
    // BYSETPOS is drawn 1 in 5 alongside BYDAY, and only 1 in 40 without it.
    if (random.bounded(byDay ? 5 : 40) == 0)
        rule += ";BYSETPOS=" + values(random, 1 + int(random.bounded(2)), -4, 4);
    return rule;
}

} // namespace

class TestRecurrenceBounds : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Makes libical errors non-fatal, so a malformed drawn rule is reported through return values
    // instead of ending the run.
    void initTestCase() { icalerror_set_errors_are_fatal(0); }

    // The forms exporters write a series with are known: their ends and how
    // many fall in a stretch are told without walking them.
    void exportersFormsAreKnown_data()
    {
        // Each row gives a rule's text and whether RecurrenceBounds should hold its form as known.
        QTest::addColumn<QByteArray>("rule");
        QTest::addColumn<bool>("known");
        QTest::newRow("weekly on a day, Google") << QByteArray("FREQ=WEEKLY;BYDAY=TU;COUNT=40") << true;
        QTest::newRow("weekly on a day, Outlook")
            << QByteArray("FREQ=WEEKLY;COUNT=40;INTERVAL=1;BYDAY=TU;WKST=MO") << true;
        QTest::newRow("every other week on two days")
            << QByteArray("FREQ=WEEKLY;WKST=SU;INTERVAL=2;BYDAY=MO,WE;COUNT=13") << true;
        QTest::newRow("weekly") << QByteArray("FREQ=WEEKLY;COUNT=10") << true;
        QTest::newRow("daily") << QByteArray("FREQ=DAILY;COUNT=5") << true;
        QTest::newRow("working days") << QByteArray("FREQ=DAILY;BYDAY=MO,TU,WE,TH,FR;COUNT=100") << true;
        QTest::newRow("second Tuesday") << QByteArray("FREQ=MONTHLY;BYDAY=2TU;COUNT=12") << true;
        QTest::newRow("second Tuesday, Outlook") << QByteArray("FREQ=MONTHLY;COUNT=12;BYDAY=TU;BYSETPOS=2") << true;
        QTest::newRow("last working day")
            << QByteArray("FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1;COUNT=12") << true;
        QTest::newRow("fifteenth of the month") << QByteArray("FREQ=MONTHLY;BYMONTHDAY=15;COUNT=12") << true;
        QTest::newRow("monthly") << QByteArray("FREQ=MONTHLY;COUNT=12") << true;
        QTest::newRow("quarterly") << QByteArray("FREQ=MONTHLY;INTERVAL=3;COUNT=8") << true;
        QTest::newRow("yearly") << QByteArray("FREQ=YEARLY;COUNT=5") << true;
        QTest::newRow("last Sunday of March") << QByteArray("FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU;COUNT=5") << true;
        QTest::newRow("every minute") << QByteArray("FREQ=MINUTELY") << true;
        QTest::newRow("every second") << QByteArray("FREQ=SECONDLY;COUNT=2000000000") << true;
        // Forms with periods that may hold nothing, or that these bounds
        // leave to the walk.
        QTest::newRow("thirty-first") << QByteArray("FREQ=MONTHLY;BYMONTHDAY=31;COUNT=12") << true;
        // Rows expecting false must also get no countedEnd, as the test checks below.
        QTest::newRow("thirty-first, every other month") << QByteArray("FREQ=MONTHLY;INTERVAL=2;BYMONTHDAY=31;COUNT=12") << false;
        QTest::newRow("fifth Friday") << QByteArray("FREQ=MONTHLY;BYDAY=5FR;COUNT=12") << false;
        QTest::newRow("Friday the 13th") << QByteArray("FREQ=MONTHLY;BYDAY=FR;BYMONTHDAY=13;COUNT=12") << false;
        QTest::newRow("weekly in some months") << QByteArray("FREQ=WEEKLY;BYMONTH=1,2;COUNT=12") << false;
        QTest::newRow("every second in an hour") << QByteArray("FREQ=SECONDLY;BYHOUR=9;COUNT=200000") << false;
        QTest::newRow("by week number") << QByteArray("FREQ=YEARLY;BYWEEKNO=20;COUNT=5") << false;
    }
    void exportersFormsAreKnown()
    {
        QFETCH(QByteArray, rule);
        QFETCH(bool, known);
        const icalrecurrencetype recurrence = icalrecurrencetype_from_string(rule.constData());
        // Guards that each row parses, so a known() of false cannot come from a parse failure.
        QVERIFY(recurrence.freq != ICAL_NO_RECURRENCE);
        const RecurrenceBounds bounds(recurrence, icaltime_from_string("20180103T090000"));
        QCOMPARE(bounds.known(), known);
        // countedEnd must give a value exactly when known() is true.
        QCOMPARE(bounds.countedEnd(40).has_value(), known);
    }

    // A weekly series of 40 Tuesdays from 2018 ends in October 2018: its end
    // is told to within a week or two, and how many fall in a stretch.
    void boundsOfAWeeklySeries()
    {
        const icalrecurrencetype rule = icalrecurrencetype_from_string("FREQ=WEEKLY;BYDAY=TU;COUNT=40;WKST=MO");
        const icaltimetype start = icaltime_from_string("20180102T090000");
        const RecurrenceBounds bounds(rule, start);
        // The start, 2018-01-02, is a Tuesday, so the 40th Tuesday falls 39 weeks later, on
        // 2018-10-02.
        const qint64 last = RecurrenceBounds::wallSeconds(icaltime_from_string("20181002T090000"));
        const std::optional<qint64> end = bounds.countedEnd(40);
        QVERIFY(end);
        // The end must lie strictly after the last occurrence and at most 14 days past it.
        QVERIFY(*end > last);
        QVERIFY(*end - last <= 14 * 86400);
        const qint64 from = RecurrenceBounds::wallSeconds(icaltime_from_string("20180301T000000"));
        const qint64 to = RecurrenceBounds::wallSeconds(icaltime_from_string("20180601T000000"));
        // 13 Tuesdays from March to May.
        QVERIFY(bounds.atLeast(from, to) >= 11);
        QVERIFY(bounds.atLeast(from, to) <= 13);
        QVERIFY(bounds.atMost(from, to) >= 13);
        QVERIFY(bounds.atMost(from, to) <= 16);
    }

    // Against libical's own walk, for rules of every form: the end is never
    // before the last occurrence, and the counts in a stretch hold.
    void boundsHoldForLibicalsWalk()
    {
        // A fixed seed draws the same rules on every run, so a failure message names a rule that
        // can be rerun.
        QRandomGenerator random(20251216);
        constexpr int rules = 400;
        constexpr int limit = 1500;
        int known = 0;
        for (int n = 0; n < rules; ++n) {
            const bool allDay = random.bounded(5) == 0;
            const QByteArray text = randomRule(random, allDay);
            // Start days span 36 * 365 days from 1995-01-01.
            const QDate day = QDate(1995, 1, 1).addDays(random.bounded(365 * 36));
            QByteArray start = day.toString(QStringLiteral("yyyyMMdd")).toLatin1();
            if (!allDay) {
                // Times fall on quarter hours, with seconds of 0 or 30.
                start += QTime(int(random.bounded(24)), int(random.bounded(4)) * 15, int(random.bounded(2)) * 30)
                             .toString(QStringLiteral("'T'HHmmss"))
                             .toLatin1();
            }
            const icalrecurrencetype rule = icalrecurrencetype_from_string(text.constData());
            // Unparsed rules are skipped but still count toward `rules` in the final check.
            if (rule.freq == ICAL_NO_RECURRENCE)
                continue;
            const icaltimetype first = icaltime_from_string(start.constData());
            const RecurrenceBounds bounds(rule, first);
            // The horizon is added in UTC so that no daylight shift alters it. Its fields are then
            // copied into a copy of `first`, so `until` keeps first's date-only flag and zone.
            const QDateTime walkedTo = QDateTime(day, QTime(first.hour, first.minute, first.second), Qt::UTC)
                                           .addSecs(walkedSeconds(rule.freq));
            icaltimetype until = first;
            until.year = walkedTo.date().year();
            until.month = walkedTo.date().month();
            until.day = walkedTo.date().day();
            if (!first.is_date) {
                until.hour = walkedTo.time().hour();
                until.minute = walkedTo.time().minute();
                until.second = walkedTo.time().second();
            }
            const qint64 untilWall = RecurrenceBounds::wallSeconds(until);
            const Walked walked = walk(rule, first, until, limit);
            const QByteArray what = text + " from " + start;
            known += bounds.known() ? 1 : 0;
            const QList<qint64> &walls = walked.walls;
            // Checks the counts 1, 2, 7, a third of the walls and all of them, skipping any
            // outside [1, walls.size()]. This runs even for cut-short walks, since walls holds
            // only real occurrences.
            for (const qsizetype count : {qsizetype(1), qsizetype(2), qsizetype(7), walls.size() / 3, walls.size()}) {
                if (count < 1 || count > walls.size())
                    continue;
                if (const std::optional<qint64> end = bounds.countedEnd(count))
                    QVERIFY2(*end > walls[count - 1], (what + " count " + QByteArray::number(count)).constData());
            }

            // Stretch checks need a walk that reached `until` or found at least one occurrence; an
            // empty walk cut short leaves no known range.
            if (walked.refused || (walls.isEmpty() && !walked.whole))
                continue;
            const qint64 startWall = RecurrenceBounds::wallSeconds(first);
            // Up to the last walked occurrence, or to where the walk ended,
            // every occurrence is known.
            const qint64 knownTo = walked.whole ? untilWall : walls.constLast();
            for (int stretch = 0; stretch < 8; ++stretch) {
                // `from` may begin up to a day before the start, so some stretches open before the
                // series. `to` is always above `from` and at most knownTo + 1, so the half-open
                // stretch is never empty.
                const qint64 from = startWall - 86400 + qint64(random.bounded(1.0) * double(knownTo - startWall));
                const qint64 to = from + qint64(random.bounded(1.0) * double(knownTo - from)) + 1;
                // Counts the walked occurrences in the half-open stretch [from, to).
                const qsizetype actual = std::count_if(walls.cbegin(), walls.cend(),
                                                       [&](qint64 wall) { return wall >= from && wall < to; });
                const QByteArray where = what + " in [" + QByteArray::number(from) + ", " + QByteArray::number(to)
                    + ") holds " + QByteArray::number(actual);
                QVERIFY2(bounds.atLeast(from, to) <= actual,
                         (where + ", at least " + QByteArray::number(bounds.atLeast(from, to))).constData());
                QVERIFY2(bounds.atMost(from, to) >= actual,
                         (where + ", at most " + QByteArray::number(bounds.atMost(from, to))).constData());
                // work must be at least the upper bound atMost.
                QVERIFY2(bounds.work(from, to) >= bounds.atMost(from, to), where.constData());
            }
        }
        // Most of the rules drawn are of known forms.
        QVERIFY2(known > rules / 3, QByteArray::number(known).constData());
    }
};

LUMIO_TEST_GUILESS_MAIN(TestRecurrenceBounds)

} // namespace RecurrenceBoundsTests
#include "TestRecurrenceBounds.moc"
