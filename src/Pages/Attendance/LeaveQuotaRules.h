#pragma once

#include <optional>

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QTimeZone>

#include "Attendance/AttendanceService.h"
#include "Pages/Dashboard/Tone.h"

namespace Lumio {

// What the leave balance card shows: the HR service's balances, or the
// balances the user copied by hand less the leave marked since, this year's
// usage, and the balance editor's reading of what was typed. Pure.
namespace LeaveQuotaRules {

// A number of days: whole numbers without decimals ("12"), others with one
// decimal and a point ("0.5", "1.8"); "—" for a number that is not finite.
QString days(double value);
// A day key ("2026-01-05") as "5 Januari 2026"; a key that names no date
// comes back unchanged, the all-zero key of a balance stored without a date
// as "tanggal tidak tercatat".
QString shortDate(const QString &dayKey);

// What the balance editor's text asks for.
struct BalanceEntry
{
    enum class Kind { clear, store, refuse };
    Kind kind = Kind::clear;
    qint64 value = 0;
    // Why the text was refused, for the user.
    QString problem;

    friend bool operator==(const BalanceEntry &, const BalanceEntry &) = default;
};
// Spaces and tabs around it do not count; an empty text clears the
// balance; a whole number (optionally signed, within 64 bits) is stored;
// anything else is refused and the stored balance stays.
BalanceEntry parseBalance(const QString &text);

// The colour of an HR balance (days may be fractional): none left is
// danger, up to two warning, more success.
Tone hrTint(double balance);
// The colour of a local tile: accent without a stored balance, else by the
// whole days remaining as for the HR tiles.
Tone localTint(std::optional<qint64> remaining);

struct Tile
{
    // The HR policy's ID, or the leave type's name.
    QString id;
    QString label;
    std::optional<QString> icon;
    QString figure;
    Tone tint = Tone::accent;
    // The figure's colour: the tile's, or secondary for the empty dash, as
    // the program shows every value that is not there.
    Tone figureTint = Tone::accent;
    QString line;
    // Local tiles: the leave type, the editor's link and its first text.
    std::optional<LeaveType> type;
    QString editTitle;
    QString prefill;
};

struct Inputs
{
    QList<TalentaBalance> balances;
    std::optional<QDateTime> syncedAt;
    std::optional<QDateTime> timeOffSyncedAt;
    // Days taken under each HR policy this year, by policy name.
    QMap<QString, double> taken;
    int year = 0;
    // This year's marked leave days by type.
    QMap<LeaveType, int> usage;
    QMap<LeaveType, AttendanceService::BalanceEstimate> estimates;
    QTimeZone zone = QTimeZone::systemTimeZone();
};

struct View
{
    bool hrMode = false;
    QList<Tile> tiles;
    // HR mode: where the balances come from and when they were read.
    QString syncNote;
    // Empty without a holiday marked this year.
    QString holidayLine;
    QString footnote;
};

View view(const Inputs &in);

} // namespace LeaveQuotaRules

} // namespace Lumio
