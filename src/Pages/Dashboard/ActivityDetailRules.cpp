/*
 * Decides what the activity detail view says and allows for one record: how its date was found,
 * why it needs confirming, the date button's title and state, and the draft date the view starts
 * from. Dates are compared as local calendar days taken from the record's activity date.
 */
#include "Pages/Dashboard/ActivityDetailRules.h"

#include "Models/ActivityRecord.h"
#include "Models/ReportPeriod.h"

namespace Lumio::ActivityDetailRules {

QString sourceLabel(const std::optional<DateSource> &source)
{
    if (!source)
        return QStringLiteral("tidak diketahui");
    switch (*source) {
    case DateSource::filename:
        return QStringLiteral("dari nama file");
    case DateSource::exif:
        return QStringLiteral("dari metadata foto");
    case DateSource::fileCreation:
        return QStringLiteral("dari tanggal file dibuat");
    case DateSource::manual:
        return QStringLiteral("dikonfirmasi manual");
    }
    return QStringLiteral("tidak diketahui");
}

QString dateWarning(const ActivityRecord &record)
{
    if (!record.activityDate)
        return QStringLiteral("Tanggal belum dikenali. Pilih tanggal aktivitas.");
    if (record.periodKey) {
        // The local date becomes a year-month string to compare with the folder key. E.g.
        // 2026-04-02 gives "2026-04", which does not match a key of "2026-03".
        const QDate date = record.activityDate->toDateTime().toLocalTime().date();
        const QString month = QStringLiteral("%1-%2").arg(date.year(), 4, 10, QLatin1Char('0')).arg(date.month(), 2, 10, QLatin1Char('0'));
        if (month != *record.periodKey) {
            // A key that fromKey cannot read falls through to the source warning below.
            if (const auto period = ReportPeriod::fromKey(*record.periodKey))
                return QStringLiteral("Tanggal berada di luar periode folder (") + period->title()
                    + QStringLiteral("). Periksa dan konfirmasi.");
        }
    }
    return QStringLiteral("Tanggal belum pasti (") + sourceLabel(record.dateSource)
        + QStringLiteral("). Periksa dan konfirmasi.");
}

std::optional<QString> settledDateLine(const ActivityRecord &record)
{
    // A date still awaiting confirmation, or one with no known source, gets no line.
    if (record.dateNeedsConfirmation || !record.dateSource)
        return std::nullopt;
    return QStringLiteral("Tanggal ") + sourceLabel(record.dateSource) + QStringLiteral(".");
}

QString dateButtonTitle(const ActivityRecord &record)
{
    return record.dateNeedsConfirmation ? QStringLiteral("Konfirmasi Tanggal") : QStringLiteral("Ubah Tanggal");
}

bool dateButtonEnabled(const ActivityRecord &record, const QDateTime &draftDate)
{
    // Any delivery status other than notSent locks the date.
    if (record.deliveryStatus != DeliveryStatus::notSent)
        return false;
    // A settled date enables the button only when the draft names another local day; an
    // unconfirmed or missing date always enables it.
    if (!record.dateNeedsConfirmation && record.activityDate)
        return record.activityDate->toDateTime().toLocalTime().date() != draftDate.toLocalTime().date();
    return true;
}

QDateTime initialDraftDate(const ActivityRecord &record, const QDateTime &now)
{
    // Without an activity date the draft starts from now.
    return record.activityDate ? record.activityDate->toDateTime().toLocalTime() : now;
}

QString pixelSizeText(qint64 width, qint64 height)
{
    return QString::number(width) + QStringLiteral(" \u00d7 ") + QString::number(height) + QStringLiteral(" px");
}

QString logStatusText(const ActivityRecord &record)
{
    return record.isLocallyLogged() ? QStringLiteral("Tercatat di Log Excel") : QStringLiteral("Belum dicatat");
}

QString notFoundText()
{
    return QStringLiteral("Aktivitas ini tidak ditemukan lagi. Mungkin sudah dipindahkan ke Trash atau dihapus dari daftar.");
}

} // namespace Lumio::ActivityDetailRules
