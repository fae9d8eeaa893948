/*
 * Tests for the rename workspace's state objects, each run against a model that a test harness
 * builds. They cover the activity-name field with its delayed search and key handling, and the
 * queue that asks about pending renames one by one and applies them. They also cover the page
 * state that counts, groups, folds and tallies records, the per-record rename panel, and the card
 * and status-pill helpers. Most tests add dated screenshots through the harness, set draft titles
 * through the model, then read the state objects' answers back. Timed steps such as the search
 * pause, queued questions and text reading are awaited with QTRY macros or a polling helper, so
 * each wait must come before the check that depends on it.
 */
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include "Pages/Rename/ActivityNameFieldState.h"
#include "Core/AppModel.h"
#include "Core/AppSettings.h"
#include "Core/ModelHarness.h"
#include "Pages/Rename/RenameApplyQueue.h"
#include "Pages/Rename/RenameCardState.h"
#include "Pages/Rename/RenamePageState.h"
#include "Pages/Rename/RenamePanelState.h"
#include "Support/TestFiles.h"
#include "Support/TestMain.h"

using namespace Lumio;
using namespace Lumio::Test;
using namespace Qt::StringLiterals;

namespace RenameWorkspaceTests {

namespace {

// Builds a timestamp at noon on the given day of March 2026; statusPill uses it for both the
// logged time and the activity date, where only its presence matters.
QDateTime noon(int day)
{
    return QDateTime(QDate(2026, 3, day), QTime(12, 0));
}

void draftTitle(AppModel &model, const QUuid &id, const QString &title)
{
    // Dereferences the record lookup without a check, so the id must belong to a record the model
    // still holds; only the draft title is set here, and the tests later read it back through
    // pendingIDs or apply it.
    model.setDraftTitle(*model.record(id), title);
}

// A renamed record with the title, written straight into the store.
void markRenamed(AppModel &model, const QUuid &id, const QString &title)
{
    // Skips drafts and the apply queue: status and title change in one update, so tests can set up
    // already-renamed records, including titles that differ only in case and spacing.
    model.update(id, [&](ActivityRecord &record) {
        record.renameStatus = RenameStatus::renamed;
        record.activityTitle = title;
    });
}

ActivityRecommendation candidate(const QString &title)
{
    // The id is built from the title, so candidates with equal titles have equal ids; the fake
    // search relies on the title to name rows like "rap1" by index.
    ActivityRecommendation c;
    c.id = QStringLiteral("id-") + title;
    c.title = title;
    return c;
}

// A name field whose search answers a fixed number of rows and counts its
// queries; accepted rows are collected.
struct Field
{
    // How many rows the fake search returns for any query of two or more characters; set it before
    // the first search.
    int rows = 3;
    // Counts calls to the search function; typeAndWait and the pause tests read it to tell whether
    // a search has actually run.
    int searches = 0;
    QString lastQuery;
    QList<QString> accepted;
    // The first lambda is the search the state calls after its pause. It counts the call,
    // remembers the query and names rows query plus index, so "rap" with rows 3 gives rap0, rap1
    // and rap2. Queries shorter than two characters get an empty list. The second lambda records
    // each accepted title. Both capture this, so a Field must stay where it was built.
    ActivityNameFieldState state{[this](const QString &typed) {
                                     ++searches;
                                     lastQuery = typed;
                                     QList<ActivityRecommendation> found;
                                     for (int i = 0; i < rows; ++i)
                                         found.append(candidate(typed + QString::number(i)));
                                     return typed.size() < 2 ? QList<ActivityRecommendation>{} : found;
                                 },
                                 [this](const ActivityRecommendation &c) { accepted.append(c.title); }};

    bool typeAndWait(const QString &text)
    {
        // Focus comes first because an unfocused text change schedules no search, as
        // nameFieldStaleSearchWritesNothing shows.
        state.setFocused(true);
        // The count is taken before the change so that only a new search ends the wait; the call
        // returns false if none runs within two seconds.
        const int before = searches;
        state.textChanged(text);
        return Test::waitFor([&] { return searches > before; }, 2000);
    }
};

} // namespace

// QtTest runs the private slots in declaration order, and each _data slot feeds rows to the test
// of the same name. Every test builds its own harness or Field, so no state carries from one test
// to the next.
class TestRenameWorkspace : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // --- the activity-name field ------------------------------------------------

    void nameFieldKeys_data()
    {
        // Columns: rows the search returns, keys pressed beforehand, whether focus is kept, the
        // tested key and modifiers as ints, then whether it is consumed, which row is accepted,
        // the highlight and whether the list ends up dismissed.
        QTest::addColumn<int>("rows");
        QTest::addColumn<QList<int>>("before");  // keys pressed first
        QTest::addColumn<bool>("focused");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("consumed");
        QTest::addColumn<int>("acceptedRow"); // -1: none
        QTest::addColumn<int>("highlight");
        QTest::addColumn<bool>("dismissed");

        const int none = int(Qt::NoModifier);
        const int shift = int(Qt::ShiftModifier);
        using L = QList<int>;
        // Return with no navigation passes through, yet after Down it takes the highlighted row;
        // Tab takes the highlighted row even when that row is still the first.
        QTest::newRow("Return at the first row passes") << 3 << L{} << true << int(Qt::Key_Return) << none << false << -1 << 0 << false;
        QTest::newRow("Return after Down takes the second row") << 3 << L{Qt::Key_Down} << true << int(Qt::Key_Return) << none << true << 1 << 0 << true;
        QTest::newRow("keypad Enter after Down takes the second row") << 3 << L{Qt::Key_Down} << true << int(Qt::Key_Enter) << none << true << 1 << 0 << true;
        QTest::newRow("Tab takes the first row") << 3 << L{} << true << int(Qt::Key_Tab) << none << true << 0 << 0 << true;
        // Up from row 0 wraps to the last of three rows, so the Tab that follows accepts rap2.
        QTest::newRow("Tab takes the highlighted row") << 3 << L{Qt::Key_Up} << true << int(Qt::Key_Tab) << none << true << 2 << 0 << true;
        QTest::newRow("Shift-Tab passes") << 3 << L{} << true << int(Qt::Key_Backtab) << shift << false << -1 << 0 << false;
        QTest::newRow("Tab with Shift passes") << 3 << L{} << true << int(Qt::Key_Tab) << shift << false << -1 << 0 << false;
        QTest::newRow("Esc dismisses") << 3 << L{} << true << int(Qt::Key_Escape) << none << true << -1 << 0 << true;
        // Two Downs reach row 2; a third Down wraps back to 0 and is consumed without accepting
        // anything.
        QTest::newRow("Down wraps from the last row") << 3 << L{Qt::Key_Down, Qt::Key_Down} << true << int(Qt::Key_Down) << none << true << -1 << 0 << false;
        QTest::newRow("Up wraps from the first row") << 3 << L{} << true << int(Qt::Key_Up) << none << true << -1 << 2 << false;
        // With a single row, Down and Up both leave the highlight at 0 but are still consumed.
        QTest::newRow("one row: arrows stay and are taken") << 1 << L{Qt::Key_Down} << true << int(Qt::Key_Up) << none << true << -1 << 0 << false;
        QTest::newRow("other keys pass") << 3 << L{} << true << int(Qt::Key_A) << none << false << -1 << 0 << false;
        // Once focus leaves, Tab and Esc pass through and the list is not marked dismissed.
        QTest::newRow("unfocused: Tab passes") << 3 << L{} << false << int(Qt::Key_Tab) << none << false << -1 << 0 << false;
        QTest::newRow("unfocused: Esc passes") << 3 << L{} << false << int(Qt::Key_Escape) << none << false << -1 << 0 << false;
        // Esc dismisses first; after that both Tab and a second Esc pass, and the list stays
        // dismissed.
        QTest::newRow("dismissed: Tab passes") << 3 << L{Qt::Key_Escape} << true << int(Qt::Key_Tab) << none << false << -1 << 0 << true;
        QTest::newRow("dismissed: Esc passes") << 3 << L{Qt::Key_Escape} << true << int(Qt::Key_Escape) << none << false << -1 << 0 << true;
        // No rows at all: navigation and accept keys are not consumed.
        QTest::newRow("empty: Tab passes") << 0 << L{} << true << int(Qt::Key_Tab) << none << false << -1 << 0 << false;
        QTest::newRow("empty: Down passes") << 0 << L{} << true << int(Qt::Key_Down) << none << false << -1 << 0 << false;
    }

    void nameFieldKeys()
    {
        QFETCH(int, rows);
        QFETCH(QList<int>, before);
        QFETCH(bool, focused);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, consumed);
        QFETCH(int, acceptedRow);
        QFETCH(int, highlight);
        QFETCH(bool, dismissed);

        Field f;
        f.rows = rows;
        // "rap" has three characters, so the fake search answers with `rows` rows; the size check
        // confirms the state kept them all.
        QVERIFY(f.typeAndWait(QStringLiteral("rap")));
        QCOMPARE(f.state.items().size(), qsizetype(rows));
        for (const int pressed : std::as_const(before))
            QVERIFY(f.state.handleKey(pressed, Qt::NoModifier));
        // Focus is changed only after the preparatory keys, so in the unfocused rows the list was
        // still built while the field had focus.
        f.state.setFocused(focused);

        const auto mods = Qt::KeyboardModifiers(modifiers);
        // wouldConsume is asked before handleKey, and the two must give the same answer for the
        // same key and modifiers.
        QCOMPARE(f.state.wouldConsume(key, mods), consumed);
        QCOMPARE(f.state.handleKey(key, mods), consumed);
        const QList<QString> expected = acceptedRow < 0 ? QList<QString>{} : QList<QString>{QStringLiteral("rap%1").arg(acceptedRow)};
        QCOMPARE(f.accepted, expected);
        // Accepting clears the rows, so the highlight is compared only when nothing was taken.
        if (acceptedRow >= 0)
            QVERIFY(f.state.items().isEmpty());
        else
            QCOMPARE(f.state.highlight(), highlight);
        QCOMPARE(f.state.isDismissed(), dismissed);
    }

    void nameFieldSearchesOnceAfterThePause()
    {
        Field f;
        f.rows = 5; // more than the list may show
        f.state.setFocused(true);
        // Five changes in quick succession each restart the pause, so a single search runs with
        // the last text; QTRY_COMPARE polls until it arrives.
        for (const QString &text : {u"r"_s, u"ra"_s, u"rap"_s, u"rapa"_s, u"rapat"_s})
            f.state.textChanged(text);
        QTRY_COMPARE(f.searches, 1);
        QCOMPARE(f.lastQuery, u"rapat"_s);
        QCOMPARE(f.state.items().size(), qsizetype(3)); // never more than three rows
        // With the rows in place and focus kept, the list shows.
        QVERIFY(f.state.showsSuggestions());

        // Down to one character: the answer is empty and the list hides.
        QVERIFY(f.typeAndWait(u"r"_s));
        QVERIFY(f.state.items().isEmpty());
        QVERIFY(!f.state.showsSuggestions());
    }

    void nameFieldStaleSearchWritesNothing()
    {
        Field f;
        QVERIFY(f.typeAndWait(u"rap"_s));
        // Rows from the finished "rap" search, compared later to show that regaining focus
        // restores them unchanged.
        const auto kept = f.state.items();

        // Focus leaves before the pause ends: that search is gone.
        f.state.textChanged(u"rapat"_s);
        // A change while focused schedules a search, which stays pending until the pause ends.
        QVERIFY(f.state.isSearchPending());
        f.state.setFocused(false);
        QVERIFY(!f.state.isSearchPending());
        // The rows come back with the focus, without a new query.
        f.state.setFocused(true);
        QCOMPARE(f.state.items(), kept);
        QVERIFY(f.state.showsSuggestions());
        // Still one search: the dropped "rapat" query never reached the search function.
        QCOMPARE(f.searches, 1);

        // The field goes away: likewise.
        f.state.textChanged(u"rapat"_s);
        // cancelSearch drops a pending search the same way losing focus does.
        f.state.cancelSearch();
        QVERIFY(!f.state.isSearchPending());

        // Unfocused text changes (a title set from outside) search nothing.
        f.state.setFocused(false);
        f.state.textChanged(u"kunjungan"_s);
        QVERIFY(!f.state.isSearchPending());
    }

    void nameFieldAcceptKeepsTheListClosedUntilTyping()
    {
        Field f;
        QVERIFY(f.typeAndWait(u"rap"_s));
        f.state.acceptRow(2); // a click, whatever the highlight
        QCOMPARE(f.accepted, QList<QString>{u"rap2"_s});
        // Accepting closes the list by marking it dismissed.
        QVERIFY(!f.state.showsSuggestions());

        // The accepted title arriving in the field opens nothing.
        f.state.textChanged(u"rap2"_s);
        // The accepted title arriving as a text change counts as no typing, so no search is
        // scheduled and the list stays dismissed.
        QVERIFY(!f.state.isSearchPending());
        QVERIFY(f.state.isDismissed());

        // The next typed character searches again.
        QVERIFY(f.typeAndWait(u"rap2x"_s));
        // A further change after the accept lifts the dismissal, and the new search's rows show.
        QVERIFY(f.state.showsSuggestions());
    }

    // --- the apply queue ----------------------------------------------------------

    void applyQueueRuns_data()
    {
        // One title per screenshot, all dated the same day; the answer letters are used in order,
        // one per question asked.
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QString>("answers"); // r: rename, s: skip, x: stop
        QTest::addColumn<int>("asked");
        QTest::addColumn<QStringList>("renamedTo"); // per file; empty: untouched
        QTest::addColumn<int>("errorLines");

        // Three skips: every file is asked about, none is renamed and every draft remains.
        QTest::newRow("all skipped") << QStringList{u"Satu"_s, u"Dua"_s, u"Tiga"_s} << u"sss"_s << 3
                                     << QStringList{QString(), QString(), QString()} << 0;
        // Rename, then stop at the second question: only the first of five is renamed, and the
        // last three are never asked.
        QTest::newRow("stopped at 2 of 5")
            << QStringList{u"Satu"_s, u"Dua"_s, u"Tiga"_s, u"Empat"_s, u"Lima"_s} << u"rx"_s << 2
            << QStringList{u"03-02_Satu.png"_s, QString(), QString(), QString(), QString()} << 0;
        // The second title differs from the first only in case and spacing, and the queue treats
        // it as the same title. The second rename fails with one error line naming the first
        // file's new name, and that file keeps its old name.
        QTest::newRow("the same title twice") << QStringList{u"Rapat Tim"_s, u"rapat  tim"_s} << u"rr"_s << 2
                                              << QStringList{u"03-02_Rapat Tim.png"_s, QString()} << 1;
        QTest::newRow("one of one") << QStringList{u"Satu"_s} << u"r"_s << 1 << QStringList{u"03-02_Satu.png"_s} << 0;
    }

    void applyQueueRuns()
    {
        QFETCH(QStringList, titles);
        QFETCH(QString, answers);
        QFETCH(int, asked);
        QFETCH(QStringList, renamedTo);
        QFETCH(int, errorLines);

        ModelHarness h;
        h.build();
        AppModel &model = h.model();
        // Every screenshot is dated March 2, which is why each renamed file begins with "03-02_".
        QList<int> days(titles.size(), 2);
        const QList<QUuid> ids = h.datedShots(days);
        QCOMPARE(ids.size(), titles.size());
        QStringList before;
        for (int i = 0; i < ids.size(); ++i) {
            draftTitle(model, ids.at(i), titles.at(i));
            // Names before any rename, used in the expected first message and as the expected name
            // of every untouched file.
            before.append(model.record(ids.at(i))->currentFilename);
        }

        RenamePageState page(model);
        // The page lists every drafted record in creation order, so ids also give the order of the
        // questions.
        QCOMPARE(page.pendingIDs(), ids);
        RenameApplyQueue queue(model);
        QStringList questions;
        QStringList messages;
        // The title and message are recorded when each question is raised, because the queue moves
        // on after every answer.
        connect(&queue, &RenameApplyQueue::questionReady, &queue, [&] {
            questions.append(queue.title());
            messages.append(queue.message());
        });
        QSignalSpy finished(&queue, &RenameApplyQueue::finished);
        queue.start(page.pendingIDs());
        for (const QChar answer : answers) {
            // Each answer waits until a question stands, since the queue may raise the next one
            // only after the event loop runs.
            QTRY_VERIFY(queue.isAsking());
            queue.answer(answer == u'r' ? RenameApplyQueue::Answer::rename
                         : answer == u's' ? RenameApplyQueue::Answer::skip
                                          : RenameApplyQueue::Answer::stop);
        }
        // A run ends with exactly one finished signal, whether it ends by answering every question
        // or by a stop.
        QTRY_COMPARE(finished.size(), 1);
        QVERIFY(!queue.isRunning());

        QCOMPARE(questions.size(), asked);
        for (int i = 0; i < asked; ++i)
            QCOMPARE(questions.at(i), QStringLiteral("Rename file %1 dari %2?").arg(i + 1).arg(titles.size()));
        // Only the first message is checked: the old name, then the planned name made of the date
        // prefix, the title and ".png".
        QCOMPARE(messages.constFirst(), QStringLiteral("Dari: ") + before.constFirst() + QStringLiteral("\nMenjadi: 03-02_")
                                            + titles.constFirst() + QStringLiteral(".png"));
        for (int i = 0; i < ids.size(); ++i) {
            const ActivityRecord record = *model.record(ids.at(i));
            // An empty expected name means the file keeps its old name; either way the file must
            // exist at the URL the record holds.
            const QString expected = renamedTo.at(i).isEmpty() ? before.at(i) : renamedTo.at(i);
            QCOMPARE(record.currentFilename, expected);
            QVERIFY(QFileInfo::exists(record.currentFileURL.toLocalFile()));
            // A draft not carried out stays for another try.
            QCOMPARE(model.renameDrafts().contains(ids.at(i)), renamedTo.at(i).isEmpty());
        }
        QCOMPARE(queue.errors().size(), qsizetype(errorLines));
        // The error line shows the duplicate-title text for the file that already holds the title.
        if (errorLines)
            QCOMPARE(queue.errors().constFirst(),
                     (RenameError{RenameError::Kind::duplicateTitle, u"03-02_Rapat Tim.png"_s}.message()));
    }

    void applyQueuePassesOverVanishedFiles()
    {
        ModelHarness h;
        h.build();
        AppModel &model = h.model();
        // Each screenshot falls on its own day from 2 to 5, so the fourth one's planned name
        // starts with "03-05_".
        const QList<QUuid> ids = h.datedShots({2, 3, 4, 5});
        QCOMPARE(ids.size(), 4);
        for (int i = 0; i < ids.size(); ++i)
            draftTitle(model, ids.at(i), QStringLiteral("Kegiatan %1").arg(i + 1));

        RenameApplyQueue queue(model);
        QStringList questions;
        connect(&queue, &RenameApplyQueue::questionReady, &queue, [&] { questions.append(queue.title() + u' ' + queue.message()); });
        queue.start(ids);
        // start raises the first question at once, so isAsking is already true without waiting.
        QVERIFY(queue.isAsking());
        // While the first question stands, one file is deleted behind the
        // program's back and another record goes to the Trash.
        const QString second = model.record(ids.at(1))->currentFilename;
        const QString third = model.record(ids.at(2))->currentFilename;
        // The second file disappears from disk while its record stays; the third record leaves the
        // model's list.
        QVERIFY(QFile::remove(model.record(ids.at(1))->currentFileURL.toLocalFile()));
        model.removeFromList(ids.at(2));

        // Renaming the first moves the queue past both vanished entries, each adding an error
        // line, straight to the fourth file without asking about the two in between.
        queue.answer(RenameApplyQueue::Answer::rename);
        QTRY_VERIFY(queue.isAsking());
        QCOMPARE(queue.position(), 4);
        QVERIFY(queue.message().startsWith(u"Dari: shot4.png\nMenjadi: 03-05_Kegiatan 4.png"_s));
        queue.answer(RenameApplyQueue::Answer::rename);
        QTRY_VERIFY(!queue.isRunning());

        // Only two questions were raised: one for the first file and one for the fourth.
        QCOMPARE(questions.size(), 2);
        const QString missing = RenameError{RenameError::Kind::sourceMissing, {}}.message();
        // Each error line is the old file name, a colon and space, then the sourceMissing text, in
        // queue order.
        QCOMPARE(queue.errors(), (QStringList{second + u": "_s + missing, third + u": "_s + missing}));
        QCOMPARE(model.record(ids.at(3))->currentFilename, u"03-05_Kegiatan 4.png"_s);

        // A new run starts with no lines.
        queue.start({});
        QVERIFY(queue.errors().isEmpty());
        // An empty list finishes at once, so the queue is not running afterwards.
        QVERIFY(!queue.isRunning());
    }

    // --- the page ----------------------------------------------------------------------

    void pageCountsFoldsAndTallies()
    {
        ModelHarness h;
        h.build();
        AppModel &model = h.model();
        // A target of two shots per day drives the tally texts; the tribes appear in the subtitle
        // joined with " · ".
        h.settings().setDailyTarget(2);
        h.settings().setProfileTribes({u"A"_s, u"B"_s});
        // Days 2 (three shots), 3 (one) and one undated shot.
        const QList<QUuid> ids = h.datedShots({2, 2, 2, 3, 4});
        QCOMPARE(ids.size(), 5);
        // Clearing the fifth shot's date makes it undated, which gives it a group of its own.
        model.update(ids.at(4), [](ActivityRecord &record) { record.activityDate.reset(); });
        markRenamed(model, ids.at(0), u"Rapat Tim"_s);
        markRenamed(model, ids.at(1), u"Kunjungan"_s);
        markRenamed(model, ids.at(3), u"rapat  TIM"_s); // the same title as the first

        RenamePageState page(model);
        QCOMPARE(page.subtitle(), u"Tribe A · B · Susun bukti kerja. Siapkan laporan."_s);
        // The bar counts all five files and shows the month.
        QCOMPARE(page.barText(), u"5 file · 03/2026"_s);
        // Still original: 2 and the undated; a title used twice: 0 and 3.
        QCOMPARE(page.pendingCount(), 4);
        // The second shot has a title no other record uses, so it needs no rename.
        QVERIFY(!page.needsRename(*model.record(ids.at(1))));

        QList<DayGroup> all = page.listedGroups();
        // The undated group comes first, then day 2, then day 3, giving three groups in all.
        QCOMPARE(all.size(), 3);
        QCOMPARE(RenamePageState::dayTitle(all.at(0)), u"Tanggal belum dikenali"_s);
        // The undated group has no tally.
        QVERIFY(!page.tally(all.at(0)));
        QCOMPARE(RenamePageState::dayTitle(all.at(1)), u"2 Maret 2026"_s);
        // Day 2 holds three shots against a target of two, so the target is met; day 3 has one of
        // two and is not.
        QCOMPARE(page.tally(all.at(1))->text, u"3/2 Screenshots — Terpenuhi"_s);
        QCOMPARE(page.tally(all.at(2))->text, u"1/2 Screenshots — Kurang"_s);
        QVERIFY(!page.tally(all.at(2))->met);
        h.settings().setDailyTarget(0);
        // The tally reads the target when asked, so a target of zero counts day 3 as met even
        // though its group was taken earlier.
        QCOMPARE(page.tally(all.at(2))->text, u"1/0 Screenshots — Terpenuhi"_s);

        // A tally counts the whole day, filters or not.
        model.setSearchText(u"shot3"_s);
        // The filter leaves a single group, yet its tally still counts all three shots of that
        // day.
        QCOMPARE(page.listedGroups().size(), 1);
        QCOMPARE(page.tally(page.listedGroups().constFirst())->text, u"3/0 Screenshots — Terpenuhi"_s);
        model.setSearchText({});

        // Only what needs renaming: day 2 keeps two of its three.
        page.setOnlyPending(true);
        // The switch is stored under onlyPendingKey in the settings store.
        QVERIFY(h.settings().valueStore().boolValue(RenamePageState::onlyPendingKey));
        const QList<DayGroup> listed = page.listedGroups();
        QCOMPARE(listed.size(), 3);
        // Day 2 keeps the first shot, whose title repeats on day 3, and the third shot, still
        // original; the second drops out.
        QCOMPARE(listed.at(1).records.size(), qsizetype(2));
        int cards = 0;
        for (const DayGroup &group : listed)
            cards += int(group.records.size());
        // The cards listed add up to the pending count, here 4.
        QCOMPARE(cards, page.pendingCount());

        // Fold all while day 3 is out of the list: it comes back unfolded,
        // and a fold made before stays.
        markRenamed(model, ids.at(3), u"Evaluasi"_s);
        // The new title makes day 3 need no rename, so with the switch on it leaves the list; it
        // is folded and then unfolded again while hidden.
        page.toggle(all.at(2).id());
        QCOMPARE(page.listedGroups().size(), 2);
        page.toggle(all.at(2).id()); // unfolded again while hidden
        // foldAll folds only the groups listed at that moment, so hidden day 3 stays unfolded,
        // even after it comes back when the switch is turned off.
        page.foldAll();
        QVERIFY(page.isCollapsed(all.at(0).id()) && page.isCollapsed(all.at(1).id()));
        QVERIFY(!page.isCollapsed(all.at(2).id()));
        page.setOnlyPending(false);
        QCOMPARE(page.listedGroups().size(), 3);
        QVERIFY(!page.isCollapsed(all.at(2).id()));
        page.unfoldAll();
        // unfoldAll empties the whole folded set.
        QVERIFY(page.collapsed().isEmpty());

        // Everything fits the format: nothing is listed with the switch on.
        markRenamed(model, ids.at(0), u"Rapat Tim"_s);
        markRenamed(model, ids.at(2), u"Diskusi"_s);
        markRenamed(model, ids.at(4), u"Cuti"_s);
        page.setOnlyPending(true);
        // "Rapat Tim" is unique again now that day 3 holds "Evaluasi", so no record is pending.
        QCOMPARE(page.pendingCount(), 0);
        QVERIFY(page.listedGroups().isEmpty());
    }

    void pageFollowsDraftsOncePerTurn()
    {
        ModelHarness h;
        h.build();
        AppModel &model = h.model();
        const QList<QUuid> ids = h.datedShots({2, 3});
        QCOMPARE(ids.size(), 2);
        RenamePageState page(model);
        // Confirmed dates and no titles yet: nothing to rename.
        QCOMPARE(page.applyButtonText(), u"Terapkan Rename (0 File)"_s);

        QSignalSpy changed(&page, &RenamePageState::changed);
        // Three edits in a row give one changed signal, while pendingIDs already reflects the
        // draft before any event loop turn.
        for (const QString &typed : {u"R"_s, u"Ra"_s, u"Rap"_s})
            draftTitle(model, ids.at(0), typed);
        QCOMPARE(page.pendingIDs(), QList<QUuid>{ids.at(0)});
        QTRY_COMPARE(changed.size(), 1);
        // One more pass of the event loop shows that no delayed second signal follows.
        QTest::qWait(0);
        QCOMPARE(changed.size(), 1);

        // Renamed: its draft is gone and nothing is pending any more.
        QVERIFY(!model.applyRenameDraft(ids.at(0)));
        QCOMPARE(model.record(ids.at(0))->currentFilename, u"03-02_Rap.png"_s);
        QCOMPARE(page.pendingIDs(), QList<QUuid>{});
        // A draft equal to the current title plans no change, so nothing becomes pending.
        draftTitle(model, ids.at(0), u"Rap"_s);
        QCOMPARE(page.pendingIDs(), QList<QUuid>{});
        // A record delivered meanwhile keeps its name.
        draftTitle(model, ids.at(1), u"Kunjungan Kerja"_s);
        QCOMPARE(page.pendingIDs(), QList<QUuid>{ids.at(1)});
        // Delivery takes the record out of pending, which is awaited with QTRY_COMPARE to give the
        // page a turn to follow the update.
        model.update(ids.at(1), [](ActivityRecord &record) { record.deliveryStatus = DeliveryStatus::delivered; });
        QTRY_COMPARE(page.pendingIDs(), QList<QUuid>{});
    }


    // --- the rename panel -------------------------------------------------------------------

    void panelLocksOnceSent_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("locked");
        // Only notSent leaves the panel open; every other delivery status listed here locks it.
        QTest::newRow("not sent") << int(DeliveryStatus::notSent) << false;
        QTest::newRow("queued") << int(DeliveryStatus::queued) << true;
        QTest::newRow("sending") << int(DeliveryStatus::sending) << true;
        QTest::newRow("delivered") << int(DeliveryStatus::delivered) << true;
        QTest::newRow("uncertain") << int(DeliveryStatus::deliveryUncertain) << true;
    }

    void panelLocksOnceSent()
    {
        QFETCH(int, status);
        QFETCH(bool, locked);
        ModelHarness h;
        h.build();
        AppModel &model = h.model();
        const QList<QUuid> ids = h.datedShots({2});
        QCOMPARE(ids.size(), 1);
        model.update(ids.constFirst(), [&](ActivityRecord &record) { record.deliveryStatus = DeliveryStatus(status); });
        RenamePanelState panel(model, *model.record(ids.constFirst()));
        // A title is set so that renaming would be allowed apart from the lock, making the lock
        // alone decide canRename.
        panel.title = u"Rapat Tim"_s;
        QCOMPARE(panel.section() == RenamePanelState::Section::locked, locked);
        QCOMPARE(panel.canRename(), !locked);
    }

    void panelRenamesFromItsOwnFields()
    {
        ModelHarness h;
        h.build();
        AppModel &model = h.model();
        const QList<QUuid> ids = h.datedShots({2, 2});
        QCOMPARE(ids.size(), 2);
        const QUuid id = ids.at(0);
        // Waits until the harness is idle and the record's text matches its content, so the panel
        // does not start in the reading section.
        QTRY_VERIFY(h.isIdle() && RenameCardState::textIsCurrent(*model.record(id)));
        RenamePanelState panel(model, *model.record(id));
        QVERIFY(panel.section() != RenamePanelState::Section::reading);
        QVERIFY(panel.dictionaryResults().isEmpty());
        // A query of only whitespace gives no results, while " rapat " with its spaces does.
        panel.query = u" \t "_s;
        QVERIFY(panel.dictionaryResults().isEmpty());
        panel.query = u" rapat "_s;
        QVERIFY(!panel.dictionaryResults().isEmpty());

        // A pick takes the settings' spelling of its project; an unknown one
        // leaves the project alone.
        const QString first = h.settings().projectCategories().constFirst();
        ActivityRecommendation picked = candidate(u"Rapat Koordinasi"_s);
        // Lowercasing the project checks that a pick matches the settings' categories regardless
        // of case and keeps the settings' spelling.
        picked.projectCategory = first.toLower();
        panel.choose(picked);
        QCOMPARE(panel.project, std::optional<QString>(first));
        ActivityRecommendation unknown = candidate(u"Rapat Koordinasi"_s);
        unknown.projectCategory = u"Tidak Ada"_s;
        panel.choose(unknown);
        QCOMPARE(panel.project, std::optional<QString>(first));

        // A name another file holds gets a counter, and the note says so.
        QVERIFY(writeFile(h.monthFolder() + u"/03-02_Rapat Koordinasi.png"_s, "x"));
        // A file with the planned name in the month folder makes the name taken, so " (2)" goes
        // before the extension.
        QCOMPARE(panel.plannedName(), std::optional<QString>(u"03-02_Rapat Koordinasi (2).png"_s));
        QVERIFY(panel.nameIsNumbered());
        QCOMPARE(panel.confirmationMessage(), u"Dari: shot1.png\nMenjadi: 03-02_Rapat Koordinasi (2).png"_s);

        // Edited after the pick: renamed without the recommendation.
        panel.title = u"Rapat Koordinasi Mingguan"_s;
        QVERIFY(panel.canRename());
        panel.performRename();
        QCOMPARE(panel.errorMessage, std::nullopt);
        ActivityRecord renamed = *model.record(id);
        QCOMPARE(renamed.currentFilename, u"03-02_Rapat Koordinasi Mingguan.png"_s);
        // The edited title no longer equals the pick, so no recommendation is stored, but the
        // project picked earlier is kept.
        QCOMPARE(renamed.selectedRecommendation, std::nullopt);
        QCOMPARE(renamed.projectCategory, std::optional<QString>(first));
        // Nothing left to change; a project alone is a change.
        QVERIFY(!panel.canRename());
        // With the project cleared, the panel differs from the record again, so a rename is
        // allowed.
        panel.project.reset();
        QVERIFY(panel.canRename());

        // The other file with the same title fails with the model's text;
        // a pick clears it.
        RenamePanelState other(model, *model.record(ids.at(1)));
        // Differing only in case, this title clashes with the first file's, and the error text
        // names that file's new name.
        other.title = u"rapat koordinasi mingguan"_s;
        other.performRename();
        QCOMPARE(other.errorMessage,
                 std::optional<QString>(RenameError{RenameError::Kind::duplicateTitle, renamed.currentFilename}.message()));
        // Choosing a suggestion clears the earlier error message.
        other.choose(candidate(u"Diskusi"_s));
        QCOMPARE(other.errorMessage, std::nullopt);

        // A date waiting for confirmation keeps the button off.
        model.update(ids.at(1), [](ActivityRecord &record) { record.dateNeedsConfirmation = true; });
        QVERIFY(other.needsDateConfirmation());
        QVERIFY(!other.canRename());

        // Text read from an earlier content shows the reading state.
        model.update(id, [](ActivityRecord &record) { record.ocrContentHash = u"earlier"_s; });
        // A content hash that no longer matches puts the panel in the reading section.
        QCOMPARE(panel.section(), RenamePanelState::Section::reading);
    }

    void panelWithoutDictionary()
    {
        ModelHarness h;
        // Built without a dictionary: the panel reports the unavailable section and search gives
        // nothing, yet a typed title can still be applied.
        h.build(std::nullopt);
        AppModel &model = h.model();
        const QList<QUuid> ids = h.datedShots({2});
        QCOMPARE(ids.size(), 1);
        QTRY_VERIFY(h.isIdle() && RenameCardState::textIsCurrent(*model.record(ids.constFirst())));
        RenamePanelState panel(model, *model.record(ids.constFirst()));
        QCOMPARE(panel.section(), RenamePanelState::Section::unavailable);
        panel.query = u"rapat"_s;
        QVERIFY(panel.dictionaryResults().isEmpty());
        panel.title = u"Rapat"_s;
        QVERIFY(panel.canRename());
    }

    // --- the card -------------------------------------------------------------------------

    void cardScreenBlockAndLock()
    {
        ModelHarness h;
        h.build();
        AppModel &model = h.model();
        const QList<QUuid> ids = h.datedShots({2});
        QCOMPARE(ids.size(), 1);
        const QUuid id = ids.constFirst();
        QTRY_VERIFY(h.isIdle() && RenameCardState::textIsCurrent(*model.record(id)));
        QVERIFY(RenameCardState::screenBlock(model, *model.record(id)) != RenameCardState::ScreenBlock::reading);

        // Text read from an earlier content, and nothing reading it: the card
        // says so instead of a progress line that never ends.
        model.update(id, [](ActivityRecord &record) { record.ocrContentHash = u"earlier"_s; });
        QCOMPARE(RenameCardState::screenBlock(model, *model.record(id)), RenameCardState::ScreenBlock::notRead);
        // The read is held, so it is still under way when the card is asked:
        // a read that ends at once would leave nothing to show.
        h.recognizer().hold = true;
        model.rereadText(id);
        QCOMPARE(RenameCardState::screenBlock(model, *model.record(id)), RenameCardState::ScreenBlock::reading);
        // Waits until the recognizer holds the read, then answers it by the file name of the last
        // path read; lifting the hold lets later reads finish.
        QTRY_COMPARE(h.recognizer().heldCount(), 1);
        QVERIFY(h.recognizer().answer(QFileInfo(h.recognizer().readPaths.constLast()).fileName()));
        h.recognizer().hold = false;
        QTRY_VERIFY(h.isIdle() && RenameCardState::textIsCurrent(*model.record(id)));
        QVERIFY(RenameCardState::screenBlock(model, *model.record(id)) != RenameCardState::ScreenBlock::reading);

        // A planned rename with a taken title: the button is off and says why.
        draftTitle(model, id, u"Rapat Tim"_s);
        ActivityRecord record = *model.record(id);
        QVERIFY(RenameCardState::canApply(model, record));
        QCOMPARE(RenameCardState::confirmationMessage(record, RenameCardState::change(model, record)),
                 u"Dari: shot1.png\nMenjadi: 03-02_Rapat Tim.png"_s);
        // Without a planned change the target part of the message is "-".
        QCOMPARE(RenameCardState::confirmationMessage(record, std::nullopt), u"Dari: shot1.png\nMenjadi: -"_s);

        // Delivered: no planned change, the button off with the reason.
        model.update(id, [](ActivityRecord &r) { r.deliveryStatus = DeliveryStatus::sending; });
        record = *model.record(id);
        QVERIFY(!RenameCardState::change(model, record));
        QVERIFY(!RenameCardState::canApply(model, record));
        // With the record being sent, the tooltip gives the locked text as the reason.
        QCOMPARE(RenameCardState::applyTooltip(model, record), RenameCardState::lockedText());
    }

    void cardDateHeading()
    {
        ModelHarness h;
        h.build();
        AppModel &model = h.model();
        const QList<QUuid> ids = h.datedShots({17});
        QCOMPARE(ids.size(), 1);
        ActivityRecord record = *model.record(ids.constFirst());
        // The heading follows the draft's date; setDraftDay changes only the draft and leaves the
        // file name as it was.
        QCOMPARE(RenameCardState::dateHeading(model, record, model.draft(record)), u"17 Maret 2026"_s);
        model.setDraftDay(record, 3);
        QCOMPARE(RenameCardState::dateHeading(model, record, model.draft(record)), u"3 Maret 2026"_s);
        QCOMPARE(model.record(record.id)->currentFilename, u"shot1.png"_s);

        // With no date and a period key of 2025-08, the heading falls back to that month; the
        // drafts are cleared so the earlier day-3 draft no longer applies.
        model.update(record.id, [](ActivityRecord &r) {
            r.activityDate.reset();
            r.periodKey = u"2025-08"_s;
        });
        model.setRenameDrafts({});
        record = *model.record(record.id);
        QCOMPARE(RenameCardState::dateHeading(model, record, model.draft(record)), u"Agustus 2025"_s);
        record.periodKey.reset();
        // With neither a date nor a period key, the heading falls back to a month without a day.
        QCOMPARE(RenameCardState::dateHeading(model, record, model.draft(record)), u"Maret 2026"_s);
    }

    void suggestionLabels_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<bool>("low");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("detail");
        // An id ending in "#variasi" adds the note that the original name is already used this
        // month, and low confidence adds its own part; the parts follow the source label, joined
        // with " · ".
        QTest::newRow("low confidence variant") << int(RecommendationSource::dictionary) << true << u"k#variasi"_s
                                                << u"Kamus · kecocokan rendah · nama asal sudah dipakai bulan ini"_s;
        QTest::newRow("calendar plain") << int(RecommendationSource::calendar) << false << u"cal"_s << u"Kalender"_s;
        QTest::newRow("learned variant") << int(RecommendationSource::learned) << false << u"l#variasi"_s
                                         << u"Pernah dipakai · nama asal sudah dipakai bulan ini"_s;
        QTest::newRow("screen low") << int(RecommendationSource::screen) << true << u"s"_s << u"Judul di layar · kecocokan rendah"_s;
        QTest::newRow("on device") << int(RecommendationSource::onDevice) << false << u"ai"_s << u"AI di perangkat"_s;
    }

    void suggestionLabels()
    {
        QFETCH(int, source);
        QFETCH(bool, low);
        QFETCH(QString, id);
        QFETCH(QString, detail);
        ActivityRecommendation c = candidate(u"x"_s);
        c.source = RecommendationSource(source);
        c.lowConfidence = low;
        c.id = id;
        QCOMPARE(RenameCardState::screenDetail(c), detail);
        // Without evidence the heading stands alone; with evidence, the labels follow " · " joined
        // with commas.
        QCOMPARE(RenameCardState::screenHeading({}), u"Saran dari screenshot"_s);
        QCOMPARE(RenameCardState::screenHeading({ActivityEvidence::meeting, ActivityEvidence::document}),
                 u"Saran dari screenshot · Rapat online, Dokumen"_s);
    }

    void statusPill_data()
    {
        QTest::addColumn<bool>("logged");
        QTest::addColumn<bool>("renamed");
        QTest::addColumn<bool>("duplicate");
        QTest::addColumn<bool>("dated");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("blocked");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("tint");
        const int ok = int(Tone::success), warn = int(Tone::warning), accent = int(Tone::accent);
        // The rows fix the order of precedence: logged, then not renamed, then a clashing name,
        // then a missing or unconfirmed date, then a blocker, and only then ready.
        QTest::newRow("logged wins over everything") << true << false << true << false << true << true << u"Tercatat di Log"_s << ok;
        QTest::newRow("rename before a clash") << false << false << true << true << false << false << u"Perlu rename"_s << warn;
        QTest::newRow("clash before the date") << false << true << true << true << true << false << u"Nama sudah dipakai"_s << warn;
        QTest::newRow("no date whatever the blocker") << false << true << false << false << false << true << u"Konfirmasi tanggal"_s << warn;
        QTest::newRow("blocked") << false << true << false << true << false << true << u"Belum siap"_s << warn;
        QTest::newRow("ready") << false << true << false << true << false << false << u"Siap dicatat"_s << accent;
    }

    void statusPill()
    {
        QFETCH(bool, logged);
        QFETCH(bool, renamed);
        QFETCH(bool, duplicate);
        QFETCH(bool, dated);
        QFETCH(bool, confirm);
        QFETCH(bool, blocked);
        QFETCH(QString, text);
        QFETCH(int, tint);
        ActivityRecord record;
        if (logged) {
            // The logged state is set up with both a log task and a logged time.
            record.logTask = LogTaskSelection{};
            record.loggedAt = Moment::fromDateTime(noon(2));
        }
        record.renameStatus = renamed ? RenameStatus::renamed : RenameStatus::original;
        if (dated)
            record.activityDate = Moment::fromDateTime(noon(2));
        record.dateNeedsConfirmation = confirm;
        // The blocker is an optional string: any value, even an empty one, counts as a blocker,
        // and nullopt means none.
        const auto pill = EvidenceStatus::localStatusPill(record, blocked ? std::optional<QString>(QString()) : std::nullopt, duplicate);
        QCOMPARE(pill.text, text);
        QCOMPARE(int(pill.tint), tint);
    }
};

// The macro provides main for a run without a GUI; the moc include at the end is needed because a
// class with Q_OBJECT is defined in this .cpp.
LUMIO_TEST_GUILESS_MAIN(TestRenameWorkspace)

} // namespace RenameWorkspaceTests
#include "TestRenameWorkspace.moc"
