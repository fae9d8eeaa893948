#pragma once

#include <chrono>

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>

namespace Lumio {

// Settles once, with whether the awaited signal came; later calls are
// ignored, so the awaiting side is resumed exactly once.
class SignalLatch : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SignalLatch)

public:
    SignalLatch() = default;
    ~SignalLatch() override = default;

    void settle(bool arrived)
    {
        if (m_settled)
            return;
        m_settled = true;
        m_arrived = arrived;
        m_timer.stop();
        Q_EMIT settled();
    }
    bool arrived() const { return m_arrived; }
    void expireAfter(std::chrono::milliseconds timeout)
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this]() { settle(false); });
        m_timer.start(timeout);
    }

Q_SIGNALS:
    void settled();

private:
    QTimer m_timer;
    bool m_settled = false;
    bool m_arrived = false;
};

// Waits for the sender's next signal. QCoro's own signal awaiter is not used
// on the sender: it connects queued, and Qt still delivers a call queued
// before a disconnect, so a second emission in the same turn (or one racing a
// time-out) would resume a coroutine whose awaiter is gone. The latch emits
// once and dies with this frame, taking any queued call with it.
// True when the signal came; false on the time-out or when the sender died.
template<typename T, typename Signal>
QCoro::Task<bool> signalWithin(T *sender, Signal signal, std::chrono::milliseconds timeout)
{
    if (!sender)
        co_return false;
    SignalLatch latch;
    QObject::connect(sender, signal, &latch, [&latch](auto &&...) { latch.settle(true); });
    QObject::connect(sender, &QObject::destroyed, &latch, [&latch]() { latch.settle(false); });
    if (timeout.count() >= 0)
        latch.expireAfter(timeout);
    co_await qCoro(&latch, &SignalLatch::settled);
    co_return latch.arrived();
}

// Waits for the sender's next signal, however long it takes; false when the
// sender died first.
template<typename T, typename Signal>
QCoro::Task<bool> nextSignal(T *sender, Signal signal)
{
    return signalWithin(sender, signal, std::chrono::milliseconds(-1));
}

} // namespace Lumio
