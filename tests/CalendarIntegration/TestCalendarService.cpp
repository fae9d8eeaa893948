/*
 * Tests CalendarService and ICalendarDocument: listing .ics files from a calendars folder together
 * with a desktop calendar file, expanding their events for a loaded month on a worker thread,
 * consent gating, meeting-link extraction, reloads when files change, and the step bounds that
 * stop runaway repeat rules from stalling a read. A Fixture builds a temporary data folder, copies
 * named test files into it and creates the service lazily with a Consent double whose stored
 * answer, save behaviour and dialog each test sets. Loads start with reloadIfNeeded and end with
 * reloadFinished, so reloadAndWait is the usual way to wait; the document-level tests call
 * ICalendarDocument::parse and events directly.
 */
#include <algorithm>
#include <memory>
#include <optional>

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "CalendarIntegration/CalendarService.h"
#include "Platform/FileOps.h"
#include "Support/TestFiles.h"
#include "Support/RandomInputs.h"
#include "CalendarIntegration/ICalendarDocument.h"
#include "Support/TestMain.h"

using namespace Lumio;

namespace CalendarServiceTests {

namespace {

// The id the service gives the desktop calendar; it lists before every file in the folder.
const QString desktopId = QStringLiteral("evolution/system");
// The message requestAccess returns when the user declines.
const QString refusedText = QStringLiteral("Akses Kalender tidak diberikan. Klik Buka Pengaturan Privasi untuk "
                                           "mengizinkan Lumio Duradu Divudoduv membaca kalender Anda.");

QByteArray fixtureData(const QString &name)
{
    return Test::readFile(Test::dataPath(QStringLiteral("data/") + name));
}

QString stamp(const QDateTime &moment)
{
    // Converted to local time first, so an event given in UTC prints in the test's zone; 10:00 UTC
    // prints as 17:00 in Jakarta.
    return moment.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

QStringList titles(const QList<CalendarEvent> &events)
{
    QStringList result;
    for (const CalendarEvent &event : events)
        result << event.title;
    return result;
}

// Reloads and waits for the results, which are read on a worker.
bool reloadAndWait(CalendarService &service)
{
    QSignalSpy finished(&service, &CalendarService::reloadFinished);
    service.reloadIfNeeded();
    // The signal may already have fired inside reloadIfNeeded, so a count of one already counts as
    // finished and only otherwise is there a wait.
    return finished.count() == 1 || finished.wait(Test::scaled(30000));
}

// iCalendar lines end in CR LF; every generated calendar starts with this header and closes with
// END:VCALENDAR.
const QByteArray calendarHeader = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Lumio//Uji//ID\r\n";

QByteArray vevent(const QByteArray &uid, const QByteArray &lines)
{
    // Each event gets the same DTSTAMP; lines must already end in CR LF, as every caller writes
    // them.
    return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTAMP:20251201T000000Z\r\n" + lines + "END:VEVENT\r\n";
}

// Every second of every hour since 2000: a form whose cost is only known by
// walking it.
const QByteArray everyHoursSecond = "FREQ=SECONDLY;BYHOUR=0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23";

// A calendar whose events repeat every second since 2000, each walked until
// its step bound; five of them fill a read's bound, the rest are left out.
QByteArray floodingCalendar(int events)
{
    QByteArray data = calendarHeader;
    for (int n = 0; n < events; ++n) {
        // Each event starts at midnight UTC on 1 January 2000 with a COUNT of two billion seconds,
        // so its series reaches far past the loaded month.
        data += vevent("detik" + QByteArray::number(n),
                       "DTSTART:20000101T000000Z\r\nDTEND:20000101T000001Z\r\nRRULE:" + everyHoursSecond
                           + ";COUNT=2000000000\r\nSUMMARY:Banjir\r\n");
    }
    return data + "END:VCALENDAR\r\n";
}

// "Title yyyy-MM-dd HH:mm" of each occurrence, as a read gives them.
QStringList agenda(const QList<CalendarEvent> &events)
{
    QStringList result;
    for (const CalendarEvent &event : events)
        result << event.title + u' ' + stamp(event.start);
    return result;
}

// A log line that names events by UID, "uid" "uid" …
QString named(const QStringList &uids)
{
    QStringList quoted;
    for (const QString &uid : uids)
        quoted << u'"' + uid + u'"';
    // Escaped because the result is spliced into the expected warning's regular expression.
    return QRegularExpression::escape(quoted.join(u' '));
}

// The stored consent and the dialog, as a test double.
struct Consent
{
    // Keeps stores the answer, Fails returns an Io error, and Drops reports success without
    // storing, so a later load still finds no answer.
    enum class Save { Keeps, Fails, Drops };

    std::optional<bool> stored;
    Save save = Save::Keeps;
    bool answer = true;
    bool withDialog = true;
    int asked = 0;

    // Each hook captures this, so the Consent must outlive the service; Fixture declares consent
    // before its service, which is therefore destroyed first.
    CalendarConsent hooks()
    {
        CalendarConsent hooks;
        hooks.load = [this] { return stored; };
        // The error text given here comes back inside the failure message requestAccess returns.
        hooks.save = [this](bool granted) -> Result<void> {
            if (save == Save::Fails)
                return makeError(ErrorCode::Io, QStringLiteral("Pengaturan tidak bisa disimpan."));
            if (save == Save::Keeps)
                stored = granted;
            return {};
        };
        // Without a dialog ask stays empty, which requestAccess reports as a failure without
        // asking.
        if (withDialog) {
            hooks.ask = [this]() -> QCoro::Task<bool> {
                ++asked;
                co_return answer;
            };
        }
        return hooks;
    }
};

// A data folder with a calendars folder and a desktop calendar path, and the
// service over them.
class Fixture
{
public:
    // stored defaults to true, so the service has access unless a test passes another answer.
    explicit Fixture(const QStringList &files, std::optional<bool> stored = true)
    {
        for (const QString &file : files)
            add(file);
        consent.stored = stored;
    }

    QString calendarsFolder() const { return CalendarService::calendarsDirectory(m_dir.path()); }
    // The desktop calendar path is derived from an xdg folder inside the temporary data folder, so
    // tests can create or remove it freely.
    QString desktopPath() const { return CalendarService::desktopCalendarPath(m_dir.filePath(QStringLiteral("xdg"))); }

    bool add(const QString &name, const QString &as = {})
    {
        // Copies the named test file into the calendars folder, under another name if one is
        // given; false means the write failed.
        return Test::writeFile(QDir(calendarsFolder()).filePath(as.isEmpty() ? name : as), fixtureData(name));
    }

    CalendarService &service()
    {
        // Built on first use, after the test has placed files and set consent; constructing it
        // creates the calendars folder, owner-only, but loads nothing.
        if (!m_service)
            m_service = std::make_unique<CalendarService>(calendarsFolder(), desktopPath(), consent.hooks());
        return *m_service;
    }

    // Loads December 2025 with the given calendars chosen.
    CalendarService &loadDecember(const QStringList &selected = {})
    {
        CalendarService &calendar = service();
        // The service expands events only for a loaded period; here December 2025.
        calendar.setLoadedPeriod(ReportPeriod(2025, 12));
        calendar.setSelectedIDs(selected);
        // A reload that does not finish is only logged, and the test's later comparisons report
        // the failure.
        if (!reloadAndWait(calendar))
            qWarning("the reload did not finish");
        return calendar;
    }

    QString path(const QString &name) const { return m_dir.filePath(name); }

    Consent consent;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<CalendarService> m_service;
};

const QStringList allFixtures{QStringLiteral("tim-produk.ics"), QStringLiteral("zona.ics"),
                              QStringLiteral("libur.ics"), QStringLiteral("tautan.ics")};

} // namespace

class TestCalendarService : public QObject
{
    Q_OBJECT

private:
    // Loaded once in initTestCase with every test file and the desktop calendar; the tests that
    // only read reuse it.
    std::unique_ptr<Fixture> m_all;

private Q_SLOTS:
    void initTestCase()
    {
        // The expected local stamps below assume UTC+7, which Jakarta keeps all year.
        QCOMPARE(QDateTime(QDate(2025, 12, 1), QTime(0, 0)).offsetFromUtc(), 7 * 3600); // TZ=Asia/Jakarta
        m_all = std::make_unique<Fixture>(allFixtures);
        QVERIFY(Test::writeFile(m_all->desktopPath(), fixtureData(QStringLiteral("evolution-calendar.ics"))));
        m_all->loadDecember();
    }

    // The folder the user copies calendars into is theirs alone.
    void calendarsFolderIsOwnerOnly()
    {
        // With umask 022 a plain mkdir would give 0755; the service must still end up with 0700.
        const Test::ScopedUmask scoped(022);
        Fixture fixture({});
        QVERIFY(!QFileInfo::exists(fixture.calendarsFolder()));
        fixture.service();
        QCOMPARE(Test::unixMode(fixture.calendarsFolder()), 0700);
    }

    void listsCalendarsInStoreOrder()
    {
        const QList<CalendarInfo> calendars = m_all->service().calendars();
        QStringList ids, names;
        for (const CalendarInfo &calendar : calendars) {
            ids << calendar.id;
            names << calendar.title;
        }
        // The desktop calendar comes first, then the folder's files by file name.
        QCOMPARE(ids, (QStringList{desktopId, u"libur.ics"_qs, u"tautan.ics"_qs, u"tim-produk.ics"_qs,
                                   u"zona.ics"_qs}));
        // X-WR-CALNAME, else the file's base name; the desktop calendar has a name of its own.
        QCOMPARE(names, (QStringList{u"Pribadi"_qs, u"Libur Nasional"_qs, u"Zoom Rapat"_qs, u"Tim Produk"_qs,
                                     u"zona"_qs}));
        // The status text counts all five calendars, the desktop one included.
        QCOMPARE(m_all->service().statusText(), u"Diizinkan · 5 kalender"_qs);
    }

    // Two accounts: the desktop calendar alone, then the folder's files sorted by title.
    void groupsCalendarsByAccount()
    {
        const QList<CalendarAccount> accounts = m_all->service().accounts();
        QCOMPARE(accounts.size(), 2);
        QCOMPARE(accounts[0].title, u"Evolution"_qs);
        QCOMPARE(accounts[0].calendars.size(), 1);
        QCOMPARE(accounts[1].title, u"Folder Kalender"_qs);
        QStringList names;
        for (const CalendarInfo &calendar : accounts[1].calendars)
            names << calendar.title;
        // Code-point order: upper-case Z before lower-case z.
        QCOMPARE(names, (QStringList{u"Libur Nasional"_qs, u"Tim Produk"_qs, u"Zoom Rapat"_qs, u"zona"_qs}));
    }

    void occurrencesOfTheMonth_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("starts");
        const auto starts = [](std::initializer_list<const char *> list) {
            QStringList result;
            for (const char *entry : list)
                result << QString::fromLatin1(entry);
            return result;
        };
        QTest::newRow("weekly, one week excluded, one moved out")
            << u"Standup Harian"_qs << starts({"2025-12-01 09:00", "2025-12-22 09:00", "2025-12-29 09:00"});
        QTest::newRow("moved occurrence") << u"Standup Harian (pindah)"_qs << starts({"2025-12-16 14:00"});
        // The expected starts are in Jakarta time; the summer offset at the series' start must not
        // carry into its December occurrences.
        QTest::newRow("weekly in a VTIMEZONE with summer time at its start")
            << u"Sinkronisasi Amsterdam"_qs
            << starts({"2025-12-03 16:00", "2025-12-10 16:00", "2025-12-17 16:00", "2025-12-24 16:00",
                       "2025-12-31 16:00"});
        // An UNTIL that falls exactly on an occurrence includes it.
        QTest::newRow("weekly until a UTC moment, last one included")
            << u"Kelas Mingguan"_qs << starts({"2025-12-04 09:00", "2025-12-11 09:00", "2025-12-18 09:00"});
        QTest::newRow("weekly in a VTIMEZONE until a UTC moment")
            << u"Evaluasi Amsterdam"_qs << starts({"2025-12-02 16:00", "2025-12-09 16:00", "2025-12-16 16:00"});
        QTest::newRow("zone defined only in the file") << u"Rapat Kantor Tiga"_qs << starts({"2025-12-04 14:00"});
        QTest::newRow("Windows zone name") << u"Rapat Outlook"_qs << starts({"2025-12-05 16:00"});
        QTest::newRow("prefixed zone name") << u"Rapat Evolution"_qs << starts({"2025-12-05 17:00"});
        QTest::newRow("UTC") << u"Panggilan UTC"_qs << starts({"2025-12-06 10:00"});
        QTest::newRow("floating time is local") << u"Catatan Mengambang"_qs << starts({"2025-12-07 08:00"});
        QTest::newRow("weekly all-day with a date excluded")
            << u"Hari Olahraga"_qs << starts({"2025-12-05 00:00", "2025-12-19 00:00", "2025-12-26 00:00"});
        // An event that starts on 30 November and runs into December counts for December because
        // it overlaps the month.
        QTest::newRow("starts in November, runs into December")
            << u"Begadang November"_qs << starts({"2025-11-30 23:00"});
        QTest::newRow("ends before December") << u"Sebelum Desember"_qs << QStringList();
        QTest::newRow("last half hour of the month") << u"Tutup Buku"_qs << starts({"2025-12-31 23:30"});
        // An event that starts at the month's end is left out: the month's range does not include
        // its end.
        QTest::newRow("starts at the next month") << u"Tahun Baru"_qs << QStringList();
        QTest::newRow("unreadable start") << u"Tanpa Mulai"_qs << QStringList();
        QTest::newRow("desktop calendar") << u"Kontrol Dokter"_qs << starts({"2025-12-11 08:00"});
        // Long-running series must still reach December correctly however far back they start.
        QTest::newRow("every third day since 2020")
            << u"Piket Tiga Harian"_qs
            << starts({"2025-12-02 07:00", "2025-12-05 07:00", "2025-12-08 07:00", "2025-12-11 07:00",
                       "2025-12-14 07:00", "2025-12-17 07:00", "2025-12-20 07:00", "2025-12-23 07:00",
                       "2025-12-26 07:00", "2025-12-29 07:00"});
        QTest::newRow("every other Thursday since 2019")
            << u"Sprint Review"_qs << starts({"2025-12-04 15:00", "2025-12-18 15:00"});
        QTest::newRow("second Tuesday of each month") << u"Rapat Bulanan"_qs << starts({"2025-12-09 17:00"});
    }
    // Collects the start stamps of every occurrence with the row's title, in the order events()
    // gives them.
    void occurrencesOfTheMonth()
    {
        QFETCH(QString, title);
        QFETCH(QStringList, starts);
        QStringList found;
        for (const CalendarEvent &event : m_all->service().events()) {
            if (event.title == title)
                found << stamp(event.start);
        }
        QCOMPARE(found, starts);
    }

    void eventsAscendByStart()
    {
        const QList<CalendarEvent> &events = m_all->service().events();
        QVERIFY(!events.isEmpty());
        for (qsizetype i = 1; i < events.size(); ++i)
            QVERIFY2(events[i - 1].start <= events[i].start, qPrintable(events[i].title));
        // The single load in initTestCase raised the version from 0 to 1.
        QCOMPARE(m_all->service().version(), 1);
    }

    void eventFields()
    {
        const QList<CalendarEvent> &events = m_all->service().events();
        const auto find = [&](const QString &title) {
            const auto found = std::find_if(events.begin(), events.end(),
                                            [&](const CalendarEvent &event) { return event.title == title; });
            return found == events.end() ? CalendarEvent{} : *found;
        };
        const CalendarEvent christmas = find(u"Natal"_qs);
        // All-day events end at midnight after their last day: Christmas runs from 25 December
        // 00:00 to 26 December 00:00.
        QVERIFY(christmas.isAllDay);
        QCOMPARE(christmas.calendarId, u"libur.ics"_qs);
        QCOMPARE(stamp(christmas.start), u"2025-12-25 00:00"_qs);
        QCOMPARE(stamp(christmas.end), u"2025-12-26 00:00"_qs);
        QCOMPARE(stamp(find(u"Cuti Akhir Tahun"_qs).end), u"2026-01-03 00:00"_qs);

        // The moved occurrence keeps the id of its series.
        const CalendarEvent moved = find(u"Standup Harian (pindah)"_qs);
        QVERIFY(!moved.isAllDay);
        QCOMPARE(moved.id, u"standup-1"_qs);
        QCOMPARE(stamp(moved.end), u"2025-12-16 14:30"_qs);
        QCOMPARE(stamp(find(u"Sinkronisasi Amsterdam"_qs).end), u"2025-12-03 17:00"_qs);
        QCOMPARE(stamp(find(u"Rapat Evolution"_qs).end), u"2025-12-05 17:45"_qs); // DURATION

        const CalendarEventInfo info = moved.toInfo();
        QCOMPARE(info, (CalendarEventInfo{u"standup-1"_qs, moved.title, moved.start, moved.end, false}));
        CalendarEvent anonymous = moved;
        anonymous.id.clear();
        QVERIFY(!anonymous.toInfo().id.isEmpty());
        // An event without an id gets a generated one from toInfo, and a fresh one on each call,
        // so two calls never match.
        QVERIFY(anonymous.toInfo().id != anonymous.toInfo().id);
    }

    void eventsOfOneDay_data()
    {
        QTest::addColumn<QDateTime>("day");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("all-day event, not the evening before running into it")
            << QDateTime(QDate(2025, 12, 25), QTime(15, 0)) << QStringList{u"Natal"_qs};
        QTest::newRow("late events of the day")
            << QDateTime(QDate(2025, 12, 24), QTime(1, 0))
            << QStringList{u"Sinkronisasi Amsterdam"_qs, u"Rilis Malam"_qs, u"Makan Malam"_qs};
        QTest::newRow("equal starts keep file order, not the night before")
            << QDateTime(QDate(2025, 12, 1), QTime(12, 0)) << QStringList{u"Standup Harian"_qs, u"Retro"_qs};
        // 20:00 UTC on the 24th is 03:00 on the 25th in Jakarta, so the 25th's events are
        // returned.
        QTest::newRow("moment given in UTC counts by local day")
            << QDateTime(QDate(2025, 12, 24), QTime(20, 0), Qt::UTC) << QStringList{u"Natal"_qs};
        QTest::newRow("multi-day event only on its first day")
            << QDateTime(QDate(2025, 12, 31), QTime(12, 0))
            << QStringList{u"Sinkronisasi Amsterdam"_qs, u"Tutup Buku"_qs};
    }
    void eventsOfOneDay()
    {
        QFETCH(QDateTime, day);
        QFETCH(QStringList, expected);
        // events(day) lists the events of the given moment's local day, in the order of their
        // starts.
        QCOMPARE(titles(m_all->service().events(day)), expected);
    }

    void readsMeetingLinksFromFiles_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("link");
        QTest::newRow("URL field") << u"Zoom lewat URL"_qs << u"https://zoom.us/j/123456"_qs;
        QTest::newRow("mail-to URL, link in description")
            << u"Undangan Surel"_qs << u"https://us02web.zoom.us/j/8888?pwd=abc"_qs;
        QTest::newRow("location") << u"Teams di Lokasi"_qs << u"https://teams.microsoft.com/l/meetup-join/xyz"_qs;
        QTest::newRow("recurring event's location")
            << u"Standup Harian"_qs << u"https://meet.google.com/abc-defg-hij"_qs;
    }
    void readsMeetingLinksFromFiles()
    {
        QFETCH(QString, title);
        QFETCH(QString, link);
        for (const CalendarEvent &event : m_all->service().events()) {
            if (event.title != title)
                continue;
            // The first event with the row's title decides; a title that never loads fails the
            // row.
            QCOMPARE(CalendarService::meetingLink(event), std::optional<QUrl>(QUrl(link)));
            return;
        }
        QFAIL("event not loaded");
    }

    void meetingLink_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("expected");
        const QString meet = u"https://meet.google.com/abc-defg-hij"_qs;
        QTest::newRow("https URL of any host")
            << u"https://example.com/agenda"_qs << QString() << meet << u"https://example.com/agenda"_qs;
        QTest::newRow("http URL") << u"http://intranet/rapat"_qs << QString() << QString()
                                  << u"http://intranet/rapat"_qs;
        QTest::newRow("mail-to URL falls back to notes") << u"mailto:a@b.c"_qs << QString() << meet << meet;
        QTest::newRow("scheme that only begins like the web's")
            << u"httpx://example.com/rapat"_qs << QString() << meet << meet;
        // A web scheme without a host is no link, and with nothing else to fall back on the result
        // is empty.
        QTest::newRow("web URL without a host") << u"https:rapat"_qs << QString() << QString() << QString();
        QTest::newRow("location before notes")
            << QString() << u"https://teams.microsoft.com/l/x"_qs << meet << u"https://teams.microsoft.com/l/x"_qs;
        QTest::newRow("zoom sub-domain") << QString() << QString() << u"Masuk https://acme.zoom.us/j/1 sekarang"_qs
                                         << u"https://acme.zoom.us/j/1"_qs;
        QTest::newRow("stops at quote") << QString() << QString()
                                        << u"<a href=\"https://meet.google.com/abc\">gabung</a>"_qs
                                        << u"https://meet.google.com/abc"_qs;
        QTest::newRow("stops at angle bracket")
            << QString() << QString() << u"<https://meet.google.com/abc>"_qs << u"https://meet.google.com/abc"_qs;
        QTest::newRow("upper-case link is not found")
            << QString() << QString() << u"HTTPS://MEET.GOOGLE.COM/ABC"_qs << QString();
        QTest::newRow("other host in notes") << QString() << QString() << u"https://example.com/x"_qs << QString();
        QTest::newRow("host without a path") << QString() << QString() << u"https://meet.google.com/ ya"_qs
                                             << QString();
        QTest::newRow("nothing") << QString() << QString() << QString() << QString();
        // The sentence around a link is not part of it.
        QTest::newRow("full stop after the link")
            << QString() << QString() << u"Gabung di https://meet.google.com/abc-defg-hij."_qs << meet;
        QTest::newRow("closing bracket and comma after the link")
            << QString() << QString() << u"Zoom (https://zoom.us/j/5551112222), sandi 1234"_qs
            << u"https://zoom.us/j/5551112222"_qs;
        // Brackets inside the link are kept, while a trailing '!' is dropped.
        QTest::newRow("brackets within the link stay")
            << QString() << QString() << u"https://teams.microsoft.com/l/meetup-join/19(a)b!"_qs
            << u"https://teams.microsoft.com/l/meetup-join/19(a)b"_qs;
        QTest::newRow("question mark and semicolon after the query")
            << QString() << QString() << u"Sudah coba https://zoom.us/j/1?pwd=x;?"_qs << u"https://zoom.us/j/1?pwd=x"_qs;
        // A no-break space ends the link, so the bracketed room note after it is not part of it.
        QTest::newRow("a character no URI holds ends it")
            << QString() << QString() << u"https://meet.google.com/abc-defg-hij\u00a0(ruang 2)"_qs << meet;
        // Once the trailing full stop is cut, only the host is left, which is no link.
        QTest::newRow("nothing left but the host")
            << QString() << QString() << u"https://meet.google.com/."_qs << QString();
    }
    void meetingLink()
    {
        QFETCH(QString, url);
        QFETCH(QString, location);
        QFETCH(QString, notes);
        QFETCH(QString, expected);
        CalendarEvent event;
        event.url = QUrl(url);
        event.location = location;
        event.notes = notes;
        const std::optional<QUrl> link = CalendarService::meetingLink(event);
        // An empty expected string stands for no link at all.
        QCOMPARE(link, expected.isEmpty() ? std::nullopt : std::optional<QUrl>(QUrl(expected)));
    }

    void selectedCalendars_data()
    {
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QStringList>("calendarIds");
        // An empty selection loads every calendar; unknown ids are ignored, and a selection of
        // only unknown ids loads no events.
        QTest::newRow("none chosen means all")
            << QStringList() << QStringList{u"libur.ics"_qs, u"tim-produk.ics"_qs, u"zona.ics"_qs};
        QTest::newRow("one chosen") << QStringList{u"zona.ics"_qs} << QStringList{u"zona.ics"_qs};
        QTest::newRow("gone calendar ignored")
            << QStringList{u"hilang.ics"_qs, u"libur.ics"_qs} << QStringList{u"libur.ics"_qs};
        QTest::newRow("only gone calendars") << QStringList{u"hilang.ics"_qs} << QStringList();
    }
    void selectedCalendars()
    {
        QFETCH(QStringList, selected);
        QFETCH(QStringList, calendarIds);
        Fixture fixture({u"tim-produk.ics"_qs, u"zona.ics"_qs, u"libur.ics"_qs});
        // Each row builds its own fixture, so the selection does not leak into the shared one.
        CalendarService &service = fixture.loadDecember(selected);
        QSet<QString> found;
        for (const CalendarEvent &event : service.events())
            found.insert(event.calendarId);
        QStringList sorted = found.values();
        sorted.sort();
        QCOMPARE(sorted, calendarIds);
        QCOMPARE(service.version(), 1); // a load happened even when nothing was chosen
    }

    // Calendars as other programs export them, one small file for each way
    // they are written: every entry of December 2025 with its start and end.
    void exportedCalendars_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("repeat dates given as spans, each with its own length")
            << u"rentang.ics"_qs << u"Rentang"_qs
            << QStringList{u"Lokakarya Berseri 2025-12-01 10:00 \u2013 2025-12-01 11:00"_qs,
                           u"Lokakarya Berseri 2025-12-10 14:00 \u2013 2025-12-10 16:30"_qs,
                           u"Lokakarya Berseri 2025-12-15 09:00 \u2013 2025-12-15 11:00"_qs,
                           u"Sesi Amsterdam 2025-12-02 15:00 \u2013 2025-12-02 15:30"_qs,
                           u"Sesi Amsterdam 2025-12-09 16:00 \u2013 2025-12-09 16:45"_qs};
        // Repeat dates given as spans of no length end at their starts, while dates without a span
        // keep the event's own length.
        QTest::newRow("repeat dates given as spans of no length, at their starts")
            << u"titik.ics"_qs << u"Titik"_qs
            << QStringList{u"Titik Temu 2025-12-01 09:00 \u2013 2025-12-01 10:00"_qs,
                           u"Titik Temu 2025-12-02 09:00 \u2013 2025-12-02 09:00"_qs,
                           u"Titik Temu 2025-12-03 09:00 \u2013 2025-12-03 10:00"_qs,
                           u"Titik Temu 2025-12-04 09:00 \u2013 2025-12-04 09:00"_qs,
                           u"Titik Temu 2025-12-05 09:00 \u2013 2025-12-05 09:00"_qs,
                           u"Titik Temu 2025-12-06 09:00 \u2013 2025-12-06 11:00"_qs,
                           u"Titik Temu 2025-12-08 09:00 \u2013 2025-12-08 09:00"_qs,
                           u"Titik Temu 2025-12-09 09:00 \u2013 2025-12-09 09:30"_qs,
                           u"Sapa Amsterdam 2025-12-03 16:00 \u2013 2025-12-03 16:30"_qs,
                           u"Sapa Amsterdam 2025-12-10 16:00 \u2013 2025-12-10 16:00"_qs};
        QTest::newRow("repeat dates whose lines are folded anywhere, their names too")
            << u"lipatan.ics"_qs << u"Lipatan"_qs
            << QStringList{u"Lipat Nama 2025-12-01 09:00 \u2013 2025-12-01 10:00"_qs,
                           u"Lipat Nama 2025-12-02 09:00 \u2013 2025-12-02 09:00"_qs,
                           u"Lipat Nama 2025-12-04 09:00 \u2013 2025-12-04 09:00"_qs,
                           u"Lipat Di Mana Saja 2025-12-01 11:00 \u2013 2025-12-01 11:30"_qs,
                           u"Lipat Di Mana Saja 2025-12-03 11:00 \u2013 2025-12-03 11:00"_qs,
                           u"Lipat Di Mana Saja 2025-12-05 11:00 \u2013 2025-12-05 12:00"_qs,
                           u"Lipat Di Mana Saja 2025-12-08 11:00 \u2013 2025-12-08 11:00"_qs,
                           u"Lipat Di Mana Saja 2025-12-10 11:00 \u2013 2025-12-10 11:00"_qs,
                           u"Lipat Di Mana Saja 2025-12-11 11:00 \u2013 2025-12-11 11:00"_qs};
        QTest::newRow("several VCALENDAR blocks, a zone defined in the second")
            << u"gabungan.ics"_qs << u"Ekspor Gabungan"_qs
            << QStringList{u"Dari Blok Pertama 2025-12-02 15:00 \u2013 2025-12-02 16:00"_qs,
                           u"Dari Blok Kedua 2025-12-03 09:00 \u2013 2025-12-03 10:00"_qs};
        QTest::newRow("cancelled meeting and cancelled occurrence left out")
            << u"batal.ics"_qs << QString()
            << QStringList{u"Koordinasi Mingguan 2025-12-01 13:00 \u2013 2025-12-01 14:00"_qs,
                           u"Koordinasi Mingguan 2025-12-15 13:00 \u2013 2025-12-15 14:00"_qs,
                           u"Koordinasi Mingguan 2025-12-22 13:00 \u2013 2025-12-22 14:00"_qs,
                           u"Rapat Tentatif 2025-12-03 15:00 \u2013 2025-12-03 16:00"_qs};
        // A duration too long to add up is cut to an end about a hundred years on instead of
        // failing or wrapping, and the end still falls after the start.
        QTest::newRow("a duration too long to add up ends a hundred years on")
            << u"durasi.ics"_qs << QString()
            << QStringList{u"Tanpa Akhir 2025-12-04 09:00 \u2013 2126-02-18 09:00"_qs,
                           u"Seharian Tanpa Akhir 2025-12-05 00:00 \u2013 2126-02-19 00:00"_qs,
                           u"Durasi Biasa 2025-12-04 13:00 \u2013 2025-12-04 14:30"_qs};
    }
    void exportedCalendars()
    {
        QFETCH(QString, file);
        QFETCH(QString, name);
        QFETCH(QStringList, expected);
        // parse gives a document or nothing; these files must all parse.
        const auto document = ICalendarDocument::parse(fixtureData(file));
        QVERIFY(document);
        QCOMPARE(document->name(), name);
        QStringList found;
        const QDateTime from(QDate(2025, 12, 1), QTime(0, 0));
        const QDateTime to(QDate(2026, 1, 1), QTime(0, 0));
        for (const CalendarEvent &event : document->events(file, from, to)) {
            // No event ends before it starts, the zero-length spans included.
            QVERIFY2(event.end >= event.start, qPrintable(event.title));
            found << event.title + u' ' + stamp(event.start) + u" \u2013 "_qs + stamp(event.end);
        }
        QCOMPARE(found, expected);
    }

    // Cancelled entries are gone from the days too, where the page counts
    // them and the name suggestions look for meetings.
    void cancelledEntriesLeaveTheDay()
    {
        Fixture fixture({u"batal.ics"_qs});
        CalendarService &service = fixture.loadDecember();
        // 8 December is a Monday missing from the weekly series in the expected list above, so
        // that day lists nothing.
        QCOMPARE(titles(service.events(QDateTime(QDate(2025, 12, 8), QTime(12, 0)))), QStringList());
        // A tentative meeting is not a cancelled one and stays on its day.
        QCOMPARE(titles(service.events(QDateTime(QDate(2025, 12, 3), QTime(12, 0)))), QStringList{u"Rapat Tentatif"_qs});
    }

    void skipsMalformedFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("truncated") << fixtureData(u"rusak.ics"_qs);
        QTest::newRow("plain text") << QByteArray("ini bukan kalender\n");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("event without calendar") << QByteArray("BEGIN:VEVENT\nUID:x\nEND:VEVENT\n");
        // The explicit length keeps the embedded NUL bytes that a C string would stop at.
        QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    }
    void skipsMalformedFiles()
    {
        QFETCH(QByteArray, content);
        Fixture fixture({u"tim-produk.ics"_qs});
        QVERIFY(Test::writeFile(QDir(fixture.calendarsFolder()).filePath(u"rusak.ics"_qs), content));
        // Each malformed file is skipped with a warning naming it; ignoreMessage also fails the
        // row if that warning never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^skipping calendar \"rusak.ics\""_qs));
        CalendarService &service = fixture.loadDecember();
        // Only the good file lists, and its events still load.
        QCOMPARE(service.calendars().size(), 1);
        QCOMPARE(service.calendars().constFirst().id, u"tim-produk.ics"_qs);
        QVERIFY(!service.events().isEmpty());
    }

    // A rule that repeats every second since 2000 costs a bounded number of
    // steps, none when its form tells that it would pass the series' bound:
    // the event is skipped, named in the log, and the file's other events
    // stay. In a file full of rules whose cost only their walk tells, the
    // read's own bound leaves out the rules past it, named in one line, and
    // the rest stays.
    void boundsRepetition()
    {
        // A runaway rule that its form shows will pass the series bound, so it is skipped without
        // being walked.
        const QByteArray flood = vevent("detik", "DTSTART:20000101T000000Z\r\nDTEND:20000101T000001Z\r\n"
                                                 "RRULE:FREQ=SECONDLY;COUNT=2000000000\r\nSUMMARY:Banjir\r\n");
        const QByteArray meeting =
            vevent("rapat", "DTSTART:20251210T090000\r\nDTEND:20251210T100000\r\nSUMMARY:Rapat Biasa\r\n");
        Fixture fixture({u"tim-produk.ics"_qs});
        QVERIFY(Test::writeFile(QDir(fixture.calendarsFolder()).filePath(u"satu.ics"_qs),
                                calendarHeader + flood + meeting + "END:VCALENDAR\r\n"));
        // Eight flooding events with the ordinary meeting inserted before the closing
        // END:VCALENDAR line.
        QByteArray many = floodingCalendar(8);
        many.insert(many.lastIndexOf("END:VCALENDAR"), meeting);
        QVERIFY(Test::writeFile(QDir(fixture.calendarsFolder()).filePath(u"banyak.ics"_qs), many));
        // satu.ics has one runaway, named alone in its line.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(u"^calendar \"satu.ics\": 1 repeating events repeat too much and are skipped: \"detik\"$"_qs));
        // Five rules fill the read's bound; the other three are left out.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(u"^calendar \"banyak.ics\": 5 repeating events repeat too much and are skipped: "_qs
                                                + named({u"detik0"_qs, u"detik1"_qs, u"detik2"_qs, u"detik3"_qs, u"detik4"_qs}) + u'$'));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(u"^calendar \"banyak.ics\" repeats too much; 3 of its repeating events are skipped: "_qs
                                                + named({u"detik5"_qs, u"detik6"_qs, u"detik7"_qs}) + u'$'));
        CalendarService &service = fixture.loadDecember();
        QStringList titles;
        QHash<QString, int> meetingsByCalendar;
        for (const CalendarEvent &occurrence : service.events()) {
            titles.append(occurrence.title);
            if (occurrence.title == u"Rapat Biasa"_qs)
                ++meetingsByCalendar[occurrence.calendarId];
        }
        QVERIFY(!titles.contains(u"Banjir"_qs));
        // The ordinary meeting appears once in each file, so one runaway event costs no other
        // event of its file.
        QCOMPARE(meetingsByCalendar, (QHash<QString, int>{{u"satu.ics"_qs, 1}, {u"banyak.ics"_qs, 1}}));
        // tim-produk's events stay, so a runaway file does not affect the other calendars.
        QVERIFY(titles.contains(u"Retro"_qs));
    }

    // A log line names at most twenty of the events it leaves out, each by
    // a UID of at most a hundred characters, never by its title.
    void logNamesLeftOutEventsShortly()
    {
        // Twenty-five minutely runaways with the same title; the first has a 150-character UID.
        QByteArray data = calendarHeader;
        const QByteArray longUid = QByteArray(150, 'u');
        for (int n = 0; n < 25; ++n) {
            data += vevent(n == 0 ? longUid : "menit-" + QByteArray::number(n),
                           "DTSTART:20000101T000000Z\r\nDTEND:20000101T000100Z\r\nRRULE:FREQ=MINUTELY\r\n"
                           "SUMMARY:Rahasia Judul\r\n");
        }
        const auto document = ICalendarDocument::parse(data + "END:VCALENDAR\r\n");
        QVERIFY(document);
        // The long UID is cut to 100 characters followed by '...', and only the first twenty UIDs
        // are listed, then 'and 5 more'.
        QStringList expected{QString::fromLatin1(longUid.first(100)) + u"..."_qs};
        for (int n = 1; n < 20; ++n)
            expected << u"menit-%1"_qs.arg(n);
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(u"^calendar \"menit.ics\": 25 repeating events repeat too much and are skipped: "_qs
                                                + named(expected) + u" and 5 more$"_qs));
        // All twenty-five are skipped, so March 2026 is empty.
        QVERIFY(document->events(u"menit.ics"_qs, QDateTime(QDate(2026, 3, 1), QTime(0, 0)),
                                 QDateTime(QDate(2026, 4, 1), QTime(0, 0))).isEmpty());
    }

    // Series that ended long ago, by their count, take no steps: a few years
    // of them leave the file's other events in place from the first read on,
    // and where they ran, they still do.
    void finishedSeriesStayOutOfTheWay_data()
    {
        QTest::addColumn<QByteArray>("rule");
        QTest::addColumn<int>("inFebruary2024"); // occurrences of each series
        // Daily 400 times from 1 January 2024 covers all 29 days of February 2024, a leap year.
        QTest::newRow("daily, 400 times") << QByteArray("FREQ=DAILY;COUNT=400") << 29;
        // February 2024 starts on a Thursday and has 29 days, which gives 21 weekdays.
        QTest::newRow("every working day, 400 times") << QByteArray("FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR;COUNT=400") << 21;
        QTest::newRow("working days, daily, 400 times") << QByteArray("FREQ=DAILY;BYDAY=MO,TU,WE,TH,FR;COUNT=400") << 21;
        QTest::newRow("every Tuesday, 100 times") << QByteArray("FREQ=WEEKLY;BYDAY=TU;COUNT=100;WKST=MO") << 4;
        QTest::newRow("second Tuesday, 24 times") << QByteArray("FREQ=MONTHLY;BYDAY=2TU;COUNT=24") << 1;
        QTest::newRow("last working day, 24 times")
            << QByteArray("FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1;COUNT=24") << 1;
    }
    void finishedSeriesStayOutOfTheWay()
    {
        QFETCH(QByteArray, rule);
        QFETCH(int, inFebruary2024);
        // 260 series, enough that walking each one would be costly.
        constexpr int seriesCount = 260;
        QByteArray data = calendarHeader;
        for (int n = 0; n < seriesCount; ++n) {
            data += "BEGIN:VEVENT\r\nUID:lama-" + QByteArray::number(n)
                + "\r\nDTSTART:20240101T090000\r\nDTEND:20240101T093000\r\nRRULE:" + rule
                + "\r\nSUMMARY:Rapat Lama\r\nEND:VEVENT\r\n";
        }
        // Senin Pagi repeats every Monday from 1 January 2024, 1000 times, so it still runs in
        // March 2026; Rapat Maret is a single event in that month.
        data += "BEGIN:VEVENT\r\nUID:senin\r\nDTSTART:20240101T100000\r\nDTEND:20240101T110000\r\n"
                "RRULE:FREQ=WEEKLY;BYDAY=MO;COUNT=1000\r\nSUMMARY:Senin Pagi\r\nEND:VEVENT\r\n"
                "BEGIN:VEVENT\r\nUID:sekali\r\nDTSTART:20260310T130000\r\nDTEND:20260310T140000\r\n"
                "SUMMARY:Rapat Maret\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
        const auto document = ICalendarDocument::parse(data);
        QVERIFY(document);
        const QDateTime march(QDate(2026, 3, 1), QTime(0, 0));
        const QDateTime april(QDate(2026, 4, 1), QTime(0, 0));
        const QStringList expected{u"Senin Pagi 2026-03-02 10:00"_qs, u"Senin Pagi 2026-03-09 10:00"_qs,
                                   u"Senin Pagi 2026-03-16 10:00"_qs, u"Senin Pagi 2026-03-23 10:00"_qs,
                                   u"Senin Pagi 2026-03-30 10:00"_qs, u"Rapat Maret 2026-03-10 13:00"_qs};
        // Any warning fails the test, so none of the finished series may be reported as skipped.
        QTest::failOnWarning(QRegularExpression(u"."_qs));
        QCOMPARE(agenda(document->events(u"lama.ics"_qs, march, april)), expected);
        // A second read gives the same list, so the first read spent nothing that a later one
        // lacks.
        QCOMPARE(agenda(document->events(u"lama.ics"_qs, march, april)), expected);

        // Where they ran, they still do.
        const QList<CalendarEvent> february =
            document->events(u"lama.ics"_qs, QDateTime(QDate(2024, 2, 1), QTime(0, 0)), QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
        // Every finished series still gives its occurrences in February 2024: for the daily row,
        // 260 times 29, that is 7540.
        QCOMPARE(std::count_if(february.cbegin(), february.cend(),
                               [](const CalendarEvent &event) { return event.title == u"Rapat Lama"_qs; }),
                 qsizetype(seriesCount) * inFebruary2024);
    }

    // An office calendar of a few years: hundreds of weekly series as
    // exporters write them, finished by their count, and the six series that
    // reach March 2026 with their eleven occurrences. Whatever the order of
    // the file, the first read of the month holds them all, as every later
    // one does, and the log stays quiet.
    void firstReadIsEveryRead_data()
    {
        QTest::addColumn<QString>("finishedRule"); // %1: its count
        QTest::addColumn<int>("count"); // of the first series, the others up to 29 more
        QTest::addColumn<bool>("shuffled");
        // Seven to eight years of Tuesdays each: some 100,000 steps to walk them.
        const QString weekly = u"FREQ=WEEKLY;BYDAY=TU;COUNT=%1;WKST=MO"_qs;
        QTest::newRow("weekly on Tuesdays, in file order") << weekly << 380 << false;
        QTest::newRow("weekly on Tuesdays, shuffled") << weekly << 380 << true;
        QTest::newRow("Outlook's weekly, shuffled") << u"FREQ=WEEKLY;COUNT=%1;INTERVAL=1;BYDAY=TU;WKST=MO"_qs << 380 << true;
        QTest::newRow("every other week on two days")
            << u"FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,TH;COUNT=%1;WKST=SU"_qs << 380 << false;
        QTest::newRow("working days") << u"FREQ=DAILY;BYDAY=MO,TU,WE,TH,FR;COUNT=%1"_qs << 1900 << true;
        QTest::newRow("monthly on the second Tuesday") << u"FREQ=MONTHLY;BYDAY=2TU;COUNT=%1"_qs << 60 << true;
        QTest::newRow("monthly on the first Monday, Outlook") << u"FREQ=MONTHLY;BYDAY=MO;BYSETPOS=1;COUNT=%1"_qs << 60 << false;
        QTest::newRow("monthly on the 15th") << u"FREQ=MONTHLY;BYMONTHDAY=15;COUNT=%1"_qs << 60 << true;
    }
    void firstReadIsEveryRead()
    {
        QFETCH(QString, finishedRule);
        QFETCH(int, count);
        QFETCH(bool, shuffled);
        QList<QByteArray> events;
        // Started in 2016 and 2017, each over before September 2025.
        for (int n = 0; n < 254; ++n) {
            // Starts spread over 100 Tuesdays from 5 January 2016; each count is the row's count
            // plus 0 to 29.
            const QDate start = QDate(2016, 1, 5).addDays(7 * (n % 100));
            events << vevent("selesai-" + QByteArray::number(n),
                             "DTSTART;TZID=Asia/Jakarta:" + start.toString(u"yyyyMMdd"_qs).toLatin1()
                                 + "T100000\r\nDURATION:PT1H\r\nRRULE:" + finishedRule.arg(count + n % 30).toLatin1()
                                 + "\r\nSUMMARY:Rapat Selesai\r\n");
        }
        // Adds one series that reaches March 2026, starting in Jakarta time with a one-hour
        // duration.
        const auto series = [&](const char *uid, const char *start, const char *rule, const char *title) {
            events << vevent(uid, QByteArray("DTSTART;TZID=Asia/Jakarta:") + start + "\r\nDURATION:PT1H\r\nRRULE:"
                                      + rule + "\r\nSUMMARY:" + title + "\r\n");
        };
        // Tuesdays from September to 24 March: four in March.
        series("selasa", "20250902T090000", "FREQ=WEEKLY;BYDAY=TU;COUNT=30;WKST=MO", "Mingguan Selasa");
        // Second Tuesdays from June 2024 to May 2026: 10 March.
        series("bulanan", "20240611T090000", "FREQ=MONTHLY;BYDAY=2TU;COUNT=24", "Bulanan");
        // Every other Thursday from July to 26 March: 12 and 26 March.
        series("kamis", "20250703T090000", "FREQ=WEEKLY;INTERVAL=2;BYDAY=TH;COUNT=20", "Kamis Dua Mingguan");
        // The last working day of twelve months from April 2025: 31 March.
        series("akhir", "20250430T160000", "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1;COUNT=12", "Akhir Bulan");
        // 197 working days from 2 June 2025: to 3 March.
        series("harian", "20250602T080000", "FREQ=DAILY;BYDAY=MO,TU,WE,TH,FR;COUNT=197", "Harian Kerja");
        // The second Wednesday of March, five years from 2022: 11 March.
        series("tahunan", "20220309T130000", "FREQ=YEARLY;BYMONTH=3;BYDAY=2WE;COUNT=5", "Tahunan");
        // A single event in March 2026, outside any series.
        events << vevent("sekali", "DTSTART;TZID=Asia/Jakarta:20260305T140000\r\nDURATION:PT1H\r\nSUMMARY:Rapat Sekali\r\n");
        if (shuffled) {
            // A fixed seed, so the shuffled order is the same on every run.
            QRandomGenerator random(41);
            std::shuffle(events.begin(), events.end(), random);
        }
        const auto document = ICalendarDocument::parse(calendarHeader + events.join() + "END:VCALENDAR\r\n");
        QVERIFY(document);
        const auto read = [&] {
            QStringList found = agenda(document->events(u"kantor.ics"_qs, QDateTime(QDate(2026, 3, 1), QTime(0, 0)),
                                                        QDateTime(QDate(2026, 4, 1), QTime(0, 0))));
            // Sorted, so the comparison does not depend on the order of the file.
            found.sort();
            return found;
        };
        const QStringList expected{
            u"Akhir Bulan 2026-03-31 16:00"_qs,        u"Bulanan 2026-03-10 09:00"_qs,
            u"Harian Kerja 2026-03-02 08:00"_qs,       u"Harian Kerja 2026-03-03 08:00"_qs,
            u"Kamis Dua Mingguan 2026-03-12 09:00"_qs, u"Kamis Dua Mingguan 2026-03-26 09:00"_qs,
            u"Mingguan Selasa 2026-03-03 09:00"_qs,    u"Mingguan Selasa 2026-03-10 09:00"_qs,
            u"Mingguan Selasa 2026-03-17 09:00"_qs,    u"Mingguan Selasa 2026-03-24 09:00"_qs,
            u"Rapat Sekali 2026-03-05 14:00"_qs,       u"Tahunan 2026-03-11 13:00"_qs};
        // Any warning fails the test, so no series may be reported as skipped.
        QTest::failOnWarning(QRegularExpression(u"."_qs));
        QCOMPARE(read(), expected);
        // Reading twice shows the first read already holds every occurrence.
        QCOMPARE(read(), expected);
    }

    // Series that repeat each minute since 2000 with no end, many of them,
    // and long series that reach the month, before an ordinary weekly
    // meeting in the file: the meeting and the long series are read from the
    // first read on, the runaways are left out and named in the log.
    void runawaySeriesLeaveTheRestInPlace_data()
    {
        QTest::addColumn<QByteArray>("runaway");
        QTest::addColumn<int>("runaways");
        QTest::addColumn<int>("pastTheirBound"); // walked to their own bound, the rest left out by the read's
        // Forty runaways: every one is past its own bound, but at most twenty UIDs are named in
        // the line.
        QTest::newRow("each minute, known without walking") << QByteArray("FREQ=MINUTELY") << 3 << 3;
        QTest::newRow("each minute, many") << QByteArray("FREQ=MINUTELY") << 40 << 40;
        QTest::newRow("each minute of each hour, walked")
            << QByteArray("FREQ=MINUTELY;BYHOUR=0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23") << 3 << 3;
        // The long series and the meeting go first; the runaways spend what
        // is left of the read's bound.
        QTest::newRow("each minute of each hour, many")
            << QByteArray("FREQ=MINUTELY;BYHOUR=0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23") << 8 << 3;
    }
    void runawaySeriesLeaveTheRestInPlace()
    {
        QFETCH(QByteArray, runaway);
        QFETCH(int, runaways);
        QFETCH(int, pastTheirBound);
        QByteArray data = calendarHeader;
        QStringList runawayUids;
        for (int n = 0; n < runaways; ++n) {
            runawayUids << u"menit-%1"_qs.arg(n);
            data += vevent("menit-" + QByteArray::number(n),
                           "DTSTART:20000101T000000\r\nDURATION:PT1M\r\nRRULE:" + runaway + "\r\nSUMMARY:Kabur\r\n");
        }
        // Daily since 2000, 10,000 days: some 9,600 steps each to reach March 2026.
        for (int n = 0; n < 4; ++n) {
            data += vevent("panjang-" + QByteArray::number(n),
                           "DTSTART:2000010" + QByteArray::number(n + 1)
                               + "T070000\r\nDURATION:PT15M\r\nRRULE:FREQ=DAILY;COUNT=10000\r\nSUMMARY:Panjang "
                               + QByteArray::number(n) + "\r\n");
        }
        data += vevent("mingguan", "DTSTART:20240105T100000\r\nDURATION:PT1H\r\nRRULE:FREQ=WEEKLY\r\n"
                                   "SUMMARY:Rapat Mingguan\r\n");
        const auto document = ICalendarDocument::parse(data + "END:VCALENDAR\r\n");
        QVERIFY(document);
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(u"^calendar \"kabur.ics\": %1 repeating events repeat too much and are skipped: "_qs
                                                    .arg(pastTheirBound)
                                                + named(runawayUids.first(std::min(pastTheirBound, 20)))));
        if (pastTheirBound < runaways) {
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(u"^calendar \"kabur.ics\" repeats too much; %1 of its repeating events are skipped: "_qs
                                                        .arg(runaways - pastTheirBound)
                                                    + named(runawayUids.sliced(pastTheirBound)) + u'$'));
        }
        const QList<CalendarEvent> march = document->events(u"kabur.ics"_qs, QDateTime(QDate(2026, 3, 1), QTime(0, 0)),
                                                            QDateTime(QDate(2026, 4, 1), QTime(0, 0)));
        const QStringList found = agenda(march);
        // The weekly meeting starts on Friday 5 January 2024, so March 2026 holds it on the four
        // Fridays 6, 13, 20 and 27.
        QCOMPARE(found.filter(u"Rapat Mingguan"_qs),
                 (QStringList{u"Rapat Mingguan 2026-03-06 10:00"_qs, u"Rapat Mingguan 2026-03-13 10:00"_qs,
                              u"Rapat Mingguan 2026-03-20 10:00"_qs, u"Rapat Mingguan 2026-03-27 10:00"_qs}));
        for (int n = 0; n < 4; ++n)
            QCOMPARE(found.filter(u"Panjang %1 "_qs.arg(n)).size(), 31);
        // None of the runaways gives any occurrence.
        QVERIFY(found.filter(u"Kabur"_qs).isEmpty());
    }

    // Rules whose parts rarely match are walked as far as the work they may
    // cost allows, the same on every read: a rule that tries every second
    // since 2000 for five occurrences on 30 February is left out and named,
    // one that tries every hour of the month finds nothing there, and a daily
    // rule of the Marches since 1950 reaches March 2026.
    void rarelyMatchingRulesAreWalkedWithinBounds()
    {
        QByteArray data = calendarHeader;
        for (int n = 0; n < 2; ++n) {
            data += vevent("detik-" + QByteArray::number(n), "DTSTART:20000101T000000\r\nDURATION:PT1S\r\n"
                                                             "RRULE:FREQ=SECONDLY;BYMONTH=2;BYMONTHDAY=30;COUNT=5\r\n"
                                                             "SUMMARY:Tak Ada\r\n");
        }
        for (int n = 0; n < 3; ++n) {
            data += vevent("jam-" + QByteArray::number(n), "DTSTART:20200101T000000\r\nDURATION:PT1H\r\n"
                                                           "RRULE:FREQ=HOURLY;BYMONTH=2;BYMONTHDAY=30\r\nSUMMARY:Tak Ada\r\n");
        }
        // Daily in March only, from 1950: 3000 occurrences at 31 per March last about 96 Marches,
        // so March 2026, the 77th, is covered in full.
        data += vevent("maret", "DTSTART:19500301T080000\r\nDURATION:PT1H\r\nRRULE:FREQ=DAILY;BYMONTH=3;COUNT=3000\r\n"
                                "SUMMARY:Pagi Maret\r\n");
        const auto document = ICalendarDocument::parse(data + "END:VCALENDAR\r\n");
        QVERIFY(document);
        // Both reads log the same warning for the two secondly rules, which shows each read walks
        // the same distance.
        for (int read = 0; read < 2; ++read) {
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(u"^calendar \"jarang.ics\": 2 repeating events repeat too much and are "
                                                    "skipped: \"detik-0\" \"detik-1\"$"_qs));
            const QStringList found = agenda(document->events(
                u"jarang.ics"_qs, QDateTime(QDate(2026, 3, 1), QTime(0, 0)), QDateTime(QDate(2026, 4, 1), QTime(0, 0))));
            // The hourly rules find no 30 February and log nothing; only the 31 March mornings
            // remain.
            QCOMPARE(found.size(), 31);
            QCOMPARE(found.filter(u"Pagi Maret"_qs).size(), 31);
        }
    }

    // Rules whose parts match nothing: libical tries every hour or second up
    // to its last year for them within one step, and every month up to the
    // year 20000 to make an iterator for a monthly one (a second each). A
    // read of a file of them takes seconds, not hours, and the ordinary
    // meeting in it stays.
    void unmatchableRulesTakeBoundedTime()
    {
        QByteArray data = calendarHeader;
        for (int n = 0; n < 3; ++n) {
            data += vevent("jam-" + QByteArray::number(n), "DTSTART:20200101T000000\r\nDURATION:PT1H\r\n"
                                                           "RRULE:FREQ=HOURLY;BYMONTH=2;BYMONTHDAY=30\r\nSUMMARY:Tak Ada\r\n");
        }
        for (int n = 0; n < 10; ++n) {
            data += vevent("bulan-" + QByteArray::number(n),
                           "DTSTART:20200101T090000\r\nDURATION:PT1H\r\n"
                           "RRULE:FREQ=MONTHLY;BYDAY=5FR;BYMONTHDAY=1;BYSETPOS=1;COUNT=3\r\nSUMMARY:Tak Ada\r\n");
        }
        for (int n = 0; n < 2; ++n) {
            data += vevent("detik-" + QByteArray::number(n), "DTSTART:20000101T000000\r\nDURATION:PT1S\r\n"
                                                             "RRULE:FREQ=SECONDLY;BYMONTH=2;BYMONTHDAY=30;COUNT=5\r\n"
                                                             "SUMMARY:Tak Ada\r\n");
        }
        data += vevent("mingguan", "DTSTART:20240105T100000\r\nDURATION:PT1H\r\nRRULE:FREQ=WEEKLY\r\n"
                                   "SUMMARY:Rapat Mingguan\r\n");
        const auto document = ICalendarDocument::parse(data + "END:VCALENDAR\r\n");
        QVERIFY(document);
        // Monthly ones past the read's time for setting walks up, and the
        // ones after them.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(u"^calendar \"tanpa.ics\" repeats too much; \\d+ of its repeating events are "
                                                "skipped: .*\"detik-0\" \"detik-1\"$"_qs));
        const QStringList found = agenda(document->events(u"tanpa.ics"_qs, QDateTime(QDate(2026, 3, 1), QTime(0, 0)),
                                                          QDateTime(QDate(2026, 4, 1), QTime(0, 0))));
        // Only the weekly meeting remains, on the four Fridays of March 2026.
        QCOMPARE(found, (QStringList{u"Rapat Mingguan 2026-03-06 10:00"_qs, u"Rapat Mingguan 2026-03-13 10:00"_qs,
                                     u"Rapat Mingguan 2026-03-20 10:00"_qs, u"Rapat Mingguan 2026-03-27 10:00"_qs}));
    }

    // Files full of repeating events take a while to expand even within their
    // bounds: the reload returns before any of it is done, the main thread
    // keeps turning meanwhile, and the results arrive with those files'
    // events skipped.
    void reloadLeavesTheMainThreadFree()
    {
        // Each flooded file gives two warnings, which are expected below for each file.
        constexpr int floodedFiles = 3;
        Fixture fixture({u"tim-produk.ics"_qs});
        for (int n = 0; n < floodedFiles; ++n) {
            const QString name = u"banjir-%1.ics"_qs.arg(n);
            QVERIFY(Test::writeFile(QDir(fixture.calendarsFolder()).filePath(name), floodingCalendar(8)));
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(u"^calendar \"%1\": 5 repeating events repeat too much"_qs.arg(name)));
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(u"^calendar \"%1\" repeats too much; 3 of"_qs.arg(name)));
        }
        CalendarService &service = fixture.service();
        service.setLoadedPeriod(ReportPeriod(2025, 12));
        QSignalSpy finished(&service, &CalendarService::reloadFinished);
        // Ticks of a zero-interval timer count turns of the main event loop; more than one by the
        // time the results arrive shows it kept turning during the load.
        int turns = 0;
        int turnsWhenFinished = -1;
        connect(&service, &CalendarService::reloadFinished, this, [&] { turnsWhenFinished = turns; });
        QTimer ticker;
        ticker.setInterval(0);
        connect(&ticker, &QTimer::timeout, this, [&] { ++turns; });
        ticker.start();

        service.reloadIfNeeded();
        // Right after the call nothing has landed: no signal, version 0 and no calendars.
        QCOMPARE(finished.count(), 0);
        QCOMPARE(service.version(), 0);
        QVERIFY(service.calendars().isEmpty());

        QVERIFY(finished.wait(Test::scaled(60000)));
        QVERIFY2(turnsWhenFinished > 1, qPrintable(QString::number(turnsWhenFinished)));
        QCOMPARE(service.version(), 1);
        // The flooded files still list as calendars; only their events are dropped, so every event
        // comes from tim-produk.
        QCOMPARE(service.calendars().size(), floodedFiles + 1);
        QVERIFY(!service.events().isEmpty());
        for (const CalendarEvent &event : service.events())
            QCOMPARE(event.calendarId, u"tim-produk.ics"_qs);
    }

    // A reload still running when a newer one starts is dropped: only the
    // newer one's results land, and the version rises once for them.
    void olderReloadIsDropped_data()
    {
        QTest::addColumn<bool>("withdrawnMeanwhile");
        QTest::newRow("newer choice of calendars") << false;
        QTest::newRow("access withdrawn and given again") << true;
    }
    void olderReloadIsDropped()
    {
        QFETCH(bool, withdrawnMeanwhile);
        Fixture fixture({u"tim-produk.ics"_qs, u"libur.ics"_qs});
        CalendarService &service = fixture.service();
        service.setLoadedPeriod(ReportPeriod(2025, 12));
        QSignalSpy versions(&service, &CalendarService::versionChanged);
        QSignalSpy finished(&service, &CalendarService::reloadFinished);
        // This first reload covers every calendar, before the newer selection.
        service.reloadIfNeeded(); // every calendar
        // A slow machine may run the load whole on its thread before the
        // request returns (valgrind does, switching threads seldom): then
        // that reload is answered at once, before the newer one is asked,
        // and only the newer one's answer can be checked below.
        const int answeredAtOnce = int(finished.count());

        // One answer for the newer reload, plus one if the first was answered at once.
        int expectedFinished = 1 + answeredAtOnce;
        if (withdrawnMeanwhile) {
            fixture.consent.stored = false;
            // With consent withdrawn the reload is answered at once: denied, both lists empty, and
            // one more reloadFinished.
            service.reloadIfNeeded();
            QVERIFY(service.isDenied());
            QVERIFY(service.calendars().isEmpty());
            QVERIFY(service.events().isEmpty());
            // Access is given again before the newer reload, so that reload can load.
            fixture.consent.stored = true;
            ++expectedFinished;
        }
        service.setSelectedIDs({u"tim-produk.ics"_qs});
        service.reloadIfNeeded();

        QTRY_COMPARE(finished.count(), expectedFinished);
        if (!answeredAtOnce)
            QCOMPARE(versions.count(), 1); // the older reload's answer never shown
        QVERIFY(service.hasAccess());
        // Both calendars list, though only tim-produk's events load: the selection limits events,
        // not the list of calendars.
        QCOMPARE(service.calendars().size(), 2);
        QVERIFY(!service.events().isEmpty());
        for (const CalendarEvent &event : service.events())
            QCOMPARE(event.calendarId, u"tim-produk.ics"_qs);
    }

    void reloadsWhenFilesChange()
    {
        Fixture fixture({u"tim-produk.ics"_qs});
        // The desktop calendar's folder exists before the first load, with no file in it yet.
        QVERIFY(FileOps().makePath(QFileInfo(fixture.desktopPath()).absolutePath()));
        CalendarService &service = fixture.loadDecember();
        QCOMPARE(service.calendars().size(), 1);
        QSignalSpy versions(&service, &CalendarService::versionChanged);

        // A copied file.
        QVERIFY(fixture.add(u"libur.ics"_qs));
        // The copied file appears without an explicit reload call, so the waits retry.
        QTRY_COMPARE(service.calendars().size(), 2);
        QVERIFY(titles(service.events()).contains(u"Natal"_qs));
        QVERIFY(versions.count() >= 1);

        // A symbolic link to a file kept elsewhere.
        QVERIFY(Test::writeFile(fixture.path(u"elsewhere/zona.ics"_qs), fixtureData(u"zona.ics"_qs)));
        // A link to a file elsewhere counts as a calendar like a copied file.
        QVERIFY(QFile::link(fixture.path(u"elsewhere/zona.ics"_qs),
                            QDir(fixture.calendarsFolder()).filePath(u"zona.ics"_qs)));
        QTRY_COMPARE(service.calendars().size(), 3);
        QVERIFY(titles(service.events()).contains(u"Rapat Outlook"_qs));

        // The linked file changes where it is kept.
        QByteArray renamed = fixtureData(u"zona.ics"_qs);
        // Adding X-WR-CALNAME gives the linked calendar a title; it stays last, as zona.ics sorts
        // last among the ids.
        renamed.replace("VERSION:2.0\n", "VERSION:2.0\nX-WR-CALNAME:Zona Waktu\n");
        QVERIFY(FileOps().writeAtomically(fixture.path(u"elsewhere/zona.ics"_qs), renamed, FileKind::document));
        QTRY_COMPARE(service.calendars().constLast().title, u"Zona Waktu"_qs);

        // The desktop calendar appears, written by renaming into place.
        QVERIFY(FileOps().writeAtomically(fixture.desktopPath(), fixtureData(u"evolution-calendar.ics"_qs),
                                          FileKind::document));
        QTRY_COMPARE(service.calendars().size(), 4);
        // The desktop calendar, written by an atomic rename, takes its place at the head of the
        // list.
        QCOMPARE(service.calendars().constFirst().id, desktopId);

        // A removed file.
        QVERIFY(QFile::remove(QDir(fixture.calendarsFolder()).filePath(u"tim-produk.ics"_qs)));
        QTRY_COMPARE(service.calendars().size(), 3);
        // Removing tim-produk.ics removes its events too.
        QVERIFY(!titles(service.events()).contains(u"Retro"_qs));
    }

    void requestAccess_data()
    {
        QTest::addColumn<int>("stored"); // -1: never answered
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("withDialog");
        QTest::addColumn<Consent::Save>("save");
        QTest::addColumn<QString>("message"); // null: access granted
        QTest::addColumn<CalendarService::AccessStatus>("status");
        QTest::addColumn<int>("asked");
        using S = CalendarService::AccessStatus;
        // Rows: stored answer, dialog answer, whether a dialog exists, how saving behaves, the
        // expected message (null means granted), the final status and how often the dialog was
        // shown.
        QTest::newRow("agreed") << -1 << true << true << Consent::Save::Keeps << QString() << S::FullAccess << 1;
        QTest::newRow("declined") << -1 << false << true << Consent::Save::Keeps << refusedText << S::Denied << 1;
        QTest::newRow("declined before, agrees now")
            << 0 << true << true << Consent::Save::Keeps << QString() << S::FullAccess << 1;
        QTest::newRow("declined before, declines again")
            << 0 << false << true << Consent::Save::Keeps << refusedText << S::Denied << 1;
        // A stored yes skips the dialog even though it would decline.
        QTest::newRow("already agreed: not asked again")
            << 1 << false << true << Consent::Save::Keeps << QString() << S::FullAccess << 0;
        QTest::newRow("answer cannot be stored")
            << -1 << true << true << Consent::Save::Fails
            << u"Permintaan akses Kalender gagal: Pengaturan tidak bisa disimpan."_qs << S::NotDetermined << 1;
        // Drops: saving reports success but loading still finds no answer, so the status stays
        // NotDetermined and the text is the not-yet-asked one.
        QTest::newRow("stored answer not read back")
            << -1 << true << true << Consent::Save::Drops << u"Belum diminta"_qs << S::NotDetermined << 1;
        QTest::newRow("no dialog") << -1 << true << false << Consent::Save::Keeps
                                   << u"Permintaan akses Kalender gagal: Dialog persetujuan tidak tersedia."_qs
                                   << S::NotDetermined << 0;
    }
    void requestAccess()
    {
        QFETCH(int, stored);
        QFETCH(bool, answer);
        QFETCH(bool, withDialog);
        QFETCH(Consent::Save, save);
        QFETCH(QString, message);
        QFETCH(CalendarService::AccessStatus, status);
        QFETCH(int, asked);

        // -1 means no stored answer; 0 and 1 stand for false and true.
        Fixture fixture({u"tim-produk.ics"_qs}, stored < 0 ? std::nullopt : std::optional<bool>(stored == 1));
        fixture.consent.answer = answer;
        fixture.consent.withDialog = withDialog;
        fixture.consent.save = save;
        CalendarService &service = fixture.service();
        service.setLoadedPeriod(ReportPeriod(2025, 12));

        // Runs the request coroutine to its end on this thread, dialog and reload included.
        const std::optional<QString> result = QCoro::waitFor(service.requestAccess());
        QCOMPARE(result, message.isNull() ? std::nullopt : std::optional<QString>(message));
        QCOMPARE(service.status(), status);
        QCOMPARE(fixture.consent.asked, asked);
        // The request ends with a reload, so the pages follow the answer at once.
        QCOMPARE(service.calendars().isEmpty(), !service.hasAccess());
        QCOMPARE(service.events().isEmpty(), !service.hasAccess());
    }

    void accessGatesLoading()
    {
        Fixture fixture({u"tim-produk.ics"_qs}, std::nullopt);
        CalendarService &service = fixture.loadDecember();
        // With no stored answer the service does not load at all, so version stays 0.
        QCOMPARE(service.status(), CalendarService::AccessStatus::NotDetermined);
        QCOMPARE(service.statusText(), u"Belum diminta"_qs);
        QVERIFY(!service.hasAccess());
        QVERIFY(!service.isDenied());
        QVERIFY(service.calendars().isEmpty());
        QCOMPARE(service.version(), 0);

        fixture.consent.stored = true;
        QVERIFY(reloadAndWait(service));
        QCOMPARE(service.statusText(), u"Diizinkan · 1 kalender"_qs);
        QCOMPARE(service.version(), 1);
        QVERIFY(!service.events().isEmpty());

        // Access withdrawn: both lists empty, the version stays.
        QSignalSpy statusSpy(&service, &CalendarService::statusChanged);
        QSignalSpy textSpy(&service, &CalendarService::statusTextChanged);
        fixture.consent.stored = false;
        service.reloadIfNeeded();
        // Withdrawing access emits the status and text changes at once, once each, without waiting
        // for a worker.
        QCOMPARE(statusSpy.count(), 1);
        QCOMPARE(textSpy.count(), 1);
        QVERIFY(service.isDenied());
        QCOMPARE(service.statusText(), u"Ditolak — izinkan lewat Buka Pengaturan Privasi di halaman Kalender"_qs);
        QVERIFY(service.calendars().isEmpty());
        QVERIFY(service.events().isEmpty());
        QCOMPARE(service.version(), 1);
    }

    void withoutPeriodLoadsOnlyCalendars()
    {
        // Without a loaded period a reload lists the calendars but expands no events, so the
        // version stays 0.
        Fixture fixture({u"tim-produk.ics"_qs});
        CalendarService &service = fixture.service();
        QVERIFY(service.calendars().isEmpty()); // nothing loads at construction
        QVERIFY(reloadAndWait(service));
        QCOMPARE(service.calendars().size(), 1);
        QVERIFY(service.events().isEmpty());
        QCOMPARE(service.version(), 0);
    }

    // Any file reads as a calendar or an error; one that reads gives its
    // events of a month without hanging.
    void randomCalendarFiles()
    {
        Test::RandomInputs inputs;
        inputs.name = QStringLiteral("icalendar");
        for (const char *name : {"tim-produk.ics", "zona.ics", "libur.ics", "tautan.ics"})
            inputs.seeds.append(fixtureData(QString::fromLatin1(name)));
        // Fragments mixed into the seed files: huge counts, a zero interval, impossible dates and
        // times, a negative duration, a recurrence id and a line folded in the middle of a
        // property name.
        inputs.dictionary = {"RRULE:FREQ=SECONDLY;COUNT=100000\r\n", "RRULE:FREQ=DAILY;INTERVAL=0\r\n",
                             "EXDATE:20260230T000000\r\n", "DTSTART:20261399T250000\r\n", "DTSTART;VALUE=DATE:00000000\r\n",
                             "RDATE:99991231T235959Z\r\n", "DURATION:-P99999W\r\n", "RECURRENCE-ID:20260309T100000\r\n",
                             "BEGIN:VEVENT\r\n", "END:VEVENT\r\n", "TZID=Asia/Jakarta:", "\r\n ",
                             "RDA\r\n TE;VALUE=PERIOD:20260302T090000Z/PT0M,20260303T090000Z/PT0S\r\n"};
        inputs.iterations = 1500;
        const QDateTime from(QDate(2026, 3, 1), QTime(0, 0));
        const QDateTime to(QDate(2026, 4, 1), QTime(0, 0));
        QVERIFY(inputs.run([&](const QByteArray &input) {
            // An input that does not parse is accepted; one that does must give events of the
            // month, each with a valid start.
            const auto document = ICalendarDocument::parse(input);
            if (!document)
                return;
            // name() is called only so that it is exercised on every parsed input.
            Q_UNUSED(document->name());
            for (const CalendarEvent &event : document->events(QStringLiteral("acak"), from, to))
                QVERIFY(event.start.isValid());
        }) > 50);
    }
};

// A main without a GUI application.
LUMIO_TEST_GUILESS_MAIN(TestCalendarService)

} // namespace CalendarServiceTests
#include "TestCalendarService.moc"
