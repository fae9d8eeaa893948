#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QTime>
#include <QUrl>

#include "Attendance/AttendanceService.h"

namespace Lumio {

// What the reminder settings card ("Absensi Talenta") shows and how its
// time pickers map to the stored minutes. Pure.
namespace AttendanceSettingsRules {

// The stored minutes after midnight as a time of day (480 is 08.00); none
// for minutes that name no time of a day.
std::optional<QTime> timeOf(qint64 minutes);
// A picked time of day as minutes after midnight (17.45 is 1065).
qint64 minutesOf(const QTime &time);

// The HR address error: shown while the address is no https address with a
// host (settings give none then).
std::optional<QString> addressError(const std::optional<QUrl> &talentaURL);

struct PageLink
{
    AttendanceService::TalentaPage page;
    QString title;
};
// The link row: "Live attendance", "Request time off", "My Attendance Logs".
QList<PageLink> linkRow();

struct Inputs
{
    bool remindersEnabled = false;
    bool useTalentaSchedule = true;
    // The notifications warning (empty: none).
    QString reminderProblem;
    // The desktop has a notification settings pane to open.
    bool notificationSettings = false;
    bool linked = false;
    // The HR service's web origin, for the placeholders.
    QString origin;
};

struct View
{
    QString timeCaption;
    // Off while reminders are off.
    bool scheduleEnabled = false;
    bool timesEnabled = false;
    bool testEnabled = false;
    QString warning;
    bool showAllowButton = false;
    QString addressPlaceholder;
    // Linked: only the note; else the log address field with its hint.
    bool showLogAddress = true;
    QString logNote;
    QString logPlaceholder;
};

View view(const Inputs &in);

} // namespace AttendanceSettingsRules

} // namespace Lumio
