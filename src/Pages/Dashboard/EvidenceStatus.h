#pragma once

#include <optional>

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSize>
#include <QString>

#include "Pages/Dashboard/Tone.h"

namespace Lumio {

struct ActivityRecord;

// What a screenshot's card says about its way into the monthly log.
namespace EvidenceStatus {

struct Pill
{
    QString text;
    QString icon;
    Tone tint = Tone::accent;
    friend bool operator==(const Pill &, const Pill &) = default;
};

// The single most urgent step left before the record is in the log, or that
// it is there. Only the blocker's presence counts, never its wording.
Pill localStatusPill(const ActivityRecord &record, const std::optional<QString> &blocker, bool duplicateName);

// The line under the month's log button.
QString logCaption(qint64 ready, qint64 missing);

// The buttons beside the card's menu.
enum class LocalActions {
    none,          // already in the log
    renameOnly,    // a prominent "Rename"
    renameAndLog,  // "Rename" and a prominent "Catat ke Log"
};
LocalActions localActions(const ActivityRecord &record, bool duplicateName);

// Why "Catat ke Log" is disabled: the log blocker, else a missing task.
std::optional<QString> logButtonBlocker(const std::optional<QString> &blocker, bool taskChosen);
// Its help text, with or without a blocker.
QString logButtonHelp(const std::optional<QString> &blocker);

// The card's "more" menu, in order; an empty entry is a divider.
QStringList moreMenuItems(bool locallyLogged, bool googleReady);

// The date line: "Tanggal belum dikenali" or the long Indonesian date.
QString dateLine(const ActivityRecord &record);
Tone dateLineTone(const ActivityRecord &record); // secondary, warning or sentText

// The month the card's day picker opens on: the activity date's, else the
// period key's, else now's.
QDate pickerMonth(const ActivityRecord &record, const QDateTime &now);
// The picked day at noon in local time; nothing for a day the month lacks.
std::optional<QDateTime> pickedDate(const QDate &month, int day);

// Thumbnail size from the height of the card's action column.
QSize thumbnailSize(double actionsHeight);

// Trash is refused for a screenshot already handed on for delivery.
bool canTrash(const ActivityRecord &record);
QString trashHelp(const ActivityRecord &record);
QString trashConfirmMessage(const QString &filename, bool detailView);

} // namespace EvidenceStatus

} // namespace Lumio
