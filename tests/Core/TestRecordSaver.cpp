/*
 * Drives RecordSaver against a real ActivityStore in a temporary directory to check its write
 * queue. Each save call returns a rising generation number, and requests made during a write
 * collapse into the newest list. flush writes pending work out before returning, and whenWritten
 * futures report the outcome of a failed write.
 */
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "Core/RecordSaver.h"
#include "Persistence/ActivityStore.h"
#include "Platform/FileOps.h"
#include "Support/FakeClock.h"
#include "Support/SampleRecords.h"
#include "Support/TestFiles.h"
#include "Support/TestMain.h"

using namespace Lumio;
using namespace Lumio::Test;

namespace RecordSaverTests {

class TestRecordSaver : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void latestListWinsAndOrderIsKept()
    {
        QTemporaryDir dir;
        FakeClock clock;
        FileOps fileOps;
        ActivityStore store(dir.path(), clock, fileOps);
        RecordSaver saver(store);
        QSignalSpy written(&saver, &RecordSaver::written);

        QList<ActivityRecord> records;
        quint64 last = 0;
        for (int i = 0; i < 20; ++i) {
            records.append(fullRecord(i));
            // save returns this request's generation; twenty calls end at 20, checked below.
            last = saver.save(records);
        }
        QCOMPARE(last, quint64(20));
        // QTRY_VERIFY keeps running the event loop until the writes finish, so the store then
        // holds the full final list of 20 records.
        QTRY_VERIFY(saver.isIdle());
        QCOMPARE(saver.finishedGeneration(), last);
        QCOMPARE(store.load().value(), records);
        // Requests made while one was written collapse into the newest one.
        QVERIFY(written.size() < 20);
        quint64 previous = 0;
        // Each written signal carries a generation as its first argument; strictly rising values
        // show that no older list was written after a newer one.
        for (const QList<QVariant> &signal : written) {
            QVERIFY(signal.at(0).toULongLong() > previous);
            previous = signal.at(0).toULongLong();
        }
    }

    void flushWritesWhatIsPending()
    {
        QTemporaryDir dir;
        FakeClock clock;
        FileOps fileOps;
        ActivityStore store(dir.path(), clock, fileOps);
        RecordSaver saver(store);
        saver.save({fullRecord(1)});
        saver.save({fullRecord(1), fullRecord(2)});
        // No event loop runs between the saves and the checks, so flush itself must complete the
        // pending two-record write before returning.
        saver.flush();
        QVERIFY(saver.isIdle());
        QCOMPARE(store.load()->size(), 2);
    }

    void waitersLearnTheOutcome()
    {
        QTemporaryDir dir;
        FakeClock clock;
        FileOps fileOps;
        const QString data = dir.filePath(QStringLiteral("data"));
        // A plain file sits where the store expects its directory, so the write is expected to
        // fail.
        QVERIFY(writeFile(data, "bukan folder"));
        ActivityStore store(data, clock, fileOps);
        RecordSaver saver(store);
        // save's generation goes straight to whenWritten, so the future is tied to this exact
        // request.
        QFuture<Result<void>> outcome = saver.whenWritten(saver.save({fullRecord(1)}));
        QTRY_VERIFY(outcome.isFinished());
        QVERIFY(!outcome.result());
        QVERIFY(!saver.lastResult());
        // Asked after the write: answered at once.
        QVERIFY(saver.whenWritten(1).isFinished());
    }
};

LUMIO_TEST_GUILESS_MAIN(TestRecordSaver)

} // namespace RecordSaverTests
#include "TestRecordSaver.moc"
