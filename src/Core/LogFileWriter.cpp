/*
 * Runs each queued job on one pool thread and sends its reply back to the thread this object lives
 * in. A finished job pushes its reply onto the shared done queue under the lock. It queues a
 * delivery call only when none is pending, so one call can drain several replies in order. Once no
 * job is open, that call resolves everyone waiting in whenIdle.
 */
#include "Core/LogFileWriter.h"

#include <QMutexLocker>

namespace Lumio {

LogFileWriter::LogFileWriter(QObject *parent) : QObject(parent)
{
    // A single thread keeps jobs in the order given, and an expiry of -1 keeps that thread alive
    // between jobs.
    m_pool.setMaxThreadCount(1);
    m_pool.setExpiryTimeout(-1);
}

LogFileWriter::~LogFileWriter()
{
    flush();
}

void LogFileWriter::enqueue(Job job)
{
    // Counted on the calling thread before the job starts, so isIdle turns false at once.
    ++m_open;
    m_pool.start([this, job = std::move(job)]() {
        Reply reply = job();
        QMutexLocker locker(&m_lock);
        m_done.push_back(std::move(reply));
        if (!m_deliveryQueued) {
            m_deliveryQueued = true;
            QMetaObject::invokeMethod(this, &LogFileWriter::deliver, Qt::QueuedConnection);
        }
    });
}

void LogFileWriter::deliver()
{
    std::deque<Reply> done;
    {
        QMutexLocker locker(&m_lock);
        done.swap(m_done);
        m_deliveryQueued = false;
    }
    for (Reply &reply : done) {
        if (reply)
            reply();
        --m_open;
    }
    // A call that ran no replies resolves no waiters, even when nothing is open.
    if (m_open > 0 || done.empty())
        return;
    for (const auto &waiter : std::exchange(m_waiters, {}))
        waiter->finish();
}

QFuture<void> LogFileWriter::whenIdle()
{
    if (isIdle())
        return QtFuture::makeReadyFuture();
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    m_waiters.push_back(promise);
    return promise->future();
}

void LogFileWriter::flush()
{
    // A reply may give more work: go on until none is left.
    while (!isIdle()) {
        m_pool.waitForDone();
        deliver();
    }
}

} // namespace Lumio
