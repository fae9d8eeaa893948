/*
 * Tests signalWithin, a coroutine that gives true when the sender emits the given signal before
 * the time-out, and false on time-out or when the sender is destroyed. Each row picks an action
 * from Then and performs it right after starting the wait. It then awaits the task with
 * Test::awaitTask, lets queued events run, and emits again to show that a finished wait ignores
 * later signals.
 */
#include <memory>

#include <QTest>

#include "Support/AwaitTask.h"
#include "Support/TestMain.h"
#include "Utils/SignalWait.h"

using namespace Lumio;
using namespace std::chrono_literals;

namespace SignalWaitTests {

namespace {

class Beacon : public QObject
{
    Q_OBJECT

Q_SIGNALS:
    void ping();
    void pingWith(int value);
};

enum class Then { emitOnce, emitTwiceInOneTurn, emitWithValue, nothing, destroySender };

} // namespace

} // namespace SignalWaitTests

// Registers Then with the meta-type system so QTest::addColumn can store it in data rows.
Q_DECLARE_METATYPE(SignalWaitTests::Then)

namespace SignalWaitTests {

class TestSignalWait : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void settlesOnce_data()
    {
        QTest::addColumn<Then>("then");
        QTest::addColumn<int>("timeoutMs");
        QTest::addColumn<bool>("expected");
        QTest::newRow("signal comes") << Then::emitOnce << 5000 << true;
        // Two emissions before the event loop runs used to resume a finished
        // wait a second time.
        QTest::newRow("signal twice in one turn") << Then::emitTwiceInOneTurn << 5000 << true;
        QTest::newRow("signal with arguments") << Then::emitWithValue << 5000 << true;
        QTest::newRow("time-out") << Then::nothing << 10 << false;
        QTest::newRow("sender dies") << Then::destroySender << 5000 << false;
        // A time-out of -1 ms is the no-limit case; the wait must still resolve on the signal.
        QTest::newRow("no time-out, signal comes") << Then::emitOnce << -1 << true;
    }
    void settlesOnce()
    {
        QFETCH(Then, then);
        QFETCH(int, timeoutMs);
        QFETCH(bool, expected);
        auto beacon = std::make_unique<Beacon>();
        QCoro::Task<bool> waiting = then == Then::emitWithValue
            ? signalWithin(beacon.get(), &Beacon::pingWith, std::chrono::milliseconds(timeoutMs))
            : signalWithin(beacon.get(), &Beacon::ping, std::chrono::milliseconds(timeoutMs));
        switch (then) {
        case Then::emitOnce:
            Q_EMIT beacon->ping();
            break;
        case Then::emitTwiceInOneTurn:
            Q_EMIT beacon->ping();
            Q_EMIT beacon->ping();
            break;
        case Then::emitWithValue:
            Q_EMIT beacon->pingWith(7);
            break;
        case Then::nothing:
            break;
        case Then::destroySender:
            beacon.reset();
            break;
        }
        QCOMPARE(Test::awaitTask(std::move(waiting)), expected);
        // Anything still queued for the finished wait is delivered now.
        QTest::qWait(20);
        // After destroySender the pointer is null, so only a surviving sender emits again.
        if (beacon)
            Q_EMIT beacon->ping();
        QTest::qWait(20);
    }

    void signalRacingTheTimeOut()
    {
        Beacon beacon;
        QCoro::Task<bool> waiting = signalWithin(&beacon, &Beacon::ping, 1ms);
        // qSleep blocks without running events, so the 1 ms timer is already overdue when the
        // signal is emitted. Either may win, so the result is not compared; the test only requires
        // the wait to finish and later events to run through.
        QTest::qSleep(5); // the time-out is due before the next turn
        Q_EMIT beacon.ping();
        Test::awaitTask(std::move(waiting));
        QTest::qWait(20);
    }
};

LUMIO_TEST_GUILESS_MAIN(TestSignalWait)

} // namespace SignalWaitTests
#include "TestSignalWait.moc"
