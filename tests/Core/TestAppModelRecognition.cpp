/*
 * Tests how AppModel reads screenshot text and derives results from it. Files reach the model
 * through import or scheduleOCR, go to a recognizer, and the text comes back keyed to the record's
 * content hash. The model then derives a meeting context and recommendation candidates. Each test
 * builds a ModelHarness, may seed its ActivityStore before build() so the model loads those
 * records, and waits on isIdle. The harness's fake recognizer serves canned texts, fails chosen
 * names, and can hold reads until answered, which lets tests pin down how many reads run at once
 * and in what order results land. Other tests cover capture times taken from file names, the
 * per-month index of used titles, quitting mid-read, and one run with the real
 * VisionTextRecognizer.
 */
#include <QDir>
#include <QFont>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include "CalendarIntegration/CalendarService.h"
#include "Core/AppModel.h"
#include "Core/AppSettings.h"
#include "Core/ModelHarness.h"
#include "OCR/VisionTextRecognizer.h"
#include "Persistence/ActivityStore.h"
#include "Renaming/TitleKey.h"
#include "Support/ImageFixtures.h"
#include "Support/TestFiles.h"
#include "Support/TestMain.h"

using namespace Lumio;
using namespace Lumio::Test;

namespace AppModelRecognitionTests {

namespace {

// Text shaped like a Google Meet screen; the import test expects it to yield a meeting context
// whose app is googleMeet.
const QString meetingText = QStringLiteral("Google Meet\nRapat koordinasi publikasi humas\nPresent now\nLeave call");

// Builds a record for a path that need not exist, with the given content hash, period "2026-03"
// and a fixed creation time. No OCR fields are set, so the model treats it as never read.
ActivityRecord stored(const QString &path, const QString &hash)
{
    ActivityRecord record;
    record.id = QUuid::createUuid();
    record.originalFileURL = QUrl::fromLocalFile(path);
    record.currentFileURL = record.originalFileURL;
    record.originalFilename = QFileInfo(path).fileName();
    record.currentFilename = record.originalFilename;
    record.contentHash = hash;
    record.periodKey = QStringLiteral("2026-03");
    record.deliveryStatus = DeliveryStatus::notSent;
    record.reportStatus = ReportStatus::notStarted;
    record.createdAt = Moment::fromDateTime(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    record.updatedAt = record.createdAt;
    return record;
}

// A renamed record whose title doubles as its content hash, so records with different titles never
// share a hash. Being renamed and in March, it counts toward that month's used titles.
ActivityRecord named(const QString &title)
{
    ActivityRecord record = stored(QStringLiteral("/tmp/") + title + QStringLiteral(".png"), title);
    record.activityTitle = title;
    record.renameStatus = RenameStatus::renamed;
    return record;
}

// Only id and title are set, which is all uniqueCandidates is checked against here.
ActivityRecommendation candidate(const QString &id, const QString &title)
{
    ActivityRecommendation recommendation;
    recommendation.id = id;
    recommendation.title = title;
    return recommendation;
}

// Keeps candidate order, so a comparison with the stored candidate list also checks ordering.
QStringList titles(const QList<ActivityRecommendation> &candidates)
{
    QStringList list;
    for (const ActivityRecommendation &c : candidates)
        list.append(c.title);
    return list;
}

} // namespace

class TestAppModelRecognition : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Follows one import end to end: read, stored text, derived context and candidates, then saved
    // to the store.
    void queueStoresTextContextAndCandidates()
    {
        ModelHarness h;
        h.build();
        AppModel &model = h.model();
        QVERIFY(model.engine());
        const QString path = h.writeShot(h.sources(), QStringLiteral("rapat.png"), 1);
        // The fake recognizer returns this text for any file named rapat.png.
        h.recognizer().texts.insert(QStringLiteral("rapat.png"), meetingText);
        model.importItems({path});
        QTRY_VERIFY(h.isIdle());

        const ActivityRecord record = model.records().at(0);
        QCOMPARE(record.ocrText, meetingText);
        // An OCR hash equal to the content hash is what marks the text as current for this
        // picture.
        QCOMPARE(record.ocrContentHash, record.contentHash);
        QVERIFY(record.ocrMeetingContext);
        QCOMPARE(record.ocrMeetingContext->app, std::optional(MeetingApp::googleMeet));
        QVERIFY(!record.recommendationCandidates.isEmpty());
        QVERIFY(record.recommendationCandidates.size() <= AppModel::candidateLimit);
        const auto result = model.recommendations(record);
        QVERIFY(result);
        // Candidates computed now from the stored text match the ones saved at import time.
        QCOMPARE(QStringList(titles(result->candidates)), record.recommendationCandidates);
        // Exactly one read, and it went to the source path the import was given.
        QCOMPARE(h.recognizer().readPaths, QStringList{path});
        // Store and model agree, so the OCR results were persisted and not only held in memory.
        QCOMPARE(h.store().load().value(), model.records());
    }

    // Checks that the model skips duplicate requests and text that is already current.
    void eachRecordIsReadOncePerContent()
    {
        ModelHarness h;
        const QString path = h.writeShot(h.monthFolder(), QStringLiteral("x.png"), 1);
        // Stale text: its OCR hash differs from the content hash, so the record must be read
        // again.
        const ActivityRecord old = [&] {
            ActivityRecord r = stored(path, QStringLiteral("baru"));
            r.ocrContentHash = QStringLiteral("lama"); // read for an older picture
            r.ocrText = QStringLiteral("teks lama");
            r.ocrMeetingContext = MeetingDateContext{};
            return r;
        }();
        QVERIFY(h.store().save({old}));
        h.build();
        AppModel &model = h.model();
        // The same id twice in one call, then again in another call, must still lead to a single
        // read.
        model.scheduleOCR({old.id, old.id});
        model.scheduleOCR({old.id});
        QTRY_VERIFY(h.isIdle());
        QCOMPARE(h.recognizer().readPaths, QStringList{path});
        // The assertions expect the fake's default text for a file to be "Teks " followed by its
        // name.
        QCOMPARE(model.record(old.id)->ocrText, QStringLiteral("Teks x.png"));
        QCOMPARE(model.record(old.id)->ocrContentHash, QStringLiteral("baru"));

        model.scheduleOCR({old.id}); // current now: not read again
        QTRY_VERIFY(h.isIdle());
        // The count stays at one because the OCR hash now matches the content hash.
        QCOMPARE(h.recognizer().readPaths.size(), 1);
    }

    // When neither the source nor the imported copy can be read, the record is still settled, so
    // it is not retried forever.
    void unreadableEverywhereStoresEmptyText()
    {
        ModelHarness h;
        h.build();
        const QString source = QDir(h.sources()).filePath(QStringLiteral("gelap.png"));
        QVERIFY(noiseImage(900, 700, 9).save(source, "PNG"));
        // Both names fail in the fake. The source is read first, then the copy the import made.
        h.recognizer().failing = {QStringLiteral("gelap.png"), QStringLiteral("gelap.jpg")};
        h.model().importItems({source});
        QTRY_VERIFY(h.isIdle());
        const ActivityRecord record = h.model().records().at(0);
        QCOMPARE(h.recognizer().readPaths.size(), 2); // the source, then the copy
        // An empty string, rather than no text at all, records "read, nothing found" for this
        // content hash.
        QCOMPARE(record.ocrText, std::optional<QString>(QStringLiteral("")));
        QCOMPARE(record.ocrContentHash, record.contentHash);
        QCOMPARE(record.ocrMeetingContext, MeetingDateContext{});

        // The next start does not queue it again.
        h.build();
        h.model().start();
        QTRY_VERIFY(h.isIdle());
        QCOMPARE(h.recognizer().readPaths.size(), 2);
    }

    // A failed read of the source falls back to the imported copy, whose name is currentFilename.
    void unreadableSourceFallsBackToTheCopy()
    {
        ModelHarness h;
        h.build();
        const QString source = QDir(h.sources()).filePath(QStringLiteral("asal.png"));
        QVERIFY(noiseImage(900, 700, 3).save(source, "PNG"));
        h.recognizer().failing = {QStringLiteral("asal.png")};
        h.model().importItems({source});
        QTRY_VERIFY(h.isIdle());
        const ActivityRecord record = h.model().records().at(0);
        QCOMPARE(record.ocrText, QStringLiteral("Teks ") + record.currentFilename);
    }

    // Neither file exists. The record that already has current text only lacks a context, and it
    // gets an empty one without any read. The never-read record is left exactly as seeded.
    void missingFileSettlesOnlyAMissingContext()
    {
        ModelHarness h;
        ActivityRecord contextMissing = stored(QStringLiteral("/tmp/tidak-ada-1.png"), QStringLiteral("h1"));
        contextMissing.ocrContentHash = QStringLiteral("h1");
        contextMissing.ocrText = QStringLiteral("teks");
        const ActivityRecord neverRead = stored(QStringLiteral("/tmp/tidak-ada-2.png"), QStringLiteral("h2"));
        QVERIFY(h.store().save({contextMissing, neverRead}));
        h.build();
        h.model().scheduleOCR({contextMissing.id, neverRead.id});
        QTRY_VERIFY(h.isIdle());
        QVERIFY(h.recognizer().readPaths.isEmpty());
        QCOMPARE(h.model().record(contextMissing.id)->ocrMeetingContext, MeetingDateContext{});
        QCOMPARE(h.model().record(neverRead.id), neverRead);
    }

    // Recommendations need text, an OCR hash that matches the content, a meeting context and a
    // dictionary. Dropping any one of these yields none.
    void recommendationsNeedCurrentTextAndADictionary()
    {
        ModelHarness h;
        ActivityRecord record = stored(QStringLiteral("/tmp/a.png"), QStringLiteral("h"));
        record.ocrText = meetingText;
        record.ocrContentHash = QStringLiteral("h");
        QVERIFY(h.store().save({record}));
        h.build();
        QVERIFY(!h.model().recommendations(record)); // no meeting context yet
        record.ocrMeetingContext = MeetingDateContext{};
        QVERIFY(h.model().recommendations(record));
        record.contentHash = QStringLiteral("lain");
        QVERIFY(!h.model().recommendations(record)); // text of an older picture

        // Judging by the assertions, building with std::nullopt leaves the model without a
        // dictionary, so even matching text gives nothing and dictionary search is empty.
        h.build(std::nullopt);
        record.contentHash = QStringLiteral("h");
        QVERIFY(!h.model().recommendations(record));
        QVERIFY(h.model().searchDictionary(QStringLiteral("rapat")).isEmpty());
    }

    // A calendar event that overlaps the capture time should add at least one calendar-sourced
    // candidate.
    void calendarEventsJoinTheCandidates()
    {
        ModelHarness h;
        // One event on 9 March 2026 from 10:00 to 11:00. The screenshot at 10:15:30 falls inside
        // it.
        h.grantCalendar("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Lumio//Uji//ID\r\nBEGIN:VEVENT\r\n"
                        "UID:sinkronisasi\r\nDTSTAMP:20260301T000000Z\r\nDTSTART:20260309T100000\r\n"
                        "DTEND:20260309T110000\r\nSUMMARY:Sinkronisasi Kampanye Digital\r\nEND:VEVENT\r\n"
                        "END:VCALENDAR\r\n");
        ActivityRecord record = stored(QStringLiteral("/tmp/Screenshot 2026-03-09 at 10.15.30.png"), QStringLiteral("h"));
        record.activityDate = Moment::fromDateTime(QDateTime(QDate(2026, 3, 9), QTime(10, 15, 30)));
        record.ocrText = meetingText;
        record.ocrContentHash = QStringLiteral("h");
        record.ocrMeetingContext = MeetingDateContext{};
        QVERIFY(h.store().save({record}));
        h.build();
        AppModel &model = h.model();
        // The loaded period must cover March 2026 for the event to be read. The reload finishes
        // asynchronously, so the test waits for reloadFinished.
        model.calendar().setLoadedPeriod(ReportPeriod(2026, 3));
        QSignalSpy loaded(&model.calendar(), &CalendarService::reloadFinished);
        model.calendar().reloadIfNeeded(); // read on a worker
        QVERIFY(loaded.wait(Test::scaled(30000)));
        QVERIFY(model.calendar().hasAccess());

        // Both activityDate and the file name give 10:15:30 here, inside the event's hour.
        QCOMPARE(model.captureTime(record), QDateTime(QDate(2026, 3, 9), QTime(10, 15, 30)));
        const auto result = model.recommendations(record);
        QVERIFY(result);
        QVERIFY(result->candidates.size() <= AppModel::candidateLimit);
        // On failure, the message lists the candidate titles joined with '|'.
        QVERIFY2(std::any_of(result->candidates.cbegin(), result->candidates.cend(),
                             [](const ActivityRecommendation &c) { return c.source == RecommendationSource::calendar; }),
                 qPrintable(titles(result->candidates).join(u'|')));
    }

    // An invalid QDateTime in the expected column means the name yields no time.
    void captureTimeFromTheName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QDateTime>("expected"); // invalid: none
        QTest::newRow("at noon") << QStringLiteral("Screenshot 2026-03-09 at 12.00.00.png")
                                 << QDateTime(QDate(2026, 3, 9), QTime(12, 0));
        QTest::newRow("compact noon") << QStringLiteral("IMG_20260309_120000.png")
                                      << QDateTime(QDate(2026, 3, 9), QTime(12, 0));
        // "12.00.00 PM" must stay at noon rather than be shifted by twelve hours.
        QTest::newRow("noon as 12.00.00 PM") << QStringLiteral("Screenshot 2026-03-09 at 12.00.00 PM.png")
                                             << QDateTime(QDate(2026, 3, 9), QTime(12, 0));
        QTest::newRow("morning") << QStringLiteral("Screenshot 2026-03-09 at 10.15.30.png")
                                 << QDateTime(QDate(2026, 3, 9), QTime(10, 15, 30));
        // A date with no time of day gives no capture time at all.
        QTest::newRow("date alone") << QStringLiteral("Screenshot 2026-03-09.png") << QDateTime();
    }
    void captureTimeFromTheName()
    {
        QFETCH(QString, name);
        QFETCH(QDateTime, expected);
        ModelHarness h;
        h.build();
        // The file does not exist, so nothing but the name can give a time.
        const ActivityRecord record = stored(QStringLiteral("/tmp/tidak-ada/") + name, QStringLiteral("h"));
        // value_or turns "no time" into an invalid QDateTime so it can be compared with the data
        // row.
        QCOMPARE(h.model().captureTime(record).value_or(QDateTime()), expected);
    }

    // Used titles are gathered per month from renamed records only, and compared by TitleKey.
    void titlesUsedInTheMonth()
    {
        ModelHarness h;
        const ActivityRecord first = named(QStringLiteral("Rapat Tim"));
        // Differs from the first title only in case and spacing. The single-key result below shows
        // both reduce to the same TitleKey.
        ActivityRecord second = named(QStringLiteral("rapat  tim"));
        ActivityRecord otherMonth = named(QStringLiteral("Menyusun Laporan"));
        otherMonth.periodKey = QStringLiteral("2026-02");
        ActivityRecord notRenamed = named(QStringLiteral("Menyusun Laporan"));
        notRenamed.renameStatus = RenameStatus::original;
        ActivityRecord noMonth = named(QStringLiteral("Menyusun Laporan"));
        noMonth.periodKey.reset();
        QVERIFY(h.store().save({first, second, otherMonth, notRenamed, noMonth}));
        h.build();
        AppModel &model = h.model();

        const QString key = TitleKey::of(QStringLiteral("Rapat Tim"));
        // Only "Rapat Tim" counts in March. Each "Menyusun Laporan" copy is in another month, not
        // renamed, or has no month.
        QCOMPARE(model.usedTitles(first), QSet<QString>{key});
        // A record that is not renamed still gets the used titles of its own month.
        QCOMPARE(model.usedTitles(notRenamed), QSet<QString>{key});
        QVERIFY(model.usedTitles(noMonth).isEmpty());

        // A taken title becomes a variant, marked in its id.
        const auto unique = AppModel::uniqueCandidates(
            {candidate(QStringLiteral("a"), QStringLiteral("Rapat Tim")), candidate(QStringLiteral("b"), QStringLiteral("Menyusun Laporan")),
             candidate(QStringLiteral("c"), QStringLiteral("Menyusun Laporan"))},
            model.usedTitles(notRenamed));
        QCOMPARE(unique.size(), 3);
        QCOMPARE(unique.at(0).id, QStringLiteral("a#variasi"));
        QVERIFY(TitleKey::of(unique.at(0).title) != key);
        QCOMPARE(unique.at(1).id, QStringLiteral("b"));
        QCOMPARE(unique.at(1).title, QStringLiteral("Menyusun Laporan"));
        QCOMPARE(unique.at(2).id, QStringLiteral("c#variasi"));
        QVERIFY(unique.at(2).title != QStringLiteral("Menyusun Laporan"));
    }

    // The fake holds each read until answered, with three lanes, so three of the four records are
    // in flight at once.
    void readsSeveralAtOnceAndStoresEachAsItComes()
    {
        ModelHarness h;
        QList<ActivityRecord> records;
        for (int i = 0; i < 4; ++i)
            records.append(stored(h.writeShot(h.monthFolder(), QStringLiteral("s%1.png").arg(i), i),
                                  QStringLiteral("h%1").arg(i)));
        QVERIFY(h.store().save(records));
        h.recognizer().hold = true;
        h.recognizer().lanes = 3;
        h.build();
        AppModel &model = h.model();
        QSignalSpy drained(&model, &AppModel::ocrQueueDrained);
        model.scheduleOCR({records[0].id, records[1].id, records[2].id, records[3].id});
        // The fourth record waits in the queue until a lane frees up.
        QTRY_COMPARE(h.recognizer().heldCount(), 3);
        QCOMPARE(model.ocrInProgress().size(), 3);

        // The second answer is stored at once; the fourth record takes its lane.
        QVERIFY(h.recognizer().answer(QStringLiteral("s1.png")));
        QTRY_COMPARE(model.record(records[1].id)->ocrText, QStringLiteral("Teks s1.png"));
        // Results are stored as each answer arrives, not in queue order, so record 0 is still
        // unread.
        QVERIFY(!model.record(records[0].id)->ocrText);
        QTRY_COMPARE(h.recognizer().heldCount(), 3);
        for (const QString &name : {QStringLiteral("s3.png"), QStringLiteral("s0.png"), QStringLiteral("s2.png")})
            QVERIFY(h.recognizer().answer(name));
        QTRY_VERIFY(h.isIdle());
        // The drain signal fires once, only after all four reads have finished.
        QCOMPARE(drained.count(), 1);
        for (int i = 0; i < 4; ++i) {
            const ActivityRecord read = *model.record(records[i].id);
            QCOMPARE(read.ocrText, QStringLiteral("Teks s%1.png").arg(i));
            QCOMPARE(read.ocrContentHash, records[i].contentHash);
        }
        QCOMPARE(h.recognizer().readPaths.size(), 4);
        // One save per result: the next save is the fifth.
        QCOMPARE(model.persist(), quint64(5));
        QTRY_VERIFY(h.isIdle());
        // Store and model agree after the final save.
        QCOMPARE(h.store().load().value(), model.records());
    }

    // Scheduling a record whose read is already in flight either joins that read or queues
    // another, depending on whether the picture changed meanwhile.
    void askedAgainWhileBeingRead_data()
    {
        QTest::addColumn<bool>("contentChanges");
        QTest::addColumn<int>("reads");
        QTest::newRow("same picture: the read under way serves") << false << 1;
        QTest::newRow("picture changed meanwhile: read again") << true << 2;
    }
    void askedAgainWhileBeingRead()
    {
        QFETCH(bool, contentChanges);
        QFETCH(int, reads);
        ModelHarness h;
        const ActivityRecord record = stored(h.writeShot(h.monthFolder(), QStringLiteral("a.png"), 1), QStringLiteral("h1"));
        QVERIFY(h.store().save({record}));
        h.recognizer().hold = true;
        h.recognizer().lanes = 2;
        h.build();
        AppModel &model = h.model();
        model.scheduleOCR({record.id});
        QTRY_COMPARE(h.recognizer().heldCount(), 1);
        // Changing the content hash makes the running read stale, so the later request must lead
        // to a fresh read.
        if (contentChanges)
            model.update(record.id, [](ActivityRecord &r) { r.contentHash = QStringLiteral("h2"); });
        model.scheduleOCR({record.id});
        QCOMPARE(h.recognizer().heldCount(), 1); // never two reads of one record at once
        QVERIFY(h.recognizer().answer(QStringLiteral("a.png")));
        if (contentChanges) {
            // The stale result is dropped and the second read is now held.
            QTRY_COMPARE(h.recognizer().heldCount(), 1);
            QVERIFY(h.recognizer().answer(QStringLiteral("a.png")));
        }
        QTRY_VERIFY(h.isIdle());
        QCOMPARE(h.recognizer().readPaths.size(), reads);
        // Either way, the stored text ends up matching the current content hash.
        QCOMPARE(model.record(record.id)->ocrContentHash, model.record(record.id)->contentHash);
    }

    // Quitting must cancel reads in flight, skip queued ones, and still write pending edits to the
    // store.
    void quittingCancelsTheReadsAndWritesTheLastSave()
    {
        ModelHarness h;
        const ActivityRecord reading = stored(h.writeShot(h.monthFolder(), QStringLiteral("a.png"), 1), QStringLiteral("h1"));
        const ActivityRecord waiting = stored(h.writeShot(h.monthFolder(), QStringLiteral("b.png"), 2), QStringLiteral("h2"));
        QVERIFY(h.store().save({reading, waiting}));
        h.recognizer().hold = true;
        h.build();
        AppModel &model = h.model();
        model.scheduleOCR({reading.id, waiting.id});
        // No lanes are set, and only one read is held for two records, so the waiting record stays
        // queued.
        QTRY_COMPARE(h.recognizer().heldCount(), 1);
        // An edit that is not saved yet, which prepareToQuit must flush.
        model.update(waiting.id, [](ActivityRecord &r) { r.activityTitle = QStringLiteral("Rapat Tim"); });

        // By the time this returns, the recognizer was cancelled once, nothing is held, and the
        // save has completed.
        model.prepareToQuit();
        QCOMPARE(h.recognizer().cancelCalls, 1);
        QCOMPARE(h.recognizer().heldCount(), 0);
        QVERIFY(model.isSaveIdle());
        QCOMPARE(h.store().load().value(), model.records());
        QCOMPARE(h.store().load().value().size(), 2);

        // The cancelled read stores nothing, the waiting record is not read,
        // and nothing new starts.
        model.scheduleOCR({waiting.id});
        QTRY_VERIFY(!model.isRecognizing());
        QCOMPARE(h.recognizer().readPaths.size(), 1);
        QVERIFY(!model.record(reading.id)->ocrText);
        QVERIFY(!model.record(reading.id)->ocrContentHash);
        QCOMPARE(model.record(waiting.id)->activityTitle, QStringLiteral("Rapat Tim"));
        QVERIFY(model.isSaveIdle());
    }

    // Each row applies changes 0 to step in turn, so later rows build on the earlier ones.
    void titleIndexFollowsUpdates_data()
    {
        QTest::addColumn<int>("step");
        QTest::newRow("renamed to a title another record bears") << 0;
        QTest::newRow("title changed to a fresh one") << 1;
        QTest::newRow("back to not renamed") << 2;
        QTest::newRow("moved to another period") << 3;
        QTest::newRow("activity date set (list re-sorted)") << 4;
        QTest::newRow("period key dropped: month from the date") << 5;
    }
    void titleIndexFollowsUpdates()
    {
        QFETCH(int, step);
        ModelHarness h;
        const ActivityRecord first = named(QStringLiteral("Rapat Tim"));
        const ActivityRecord second = named(QStringLiteral("Menyusun Laporan"));
        // Shares first's title but is created a day later, so the two sort apart.
        ActivityRecord third = named(QStringLiteral("Rapat Tim"));
        third.createdAt = Moment::fromDateTime(QDateTime(QDate(2026, 3, 3), QTime(9, 0)));
        QVERIFY(h.store().save({first, second, third}));
        h.build();
        AppModel &model = h.model();
        (void)model.usedTitles(first); // the index is built

        // Applied to second in order. Each change touches a different input of the title index:
        // title, rename status, period, sort date, and month derived from the date.
        const std::function<void(ActivityRecord &)> changes[] = {
            [](ActivityRecord &r) { r.activityTitle = QStringLiteral("RAPAT  tim"); },
            [](ActivityRecord &r) { r.activityTitle = QStringLiteral("Evaluasi Program"); },
            [](ActivityRecord &r) { r.renameStatus = RenameStatus::original; },
            [](ActivityRecord &r) { r.periodKey = QStringLiteral("2026-02"); },
            [](ActivityRecord &r) { r.activityDate = Moment::fromDateTime(QDateTime(QDate(2026, 3, 1), QTime(8, 0))); },
            [](ActivityRecord &r) { r.periodKey.reset(); },
        };
        for (int i = 0; i <= step; ++i)
            model.update(second.id, changes[i]);

        // What the kept index answers equals what an index built afresh does.
        const auto answers = [&] {
            QList<QStringList> all;
            for (const ActivityRecord &record : model.records()) {
                QStringList used(model.usedTitles(record).cbegin(), model.usedTitles(record).cend());
                used.sort();
                const auto other = model.recordUsingTitle(QStringLiteral("Rapat Tim"), record);
                used.append(other ? other->id.toString() : QString());
                all.append(used);
            }
            return all;
        };
        const QList<QStringList> kept = answers();
        model.sortRecords(); // drops every derived list
        // The updated index must give the same answers as one rebuilt from scratch.
        QCOMPARE(kept, answers());
    }

    // Runs the real recognizer on rendered black-on-white text to check the whole path without the
    // fake.
    void realRecognizerReadsARenderedScreenshot()
    {
        VisionTextRecognizer recognizer;
        ModelHarness h;
        h.useRecognizer(&recognizer);
        h.build();
        QImage image(1200, 500, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            QFont font(QStringLiteral("DejaVu Sans"));
            font.setPixelSize(44);
            painter.setFont(font);
            painter.setPen(Qt::black);
            // Large 44-pixel text in plain rows, so recognition does not hinge on small glyphs.
            painter.drawText(60, 150, QStringLiteral("Rapat Koordinasi Humas"));
            painter.drawText(60, 300, QStringLiteral("Google Meet"));
        }
        const QString path = QDir(h.sources()).filePath(QStringLiteral("layar.png"));
        QVERIFY(image.save(path, "PNG"));
        h.model().importItems({path});
        // The real recognizer gets a 60-second wait instead of the default.
        QTRY_VERIFY_WITH_TIMEOUT(h.isIdle(), 60000);
        const ActivityRecord record = h.model().records().at(0);
        // A case-insensitive match allows for casing differences in the recognized text. On
        // failure, the whole text is printed.
        QVERIFY2(record.ocrText->contains(QStringLiteral("Koordinasi"), Qt::CaseInsensitive), qPrintable(*record.ocrText));
        QCOMPARE(record.ocrMeetingContext->app, std::optional(MeetingApp::googleMeet));
        QVERIFY(!record.recommendationCandidates.isEmpty());
    }
};

LUMIO_TEST_MAIN(TestAppModelRecognition)

} // namespace AppModelRecognitionTests
#include "TestAppModelRecognition.moc"
