/*
 * Keeps the rename page's view state over the AppModel: the only-pending filter stored in
 * settings, the folded day groups, and a cache per record of whether a planned rename exists.
 * Model signals drive it. Changed records and drafts drop their cache entries and are reported
 * through recordsTouched, while period, filter and rescan changes clear the whole cache. Each
 * visible change goes through announce, which merges a burst of changes into one changed() on the
 * next turn of the event loop.
 */
#include "Pages/Rename/RenamePageState.h"

#include "Core/AppModel.h"
#include "Core/AppSettings.h"
#include "Pages/Rename/RenameCardState.h"
#include "Platform/KeyValueStore.h"
#include "Utils/Formatters.h"

namespace Lumio {

RenamePageState::RenamePageState(AppModel &model, QObject *parent)
    : QObject(parent), m_model(model), m_drafts(model.renameDrafts())
{
    connect(&model, &AppModel::recordsChanged, this, [this](const QList<QUuid> &ids) {
        invalidate(ids);
        Q_EMIT recordsTouched(ids);
        announce();
    });
    connect(&model, &AppModel::renameStateChanged, this, &RenamePageState::draftsChanged);
    // A new period, new filters or a rescan may change every listed record, so the whole cache is
    // dropped.
    for (auto signal : {&AppModel::periodChanged, &AppModel::filtersChanged, &AppModel::rescanFinished})
        connect(&model, signal, this, [this]() {
            invalidateAll();
            announce();
        });
    connect(&model.settings(), &AppSettings::changed, this, [this](const QString &key) {
        // Only the settings this page shows re-announce: the daily target in the tallies and the
        // tribes in the subtitle.
        if (key == u"dailyTarget" || key == u"profileTribes")
            announce();
    });
}

bool RenamePageState::onlyPending() const
{
    return m_model.settings().valueStore().boolValue(onlyPendingKey);
}

void RenamePageState::setOnlyPending(bool on)
{
    if (on == onlyPending())
        return;
    (void)m_model.settings().valueStore().setValue(onlyPendingKey, on);
    announce();
}

bool RenamePageState::needsRename(const ActivityRecord &record)
{
    // A record still under its original name always needs a rename; a renamed one needs it again
    // only when another record of the month uses its title.
    if (record.renameStatus == RenameStatus::original)
        return true;
    return m_model.recordUsingTitle(record.activityTitle.value_or(QString()), record).has_value();
}

QList<DayGroup> RenamePageState::listedGroups()
{
    const QList<DayGroup> &groups = m_model.dayGroups();
    if (!onlyPending())
        return groups;
    QList<DayGroup> listed;
    for (const DayGroup &group : groups) {
        // Groups that the filter leaves empty are left out instead of being shown as empty days.
        DayGroup kept{group.day, group.records.where([this](const ActivityRecord &record) { return needsRename(record); })};
        if (!kept.records.isEmpty())
            listed.append(std::move(kept));
    }
    return listed;
}

int RenamePageState::pendingCount()
{
    int count = 0;
    for (const ActivityRecord &record : m_model.filteredRecords()) {
        if (needsRename(record))
            ++count;
    }
    return count;
}

void RenamePageState::toggle(const QString &groupID)
{
    // remove returns false when the id was not folded, so one call flips the state.
    if (!m_collapsed.remove(groupID))
        m_collapsed.insert(groupID);
    announce();
}

void RenamePageState::unfoldAll()
{
    m_collapsed.clear();
    announce();
}

void RenamePageState::foldAll()
{
    // Only the groups listed now are folded; ids folded earlier stay folded.
    for (const DayGroup &group : listedGroups())
        m_collapsed.insert(group.id());
    announce();
}

QString RenamePageState::subtitle() const
{
    const QString motto = QStringLiteral("Susun bukti kerja. Siapkan laporan.");
    const QStringList tribes = m_model.settings().profileTribes();
    if (tribes.isEmpty())
        return motto;
    return QStringLiteral("Tribe ") + tribes.join(QStringLiteral(" · ")) + QStringLiteral(" · ") + motto;
}

std::optional<RenamePageState::EmptyMonth> RenamePageState::emptyMonth() const
{
    if (!m_model.periodRecords().isEmpty())
        return std::nullopt;
    // Screenshots are added on the dashboard, or from the File menu on any page.
    const QString hint = QStringLiteral("Tarik screenshot ke Dashboard atau gunakan File \u203a Impor Screenshot\u2026 "
                                        "(Ctrl+O).");
    if (!m_model.settings().masterDirectoryPath())
        return EmptyMonth{QStringLiteral("Pilih Folder Induk untuk mulai."), hint};
    return EmptyMonth{QStringLiteral("Belum ada screenshot di ") + m_model.period().title() + QStringLiteral("."), hint};
}

QString RenamePageState::dayTitle(const DayGroup &group)
{
    if (!group.day)
        return QStringLiteral("Tanggal belum dikenali");
    return Formatters::mediumDate(*group.day);
}

std::optional<RenamePageState::Tally> RenamePageState::tally(const DayGroup &group)
{
    if (!group.day)
        return std::nullopt;
    const qint64 count = m_model.dailyCount(*group.day);
    const qint64 target = m_model.settings().dailyTarget();
    // A count equal to the target counts as met: count 4 with target 5 gives "4/5 Screenshots —
    // Kurang".
    const bool met = count >= target;
    return Tally{QStringLiteral("%1/%2 Screenshots — %3")
                     .arg(count)
                     .arg(target)
                     .arg(met ? QStringLiteral("Terpenuhi") : QStringLiteral("Kurang")),
                 met};
}

QString RenamePageState::barText()
{
    const ReportPeriod &period = m_model.period();
    // The month is padded to two digits and the year to four, so month 3 shows as "03".
    return QStringLiteral("%1 file · %2/%3")
        .arg(m_model.periodRecords().size())
        .arg(period.month(), 2, 10, QLatin1Char('0'))
        .arg(period.year(), 4, 10, QLatin1Char('0'));
}

QList<QUuid> RenamePageState::pendingIDs()
{
    QList<QUuid> ids;
    for (const ActivityRecord &record : m_model.filteredRecords()) {
        // The answer for a record is computed the first time it is asked for and kept until
        // invalidate or invalidateAll drops it.
        auto cached = m_hasChange.constFind(record.id);
        if (cached == m_hasChange.constEnd())
            cached = m_hasChange.insert(record.id, RenameCardState::change(m_model, record).has_value());
        if (*cached)
            ids.append(record.id);
    }
    return ids;
}

QString RenamePageState::applyButtonText()
{
    // Each call walks the filtered records again, reusing the cached answers.
    return QStringLiteral("Terapkan Rename (%1 File)").arg(pendingIDs().size());
}

void RenamePageState::invalidate(const QList<QUuid> &ids)
{
    for (const QUuid &id : ids)
        m_hasChange.remove(id);
}

void RenamePageState::invalidateAll()
{
    m_hasChange.clear();
}

void RenamePageState::draftsChanged()
{
    // Only the records whose draft differs are looked at again.
    const QHash<QUuid, RenameDraft> &now = m_model.renameDrafts();
    QList<QUuid> changed;
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        const auto before = m_drafts.constFind(it.key());
        // New drafts and drafts whose value changed count as changed; the next loop adds the
        // drafts that were removed.
        if (before == m_drafts.constEnd() || !(*before == it.value()))
            changed.append(it.key());
    }
    for (auto it = m_drafts.cbegin(); it != m_drafts.cend(); ++it) {
        if (!now.contains(it.key()))
            changed.append(it.key());
    }
    m_drafts = now;
    // A signal with no real difference ends here, with nothing invalidated or announced.
    if (changed.isEmpty())
        return;
    invalidate(changed);
    Q_EMIT recordsTouched(changed);
    announce();
}

void RenamePageState::announce()
{
    if (m_announceQueued)
        return;
    // Further calls made before the queued one runs return early, so many changes in one turn give
    // a single changed().
    m_announceQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this]() {
            m_announceQueued = false;
            Q_EMIT changed();
        },
        Qt::QueuedConnection);
}

} // namespace Lumio
