#pragma once

#include <optional>

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>

#include "Core/AppTypes.h"

namespace Lumio {

class AppModel;

// The rename page's own state and counts: folded days, the "only what needs
// renaming" switch (a stored preference), the listed day groups, the pending
// count, the day tallies and the bottom bar. The files with a drafted change
// are worked out per record and kept until the record, its draft, the period
// or the filters change, so typing in one card looks at one file only;
// changes of one turn of the event loop are announced once.
class RenamePageState : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RenamePageState)

public:
    static inline const QString onlyPendingKey = QStringLiteral("renameOnlyPending");

    explicit RenamePageState(AppModel &model, QObject *parent = nullptr);

    bool onlyPending() const;
    void setOnlyPending(bool on);

    // Still in its imported name, or its title is used by another record of
    // the month.
    bool needsRename(const ActivityRecord &record);
    // The model's day groups, with the switch on only the records needing a
    // rename and no empty group.
    QList<DayGroup> listedGroups();
    // Records of the filtered month that need renaming (switch or not).
    int pendingCount();

    bool isCollapsed(const QString &groupID) const { return m_collapsed.contains(groupID); }
    const QSet<QString> &collapsed() const { return m_collapsed; }
    void toggle(const QString &groupID);
    void unfoldAll();
    // Folds every listed group; folds of groups not listed now stay.
    void foldAll();

    // "Tribe A · B · Susun bukti kerja. Siapkan laporan."
    QString subtitle() const;
    // A month without any screenshot: what the page says in place of the
    // list, in the dashboard's words; absent while the month has one.
    struct EmptyMonth
    {
        QString title; // "Belum ada screenshot di September 2025."
        QString hint;
    };
    std::optional<EmptyMonth> emptyMonth() const;
    // "Tanggal belum dikenali" or the day as "9 September 2025".
    static QString dayTitle(const DayGroup &group);
    struct Tally
    {
        QString text; // "3/5 Screenshots — Kurang"
        bool met = false;
    };
    // Absent for the group without a date.
    std::optional<Tally> tally(const DayGroup &group);

    // "24 file · 09/2025"
    QString barText();
    // Filtered records with a rename their draft would make, in order.
    QList<QUuid> pendingIDs();
    // "Terapkan Rename (3 File)"
    QString applyButtonText();

Q_SIGNALS:
    // Groups, counts or folds may have changed; once per turn at most.
    void changed();
    // These records or their drafts changed (at once, not coalesced).
    void recordsTouched(const QList<QUuid> &ids);

private:
    void invalidate(const QList<QUuid> &ids);
    void invalidateAll();
    void draftsChanged();
    void announce();

    AppModel &m_model;
    QSet<QString> m_collapsed;
    QHash<QUuid, bool> m_hasChange;
    QHash<QUuid, RenameDraft> m_drafts;
    bool m_announceQueued = false;
};

} // namespace Lumio
