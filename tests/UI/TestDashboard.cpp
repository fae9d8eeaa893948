/*
 * Drives the dashboard, the rename page and the detail sheet of a RootView through Qt Test, acting
 * as a person would by dropping files, typing, clicking, pressing keys and scrolling. Each test
 * builds a model over a small month of screenshots on disk (Month), shows the view and waits until
 * the model has started and the harness is idle. Helpers in the anonymous namespace build that
 * month, send drag and drop events, find the page's scroll bar and scroll a record's row into
 * view. Further helpers check that visible texts are not cut and that list rows neither overlap
 * nor leave their slots. Months with 60 extra screenshots are longer than the window, so only
 * cards near the view are built, and tests check that cards keep their identity and state while
 * they are scrolled, filtered, folded and updated. Data-driven cases repeat checks for two window
 * sizes or for several pages.
 */
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QRegularExpression>
#include <QTest>

#include "Core/AppModel.h"
#include "Core/AppSettings.h"
#include "Core/ModelHarness.h"
#include "LocalLog/TaskCatalog.h"
#include "Persistence/ActivityStore.h"
#include "Platform/Clock.h"
#include "ScreenshotImport/MonthFolders.h"
#include "Support/TestFiles.h"
#include "Support/TestMain.h"
#include "Theme/ThumbnailLoader.h"
#include "UI/Attendance/AttendanceKit.h"
#include "UI/Dashboard/ActivityCalendarCard.h"
#include "UI/Kit/MonthTileGrid.h"
#include "UI/Dashboard/ActivityDetailView.h"
#include "UI/Kit/GlassField.h"
#include "UI/Rename/RenamePage.h"
#include "UI/Rename/RenamePanel.h"
#include "UI/Dashboard/AddEvidenceCard.h"
#include "UI/Dashboard/DashboardPage.h"
#include "UI/Dashboard/EvidenceCard.h"
#include "UI/Dashboard/EvidenceList.h"
#include "UI/Dashboard/EvidenceSection.h"
#include "UI/Dashboard/PageDropOverlay.h"
#include "UI/Dashboard/TaskDropdown.h"
#include "UI/Kit/Card.h"
#include "UI/Kit/ColumnLayout.h"
#include "UI/Kit/ElidedLabel.h"
#include "UI/Kit/GlassDayPicker.h"
#include "UI/Kit/StatCard.h"
#include "UI/Kit/PageHeader.h"
#include "UI/Kit/QuestionSheet.h"
#include "UI/Kit/Pill.h"
#include "UI/Kit/PlainButton.h"
#include "UI/Kit/GlassTile.h"
#include "UI/Kit/SoftButton.h"
#include "UI/Appearance.h"
#include "UI/RootView.h"

using namespace Lumio;
using namespace Lumio::Test;
using namespace Qt::StringLiterals;

namespace DashboardTests {

namespace {

// Two catalog tasks whose first three fields feed LogTaskSelection. Index 0 is the task Month
// gives its first `withTask` records. Index 1 is the one tests choose or update to, so a card that
// shows it proves the change arrived. The list is built anew on each call.
QList<PlanTask> tasks()
{
    // The three trailing fields are left empty; only task, initiative and epic are read in this
    // file.
    return {PlanTask{QStringLiteral("Rapat Koordinasi Mingguan"), QStringLiteral("Tata Kelola"),
                     QStringLiteral("Koordinasi"), {}, {}, {}},
            PlanTask{QStringLiteral("Pembuatan Konten Sosial"), QStringLiteral("Komunikasi"), QStringLiteral("Konten"),
                     {}, {}, {}}};
}

// A small month on disk: renamed, dated screenshots of March 2026, the
// first `withTask` of them with a task chosen, and one not yet renamed.
struct Month
{
    // Owns the folders, settings, store and model that every test reaches through `m.h`; the
    // records below are saved into its store before the model is built.
    ModelHarness h;
    // The records as written to the store, in creation order: indices 0 to 3 are the fixed four
    // and index 4 + i is Kegiatan i. Tests address screenshots by index, and may edit them, save
    // them again and call build anew.
    QList<ActivityRecord> records;

    // Writes one image into the month folder of the master directory and returns a record that
    // describes it as already renamed and dated from its filename. For example, day 2 with the
    // title Analisis Data gives the file 03-02_Analisis Data.png and an activity time of 10:02.
    // The record is only returned; the constructor saves all records at once.
    ActivityRecord shot(const QString &title, int day, int seed)
    {
        // The day is zero-padded to two digits, so day 6 becomes 06 and the names sort by day.
        const QString name = QStringLiteral("03-%1_%2.png").arg(day, 2, 10, QChar(u'0')).arg(title);
        const QString folder = QDir(h.master()).filePath(MonthFolders::canonicalName(3));
        // The folder is made on the first call and reused afterwards; mkpath also succeeds when
        // the folder already exists.
        QDir().mkpath(folder);
        const QString path = h.writeShot(folder, name, seed);
        ActivityRecord record;
        record.id = QUuid::createUuid();
        record.currentFileURL = QUrl::fromLocalFile(path);
        record.originalFileURL = record.currentFileURL;
        record.originalFilename = name;
        record.currentFilename = name;
        // The hash is the seed as text. With more than 50 extra screenshots the seeds start again
        // from 5, so later records share a hash with earlier ones.
        record.contentHash = QString::number(seed);
        record.periodKey = QStringLiteral("2026-03");
        // The seed doubles as the minute, so the records of one day get distinct times in seed
        // order. Seeds stay at or below 54 because of `i % 50`, which is inside QTime's minute
        // range.
        record.activityDate = Moment::fromDateTime(QDateTime(QDate(2026, 3, day), QTime(10, seed)));
        // Dated from the filename, with no confirmation pending and already renamed, so each card
        // starts settled; the constructor makes record 3 the one exception.
        record.dateSource = DateSource::filename;
        record.dateNeedsConfirmation = false;
        record.renameStatus = RenameStatus::renamed;
        record.activityTitle = title;
        // Created one hour after the activity time, at 11:<seed>, and never updated since.
        record.createdAt = Moment::fromDateTime(QDateTime(QDate(2026, 3, day), QTime(11, seed)));
        record.updatedAt = record.createdAt;
        return record;
    }

    // `more` further screenshots, three a day from the 6th on, make the
    // month longer than the window.
    explicit Month(int withTask = 0, int more = 0)
    {
        // Profile and daily target are written to the settings before build runs.
        h.settings().setProfileName(QStringLiteral("Rina Ayu"));
        h.settings().setProfilePlatform(QStringLiteral("Literasi"));
        h.settings().setDailyTarget(2);
        // The fixed four: two on day 2, one on day 3 and one on day 5. Search, calendar and log
        // tests count on them; for example, RAPAT matches indices 0 and 2, and day 2 holds indices
        // 0 and 1.
        records = {shot(QStringLiteral("Rapat Koordinasi"), 2, 1), shot(QStringLiteral("Analisis Data"), 2, 2),
                   shot(QStringLiteral("Rapat Evaluasi"), 3, 3), shot(QStringLiteral("Penyusunan Laporan"), 5, 4)};
        // Record 3 keeps its original name, which gives the list one card that is not yet renamed.
        records[3].renameStatus = RenameStatus::original;
        // Every fourth title is long enough to make its card taller.
        const QString longer = QStringLiteral(" bersama tim lintas unit untuk penyusunan materi publikasi, laporan "
                                              "bulanan, evaluasi program, dokumentasi kegiatan lapangan, rekapitulasi "
                                              "anggaran dan rencana tindak lanjut")
                                   .repeated(4);
        // Extra screenshot i lands on day 6 + i / 3 with seed 5 + i % 50. So i = 0..2 fall on day
        // 6, i = 18..20 on day 12, and with 60 extras the last three fall on day 25.
        for (int i = 0; i < more; ++i) {
            records.append(shot(QStringLiteral("Kegiatan %1").arg(i), 6 + i / 3, 5 + i % 50));
            // Every fourth extra (i = 3, 7, 11, ...) gets the repeated suffix appended to its
            // title.
            if (i % 4 == 3)
                records.last().activityTitle = *records.last().activityTitle + longer;
        }
        // Only the first `withTask` records get task 0; `withTask` must stay within the number of
        // records.
        for (int i = 0; i < withTask; ++i)
            records[i].logTask = LogTaskSelection{tasks().at(0).task, tasks().at(0).initiative, tasks().at(0).epic};
        // The catalog is written as task-catalog.json in the data directory before build, so the
        // task dropdowns in the tests can find both tasks.
        TaskCatalog catalog;
        catalog.tasks = tasks();
        QDir().mkpath(h.dataDir());
        QFile file(QDir(h.dataDir()).filePath(QStringLiteral("task-catalog.json")));
        // If the file cannot be opened, no catalog is written and nothing reports it.
        if (file.open(QIODevice::WriteOnly))
            file.write(TaskCatalog::encoder()(catalog));
        file.close();
        // QVERIFY returns from the function it sits in, which a constructor cannot do. Wrapping it
        // in a lambda that is called at once records a failed save and leaves only the lambda.
        [&] { QVERIFY(h.store().save(records)); }();
        // Build runs only after the store and the catalog are on disk.
        h.build();
        // The action for opening a URL is replaced with one that does nothing.
        h.model().setOpenAction([](const QUrl &) {});
    }
};

// Shows the view at 1400 x 900 and waits until the model has started and the harness is idle.
// Callers must check the result, since a timeout returns false rather than failing the test.
bool showAndStart(RootView &view, ModelHarness &h)
{
    view.resize(1400, 900);
    view.show();
    return Test::waitFor([&]() { return h.model().isStarted() && h.isIdle(); });
}

// Sends a drag enter and then a drop of the URLs straight to `target`, synchronously, without the
// window system. The enter comes first so the target can accept the drag as in a real drag. The
// mime data on the stack outlives both events, because sendEvent returns only after the event is
// handled.
void drop(QWidget *target, const QList<QUrl> &urls)
{
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &dropped);
}

// Walks from `inside` up through its ancestors, itself included, and returns the vertical bar of
// the first QScrollArea it meets. Returns nullptr when no scroll area encloses the widget.
QScrollBar *pageBar(QWidget *inside)
{
    for (QWidget *widget = inside; widget; widget = widget->parentWidget()) {
        if (auto *scroll = qobject_cast<QScrollArea *>(widget))
            return scroll->verticalScrollBar();
    }
    return nullptr;
}

// The glass of the cards and headers shown on the list lies one under the
// other without overlapping (a card's shadow may reach under its
// neighbour), each card on its record's row.
bool placedInOrder(EvidenceList *list)
{
    // Only direct children that are not hidden take part, so both cards and day headers are
    // compared.
    QList<QWidget *> shown;
    for (QWidget *child : list->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!child->isHidden())
            shown.append(child);
    }
    // Glass is the geometry minus the room that Kit::surfaceRoom reserves around it, so shadows
    // are left out of the overlap test.
    const auto glass = [](QWidget *widget) { return widget->geometry().marginsRemoved(Kit::surfaceRoom(widget)); };
    std::sort(shown.begin(), shown.end(), [&](QWidget *a, QWidget *b) { return glass(a).y() < glass(b).y(); });
    // After sorting by glass top, each widget must start strictly below the previous one's bottom.
    // QRect::bottom is top + height - 1, so glass spanning y 0..99 may be followed at y 100 but
    // not at y 99.
    for (int i = 1; i < shown.size(); ++i) {
        if (glass(shown.at(i)).y() <= glass(shown.at(i - 1)).bottom()) {
            qWarning() << "overlap at" << glass(shown.at(i)).y();
            return false;
        }
    }
    // A card's full geometry, shadow room included, must equal exactly the row rect that the list
    // reports for its record; headers are not checked here.
    for (QWidget *child : std::as_const(shown)) {
        if (auto *card = qobject_cast<EvidenceCard *>(child); card && card->geometry() != list->rowRect(card->recordID())) {
            qWarning() << "card off its row" << card->geometry() << list->rowRect(card->recordID());
            return false;
        }
    }
    return true;
}

// The card of a record that is on the list and in view.
EvidenceCard *shownCard(EvidenceSection *section, const QUuid &id)
{
    // builtCard gives null for a record whose card is not built. A built card counts only when it
    // is visible and part of it lies inside the clip.
    EvidenceCard *card = section->list()->builtCard(id);
    return card && card->isVisible() && !card->visibleRegion().isEmpty() ? card : nullptr;
}

// Scrolls the page until the record's row is near its top; rows measured
// on the way may move it a little, as when a person scrolls.
void scrollTo(EvidenceSection *section, const QUuid &id)
{
    QScrollBar *bar = pageBar(section);
    // The bar's parent is the container Qt puts it in, and that container's parent is the scroll
    // area. The cast relies on that nesting and on `section` being inside a scroll area.
    auto *scroll = qobject_cast<QScrollArea *>(bar->parentWidget()->parentWidget());
    // Up to five tries, 20 ms apart, each measuring the row again. The target is 100 px above the
    // row's top in the scrolled widget's coordinates. It returns early only when a try after the
    // first finds the bar already at the target; when the target is out of range, setValue clamps
    // and all five tries run.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const QRect row = section->list()->rowRect(id);
        const int wanted = section->list()->mapTo(scroll->widget(), row.topLeft()).y() - 100;
        if (bar->value() == wanted && attempt > 0)
            return;
        bar->setValue(wanted);
        QTest::qWait(20);
    }
}

// Waits for a visible QuestionSheet child with this object name. The wait's result is dropped, so
// after a timeout a sheet that was found but is hidden is still returned, or null if none was
// found; callers verify the result.
Kit::QuestionSheet *openBox(QWidget *root, const QString &name)
{
    Kit::QuestionSheet *box = nullptr;
    (void)Test::waitFor([&]() { return (box = root->findChild<Kit::QuestionSheet *>(name)) != nullptr && box->isVisible(); });
    return box;
}

// Texts a person would see cut that must stand whole: a one-line
// label narrower than its text, a wrapping label shorter than its lines, a
// button, pill or picker narrower than its label, a task title cut short, a
// calendar caption that lost a word it had room for on two lines. Labels
// that may shorten (file names in the middle, a card's title after two
// lines) are ElidedLabels and must keep their beginning and end; the
// attendance note goes under its title rather than lose its middle.
QStringList cutTexts(QWidget *root)
{
    QStringList cut;
    // Only widgets that would show when `root` is shown and that have a non-empty size are judged,
    // so widgets inside hidden parents are skipped.
    for (QWidget *w : root->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(root) || w->width() <= 0 || w->height() <= 0)
            continue;
        // An ElidedLabel may shorten only with an ellipsis (U+2026) that keeps its first and last
        // characters; card titles are exempt. So a name shortened in its middle passes, while a
        // name cut before its .png fails.
        if (auto *elided = qobject_cast<Kit::ElidedLabel *>(w)) {
            const QString shown = elided->text();
            const QString full = elided->fullText();
            if (elided->isElided() && w->objectName() != u"cardTitle"
                && (!shown.contains(QChar(0x2026)) || shown.front() != full.front() || shown.back() != full.back()))
                cut << u"shortened badly: "_s + shown;
            continue;
        }
        // Today's attendance note may be shortened only where a line of the
        // card's whole width cannot hold it.
        if (auto *note = qobject_cast<AttendanceKit::MiddleElidedLabel *>(w)) {
            if (note->text() != note->fullText())
                cut << u"note: "_s + note->text();
            continue;
        }
        // For the calendar's day captions, only the caption Akhir pekan is checked. It fails when
        // either of its words is wider than the caption, or when the caption is lower than the
        // height its wrapped text needs.
        if (w->objectName() == u"caption" && w->parentWidget()->objectName().startsWith(u"day-")) {
            auto *caption = static_cast<QLabel *>(w);
            const QFontMetrics metrics = caption->fontMetrics();
            bool wordsFit = true;
            for (const QString &word : caption->text().split(u' '))
                wordsFit = wordsFit && metrics.horizontalAdvance(word) <= caption->contentsRect().width();
            if (caption->text() == u"Akhir pekan"_s
                && (!wordsFit || caption->height() < caption->heightForWidth(caption->width())))
                cut << u"calendar: "_s + caption->text();
            continue;
        }
        if (auto *label = qobject_cast<QLabel *>(w)) {
            // Empty labels, rich-text labels and day-number labels are skipped; day numbers are
            // checked in pageFitsTheWindowWidth.
            if (label->text().isEmpty() || label->textFormat() == Qt::RichText || w->objectName() == u"number")
                continue;
            if (label->wordWrap()) {
                // A wrapping label fails when the height its text needs at its width exceeds its
                // height by more than one pixel.
                if (label->heightForWidth(label->width()) > label->height() + 1)
                    cut << u"wraps beyond its height: "_s + label->text();
                continue;
            }
            const QFontMetrics metrics = label->fontMetrics();
            // Labels that do not wrap are measured line by line at newlines, with one pixel of
            // tolerance against the contents width.
            for (const QString &line : label->text().split(u'\n')) {
                if (metrics.horizontalAdvance(line) > label->contentsRect().width() + 1)
                    cut << u"label: "_s + line;
            }
            continue;
        }
        if (auto *task = qobject_cast<TaskButton *>(w)) {
            // A task button is cut when it is lower than the height its text needs at its width.
            if (task->height() < task->heightForWidth(task->width()))
                cut << u"task: "_s + task->text();
            continue;
        }
        // A day picker's weekday may be cut; "Tgl N" never.
        if (qobject_cast<Kit::GlassDayPicker *>(w) && w->width() < w->minimumSizeHint().width())
            cut << u"day picker"_s;
        // Buttons, pills and plain buttons must be at least as wide as their size hint. The class
        // name and, for buttons, the text say which widget was cut.
        if (qobject_cast<Kit::SoftButton *>(w) || qobject_cast<Kit::Pill *>(w) || qobject_cast<Kit::PlainButton *>(w)) {
            if (w->width() < w->sizeHint().width())
                cut << QString::fromUtf8(w->metaObject()->className()) + u": "_s
                           + (qobject_cast<QAbstractButton *>(w) ? static_cast<QAbstractButton *>(w)->text() : QString());
        }
    }
    return cut;
}

} // namespace

// Each private slot is a Qt Test case, and init runs before every one of them.
class TestDashboard : public QObject
{
    Q_OBJECT

private slots:
    // A symbol the kit cannot draw leaves an empty place on a page.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("no symbol named"))); }

    // Three loose files and a folder holding a fourth are dropped on the page together. The model
    // must import them as one batch, emitting importFinished once, and keep the dropped order with
    // the folder's file last.
    void dropOfFilesAndAFolderImportsOnceInOrder()
    {
        ModelHarness h;
        h.build();
        RootView view(h.model());
        QVERIFY(showAndStart(view, h));
        const QStringList files{h.writeShot(h.sources(), QStringLiteral("Screenshot 2026-03-02 at 09.00.00.png"), 1),
                                h.writeShot(h.sources(), QStringLiteral("Screenshot 2026-03-03 at 09.00.00.png"), 2),
                                h.writeShot(h.sources(), QStringLiteral("Screenshot 2026-03-04 at 09.00.00.png"), 3)};
        const QString folder = h.sources() + QStringLiteral("/lagi");
        QDir().mkpath(folder);
        h.writeShot(folder, QStringLiteral("Screenshot 2026-03-05 at 09.00.00.png"), 4);
        QList<QUrl> urls;
        for (const QString &file : files)
            urls.append(QUrl::fromLocalFile(file));
        urls.append(QUrl::fromLocalFile(folder));

        QSignalSpy finished(&h.model(), &AppModel::importFinished);
        drop(view.page(), urls);
        // QTRY_VERIFY polls while running the event loop, so the background import can finish.
        QTRY_VERIFY(h.isIdle());
        QCOMPARE(finished.count(), 1);
        QStringList imported;
        for (const ActivityRecord &record : h.model().records())
            imported.append(record.originalFilename);
        QCOMPARE(imported, QStringList({QStringLiteral("Screenshot 2026-03-02 at 09.00.00.png"),
                                        QStringLiteral("Screenshot 2026-03-03 at 09.00.00.png"),
                                        QStringLiteral("Screenshot 2026-03-04 at 09.00.00.png"),
                                        QStringLiteral("Screenshot 2026-03-05 at 09.00.00.png")}));
    }

    // The import presenter is replaced by one that picks three paths, two files and a folder, and
    // then closes at once. Clicking the choose button needs no file dialog, and both callbacks run
    // before click returns.
    void chosenFilesAndFolderAreImportedInOneCall()
    {
        ModelHarness h;
        h.build();
        RootView view(h.model());
        QStringList chosen{h.writeShot(h.sources(), QStringLiteral("Screenshot 2026-03-02 at 09.00.00.png"), 1),
                           h.writeShot(h.sources(), QStringLiteral("Screenshot 2026-03-03 at 09.00.00.png"), 2)};
        const QString folder = h.sources() + QStringLiteral("/folder");
        QDir().mkpath(folder);
        h.writeShot(folder, QStringLiteral("Screenshot 2026-03-04 at 09.00.00.png"), 3);
        chosen.append(folder);
        int opened = 0;
        view.setImportPresenter([&](QWidget *, std::function<void(const QStringList &)> pick, std::function<void()> closed) {
            ++opened;
            pick(chosen);
            closed();
        });
        QVERIFY(showAndStart(view, h));
        QSignalSpy finished(&h.model(), &AppModel::importFinished);
        view.findChild<Kit::SoftButton *>(QStringLiteral("chooseScreenshots"))->click();
        QCOMPARE(opened, 1);
        // Once the presenter has closed, the model no longer flags the importer as shown.
        QVERIFY(!h.model().showImporter());
        QTRY_VERIFY(h.isIdle());
        QCOMPARE(finished.count(), 1);
        QCOMPARE(h.model().records().size(), 3);
    }

    // For the page and then for the add card, a drag enter must be accepted and show its hint,
    // fade it to exactly 1.0 and leave it transparent to the mouse. A drag leave must fade it to
    // 0.0 and hide it.
    void dragsShowTheDropHints()
    {
        Month m;
        RootView view(m.h.model());
        QVERIFY(showAndStart(view, m.h));
        auto *page = qobject_cast<DashboardPage *>(view.page());
        auto *card = view.findChild<AddEvidenceCard *>();
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(m.h.sources())});
        for (QWidget *target : {static_cast<QWidget *>(page), static_cast<QWidget *>(card)}) {
            QWidget *hint = target == page ? static_cast<QWidget *>(page->dropOverlay()) : card->dropOutline();
            // How far the hint has faded in: it ends fully shown or fully gone.
            const auto shown = [&]() {
                return target == page ? page->dropOverlay()->opacity() : card->dropHighlight();
            };
            QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &enter);
            QVERIFY(enter.isAccepted());
            QVERIFY(hint->isVisible());
            QTRY_COMPARE(shown(), 1.0);
            QVERIFY(hint->testAttribute(Qt::WA_TransparentForMouseEvents));
            QDragLeaveEvent leave;
            QCoreApplication::sendEvent(target, &leave);
            QTRY_COMPARE(shown(), 0.0);
            QVERIFY(!hint->isVisible());
        }
        // A drop without addresses is refused and imports nothing.
        QMimeData empty;
        empty.setText(QStringLiteral("teks"));
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &empty, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(page, &enter);
        QVERIFY(!enter.isAccepted());
    }

    void searchFieldLeavesDropsToThePage()
    {
        Month m;
        RootView view(m.h.model());
        QVERIFY(showAndStart(view, m.h));
        QLineEdit *search = view.findChild<EvidenceSection *>()->searchField();
        // Qt hands a drag to the nearest widget under the pointer that takes
        // drops: for the search field, that is the page.
        QVERIFY(!search->acceptDrops());
        // Walks up from the field's parent, as Qt does, to the first ancestor that takes drops.
        QWidget *taker = search->parentWidget();
        while (taker && !taker->acceptDrops())
            taker = taker->parentWidget();
        QCOMPARE(taker, view.page());
        QVERIFY(search->text().isEmpty());
    }

    void searchKeystrokesUpdateTheList()
    {
        Month m;
        RootView view(m.h.model());
        QVERIFY(showAndStart(view, m.h));
        auto *section = view.findChild<EvidenceSection *>();
        // The four fixed records give a count of 4. RAPAT matches Rapat Koordinasi and Rapat
        // Evaluasi whatever their case, which leaves 2 and hides the Analisis Data card.
        QCOMPARE(section->countLabel()->text(), QStringLiteral("4 screenshot \u00b7 dikelompokkan per tanggal"));
        EvidenceCard *analysis = section->cardFor(m.records.at(1).id);
        QVERIFY(analysis);
        QTest::keyClicks(section->searchField(), QStringLiteral("RAPAT"));
        QCOMPARE(section->countLabel()->text(), QStringLiteral("2 screenshot \u00b7 dikelompokkan per tanggal"));
        QVERIFY(analysis->isHidden());
        // The same card comes back, not a new one.
        section->searchField()->clear();
        QCOMPARE(section->cardFor(m.records.at(1).id), analysis);
        QVERIFY(!analysis->isHidden());
        // A search with no match shows the noResults label and disables the collapse button.
        QTest::keyClicks(section->searchField(), QStringLiteral("tidak ada"));
        QVERIFY(!section->findChild<QLabel *>(QStringLiteral("noResults"))->isHidden());
        QVERIFY(!section->collapseButton()->isEnabled());
    }

    void farCardsAreBuiltOnlyInViewAndComeBackUpToDate()
    {
        // Sixty extras make 64 records. The first record's card is out of view at the start, fewer
        // than 30 cards are ever built, and the last card is not built while the first is shown.
        Month m(0, 60);
        RootView view(m.h.model());
        QVERIFY(showAndStart(view, m.h));
        auto *section = view.findChild<EvidenceSection *>();
        const QUuid first = m.records.at(0).id;
        const QUuid last = m.records.constLast().id;
        QTRY_VERIFY(shownCard(section, first) == nullptr);
        scrollTo(section, first);
        QTRY_VERIFY(shownCard(section, first));
        QVERIFY(!section->list()->builtCard(last));
        QVERIFY(section->builtCards() < 30);
        QVERIFY(placedInOrder(section->list()));

        // The first card is changed while the end of the month is shown.
        scrollTo(section, last);
        QTRY_VERIFY(shownCard(section, last));
        QVERIFY(placedInOrder(section->list()));
        QVERIFY(section->builtCards() < 30);
        QVERIFY(!shownCard(section, first));
        // Record 0 gets a new title and task 1 while its card is out of view. After scrolling
        // back, the card must show both, with the pill Siap dicatat that follows once a task is
        // set.
        m.h.model().update(first, [](ActivityRecord &record) {
            record.activityTitle = QStringLiteral("Rapat Koordinasi Humas");
            record.logTask = LogTaskSelection{tasks().at(1).task, tasks().at(1).initiative, tasks().at(1).epic};
        });
        QTRY_VERIFY(m.h.isIdle());
        scrollTo(section, first);
        EvidenceCard *card = nullptr;
        QTRY_VERIFY((card = shownCard(section, first)) != nullptr);
        QCOMPARE(card->findChild<QLabel *>(QStringLiteral("cardTitle"))->text(), QStringLiteral("Rapat Koordinasi Humas"));
        QCOMPARE(card->pillText(), QStringLiteral("Siap dicatat"));
        QVERIFY(card->findChild<TaskDropdown *>()->button()->text().contains(tasks().at(1).task));
        QVERIFY(placedInOrder(section->list()));
    }

    void searchShowsOnlyMatchingCardsWhileScrolled()
    {
        // Record 40 is Kegiatan 36 on day 18, far past the first window. The search then runs
        // while the page is scrolled there.
        Month m(0, 60);
        RootView view(m.h.model());
        QVERIFY(showAndStart(view, m.h));
        auto *section = view.findChild<EvidenceSection *>();
        scrollTo(section, m.records.at(40).id);
        QTRY_VERIFY(shownCard(section, m.records.at(40).id));
        QTest::keyClicks(section->searchField(), QStringLiteral("kegiatan 1"));
        // Kegiatan 1 and Kegiatan 10 to 19.
        QCOMPARE(section->countLabel()->text(), QStringLiteral("11 screenshot \u00b7 dikelompokkan per tanggal"));
        // The list is shorter now: the page shows its end.
        QTRY_VERIFY(section->list()->placedCards() > 0);
        QVERIFY(placedInOrder(section->list()));
        // Hidden cards remain children of the list, so only visible ones are counted and matched
        // against the search.
        int shown = 0;
        for (EvidenceCard *card : section->list()->findChildren<EvidenceCard *>()) {
            if (card->isHidden())
                continue;
            ++shown;
            const auto record = m.h.model().record(card->recordID());
            QVERIFY(record);
            QVERIFY2(record->displayTitle().startsWith(QStringLiteral("Kegiatan 1")), qPrintable(record->displayTitle()));
        }
        QVERIFY(shown > 0);
        QVERIFY(shown <= 11);
        section->searchField()->clear();
        // Clearing the search brings back all 4 + 60 records.
        QCOMPARE(section->countLabel()->text(), QStringLiteral("64 screenshot \u00b7 dikelompokkan per tanggal"));
        QTRY_VERIFY(placedInOrder(section->list()));
    }

    void foldingADayWhileScrolledMovesOnlyWhatFollows()
    {
        // Folding day 12 hides its three cards and draws the next header up; unfolding puts the
        // header back where it was.
        Month m(0, 60);
        RootView view(m.h.model());
        QVERIFY(showAndStart(view, m.h));
        auto *section = view.findChild<EvidenceSection *>();
        // The 12th: Kegiatan 18 to 20, then the 13th.
        const ActivityRecord &onDay = m.records.at(4 + 18);
        const ActivityRecord &nextDay = m.records.at(4 + 21);
        scrollTo(section, onDay.id);
        QTRY_VERIFY(shownCard(section, onDay.id));
        // Day headers are keyed by the seconds since the epoch of the day's local midnight,
        // written as text.
        const QString day = QString::number(QDateTime(QDate(2026, 3, 12), QTime(0, 0)).toSecsSinceEpoch());
        QWidget *header = section->dayHeader(day);
        QVERIFY(header);
        QWidget *next = section->dayHeader(QString::number(QDateTime(QDate(2026, 3, 13), QTime(0, 0)).toSecsSinceEpoch()));
        const int before = next->y();
        QTest::mouseClick(header->findChild<QPushButton *>(QStringLiteral("foldToggle")), Qt::LeftButton);
        QTRY_VERIFY(!shownCard(section, onDay.id));
        // Folded, the next header starts one past the folded header's bottom plus a 16 px gap: a
        // header whose bottom is y 499 puts the next one at 516.
        QCOMPARE(next->y(), header->geometry().bottom() + 1 + 16);
        QVERIFY(next->y() < before);
        QVERIFY(placedInOrder(section->list()));
        QTest::mouseClick(header->findChild<QPushButton *>(QStringLiteral("foldToggle")), Qt::LeftButton);
        QTRY_VERIFY(shownCard(section, onDay.id));
        QTRY_COMPARE(next->y(), before);
        QVERIFY(placedInOrder(section->list()));
        scrollTo(section, nextDay.id);
        QTRY_VERIFY(shownCard(section, nextDay.id));
        QVERIFY(placedInOrder(section->list()));
    }

    // Cards above the view are measured as they come near it; what is on
    // screen moves only by what was scrolled.
    void scrollingUpFromTheEndMovesTheViewEvenly()
    {
        Month m(0, 60);
        RootView view(m.h.model());
        QVERIFY(showAndStart(view, m.h));
        auto *section = view.findChild<EvidenceSection *>();
        scrollTo(section, m.records.constLast().id);
        QTRY_VERIFY(shownCard(section, m.records.constLast().id));
        QScrollBar *bar = pageBar(section);
        QWidget *viewport = bar->parentWidget()->parentWidget()->findChild<QWidget *>(QStringLiteral("qt_scrollarea_viewport"));
        QVERIFY(viewport);
        // Forty steps of 90 px each. Before each step the topmost visible card is found. After the
        // bar moves up by 90 and events are processed, that same card must sit exactly 90 px lower
        // in the viewport, so measuring cards above it never shifts what is shown.
        for (int step = 0; step < 40; ++step) {
            EvidenceCard *top = nullptr;
            for (EvidenceCard *card : section->list()->findChildren<EvidenceCard *>()) {
                const int y = card->mapTo(viewport, QPoint()).y();
                if (!card->isHidden() && y + card->height() > 0 && y < viewport->height()
                    && (!top || y < top->mapTo(viewport, QPoint()).y()))
                    top = card;
            }
            QVERIFY(top);
            const QUuid id = top->recordID();
            const int before = top->mapTo(viewport, QPoint()).y();
            bar->setValue(bar->value() - 90);
            QCoreApplication::processEvents();
            // The widget still carries the same record, so it was not reused for another row
            // during the step.
            QCOMPARE(top->recordID(), id);
            QCOMPARE(top->mapTo(viewport, QPoint()).y(), before + 90);
        }
        QVERIFY(placedInOrder(section->list()));
    }

    void openTaskListStaysThroughUpdatesAndScrolling()
    {
        // The task list of record 10 (Kegiatan 6) is opened and filtered by rapat. Then another
        // record's update and a scroll to the end must leave that card built on the same record,
        // with its popup open and the typed text intact.
        Month m(0, 60);
        RootView view(m.h.model());
        QVERIFY(showAndStart(view, m.h));
        view.activateWindow();
        auto *section = view.findChild<EvidenceSection *>();
        const QUuid id = m.records.at(10).id;
        scrollTo(section, id);
        EvidenceCard *card = nullptr;
        QTRY_VERIFY((card = shownCard(section, id)) != nullptr);
        auto *dropdown = card->findChild<TaskDropdown *>();
        dropdown->open();
        QTRY_VERIFY(dropdown->popup() && dropdown->popup()->isVisible());
        QTest::keyClicks(dropdown->searchField(), QStringLiteral("rapat"));
        // Another record changes, the list scrolls far away and back.
        m.h.model().update(m.records.at(11).id,
                           [](ActivityRecord &record) { record.activityTitle = QStringLiteral("Kegiatan Lain"); });
        QTRY_VERIFY(m.h.isIdle());
        scrollTo(section, m.records.constLast().id);
        QTRY_VERIFY(shownCard(section, m.records.constLast().id));
        // The card with the open list stays built even though its row is far out of view.
        QCOMPARE(section->list()->builtCard(id), card);
        QCOMPARE(card->recordID(), id);
        QVERIFY(dropdown->popup() && dropdown->popup()->isVisible());
        QCOMPARE(dropdown->searchField()->text(), QStringLiteral("rapat"));
        scrollTo(section, id);
        QTRY_VERIFY(shownCard(section, id) == card);
        QVERIFY(dropdown->popup() && dropdown->popup()->isVisible());
        QVERIFY(placedInOrder(section->list()));
    }

    void calendarDayClickedTwiceTogglesItsFilter()
    {
        // Day 2 holds records 0 and 1, so filtering to it shows 2. A second click on the same cell
        // clears the filter and the count returns to 4.
        Month m;
        RootView view(m.h.model());
        QVERIFY(showAndStart(view, m.h));
        auto *calendar = view.findChild<ActivityCalendarCard *>();
        auto *section = view.findChild<EvidenceSection *>();
        QTest::mouseClick(calendar->dayCell(2), Qt::LeftButton);
        QVERIFY(m.h.model().dayFilter());
        QCOMPARE(m.h.model().dayFilter()->date(), QDate(2026, 3, 2));
        QCOMPARE(section->countLabel()->text(), QStringLiteral("2 screenshot \u00b7 dikelompokkan per tanggal"));
        QVERIFY(calendar->resetButton()->isVisible());
        QTest::mouseClick(calendar->dayCell(2), Qt::LeftButton);
        QVERIFY(!m.h.model().dayFilter());
        QCOMPARE(section->countLabel()->text(), QStringLiteral("4 screenshot \u00b7 dikelompokkan per tanggal"));
    }

    // The keyboard does what a click does: Space or Return on a day filters
    // the list to it, and on the filtered day clears the filter.
    void calendarDayByKeyboardTogglesItsFilter()
    {
        Month m;
        RootView view(m.h.model());
        QVERIFY(showAndStart(view, m.h));
        auto *calendar = view.findChild<ActivityCalendarCard *>();
        auto *sheet = calendar->findChild<Kit::MonthTileGrid *>();
        QVERIFY(sheet);
        // The grid must have focus so that the key clicks reach it.
        sheet->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(sheet->hasFocus());
        QTest::keyClick(sheet, Qt::Key_Right); // from the 1st
        QTest::keyClick(sheet, Qt::Key_Space);
        QVERIFY(m.h.model().dayFilter());
        QCOMPARE(m.h.model().dayFilter()->date(), QDate(2026, 3, 2));
        QTest::keyClick(sheet, Qt::Key_Return);
        QVERIFY(!m.h.model().dayFilter());
    }

    void pageFitsTheWindowWidth_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("smallest window") << QSize(1240, 760);
        QTest::newRow("large window") << QSize(1600, 1000);
    }

    // The page scrolls up and down only: nothing on it may be wider than
    // the window gives it, and the figure row stays inside the page.
    void pageFitsTheWindowWidth()
    {
        // The window is resized after the view has started, so the layouts must follow a resize
        // and not only the first show.
        QFETCH(QSize, window);
        Month m;
        RootView view(m.h.model());
        QVERIFY(showAndStart(view, m.h));
        view.resize(window);
        QTRY_COMPARE(view.size(), window);
        auto *page = view.findChild<DashboardPage *>();
        QVERIFY(page);
        auto *scroll = page->findChild<QScrollArea *>();
        QVERIFY(scroll);
        // A horizontal maximum of 0 means nothing on the page can scroll sideways.
        QTRY_COMPARE(scroll->horizontalScrollBar()->maximum(), 0);
        QVERIFY(scroll->widget()->width() <= scroll->viewport()->width());
        // The figure row spans the page's width and its last card ends
        // inside it (a tile's shadow may spill a little past its slot).
        QWidget *stats = page->statistics();
        // The figure row's right glass edge plus 40 px must equal the viewport width, which leaves
        // a 40 px margin on the right. Tiles may reach up to 30 px past the row on either side.
        const int statsRight = stats->width() - Kit::surfaceRoom(stats).right();
        QCOMPARE(stats->mapTo(scroll->widget(), QPoint(statsRight, 0)).x() + 40, scroll->viewport()->width());
        const auto tiles = stats->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(tiles.size() >= 4);
        for (QWidget *tile : tiles) {
            if (tile->isHidden())
                continue;
            QVERIFY(tile->width() > 0);
            QVERIFY(tile->geometry().left() >= -30);
            QVERIFY(tile->geometry().right() <= stats->width() + 30);
        }
        // The figure tiles read level: one title size, the figures on one
        // baseline, whatever lines their titles and captions take.
        QList<Kit::StatCard *> figures;
        for (auto *card : stats->findChildren<Kit::StatCard *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!card->isHidden())
                figures.append(card);
        }
        QVERIFY(figures.size() >= 4);
        // Title pixel sizes and value baselines are compared with those of the first visible
        // figure tile, mapped into the row's coordinates.
        for (const Kit::StatCard *card : std::as_const(figures)) {
            QCOMPARE(card->titleFont().pixelSize(), figures.first()->titleFont().pixelSize());
            QCOMPARE(card->mapTo(stats, QPointF(0, card->valueBaseline())).y(),
                     figures.first()->mapTo(stats, QPointF(0, figures.first()->valueBaseline())).y());
        }
        // A narrow day column still shows its whole day number.
        for (int day = 1; day <= 31; ++day) {
            // Each of day-1 to day-31 must exist and must fit its digits inside the number label's
            // contents width.
            auto *cell = page->calendar()->findChild<QWidget *>(QStringLiteral("day-%1").arg(day));
            QVERIFY(cell);
            auto *number = cell->findChild<QLabel *>(QStringLiteral("number"));
            QVERIFY(number);
            const QString digits = QString::number(day);
            QVERIFY2(number->fontMetrics().horizontalAdvance(digits) <= number->contentsRect().width(),
                     qPrintable(digits));
        }
    }

    // At the smallest window, with long names everywhere, the dashboard and
    // the rename page show whole every text that must stand whole.
    void longNamesAreNotCutWhereTheyMustShowWhole()
    {
        // Record 0 gets a task, then long texts are set: the profile name, two tribes, record 0's
        // file name and task, and record 1's title. They are saved and built again so the page
        // starts with them.
        Month m(1);
        const QString longTask = u"[RANVE] Rapat Koordinasi Penyusunan Rencana Kerja dan Anggaran Triwulan Kedua Bersama "
                                 "Seluruh Mitra Daerah"_s;
        m.h.settings().setProfileName(u"Rina Ayu Kusumawardhani Prameswari Nugraheni"_s);
        m.h.settings().setProfileTribes({u"RANVE"_s, u"BMC"_s});
        m.records[0].currentFilename = u"03-02_Rapat Koordinasi Evaluasi Program Literasi Digital Kabupaten.png"_s;
        m.records[0].logTask = LogTaskSelection{longTask, u"Tata Kelola"_s, u"Koordinasi"_s};
        m.records[1].activityTitle = u"Analisis Data Registrasi Layanan Pengaduan Masyarakat dan Rekapitulasi Hasil "
                                     "Survei Kepuasan Pengguna Aplikasi"_s;
        QVERIFY(m.h.store().save(m.records));
        m.h.build();
        RootView view(m.h.model());
        QVERIFY(showAndStart(view, m.h));
        view.resize(1240, 760);
        QTRY_COMPARE(view.size(), QSize(1240, 760));
        auto *section = view.findChild<EvidenceSection *>();
        for (const ActivityRecord &record : m.records)
            QVERIFY(section->cardFor(record.id));
        // A short wait lets pending layout settle before any text is measured.
        QTest::qWait(50);
        QStringList cut = cutTexts(view.page());
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u" | "_s)));
        // The chosen task's title wraps in its button, whole.
        auto *task = section->cardFor(m.records.at(0).id)->findChild<TaskButton *>();
        QCOMPARE(task->text(), longTask);
        QVERIFY(task->titleLines() > 1);
        // The card's file name is shortened in the middle: date and extension stay.
        auto *file = section->cardFor(m.records.at(0).id)->fileLabel();
        // Middle elision keeps the 03-02_ date prefix and the .png extension.
        QVERIFY(file->text().startsWith(u"03-02_"_s) && file->text().endsWith(u".png"_s));

        // The same check runs on the rename page once it has built at least three cards.
        m.h.model().setPage(AppPage::rename);
        auto *rename = qobject_cast<RenamePage *>(view.page());
        QVERIFY(rename);
        QTRY_VERIFY(rename->builtCards() >= 3);
        QTest::qWait(50);
        cut = cutTexts(view.page());
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u" | "_s)));
    }

    // The cards of a list share one layout: their buttons keep one right
    // edge, whichever of them a card shows (one not yet renamed has no log
    // button), and in the smallest window the text takes the room there is:
    // a column of at least minimumTextWidth, the file name whole.
    void evidenceCardsShareOneLayout_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1240") << QSize(1240, 760);
        QTest::newRow("1600") << QSize(1600, 1000);
    }
    void evidenceCardsShareOneLayout()
    {
        QFETCH(QSize, size);
        // Record 0 gets a task, and record 1 gets a new file name and title before the store is
        // saved and the model is built again.
        Month m(1);
        m.records[1].currentFilename = u"03-02_Mendiseminasikan Siaran Pers Kegiatan.png"_s;
        m.records[1].activityTitle = u"Mendiseminasikan Siaran Pers Kegiatan"_s;
        QVERIFY(m.h.store().save(m.records));
        m.h.build();
        RootView view(m.h.model());
        QVERIFY(showAndStart(view, m.h));
        view.resize(size);
        QTRY_COMPARE(view.size(), size);
        auto *section = view.findChild<EvidenceSection *>();
        QList<EvidenceCard *> cards;
        for (const ActivityRecord &record : m.records) {
            EvidenceCard *card = nullptr;
            QTRY_VERIFY((card = section->cardFor(record.id)) != nullptr && card->isVisible());
            cards.append(card);
        }
        QTest::qWait(50);
        QVERIFY(cards.at(0)->logButton()->isVisible());
        // Record 3 is not renamed, so its card shows no log button.
        QVERIFY(!cards.at(3)->logButton()->isVisible());
        // The right end of each line of buttons, in the list's coordinates.
        QList<int> ends;
        for (EvidenceCard *card : std::as_const(cards)) {
            QMap<int, int> lineEnds;
            // Each visible button is grouped by the line it sits on, which is its capsule centre's
            // y in the card. The rightmost capsule edge of each line, in the section's
            // coordinates, must agree with every other line's within 1 px across all four cards.
            for (Kit::SoftButton *button : {card->renameButton(), card->logButton(), card->dateButton(),
                                            card->trashButton()}) {
                if (!button->isVisible())
                    continue;
                const QRect capsule = button->capsuleRect().toAlignedRect();
                const int line = button->mapTo(card, capsule.center()).y();
                lineEnds[line] = std::max(lineEnds.value(line), button->mapTo(section, capsule.topRight()).x());
            }
            ends += lineEnds.values();
            // Only in the smallest window: the title column must be at least minimumTextWidth, and
            // neither the file name nor the title may be shortened.
            if (size.width() == 1240) {
                QVERIFY2(card->titleLabel()->width() >= EvidenceCard::minimumTextWidth,
                         qPrintable(QString::number(card->titleLabel()->width())));
                QVERIFY2(!card->fileLabel()->isElided(), qPrintable(card->fileLabel()->text()));
                QVERIFY(!card->titleLabel()->isElided());
            }
        }
        QVERIFY(!ends.isEmpty());
        for (const int end : std::as_const(ends))
            QVERIFY2(std::abs(end - ends.constFirst()) <= 1, qPrintable(QString::number(end - ends.constFirst())));
        // The first card's title takes one line.
        QCOMPARE(cards.at(1)->titleLabel()->text(), *m.records.at(1).activityTitle);
    }

    // Turned dark while it is open, each page looks as it does when opened
    // dark: no card, header or tile keeps a colour of the light look.
    void turningDarkLeavesNoLightColourBehind_data()
    {
        QTest::addColumn<AppPage>("page");
        QTest::newRow("dashboard") << AppPage::dashboard;
        QTest::newRow("rename") << AppPage::rename;
        QTest::newRow("calendar") << AppPage::calendar;
        QTest::newRow("attendance") << AppPage::attendance;
    }
    void turningDarkLeavesNoLightColourBehind()
    {
        // A view opened light and then turned dark is pictured against a second view opened dark
        // on the same model.
        QFETCH(AppPage, page);
        Month m(2);
        // Record 0 is logged first so the pictures include a logged card, and the toast is cleared
        // so it cannot differ between the pictures.
        m.h.model().logChosenTask(m.records.at(0).id);
        QTRY_VERIFY(m.h.model().record(m.records.at(0).id)->isLocallyLogged() && m.h.isIdle());
        m.h.model().setToast(std::nullopt);
        m.h.model().setPage(page);
        // The top of the page and its cards, the logged one first.
        const auto picture = [&](RootView &view) {
            view.resize(1240, 760);
            QTest::qWait(50);
            QImage both(1240, 2 * 760, QImage::Format_ARGB32);
            QPainter painter(&both);
            for (int part = 0; part < 2; ++part) {
                // The page header is used to find the page's scroll bar; on a page without a
                // header or scroll area, nothing is scrolled.
                if (QScrollBar *bar = pageBar(view.page()->findChild<Kit::PageHeader *>()))
                    bar->setValue(0);
                if (part == 1) {
                    if (auto *section = view.page()->findChild<EvidenceSection *>())
                        scrollTo(section, m.records.at(0).id);
                    else if (QScrollBar *bar = pageBar(view.page()->findChild<Kit::PageHeader *>()))
                        bar->setValue(320);
                }
                QTest::qWait(600); // the pictures are read
                // Where the keyboard is differs between the two windows.
                if (QWidget *focused = QApplication::focusWidget())
                    focused->clearFocus();
                QTest::qWait(50);
                painter.drawImage(0, part * 760, view.grab().toImage());
            }
            return both;
        };
        applyAppearance(AppearanceMode::light, false);
        RootView turned(m.h.model());
        QVERIFY(showAndStart(turned, m.h));
        picture(turned);
        applyAppearance(AppearanceMode::dark, false);
        const QImage afterTurning = picture(turned);
        RootView opened(m.h.model());
        QVERIFY(showAndStart(opened, m.h));
        const QImage openedDark = picture(opened);
        // The light look is restored so the tests after this one start light.
        applyAppearance(AppearanceMode::light, false);

        QCOMPARE(afterTurning.size(), openedDark.size());
        int differing = 0;
        // The scroll bar's handle follows the page's length, which the
        // cards built on the way change: only the page is compared.
        const int scrollBar = 16;
        for (int y = 0; y < afterTurning.height(); ++y) {
            for (int x = 0; x < afterTurning.width() - scrollBar; ++x) {
                const QColor a = afterTurning.pixelColor(x, y);
                const QColor b = openedDark.pixelColor(x, y);
                // A pixel differs when the summed channel differences exceed 24, so small
                // antialiasing noise passes: differences of 10, 8 and 6 sum to 24 and pass.
                differing += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 24;
            }
        }
        // Both pictures are saved to the temporary folder only on failure, for comparing by eye.
        if (differing > 0) {
            afterTurning.save(QDir(QDir::tempPath()).filePath(u"turned-dark.png"_s));
            openedDark.save(QDir(QDir::tempPath()).filePath(u"opened-dark.png"_s));
        }
        QVERIFY2(differing == 0, qPrintable(QString::number(differing) + u" pixels differ"_s));
    }

    void dayLogDialog_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("accepted records the day") << true;
        QTest::newRow("cancelled records nothing") << false;
    }
    void dayLogDialog()
    {
        // Month(2) gives day 2's two records a task, so its log button reads (2). Return accepts
        // and logs both, Escape logs neither, and record 2 on day 3 is never logged.
        QFETCH(bool, accept);
        Month m(2);
        RootView view(m.h.model());
        QVERIFY(showAndStart(view, m.h));
        auto *section = view.findChild<EvidenceSection *>();
        const QString day2 = QString::number(QDateTime(QDate(2026, 3, 2), QTime(0, 0)).toSecsSinceEpoch());
        Kit::SoftButton *dayLog = section->dayLogButton(day2);
        QVERIFY(dayLog);
        QCOMPARE(dayLog->text(), QStringLiteral("Catat ke Log (2)"));
        dayLog->click();
        Kit::QuestionSheet *box = openBox(&view, QStringLiteral("logConfirmation"));
        QVERIFY(box);
        QCOMPARE(box->title(), QStringLiteral("Catat 2 aktivitas tanggal ini ke Log Excel?"));
        // Return gives the main answer, Escape cancels.
        QTest::keyClick(box, accept ? Qt::Key_Return : Qt::Key_Escape);
        QTRY_VERIFY(m.h.isIdle());
        for (int i = 0; i < 2; ++i)
            QCOMPARE(m.h.model().record(m.records.at(i).id)->isLocallyLogged(), accept);
        QVERIFY(!m.h.model().record(m.records.at(2).id)->isLocallyLogged());
    }

    void recordLoggedFromItsCardChangesPillAndTint()
    {
        // Logging record 0 from its card changes the pill, tints the card and hides its log and
        // rename buttons. Record 1 has no task, so its log button is disabled and carries a
        // tooltip.
        Month m(1);
        RootView view(m.h.model());
        QVERIFY(showAndStart(view, m.h));
        EvidenceCard *card = view.findChild<EvidenceSection *>()->cardFor(m.records.at(0).id);
        QCOMPARE(card->pillText(), QStringLiteral("Siap dicatat"));
        QVERIFY(!card->isTinted());
        QVERIFY(card->logButton()->isEnabled());
        card->logButton()->click();
        QTRY_COMPARE(card->pillText(), QStringLiteral("Tercatat di Log"));
        QVERIFY(card->isTinted());
        QVERIFY(card->logButton()->isHidden());
        QVERIFY(card->renameButton()->isHidden());
        // A card without a task cannot be recorded from its button.
        EvidenceCard *other = view.findChild<EvidenceSection *>()->cardFor(m.records.at(1).id);
        QVERIFY(!other->logButton()->isEnabled());
        QCOMPARE(other->logButton()->toolTip(), QStringLiteral("Pilih task di dropdown terlebih dahulu."));
    }

    // A task picked in a card's list shows on that card and counts for the
    // log buttons at once, without the page being built again.
    void chosenTaskReachesItsCardAtOnce()
    {
        Month m;
        RootView view(m.h.model());
        QVERIFY(showAndStart(view, m.h));
        view.activateWindow();
        auto *section = view.findChild<EvidenceSection *>();
        EvidenceCard *card = section->cardFor(m.records.at(0).id);
        // No record has a task here, so the log button starts disabled and the dropdown reads
        // Pilih task.
        QVERIFY(!card->logButton()->isEnabled());
        auto *dropdown = card->findChild<TaskDropdown *>();
        QVERIFY(dropdown->button()->text().contains(QStringLiteral("Pilih task")));
        dropdown->open();
        QTRY_VERIFY(dropdown->popup() && dropdown->popup()->isVisible());
        const auto rows = dropdown->popup()->findChildren<QAbstractButton *>(QStringLiteral("taskRow"));
        const auto chosen = std::find_if(rows.cbegin(), rows.cend(), [](QAbstractButton *row) {
            return row->text().contains(tasks().at(1).task);
        });
        QVERIFY(chosen != rows.cend());
        (*chosen)->click();
        // Choosing a task keeps the same card object, which shows the card is updated in place.
        QCOMPARE(section->cardFor(m.records.at(0).id), card);
        QVERIFY(dropdown->button()->text().contains(tasks().at(1).task));
        QVERIFY(card->logButton()->isEnabled());
        const QString day2 = QString::number(QDateTime(QDate(2026, 3, 2), QTime(0, 0)).toSecsSinceEpoch());
        // Day 2 and the whole month each count one record that is ready to log.
        QCOMPARE(section->dayLogButton(day2)->text(), QStringLiteral("Catat ke Log (1)"));
        QCOMPARE(section->monthLogButton()->text(), QStringLiteral("Catat Semua ke Log (1)"));
        // Recorded from its button, the draft goes and the card says so.
        card->logButton()->click();
        QTRY_COMPARE(card->pillText(), QStringLiteral("Tercatat di Log"));
        QVERIFY(section->dayLogButton(day2)->text() != QStringLiteral("Catat ke Log (1)"));
    }

    void deliveredScreenshotKeepsFileAndDate()
    {
        // A delivered screenshot can be neither trashed nor redated from its card.
        Month m;
        m.records[0].deliveryStatus = DeliveryStatus::delivered;
        QVERIFY(m.h.store().save(m.records));
        m.h.build();
        RootView view(m.h.model());
        QVERIFY(showAndStart(view, m.h));
        EvidenceCard *card = view.findChild<EvidenceSection *>()->cardFor(m.records.at(0).id);
        QVERIFY(!card->trashButton()->isEnabled());
        QVERIFY(!card->dateButton()->isEnabled());
        QCOMPARE(card->trashButton()->toolTip(),
                 QStringLiteral("Screenshot yang sudah dikirim tidak dapat dihapus agar pelacakan tetap utuh."));
    }

    void detailViewKeepsItsRenamePanelAcrossRecordChanges()
    {
        // Text typed into the rename panel of the detail sheet must survive an update of the same
        // record: the sheet keeps the panel object and the field's text.
        Month m;
        RootView view(m.h.model());
        QVERIFY(showAndStart(view, m.h));
        const ActivityRecord record = m.records.at(0);
        m.h.model().setDetailRecordID(record.id);
        QVERIFY(view.detailSheet());
        auto *panel = view.detailSheet()->findChild<RenamePanel *>();
        QVERIFY(panel);
        panel->titleField()->selectAll();
        QTest::keyClicks(panel->titleField(), QStringLiteral("Rapat Evaluasi Mingguan"));
        // Another change of the same record rebuilds the view around the panel.
        QSignalSpy changed(&m.h.model(), &AppModel::recordsChanged);
        m.h.model().update(record.id, [](ActivityRecord &edited) { edited.ocrText = QStringLiteral("teks baru"); });
        // wait runs the event loop until the signal arrives, for up to a scaled 5 s.
        QVERIFY(changed.wait(Test::scaled(5000)));
        QCOMPARE(view.detailSheet()->findChild<RenamePanel *>(), panel);
        QCOMPARE(panel->titleField()->text(), QStringLiteral("Rapat Evaluasi Mingguan"));
        QTRY_VERIFY(panel->isVisible());
    }

    void detailViewTrashesAFileThatIsThere()
    {
        Month m;
        // The desktop's trash of the test's own, with its data home missing.
        const QString dataHome = m.h.root() + u"/xdg-data"_s;
        const ScopedVariable xdg("XDG_DATA_HOME", QFile::encodeName(dataHome));
        RootView view(m.h.model());
        QVERIFY(showAndStart(view, m.h));
        const ActivityRecord record = m.records.at(0);
        m.h.model().setDetailRecordID(record.id);
        QVERIFY(view.detailSheet());
        auto *detail = view.detailSheet()->findChild<ActivityDetailView *>();
        QVERIFY(detail->showsRecord());
        QVERIFY(!detail->removeButton());
        detail->trashButton()->click();
        Kit::QuestionSheet *box = openBox(view.detailSheet(), QStringLiteral("trashConfirmation"));
        QVERIFY(box);
        box->findChild<QAbstractButton *>(QStringLiteral("confirmTrash"))->click();
        // The record leaves the model, and the file leaves its place on disk.
        QTRY_VERIFY(!m.h.model().record(record.id));
        QVERIFY(!QFileInfo::exists(record.currentFileURL.toLocalFile()));
        QVERIFY(QFileInfo::exists(dataHome + u"/Trash/files/"_s + record.currentFilename));
        QVERIFY(QFileInfo::exists(dataHome + u"/Trash/info/"_s + record.currentFilename + u".trashinfo"_s));
        // The sheet of a record that is gone tells so and still closes.
        QTRY_VERIFY(!detail->showsRecord());
        QVERIFY(view.detailSheet()->findChild<QLabel *>(QStringLiteral("notFound")));
        // Closing the sheet of a removed record clears the model's detail record.
        view.detailSheet()->findChild<QAbstractButton *>(QStringLiteral("closeDetail"))->click();
        QTRY_VERIFY(!m.h.model().detailRecordID());
    }

    // A trash that cannot be made: the file and its record stay, and the
    // window says why, in Indonesian.
    void detailViewShowsWhyTheTrashRefused()
    {
        Month m;
        // A plain file named bukan-folder makes any folder beneath it impossible to create, so the
        // trash under this data home cannot be made.
        QVERIFY(writeFile(m.h.root() + u"/bukan-folder"_s, "x"));
        const ScopedVariable xdg("XDG_DATA_HOME", QFile::encodeName(m.h.root() + u"/bukan-folder/data"_s));
        RootView view(m.h.model());
        QVERIFY(showAndStart(view, m.h));
        const ActivityRecord record = m.records.at(0);
        m.h.model().setDetailRecordID(record.id);
        auto *detail = view.detailSheet()->findChild<ActivityDetailView *>();
        QVERIFY(detail->showsRecord());
        detail->trashButton()->click();
        Kit::QuestionSheet *box = openBox(view.detailSheet(), QStringLiteral("trashConfirmation"));
        QVERIFY(box);
        box->findChild<QAbstractButton *>(QStringLiteral("confirmTrash"))->click();
        QTRY_VERIFY(m.h.model().alert());
        const AppAlert alert = *m.h.model().alert();
        QCOMPARE(alert.title, u"File gagal dipindahkan ke Trash"_s);
        QVERIFY2(alert.message.contains(u"tidak dapat dibuat"_s) && alert.message.contains(u"tetap di tempatnya"_s),
                 qPrintable(alert.message));
        QVERIFY(m.h.model().record(record.id));
        // The file stays where it was, with its content.
        QCOMPARE(readFile(record.currentFileURL.toLocalFile()).isEmpty(), false);
        QVERIFY(detail->showsRecord());
        // The alert must reach the screen as a visible QuestionSheet that carries the same
        // message.
        const auto shown = [&]() {
            for (auto *message : view.findChildren<Kit::QuestionSheet *>()) {
                if (message->isVisible() && message->message() == alert.message)
                    return true;
            }
            return false;
        };
        QTRY_VERIFY(shown());
    }

    void detailViewRemovesAMissingFileFromTheList()
    {
        // Record 1's file is deleted before the view is built. Its detail sheet then offers remove
        // instead of trash and says the file is missing, and removing drops the record count from
        // 4 to 3.
        Month m;
        QVERIFY(QFile::remove(m.records.at(1).currentFileURL.toLocalFile()));
        RootView view(m.h.model());
        QVERIFY(showAndStart(view, m.h));
        m.h.model().setDetailRecordID(m.records.at(1).id);
        auto *detail = view.detailSheet()->findChild<ActivityDetailView *>();
        QVERIFY(!detail->trashButton());
        QVERIFY(detail->removeButton());
        QVERIFY(view.detailSheet()->findChild<QLabel *>(QStringLiteral("missingFile")));
        detail->removeButton()->click();
        QTRY_VERIFY(!m.h.model().record(m.records.at(1).id));
        QCOMPARE(m.h.model().records().size(), 3);
    }
};

LUMIO_TEST_MAIN(TestDashboard)

} // namespace DashboardTests
#include "TestDashboard.moc"
