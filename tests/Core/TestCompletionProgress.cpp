#include <QTest>

#include "Core/CompletionProgress.h"
#include "Models/ActivityRecord.h"
#include "Models/ReportPeriod.h"
#include "Support/TestMain.h"

using namespace Lumio;

namespace CompletionProgressTests {

namespace {

// count records at one moment, the first logged of them entered in the log;
// an invalid moment gives records without an activity date.
struct Batch
{
    QDateTime at;
    int count = 0;
    int logged = 0;
};

QDateTime local(int year, int month, int day, int hour = 10)
{
    return QDateTime(QDate(year, month, day), QTime(hour, 0));
}

QList<ActivityRecord> recordsOf(const QList<Batch> &batches)
{
    QList<ActivityRecord> records;
    for (const Batch &batch : batches) {
        for (int i = 0; i < batch.count; ++i) {
            ActivityRecord record;
            record.id = QUuid::createUuid();
            if (batch.at.isValid())
                record.activityDate = Moment::fromDateTime(batch.at);
            if (i < batch.logged) {
                record.logTask = LogTaskSelection{QStringLiteral("t"), QStringLiteral("i"), QStringLiteral("e")};
                record.loggedAt = Moment{1};
            }
            records.append(record);
        }
    }
    return records;
}

} // namespace

class TestCompletionProgress : public QObject
{
    Q_OBJECT

private slots:
    void compute_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<qint64>("target");
        QTest::addColumn<QList<Batch>>("batches");
        QTest::addColumn<bool>("hasResult");
        QTest::addColumn<qint64>("collected");
        QTest::addColumn<qint64>("reported");
        QTest::addColumn<qint64>("quota");

        const QList<Batch> busyMonday{{local(2026, 3, 2), 5, 2}};
        QTest::newRow("target 0") << 2026 << 3 << qint64(0) << busyMonday << false << qint64(0) << qint64(0) << qint64(0);
        QTest::newRow("negative target") << 2026 << 3 << qint64(-1) << busyMonday << false << qint64(0) << qint64(0)
                                         << qint64(0);
        // March 2026 has 22 weekdays.
        QTest::newRow("no records") << 2026 << 3 << qint64(3) << QList<Batch>{} << true << qint64(0) << qint64(0)
                                    << qint64(66);
        QTest::newRow("busy day capped") << 2026 << 3 << qint64(3) << busyMonday << true << qint64(3) << qint64(2)
                                         << qint64(66);
        QTest::newRow("logged capped too") << 2026 << 3 << qint64(3) << QList<Batch>{{local(2026, 3, 2), 5, 4}} << true
                                           << qint64(3) << qint64(3) << qint64(66);
        QTest::newRow("days add up") << 2026 << 3 << qint64(3)
                                     << QList<Batch>{{local(2026, 3, 2), 2, 1}, {local(2026, 3, 31, 23), 4, 0}} << true
                                     << qint64(5) << qint64(1) << qint64(66);
        QTest::newRow("Saturday adds nothing") << 2026 << 3 << qint64(3) << QList<Batch>{{local(2026, 3, 7), 4, 4}}
                                               << true << qint64(0) << qint64(0) << qint64(66);
        QTest::newRow("Sunday adds nothing") << 2026 << 3 << qint64(3) << QList<Batch>{{local(2026, 3, 8), 4, 4}}
                                             << true << qint64(0) << qint64(0) << qint64(66);
        // April 2026 has 22 weekdays; 31 March is a Tuesday.
        QTest::newRow("previous month's last day") << 2026 << 4 << qint64(1)
                                                   << QList<Batch>{{local(2026, 3, 31, 23), 1, 1}} << true << qint64(0)
                                                   << qint64(0) << qint64(22);
        QTest::newRow("day in local time")
            << 2026 << 4 << qint64(1)
            << QList<Batch>{{QDateTime(QDate(2026, 3, 31), QTime(18, 0), Qt::UTC), 1, 1}} << true << qint64(1)
            << qint64(1) << qint64(22);
        QTest::newRow("no activity date") << 2026 << 3 << qint64(3) << QList<Batch>{{QDateTime(), 3, 3}} << true
                                          << qint64(0) << qint64(0) << qint64(66);
        // February 2028 has 29 days, 21 of them weekdays; the 29th is a Tuesday.
        QTest::newRow("leap February") << 2028 << 2 << qint64(2) << QList<Batch>{{local(2028, 2, 29), 1, 1}} << true
                                       << qint64(1) << qint64(1) << qint64(42);
    }
    void compute()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(qint64, target);
        QFETCH(QList<Batch>, batches);
        QFETCH(bool, hasResult);
        const auto progress = CompletionProgress::compute(recordsOf(batches), ReportPeriod(year, month), target,
                                                          [](const ActivityRecord &r) { return r.isLocallyLogged(); });
        QCOMPARE(progress.has_value(), hasResult);
        if (!progress)
            return;
        QTEST(progress->collected, "collected");
        QTEST(progress->reported, "reported");
        QTEST(progress->quota, "quota");
    }
};

LUMIO_TEST_GUILESS_MAIN(TestCompletionProgress)

} // namespace CompletionProgressTests
#include "TestCompletionProgress.moc"
