/*
 * Tests the app model's renaming, its learning and suggesting of names, its content warnings, its
 * rename drafts, trash and list removal, and its diagnostics export. Each test builds its own
 * ModelHarness, writes shots into month folders, builds the model and drives it through its public
 * calls. Several tests build the harness a second time so a new model reads back what the first
 * one stored. Before such a rebuild, or before loading the store, a test waits with QTRY_VERIFY
 * until the harness reports idle. The two helpers below either place shots in a shown month or
 * read the learned-patterns file directly from disk.
 */
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <QCoro/QCoroTask>

#include "Core/AppModel.h"
#include "Core/IntakeSteps.h"
#include "LocalLog/TaskCatalogStore.h"
#include "Core/AppSettings.h"
#include "Core/ModelHarness.h"
#include "LocalLog/ArchiveCheck.h"
#include "Persistence/ActivityStore.h"
#include "Platform/AppEnvironment.h"
#include "Recommendation/RecommendationEngine.h"
#include "Support/AwaitTask.h"
#include "Support/TestFiles.h"
#include "Support/TestMain.h"

using namespace Lumio;
using namespace Lumio::Test;

namespace AppModelRenamingTests {

namespace {

// Month folder shots of the shown period, read in as records.
QList<QUuid> shotsInMonth(ModelHarness &h, const QStringList &names, int month = 3)
{
    // The shots are written before any period change, so the rescan finds them. The period is
    // selected only when it is not already the asked month. The tests take the returned ids in the
    // order of the names given: ids.at(0) is the first name's record.
    h.writeShots(h.monthFolder(month), names);
    AppModel &model = h.model();
    if (model.period().month() != month)
        model.selectPeriod(ReportPeriod(2026, month));
    return h.rescanFor(names);
}

// The year is fixed at 2026 to match the periods the tests select. No time zone is given, so the
// value is in local time.
QDateTime noon(int month, int day)
{
    return QDateTime(QDate(2026, month, day), QTime(12, 0));
}

// The learned patterns on disk by title: their use counts.
QHash<QString, int> learnedOnDisk(const ModelHarness &h)
{
    // A missing or unreadable file gives an empty hash. The quitting test relies on that empty
    // hash to show that nothing has been written yet.
    QHash<QString, int> counts;
    QFile file(QDir(h.dataDir()).filePath(QStringLiteral("learned-patterns.json")));
    if (!file.open(QIODevice::ReadOnly))
        return counts;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    // Both a bare array and an object holding a "patterns" array are accepted. Any other shape
    // reads as an empty list. If two entries share a title, the later one's count replaces the
    // earlier.
    const QJsonArray patterns = doc.isArray() ? doc.array() : doc.object().value(QStringLiteral("patterns")).toArray();
    for (const QJsonValue &pattern : patterns)
        counts.insert(pattern[QStringLiteral("title")].toString(), pattern[QStringLiteral("useCount")].toInt());
    return counts;
}

// A desktop trash that refuses every file.
class RefusingTrash final : public FileOps
{
public:
    // Every call fails with PermissionDenied. The refusal test expects this exact message to reach
    // the model's alert unchanged.
    Result<QString> moveToTrash(const QString &) override
    {
        return Error{ErrorCode::PermissionDenied, QStringLiteral("Trash tidak dapat dipakai."), {}};
    }
};

} // namespace

// Each private slot is a separate QTest case. Each one makes a fresh harness, so no state carries
// over from one case to the next.
class TestAppModelRenaming : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A date the record file cannot hold never enters a record: saved, it
    // would make the next start refuse every record. The edge itself does,
    // and reads back.
    void datesBeyondTheRecordFileAreRefused()
    {
        ModelHarness h;
        h.build();
        AppModel &model = h.model();
        const QList<QUuid> ids = shotsInMonth(h, {QStringLiteral("a.png")});
        QCOMPARE(ids.size(), 1);
        const QUuid a = ids.first();
        const auto before = model.record(a)->activityDate;
        const auto sourceBefore = model.record(a)->dateSource;
        // A year of 10000 is refused. An alert with a fixed title is raised, and both the record's
        // date and its date source stay as they were.
        model.confirmDate(a, QDateTime(QDate(10000, 1, 1), QTime(0, 0), QTimeZone::utc()));
        QVERIFY(model.alert());
        QCOMPARE(model.alert()->title, QStringLiteral("Tanggal tidak dapat dipakai"));
        QCOMPARE(model.record(a)->activityDate, before);
        QCOMPARE(model.record(a)->dateSource, sourceBefore);
        // The alert is cleared so the next check sees only what the next call raises.
        model.setAlert(std::nullopt);

        // The last second of year 9999 is the largest date accepted here, and it must also survive
        // a restart.
        const QDateTime last(QDate(9999, 12, 31), QTime(23, 59, 59), QTimeZone::utc());
        model.confirmDate(a, last);
        QVERIFY(!model.alert());
        // The wait lets the record reach disk first. The rebuild then reads it back: no alert at
        // start, and the exact date returned.
        QTRY_VERIFY(h.isIdle());
        h.build();
        QVERIFY2(!h.model().alert(), qPrintable(h.model().alert() ? h.model().alert()->message : QString()));
        QCOMPARE(h.model().record(a)->activityDate->toDateTime(), last);

        // A file dated beyond them (year 30000 by its clock) gets no date.
        ScreenshotImporter::Analysis analysis;
        // The analysis holds a date taken from file creation, far past the edge. The record is
        // built directly through IntakeSteps, without the model.
        analysis.dates = {QDateTime(QDate(30000, 1, 1), QTime(9, 0), QTimeZone::utc()), DateSource::fileCreation, true};
        const ActivityRecord fresh = IntakeSteps::newRecord(h.sources() + QStringLiteral("/b.png"), analysis,
                                                            ReportPeriod(2026, 3), Moment::fromDateTime(noon(3, 20)));
        // Rather than being clamped, the date is dropped entirely and the record is flagged, so
        // the user is asked for one.
        QCOMPARE(fresh.activityDate, std::nullopt);
        QCOMPARE(fresh.dateSource, std::nullopt);
        QVERIFY(fresh.dateNeedsConfirmation);
    }

    // The refusals are checked in a fixed order. An unknown id is checked first. A title of only
    // dots and spaces comes next and wins even though the date is still unconfirmed. Only then is
    // the missing date refused.
    void renamesOnDiskWithRefusalsInOrder()
    {
        ModelHarness h;
        h.build();
        AppModel &model = h.model();
        const QList<QUuid> ids = shotsInMonth(h, {QStringLiteral("a.png"), QStringLiteral("b.png")});
        QCOMPARE(ids.size(), 2);
        const QUuid a = ids.at(0), b = ids.at(1);

        // The lambda yields nullopt on success and the error kind on failure, so each refusal can
        // be compared directly.
        const auto refused = [&](const QUuid &id, const QString &title) {
            const auto result = model.rename(id, title, std::nullopt, std::nullopt);
            return result ? std::optional<RenameError::Kind>() : std::optional(result.error().kind);
        };
        QCOMPARE(refused(QUuid::createUuid(), QStringLiteral("Rapat")), RenameError::Kind::sourceMissing);
        // A success maps to failed here, so it can never pass as emptyTitle.
        QCOMPARE(refused(a, QStringLiteral(" .  . ")).value_or(RenameError::Kind::failed), RenameError::Kind::emptyTitle);
        // The date still waits for confirmation.
        QVERIFY(model.record(a)->dateNeedsConfirmation);
        QCOMPARE(refused(a, QStringLiteral("Rapat Anggaran")), RenameError::Kind::dateRequired);
        // Both records get day 10, so both plan names under the same "03-10_" prefix in the March
        // folder.
        model.confirmDate(a, noon(3, 10));
        model.confirmDate(b, noon(3, 10));
        QCOMPARE(model.record(a)->dateSource, DateSource::manual);

        ActivityRecommendation chosen;
        chosen.title = QStringLiteral("Rapat Anggaran");
        chosen.activityCategory = QStringLiteral("Rapat");
        // The typed title has a double space, yet the file becomes "03-10_Rapat Anggaran.png": the
        // spaces collapse and the day prefix comes from the confirmed date. The category comes
        // from the chosen recommendation.
        const auto renamed = model.rename(a, QStringLiteral("Rapat  Anggaran"), QStringLiteral("Proyek A"), chosen);
        QVERIFY(renamed);
        const QString named = h.monthFolder() + QStringLiteral("/03-10_Rapat Anggaran.png");
        QCOMPARE(renamed->toLocalFile(), named);
        QVERIFY(QFileInfo::exists(named));
        QVERIFY(!QFileInfo::exists(h.monthFolder() + QStringLiteral("/a.png")));
        ActivityRecord first = *model.record(a);
        QCOMPARE(first.currentFilename, QStringLiteral("03-10_Rapat Anggaran.png"));
        QCOMPARE(first.activityTitle, QStringLiteral("Rapat Anggaran"));
        QCOMPARE(first.projectCategory, QStringLiteral("Proyek A"));
        QCOMPARE(first.activityCategory, QStringLiteral("Rapat"));
        QCOMPARE(first.selectedRecommendation, QStringLiteral("Rapat Anggaran"));
        QCOMPARE(first.renameStatus, RenameStatus::renamed);
        // The first rename writes the title to the learned file with a use count of 1.
        QCOMPARE(learnedOnDisk(h).value(QStringLiteral("Rapat Anggaran")), 1);

        // The same title in the month, whatever its case, accents or spacing.
        for (const QString &title : {QStringLiteral("rapat anggaran"), QStringLiteral("Rapat  Anggarán"),
                                     QStringLiteral("RAPAT ANGGARAN ")}) {
            // Each variant is refused with duplicateTitle, and the error carries the clashing
            // file's current name. The unchanged b.png below shows that nothing moved.
            const auto result = model.rename(b, title, std::nullopt, std::nullopt);
            QVERIFY2(!result, qPrintable(title));
            QCOMPARE(result.error(), (RenameError{RenameError::Kind::duplicateTitle, first.currentFilename}));
        }
        QVERIFY(QFileInfo::exists(h.monthFolder() + QStringLiteral("/b.png")));
        // The warning, asked before any rename, gives the same clash and also offers a suggestion.
        const auto warning = model.duplicateNameWarning(*model.record(b), QStringLiteral("rapat anggaran"));
        QVERIFY(warning);
        QCOMPARE(warning->as<ScreenshotContentWarning::DuplicateName>()->otherFilename, first.currentFilename);
        QVERIFY(warning->as<ScreenshotContentWarning::DuplicateName>()->suggestion);
        // The record's own title never counts against it.
        QVERIFY(!model.duplicateNameWarning(first));

        // A foreign file holds the planned name: the rename takes a numbered one.
        QVERIFY(writeFile(h.monthFolder() + QStringLiteral("/03-10_Kunjungan.png"), "x"));
        // The foreign file is not a record, yet it still takes the name. The plan adds " (2)", and
        // the real rename lands on exactly that URL while the foreign file's contents stay "x".
        const auto planned = model.plannedRenameURL(*model.record(b), QStringLiteral("Kunjungan"));
        QCOMPARE(planned->fileName(), QStringLiteral("03-10_Kunjungan (2).png"));
        const auto numbered = model.rename(b, QStringLiteral("Kunjungan"), std::nullopt, std::nullopt);
        QVERIFY(numbered);
        QCOMPARE(*numbered, *planned);
        QCOMPARE(readFile(h.monthFolder() + QStringLiteral("/03-10_Kunjungan.png")), QByteArray("x"));
        // With no recommendation passed, the record keeps none.
        QCOMPARE(model.record(b)->selectedRecommendation, std::nullopt);

        // Renaming to the name it has reinforces the learned pattern.
        const auto again = model.rename(a, QStringLiteral("Rapat Anggaran"), QStringLiteral("Proyek A"), std::nullopt);
        QVERIFY(again);
        QCOMPARE(again->toLocalFile(), named);
        QCOMPARE(model.record(a)->activityCategory, QStringLiteral("Rapat")); // typed: category kept
        // The same title a second time raises the count to 2. The numbered rename was learned
        // under "Kunjungan", without the " (2)".
        QCOMPARE(learnedOnDisk(h).value(QStringLiteral("Rapat Anggaran")), 2);
        QCOMPARE(learnedOnDisk(h).value(QStringLiteral("Kunjungan")), 1);

        // The title index follows the records into the store.
        QTRY_VERIFY(h.isIdle());
        // Both records are in the store once the harness is idle.
        QCOMPARE(h.store().load()->size(), 2);
    }

    void learnsFromExistingNamesOnce()
    {
        ModelHarness h;
        h.build();
        const QList<QUuid> ids = shotsInMonth(h, {QStringLiteral("a.png"), QStringLiteral("b.png")});
        QCOMPARE(ids.size(), 2);
        AppModel &model = h.model();
        // This waits until recognition is over and the last record has its meeting context, before
        // any date is confirmed.
        QTRY_VERIFY(!model.isRecognizing() && model.record(ids.at(1))->ocrMeetingContext);
        for (const QUuid &id : ids)
            model.confirmDate(id, noon(3, 11));
        QVERIFY(model.rename(ids.at(0), QStringLiteral("Rapat Tim"), std::nullopt, std::nullopt));
        QVERIFY(model.rename(ids.at(1), QStringLiteral("Kunjungan Lapangan"), std::nullopt, std::nullopt));
        QTRY_VERIFY(h.isIdle());

        // A fresh start without learned names learns both from the records.
        QVERIFY(QFile::remove(QDir(h.dataDir()).filePath(QStringLiteral("learned-patterns.json"))));
        h.build();
        QVERIFY(h.model().learnedPatterns().isEmpty());
        // The first call learns the two titles and writes them. The second call finds them already
        // known and returns 0.
        QCOMPARE(h.model().learnFromExistingNames(), 2);
        QCOMPARE(learnedOnDisk(h).size(), 2);
        QCOMPARE(h.model().learnFromExistingNames(), 0);
    }

    // The learned names' index is built on a worker when they load: the
    // first recommendation, asked for before it is handed back, reads the
    // names one by one and answers as an engine of its own over the same
    // names, and so do the recommendations after it. A model dropped while
    // its index is being built goes quietly.
    void learnedNamesAnswerAlikeBeforeTheirIndexIsBuilt()
    {
        // Each of the 400 patterns gets four keywords at vocabulary index (i*7 + k*3) % 10 and a
        // use count of 1 + i % 9. For i = 3 that is "Pola 3 mitra" with laporan, survei, rekap and
        // anggaran, and a count of 4.
        ModelHarness h;
        static const char *const vocabulary[] = {"anggaran", "laporan", "kinerja", "mitra",  "survei",
                                                 "notula",   "sprint",  "rekap",   "daerah", "evaluasi"};
        QList<LearnedPattern> patterns;
        for (int i = 0; i < 400; ++i) {
            LearnedPattern pattern;
            pattern.id = QUuid::createUuid();
            pattern.title = QStringLiteral("Pola %1 %2").arg(i).arg(QString::fromLatin1(vocabulary[i % 10]));
            for (int k = 0; k < 4; ++k)
                pattern.keywords.append(QString::fromLatin1(vocabulary[(i * 7 + k * 3) % 10]));
            pattern.useCount = 1 + i % 9;
            pattern.lastUsedAt = Moment{1767225600.0 + i};
            patterns.append(pattern);
        }
        // The patterns are written before the build, so the model loads them at start and begins
        // building its index.
        QDir().mkpath(h.dataDir());
        QFile file(QDir(h.dataDir()).filePath(QStringLiteral("learned-patterns.json")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(LearnedPattern::encodeList(patterns));
        file.close();

        // The text is made of vocabulary words, so many learned patterns match it.
        const QString text = QStringLiteral("Rekap laporan anggaran daerah, evaluasi kinerja mitra dan survei");
        // Each screen is a record the model does not hold, with its own content hash. The OCR hash
        // equals the content hash, so its text counts as read from this picture.
        const auto screen = [&text](int n) {
            ActivityRecord record;
            record.id = QUuid::createUuid();
            record.originalFilename = QStringLiteral("layar%1.png").arg(n);
            record.currentFilename = record.originalFilename;
            record.contentHash = QStringLiteral("isi%1").arg(n);
            record.ocrContentHash = record.contentHash;
            record.ocrText = text;
            record.ocrMeetingContext = MeetingDateContext{};
            return record;
        };
        h.build();
        AppModel &model = h.model();
        QCOMPARE(model.learnedPatterns().size(), 400);
        // This is asked right after the build, before any event is processed, so the index cannot
        // have been handed back yet.
        const auto atOnce = model.recommendations(screen(1));
        QVERIFY(atOnce);
        // A fresh engine over the same patterns, settings and candidate limit gives the expected
        // answer. The candidates must match exactly, and the first must be a learned one.
        const RecommendationResult expected =
            RecommendationEngine(*ModelHarness::shippedDictionary())
                .recommend(text, QStringLiteral("layar1.png"), model.learnedPatterns(), h.settings().profileTribes(),
                           h.settings().nameStyle(), AppModel::candidateLimit);
        QCOMPARE(atOnce->candidates, expected.candidates);
        QCOMPARE(atOnce->candidates.constFirst().source, RecommendationSource::learned);
        // Processing events lets the finished index arrive. The answer that follows must not
        // change.
        QCoreApplication::processEvents();
        QCOMPARE(model.recommendations(screen(2)), atOnce);

        // Two builds in a row drop a model whose index is still being built. After that, the
        // newest model must still answer the same.
        h.build();
        h.build();
        QCoreApplication::processEvents();
        QCOMPARE(h.model().recommendations(screen(3)), atOnce);
    }

    void learnsFromMonthFoldersWithProgress()
    {
        ModelHarness h;
        h.writeShot(h.monthFolder(2), QStringLiteral("02-03_Rapat Evaluasi.png"), 1);
        h.build();
        AppModel &model = h.model();
        QList<std::optional<LearningProgress>> seen;
        // Progress is taken at every state signal, so both the start and the end of the run are
        // seen.
        connect(&model, &AppModel::renameStateChanged, &model, [&] { seen.append(model.historyLearning()); });

        // The run returns the count learned, 1 here, and clears its progress when done.
        QCOMPARE(QCoro::waitFor(model.learnFromAllMonthFolders()), 1);
        QVERIFY(!model.historyLearning());
        QVERIFY(seen.contains(LearningProgress{0, 0}));
        QVERIFY(seen.contains(LearningProgress{1, 1}));
        QCOMPARE(model.learnedPatterns().size(), 1);
        QCOMPARE(learnedOnDisk(h).value(QStringLiteral("Rapat Evaluasi")), 1);
    }

    // The names learned from the month folders are written every 25 files;
    // quitting in between writes those learned since, and ends the run.
    void quittingWritesNamesLearnedSinceTheLastWrite()
    {
        ModelHarness h;
        h.writeShot(h.monthFolder(1), QStringLiteral("01-05_Rapat Anggaran.png"), 1);
        h.writeShot(h.monthFolder(2), QStringLiteral("02-03_Rapat Evaluasi.png"), 2);
        h.writeShot(h.monthFolder(4), QStringLiteral("04-07_Kunjungan Lapangan.png"), 3);
        h.build();
        AppModel &model = h.model();
        // Waiting for idle first means any start-up reads are finished before the recognizer
        // begins holding.
        QTRY_VERIFY(h.isIdle());
        FakeRecognizer &recognizer = h.recognizer();
        // With hold set, each read waits until the test answers it. heldCount then shows how many
        // reads are waiting.
        recognizer.hold = true;
        bool ended = false;
        auto run = [&]() -> QCoro::Task<> {
            co_await model.learnFromAllMonthFolders();
            ended = true;
        };
        // The coroutine starts at once and runs until its first wait. ended is set only after the
        // run finishes.
        QCoro::Task<> running = run();

        for (const QString &shot :
             {QStringLiteral("01-05_Rapat Anggaran.png"), QStringLiteral("02-03_Rapat Evaluasi.png")}) {
            // Only one read is held at a time, so the shots are answered one by one in the listed
            // order.
            QTRY_COMPARE(recognizer.heldCount(), 1);
            QVERIFY(recognizer.answer(shot));
        }
        // After two files are done, the third read is held. Two is fewer than 25, so nothing is on
        // disk yet.
        QTRY_VERIFY(model.historyLearning() && model.historyLearning()->done == 2);
        QTRY_COMPARE(recognizer.heldCount(), 1);
        QVERIFY(learnedOnDisk(h).isEmpty());

        // Quitting writes the two titles learned so far. The April title is never learned.
        model.prepareToQuit();
        const QHash<QString, int> written{{QStringLiteral("Rapat Anggaran"), 1}, {QStringLiteral("Rapat Evaluasi"), 1}};
        QCOMPARE(learnedOnDisk(h), written);
        // The read waiting when quitting is cancelled; nothing more is learned.
        QTRY_VERIFY(ended);
        QCOMPARE(learnedOnDisk(h), written);
        // The held read is dropped, and the run's task is able to finish.
        QCOMPARE(recognizer.heldCount(), 0);
    }

    void suggestsNamesWhileTyping()
    {
        ModelHarness h;
        h.build();
        AppModel &model = h.model();
        const QList<QUuid> ids = shotsInMonth(h, {QStringLiteral("a.png"), QStringLiteral("b.png")});
        QCOMPARE(ids.size(), 2);
        model.confirmDate(ids.at(0), noon(3, 12));
        QVERIFY(model.rename(ids.at(0), QStringLiteral("Rapat Anggaran Zeta"), std::nullopt, std::nullopt));
        const ActivityRecord own = *model.record(ids.at(0));
        const ActivityRecord other = *model.record(ids.at(1));
        const auto titles = [&](const ActivityRecord &record, const QString &typed) {
            QStringList out;
            for (const ActivityRecommendation &candidate : model.nameSuggestions(record, typed, 3))
                out.append(candidate.title);
            return out;
        };

        // A single letter gives no suggestions.
        QVERIFY(titles(own, QStringLiteral("r")).isEmpty());
        // The learned name is offered to its own record, once, and only while
        // it is not what was typed.
        const QStringList offered = titles(own, QStringLiteral("rapat anggaran z"));
        QCOMPARE(offered.count(QStringLiteral("Rapat Anggaran Zeta")), 1);
        QCOMPARE(model.nameSuggestions(own, QStringLiteral("rapat anggaran z"), 3).constFirst().source,
                 RecommendationSource::learned);
        // The typed text equals the learned title apart from case and accent, so that title is not
        // offered.
        QVERIFY(!titles(own, QStringLiteral("RAPAT ANGGARÁN ZETA")).contains(QStringLiteral("Rapat Anggaran Zeta")));
        QVERIFY(titles(own, QStringLiteral("rapat")).size() <= 3);
        // Another record of the month cannot take it.
        QVERIFY(!titles(other, QStringLiteral("rapat anggaran z")).contains(QStringLiteral("Rapat Anggaran Zeta")));
    }

    void warnsAboutContentOfTheCurrentPicture()
    {
        ModelHarness h;
        // Only p.png's text holds a phone number, so q.png's recognized text gives no warning.
        h.recognizer().texts.insert(QStringLiteral("p.png"), QStringLiteral("Hubungi +62 812 3456 7890"));
        h.build();
        AppModel &model = h.model();
        const QList<QUuid> ids = shotsInMonth(h, {QStringLiteral("p.png"), QStringLiteral("q.png")});
        QCOMPARE(ids.size(), 2);
        QTRY_VERIFY(!model.isRecognizing() && model.record(ids.at(0))->ocrMeetingContext
                    && model.record(ids.at(1))->ocrMeetingContext);

        const QList<ScreenshotContentWarning> warnings = model.contentWarnings(*model.record(ids.at(0)));
        QCOMPARE(warnings.size(), 1);
        QVERIFY(warnings.constFirst().as<ScreenshotContentWarning::SensitiveData>());
        // Passing a date keeps the one sensitive-data warning.
        QCOMPARE(model.contentWarnings(*model.record(ids.at(0)), noon(3, 2)).size(), 1);
        QVERIFY(model.contentWarnings(*model.record(ids.at(1))).isEmpty());

        // Text read from an older picture says nothing about this one.
        model.update(ids.at(0), [](ActivityRecord &record) { record.ocrContentHash = QStringLiteral("lama"); });
        QVERIFY(model.contentWarnings(*model.record(ids.at(0))).isEmpty());
    }

    void draftsApplyInABatch()
    {
        ModelHarness h;
        h.build();
        AppModel &model = h.model();
        const QList<QUuid> ids =
            shotsInMonth(h, {QStringLiteral("a.png"), QStringLiteral("b.png"), QStringLiteral("c.png")}, 2);
        QCOMPARE(ids.size(), 3);
        const auto rec = [&](int i) { return *model.record(ids.at(i)); };

        // A day the month does not have stays in the month.
        model.setDraftDay(rec(0), 31);
        QCOMPARE(model.draft(rec(0)).date, noon(2, 28));
        model.setDraftDay(rec(0), 5);
        QCOMPARE(model.draft(rec(0)).date, noon(2, 5));
        model.setDraftTitle(rec(0), QStringLiteral("Rapat Mingguan"));
        model.setDraftDay(rec(1), 30);
        model.setDraftTitle(rec(1), QStringLiteral("Kunjungan"));
        ActivityRecommendation picked;
        picked.title = QStringLiteral("Pelatihan");
        picked.projectCategory = QStringLiteral("lainnya");
        model.setDraftDay(rec(2), 6);
        model.chooseRecommendation(rec(2), picked);
        QCOMPARE(model.draft(rec(2)).recommendation, picked);
        // The draft's project may be empty or any spelling of "lainnya" that matches without
        // regard to case.
        const QString projectSpelling = model.draft(rec(2)).project.value_or(QString());
        QVERIFY(projectSpelling.isEmpty() || projectSpelling.compare(QStringLiteral("lainnya"), Qt::CaseInsensitive) == 0);

        // A foreign file takes the second record's planned name. The preview shows the numbered
        // name and flags that a number was added.
        QVERIFY(writeFile(h.monthFolder(2) + QStringLiteral("/02-28_Kunjungan.png"), "x"));
        const auto preview = model.renameChange(rec(1));
        QVERIFY(preview);
        QCOMPARE(preview->newFilename, QStringLiteral("02-28_Kunjungan (2).png"));
        QVERIFY(preview->numberAdded);

        // applyRenameDraft gives nullopt on success and a message on failure. Each draft applies
        // on its own.
        for (const QUuid &id : ids)
            QCOMPARE(model.applyRenameDraft(id), std::nullopt);
        QCOMPARE(ModelHarness::filesIn(h.monthFolder(2)),
                 (QStringList{QStringLiteral("02-05_Rapat Mingguan.png"), QStringLiteral("02-06_Pelatihan.png"),
                              QStringLiteral("02-28_Kunjungan (2).png"), QStringLiteral("02-28_Kunjungan.png")}));
        // Applied drafts are removed, and a record with no draft has no pending change.
        QVERIFY(model.renameDrafts().isEmpty());
        QCOMPARE(rec(1).activityDate->toDateTime(), noon(2, 28));
        QVERIFY(!rec(1).dateNeedsConfirmation);
        QCOMPARE(rec(2).selectedRecommendation, QStringLiteral("Pelatihan"));
        QVERIFY(!model.renameChange(rec(0)));

        // A title of the month refused, the draft kept.
        model.setDraftTitle(rec(1), QStringLiteral("rapat mingguan"));
        // The refusal returns the duplicate error's own message, keeps the draft, and leaves the
        // file's name as it was.
        const auto message = model.applyRenameDraft(ids.at(1));
        const RenameError duplicate{RenameError::Kind::duplicateTitle, QStringLiteral("02-05_Rapat Mingguan.png")};
        QCOMPARE(message, duplicate.message());
        QVERIFY(model.renameDrafts().contains(ids.at(1)));
        QCOMPARE(rec(1).currentFilename, QStringLiteral("02-28_Kunjungan (2).png"));
    }

    void trashAndListRemoval()
    {
        ModelHarness h;
        // XDG_DATA_HOME points inside the test root, so the desktop trash becomes
        // xdg-data/Trash/files there.
        const QString xdg = h.root() + QStringLiteral("/xdg-data");
        QVERIFY(QDir().mkpath(xdg));
        const ScopedVariable dataHome("XDG_DATA_HOME", QFile::encodeName(xdg));
        h.build();
        AppModel &model = h.model();
        const QList<QUuid> ids =
            shotsInMonth(h, {QStringLiteral("a.png"), QStringLiteral("b.png"), QStringLiteral("c.png")});
        QCOMPARE(ids.size(), 3);
        model.setSelectedIDs({ids.at(0), ids.at(1)});

        model.moveToTrash(ids.at(0));
        QVERIFY(!model.alert());
        QVERIFY(!model.record(ids.at(0)));
        QVERIFY(!QFileInfo::exists(h.monthFolder() + QStringLiteral("/a.png")));
        QCOMPARE(ModelHarness::filesIn(xdg + QStringLiteral("/Trash/files")), QStringList{QStringLiteral("a.png")});
        // The trashed id is also dropped from the selection, while the other selected id stays.
        QCOMPARE(model.selectedIDs(), QSet<QUuid>{ids.at(1)});

        // A file deleted outside the program: the record goes quietly.
        QVERIFY(QFile::remove(h.monthFolder() + QStringLiteral("/b.png")));
        // The file is already gone, so there is nothing to trash. The record and its selection are
        // removed without an alert.
        model.moveToTrash(ids.at(1));
        QVERIFY(!model.alert());
        QVERIFY(!model.record(ids.at(1)));
        QVERIFY(model.selectedIDs().isEmpty());

        // Off the list only: the file stays.
        model.removeFromList(ids.at(2));
        QVERIFY(model.records().isEmpty());
        QVERIFY(QFileInfo::exists(h.monthFolder() + QStringLiteral("/c.png")));
        QTRY_VERIFY(h.isIdle());
        QVERIFY(h.store().load()->isEmpty());
    }

    void refusedTrashKeepsRecordAndFile()
    {
        ModelHarness h;
        RefusingTrash refusing;
        // The refusing trash is set before the build, so the model uses it for every trash
        // request.
        h.useFileOps(&refusing);
        h.build();
        AppModel &model = h.model();
        const QList<QUuid> ids = shotsInMonth(h, {QStringLiteral("a.png")});
        QCOMPARE(ids.size(), 1);
        model.setSelectedIDs({ids.at(0)});
        model.moveToTrash(ids.at(0));
        // The alert shows the refusal's message. The record, the selection and the file all stay.
        QVERIFY(model.alert());
        QCOMPARE(model.alert()->title, QStringLiteral("File gagal dipindahkan ke Trash"));
        QCOMPARE(model.alert()->message, QStringLiteral("Trash tidak dapat dipakai."));
        QVERIFY(model.record(ids.at(0)));
        QCOMPARE(model.selectedIDs(), QSet<QUuid>{ids.at(0)});
        QVERIFY(QFileInfo::exists(h.monthFolder() + QStringLiteral("/a.png")));
    }

    void exportsDiagnosticsIntoTheTemporaryFolder()
    {
        ModelHarness h;
        const QString temporary = h.root() + QStringLiteral("/tmp");
        QVERIFY(QDir().mkpath(temporary));
        const QByteArray oldTemp = qgetenv("TMPDIR");
        // TMPDIR is pointed at a folder in the test root, and the archive is expected in that
        // folder. The old value is kept so it can be restored after the export.
        qputenv("TMPDIR", temporary.toLocal8Bit());
        h.build();
        AppModel &model = h.model();
        QCOMPARE(shotsInMonth(h, {QStringLiteral("a.png")}).size(), 1);

        const QStringList lines = model.diagnosticsInfo().split(u'\n');
        // The report has 11 lines. The test checks the folder line, the counts line with the task
        // total at its end, and the sync status line.
        QCOMPARE(lines.size(), 11);
        QCOMPARE(lines.at(4), QStringLiteral("Folder Induk: sudah dipilih"));
        QVERIFY(lines.at(7).startsWith(QStringLiteral("Aktivitas: 1 · tercatat di Log Excel: 0")));
        QVERIFY(!model.taskCatalog().catalog().tasks.isEmpty());
        QVERIFY(lines.at(7).endsWith(
            QStringLiteral("master task: %1").arg(model.taskCatalog().catalog().tasks.size())));
        QCOMPARE(lines.at(9), QStringLiteral("Talenta: tidak terhubung · status notConnected"));

        QStringList revealed;
        model.setRevealAction([&](const QString &path) { revealed.append(path); });
        // The archive is written off the window's thread; the model is busy
        // meanwhile and a second request does nothing.
        QSignalSpy busy(&model, &AppModel::diagnosticsExportChanged);
        QCoro::Task<> exporting = model.exportDiagnostics();
        QVERIFY(model.isExportingDiagnostics());
        // The second request returns without starting another export or revealing another file.
        awaitTask(model.exportDiagnostics());
        awaitTask(std::move(exporting));
        qputenv("TMPDIR", oldTemp);
        QVERIFY(!model.isExportingDiagnostics());
        QCOMPARE(busy.count(), 2);
        QVERIFY2(!model.alert(), qPrintable(model.alert() ? model.alert()->message : QString()));
        QCOMPARE(revealed.size(), 1);
        const QFileInfo archive(revealed.constFirst());
        QCOMPARE(archive.absolutePath(), QDir(temporary).absolutePath());
        QVERIFY(archive.fileName().startsWith(QStringLiteral("Lumio-diagnostik-")));
        QVERIFY(model.toast());
        QCOMPARE(model.toast()->title, QStringLiteral("Log diagnostik dibuat"));
        QCOMPARE(model.toast()->message,
                 archive.fileName() + QStringLiteral(" ada di folder Downloads. Kirim file ini ke pengembang."));
        QCOMPARE(model.toast()->duration, 10.0);
        // unzip -t tests every entry, so exit code 0 shows the archive is whole.
        QCOMPARE(runTool(QStringLiteral("unzip"), {QStringLiteral("-t"), archive.filePath()}).exitCode, 0);
    }

    // A failed export says why and leaves the model ready for the next.
    void failedDiagnosticsExportEndsTheBusyState()
    {
        ModelHarness h;
        const QString notAFolder = h.root() + QStringLiteral("/tmp-file");
        QVERIFY(writeFile(notAFolder, "x"));
        const QByteArray oldTemp = qgetenv("TMPDIR");
        // TMPDIR names a plain file, not a folder, so writing the archive must fail.
        qputenv("TMPDIR", notAFolder.toLocal8Bit());
        h.build();
        AppModel &model = h.model();
        QStringList revealed;
        model.setRevealAction([&](const QString &path) { revealed.append(path); });
        awaitTask(model.exportDiagnostics());
        qputenv("TMPDIR", oldTemp);
        // The failure still clears the busy state, reveals nothing and raises the alert.
        QVERIFY(!model.isExportingDiagnostics());
        QVERIFY(revealed.isEmpty());
        QVERIFY(model.alert());
        QCOMPARE(model.alert()->title, QStringLiteral("Log diagnostik gagal dibuat"));
    }

    // The archive carries neither the names the user is set up with nor
    // the home folder, wherever the log holds them.
    void diagnosticsHideTheUsersNamesAndHome()
    {
        ModelHarness h;
        const QString temporary = h.root() + QStringLiteral("/tmp");
        QVERIFY(QDir().mkpath(temporary));
        const QByteArray oldTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", temporary.toLocal8Bit());
        // The profile name is set before the build, so the model starts with it.
        h.settings().setProfileName(QStringLiteral("Budi Santoso, S.Kom."));
        h.build();
        AppModel &model = h.model();
        const QString home = QDir::homePath();
        // The planted values are the home folder, the profile name, a lowercase dotted form of it,
        // and its title suffix. None of them may appear in the archive's bytes.
        const QStringList planted{home + QStringLiteral("/Dokumen"), QStringLiteral("Budi Santoso"),
                                  QStringLiteral("budi.santoso"), QStringLiteral("S.Kom.")};
        const QString log = QStringLiteral("=== 2026-03-10T09:00:00Z · Sinkron\n") + home
            + QStringLiteral("/Dokumen/Budi Santoso/laporan.txt oleh budi.santoso (Budi Santoso, S.Kom.)\n");
        QVERIFY(writeFile(QDir(AppEnvironment::dataDirectory()).filePath(QStringLiteral("talenta-sync.log")),
                          log.toUtf8()));

        QStringList revealed;
        model.setRevealAction([&](const QString &path) { revealed.append(path); });
        awaitTask(model.exportDiagnostics());
        qputenv("TMPDIR", oldTemp);
        QCOMPARE(revealed.size(), 1);
        const QByteArray archive = readFile(revealed.constFirst());
        for (const QString &value : planted)
            QVERIFY2(!archive.contains(value.toUtf8()), qPrintable(value));
        // The home folder becomes "~" and each name form becomes "[nama]". The redacted line is
        // expected verbatim in the raw archive bytes.
        QVERIFY(archive.contains("~/Dokumen/[nama]/laporan.txt oleh [nama] ([nama].)"));
    }
};

// The moc output is included at the end because the Q_OBJECT test class is declared in this source
// file.
LUMIO_TEST_MAIN(TestAppModelRenaming)

} // namespace AppModelRenamingTests
#include "TestAppModelRenaming.moc"
