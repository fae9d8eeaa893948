/*
 * Converts stored reminder minutes to and from the time pickers and checks the HR address. It also
 * lists the HR page links and derives the settings card's state; each function stands alone.
 */
#include "Pages/Attendance/AttendanceSettingsRules.h"

namespace Lumio::AttendanceSettingsRules {

std::optional<QTime> timeOf(qint64 minutes)
{
    // Valid minutes run from 0 to 1439: 1065 gives 17:45, while 1440 or -1 give none.
    if (minutes < 0 || minutes >= 24 * 60)
        return std::nullopt;
    return QTime(int(minutes / 60), int(minutes % 60));
}

qint64 minutesOf(const QTime &time)
{
    // An invalid picked time is stored as 0, midnight.
    if (!time.isValid())
        return 0;
    return qint64(time.hour()) * 60 + time.minute();
}

std::optional<QString> addressError(const std::optional<QUrl> &talentaURL)
{
    // Any URL that is given counts as valid; deciding whether to pass one belongs to the caller.
    if (talentaURL)
        return std::nullopt;
    return QStringLiteral("Alamat harus diawali https://");
}

QList<PageLink> linkRow()
{
    using Page = AttendanceService::TalentaPage;
    return {{Page::liveAttendance, QStringLiteral("Live attendance")},
            {Page::timeOff, QStringLiteral("Request time off")},
            {Page::attendanceLogs, QStringLiteral("My Attendance Logs")}};
}

View view(const Inputs &in)
{
    View view;
    view.timeCaption = in.useTalentaSchedule ? QStringLiteral("Jam di bawah dipakai bila Talenta belum tersambung:")
                                             : QStringLiteral("Jam pengingat:");
    view.scheduleEnabled = in.remindersEnabled;
    view.timesEnabled = in.remindersEnabled;
    view.testEnabled = in.remindersEnabled;
    // The warning and its allow button show only while reminders are on and a problem is reported.
    // The button also needs a settings pane to open.
    if (in.remindersEnabled && !in.reminderProblem.isEmpty()) {
        view.warning = in.reminderProblem;
        view.showAllowButton = in.notificationSettings;
    }
    view.addressPlaceholder = in.origin;
    view.showLogAddress = !in.linked;
    view.logNote = QStringLiteral("Tautan My Attendance Logs dibuat otomatis dari ID karyawan Talenta Anda.");
    // The hint is the origin followed by the log path, with an ellipsis where the employee ID
    // goes.
    view.logPlaceholder = in.origin + QStringLiteral("/employee/view-attendance/\u2026/detail");
    return view;
}

} // namespace Lumio::AttendanceSettingsRules
