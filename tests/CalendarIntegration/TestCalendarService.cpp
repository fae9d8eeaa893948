#include <memory>
#include <optional>

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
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

const QString desktopId = QStringLiteral("evolution/system");
const QString refusedText = QStringLiteral("Akses Kalender tidak diberikan. Klik Buka Pengaturan Privasi untuk "
                                           "mengizinkan Lumio Duradu Divudoduv membaca kalender Anda.");

QByteArray fixtureData(const QString &name)
{
    return Test::readFile(Test::dataPath(QStringLiteral("data/") + name));
}

QString stamp(const QDateTime &moment)
{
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
    return finished.count() == 1 || finished.wait(Test::scaled(30000));
}

// A calendar whose events repeat every second since 2000, each until its
// step bound; five of them fill a read's bound, the rest are left out.
QByteArray floodingCalendar(int events)
{
    QByteArray data = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Lumio//Uji//ID\r\n";
    for (int n = 0; n < events; ++n) {
        data += "BEGIN:VEVENT\r\nUID:detik" + QByteArray::number(n)
            + "\r\nDTSTAMP:20251201T000000Z\r\nDTSTART:20000101T000000Z\r\nDTEND:20000101T000001Z\r\n"
              "RRULE:FREQ=SECONDLY;COUNT=2000000000\r\nSUMMARY:Banjir\r\nEND:VEVENT\r\n";
    }
    return data + "END:VCALENDAR\r\n";
}

// The stored consent and the dialog, as a test double.
struct Consent
{
    enum class Save { Keeps, Fails, Drops };

    std::optional<bool> stored;
    Save save = Save::Keeps;
    bool answer = true;
    bool withDialog = true;
    int asked = 0;

    CalendarConsent hooks()
    {
        CalendarConsent hooks;
        hooks.load = [this] { return stored; };
        hooks.save = [this](bool granted) -> Result<void> {
            if (save == Save::Fails)
                return makeError(ErrorCode::Io, QStringLiteral("Pengaturan tidak bisa disimpan."));
            if (save == Save::Keeps)
                stored = granted;
            return {};
        };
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
    explicit Fixture(const QStringList &files, std::optional<bool> stored = true)
    {
        for (const QString &file : files)
            add(file);
        consent.stored = stored;
    }

    QString calendarsFolder() const { return CalendarService::calendarsDirectory(m_dir.path()); }
    QString desktopPath() const { return CalendarService::desktopCalendarPath(m_dir.filePath(QStringLiteral("xdg"))); }

    bool add(const QString &name, const QString &as = {})
    {
        return Test::writeFile(QDir(calendarsFolder()).filePath(as.isEmpty() ? name : as), fixtureData(name));
    }

    CalendarService &service()
    {
        if (!m_service)
            m_service = std::make_unique<CalendarService>(calendarsFolder(), desktopPath(), consent.hooks());
        return *m_service;
    }

    // Loads December 2025 with the given calendars chosen.
    CalendarService &loadDecember(const QStringList &selected = {})
    {
        CalendarService &calendar = service();
        calendar.setLoadedPeriod(ReportPeriod(2025, 12));
        calendar.setSelectedIDs(selected);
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
    std::unique_ptr<Fixture> m_all;

private Q_SLOTS:
    void initTestCase()
    {
        QCOMPARE(QDateTime(QDate(2025, 12, 1), QTime(0, 0)).offsetFromUtc(), 7 * 3600); // TZ=Asia/Jakarta
        m_all = std::make_unique<Fixture>(allFixtures);
        QVERIFY(Test::writeFile(m_all->desktopPath(), fixtureData(QStringLiteral("evolution-calendar.ics"))));
        m_all->loadDecember();
    }

    // The folder the user copies calendars into is theirs alone.
    void calendarsFolderIsOwnerOnly()
    {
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
        QCOMPARE(ids, (QStringList{desktopId, u"libur.ics"_qs, u"tautan.ics"_qs, u"tim-produk.ics"_qs,
                                   u"zona.ics"_qs}));
        // X-WR-CALNAME, else the file's base name; the desktop calendar has a name of its own.
        QCOMPARE(names, (QStringList{u"Pribadi"_qs, u"Libur Nasional"_qs, u"Zoom Rapat"_qs, u"Tim Produk"_qs,
                                     u"zona"_qs}));
        QCOMPARE(m_all->service().statusText(), u"Diizinkan · 5 kalender"_qs);
    }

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
        QTest::newRow("weekly in a VTIMEZONE with summer time at its start")
            << u"Sinkronisasi Amsterdam"_qs
            << starts({"2025-12-03 16:00", "2025-12-10 16:00", "2025-12-17 16:00", "2025-12-24 16:00",
                       "2025-12-31 16:00"});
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
        QTest::newRow("starts in November, runs into December")
            << u"Begadang November"_qs << starts({"2025-11-30 23:00"});
        QTest::newRow("ends before December") << u"Sebelum Desember"_qs << QStringList();
        QTest::newRow("last half hour of the month") << u"Tutup Buku"_qs << starts({"2025-12-31 23:30"});
        QTest::newRow("starts at the next month") << u"Tahun Baru"_qs << QStringList();
        QTest::newRow("unreadable start") << u"Tanpa Mulai"_qs << QStringList();
        QTest::newRow("desktop calendar") << u"Kontrol Dokter"_qs << starts({"2025-12-11 08:00"});
        QTest::newRow("every third day since 2020")
            << u"Piket Tiga Harian"_qs
            << starts({"2025-12-02 07:00", "2025-12-05 07:00", "2025-12-08 07:00", "2025-12-11 07:00",
                       "2025-12-14 07:00", "2025-12-17 07:00", "2025-12-20 07:00", "2025-12-23 07:00",
                       "2025-12-26 07:00", "2025-12-29 07:00"});
        QTest::newRow("every other Thursday since 2019")
            << u"Sprint Review"_qs << starts({"2025-12-04 15:00", "2025-12-18 15:00"});
        QTest::newRow("second Tuesday of each month") << u"Rapat Bulanan"_qs << starts({"2025-12-09 17:00"});
    }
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
        QVERIFY(christmas.isAllDay);
        QCOMPARE(christmas.calendarId, u"libur.ics"_qs);
        QCOMPARE(stamp(christmas.start), u"2025-12-25 00:00"_qs);
        QCOMPARE(stamp(christmas.end), u"2025-12-26 00:00"_qs);
        QCOMPARE(stamp(find(u"Cuti Akhir Tahun"_qs).end), u"2026-01-03 00:00"_qs);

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
        QTest::newRow("brackets within the link stay")
            << QString() << QString() << u"https://teams.microsoft.com/l/meetup-join/19(a)b!"_qs
            << u"https://teams.microsoft.com/l/meetup-join/19(a)b"_qs;
        QTest::newRow("question mark and semicolon after the query")
            << QString() << QString() << u"Sudah coba https://zoom.us/j/1?pwd=x;?"_qs << u"https://zoom.us/j/1?pwd=x"_qs;
        QTest::newRow("a character no URI holds ends it")
            << QString() << QString() << u"https://meet.google.com/abc-defg-hij\u00a0(ruang 2)"_qs << meet;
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
        QCOMPARE(link, expected.isEmpty() ? std::nullopt : std::optional<QUrl>(QUrl(expected)));
    }

    void selectedCalendars_data()
    {
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QStringList>("calendarIds");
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
        const auto document = ICalendarDocument::parse(fixtureData(file));
        QVERIFY(document);
        QCOMPARE(document->name(), name);
        QStringList found;
        const QDateTime from(QDate(2025, 12, 1), QTime(0, 0));
        const QDateTime to(QDate(2026, 1, 1), QTime(0, 0));
        for (const CalendarEvent &event : document->events(file, from, to)) {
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
        QCOMPARE(titles(service.events(QDateTime(QDate(2025, 12, 8), QTime(12, 0)))), QStringList());
        QCOMPARE(titles(service.events(QDateTime(QDate(2025, 12, 3), QTime(12, 0)))), QStringList{u"Rapat Tentatif"_qs});
    }

    void skipsMalformedFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("truncated") << fixtureData(u"rusak.ics"_qs);
        QTest::newRow("plain text") << QByteArray("ini bukan kalender\n");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("event without calendar") << QByteArray("BEGIN:VEVENT\nUID:x\nEND:VEVENT\n");
        QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    }
    void skipsMalformedFiles()
    {
        QFETCH(QByteArray, content);
        Fixture fixture({u"tim-produk.ics"_qs});
        QVERIFY(Test::writeFile(QDir(fixture.calendarsFolder()).filePath(u"rusak.ics"_qs), content));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^skipping calendar \"rusak.ics\""_qs));
        CalendarService &service = fixture.loadDecember();
        QCOMPARE(service.calendars().size(), 1);
        QCOMPARE(service.calendars().constFirst().id, u"tim-produk.ics"_qs);
        QVERIFY(!service.events().isEmpty());
    }

    // A rule that repeats every second since 2000 costs a bounded number of
    // steps: the event is skipped with a line in the log, the file's other
    // events stay. In a file full of such rules the read's own bound leaves
    // out the rules past it, with one line for them, and the rest stays.
    void boundsRepetition()
    {
        const auto event = [](const QByteArray &uid, const QByteArray &lines) {
            return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTAMP:20251201T000000Z\r\n" + lines + "END:VEVENT\r\n";
        };
        const QByteArray header = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Lumio//Uji//ID\r\n";
        const QByteArray flood = event("detik", "DTSTART:20000101T000000Z\r\nDTEND:20000101T000001Z\r\n"
                                                "RRULE:FREQ=SECONDLY;COUNT=2000000000\r\nSUMMARY:Banjir\r\n");
        const QByteArray meeting = event("rapat", "DTSTART:20251210T090000\r\nDTEND:20251210T100000\r\nSUMMARY:Rapat Biasa\r\n");
        Fixture fixture({u"tim-produk.ics"_qs});
        QVERIFY(Test::writeFile(QDir(fixture.calendarsFolder()).filePath(u"satu.ics"_qs),
                                header + flood + meeting + "END:VCALENDAR\r\n"));
        QByteArray many = header;
        for (int n = 0; n < 8; ++n)
            many += QByteArray(flood).replace("UID:detik", "UID:detik" + QByteArray::number(n));
        QVERIFY(Test::writeFile(QDir(fixture.calendarsFolder()).filePath(u"banyak.ics"_qs),
                                many + meeting + "END:VCALENDAR\r\n"));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(u"^an event of calendar \"satu.ics\" repeats too much; it is skipped: \"detik\"$"_qs));
        // Five rules fill the read's bound; the other three are left out.
        for (int n = 0; n < 5; ++n) {
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(u"^an event of calendar \"banyak.ics\" repeats too much; it is skipped: \"detik%1\"$"_qs.arg(n)));
        }
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(u"^calendar \"banyak.ics\" repeats too much; 3 of its repeating events are skipped$"_qs));
        CalendarService &service = fixture.loadDecember();
        QStringList titles;
        QHash<QString, int> meetingsByCalendar;
        for (const CalendarEvent &occurrence : service.events()) {
            titles.append(occurrence.title);
            if (occurrence.title == u"Rapat Biasa"_qs)
                ++meetingsByCalendar[occurrence.calendarId];
        }
        QVERIFY(!titles.contains(u"Banjir"_qs));
        QCOMPARE(meetingsByCalendar, (QHash<QString, int>{{u"satu.ics"_qs, 1}, {u"banyak.ics"_qs, 1}}));
        QVERIFY(titles.contains(u"Retro"_qs));
    }

    // Series that ended long ago, by their count, take no steps from the
    // reads after the one that finds their ends (daily ones, whose end is
    // plain, none at all): a few years of them leave the file's other events
    // in place, and a read they filled once has room for the rest next time.
    void finishedSeriesStayOutOfTheWay_data()
    {
        QTest::addColumn<QByteArray>("rule");
        QTest::addColumn<int>("inFebruary2024"); // occurrences of each series
        QTest::addColumn<bool>("firstReadWhole");
        QTest::newRow("daily, 400 times") << QByteArray("FREQ=DAILY;COUNT=400") << 29 << true;
        QTest::newRow("every working day, 400 times")
            << QByteArray("FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR;COUNT=400") << 21 << false;
    }
    void finishedSeriesStayOutOfTheWay()
    {
        QFETCH(QByteArray, rule);
        QFETCH(int, inFebruary2024);
        QFETCH(bool, firstReadWhole);
        constexpr int seriesCount = 260;
        QByteArray data = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Lumio//Uji//ID\r\n";
        for (int n = 0; n < seriesCount; ++n) {
            data += "BEGIN:VEVENT\r\nUID:lama-" + QByteArray::number(n)
                + "\r\nDTSTART:20240101T090000\r\nDTEND:20240101T093000\r\nRRULE:" + rule
                + "\r\nSUMMARY:Rapat Lama\r\nEND:VEVENT\r\n";
        }
        data += "BEGIN:VEVENT\r\nUID:senin\r\nDTSTART:20240101T100000\r\nDTEND:20240101T110000\r\n"
                "RRULE:FREQ=WEEKLY;BYDAY=MO;COUNT=1000\r\nSUMMARY:Senin Pagi\r\nEND:VEVENT\r\n"
                "BEGIN:VEVENT\r\nUID:sekali\r\nDTSTART:20260310T130000\r\nDTEND:20260310T140000\r\n"
                "SUMMARY:Rapat Maret\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
        const auto document = ICalendarDocument::parse(data);
        QVERIFY(document);
        const QDateTime march(QDate(2026, 3, 1), QTime(0, 0));
        const QDateTime april(QDate(2026, 4, 1), QTime(0, 0));
        const QStringList mondays{u"Senin Pagi 2026-03-02 10:00"_qs, u"Senin Pagi 2026-03-09 10:00"_qs,
                                  u"Senin Pagi 2026-03-16 10:00"_qs, u"Senin Pagi 2026-03-23 10:00"_qs,
                                  u"Senin Pagi 2026-03-30 10:00"_qs};
        const auto read = [&] {
            QStringList found;
            for (const CalendarEvent &event : document->events(u"lama.ics"_qs, march, april))
                found << event.title + u' ' + stamp(event.start);
            return found;
        };

        // The first read walks the series that need it until its bound; those
        // past it, the Monday series here, wait for the next read.
        if (!firstReadWhole) {
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(u"^calendar \"lama.ics\" repeats too much; \\d+ of its repeating events are skipped$"_qs));
        }
        QCOMPARE(read(), (firstReadWhole ? mondays : QStringList()) + QStringList{u"Rapat Maret 2026-03-10 13:00"_qs});
        QCOMPARE(read(), mondays + QStringList{u"Rapat Maret 2026-03-10 13:00"_qs});

        // Where they ran, they still do.
        const QList<CalendarEvent> february =
            document->events(u"lama.ics"_qs, QDateTime(QDate(2024, 2, 1), QTime(0, 0)), QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
        QCOMPARE(std::count_if(february.cbegin(), february.cend(),
                               [](const CalendarEvent &event) { return event.title == u"Rapat Lama"_qs; }),
                 qsizetype(seriesCount) * inFebruary2024);
    }

    // Files full of repeating events take a while to expand even within their
    // bounds: the reload returns before any of it is done, the main thread
    // keeps turning meanwhile, and the results arrive with those files'
    // events skipped.
    void reloadLeavesTheMainThreadFree()
    {
        constexpr int floodedFiles = 3;
        Fixture fixture({u"tim-produk.ics"_qs});
        for (int n = 0; n < floodedFiles; ++n) {
            const QString name = u"banjir-%1.ics"_qs.arg(n);
            QVERIFY(Test::writeFile(QDir(fixture.calendarsFolder()).filePath(name), floodingCalendar(8)));
            for (int event = 0; event < 5; ++event) {
                QTest::ignoreMessage(QtWarningMsg,
                                     QRegularExpression(u"^an event of calendar \"%1\" repeats too much"_qs.arg(name)));
            }
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(u"^calendar \"%1\" repeats too much"_qs.arg(name)));
        }
        CalendarService &service = fixture.service();
        service.setLoadedPeriod(ReportPeriod(2025, 12));
        QSignalSpy finished(&service, &CalendarService::reloadFinished);
        int turns = 0;
        int turnsWhenFinished = -1;
        connect(&service, &CalendarService::reloadFinished, this, [&] { turnsWhenFinished = turns; });
        QTimer ticker;
        ticker.setInterval(0);
        connect(&ticker, &QTimer::timeout, this, [&] { ++turns; });
        ticker.start();

        service.reloadIfNeeded();
        QCOMPARE(finished.count(), 0);
        QCOMPARE(service.version(), 0);
        QVERIFY(service.calendars().isEmpty());

        QVERIFY(finished.wait(Test::scaled(60000)));
        QVERIFY2(turnsWhenFinished > 1, qPrintable(QString::number(turnsWhenFinished)));
        QCOMPARE(service.version(), 1);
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
        service.reloadIfNeeded(); // every calendar

        int expectedFinished = 1;
        if (withdrawnMeanwhile) {
            fixture.consent.stored = false;
            service.reloadIfNeeded();
            QVERIFY(service.isDenied());
            QVERIFY(service.calendars().isEmpty());
            QVERIFY(service.events().isEmpty());
            fixture.consent.stored = true;
            ++expectedFinished;
        }
        service.setSelectedIDs({u"tim-produk.ics"_qs});
        service.reloadIfNeeded();

        QTRY_COMPARE(finished.count(), expectedFinished);
        QCOMPARE(versions.count(), 1);
        QVERIFY(service.hasAccess());
        QCOMPARE(service.calendars().size(), 2);
        QVERIFY(!service.events().isEmpty());
        for (const CalendarEvent &event : service.events())
            QCOMPARE(event.calendarId, u"tim-produk.ics"_qs);
    }

    void reloadsWhenFilesChange()
    {
        Fixture fixture({u"tim-produk.ics"_qs});
        QVERIFY(FileOps().makePath(QFileInfo(fixture.desktopPath()).absolutePath()));
        CalendarService &service = fixture.loadDecember();
        QCOMPARE(service.calendars().size(), 1);
        QSignalSpy versions(&service, &CalendarService::versionChanged);

        // A copied file.
        QVERIFY(fixture.add(u"libur.ics"_qs));
        QTRY_COMPARE(service.calendars().size(), 2);
        QVERIFY(titles(service.events()).contains(u"Natal"_qs));
        QVERIFY(versions.count() >= 1);

        // A symbolic link to a file kept elsewhere.
        QVERIFY(Test::writeFile(fixture.path(u"elsewhere/zona.ics"_qs), fixtureData(u"zona.ics"_qs)));
        QVERIFY(QFile::link(fixture.path(u"elsewhere/zona.ics"_qs),
                            QDir(fixture.calendarsFolder()).filePath(u"zona.ics"_qs)));
        QTRY_COMPARE(service.calendars().size(), 3);
        QVERIFY(titles(service.events()).contains(u"Rapat Outlook"_qs));

        // The linked file changes where it is kept.
        QByteArray renamed = fixtureData(u"zona.ics"_qs);
        renamed.replace("VERSION:2.0\n", "VERSION:2.0\nX-WR-CALNAME:Zona Waktu\n");
        QVERIFY(FileOps().writeAtomically(fixture.path(u"elsewhere/zona.ics"_qs), renamed, FileKind::document));
        QTRY_COMPARE(service.calendars().constLast().title, u"Zona Waktu"_qs);

        // The desktop calendar appears, written by renaming into place.
        QVERIFY(FileOps().writeAtomically(fixture.desktopPath(), fixtureData(u"evolution-calendar.ics"_qs),
                                          FileKind::document));
        QTRY_COMPARE(service.calendars().size(), 4);
        QCOMPARE(service.calendars().constFirst().id, desktopId);

        // A removed file.
        QVERIFY(QFile::remove(QDir(fixture.calendarsFolder()).filePath(u"tim-produk.ics"_qs)));
        QTRY_COMPARE(service.calendars().size(), 3);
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
        QTest::newRow("agreed") << -1 << true << true << Consent::Save::Keeps << QString() << S::FullAccess << 1;
        QTest::newRow("declined") << -1 << false << true << Consent::Save::Keeps << refusedText << S::Denied << 1;
        QTest::newRow("declined before, agrees now")
            << 0 << true << true << Consent::Save::Keeps << QString() << S::FullAccess << 1;
        QTest::newRow("declined before, declines again")
            << 0 << false << true << Consent::Save::Keeps << refusedText << S::Denied << 1;
        QTest::newRow("already agreed: not asked again")
            << 1 << false << true << Consent::Save::Keeps << QString() << S::FullAccess << 0;
        QTest::newRow("answer cannot be stored")
            << -1 << true << true << Consent::Save::Fails
            << u"Permintaan akses Kalender gagal: Pengaturan tidak bisa disimpan."_qs << S::NotDetermined << 1;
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

        Fixture fixture({u"tim-produk.ics"_qs}, stored < 0 ? std::nullopt : std::optional<bool>(stored == 1));
        fixture.consent.answer = answer;
        fixture.consent.withDialog = withDialog;
        fixture.consent.save = save;
        CalendarService &service = fixture.service();
        service.setLoadedPeriod(ReportPeriod(2025, 12));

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
        inputs.dictionary = {"RRULE:FREQ=SECONDLY;COUNT=100000\r\n", "RRULE:FREQ=DAILY;INTERVAL=0\r\n",
                             "EXDATE:20260230T000000\r\n", "DTSTART:20261399T250000\r\n", "DTSTART;VALUE=DATE:00000000\r\n",
                             "RDATE:99991231T235959Z\r\n", "DURATION:-P99999W\r\n", "RECURRENCE-ID:20260309T100000\r\n",
                             "BEGIN:VEVENT\r\n", "END:VEVENT\r\n", "TZID=Asia/Jakarta:", "\r\n "};
        inputs.iterations = 1500;
        const QDateTime from(QDate(2026, 3, 1), QTime(0, 0));
        const QDateTime to(QDate(2026, 4, 1), QTime(0, 0));
        QVERIFY(inputs.run([&](const QByteArray &input) {
            const auto document = ICalendarDocument::parse(input);
            if (!document)
                return;
            Q_UNUSED(document->name());
            for (const CalendarEvent &event : document->events(QStringLiteral("acak"), from, to))
                QVERIFY(event.start.isValid());
        }) > 50);
    }
};

LUMIO_TEST_GUILESS_MAIN(TestCalendarService)

} // namespace CalendarServiceTests
#include "TestCalendarService.moc"
