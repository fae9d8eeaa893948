/*
 * Checks that the texts Qt draws itself show no English once installQtTranslation has run: in file
 * choosers, context menus, message boxes and the program's dialogs. Helpers gather every readable
 * text of a widget tree, and englishAmong folds each one and matches it against lists of Qt's
 * English labels and phrases. Context menus and modal boxes may run event loops of their own, so
 * they are read and closed from a zero-delay timer set before they open. fillFolder and
 * openChooser set up a temporary folder with one month folder and one PNG, so the chooser's detail
 * view has rows, dates and sizes to read. initTestCase installs the translation before any test
 * runs.
 */
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>

#include "Core/AppModel.h"
#include "Core/AppSettings.h"
#include "Core/ModelHarness.h"
#include "Support/TestMain.h"
#include "UI/FileChooser.h"
#include "UI/QtTranslation.h"
#include "UI/Dashboard/EvidenceCard.h"
#include "UI/Dashboard/EvidenceSection.h"
#include "UI/Kit/QuestionSheet.h"
#include "UI/Kit/SoftButton.h"
#include "UI/RootView.h"
#include "Google/GoogleAuth.h"
#include "UI/Settings/FolderPicker.h"
#include "UI/Settings/IntegrationCards.h"
#include "UI/Settings/LocalLogSections.h"
#include "UI/Settings/SettingsPage.h"

using namespace Lumio;
using namespace Lumio::Test;
using namespace Qt::StringLiterals;

namespace QtTranslationTests {

namespace {

// What Qt shows where nothing translates it, compared without mnemonics,
// shortcuts and case.
const QStringList englishLabels = {
    // standard buttons
    u"ok"_s, u"cancel"_s, u"yes"_s, u"no"_s, u"open"_s, u"choose"_s, u"save"_s, u"close"_s,
    u"show details..."_s,
    // the file dialog
    u"look in:"_s, u"file name:"_s, u"files of type:"_s, u"directory:"_s, u"back"_s, u"forward"_s,
    u"parent directory"_s, u"create new folder"_s, u"list view"_s, u"detail view"_s, u"go back"_s,
    u"go forward"_s, u"go to the parent directory"_s, u"create a new folder"_s, u"change to list view mode"_s,
    u"change to detail view mode"_s, u"sidebar"_s, u"list of places and bookmarks"_s, u"files"_s,
    u"name"_s, u"size"_s, u"type"_s, u"date modified"_s, u"computer"_s, u"drive"_s, u"unknown"_s,
    u"rename"_s, u"delete"_s, u"remove"_s, u"show hidden files"_s, u"new folder"_s, u"recent places"_s,
    u"all files (*)"_s, u"directories"_s,
    // text fields and labels
    u"undo"_s, u"redo"_s, u"cut"_s, u"copy"_s, u"paste"_s, u"select all"_s, u"copy link location"_s,
    u"insert unicode control character"_s,
    // scroll bars
    u"scroll here"_s, u"top"_s, u"bottom"_s, u"left edge"_s, u"right edge"_s, u"page up"_s,
    u"page down"_s, u"page left"_s, u"page right"_s, u"scroll up"_s, u"scroll down"_s, u"scroll left"_s,
    u"scroll right"_s,
};
// Pieces of Qt's English sentences and file type names.
const QStringList englishPhrases = {
    u"not found"_s, u"please verify"_s, u"are you sure"_s, u"already exists"_s, u"do you want"_s,
    u" image"_s, u"enter a value"_s,
};

// Folds a text for comparison: it keeps only the part before a tab (an action's shortcut), drops
// every '&' mnemonic marker, trims and lowercases, so "&Copy\tCtrl+C" becomes "copy".
QString plain(QString text)
{
    text = text.section(u'\t', 0, 0);
    text.remove(u'&');
    return text.trimmed().toLower();
}

// Returns the unfolded texts, so a failure shows them as the user sees them. Labels must match a
// folded text whole, because short ones such as "no" or "top" would match inside many other words.
// Phrases only need to appear somewhere in the folded text.
QStringList englishAmong(const QStringList &texts)
{
    QStringList found;
    for (const QString &text : texts) {
        const QString folded = plain(text);
        const bool phrase = std::any_of(englishPhrases.begin(), englishPhrases.end(),
                                        [&](const QString &piece) { return folded.contains(piece); });
        if (englishLabels.contains(folded) || phrase)
            found.append(text);
    }
    return found;
}

// The rows a view shows, as the user reads them (the file dialog's own
// delegate for its dates and sizes).
void addViewTexts(QAbstractItemView *view, QStringList &texts)
{
    QAbstractItemModel *model = view->model();
    if (!model)
        return;
    const QModelIndex root = view->rootIndex();
    // Reads only the rows directly under the view's root, and at most the first 50 of them, across
    // every column.
    for (int row = 0; row < std::min(model->rowCount(root), 50); ++row) {
        for (int column = 0; column < model->columnCount(root); ++column) {
            const QModelIndex index = model->index(row, column, root);
            // Columns drawn by FileListDelegate are read through its text(), so dates and sizes
            // are checked as formatted on screen, not as raw model data.
            const bool ours = qobject_cast<FileListDelegate *>(view->itemDelegateForIndex(index));
            texts.append(ours ? FileListDelegate::text(index) : index.data().toString());
        }
    }
}

// Every text a user can read on root and its children: titles, labels,
// buttons, tool tips, combo box entries, actions, column headers and rows.
QStringList visibleTexts(QWidget *root)
{
    // The root's window title comes first, and the root is prepended to the widget list so its own
    // tool tip and text count too.
    QStringList texts{root->windowTitle()};
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    for (QWidget *widget : std::as_const(widgets)) {
        texts.append(widget->toolTip());
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            texts.append(button->text());
        if (auto *label = qobject_cast<QLabel *>(widget))
            texts.append(label->text());
        if (auto *edit = qobject_cast<QLineEdit *>(widget))
            texts.append(edit->placeholderText());
        if (auto *combo = qobject_cast<QComboBox *>(widget)) {
            for (int i = 0; i < combo->count(); ++i)
                texts.append(combo->itemText(i));
        }
        // Column titles come from the model's headerData in the header's orientation, one per
        // section.
        if (auto *header = qobject_cast<QHeaderView *>(widget); header && header->model()) {
            for (int section = 0; section < header->count(); ++section)
                texts.append(header->model()->headerData(section, header->orientation()).toString());
        }
        // A QHeaderView is also an item view. It is excluded here because its section titles were
        // read just above.
        if (auto *view = qobject_cast<QAbstractItemView *>(widget); view && !qobject_cast<QHeaderView *>(widget))
            addViewTexts(view, texts);
    }
    // Actions are children too, for example those of menus, and both their text and their tool tip
    // are collected.
    for (QAction *action : root->findChildren<QAction *>())
        texts << action->text() << action->toolTip();
    // Drops the empty entries, so a widget without a tool tip or placeholder adds nothing.
    texts.removeAll(QString());
    return texts;
}

// Opens target's context menu as a right click does and reads its entries,
// the submenus' titles included.
QStringList contextMenuTexts(QWidget *target)
{
    QStringList texts;
    bool seen = false;
    // A scroll bar runs its menu in a loop of its own: read it from inside.
    QTimer::singleShot(0, target, [&]() {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        // If no popup is active, seen stays false and waitFor returns the marker text below.
        if (!menu)
            return;
        for (QAction *action : menu->actions())
            texts.append(action->text());
        seen = true;
        // Closing the menu ends its loop, which lets sendEvent return.
        menu->close();
    });
    const QPoint centre = target->rect().center();
    // A Mouse-reason event at the widget's centre, with the matching global position, is what a
    // right click delivers.
    QContextMenuEvent event(QContextMenuEvent::Mouse, centre, target->mapToGlobal(centre));
    QApplication::sendEvent(target, &event);
    if (!Test::waitFor([&]() { return seen; }))
        return {u"(no context menu)"_s};
    texts.removeAll(QString());
    return texts;
}

// Reads the modal box that action opens (Qt's own warnings run their own
// loop) and closes it.
QStringList modalBoxTexts(const std::function<void()> &action)
{
    QStringList texts;
    bool seen = false;
    // Same pattern as contextMenuTexts: the timer is set before the action runs, because the
    // action may block in the box's own loop.
    QTimer::singleShot(0, qApp, [&]() {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        texts = visibleTexts(box);
        seen = true;
        // Rejecting the box ends its loop and hands control back to the action.
        box->reject();
    });
    action();
    if (!Test::waitFor([&]() { return seen; }))
        return {u"(no message box)"_s};
    return texts;
}

// A folder with a month folder and a screenshot of 1.5 KiB changed on 17
// August 2026 (the dialog reads no pixels).
void fillFolder(const QString &path)
{
    // The subfolder and the file give the import chooser 2 entries. The master folder chooser is
    // expected to list 1, the folder alone.
    QVERIFY(QDir(path).mkpath(u"08.Agustus"_s));
    QFile shot(path + u"/rapat.png"_s);
    QVERIFY(shot.open(QIODevice::WriteOnly));
    // 1536 bytes is 1.5 KiB, which chooserDatesAreIndonesian expects to see as "1,5 KiB".
    QCOMPARE(shot.write(QByteArray(1536, '\0')), 1536);
    // The file is closed first so the write is flushed. A flush after setFileTime would change the
    // time again.
    shot.close();
    // setFileTime works only on an open file, so the file is reopened read-only.
    QVERIFY(shot.open(QIODevice::ReadOnly));
    QVERIFY(shot.setFileTime(QDateTime(QDate(2026, 8, 17), QTime(10, 5)), QFileDevice::FileModificationTime));
}

// Waits until the dialog's detail view lists the folder's entries.
QTreeView *listedDetails(QFileDialog *dialog, int entries)
{
    // "treeView" is the object name of the dialog's detail view. The result is null if the dialog
    // has no such child.
    auto *details = dialog->findChild<QTreeView *>(u"treeView"_s);
    if (!details)
        return nullptr;
    // The dialog's model fills the listing in the background, so this polls until the root holds
    // exactly entries rows. It returns null on timeout.
    if (!Test::waitFor([&]() { return details->model()->rowCount(details->rootIndex()) == entries; }))
        return nullptr;
    return details;
}

enum class Chooser { import, masterFolder };

// The chooser over folder; the master folder chooser with its month folder
// as the current master folder unless fresh.
QFileDialog *openChooser(Chooser kind, const QString &folder, bool fresh = false)
{
    QFileDialog *dialog = nullptr;
    if (kind == Chooser::import) {
        dialog = makeFileChooser(nullptr, u"Impor Screenshot"_s, folder, u"Gambar (*.png)"_s);
        dialog->setFileMode(QFileDialog::ExistingFiles);
    } else {
        // With fresh, nullopt is passed, so no current master folder is preselected.
        dialog = makeMasterFolderChooser(nullptr, fresh ? std::nullopt : std::optional(folder + u"/08.Agustus"_s));
        dialog->setDirectory(folder);
    }
    // The unique_ptr in each test deletes the dialog. With delete-on-close, a reject would delete
    // it first and the unique_ptr would delete it a second time.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false); // the test owns it
    // Detail view shows the tree view with its column header, the view that listedDetails looks
    // for.
    dialog->setViewMode(QFileDialog::Detail);
    // open() shows the dialog and returns at once, so the test goes on while it is up.
    dialog->open();
    return dialog;
}

} // namespace

class TestQtTranslation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Every test depends on the Qt translation being in place, so the whole run stops if
        // installing it fails.
        QVERIFY(installQtTranslation(*qApp));
    }

    void choosersShowNoEnglish_data()
    {
        QTest::addColumn<Chooser>("kind");
        QTest::addColumn<int>("entries");
        // Row counts follow fillFolder: a folder and a PNG for the import chooser, the folder
        // alone for the master folder chooser.
        QTest::newRow("screenshot import") << Chooser::import << 2;
        QTest::newRow("master folder") << Chooser::masterFolder << 1;
    }
    void choosersShowNoEnglish()
    {
        QFETCH(Chooser, kind);
        QFETCH(int, entries);
        QTemporaryDir dir;
        fillFolder(dir.path());
        std::unique_ptr<QFileDialog> dialog(openChooser(kind, dir.path()));
        QTreeView *details = listedDetails(dialog.get(), entries);
        QVERIFY(details);

        const QStringList texts = visibleTexts(dialog.get());
        // The found texts are joined and compared with an empty string, so a failure lists every
        // English text that was found.
        QCOMPARE(englishAmong(texts).join(u" | "_s), QString());
        // A positive check that the detail view's date column title is translated, not just
        // absent.
        QVERIFY2(texts.contains(u"Tanggal Diubah"_s), qPrintable(texts.join(u" | "_s)));
    }

    void chooserDatesAreIndonesian()
    {
        QTemporaryDir dir;
        fillFolder(dir.path());
        std::unique_ptr<QFileDialog> dialog(openChooser(Chooser::import, dir.path()));
        QTreeView *details = listedDetails(dialog.get(), 2);
        QVERIFY(details);
        // Searches the listed rows from the first one for the screenshot's exact name and keeps
        // one hit.
        const QModelIndexList shots =
            details->model()->match(details->model()->index(0, 0, details->rootIndex()), Qt::DisplayRole,
                                    u"rapat.png"_s, 1, Qt::MatchExactly);
        QCOMPARE(shots.size(), 1);
        // Column 3 holds the modification time and column 1 the size, each read through the
        // delegate as drawn.
        QCOMPARE(FileListDelegate::text(shots.constFirst().siblingAtColumn(3)), u"17 Agu 2026 10.05"_s);
        QCOMPARE(FileListDelegate::text(shots.constFirst().siblingAtColumn(1)), u"1,5 KiB"_s);
    }

    void missingPlacesAreRefusedInIndonesian_data()
    {
        QTest::addColumn<Chooser>("kind");
        QTest::newRow("file") << Chooser::import;
        QTest::newRow("folder") << Chooser::masterFolder;
    }
    void missingPlacesAreRefusedInIndonesian()
    {
        QFETCH(Chooser, kind);
        QTemporaryDir dir;
        fillFolder(dir.path());
        // fresh is set, so the master folder chooser starts without a preselected month folder.
        std::unique_ptr<QFileDialog> dialog(openChooser(kind, dir.path(), true));
        QVERIFY(listedDetails(dialog.get(), kind == Chooser::import ? 2 : 1));
        auto *name = dialog->findChild<QLineEdit *>(u"fileNameEdit"_s);
        name->clear();
        // Types a name that does not exist in the folder.
        QTest::keyClicks(name, u"tidak-ada"_s);

        // accept() is reached through QDialog because QFileDialog declares its override protected.
        // Virtual dispatch still runs the file dialog's own check, which raises the warning.
        const QStringList texts = modalBoxTexts([&]() { static_cast<QDialog *>(dialog.get())->accept(); });
        QCOMPARE(englishAmong(texts).join(u" | "_s), QString());
        QVERIFY2(texts.join(u'\n').contains(u"tidak ditemukan"_s), qPrintable(texts.join(u" | "_s)));
        // After the refusal the chooser stays open.
        QVERIFY(dialog->isVisible());
    }

    void contextMenusShowNoEnglish_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("text field") << u"line"_s;
        QTest::newRow("text area") << u"text"_s;
        QTest::newRow("scroll bar") << u"scroll"_s;
    }
    void contextMenusShowNoEnglish()
    {
        QFETCH(QString, kind);
        QWidget window;
        QWidget *target = nullptr;
        if (kind == u"line") {
            target = new QLineEdit(u"Rapat Koordinasi"_s, &window);
        } else if (kind == u"text") {
            // QTextEdit handles context menu events that arrive at its viewport, so the viewport
            // is the target.
            target = (new QTextEdit(u"Rapat Koordinasi"_s, &window))->viewport();
        } else {
            auto *bar = new QScrollBar(Qt::Vertical, &window);
            bar->setRange(0, 100);
            target = bar;
        }
        // Gives the target's parent a size. That is the text edit for the text area, and the
        // window for the other two, which the next line then sizes again.
        target->parentWidget()->resize(200, 120);
        window.resize(220, 140);
        window.show();
        QVERIFY(Test::waitForWindowExposed(&window));

        const QStringList texts = contextMenuTexts(target);
        // At least two entries rules out the single marker that contextMenuTexts returns when no
        // menu appeared.
        QVERIFY2(texts.size() >= 2, qPrintable(texts.join(u" | "_s)));
        QCOMPARE(englishAmong(texts).join(u" | "_s), QString());
    }

    void programDialogsShowNoEnglish()
    {
        ModelHarness h;
        h.build();
        RootView view(h.model());
        view.resize(1240, 760);
        view.show();
        // Waits until the model has started and the harness is idle before raising alerts.
        QVERIFY(Test::waitFor([&]() { return h.model().isStarted() && h.isIdle(); }));

        // The alert box.
        h.model().setAlert(AppAlert::make(u"Impor selesai"_s, u"1 screenshot diimpor."_s));
        Kit::QuestionSheet *box = nullptr;
        QTRY_VERIFY((box = view.findChild<Kit::QuestionSheet *>()) != nullptr);
        QCOMPARE(englishAmong(visibleTexts(box)).join(u" | "_s), QString());
        // The first answer closes the alert sheet, and the next line waits until it is gone.
        box->answers().constFirst()->click();
        QTRY_VERIFY(!view.findChild<Kit::QuestionSheet *>());

        // The date question, then the name dialog.
        h.model().importItems({h.writeShot(h.sources(), u"Screenshot 2026-03-10 at 09.15.00.png"_s, 1)});
        QTRY_VERIFY(h.isIdle());
        auto *section = view.findChild<EvidenceSection *>();
        EvidenceCard *card = nullptr;
        QTRY_VERIFY((card = section->cardFor(h.model().records().constFirst().id)) != nullptr);
        // Clears any alert the import raised, so later lookups meet only the sheets these steps
        // open.
        h.model().setAlert(std::nullopt);

        // The trash confirmation of a card.
        card->trashButton()->click();
        QTRY_VERIFY((box = view.findChild<Kit::QuestionSheet *>(u"trashConfirmation"_s)) != nullptr);
        QCOMPARE(englishAmong(visibleTexts(box)).join(u" | "_s), QString());
        box->reject();
        QTRY_VERIFY(!view.findChild<Kit::QuestionSheet *>(u"trashConfirmation"_s));

        card->renameButton()->click();
        // The date question may not appear, so it is checked and accepted only when present.
        if ((box = view.findChild<Kit::QuestionSheet *>(u"dateConfirmation"_s))) {
            QCOMPARE(englishAmong(visibleTexts(box)).join(u" | "_s), QString());
            box->accept();
        }
        QInputDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = view.findChild<QInputDialog *>()) != nullptr);
        QCOMPARE(englishAmong(visibleTexts(dialog)).join(u" | "_s), QString());
        // Also reads the context menu of the input dialog's text field.
        QCOMPARE(englishAmong(contextMenuTexts(dialog->findChild<QLineEdit *>())).join(u" | "_s), QString());
        dialog->reject();

        // The import chooser from the model's request.
        h.model().setShowImporter(true);
        QFileDialog *importer = nullptr;
        QTRY_VERIFY((importer = view.findChild<QFileDialog *>()) != nullptr);
        QCOMPARE(englishAmong(visibleTexts(importer)).join(u" | "_s), QString());
        importer->reject();
    }

    void yesNoButtonsAreIndonesian()
    {
        QMessageBox box(QMessageBox::Question, u"Konfirmasi tanggal"_s, u"Gunakan tanggal ini?"_s,
                        QMessageBox::Yes | QMessageBox::No);
        // The translated button texts keep their '&' mnemonic markers.
        QCOMPARE(box.button(QMessageBox::Yes)->text(), u"&Ya"_s);
        QCOMPARE(box.button(QMessageBox::No)->text(), u"&Tidak"_s);
    }

    void masterChooserOpensHomeAndSaysWhatTheMasterFolderIs()
    {
        QWidget parent;
        parent.show();
        QString chosen;
        QFileDialog *chooser =
            FolderPicker::chooseMasterDirectory(&parent, std::nullopt, [&chosen](const QString &f) { chosen = f; });
        QVERIFY(chooser->isVisible());
        // With no current master folder (nullopt), the chooser opens at the home folder.
        QCOMPARE(chooser->directory().absolutePath(), QDir::homePath());
        QCOMPARE(chooser->fileMode(), QFileDialog::Directory);
        auto *headline = chooser->findChild<QLabel *>(u"headline"_s);
        QVERIFY(headline);
        QCOMPARE(headline->text(),
                 u"Pilih direktori induk tempat folder bulanan seperti 09.September dan 10.Oktober disimpan."_s);
        QCOMPARE(englishAmong(visibleTexts(chooser)).join(u" | "_s), QString());
        chooser->reject();
        // Rejecting the chooser never calls the callback, so chosen stays empty.
        QVERIFY(chosen.isEmpty());
    }

    void settingsChoosersOpenBesideTheirFolders()
    {
        ModelHarness h;
        h.build();
        h.model().google().setConfig(std::nullopt);
        SettingsPage page(h.model());
        page.resize(1100, 780);
        page.show();
        page.folderCard()->chooseButton()->click();
        QFileDialog *chooser = nullptr;
        QTRY_VERIFY((chooser = page.findChild<QFileDialog *>()) != nullptr);
        // The chooser opens in the folder that contains the master folder, with the master folder
        // itself selected.
        QCOMPARE(chooser->directory().absolutePath(), QFileInfo(h.master()).absolutePath());
        QCOMPARE(chooser->selectedFiles(), QStringList{h.master()});
        QCOMPARE(englishAmong(visibleTexts(chooser)).join(u" | "_s), QString());
        chooser->reject();
        QTRY_VERIFY(!page.findChild<QFileDialog *>());

        // The report-folder root has its own button text and message.
        page.findChild<ReportFolderSection *>()->chooseRootButton()->click();
        QTRY_VERIFY((chooser = page.findChild<QFileDialog *>()) != nullptr);
        // The report-folder chooser carries its own accept button text and headline.
        QCOMPARE(chooser->labelText(QFileDialog::Accept), u"Gunakan Folder Laporan"_s);
        QVERIFY(chooser->findChild<QLabel *>(u"headline"_s)->text().startsWith(u"Pilih folder \u201cLog Aktivitas"_s));
        QCOMPARE(englishAmong(visibleTexts(chooser)).join(u" | "_s), QString());
        chooser->reject();
    }
};

LUMIO_TEST_MAIN(TestQtTranslation)

} // namespace QtTranslationTests
#include "TestQtTranslation.moc"
