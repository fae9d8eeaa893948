#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>

namespace Lumio {

class AppModel;

// One run over the drafted renames of the rename page: each file is asked
// about in turn (rename, skip, or stop the run), one question at a time. An
// answer is acted on at once and the next question follows on the next turn
// of the event loop, so no dialog waits inside another. Failed renames leave
// one error line each; a file gone since the run started is passed over with
// a line of its own instead of being asked about.
class RenameApplyQueue : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RenameApplyQueue)

public:
    enum class Answer { rename, skip, stop };

    explicit RenameApplyQueue(AppModel &model, QObject *parent = nullptr);

    // Starts a run over ids (in order); clears the error lines of the last
    // run. A run already under way is replaced.
    void start(const QList<QUuid> &ids);
    void answer(Answer answer);

    // A run is under way (files are left to ask about).
    bool isRunning() const { return !m_queue.isEmpty(); }
    // A question stands and waits for its answer.
    bool isAsking() const { return m_asking; }
    int total() const { return m_total; }
    // 1-based place of the file asked about now.
    int position() const { return m_total - int(m_queue.size()) + 1; }
    const QList<QUuid> &queue() const { return m_queue; }
    // "Rename file 2 dari 5?"
    QString title() const;
    // "Dari: <name>\nMenjadi: <new name>" for the file asked about now.
    QString message() const;
    const QStringList &errors() const { return m_errors; }

Q_SIGNALS:
    // A new question stands (title() and message() tell it).
    void questionReady();
    // The run is over: after the last file, or stopped.
    void finished();
    void errorsChanged();

private:
    void scheduleNext();
    void askNext();
    void finish();

    AppModel &m_model;
    QList<QUuid> m_queue;
    QHash<QUuid, QString> m_names; // file names at the start, for lines about vanished files
    QStringList m_errors;
    int m_total = 0;
    bool m_asking = false;
    bool m_nextQueued = false;
    quint64 m_run = 0;
};

} // namespace Lumio
