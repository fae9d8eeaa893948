/*
 * Supplies the meeting plan card's fixed texts and derives its access panel, calendar picker
 * labels and one day's agenda rows from the calendar service's state. access decides which half of
 * the card shows. The picker functions work on a list of chosen calendar ids, which toggled hands
 * back changed, by value. agenda turns events into display rows, looking up each calendar's title
 * by id and asking CalendarService for a meeting link.
 */
#include "Pages/Calendar/MeetingPlanRules.h"

#include <QHash>

#include "CalendarIntegration/CalendarService.h"
#include "Utils/Formatters.h"

namespace Lumio::MeetingPlanRules {

QString title()
{
    return QStringLiteral("Meeting plan.");
}

QString subtitle()
{
    return QStringLiteral("Google Calendar melalui berkas kalender (.ics) di komputer ini");
}

QString footer()
{
    return QStringLiteral("Aplikasi hanya membaca agenda. Judul meeting pada tanggal screenshot dipakai sebagai saran nama "
                          "aktivitas. Tidak ada event yang dibuat, diubah, atau dihapus.");
}

AccessView access(bool hasAccess, bool denied, const QString &statusText)
{
    AccessView view;
    view.statusLine = QStringLiteral("Status izin: ") + statusText;
    view.statusGood = hasAccess;
    view.showAgenda = hasAccess;
    // With access only the status and agenda fields are set; the button, steps and explanation
    // stay empty.
    if (hasAccess)
        return view;
    view.showAccessButton = true;
    // A refusal changes the button title and the explanation; the steps text is the same either
    // way.
    view.accessTitle = denied ? QStringLiteral("Buka Pengaturan Privasi") : QStringLiteral("Izinkan Kalender");
    view.steps = QStringLiteral("1. Simpan kalender Google Anda sebagai berkas .ics di folder kalender.  2. Izinkan "
                                "Kalender.  3. Pilih kalender akun Google Anda.");
    view.explanation = denied
        ? QStringLiteral("Izin Kalender ditolak. Klik Buka Pengaturan Privasi untuk mengizinkan aplikasi ini membaca "
                         "kalender Anda.")
        : QStringLiteral("Tambahkan berkas kalender Google dan izinkan akses Kalender untuk menampilkan meeting plan.");
    return view;
}

QString pickerLabel(const QStringList &selected)
{
    if (selected.isEmpty())
        return QStringLiteral("Semua kalender");
    return QString::number(selected.size()) + QStringLiteral(" kalender dipilih");
}

QString itemTitle(const CalendarInfo &calendar, const QStringList &selected)
{
    return selected.contains(calendar.id) ? QStringLiteral("\u2713 ") + calendar.title : calendar.title;
}

QStringList toggled(QStringList selected, const QString &id)
{
    // selected is a parameter copy, so the caller's list is untouched. removeAll drops repeats
    // too, e.g. [a, b, a] toggled by a gives [b].
    if (selected.contains(id))
        selected.removeAll(id);
    else
        selected.append(id);
    return selected;
}

QString dayHeading(const QDate &day)
{
    return Formatters::indonesianLocale().toString(day, QStringLiteral("dddd, d MMMM yyyy"));
}

QString emptyAgenda()
{
    return QStringLiteral("Belum ada agenda pada tanggal ini.");
}

QList<AgendaRow> agenda(const QList<CalendarEvent> &events, const QList<CalendarInfo> &calendars)
{
    QHash<QString, QString> titles;
    for (const CalendarInfo &calendar : calendars)
        titles.insert(calendar.id, calendar.title);
    QList<AgendaRow> rows;
    rows.reserve(events.size());
    for (const CalendarEvent &event : events) {
        AgendaRow row;
        row.id = event.id;
        row.time = event.isAllDay ? QStringLiteral("Seharian")
                                  : Formatters::time(event.start) + u'\u2013' + Formatters::time(event.end);
        const QString trimmed = event.title.trimmed();
        // Trimming only decides whether the placeholder is used; a non-blank title keeps its
        // surrounding spaces.
        row.title = trimmed.isEmpty() ? QStringLiteral("(tanpa judul)") : event.title;
        // An event whose calendar id is not in the list gets an empty calendar title.
        row.calendarTitle = titles.value(event.calendarId);
        row.link = CalendarService::meetingLink(event);
        rows.append(row);
    }
    return rows;
}

QString addCalendarTitle()
{
    return QStringLiteral("Tambahkan Kalender Google");
}

QString addCalendarText(const QString &calendarsFolder)
{
    return QStringLiteral("Aplikasi membaca kalender dari berkas iCalendar (.ics) di folder kalender:\n\n")
        + calendarsFolder
        + QStringLiteral("\n\nDi Google Calendar (web), buka Setelan, pilih kalender Anda, lalu pada Integrasikan "
                         "kalender salin \u201cAlamat rahasia dalam format iCal\u201d. Unduh berkas dari alamat itu dan "
                         "simpan di folder kalender. Berkas yang ditambah atau diubah terbaca sendiri.");
}

} // namespace Lumio::MeetingPlanRules
