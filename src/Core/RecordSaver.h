#pragma once

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <QFuture>
#include <QList>
#include <QPromise>
#include <QObject>
#include <QThreadPool>

#include "Utils/Result.h"
#include "Models/ActivityRecord.h"

namespace Lumio {

class ActivityStore;

// Writes the record file away from the main thread. Saves are written one at a
// time in the order they were asked for; while one is being written, further
// requests collapse into the latest list, so the newest state always ends up
// on disk and an older one never overwrites it.
class RecordSaver : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RecordSaver)

public:
    explicit RecordSaver(ActivityStore &store, QObject *parent = nullptr);
    ~RecordSaver() override; // writes what is still pending

    // Asks for records to be written; returns the number of this request.
    // Requests are numbered from 1 upward.
    quint64 save(QList<ActivityRecord> records);

    // Number of the newest request that has been written or has failed.
    quint64 finishedGeneration() const { return m_finished; }
    // Outcome of the last write that finished.
    const Result<void> &lastResult() const { return m_lastResult; }
    bool isIdle() const { return !m_writing && !m_pending; }

    // Blocks until every request has been written (used when quitting).
    void flush();

    // Resolves with the outcome of the write that covers request generation
    // (at once when it has been written already).
    QFuture<Result<void>> whenWritten(quint64 generation);

Q_SIGNALS:
    // A write that covers every request up to generation has ended.
    void written(quint64 generation, const Lumio::Result<void> &result);

private:
    void startNext();
    void settle(quint64 generation, const Result<void> &result);

    using Outcome = std::shared_ptr<std::optional<Result<void>>>;

    ActivityStore &m_store;
    QThreadPool m_pool;
    std::optional<QList<ActivityRecord>> m_pending;
    quint64 m_requested = 0;
    quint64 m_pendingGeneration = 0;
    quint64 m_finished = 0;
    bool m_writing = false;
    quint64 m_writingGeneration = 0;
    Outcome m_writingOutcome;
    Result<void> m_lastResult;
    std::vector<std::pair<quint64, std::shared_ptr<QPromise<Result<void>>>>> m_waiters;
};

} // namespace Lumio
