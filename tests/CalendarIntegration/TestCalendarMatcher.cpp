/*
 * Tests CalendarMatcher::candidates, which turns calendar events into activity recommendations for
 * a screenshot moment, the text on screen and a set of evidence. The cases cover the inclusive
 * ten-minute window around an event, ids derived from event ids, overlapping meetings marked low
 * confidence with a lower score, the order of the reasons given, and matching by title words when
 * no time fits.
 */
#include <QTest>

#include "CalendarIntegration/CalendarMatcher.h"
#include "Support/TestMain.h"

using namespace Lumio;

namespace CalendarMatcherTests {

namespace {

// Tests run with TZ=Asia/Jakarta: times are local.
QDateTime at(int hour, int minute, int second = 0)
{
    // A date without a zone, so these are local times in the zone the tests run in.
    return QDateTime(QDate(2026, 3, 14), QTime(hour, minute, second));
}

CalendarEventInfo agendaItem(const char *id, const char *title, QDateTime start, QDateTime end, bool allDay = false)
{
    return CalendarEventInfo{QString::fromUtf8(id), QString::fromUtf8(title), start, end, allDay};
}

// standup and review overlap from 9:15 to 9:30; budget stands alone in the afternoon, 14:00 to
// 15:00.
const CalendarEventInfo standup = agendaItem("abc", "Rapat Harian Tim Produk", at(9, 0), at(9, 30));
const CalendarEventInfo review = agendaItem("def", "Sprint Review ZRT", at(9, 15), at(10, 0));
const CalendarEventInfo budget = agendaItem("ghi", "Pembahasan Anggaran Kegiatan", at(14, 0), at(15, 0));

QStringList ids(const QList<ActivityRecommendation> &candidates)
{
    QStringList out;
    for (const auto &c : candidates)
        out.append(c.id);
    return out;
}

} // namespace

class TestCalendarMatcher : public QObject
{
    Q_OBJECT

private slots:
    void noEligibleEvents()
    {
        const QList<CalendarEventInfo> events{agendaItem("a", "Libur Nasional", at(0, 0), at(23, 59), true),
                                              agendaItem("b", " \t ", at(9, 0), at(10, 0))};
        // No events give no candidates; neither does an all-day event or one with a blank title,
        // even when the screen names the all-day event and meeting evidence is present.
        QVERIFY(CalendarMatcher::candidates({}, at(9, 10), QStringLiteral("rapat"), {}, NameStyle::active).isEmpty());
        QVERIFY(CalendarMatcher::candidates(events, at(9, 10), QStringLiteral("libur nasional"), {ActivityEvidence::meeting},
                                            NameStyle::active)
                    .isEmpty());
    }

    // budget runs 14:00 to 15:00; the window reaches exactly ten minutes either side, both ends
    // included, so 13:50 and 15:10 match while one second further out does not.
    void timeWindow_data()
    {
        QTest::addColumn<QDateTime>("shot");
        QTest::addColumn<bool>("matches");
        QTest::newRow("ten minutes before") << at(13, 50) << true;
        QTest::newRow("ten minutes and a second before") << at(13, 49, 59) << false;
        QTest::newRow("ten minutes after") << at(15, 10) << true;
        QTest::newRow("ten minutes and a second after") << at(15, 10, 1) << false;
    }
    void timeWindow()
    {
        QFETCH(QDateTime, shot);
        QFETCH(bool, matches);
        const auto found = CalendarMatcher::candidates({budget}, shot, QString(), {}, NameStyle::active);
        QCOMPARE(found.size(), matches ? 1 : 0);
    }

    void singleMeetingAtShotTime()
    {
        // At 14:05, inside the event and with no screen text: the id is 'calendar-' plus the event
        // id, the score 27, and the only reason is the time within the schedule.
        const auto found = CalendarMatcher::candidates({budget}, at(14, 5), QString(), {}, NameStyle::active);
        QCOMPARE(found.size(), 1);
        const ActivityRecommendation &c = found.first();
        QCOMPARE(c.id, QStringLiteral("calendar-ghi"));
        QCOMPARE(c.title, QStringLiteral("Mengikuti Rapat Pembahasan Anggaran Kegiatan"));
        QCOMPARE(c.projectCategory, std::nullopt);
        QCOMPARE(c.activityCategory, std::optional<QString>(QStringLiteral("Koordinasi & Kolaborasi")));
        QCOMPARE(c.entryID, std::nullopt);
        QCOMPARE(c.source, RecommendationSource::calendar);
        QCOMPARE(c.score, 27.0);
        QCOMPARE(c.matchedTerms, QStringList{QStringLiteral("jam 14.05 dalam jadwal 14.00\u201315.00")});
        QVERIFY(!c.lowConfidence);
    }

    void overlappingMeetings()
    {
        // At 9:20 both standup and review hold: each scores 24 rather than 27, is marked low
        // confidence and gives the meeting count as its second reason; budget, hours away, is left
        // out.
        const auto found = CalendarMatcher::candidates({standup, review, budget}, at(9, 20), QString(), {},
                                                       NameStyle::dictionary);
        QCOMPARE(ids(found), (QStringList{QStringLiteral("calendar-abc"), QStringLiteral("calendar-def")}));
        for (const auto &c : found) {
            QCOMPARE(c.score, 24.0);
            QVERIFY(c.lowConfidence);
            QCOMPARE(c.matchedTerms.value(1), QStringLiteral("ada 2 meeting pada jam ini"));
        }
        // The dictionary name style prefixes the title, where the active style above uses a longer
        // verb phrase.
        QCOMPARE(found.at(1).title, QStringLiteral("Rapat Sprint Review ZRT"));
    }

    void reasonsInOrder()
    {
        // Screen text sharing three title words with review raises it from 24 to 34 and clears its
        // low confidence; standup stays at 24. The reasons come in order: time, overlap, then the
        // matched words sorted.
        const auto found = CalendarMatcher::candidates({standup, review}, at(9, 20),
                                                       QStringLiteral("Sprint review: demo fitur ZRT"), {}, NameStyle::active);
        const ActivityRecommendation &c = found.at(1);
        QCOMPARE(c.score, 34.0);
        QVERIFY(!c.lowConfidence);
        QCOMPARE(c.matchedTerms, (QStringList{QStringLiteral("jam 09.20 dalam jadwal 09.15\u201310.00"),
                                              QStringLiteral("ada 2 meeting pada jam ini"),
                                              QStringLiteral("judul cocok: review, sprint, zrt")}));
        QCOMPARE(found.at(0).score, 24.0);
    }

    // Without a matching time, title words alone decide: two shared words score 26; one shared
    // word needs meeting evidence and then scores 22; stop words such as 'dan' and 'untuk' do not
    // count, leaving only 'pembahasan'.
    void titleWordsWithoutTime_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("meetingEvidence");
        QTest::addColumn<double>("score"); // 0: none
        QTest::newRow("two words") << QStringLiteral("anggaran kegiatan") << false << 26.0;
        QTest::newRow("one word with meeting") << QStringLiteral("anggaran") << true << 22.0;
        QTest::newRow("one word without meeting") << QStringLiteral("anggaran") << false << 0.0;
        QTest::newRow("stop words do not count") << QStringLiteral("pembahasan dan untuk") << true << 22.0;
        QTest::newRow("nothing in common") << QStringLiteral("laporan") << true << 0.0;
    }
    void titleWordsWithoutTime()
    {
        QFETCH(QString, screen);
        QFETCH(bool, meetingEvidence);
        QFETCH(double, score);
        const QSet<ActivityEvidence> evidence =
            meetingEvidence ? QSet<ActivityEvidence>{ActivityEvidence::meeting} : QSet<ActivityEvidence>{};
        // Each row is tried with no shot and with 8:00, far outside budget's window, so only the
        // title words can match.
        for (const auto &shot : {std::optional<QDateTime>(), std::optional<QDateTime>(at(8, 0))}) {
            const auto found = CalendarMatcher::candidates({budget}, shot, screen, evidence, NameStyle::active);
            // value(0) gives a default-constructed recommendation when nothing is found, which the
            // rows with a score of 0 compare against.
            QCOMPARE(found.value(0).score, score);
            if (score > 0) {
                QVERIFY(!found.first().lowConfidence);
                QVERIFY(found.first().matchedTerms.first().startsWith(QStringLiteral("judul cocok: ")));
            }
        }
    }

    // Two shots inside the same event give the same id, so repeated screenshots point to one
    // recommendation.
    void sameEventSameId()
    {
        const auto first = CalendarMatcher::candidates({budget}, at(14, 30), QString(), {}, NameStyle::active);
        const auto second = CalendarMatcher::candidates({budget}, at(14, 45), QString(), {}, NameStyle::active);
        QCOMPARE(first.first().id, second.first().id);
    }
};

LUMIO_TEST_GUILESS_MAIN(TestCalendarMatcher)

} // namespace CalendarMatcherTests
#include "TestCalendarMatcher.moc"
