#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include <QFuture>
#include <QMutex>
#include <QObject>
#include <QPromise>
#include <QThreadPool>

namespace Lumio {

// Writes the activity log's files away from the main thread. Jobs run one at
// a time on the writer's own thread in the order they were given; what each
// hands back runs on the main thread in that same order, so the records and
// the user learn of the files as they were written.
class LogFileWriter : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LogFileWriter)

public:
    // What runs on the main thread once a job is done.
    using Reply = std::function<void()>;
    // The job itself, on the writer's thread.
    using Job = std::function<Reply()>;

    explicit LogFileWriter(QObject *parent = nullptr);
    ~LogFileWriter() override; // finishes every job

    void enqueue(Job job);
    // Every job given so far is done and its reply has run.
    bool isIdle() const { return m_open == 0; }
    // Resolves once every job given so far is done and its reply has run
    // (at once when idle).
    QFuture<void> whenIdle();
    // Blocks until every job is done and runs their replies here (quitting).
    void flush();

private:
    void deliver();

    QThreadPool m_pool;
    QMutex m_lock;
    std::deque<Reply> m_done;     // guarded by m_lock
    bool m_deliveryQueued = false; // guarded by m_lock
    qsizetype m_open = 0;         // jobs given whose reply has not run
    std::vector<std::shared_ptr<QPromise<void>>> m_waiters;
};

} // namespace Lumio
