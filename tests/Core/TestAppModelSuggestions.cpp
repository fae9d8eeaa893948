/*
 * Tests how the app model asks an on-device language model for activity names for screenshot
 * records, stores the answer with a key, and offers the stored names as recommendations. A
 * scripted language model records every prompt, counts how many requests overlap, and can block
 * each request on a semaphore, so a test can inspect the queue and the in-progress set while one
 * request runs. Helpers build the harness with that model, write screenshots and rescan, then wait
 * until the harness is idle and no AI work runs. Each test then checks prompt counts, stored names
 * and keys, queue order, and what happens when the switch, availability, records or tribes change.
 */
#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QMutex>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTest>

#include <QCoro/QCoroTask>

#include "Core/AppModel.h"
#include "Core/AppSettings.h"
#include "Core/ModelHarness.h"
#include "Persistence/ActivityStore.h"
#include "Recommendation/LanguageModel.h"
#include "Support/SampleRecords.h"
#include "Support/TestMain.h"

using namespace Lumio;
using namespace Lumio::Test;
using namespace Qt::StringLiterals;

namespace AppModelSuggestionsTests {

namespace {

// A language model on the worker thread: answers every request with the
// same content or error, optionally only once the test opens the gate.
// Counts requests and how many ran at once.
class FakeLanguageModel final : public LanguageModel
{
public:
    // Read atomically because the test thread flips it with setAvailable while the worker thread
    // may be asking.
    bool isAvailable() const override { return m_available.loadAcquire(); }
    // Counts itself as running, logs the prompt, waits at the gate if holding is on, then returns
    // whatever answer is set at that moment; an answer set while a request waits is the one it
    // gets.
    Result<QJsonValue> respond(const GenerationRequest &request) override
    {
        // The pre-increment includes this request, so two overlapping requests push m_mostAtOnce
        // to 2.
        const int running = ++m_running;
        {
            QMutexLocker locker(&m_lock);
            m_prompts.append(request.prompt);
            m_mostAtOnce = std::max(m_mostAtOnce, running);
        }
        // Checked once per request, so a request that started before hold() is never blocked.
        if (m_holding.loadAcquire())
            (void)m_gate.tryAcquire(1, 20000); // bounded: a failing test must not hang
        // Dropped before the answer is returned, so running() falls back as soon as a released
        // request leaves the wait.
        --m_running;
        QMutexLocker locker(&m_lock);
        return m_answer;
    }

    // Replaces the reply for every later request; it may be a value or an error.
    void answer(const Result<QJsonValue> &answer)
    {
        QMutexLocker locker(&m_lock);
        m_answer = answer;
    }
    // Wraps the names as {"names": [...]}, the shape the app reads names from.
    void answerNames(const QStringList &names)
    {
        answer(QJsonValue(QJsonObject{{u"names"_s, QJsonArray::fromStringList(names)}}));
    }
    // Requests wait until released.
    void hold() { m_holding.storeRelease(1); }
    // Permits accumulate when no request waits, so releasing before a request arrives still lets
    // that many through.
    void release(int count) { m_gate.release(count); }
    // Turns holding off and floods the gate, waking any waiting request; the scope guards call
    // this so a failing test leaves no worker blocked.
    void open()
    {
        m_holding.storeRelease(0);
        m_gate.release(1000);
    }
    void setAvailable(bool available) { m_available.storeRelease(available ? 1 : 0); }
    int running() const { return m_running.loadAcquire(); }
    QStringList prompts() const
    {
        QMutexLocker locker(&m_lock);
        return m_prompts;
    }
    int mostAtOnce() const
    {
        QMutexLocker locker(&m_lock);
        return m_mostAtOnce;
    }

private:
    mutable QMutex m_lock;
    // Default reply: an empty names array, which the app stores as an empty list.
    Result<QJsonValue> m_answer = QJsonValue(QJsonObject{{u"names"_s, QJsonArray{}}});
    QStringList m_prompts;
    // Guarded by m_lock together with the prompt list.
    int m_mostAtOnce = 0;
    QAtomicInt m_running;
    QAtomicInt m_holding;
    // Starts as available, so a freshly built model treats this language model as usable.
    QAtomicInt m_available = 1;
    // Starts with no permits, so a held request waits until release or open.
    QSemaphore m_gate;
};

// What the language model returns; stored is what the tests expect in the records, with the first
// letter of each name capitalized.
const QStringList answered{u"rapat koordinasi tim"_s, u"review desain aplikasi"_s};
const QStringList stored{u"Rapat koordinasi tim"_s, u"Review desain aplikasi"_s};

// A built model that asks fake for names.
std::shared_ptr<FakeLanguageModel> withFakeModel(ModelHarness &h)
{
    // The answer is set before building so the very first request already receives these names.
    auto fake = std::make_shared<FakeLanguageModel>();
    fake->answerNames(answered);
    h.build();
    // Set right after build, before any screenshot is written, so every rescanned record can be
    // queued for it.
    h.model().setLanguageModel(fake);
    return fake;
}

bool settled(ModelHarness &h)
{
    // Both conditions must hold together: the harness idle and no AI request running; gives up
    // after 20 seconds and returns false so QVERIFY fails.
    return Test::waitFor([&] { return h.isIdle() && !h.model().isAIRunning(); }, 20000);
}

// Screenshots put into the March folder and read in by a rescan; their ids
// in the order of names. The text of each is read at once.
QList<QUuid> shots(ModelHarness &h, const QStringList &names)
{
    h.writeShots(h.monthFolder(), names);
    // rescanFor returns the ids in the order of names, one per written screenshot.
    return h.rescanFor(names);
}

ActivityRecord recordOf(ModelHarness &h, const QUuid &id)
{
    // A missing record yields an empty default record, so a comparison fails instead of
    // dereferencing nothing.
    return h.model().record(id).value_or(ActivityRecord{});
}

QString keyFor(ModelHarness &h, const QUuid &id, const QString &tribes = u"ZRT"_s)
{
    // Builds the expected key, e.g. a content hash "abc" with default tribes gives "v2|abc|ZRT".
    return u"v2|"_s + recordOf(h, id).contentHash + u'|' + tribes;
}

// Each value is one alteration whoIsAskedAgain applies to an already answered record.
enum class Change { none, renamed, olderContent, noMeetingContext, tribes, olderKeyFormat, keyCleared };

} // namespace

} // namespace AppModelSuggestionsTests

// Lets Change be a QTest data column; the macro has to sit outside any namespace.
Q_DECLARE_METATYPE(AppModelSuggestionsTests::Change)

namespace AppModelSuggestionsTests {

class TestAppModelSuggestions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Three screenshots give three prompts sent one after another; every record stores the
    // capitalized names under its present key, the names survive in the record file, and queueing
    // again asks nothing.
    void namesAreStoredUnderTheirKey()
    {
        ModelHarness h;
        const auto fake = withFakeModel(h);
        const QList<QUuid> ids = shots(h, {u"a.png"_s, u"b.png"_s, u"c.png"_s});
        QCOMPARE(ids.size(), 3);
        QVERIFY(settled(h));

        QCOMPARE(fake->prompts().size(), 3);
        // A peak of one shows the worker never sends two requests at the same time.
        QCOMPARE(fake->mostAtOnce(), 1);
        for (const QUuid &id : ids) {
            const ActivityRecord record = recordOf(h, id);
            QCOMPARE(record.aiSuggestions, std::optional<QStringList>(stored));
            QCOMPARE(record.aiSuggestionsKey, std::optional<QString>(keyFor(h, id)));
            // Each screenshot's read text is "Teks " followed by its file name, so every file must
            // appear in some prompt.
            QVERIFY(fake->prompts().join(u'\n').contains(u"Teks "_s + record.currentFilename));
        }
        QVERIFY(h.model().aiInProgress().isEmpty());
        // Kept in the record file.
        const auto loaded = h.store().load();
        QVERIFY(loaded);
        // The record file is reloaded from disk, so this checks persistence rather than the
        // in-memory record.
        QCOMPARE(loaded->first().aiSuggestions, std::optional<QStringList>(stored));

        // Asked once per content: queueing again asks nothing.
        h.model().scheduleAISuggestions(ids);
        QVERIFY(settled(h));
        QCOMPARE(fake->prompts().size(), 3);
    }

    // Three failures: an error result, an object without a names key, and a names array whose only
    // entry yields no usable name.
    void failedRequestsStoreNoNames_data()
    {
        QTest::addColumn<bool>("refuses");
        QTest::addColumn<QJsonValue>("content");
        QTest::newRow("refused") << true << QJsonValue();
        QTest::newRow("malformed answer") << false << QJsonValue(QJsonObject{{u"nama"_s, QJsonArray{u"a b"_s}}});
        QTest::newRow("no usable name") << false << QJsonValue(QJsonObject{{u"names"_s, QJsonArray{u"Rapat"_s}}});
    }
    // A failed request stores an empty list with the present key, so the record counts as answered
    // and is not asked again, and no alert is raised.
    void failedRequestsStoreNoNames()
    {
        QFETCH(bool, refuses);
        QFETCH(QJsonValue, content);
        ModelHarness h;
        const auto fake = withFakeModel(h);
        fake->answer(refuses ? Result<QJsonValue>(makeError(ErrorCode::PermissionDenied, u"Ditolak."_s))
                             : Result<QJsonValue>(content));
        const QList<QUuid> ids = shots(h, {u"a.png"_s, u"b.png"_s});
        QVERIFY(settled(h));
        QCOMPARE(fake->prompts().size(), 2); // the worker goes on after a failure
        for (const QUuid &id : ids) {
            // Empty rather than unset: an empty list with a key marks the record as done.
            QCOMPARE(recordOf(h, id).aiSuggestions, std::optional<QStringList>(QStringList{}));
            QCOMPARE(recordOf(h, id).aiSuggestionsKey, std::optional<QString>(keyFor(h, id)));
        }
        QVERIFY(!h.model().alert());
        h.model().scheduleAISuggestions(ids);
        QVERIFY(settled(h));
        // Still two prompts, so the stored empty answer keeps both records from being asked again.
        QCOMPARE(fake->prompts().size(), 2);
    }

    // With no language model set, the model reports itself unavailable with a reason; neither a
    // setting change nor explicit scheduling queues anything, and no key is written.
    void unavailableModelQueuesNothing()
    {
        ModelHarness h;
        h.build();
        const QList<QUuid> ids = shots(h, {u"a.png"_s});
        QVERIFY(settled(h));
        QVERIFY(!h.model().aiSuggestionsActive());
        QCOMPARE(h.model().aiUnavailableReason(), std::optional<QString>(u"Model on-device belum tersedia."_s));
        h.model().aiSuggestionsSettingChanged();
        h.model().scheduleAISuggestions(ids);
        QVERIFY(h.model().aiQueue().isEmpty());
        QVERIFY(!h.model().isAIRunning());
        QCOMPARE(recordOf(h, ids.first()).aiSuggestionsKey, std::nullopt);
    }

    // Two ways of turning suggestions back on, both expected to queue records read while the
    // switch was off.
    void switchedOffUntilTurnedOn_data()
    {
        QTest::addColumn<bool>("byRescan");
        QTest::newRow("the switch is turned on") << false;
        QTest::newRow("a rescan that finds nothing new") << true;
    }
    // While the switch is off, reading screenshots queues and asks nothing and no recommendations
    // appear; once it is on, either the setting-changed call or a rescan with nothing new asks
    // both records.
    void switchedOffUntilTurnedOn()
    {
        QFETCH(bool, byRescan);
        ModelHarness h;
        const auto fake = withFakeModel(h);
        h.settings().setAiSuggestionsEnabled(false);
        const QList<QUuid> ids = shots(h, {u"a.png"_s, u"b.png"_s});
        QVERIFY(settled(h));
        QCOMPARE(fake->prompts().size(), 0);
        QVERIFY(h.model().aiQueue().isEmpty());
        QVERIFY(h.model().aiRecommendations(recordOf(h, ids.first())).isEmpty());

        h.settings().setAiSuggestionsEnabled(true);
        if (byRescan)
            h.model().rescan();
        else
            h.model().aiSuggestionsSettingChanged();
        QVERIFY(settled(h));
        QCOMPARE(fake->prompts().size(), 2);
        for (const QUuid &id : ids)
            QCOMPARE(recordOf(h, id).aiSuggestions, std::optional<QStringList>(stored));
    }

    // Only a changed tribes list, a key of another format, or a missing key make a record worth
    // asking again.
    void whoIsAskedAgain_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<bool>("askedAgain");
        QTest::newRow("names stored for the present key") << Change::none << false;
        QTest::newRow("named by the user") << Change::renamed << false;
        QTest::newRow("text read from an earlier content") << Change::olderContent << false;
        QTest::newRow("no meeting context") << Change::noMeetingContext << false;
        QTest::newRow("tribes changed") << Change::tribes << true;
        QTest::newRow("key of another format") << Change::olderKeyFormat << true;
        QTest::newRow("no key") << Change::keyCleared << true;
    }
    // After one answered request, the record is altered as the row says and scheduled again; the
    // prompt count shows whether it was asked and the new key is checked.
    void whoIsAskedAgain()
    {
        QFETCH(Change, change);
        QFETCH(bool, askedAgain);
        ModelHarness h;
        const auto fake = withFakeModel(h);
        const QUuid id = shots(h, {u"a.png"_s}).value(0);
        QVERIFY(settled(h));
        QCOMPARE(fake->prompts().size(), 1);

        const QString hash = recordOf(h, id).contentHash;
        // none and tribes keep the key, olderKeyFormat swaps in a v1 key; the other cases fall
        // through to clear the key, so renamed, older-content and no-context records are skipped
        // even without a key.
        h.model().update(id, [&](ActivityRecord &record) {
            switch (change) {
            case Change::none: return;
            case Change::renamed: record.renameStatus = RenameStatus::renamed; break;
            // The record's stored hash now differs from the one its read text came from.
            case Change::olderContent: record.contentHash = u"isi-baru"_s; break;
            case Change::noMeetingContext: record.ocrMeetingContext.reset(); break;
            case Change::tribes: return;
            case Change::olderKeyFormat: record.aiSuggestionsKey = u"v1|"_s + hash + u"|ZRT"_s; return;
            case Change::keyCleared: break;
            }
            record.aiSuggestionsKey.reset();
        });
        // Changed after the update so the stored key's "ZRT" no longer matches the tribes
        // "ZRT,KLT".
        if (change == Change::tribes)
            h.settings().setProfileTribes({u"ZRT"_s, u"KLT"_s});
        h.model().scheduleAISuggestions({id});
        QVERIFY(settled(h));
        QCOMPARE(fake->prompts().size(), askedAgain ? 2 : 1);
        if (askedAgain)
            QCOMPARE(recordOf(h, id).aiSuggestionsKey,
                     std::optional<QString>(u"v2|"_s + hash + (change == Change::tribes ? u"|ZRT,KLT"_s : u"|ZRT"_s)));
    }

    void queueWhileARequestRuns()
    {
        ModelHarness h;
        const auto fake = withFakeModel(h);
        // Holding is turned on before the screenshots exist, so the first request blocks and the
        // rest stay queued.
        fake->hold();
        const auto opened = qScopeGuard([&] { fake->open(); });
        const QList<QUuid> ids = shots(h, {u"a.png"_s, u"b.png"_s, u"c.png"_s});
        QCOMPARE(ids.size(), 3);
        // Waits until the first request is inside respond, so exactly one record is in progress.
        QTRY_COMPARE(fake->running(), 1);
        AppModel &model = h.model();
        QCOMPARE(model.aiInProgress().size(), 1);
        const QUuid asked = *model.aiInProgress().cbegin();
        // The others wait, in the order their text was read.
        const QList<QUuid> waiting = model.aiQueue();
        QCOMPARE(waiting.size(), 2);
        QCOMPARE(QSet<QUuid>(waiting.cbegin(), waiting.cend()) + QSet<QUuid>{asked},
                 QSet<QUuid>(ids.cbegin(), ids.cend()));

        // Each waits once; the one being asked is queued again and dropped
        // when the worker finds its names stored.
        model.scheduleAISuggestions({waiting[1], waiting[1], asked, waiting[0]});
        // Entries already waiting keep their place, duplicates are dropped, and the in-progress
        // record is appended at the end.
        QCOMPARE(model.aiQueue(), QList<QUuid>({waiting[0], waiting[1], asked}));

        // Enough permits for the held request and the two waiting ones; the requeued record costs
        // no prompt because its names are stored by then.
        fake->release(3);
        QVERIFY(settled(h));
        QCOMPARE(fake->prompts().size(), 3);
        QVERIFY(model.aiInProgress().isEmpty());
        for (const QUuid &id : ids)
            QCOMPARE(recordOf(h, id).aiSuggestions, std::optional<QStringList>(stored));
    }

    // Switching off mid-request empties the queue but lets the running request finish and store
    // its names; the others stay without a key until the switch is on again, when they are asked.
    void switchedOffWhileARequestRuns()
    {
        ModelHarness h;
        const auto fake = withFakeModel(h);
        fake->hold();
        const auto opened = qScopeGuard([&] { fake->open(); });
        const QList<QUuid> ids = shots(h, {u"a.png"_s, u"b.png"_s, u"c.png"_s});
        QTRY_COMPARE(fake->running(), 1);
        AppModel &model = h.model();
        const QUuid asked = *model.aiInProgress().cbegin();

        h.settings().setAiSuggestionsEnabled(false);
        model.aiSuggestionsSettingChanged();
        QVERIFY(model.aiQueue().isEmpty());
        QCOMPARE(model.aiInProgress(), QSet<QUuid>{asked});

        fake->release(1);
        QVERIFY(settled(h));
        QCOMPARE(fake->prompts().size(), 1);
        QCOMPARE(recordOf(h, asked).aiSuggestions, std::optional<QStringList>(stored));
        // The names are stored yet give no recommendations while the switch is off.
        QVERIFY(model.aiRecommendations(recordOf(h, asked)).isEmpty()); // stored, not shown while off
        for (const QUuid &id : ids) {
            if (id != asked)
                QCOMPARE(recordOf(h, id).aiSuggestionsKey, std::nullopt);
        }

        h.settings().setAiSuggestionsEnabled(true);
        model.aiSuggestionsSettingChanged();
        // Two permits for the two records requeued by turning the switch on.
        fake->release(2);
        QVERIFY(settled(h));
        QCOMPARE(fake->prompts().size(), 3);
    }

    // Losing the model mid-request lets the running answer be stored while the other record stays
    // queued; once the model is back, scheduling asks it.
    void modelLostWhileARequestRuns()
    {
        ModelHarness h;
        const auto fake = withFakeModel(h);
        fake->hold();
        const auto opened = qScopeGuard([&] { fake->open(); });
        const QList<QUuid> ids = shots(h, {u"a.png"_s, u"b.png"_s});
        QCOMPARE(ids.size(), 2);
        QTRY_COMPARE(fake->running(), 1);
        const QUuid asked = *h.model().aiInProgress().cbegin();
        fake->setAvailable(false);
        fake->release(1);
        QVERIFY(settled(h));
        QCOMPARE(fake->prompts().size(), 1);
        QCOMPARE(recordOf(h, asked).aiSuggestions, std::optional<QStringList>(stored));
        // The other one still waits for the model. A rescan that ended after
        // the request began may have queued the asked one again (a record is
        // queued until its names are stored); that entry is dropped once the
        // worker finds them.
        const QList<QUuid> left = h.model().aiQueue();
        // The record not asked must wait exactly once.
        QCOMPARE(left.count(asked == ids.at(0) ? ids.at(1) : ids.at(0)), 1);
        // Apart from possible entries for the asked record, only that one record waits.
        QCOMPARE(left.size() - left.count(asked), 1);

        fake->setAvailable(true);
        // Scheduling an empty list, once the model is available again, is enough to get the
        // waiting record asked.
        h.model().scheduleAISuggestions({});
        fake->release(1);
        QVERIFY(settled(h));
        QCOMPARE(fake->prompts().size(), 2);
        QVERIFY(h.model().aiQueue().isEmpty());
    }

    // Removing the record being asked must not bring it back when its answer arrives; the other
    // record still gets its names.
    void recordRemovedWhileAsked()
    {
        ModelHarness h;
        const auto fake = withFakeModel(h);
        fake->hold();
        const auto opened = qScopeGuard([&] { fake->open(); });
        QCOMPARE(shots(h, {u"a.png"_s, u"b.png"_s}).size(), 2);
        QTRY_COMPARE(fake->running(), 1);
        const QUuid asked = *h.model().aiInProgress().cbegin();
        h.model().removeFromList(asked);
        fake->release(2);
        QVERIFY(settled(h));
        QVERIFY(!h.model().record(asked));
        QCOMPARE(h.model().records().size(), 1);
        QCOMPARE(h.model().records().first().aiSuggestions, std::optional<QStringList>(stored));
    }

    void recordWithoutCandidatesIsAsked()
    {
        ModelHarness h;
        // No answer is set here, so the default empty names array is returned.
        auto fake = std::make_shared<FakeLanguageModel>();
        h.build(std::nullopt); // no dictionary, no candidates
        h.model().setLanguageModel(fake);
        const QUuid id = shots(h, {u"a.png"_s}).value(0);
        QVERIFY(settled(h));
        QCOMPARE(fake->prompts().size(), 1);
        // With no candidates, the candidate section of the prompt is empty and the screenshot text
        // follows right after it.
        QVERIFY(fake->prompts().first().contains(
            u"Kandidat dari kamus dan riwayat (urut paling mungkin):\n\n\nTeks screenshot (OCR):\nTeks a.png"_s));
        // An empty names answer is stored as an empty list.
        QCOMPARE(recordOf(h, id).aiSuggestions, std::optional<QStringList>(QStringList{}));
    }

    void storedNamesAsRecommendations_data()
    {
        QTest::addColumn<QString>("spoil");
        QTest::addColumn<QStringList>("expectedIDs");
        QTest::newRow("names of the present key")
            << QString() << QStringList{u"ai-0-review desain ui"_s, u"ai-1-sosialisasi program"_s};
        QTest::newRow("stale key") << u"key"_s << QStringList{};
        QTest::newRow("no stored names") << u"names"_s << QStringList{};
        QTest::newRow("switched off") << u"switch"_s << QStringList{};
    }
    // One record is renamed to the first answered name while the switch is off; after turning it
    // on only the other record is asked, its prompt lists the existing name, and its
    // recommendations skip that name unless the row spoils the key, the names or the switch.
    void storedNamesAsRecommendations()
    {
        QFETCH(QString, spoil);
        QFETCH(QStringList, expectedIDs);
        ModelHarness h;
        const auto fake = withFakeModel(h);
        fake->answerNames({u"Rapat Koordinasi Tim"_s, u"Review Desain UI"_s, u"Sosialisasi Program"_s});
        // Off while reading, so nothing is asked before ids[1] gets its user name.
        h.settings().setAiSuggestionsEnabled(false);
        const QList<QUuid> ids = shots(h, {u"a.png"_s, u"b.png"_s});
        // The other record of the period already carries the first name.
        h.model().update(ids[1], [](ActivityRecord &record) {
            record.activityTitle = u"rapat koordinasi tim"_s;
            record.renameStatus = RenameStatus::renamed;
        });
        h.settings().setAiSuggestionsEnabled(true);
        h.model().scheduleAISuggestions(ids);
        QVERIFY(settled(h));
        QCOMPARE(fake->prompts().size(), 1); // the named record is not asked
        // The prompt lists the name already given in the period as a bullet line.
        QVERIFY(fake->prompts().first().contains(u"- rapat koordinasi tim"_s));

        if (spoil == u"key"_s)
            h.model().update(ids[0], [](ActivityRecord &record) { record.aiSuggestionsKey = u"v2|lain|ZRT"_s; });
        else if (spoil == u"names"_s)
            h.model().update(ids[0], [](ActivityRecord &record) { record.aiSuggestions.reset(); });
        else if (spoil == u"switch"_s)
            h.settings().setAiSuggestionsEnabled(false);

        const QList<ActivityRecommendation> names = h.model().aiRecommendations(recordOf(h, ids[0]));
        QStringList namesIDs;
        for (const ActivityRecommendation &name : names) {
            namesIDs.append(name.id);
            QCOMPARE(name.source, RecommendationSource::onDevice);
            // On-device names carry no score, categories or entry id.
            QCOMPARE(name.score, 0.0);
            QVERIFY(!name.projectCategory && !name.activityCategory && !name.entryID);
        }
        QCOMPARE(namesIDs, expectedIDs);
        if (!names.isEmpty()) {
            QCOMPARE(names.first().title, u"Review Desain UI"_s);
            // Typing suggestions rank the on-device names above all others.
            const auto typed = h.model().nameSuggestions(recordOf(h, ids[0]), u"re"_s, 5);
            QVERIFY(!typed.isEmpty());
            QCOMPARE(typed.first().source, RecommendationSource::onDevice);
        }
    }

    // User name examples are renamed records with a title, newest update first, then learned
    // patterns by last use; records with equal update times keep their creation order.
    void userNameExamplesNewestFirst()
    {
        ModelHarness h;
        const Moment base{800000000};
        QList<ActivityRecord> records;
        for (int i = 0; i < 300; ++i) {
            ActivityRecord record = fullRecord(i);
            record.activityDate.reset();
            record.createdAt = Moment{base.seconds + i};
            // i / 2 gives records 0 and 1 the same time, 2 and 3 the next, and so on.
            record.updatedAt = Moment{base.seconds + i / 2}; // pairs of equal time keep their order
            record.renameStatus = RenameStatus::renamed;
            record.activityTitle = u"Nama "_s + QString::number(i);
            records.append(record);
        }
        // Renamed yet untitled, and newest of all, this record must still be left out.
        ActivityRecord untitled = fullRecord(300);
        untitled.renameStatus = RenameStatus::renamed;
        untitled.activityTitle = QString();
        untitled.updatedAt = Moment{base.seconds + 1000};
        // Also newest but never renamed, so its title is no user name either.
        ActivityRecord unnamed = fullRecord(301);
        unnamed.renameStatus = RenameStatus::original;
        unnamed.activityTitle = u"Belum dinamai"_s;
        unnamed.updatedAt = Moment{base.seconds + 1000};
        records << untitled << unnamed;
        // Saved before build so the model loads these records at start.
        QVERIFY(h.store().save(records));

        QList<LearnedPattern> patterns;
        for (int j = 0; j < 200; ++j) {
            LearnedPattern pattern;
            pattern.id = QUuid::createUuid();
            pattern.title = u"Pola "_s + QString::number(j);
            pattern.keywords = {u"kata"_s};
            pattern.lastUsedAt = Moment{base.seconds + j};
            patterns.append(pattern);
        }
        // The patterns file is written into the data folder before build so the model reads it at
        // start.
        QDir().mkpath(h.dataDir());
        QFile file(QDir(h.dataDir()).filePath(u"learned-patterns.json"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(LearnedPattern::encodeList(patterns));
        file.close();
        h.build();

        QStringList expected;
        // Newest pair first: pair 149 gives "Nama 298" then "Nama 299", down to "Nama 0" and "Nama
        // 1".
        for (int pair = 149; pair >= 0; --pair)
            expected << u"Nama "_s + QString::number(2 * pair) << u"Nama "_s + QString::number(2 * pair + 1);
        // Only the 100 most recently used patterns follow, 199 down to 100, giving 400 entries in
        // all.
        for (int j = 199; j >= 100; --j)
            expected << u"Pola "_s + QString::number(j);
        QCOMPARE(h.model().userNameExamples(), expected);
    }
};

// Runs the test class without a GUI application.
LUMIO_TEST_GUILESS_MAIN(TestAppModelSuggestions)

} // namespace AppModelSuggestionsTests
#include "TestAppModelSuggestions.moc"
