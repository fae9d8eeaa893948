#include <QDir>
#include <QFont>
#include <QPainter>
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

using namespace Lumio;
using namespace Lumio::Test;

namespace {

const QString meetingText = QStringLiteral("Google Meet\nRapat koordinasi publikasi humas\nPresent now\nLeave call");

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

ActivityRecord named(const QString &title)
{
    ActivityRecord record = stored(QStringLiteral("/tmp/") + title + QStringLiteral(".png"), title);
    record.activityTitle = title;
    record.renameStatus = RenameStatus::renamed;
    return record;
}

ActivityRecommendation candidate(const QString &id, const QString &title)
{
    ActivityRecommendation recommendation;
    recommendation.id = id;
    recommendation.title = title;
    return recommendation;
}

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
    void queueStoresTextContextAndCandidates()
    {
        ModelHarness h;
        h.build();
        AppModel &model = h.model();
        QVERIFY(model.engine());
        const QString path = h.writeShot(h.sources(), QStringLiteral("rapat.png"), 1);
        h.recognizer().texts.insert(QStringLiteral("rapat.png"), meetingText);
        model.importItems({path});
        QTRY_VERIFY(h.isIdle());

        const ActivityRecord record = model.records().at(0);
        QCOMPARE(record.ocrText, meetingText);
        QCOMPARE(record.ocrContentHash, record.contentHash);
        QVERIFY(record.ocrMeetingContext);
        QCOMPARE(record.ocrMeetingContext->app, std::optional(MeetingApp::googleMeet));
        QVERIFY(!record.recommendationCandidates.isEmpty());
        QVERIFY(record.recommendationCandidates.size() <= AppModel::candidateLimit);
        const auto result = model.recommendations(record);
        QVERIFY(result);
        QCOMPARE(QStringList(titles(result->candidates)), record.recommendationCandidates);
        QCOMPARE(h.recognizer().readPaths, QStringList{path});
        QCOMPARE(h.store().load().value(), model.records());
    }

    void eachRecordIsReadOncePerContent()
    {
        ModelHarness h;
        const QString path = h.writeShot(h.monthFolder(), QStringLiteral("x.png"), 1);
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
        model.scheduleOCR({old.id, old.id});
        model.scheduleOCR({old.id});
        QTRY_VERIFY(h.isIdle());
        QCOMPARE(h.recognizer().readPaths, QStringList{path});
        QCOMPARE(model.record(old.id)->ocrText, QStringLiteral("Teks x.png"));
        QCOMPARE(model.record(old.id)->ocrContentHash, QStringLiteral("baru"));

        model.scheduleOCR({old.id}); // current now: not read again
        QTRY_VERIFY(h.isIdle());
        QCOMPARE(h.recognizer().readPaths.size(), 1);
    }

    void unreadableEverywhereStoresEmptyText()
    {
        ModelHarness h;
        h.build();
        const QString source = QDir(h.sources()).filePath(QStringLiteral("gelap.png"));
        QVERIFY(noiseImage(900, 700, 9).save(source, "PNG"));
        h.recognizer().failing = {QStringLiteral("gelap.png"), QStringLiteral("gelap.jpg")};
        h.model().importItems({source});
        QTRY_VERIFY(h.isIdle());
        const ActivityRecord record = h.model().records().at(0);
        QCOMPARE(h.recognizer().readPaths.size(), 2); // the source, then the copy
        QCOMPARE(record.ocrText, std::optional<QString>(QStringLiteral("")));
        QCOMPARE(record.ocrContentHash, record.contentHash);
        QCOMPARE(record.ocrMeetingContext, MeetingDateContext{});

        // The next start does not queue it again.
        h.build();
        h.model().start();
        QTRY_VERIFY(h.isIdle());
        QCOMPARE(h.recognizer().readPaths.size(), 2);
    }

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

        h.build(std::nullopt);
        record.contentHash = QStringLiteral("h");
        QVERIFY(!h.model().recommendations(record));
        QVERIFY(h.model().searchDictionary(QStringLiteral("rapat")).isEmpty());
    }

    void calendarEventsJoinTheCandidates()
    {
        ModelHarness h;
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
        model.calendar().setLoadedPeriod(ReportPeriod(2026, 3));
        model.calendar().reloadIfNeeded();
        QVERIFY(model.calendar().hasAccess());

        QCOMPARE(model.captureTime(record), QDateTime(QDate(2026, 3, 9), QTime(10, 15, 30)));
        const auto result = model.recommendations(record);
        QVERIFY(result);
        QVERIFY(result->candidates.size() <= AppModel::candidateLimit);
        QVERIFY2(std::any_of(result->candidates.cbegin(), result->candidates.cend(),
                             [](const ActivityRecommendation &c) { return c.source == RecommendationSource::calendar; }),
                 qPrintable(titles(result->candidates).join(u'|')));
    }

    void captureTimeFromTheName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QDateTime>("expected"); // invalid: none
        QTest::newRow("at noon") << QStringLiteral("Screenshot 2026-03-09 at 12.00.00.png")
                                 << QDateTime(QDate(2026, 3, 9), QTime(12, 0));
        QTest::newRow("compact noon") << QStringLiteral("IMG_20260309_120000.png")
                                      << QDateTime(QDate(2026, 3, 9), QTime(12, 0));
        QTest::newRow("noon as 12.00.00 PM") << QStringLiteral("Screenshot 2026-03-09 at 12.00.00 PM.png")
                                             << QDateTime(QDate(2026, 3, 9), QTime(12, 0));
        QTest::newRow("morning") << QStringLiteral("Screenshot 2026-03-09 at 10.15.30.png")
                                 << QDateTime(QDate(2026, 3, 9), QTime(10, 15, 30));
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
        QCOMPARE(h.model().captureTime(record).value_or(QDateTime()), expected);
    }

    void titlesUsedInTheMonth()
    {
        ModelHarness h;
        const ActivityRecord first = named(QStringLiteral("Rapat Tim"));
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
        QCOMPARE(model.usedTitles(first), QSet<QString>{key});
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
            painter.drawText(60, 150, QStringLiteral("Rapat Koordinasi Humas"));
            painter.drawText(60, 300, QStringLiteral("Google Meet"));
        }
        const QString path = QDir(h.sources()).filePath(QStringLiteral("layar.png"));
        QVERIFY(image.save(path, "PNG"));
        h.model().importItems({path});
        QTRY_VERIFY_WITH_TIMEOUT(h.isIdle(), 60000);
        const ActivityRecord record = h.model().records().at(0);
        QVERIFY2(record.ocrText->contains(QStringLiteral("Koordinasi"), Qt::CaseInsensitive), qPrintable(*record.ocrText));
        QCOMPARE(record.ocrMeetingContext->app, std::optional(MeetingApp::googleMeet));
        QVERIFY(!record.recommendationCandidates.isEmpty());
    }
};

QTEST_MAIN(TestAppModelRecognition)
#include "TestAppModelRecognition.moc"
