/*
 * Builds the leave balance card. view switches to HR mode when the HR service returned any
 * balance, and then makes one tile per HR policy with its balance and this year's days taken.
 * Otherwise it makes one tile per leave quota type, showing the hand-copied balance less the leave
 * marked since. days and shortDate format the figures and dates, the two tint functions pick
 * colours by the days left, and parseBalance sorts the editor's text into clear, store or refuse.
 */
#include "Pages/Attendance/LeaveQuotaRules.h"

#include <cmath>
#include <limits>

#include "Pages/Attendance/AttendanceTexts.h"
#include "Utils/Formatters.h"

namespace Lumio::LeaveQuotaRules {

namespace {

const QString dot = QStringLiteral(" \u00b7 ");

// Spaces (any width) and tabs; line breaks stay.
bool isBlank(QChar c)
{
    // Separator_Space covers the ordinary, no-break and wider spaces. Tabs fall outside that
    // category and are checked on their own, while line breaks stay.
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

// Trims blanks from both ends only: "\t 12  " becomes "12", but a trailing line break is kept and
// the text is later refused.
QString trimBlanks(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && isBlank(text.at(first)))
        ++first;
    while (last > first && isBlank(text.at(last - 1)))
        --last;
    return text.mid(first, last - first);
}

Tile hrTile(const TalentaBalance &balance, const Inputs &in)
{
    Tile tile;
    tile.id = balance.policyID;
    tile.label = balance.policyName;
    tile.figure = days(balance.balance) + QStringLiteral(" hari");
    tile.tint = hrTint(balance.balance);
    tile.figureTint = tile.tint;
    const QString year = QString::number(in.year);
    // Until the time-off data has been read the days taken are unknown, so the line says so
    // instead of showing 0. Once it is read, a policy missing from taken counts as 0 days.
    if (!in.timeOffSyncedAt)
        tile.line = QStringLiteral("Sisa saldo \u00b7 pemakaian ") + year + QStringLiteral(" belum terbaca");
    else
        tile.line = QStringLiteral("Sisa saldo \u00b7 terpakai ") + year + QStringLiteral(": ")
            + days(in.taken.value(balance.policyName)) + QStringLiteral(" hari");
    return tile;
}

Tile localTile(LeaveType type, const Inputs &in)
{
    Tile tile;
    tile.id = leaveTypeName(type);
    tile.type = type;
    tile.label = AttendanceTexts::leaveTitle(type);
    tile.icon = AttendanceTexts::leaveIcon(type);
    const auto found = in.estimates.constFind(type);
    // Without a stored estimate the tile shows a secondary dash and the accent tint, with the
    // count of leave days marked this year.
    if (found == in.estimates.cend()) {
        tile.figure = QStringLiteral("\u2014");
        tile.tint = localTint(std::nullopt);
        tile.figureTint = Tone::secondary;
        tile.line = QStringLiteral("Saldo belum diisi \u00b7 %1 hari dicatat tahun ini").arg(in.usage.value(type));
        tile.editTitle = QStringLiteral("Isi saldo dari Talenta");
        return tile;
    }
    const AttendanceService::BalanceEstimate &estimate = *found;
    // remaining is the copied balance minus the leave marked since. A balance of 12 with 3 used
    // gives "9 hari" and success. A balance of 1 with 3 used gives -2, shown as "0 hari" and
    // tinted danger.
    const qint64 remaining = estimate.balance - estimate.usedSince;
    tile.figure = QString::number(std::max<qint64>(0, remaining)) + QStringLiteral(" hari");
    tile.tint = localTint(remaining);
    tile.figureTint = tile.tint;
    tile.line = QStringLiteral("Saldo Talenta ") + QString::number(estimate.balance) + QStringLiteral(" per ")
        + shortDate(estimate.asOf);
    // The note about days marked since appears only from one day on.
    if (estimate.usedSince >= 1)
        tile.line += dot + QStringLiteral("\u2212") + QString::number(estimate.usedSince)
            + QStringLiteral(" dicatat sesudahnya");
    tile.editTitle = QStringLiteral("Perbarui saldo");
    // The editor starts from the signed value, -2 in the example above, not from the clamped
    // figure.
    tile.prefill = QString::number(remaining);
    return tile;
}

} // namespace

QString days(double value)
{
    // NaN and infinities show a dash.
    if (!std::isfinite(value))
        return QStringLiteral("\u2014");
    // Zero, with or without a sign, gives "0"; 12.0 gives "12" and 0.5 gives "0.5".
    if (value == std::round(value))
        return value == 0 ? QStringLiteral("0") : QString::number(value, 'f', 0);
    return QString::asprintf("%.1f", value);
}

QString shortDate(const QString &dayKey)
{
    QList<int> numbers;
    // Splits on dashes, drops empty pieces and keeps only the pieces that read as base-10 numbers.
    // "2026-01-05" yields 2026, 1 and 5, and so "5 Januari 2026".
    for (const QString &piece : dayKey.split(u'-', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int number = piece.toInt(&ok, 10);
        if (ok)
            numbers.append(number);
    }
    if (numbers == QList<int>{0, 0, 0})
        return QStringLiteral("tanggal tidak tercatat");
    // Anything but three numbers, or three numbers that make no valid date, comes back as given.
    if (numbers.size() != 3)
        return dayKey;
    const QDate date(numbers.at(0), numbers.at(1), numbers.at(2));
    if (!date.isValid())
        return dayKey;
    return Formatters::indonesianLocale().toString(date, QStringLiteral("d MMMM yyyy"));
}

BalanceEntry parseBalance(const QString &text)
{
    const QString trimmed = trimBlanks(text);
    if (trimmed.isEmpty())
        return {BalanceEntry::Kind::clear, 0, QString()};
    const QString refused = QStringLiteral("Isi saldo dengan bilangan bulat hari, mis. 12. Saldo lama tetap tersimpan.");
    qsizetype start = 0;
    // One leading sign is allowed; a sign alone is refused.
    if (trimmed.at(0) == u'+' || trimmed.at(0) == u'-')
        start = 1;
    if (start == trimmed.size())
        return {BalanceEntry::Kind::refuse, 0, refused};
    // Only ASCII digits pass, so "1.5" or "12 hari" are refused before any parsing.
    for (qsizetype i = start; i < trimmed.size(); ++i) {
        if (trimmed.at(i) < u'0' || trimmed.at(i) > u'9')
            return {BalanceEntry::Kind::refuse, 0, refused};
    }
    bool ok = false;
    // A digits-only text can still overflow 64 bits; the failed parse then gives the too-large
    // message.
    const qint64 value = trimmed.toLongLong(&ok, 10);
    if (!ok)
        return {BalanceEntry::Kind::refuse, 0,
                QStringLiteral("Angka saldo terlalu besar. Saldo lama tetap tersimpan.")};
    return {BalanceEntry::Kind::store, value, QString()};
}

Tone hrTint(double balance)
{
    // 0.5 days gives warning, 2.5 gives success, and 0 or less gives danger.
    if (balance <= 0)
        return Tone::danger;
    if (balance <= 2)
        return Tone::warning;
    return Tone::success;
}

Tone localTint(std::optional<qint64> remaining)
{
    if (!remaining)
        return Tone::accent;
    if (*remaining <= 0)
        return Tone::danger;
    if (*remaining <= 2)
        return Tone::warning;
    return Tone::success;
}

View view(const Inputs &in)
{
    View view;
    // Any HR balance switches the whole card to HR mode, and the local estimates are then ignored.
    view.hrMode = !in.balances.isEmpty();
    if (view.hrMode) {
        for (const TalentaBalance &balance : in.balances)
            view.tiles.append(hrTile(balance, in));
        view.syncNote = QStringLiteral("Saldo langsung dari Talenta");
        // The sync time is shown as hours and minutes in the given zone. Without it the note ends
        // right after where the balances come from.
        if (in.syncedAt)
            view.syncNote += QStringLiteral(" \u00b7 diperbarui ") + in.syncedAt->toTimeZone(in.zone).toString(QStringLiteral("HH.mm"));
        view.syncNote += u'.';
        view.footnote = QStringLiteral("Pengajuan resmi tetap lewat Talenta (Request time off).");
    } else {
        for (const LeaveType type : leaveQuotaTypes())
            view.tiles.append(localTile(type, in));
        view.footnote = QStringLiteral("Hubungkan Talenta untuk melihat saldo cuti. Pengajuan resmi tetap lewat Talenta "
                                       "(Request time off).");
    }
    // Holidays are counted in both modes, and the line shows only from one holiday on.
    if (const int holidays = in.usage.value(LeaveType::holiday); holidays >= 1)
        view.holidayLine = QStringLiteral("%1 hari libur/cuti bersama tercatat tahun ini (tidak memotong saldo).").arg(holidays);
    return view;
}

} // namespace Lumio::LeaveQuotaRules
