#include "Core/RecordSaver.h"

#include <QtConcurrent>

#include "Persistence/ActivityStore.h"

namespace Lumio {

RecordSaver::RecordSaver(ActivityStore &store, QObject *parent) : QObject(parent), m_store(store)
{
    m_pool.setMaxThreadCount(1);
    m_pool.setExpiryTimeout(-1);
}

RecordSaver::~RecordSaver()
{
    flush();
}

quint64 RecordSaver::save(QList<ActivityRecord> records)
{
    m_pending = std::move(records);
    m_pendingGeneration = ++m_requested;
    if (!m_writing)
        startNext();
    return m_pendingGeneration;
}

void RecordSaver::startNext()
{
    if (!m_pending)
        return;
    QList<ActivityRecord> records = std::move(*m_pending);
    m_pending.reset();
    const quint64 generation = m_pendingGeneration;
    auto outcome = std::make_shared<std::optional<Result<void>>>();
    m_writing = true;
    m_writingGeneration = generation;
    m_writingOutcome = outcome;
    ActivityStore *store = &m_store;
    QtConcurrent::run(&m_pool, [store, outcome, records = std::move(records)]() { *outcome = store->save(records); })
        .then(this, [this, generation, outcome]() {
            if (generation <= m_finished || !outcome->has_value())
                return; // already settled by flush()
            settle(generation, **outcome);
            startNext();
        });
}

void RecordSaver::settle(quint64 generation, const Result<void> &result)
{
    m_writing = false;
    m_writingOutcome.reset();
    m_finished = generation;
    m_lastResult = result;
    // Waiters are told before the signal, through their futures: a queued
    // signal could reach a waiter that has gone away in between.
    auto waiting = std::move(m_waiters);
    m_waiters.clear();
    for (auto &[wanted, promise] : waiting) {
        if (wanted <= generation) {
            promise->addResult(result);
            promise->finish();
        } else {
            m_waiters.emplace_back(wanted, std::move(promise));
        }
    }
    Q_EMIT written(generation, result);
}

QFuture<Result<void>> RecordSaver::whenWritten(quint64 generation)
{
    if (generation <= m_finished)
        return QtFuture::makeReadyFuture(m_lastResult);
    auto promise = std::make_shared<QPromise<Result<void>>>();
    promise->start();
    QFuture<Result<void>> future = promise->future();
    m_waiters.emplace_back(generation, std::move(promise));
    return future;
}

void RecordSaver::flush()
{
    m_pool.waitForDone();
    // A write that ended whose continuation has not run yet is settled here,
    // and the newest pending list is written on the caller's thread.
    if (m_writing && m_writingOutcome && m_writingOutcome->has_value())
        settle(m_writingGeneration, **m_writingOutcome);
    if (m_pending) {
        const quint64 generation = m_pendingGeneration;
        const Result<void> result = m_store.save(*m_pending);
        m_pending.reset();
        settle(generation, result);
    }
}

} // namespace Lumio
