/*
 * Checks the pure rules behind the calendar page with Qt Test. It covers how a month becomes a
 * grid of day tiles, what one tile shows for given counts, how calendar selections toggle and are
 * labelled, how events become agenda rows, and what the access panel shows for each permission
 * state. Each `_data` slot builds named rows, and its paired slot fetches them by column name, so
 * the column names and types in the two must match. The file-local `entry` helper builds the
 * events that several tests share.
 */
#include <QTest>

#include "Models/ReportPeriod.h"
#include "Pages/Calendar/AgendaGridRules.h"
#include "Pages/Calendar/MeetingPlanRules.h"
#include "Support/TestMain.h"

using namespace Lumio;

namespace CalendarRulesTests {

using AgendaGridRules::DayCounts;
using AgendaGridRules::DayTile;

namespace {

// Builds an event whose id and title are both the given title, placed in kantor.ics. A timed event
// ends `minutes` later. An all-day event ignores `minutes` and ends at midnight of the next day,
// e.g. 9 March 09:00 ends at 10 March 00:00.
CalendarEvent entry(const QString &title, const QDateTime &start, int minutes, bool allDay = false)
{
    CalendarEvent event;
    event.id = title;
    event.calendarId = QStringLiteral("kantor.ics");
    event.title = title;
    event.start = start;
    event.end = allDay ? QDateTime(start.date().addDays(1), QTime(0, 0)) : start.addSecs(minutes * 60);
    event.isAllDay = allDay;
    return event;
}

} // namespace

class TestCalendarRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // `blanks` is the number of empty leading cells before day 1 in a Monday-first week, so a
    // month starting on Sunday needs 6 and one starting on Thursday needs 3. `days` is the month's
    // length, including 29 for a leap February.
    void monthSheet_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("blanks");
        QTest::addColumn<int>("days");
        QTest::newRow("June 2026 starts on a Monday") << 2026 << 6 << 0 << 30;
        QTest::newRow("March 2026 starts on a Sunday") << 2026 << 3 << 6 << 31;
        QTest::newRow("February of a leap year, a Thursday") << 2024 << 2 << 3 << 29;
    }
    void monthSheet()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, blanks);
        QFETCH(int, days);
        // All counts are zero and no day is selected, so only the layout of the grid is under test
        // here.
        const auto tiles = AgendaGridRules::tiles(
            ReportPeriod(year, month), [](const QDate &) { return DayCounts{}; }, std::nullopt);
        // The grid holds one null entry per blank cell and then one tile per day, with nothing
        // after the last day, e.g. March 2026 gives 6 + 31 = 37 entries.
        QCOMPARE(tiles.size(), blanks + days);
        for (int i = 0; i < blanks; ++i)
            QVERIFY(!tiles.at(i));
        // The first entry after the blanks must be day 1, and the final entry must be the month's
        // last day.
        QCOMPARE(tiles.at(blanks)->day, 1);
        QCOMPARE(tiles.constLast()->day, days);
        // Saturdays and Sundays fall in the last two columns.
        for (int i = blanks; i < tiles.size(); ++i)
            QCOMPARE(tiles.at(i)->weekend, i % 7 >= 5);
    }

    // Expected tiles are written positionally in the type's field order. A day with nothing gets
    // an em dash and strength 0.12, while any agenda raises it to 0.32. The screenshot line stays
    // empty at a zero screenshot count. The Saturday row sets the weekend flag.
    void dayTile_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<DayCounts>("counts");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<DayTile>("tile");
        const QDate monday(2026, 3, 9);
        const QDate saturday(2026, 3, 14);
        QTest::newRow("nothing: dash, weak tint, no screenshot line")
            << monday << DayCounts{0, 0} << false
            << DayTile{9, monday, QStringLiteral("\u2014"), false, QString(), false, 0.12, false};
        QTest::newRow("agenda and screenshots, chosen")
            << monday << DayCounts{3, 2} << true
            << DayTile{9, monday, QStringLiteral("3 agenda"), true, QStringLiteral("2 screenshot"), false, 0.32, true};
        QTest::newRow("weekend with agenda: grey, strong")
            << saturday << DayCounts{1, 0} << false
            << DayTile{14, saturday, QStringLiteral("1 agenda"), true, QString(), true, 0.32, false};
    }
    // Compares whole tiles, so every field in a data row must match, not only the visible texts.
    void dayTile()
    {
        QFETCH(QDate, date);
        QFETCH(DayCounts, counts);
        QFETCH(bool, selected);
        QFETCH(DayTile, tile);
        QCOMPARE(AgendaGridRules::tile(date, counts, selected), tile);
    }

    // Mixes three checks: tile counting, single selection within a full month, and the subtitle
    // strings for the card and the page.
    void countsAndTexts()
    {
        const QDateTime nine(QDate(2026, 3, 9), QTime(9, 0));
        // All-day entries are listed in the day's agenda but not counted on its tile.
        QCOMPARE(AgendaGridRules::timedCount({entry(QStringLiteral("Libur"), nine, 0, true),
                                             entry(QStringLiteral("Rapat"), nine, 60)}),
                 1);
        // A day holding only an all-day entry counts zero, so its tile shows the empty dash rather
        // than "0 agenda".
        QCOMPARE(AgendaGridRules::timedCount({entry(QStringLiteral("Libur"), nine, 0, true)}), 0);
        // The counts callback reports 2 agenda entries only on the 9th. Passing that date also
        // marks it as selected.
        const auto tiles = AgendaGridRules::tiles(
            ReportPeriod(2026, 3), [](const QDate &date) { return DayCounts{date.day() == 9 ? 2 : 0, 0}; },
            QDate(2026, 3, 9));
        // Null blank cells are skipped by the `tile &&` test, and exactly one real tile may be
        // selected.
        int selected = 0;
        for (const auto &tile : tiles)
            selected += tile && tile->selected;
        QCOMPARE(selected, 1);
        // Index 6 + 8 is the 6 blank cells before March 2026 plus offset 8 for the 9th, i.e. the
        // selected day.
        QCOMPARE(tiles.at(6 + 8)->agenda, QStringLiteral("2 agenda"));

        // The card subtitle joins the Indonesian month name and year with a middle dot, then shows
        // the agenda count when connected or a not-connected text when not.
        QCOMPARE(AgendaGridRules::cardSubtitle(ReportPeriod(2026, 3), true, 42), QStringLiteral("Maret 2026 \u00b7 42 agenda"));
        QCOMPARE(AgendaGridRules::cardSubtitle(ReportPeriod(2026, 3), false, 0),
                 QStringLiteral("Maret 2026 \u00b7 Kalender belum terhubung"));
        // With no tribes the page subtitle is only the tagline. With tribes it prefixes "Tribe"
        // and the names, all joined by middle dots.
        QCOMPARE(AgendaGridRules::pageSubtitle({}), QStringLiteral("Susun bukti kerja. Siapkan laporan."));
        QCOMPARE(AgendaGridRules::pageSubtitle({QStringLiteral("Komunikasi"), QStringLiteral("Data")}),
                 QStringLiteral("Tribe Komunikasi \u00b7 Data \u00b7 Susun bukti kerja. Siapkan laporan."));
    }

    // `toggled` appends a calendar not yet chosen and removes every occurrence of one already
    // chosen. An empty result reads as all calendars. An id that matches no known calendar still
    // counts toward the label.
    void calendarChoice_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("label");
        const QString a = QStringLiteral("a.ics");
        const QString b = QStringLiteral("b.ics");
        QTest::newRow("first calendar") << QStringList() << a << QStringList{a} << QStringLiteral("1 kalender dipilih");
        QTest::newRow("second calendar appended")
            << QStringList{a} << b << QStringList{a, b} << QStringLiteral("2 kalender dipilih");
        QTest::newRow("checked one removed") << QStringList{a, b} << a << QStringList{b} << QStringLiteral("1 kalender dipilih");
        QTest::newRow("every mention removed") << QStringList{a, b, a} << a << QStringList{b}
                                               << QStringLiteral("1 kalender dipilih");
        QTest::newRow("last one off means all") << QStringList{a} << a << QStringList() << QStringLiteral("Semua kalender");
        QTest::newRow("a gone calendar still counts")
            << QStringList{QStringLiteral("hilang.ics")} << a << QStringList{QStringLiteral("hilang.ics"), a}
            << QStringLiteral("2 kalender dipilih");
    }
    void calendarChoice()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, chosen);
        QFETCH(QStringList, after);
        QFETCH(QString, label);
        // The label is built from the toggled list, so the count includes any duplicates or
        // unknown ids left in it.
        const QStringList result = MeetingPlanRules::toggled(before, chosen);
        QCOMPARE(result, after);
        QCOMPARE(MeetingPlanRules::pickerLabel(result), label);
        const CalendarInfo info{chosen, QStringLiteral("Kantor"), QStringLiteral("Folder Kalender"), QString()};
        // The item title gets a check mark exactly when the chosen id remains in the result.
        QCOMPARE(MeetingPlanRules::itemTitle(info, result),
                 result.contains(chosen) ? QStringLiteral("\u2713 Kantor") : QStringLiteral("Kantor"));
    }

    // Feeds three events: a timed meeting with a link in its notes, an untitled event in an
    // unknown calendar, and an all-day holiday. Rows come back in input order, one per event.
    void agendaRows()
    {
        CalendarEvent meeting = entry(QStringLiteral("Rapat Redaksi"), QDateTime(QDate(2026, 3, 9), QTime(9, 0)), 60);
        // The trailing full stop after the link in the notes must not end up in the extracted URL.
        meeting.notes = QStringLiteral("Gabung: https://meet.google.com/abc-defg-hij.");
        // A title of only spaces falls back to the untitled placeholder, which row 1 expects.
        CalendarEvent untitled = entry(QStringLiteral("  "), QDateTime(QDate(2026, 3, 9), QTime(13, 30)), 45);
        // This id matches none of `calendars`, so row 1 gets an empty calendar title rather than a
        // fallback name.
        untitled.calendarId = QStringLiteral("hilang.ics");
        const CalendarEvent holiday = entry(QStringLiteral("Nyepi"), QDateTime(QDate(2026, 3, 9), QTime(0, 0)), 0, true);
        const QList<CalendarInfo> calendars{
            {QStringLiteral("kantor.ics"), QStringLiteral("Kantor"), QStringLiteral("Folder Kalender"), QString()}};
        const auto rows = MeetingPlanRules::agenda({meeting, untitled, holiday}, calendars);
        QCOMPARE(rows.size(), 3);
        // Times use dotted hours and minutes joined by an en dash, e.g. 09:00 plus 60 minutes
        // gives 09.00–10.00, and 13:30 plus 45 gives 13.30–14.15.
        QCOMPARE(rows.at(0).time, QStringLiteral("09.00\u201310.00"));
        QCOMPARE(rows.at(0).title, QStringLiteral("Rapat Redaksi"));
        QCOMPARE(rows.at(0).calendarTitle, QStringLiteral("Kantor"));
        QCOMPARE(rows.at(0).link, std::optional<QUrl>(QUrl(QStringLiteral("https://meet.google.com/abc-defg-hij"))));
        QCOMPARE(rows.at(1).time, QStringLiteral("13.30\u201314.15"));
        QCOMPARE(rows.at(1).title, QStringLiteral("(tanpa judul)"));
        QCOMPARE(rows.at(1).calendarTitle, QString());
        QCOMPARE(rows.at(1).link, std::optional<QUrl>());
        // An all-day event shows a whole-day word instead of a time range. The day heading spells
        // out the Indonesian weekday and month.
        QCOMPARE(rows.at(2).time, QStringLiteral("Seharian"));
        QCOMPARE(MeetingPlanRules::dayHeading(QDate(2026, 3, 9)), QStringLiteral("Senin, 9 Maret 2026"));
    }

    // Covers three permission states. Only the not-granted ones carry a button title and an
    // explanation, which differ between never asked and refused.
    void access_data()
    {
        QTest::addColumn<bool>("granted");
        QTest::addColumn<bool>("denied");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("explanation");
        QTest::newRow("not asked yet")
            << false << false << QStringLiteral("Izinkan Kalender")
            << QStringLiteral("Tambahkan berkas kalender Google dan izinkan akses Kalender untuk menampilkan meeting plan.");
        QTest::newRow("refused")
            << false << true << QStringLiteral("Buka Pengaturan Privasi")
            << QStringLiteral("Izin Kalender ditolak. Klik Buka Pengaturan Privasi untuk mengizinkan aplikasi ini membaca "
                              "kalender Anda.");
        QTest::newRow("granted") << true << false << QString() << QString();
    }
    void access()
    {
        QFETCH(bool, granted);
        QFETCH(bool, denied);
        QFETCH(QString, button);
        QFETCH(QString, explanation);
        // The status string passed in is echoed after a fixed prefix. Every other flag follows
        // `granted` alone, so `denied` only changes the button and explanation texts.
        const auto view = MeetingPlanRules::access(granted, denied, QStringLiteral("Belum diminta"));
        QCOMPARE(view.showAccessButton, !granted);
        QCOMPARE(view.accessTitle, button);
        QCOMPARE(view.explanation, explanation);
        QCOMPARE(view.showAgenda, granted);
        QCOMPARE(view.statusGood, granted);
        QCOMPARE(view.statusLine, QStringLiteral("Status izin: Belum diminta"));
        // Setup steps are listed whenever access has not been granted, and vanish once it has.
        QCOMPARE(view.steps.isEmpty(), granted);
    }
};

LUMIO_TEST_GUILESS_MAIN(TestCalendarRules)

} // namespace CalendarRulesTests
#include "TestCalendarRules.moc"
