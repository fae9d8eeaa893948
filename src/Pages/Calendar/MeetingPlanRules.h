#pragma once

#include <optional>

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "CalendarIntegration/CalendarEvent.h"
#include "CalendarIntegration/CalendarInfo.h"

namespace Lumio {

// What the meeting plan card shows: the access flow, the calendar picker and
// one day's agenda. Pure.
namespace MeetingPlanRules {

QString title();
QString subtitle();
QString footer();

// The access part of the card for the calendar service's state.
struct AccessView
{
    // Without access: the button that asks for it ("Izinkan Kalender", or
    // "Buka Pengaturan Privasi" after a refusal); both ask again.
    bool showAccessButton = false;
    QString accessTitle;
    QString statusLine;
    bool statusGood = false;
    // Without access: the steps and why the agenda is missing.
    QString steps;
    QString explanation;
    // With access: the picker and the agenda.
    bool showAgenda = false;
};
AccessView access(bool hasAccess, bool denied, const QString &statusText);

// "Semua kalender" for an empty choice, else "2 kalender dipilih"; a chosen
// calendar that is gone still counts.
QString pickerLabel(const QStringList &selected);
// A calendar's menu item: "✓ " before a chosen one's title.
QString itemTitle(const CalendarInfo &calendar, const QStringList &selected);
// Choosing a calendar adds it when not chosen, else takes every mention of
// it out; none left means every calendar again.
QStringList toggled(QStringList selected, const QString &id);

// "Senin, 9 Maret 2026".
QString dayHeading(const QDate &day);
QString emptyAgenda();

struct AgendaRow
{
    QString id;
    // "Seharian", or "09.00–10.00".
    QString time;
    QString title;
    QString calendarTitle;
    std::optional<QUrl> link;

    friend bool operator==(const AgendaRow &, const AgendaRow &) = default;
};
// The day's entries in the service's order, all-day ones included.
QList<AgendaRow> agenda(const QList<CalendarEvent> &events, const QList<CalendarInfo> &calendars);

// "Sign-in Google…" without the desktop's online accounts: how a calendar
// comes into the program.
QString addCalendarTitle();
QString addCalendarText(const QString &calendarsFolder);

} // namespace MeetingPlanRules

} // namespace Lumio
