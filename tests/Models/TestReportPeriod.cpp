/*
 * Tests the ReportPeriod value type: fixed-width keys, Indonesian month titles, lenient parsing of
 * keys back into periods, mapping a moment to its reporting and containing month, and ordering and
 * hashing. Each data-driven slot has a _data function that builds rows by column name and a body
 * that fetches them, so each row runs as its own case. The round-trip slot ties key() and
 * fromKey() together: every period with a month from 1 to 12 must parse back to an equal value.
 */
#include <QTest>

#include "Models/ReportPeriod.h"
#include "Support/TestMain.h"

using namespace Lumio;

namespace ReportPeriodTests {

class TestReportPeriod : public QObject
{
    Q_OBJECT

private slots:
    void keysAndTitles()
    {
        // Year 5 pads to four digits and month 1 to two, so every key has the same yyyy-MM width
        // that the round trip below relies on.
        QCOMPARE(ReportPeriod(5, 1).key(), QStringLiteral("0005-01"));
        QCOMPARE(ReportPeriod(2026, 10).key(), QStringLiteral("2026-10"));
        QCOMPARE(ReportPeriod(2025, 12).title(), QStringLiteral("Desember 2025"));
        QCOMPARE(ReportPeriod(2025, 3).title(), QStringLiteral("Maret 2025"));
    }

    void parsesKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected"); // empty: no period
        QTest::newRow("plain") << QStringLiteral("2025-03") << QStringLiteral("2025-03");
        QTest::newRow("one-digit month") << QStringLiteral("2025-3") << QStringLiteral("2025-03");
        // These rows expect parsing to take the digit runs and ignore any hyphens, signs or words
        // around them; "2025-3" gives the same period as "2025-03".
        QTest::newRow("doubled hyphen") << QStringLiteral("2025--03") << QStringLiteral("2025-03");
        QTest::newRow("leading hyphen") << QStringLiteral("-2025-03") << QStringLiteral("2025-03");
        QTest::newRow("plus sign") << QStringLiteral("+2025-03") << QStringLiteral("2025-03");
        QTest::newRow("word skipped") << QStringLiteral("2025-x-03") << QStringLiteral("2025-03");
        // Months outside 1 to 12 give no period; they are not wrapped into the next or previous
        // year.
        QTest::newRow("month 13") << QStringLiteral("2025-13") << QString();
        QTest::newRow("month 0") << QStringLiteral("2025-00") << QString();
        QTest::newRow("year only") << QStringLiteral("2025") << QString();
        // Exactly two numbers are expected: one alone or three both give no period.
        QTest::newRow("three numbers") << QStringLiteral("2025-03-01") << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    void parsesKeys()
    {
        QFETCH(QString, key);
        QFETCH(QString, expected);
        const auto period = ReportPeriod::fromKey(key);
        // A missing period maps to an empty string, which matches the empty expected column of the
        // rejected rows.
        QCOMPARE(period ? period->key() : QString(), expected);
    }

    void keyRoundTrips()
    {
        // Years 0 and 9999 cover the ends of the four-digit range; 999 checks that a padded key
        // such as 0999-07 parses back to year 999.
        for (int year : {0, 1, 999, 2025, 9999}) {
            for (int month = 1; month <= 12; ++month) {
                const ReportPeriod period(year, month);
                QCOMPARE(ReportPeriod::fromKey(period.key()), std::optional(period));
            }
        }
    }

    void reportingMonth_data()
    {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QString>("reporting");
        QTest::addColumn<QString>("containing");
        // Rows expect the reporting month to stay on the previous month through the 3rd, up to
        // 23:59:59, and to switch at midnight on the 4th, while containing() gives the calendar
        // month; e.g. 3 March 12:00 reports February, 4 March 00:00 reports March.
        QTest::newRow("3rd still previous") << QDateTime(QDate(2025, 3, 3), QTime(12, 0)) << QStringLiteral("2025-02") << QStringLiteral("2025-03");
        QTest::newRow("4th own month") << QDateTime(QDate(2025, 3, 4), QTime(0, 0)) << QStringLiteral("2025-03") << QStringLiteral("2025-03");
        QTest::newRow("last moment of 3 April") << QDateTime(QDate(2025, 4, 3), QTime(23, 59, 59)) << QStringLiteral("2025-03") << QStringLiteral("2025-04");
        // Early January reports December of the year before, so the step back must also lower the
        // year.
        QTest::newRow("new year") << QDateTime(QDate(2026, 1, 1), QTime(0, 0)) << QStringLiteral("2025-12") << QStringLiteral("2026-01");
        QTest::newRow("2 January") << QDateTime(QDate(2026, 1, 2), QTime(8, 0)) << QStringLiteral("2025-12") << QStringLiteral("2026-01");
    }
    void reportingMonth()
    {
        QFETCH(QDateTime, moment);
        QFETCH(QString, reporting);
        QFETCH(QString, containing);
        QCOMPARE(ReportPeriod::reporting(moment).key(), reporting);
        QCOMPARE(ReportPeriod::containing(moment).key(), containing);
    }

    void ordersByYearThenMonth()
    {
        QList<ReportPeriod> periods{ReportPeriod(2025, 2), ReportPeriod(2024, 12), ReportPeriod(2025, 1)};
        // std::sort uses operator<; the expected order compares year before month, so 2024-12
        // sorts ahead of 2025-01.
        std::sort(periods.begin(), periods.end());
        QCOMPARE(periods, (QList<ReportPeriod>{ReportPeriod(2024, 12), ReportPeriod(2025, 1), ReportPeriod(2025, 2)}));
        QVERIFY(ReportPeriod(2025, 1) <= ReportPeriod(2025, 1));
        // Periods built two ways, from a one-digit month key and from a moment on 20 January, must
        // hash alike, since QHash and QSet keys need equal values to give equal hashes.
        QCOMPARE(qHash(*ReportPeriod::fromKey(QStringLiteral("2025-1"))),
                 qHash(ReportPeriod::containing(QDateTime(QDate(2025, 1, 20), QTime(1, 0)))));
    }
};

LUMIO_TEST_GUILESS_MAIN(TestReportPeriod)

} // namespace ReportPeriodTests
#include "TestReportPeriod.moc"
