/*
 * Builds the texts, pills and menu of today's attendance card from one TodayInputs value.
 * subtitle() gives one sentence: a day-off or leave notice, or else the reminder part and the
 * source part joined by a middle dot. status() makes the pill of one clock-in or clock-out, and
 * today() gathers the subtitle, the pills, the mark and refresh buttons and the menu into a
 * TodayView. Which controls appear depends mostly on whether the account is linked to Talenta and
 * whether today is a workday.
 */
#include "Pages/Attendance/AttendanceCardRules.h"

#include "Pages/Attendance/AttendanceTexts.h"

namespace Lumio::AttendanceCardRules {

namespace {

// Separator placed between the parts of a subtitle or of a pill title.
const QString dot = QStringLiteral(" \u00b7 ");

QString reminderPart(const TodayInputs &in)
{
    if (!in.remindersEnabled)
        return QStringLiteral("Pengingat mati (atur di Pengaturan)");
    // Linked, the first reminder comes ten minutes before the HR shift.
    const int clockIn = qMax(0, in.plannedIn - (in.linked ? 10 : 0));
    const QString times = AttendanceTexts::clockText(clockIn) + QStringLiteral(" & ")
        + AttendanceTexts::clockText(in.plannedOut);
    // The times are no promise while nothing can show the reminders; the
    // warning leads, so that a shortened line still starts with it.
    if (!in.reminderProblem.isEmpty())
        return QStringLiteral("Notifikasi desktop tidak tersedia: pengingat ") + times
            + QStringLiteral(" tidak akan muncul");
    return QStringLiteral("Pengingat ") + times;
}

QString sourcePart(const TodayInputs &in)
{
    if (!in.linked)
        return QStringLiteral("tanda ini catatan Anda, bukan data Talenta");
    QString text = QStringLiteral("data dari Talenta");
    // The sync time appears only when one is known. It is shown in the card's zone as hours and
    // minutes.
    if (in.syncedAt)
        text += QStringLiteral(", diperbarui ") + in.syncedAt->toTimeZone(in.zone).toString(QStringLiteral("HH.mm"));
    return text;
}

} // namespace

QString subtitle(const TodayInputs &in)
{
    // A day off is checked before leave, so a leave on a day off still shows the day-off sentence.
    if (!in.workday)
        return QStringLiteral("Hari libur menurut jadwal \u2014 tidak ada pengingat.");
    if (in.day.leave)
        return AttendanceTexts::leaveTitle(*in.day.leave) + QStringLiteral(" \u2014 tidak ada pengingat hari ini.");
    return reminderPart(in) + dot + sourcePart(in) + QStringLiteral(".");
}

PillLook status(const TodayInputs &in, AttendanceKind kind)
{
    const QString title = AttendanceTexts::kindTitle(kind);
    const auto &recorded = kind == AttendanceKind::clockIn ? in.recordedIn : in.recordedOut;
    // Not recorded yet: the pill shows the planned time, "belum" and a warning tone. Once
    // recorded, it shows the recorded time, with "(manual)" when the time did not come from
    // Talenta.
    if (!recorded) {
        const int planned = kind == AttendanceKind::clockIn ? in.plannedIn : in.plannedOut;
        return {title + u' ' + AttendanceTexts::clockText(planned) + dot + QStringLiteral("belum"),
                QStringLiteral("clock"), Tone::warning};
    }
    return {title + u' ' + recorded->time + (recorded->fromTalenta ? QString() : QStringLiteral(" (manual)")),
            QStringLiteral("checkmark.circle.fill"), Tone::success};
}

TodayView today(const TodayInputs &in, bool compact)
{
    TodayView view;
    view.title = compact ? QStringLiteral("Absensi Talenta hari ini") : QStringLiteral("Clock-in / Clock-out hari ini");
    view.subtitle = subtitle(in);

    // Leave wins over a time-off code, and a time-off code wins over the two workday pills. A day
    // off with neither a leave nor a time-off code gets no pills.
    if (in.day.leave)
        view.pills = {{AttendanceTexts::leaveTitle(*in.day.leave), AttendanceTexts::leaveIcon(*in.day.leave),
                       Tone::secondary}};
    else if (in.timeOffCode)
        view.pills = {{QStringLiteral("Time off (") + *in.timeOffCode + QStringLiteral(")") + dot
                           + QStringLiteral("Talenta"),
                       QStringLiteral("airplane"), Tone::secondary}};
    else if (in.workday)
        view.pills = {status(in, AttendanceKind::clockIn), status(in, AttendanceKind::clockOut)};

    view.liveEnabled = in.hasTalentaURL;
    // The "already done" mark is offered only when unlinked, for the next kind to do. Linked days
    // take their times from Talenta instead.
    if (in.nextKind && !in.linked) {
        const QString kind = AttendanceTexts::kindTitle(*in.nextKind);
        view.markKind = in.nextKind;
        view.markTitle = QStringLiteral("Sudah ") + kind;
        view.markToolTip = QStringLiteral("Tandai setelah Anda sendiri melakukan ") + kind + QStringLiteral(" di Talenta");
    }
    view.showRefresh = in.linked;
    // Without a browser for the HR service nothing can be read: the button
    // says why instead of starting a sync that must fail.
    view.refreshEnabled = !in.syncing && in.noBrowser.isEmpty();
    // The tooltip shows the noBrowser reason itself whenever the refresh is disabled for lack of a
    // browser.
    view.refreshToolTip = in.noBrowser.isEmpty()
        ? QStringLiteral("Tarik ulang clock-in/out dari Talenta (hanya membaca)")
        : in.noBrowser;
    view.showOpenPage = compact;

    using Action = MenuEntry::Action;
    view.menu = {{Action::dashboard, QStringLiteral("Dashboard Talenta"), std::nullopt},
                 {Action::attendanceLogs, QStringLiteral("My Attendance Logs (Talenta)"), std::nullopt},
                 {Action::separator, QString(), std::nullopt}};
    // Each mark that is set gets its own undo entry, on workdays and days off alike.
    if (in.day.clockInMarkedAt)
        view.menu.append({Action::unmarkIn, QStringLiteral("Batalkan tanda Clock-in"), std::nullopt});
    if (in.day.clockOutMarkedAt)
        view.menu.append({Action::unmarkOut, QStringLiteral("Batalkan tanda Clock-out"), std::nullopt});
    // Leave choices appear only on workdays. The entry that clears the leave is added only while a
    // leave is set.
    if (in.workday) {
        view.menu.append({Action::separator, QString(), std::nullopt});
        for (const LeaveType type : {LeaveType::annual, LeaveType::sick, LeaveType::personal, LeaveType::holiday})
            view.menu.append({Action::leave, QStringLiteral("Hari ini: ") + AttendanceTexts::leaveTitle(type), type});
        if (in.day.leave)
            view.menu.append({Action::clearLeave, QStringLiteral("Hapus status hari ini (masuk kerja)"), std::nullopt});
    }
    return view;
}

} // namespace Lumio::AttendanceCardRules
