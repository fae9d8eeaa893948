/*
 * Drives one run of confirm-each-file renames against the AppModel. start records the ids and
 * their current file names, then askNext passes over files that vanished (adding an error line),
 * are locked or no longer need a rename, and raises questionReady for the first one left. answer
 * acts on the front id and schedules the next askNext through a queued call. m_run tags each run,
 * so a call queued by a replaced run does nothing.
 */
#include "Pages/Rename/RenameApplyQueue.h"

#include <QFileInfo>

#include "Core/AppModel.h"
#include "Pages/Rename/RenameCardState.h"
#include "Renaming/RenameError.h"

namespace Lumio {

RenameApplyQueue::RenameApplyQueue(AppModel &model, QObject *parent) : QObject(parent), m_model(model) {}

void RenameApplyQueue::start(const QList<QUuid> &ids)
{
    // Raising the run number voids any askNext still queued by an earlier run.
    ++m_run;
    m_errors.clear();
    Q_EMIT errorsChanged();
    m_total = int(ids.size());
    m_queue = ids;
    m_names.clear();
    for (const QUuid &id : ids) {
        // Names are kept only for records the model knows now, so a file that vanishes later can
        // still be named in its error line.
        if (const auto found = m_model.record(id))
            m_names.insert(id, found->currentFilename);
    }
    m_asking = false;
    askNext();
}

QString RenameApplyQueue::title() const
{
    return QStringLiteral("Rename file %1 dari %2?").arg(position()).arg(m_total);
}

QString RenameApplyQueue::message() const
{
    if (m_queue.isEmpty())
        return {};
    const auto found = m_model.record(m_queue.constFirst());
    if (!found)
        return {};
    const auto change = m_model.renameChange(*found);
    if (!change)
        return {};
    return QStringLiteral("Dari: ") + found->currentFilename + u'\n' + QStringLiteral("Menjadi: ") + change->newFilename;
}

void RenameApplyQueue::answer(Answer answer)
{
    // An answer that arrives while no question stands is ignored.
    if (!m_asking || m_queue.isEmpty())
        return;
    m_asking = false;
    if (answer == Answer::stop) {
        m_queue.clear();
        finish();
        return;
    }
    // Skip drops the id just as rename does, only without applying the draft.
    const QUuid id = m_queue.takeFirst();
    if (answer == Answer::rename) {
        if (const auto error = m_model.applyRenameDraft(id)) {
            m_errors.append(*error);
            Q_EMIT errorsChanged();
        }
    }
    scheduleNext();
}

void RenameApplyQueue::scheduleNext()
{
    // At most one queued step exists at a time. When it runs it clears the flag and asks only if
    // the run it was scheduled for is still the current one.
    if (m_nextQueued)
        return;
    m_nextQueued = true;
    const quint64 run = m_run;
    QMetaObject::invokeMethod(
        this,
        [this, run]() {
            m_nextQueued = false;
            if (run == m_run)
                askNext();
        },
        Qt::QueuedConnection);
}

void RenameApplyQueue::askNext()
{
    bool linesAdded = false;
    while (!m_queue.isEmpty()) {
        const QUuid id = m_queue.constFirst();
        const auto found = m_model.record(id);
        if (!found || !QFileInfo::exists(found->currentFileURL.toLocalFile())) {
            // Nothing is left to rename: say so instead of asking.
            const QString name = found ? found->currentFilename : m_names.value(id);
            m_errors.append(name + QStringLiteral(": ") + RenameError{RenameError::Kind::sourceMissing, {}}.message());
            linesAdded = true;
            m_queue.removeFirst();
            continue;
        }
        if (RenameCardState::isLocked(*found) || !m_model.renameChange(*found)) {
            // Renamed or locked meanwhile: nothing to ask.
            m_queue.removeFirst();
            continue;
        }
        break;
    }
    // errorsChanged is sent once for all the lines added in this pass.
    if (linesAdded)
        Q_EMIT errorsChanged();
    if (m_queue.isEmpty()) {
        finish();
        return;
    }
    m_asking = true;
    Q_EMIT questionReady();
}

void RenameApplyQueue::finish()
{
    m_asking = false;
    Q_EMIT finished();
}

} // namespace Lumio
