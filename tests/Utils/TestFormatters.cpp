/*
 * Table-driven checks of the Formatters text helpers, pinning down Indonesian month and weekday
 * names, a time of day written with a point, and file sizes with a decimal comma. Each test pairs
 * a _data slot that fills rows with a slot that fetches one row and compares a single call against
 * the expected text, so a new case is just a new row.
 */
#include <QTest>

#include "Support/TestMain.h"
#include "Utils/Formatters.h"

using namespace Lumio;

namespace FormattersTests {

class TestFormatters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // monthTitle must find exactly two numbers among the key's dash-separated pieces, skipping
    // empty and non-numeric ones; any other count, or a month outside 1 to 12, returns the key
    // unchanged.
    void monthTitleOfKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("period key") << QStringLiteral("2025-09") << QStringLiteral("September 2025");
        QTest::newRow("non-numeric piece dropped") << QStringLiteral("x-2025-09") << QStringLiteral("September 2025");
        QTest::newRow("doubled separator") << QStringLiteral("2025--09") << QStringLiteral("September 2025");
        QTest::newRow("leading zeros") << QStringLiteral("2026-03") << QStringLiteral("Maret 2026");
        QTest::newRow("three numbers") << QStringLiteral("2025-09-01") << QStringLiteral("2025-09-01");
        QTest::newRow("one number") << QStringLiteral("2025") << QStringLiteral("2025");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("month 13 not rolled over") << QStringLiteral("2025-13") << QStringLiteral("2025-13");
        QTest::newRow("month 0 not rolled back") << QStringLiteral("2025-00") << QStringLiteral("2025-00");
        QTest::newRow("month 99") << QStringLiteral("2025-99") << QStringLiteral("2025-99");
        // The pieces are "2025", "" and "1"; the empty piece is skipped and 1 reads as January, so
        // the second dash never makes the month negative.
        QTest::newRow("dash is a separator, not a sign") << QStringLiteral("2025--1") << QStringLiteral("Januari 2025");
    }
    void monthTitleOfKey()
    {
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QCOMPARE(Formatters::monthTitle(key), expected);
    }

    void dates_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expected");
        // 3 March 2025, 08:05 in the test's time zone; a Monday.
        QTest::newRow("activityDate") << QStringLiteral("activity") << QStringLiteral("Sen, 3 Mar 2025");
        QTest::newRow("longDate") << QStringLiteral("long") << QStringLiteral("Senin, 3 Maret 2025");
        QTest::newRow("mediumDate") << QStringLiteral("medium") << QStringLiteral("3 Maret 2025");
        QTest::newRow("time has a point") << QStringLiteral("time") << QStringLiteral("08.05");
        QTest::newRow("weekday") << QStringLiteral("weekday") << QStringLiteral("Senin");
    }
    void dates()
    {
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        // Every kind formats the same moment, so a failing row points at one helper; the weekday
        // row passes only the date.
        const QDateTime moment(QDate(2025, 3, 3), QTime(8, 5));
        const QString text = kind == u"activity" ? Formatters::activityDate(moment)
                             : kind == u"long"   ? Formatters::longDate(moment)
                             : kind == u"medium" ? Formatters::mediumDate(moment)
                             : kind == u"time"   ? Formatters::time(moment)
                                                 : Formatters::weekdayName(moment.date());
        QCOMPARE(text, expected);
        // This extra check runs in every row: 23:59 must come out as 23.59, so the clock is
        // 24-hour.
        QCOMPARE(Formatters::time(QDateTime(QDate(2025, 3, 3), QTime(23, 59))), QStringLiteral("23.59"));
    }

    // The rows imply units of 1000 bytes: 12,400 is 12.4 shown whole as 12 KB, 1,540,000 is 1.54
    // shown with one decimal as 1,5 MB, and a zero fraction is dropped, as in 2 MB.
    void fileSizes_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("bytes") << qint64(850) << QStringLiteral("850 byte");
        QTest::newRow("kilobytes whole") << qint64(12'400) << QStringLiteral("12 KB");
        QTest::newRow("megabytes one decimal") << qint64(1'540'000) << QStringLiteral("1,5 MB");
        QTest::newRow("round megabyte") << qint64(2'000'000) << QStringLiteral("2 MB");
        QTest::newRow("gigabytes two decimals") << qint64(2'250'000'000) << QStringLiteral("2,25 GB");
        // 999,900 bytes is 999.9 KB, which rounds to 1000; the expected text moves up to 1 MB
        // rather than showing 1000 KB.
        QTest::newRow("just under a megabyte") << qint64(999'900) << QStringLiteral("1 MB");
    }
    void fileSizes()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, expected);
        QCOMPARE(Formatters::fileSize(bytes), expected);
    }
};

LUMIO_TEST_GUILESS_MAIN(TestFormatters)

} // namespace FormattersTests
#include "TestFormatters.moc"
