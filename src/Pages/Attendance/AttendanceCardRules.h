#pragma once

#include <optional>

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>

#include "Attendance/AttendanceSchedule.h"
#include "Pages/Dashboard/Tone.h"

namespace Lumio {

// What today's attendance card shows and offers, worked out from the
// attendance service's answers about today. Pure.
namespace AttendanceCardRules {

struct RecordedTime
{
    QString time;          // "08.02"
    bool fromTalenta = false;
};

// Everything the card reads of the services, as values.
struct TodayInputs
{
    AttendanceDay day;
    bool workday = true;
    // The HR snapshot holds an employee ID.
    bool linked = false;
    bool syncing = false;
    bool remindersEnabled = false;
    // Reminders are on but cannot reach the user (no notification service
    // answers); empty otherwise.
    QString reminderProblem;
    int plannedIn = 480;
    int plannedOut = 1020;
    std::optional<RecordedTime> recordedIn;
    std::optional<RecordedTime> recordedOut;
    // Today's time-off code at the HR service.
    std::optional<QString> timeOffCode;
    std::optional<AttendanceKind> nextKind;
    std::optional<QDateTime> syncedAt;
    QTimeZone zone = QTimeZone::systemTimeZone();
    bool hasTalentaURL = false;
    // Why the HR browser cannot run here; empty when it can.
    QString noBrowser;
};

struct PillLook
{
    QString text;
    QString icon;
    Tone tint = Tone::secondary;
    friend bool operator==(const PillLook &, const PillLook &) = default;
};

struct MenuEntry
{
    enum class Action { dashboard, attendanceLogs, separator, unmarkIn, unmarkOut, leave, clearLeave };
    Action action = Action::separator;
    QString title;
    std::optional<LeaveType> leave;
    friend bool operator==(const MenuEntry &, const MenuEntry &) = default;
};

struct TodayView
{
    QString title;
    QString subtitle;
    // None, one (leave or HR time off) or the two clock pills.
    QList<PillLook> pills;
    bool liveEnabled = false;
    std::optional<AttendanceKind> markKind;
    QString markTitle;
    QString markToolTip;
    bool showRefresh = false;
    bool refreshEnabled = false;
    QString refreshToolTip;
    bool showOpenPage = false;
    QList<MenuEntry> menu;
};

// The header's one-line status: day off, leave, or reminders and source.
QString subtitle(const TodayInputs &in);
// The status pill of one kind: recorded (and where from) or still planned.
PillLook status(const TodayInputs &in, AttendanceKind kind);
// The whole card; compact is the dashboard's form.
TodayView today(const TodayInputs &in, bool compact);

} // namespace AttendanceCardRules

} // namespace Lumio
