/*
 * Decides how an evidence card shows one record: its status pill, which local actions it offers,
 * the log button's blocker and help, its menu items, its date line and tone, the date picker's
 * month and the trash texts. The pill and action checks read the record's log, rename and date
 * state in a fixed order, so an earlier state hides any later one. A blocker string passed in by
 * the caller feeds both the pill and the log button.
 */
#include "Pages/Dashboard/EvidenceStatus.h"

#include <cmath>

#include "Models/ActivityRecord.h"
#include "Models/ReportPeriod.h"
#include "Utils/Formatters.h"

namespace Lumio::EvidenceStatus {

Pill localStatusPill(const ActivityRecord &record, const std::optional<QString> &blocker, bool duplicateName)
{
    // Checks run in priority order: logged, then not renamed, duplicate name, unsettled date and
    // outside blocker, with ready as the last case. E.g. a record that is not renamed and also has
    // a duplicate name shows "Perlu rename".
    if (record.isLocallyLogged())
        return {QStringLiteral("Tercatat di Log"), QStringLiteral("checkmark.seal.fill"), Tone::success};
    if (record.renameStatus == RenameStatus::original)
        return {QStringLiteral("Perlu rename"), QStringLiteral("pencil"), Tone::warning};
    if (duplicateName)
        return {QStringLiteral("Nama sudah dipakai"), QStringLiteral("doc.on.doc"), Tone::warning};
    // A missing date counts the same as one awaiting confirmation.
    if (record.dateNeedsConfirmation || !record.activityDate)
        return {QStringLiteral("Konfirmasi tanggal"), QStringLiteral("calendar.badge.exclamationmark"), Tone::warning};
    if (blocker)
        return {QStringLiteral("Belum siap"), QStringLiteral("exclamationmark.circle"), Tone::warning};
    return {QStringLiteral("Siap dicatat"), QStringLiteral("circle.dashed"), Tone::accent};
}

QString logCaption(qint64 ready, qint64 missing)
{
    QStringList parts;
    if (ready >= 1)
        parts.append(QString::number(ready) + QStringLiteral(" siap dicatat"));
    if (missing >= 1)
        parts.append(QString::number(missing) + QStringLiteral(" belum dipilih task-nya"));
    // Counts below 1 are left out. E.g. 3 ready and 0 missing give only the ready part, while 0
    // and 0 give the idle text.
    if (parts.isEmpty())
        return QStringLiteral("Tidak ada aktivitas yang menunggu dicatat");
    return parts.join(QStringLiteral(" \u00b7 "));
}

LocalActions localActions(const ActivityRecord &record, bool duplicateName)
{
    if (record.isLocallyLogged())
        return LocalActions::none;
    // A duplicate name or a still-original name allows renaming but not logging.
    if (duplicateName || record.renameStatus == RenameStatus::original)
        return LocalActions::renameOnly;
    return LocalActions::renameAndLog;
}

std::optional<QString> logButtonBlocker(const std::optional<QString> &blocker, bool taskChosen)
{
    // An outside blocker takes precedence over the missing task.
    if (blocker)
        return blocker;
    if (!taskChosen)
        return QStringLiteral("Pilih task di dropdown terlebih dahulu.");
    return std::nullopt;
}

QString logButtonHelp(const std::optional<QString> &blocker)
{
    return blocker ? *blocker : QStringLiteral("Tulis aktivitas ini ke file Excel Log Aktivitas Harian");
}

QStringList moreMenuItems(bool locallyLogged, bool googleReady)
{
    // The list starts with the detail item, an empty entry and Rename, and ends with an empty
    // entry and the two file items. The two log items go between them only when their flags allow.
    QStringList items{QStringLiteral("Detail & opsi lainnya\u2026"), QString(), QStringLiteral("Rename\u2026")};
    if (locallyLogged)
        items.append(QStringLiteral("Hapus dari Log"));
    if (!googleReady)
        items.append(QStringLiteral("Buka Log Excel"));
    items.append(QString());
    items.append(QStringLiteral("Tampilkan di Pengelola File"));
    items.append(QStringLiteral("Buka Gambar Ukuran Penuh"));
    return items;
}

QString dateLine(const ActivityRecord &record)
{
    if (!record.activityDate)
        return QStringLiteral("Tanggal belum dikenali");
    return Formatters::longDate(record.activityDate->toDateTime().toLocalTime());
}

Tone dateLineTone(const ActivityRecord &record)
{
    // A date awaiting confirmation keeps the warning tone even on a logged record.
    if (record.dateNeedsConfirmation)
        return Tone::warning;
    if (record.isLocallyLogged())
        return Tone::sentText;
    return Tone::secondary;
}

QDate pickerMonth(const ActivityRecord &record, const QDateTime &now)
{
    // Falls back from the record's date to its period's first day, then to the current local
    // month. An unreadable period key skips straight to the last.
    if (record.activityDate) {
        const QDate date = record.activityDate->toDateTime().toLocalTime().date();
        return QDate(date.year(), date.month(), 1);
    }
    if (record.periodKey) {
        if (const auto period = ReportPeriod::fromKey(*record.periodKey))
            return period->firstDay();
    }
    const QDate today = now.toLocalTime().date();
    return QDate(today.year(), today.month(), 1);
}

std::optional<QDateTime> pickedDate(const QDate &month, int day)
{
    const QDate date(month.year(), month.month(), day);
    // A day past the month's end, e.g. 31 in April, gives nothing.
    if (!date.isValid())
        return std::nullopt;
    return QDateTime(date, QTime(12, 0));
}

QSize thumbnailSize(double actionsHeight)
{
    // The height is rounded and at least 100, and the width is 1.6 times the height. E.g. 80 gives
    // 160 × 100, and 120.4 gives 192 × 120.
    const double height = std::max(100.0, double(std::lround(actionsHeight)));
    return QSize(int(std::lround(height * 1.6)), int(height));
}

bool canTrash(const ActivityRecord &record)
{
    // Only unsent records can be trashed, and trashHelp picks its text by the same rule.
    return record.deliveryStatus == DeliveryStatus::notSent;
}

QString trashHelp(const ActivityRecord &record)
{
    return canTrash(record)
        ? QStringLiteral("File dipindahkan ke Tempat Sampah dan dapat dipulihkan dari pengelola file.")
        : QStringLiteral("Screenshot yang sudah dikirim tidak dapat dihapus agar pelacakan tetap utuh.");
}

QString trashConfirmMessage(const QString &filename, bool detailView)
{
    // The detail view's wording also names where in the file manager to restore from.
    if (detailView)
        return QStringLiteral("\u201c") + filename
            + QStringLiteral("\u201d akan dipindahkan ke Tempat Sampah. File dapat dipulihkan melalui pengelola file \u203a Tempat Sampah.");
    return QStringLiteral("\u201c") + filename
        + QStringLiteral("\u201d akan dipindahkan ke Tempat Sampah dan dapat dipulihkan dari pengelola file.");
}

} // namespace Lumio::EvidenceStatus
