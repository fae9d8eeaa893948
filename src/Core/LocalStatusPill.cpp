#include "Core/LocalStatusPill.h"

namespace Lumio {

LocalStatusPill LocalStatusPill::of(const ActivityRecord &record, const std::optional<QString> &blocker, bool duplicateName)
{
    // The first rule that holds decides; a missing rename is named before a
    // name clash, and both before a date problem.
    if (record.isLocallyLogged())
        return {QStringLiteral("Tercatat di Log"), QStringLiteral("checkmark.seal.fill"), Tint::success};
    if (record.renameStatus == RenameStatus::original)
        return {QStringLiteral("Perlu rename"), QStringLiteral("pencil"), Tint::warning};
    if (duplicateName)
        return {QStringLiteral("Nama sudah dipakai"), QStringLiteral("doc.on.doc"), Tint::warning};
    if (record.dateNeedsConfirmation || !record.activityDate)
        return {QStringLiteral("Konfirmasi tanggal"), QStringLiteral("calendar.badge.exclamationmark"), Tint::warning};
    if (blocker)
        return {QStringLiteral("Belum siap"), QStringLiteral("exclamationmark.circle"), Tint::warning};
    return {QStringLiteral("Siap dicatat"), QStringLiteral("circle.dashed"), Tint::accent};
}

} // namespace Lumio
