/*
 * Widget tests for the rename flow: the activity name field inside a dialog, the rename card, the
 * whole rename page, the side panel, and the popup opened from the main window. Each test builds
 * its own ModelHarness and shows real widgets. It drives them with QTest keys and mouse clicks. It
 * then checks the widgets together with the model's drafts, records and files on disk. The shared
 * helpers give a widget the keyboard, find a question sheet's answer by its label, and wrap a name
 * field in a standard OK/Cancel dialog, so the field's key handling can be checked against the
 * dialog's own defaults.
 */
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "Core/AppModel.h"
#include "Core/AppSettings.h"
#include "Core/ModelHarness.h"
#include "Pages/Rename/RenameApplyQueue.h"
#include "Pages/Rename/RenamePageState.h"
#include "Support/TestMain.h"
#include "Theme/ThumbnailLoader.h"
#include "UI/Kit/GlassDayPicker.h"
#include "UI/Kit/GlassField.h"
#include "UI/Kit/SoftButton.h"
#include "UI/MainWindow.h"
#include "UI/Rename/ActivityNameField.h"
#include "UI/Kit/ElidedLabel.h"
#include "UI/Rename/RenameCard.h"
#include "UI/Rename/RenamePage.h"
#include "UI/Rename/RenamePanel.h"
#include "UI/Rename/RenamePopup.h"
#include "UI/Rename/SuggestionRow.h"
#include "Utils/Formatters.h"

using namespace Lumio;
using namespace Lumio::Test;
using namespace Qt::StringLiterals;

namespace RenameWidgetsTests {

namespace {

// Gives the widget the keyboard the way a user would. Its window is activated first, because focus
// set in an inactive window does not show up in hasFocus(). Returns whether focus arrived within
// the 2000 limit passed to Test::waitFor, so callers wrap the call in QVERIFY.
bool focus(QWidget *widget)
{
    widget->window()->activateWindow();
    QApplication::setActiveWindow(widget->window());
    widget->setFocus();
    return Test::waitFor([&] { return widget->hasFocus(); }, 2000);
}

// Returns the first answer whose label matches exactly, or nullptr. Callers click the result at
// once, so the label must be one of the sheet's answers.
QAbstractButton *buttonOf(Kit::QuestionSheet *box, const QString &text)
{
    for (QAbstractButton *button : box->answers()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// A dialog with the usual buttons (OK by default) around a name field.
struct FieldDialog
{
    // The dialog is declared before the field, so it already exists when the constructor parents
    // the field to it. The field, layout and buttons are all children of the dialog and are
    // destroyed with it, so the field pointer is borrowed and never deleted here.
    QDialog dialog;
    ActivityNameField *field;

    // The button box wires OK to accept() and Cancel to reject(). This gives Return and Esc a
    // meaning of their own: any key the field lets through would accept or hide the dialog. The
    // tests read result() and isVisible() to see which of the two took the key.
    FieldDialog(AppModel &model, const QUuid &id)
    {
        auto *column = new QVBoxLayout(&dialog);
        field = new ActivityNameField(model, id, &dialog);
        column->addWidget(field);
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        column->addWidget(buttons);
        dialog.resize(600, 300);
        dialog.show();
    }
};

} // namespace

class TestRenameWidgets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keysPickRowsInsideADialog()
    {
        // Each test owns a fresh harness, so no model, setting or file carries over from an
        // earlier test.
        ModelHarness h;
        h.build();
        AppModel &model = h.model();
        // datedShots takes one day per screenshot. The size check confirms that one id came back
        // for the one day asked for.
        const QList<QUuid> ids = h.datedShots({2});
        QCOMPARE(ids.size(), 1);
        FieldDialog d(model, ids.constFirst());
        QVERIFY(focus(d.field->lineEdit()));

        QTest::keyClicks(d.field->lineEdit(), u"rap"_s);
        // The draft title follows each keystroke and is compared right after typing, without
        // waiting. The suggestion rows arrive later, hence the QTRY_VERIFY on the next line.
        QCOMPARE(model.draft(*model.record(ids.constFirst())).title, u"rap"_s);
        QTRY_VERIFY(d.field->rows().size() >= 2);
        QVERIFY(d.field->isListShown());
        const QString second = d.field->rows().at(1)->text();
        // No row can take focus, so the keys below keep reaching the line edit while the list is
        // open. That is what lets Down and Return steer the list from inside the field.
        for (SuggestionRow *row : d.field->rows())
            QCOMPARE(row->focusPolicy(), Qt::NoFocus);

        // Down, then Return, takes the second row; the dialog stays.
        QTest::keyClick(d.field->lineEdit(), Qt::Key_Down);
        // One Down is expected to reach rows().at(1). Return then writes that row's text to the
        // draft's title and to its recommendation, copies it into the line edit, and closes the
        // list.
        QTest::keyClick(d.field->lineEdit(), Qt::Key_Return);
        QCOMPARE(model.draft(*model.record(ids.constFirst())).title, second);
        QCOMPARE(model.draft(*model.record(ids.constFirst())).recommendation->title, second);
        QCOMPARE(d.field->lineEdit()->text(), second);
        QVERIFY(!d.field->isListShown());
        QVERIFY(d.dialog.isVisible());
        // result() still holds Rejected, its value before any accept(). So the field consumed
        // Return, and the key never reached the dialog's default OK button.
        QCOMPARE(d.dialog.result(), int(QDialog::Rejected));
        QVERIFY(d.field->lineEdit()->hasFocus());

        // Typing opens the list again; Esc closes the list, not the dialog.
        QTest::keyClick(d.field->lineEdit(), Qt::Key_Backspace);
        // A changed text reopens the list, but not at once, hence the wait.
        QTRY_VERIFY(d.field->isListShown());
        QTest::keyClick(d.field->lineEdit(), Qt::Key_Escape);
        QVERIFY(!d.field->isListShown());
        QVERIFY(d.dialog.isVisible());
        // With no list shown Esc reaches the dialog.
        QTest::keyClick(d.field->lineEdit(), Qt::Key_Escape);
        // This time the field passes the key on, and the dialog hides itself through reject().
        QVERIFY(!d.dialog.isVisible());
    }

    void aClickOnARowAcceptsIt()
    {
        ModelHarness h;
        h.build();
        AppModel &model = h.model();
        const QList<QUuid> ids = h.datedShots({2});
        QCOMPARE(ids.size(), 1);
        FieldDialog d(model, ids.constFirst());
        QVERIFY(focus(d.field->lineEdit()));
        QTest::keyClicks(d.field->lineEdit(), u"rap"_s);
        // At least three rows are needed so that index 2 exists before it is clicked.
        QTRY_VERIFY(d.field->rows().size() >= 3);
        const QString third = d.field->rows().at(2)->text();
        // The click picks that row just as Down and Return would. Rows take no focus, so the
        // keyboard stays in the line edit afterwards.
        QTest::mouseClick(d.field->rows().at(2), Qt::LeftButton);
        QCOMPARE(model.draft(*model.record(ids.constFirst())).title, third);
        QVERIFY(!d.field->isListShown());
        QVERIFY(d.field->lineEdit()->hasFocus());
    }

    void cardRenamesTheFileAndRefusesATakenTitle()
    {
        ModelHarness h;
        h.build();
        AppModel &model = h.model();
        // Both screenshots are on the same day of the same month. That matters for the taken-title
        // check on the second card below.
        const QList<QUuid> ids = h.datedShots({2, 2});
        QCOMPARE(ids.size(), 2);
        // A single loader serves both cards built in this test.
        ThumbnailLoader thumbnails;
        RenameCard first(model, thumbnails, ids.at(0));
        first.resize(1100, 420);
        first.show();
        // Without a title there is nothing to apply, so the button starts disabled.
        QVERIFY(!first.applyButton()->isEnabled());
        QVERIFY(focus(first.nameField()->lineEdit()));
        QTest::keyClicks(first.nameField()->lineEdit(), u"Rapat Anggaran"_s);
        // refresh() is called by hand before the planned name is read, instead of waiting for the
        // card to update itself.
        first.refresh();
        // The planned name is the two-digit month, a dash, the two-digit day (day 2 gives 02), an
        // underscore, the typed title and the original .png extension. fullText() is compared
        // rather than the drawn text.
        QCOMPARE(first.plannedLabel()->fullText(), u"03-02_Rapat Anggaran.png"_s);
        QVERIFY(first.applyButton()->isEnabled());

        // Nothing happens before the confirmation.
        QTest::mouseClick(first.applyButton(), Qt::LeftButton);
        QTRY_VERIFY(first.openQuestion());
        // Until the question is answered, the source file is still under its old name.
        QVERIFY(QFileInfo::exists(h.monthFolder() + u"/shot1.png"_s));
        QVERIFY(first.openQuestion()->message().endsWith(u"Menjadi: 03-02_Rapat Anggaran.png"_s));
        buttonOf(first.openQuestion(), u"Ganti Nama"_s)->click();
        // The rename finishes later, so the new file is polled for. Then the old name must be
        // gone, the record marked renamed, and no error shown.
        QTRY_VERIFY(QFileInfo::exists(h.monthFolder() + u"/03-02_Rapat Anggaran.png"_s));
        QVERIFY(!QFileInfo::exists(h.monthFolder() + u"/shot1.png"_s));
        QCOMPARE(model.record(ids.at(0))->renameStatus, RenameStatus::renamed);
        QVERIFY(first.errorLabel()->isHidden());
        // After a rename the button turns off again, since the title no longer differs from what
        // is on disk.
        QVERIFY(!first.applyButton()->isEnabled());

        // The same title on another card of the month: the button stays off.
        RenameCard second(model, thumbnails, ids.at(1));
        second.show();
        // The title differs from the first card's only in case, and it is set through the model
        // rather than typed. The card still treats it as taken, so the comparison ignores case.
        model.setDraftTitle(*model.record(ids.at(1)), u"rapat anggaran"_s);
        // As above, refresh() brings the card up to date with the model before the button is
        // checked.
        second.refresh();
        QVERIFY(!second.applyButton()->isEnabled());
        // The disabled button explains itself through its tooltip rather than an error label.
        QCOMPARE(second.applyButton()->toolTip(), u"Nama aktivitas sudah dipakai di bulan ini. Gunakan nama lain."_s);

        // "Hapus" asks first; cancelling keeps the file.
        QTest::mouseClick(second.deleteButton(), Qt::LeftButton);
        QTRY_VERIFY(second.openQuestion());
        buttonOf(second.openQuestion(), u"Batal"_s)->click();
        QTRY_VERIFY(!second.openQuestion());
        // The record is still in the model after the cancelled delete.
        QVERIFY(model.record(ids.at(1)));
    }

    // The card's day button shows its whole weekday in the date column:
    // two-digit days with every weekday, the longest names among them.
    void dayButtonShowsItsWholeWeekday_data()
    {
        // Each row's tag is the weekday's name, so a failing row says which weekday did not fit.
        QTest::addColumn<int>("day");
        for (int day = 23; day <= 29; ++day)
            QTest::newRow(qPrintable(Formatters::weekdayName(QDate(2026, 3, day)))) << day;
    }
    void dayButtonShowsItsWholeWeekday()
    {
        QFETCH(int, day);
        ModelHarness h;
        h.build();
        const QList<QUuid> ids = h.datedShots({day});
        ThumbnailLoader thumbnails;
        RenameCard card(h.model(), thumbnails, ids.at(0));
        card.resize(1100, 420);
        card.show();
        QVERIFY(Test::waitForWindowExposed(&card));
        auto *picker = card.findChild<Kit::GlassDayPicker *>();
        QVERIFY(picker->isVisible());
        // The picker must show the screenshot's own day before its weekday text is judged.
        QCOMPARE(picker->date().day(), day);
        // The expected text is a middle dot, a space, and the full weekday name of the picker's
        // own date, so the check holds whatever month the harness uses. On failure the message
        // gives the shown text, the picker's width and its size-hint width.
        QVERIFY2(picker->shownWeekday() == u"\u00b7 "_s + Formatters::weekdayName(picker->date()),
                 qPrintable(u"%1 in %2 of %3"_s.arg(picker->shownWeekday()).arg(picker->width()).arg(picker->sizeHint().width())));
    }

    void pageAppliesAMonthByKeyboard()
    {
        ModelHarness h;
        h.build();
        AppModel &model = h.model();
        // Three screenshots on days 2, 3 and 3, so one day holds two cards.
        const QList<QUuid> ids = h.datedShots({2, 3, 3});
        QCOMPARE(ids.size(), 3);
        ThumbnailLoader thumbnails;
        RenamePage page(model, thumbnails);
        page.resize(1240, 900);
        page.show();
        QTRY_VERIFY(page.card(ids.at(0)));
        // The bar names the file count and the month shown.
        QCOMPARE(page.barLabel()->text(), u"3 file · 03/2026"_s);
        // The count is 0 because no card has a title yet, and the button is disabled with it.
        QCOMPARE(page.applyButton()->text(), u"Terapkan Rename (0 File)"_s);
        QVERIFY(!page.applyButton()->isEnabled());

        // Type a name in each card and take the first suggestion with Tab.
        const QStringList typed{u"rapat"_s, u"diskusi"_s, u"presentasi"_s};
        for (int i = 0; i < ids.size(); ++i) {
            QTRY_VERIFY(page.card(ids.at(i)));
            ActivityNameField *field = page.card(ids.at(i))->nameField();
            QVERIFY(focus(field->lineEdit()));
            QTest::keyClicks(field->lineEdit(), typed.at(i));
            QTRY_VERIFY(field->isListShown());
            // Tab takes the suggestion but is consumed by the field: the keyboard stays in the
            // same line edit instead of moving to the next control, and the list closes.
            QTest::keyClick(field->lineEdit(), Qt::Key_Tab);
            QVERIFY(field->lineEdit()->hasFocus());
            QVERIFY(!field->isListShown());
        }
        // Once every card has a title, the button counts all three. The label updates later, hence
        // QTRY_COMPARE.
        QTRY_COMPARE(page.applyButton()->text(), u"Terapkan Rename (3 File)"_s);

        // Applying goes through the queue one file at a time. Each file asks its own question,
        // titled with its position out of 3. The next question appears only after the previous
        // answer, so each one is waited for.
        page.applyButton()->click();
        for (int i = 0; i < ids.size(); ++i) {
            QTRY_VERIFY(page.queueQuestion());
            QCOMPARE(page.queueQuestion()->title(), QStringLiteral("Rename file %1 dari 3?").arg(i + 1));
            QTest::keyClick(page.queueQuestion(), Qt::Key_Return); // "Ganti Nama" is the default
        }
        // Records are checked only after the queue has stopped running.
        QTRY_VERIFY(!page.queue().isRunning());
        for (const QUuid &id : ids) {
            const ActivityRecord record = *model.record(id);
            QCOMPARE(record.renameStatus, RenameStatus::renamed);
            // Each renamed file exists at the record's current URL, so the record follows the file
            // on disk.
            QVERIFY(QFileInfo::exists(record.currentFileURL.toLocalFile()));
        }
        // Nothing is left to apply, so the count drops back to 0.
        QTRY_COMPARE(page.applyButton()->text(), u"Terapkan Rename (0 File)"_s);
        // The model keeps three learned patterns after the three renames, as this test expects.
        QCOMPARE(model.learnedPatterns().size(), 3);
    }

    // A month without screenshots is not a blank page: it says what to do,
    // in the dashboard's words, and goes once a screenshot is there.
    void emptyMonthSaysWhatToDo_data()
    {
        QTest::addColumn<bool>("masterFolder");
        QTest::addColumn<QString>("title");
        QTest::newRow("master folder chosen") << true << u"Belum ada screenshot di Maret 2026."_s;
        QTest::newRow("no master folder") << false << u"Pilih Folder Induk untuk mulai."_s;
    }
    void emptyMonthSaysWhatToDo()
    {
        QFETCH(bool, masterFolder);
        QFETCH(QString, title);
        ModelHarness h;
        if (!masterFolder)
            h.settings().setMasterDirectoryPath(std::nullopt);
        h.build();
        ThumbnailLoader thumbnails;
        RenamePage page(h.model(), thumbnails);
        page.resize(1240, 760);
        page.show();
        // The empty state is found by its object name on both paths. It only becomes visible
        // later, hence the QTRY on the next line.
        QWidget *empty = page.findChild<QWidget *>(u"emptyMonth"_s);
        QVERIFY(empty);
        QTRY_VERIFY(empty->isVisible());
        QCOMPARE(empty->findChild<QLabel *>(u"emptyTitle"_s)->text(), title);
        // The rest of the test adds screenshots to the month folder, which needs a master folder.
        if (!masterFolder)
            return;

        const QList<QUuid> ids = h.datedShots({2});
        // A screenshot in the shown month replaces the empty state with its card.
        QTRY_VERIFY(page.card(ids.at(0)));
        QVERIFY(!empty->isVisible());
        // Switching to a month with no screenshots brings the empty state back, naming that month.
        h.model().selectPeriod(ReportPeriod(2026, 9));
        QTRY_VERIFY(empty->isVisible());
        QCOMPARE(empty->findChild<QLabel *>(u"emptyTitle"_s)->text(), u"Belum ada screenshot di September 2026."_s);
    }

    void panelRenamesAfterConfirmation()
    {
        ModelHarness h;
        h.build();
        AppModel &model = h.model();
        const QList<QUuid> ids = h.datedShots({2, 2});
        QCOMPARE(ids.size(), 2);
        // The panel is built from a copy of the record taken at this moment.
        RenamePanel panel(model, *model.record(ids.at(0)));
        panel.resize(700, 600);
        panel.show();
        QVERIFY(!panel.renameButton()->isEnabled());
        QVERIFY(focus(panel.titleField()));
        QTest::keyClicks(panel.titleField(), u"Rapat Tim"_s);
        // The button turns on right after typing, without waiting, so it follows the field
        // directly.
        QVERIFY(panel.renameButton()->isEnabled());
        QTest::mouseClick(panel.renameButton(), Qt::LeftButton);
        QTRY_VERIFY(panel.openQuestion());
        QVERIFY(panel.openQuestion()->message().endsWith(u"Menjadi: 03-02_Rapat Tim.png"_s));
        buttonOf(panel.openQuestion(), u"Ganti Nama"_s)->click();
        // The new name lands in the model's record once the rename completes.
        QTRY_COMPARE(model.record(ids.at(0))->currentFilename, u"03-02_Rapat Tim.png"_s);
        QVERIFY(!panel.renameButton()->isEnabled());

        // Another screenshot with the same title: the model's message in red.
        RenamePanel other(model, *model.record(ids.at(1)));
        other.show();
        QVERIFY(focus(other.titleField()));
        // Unlike the card, the panel lets a taken title through to the confirmation. The model
        // refuses it on confirm, and the error label shows the model's message, which names the
        // file that already holds the title.
        QTest::keyClicks(other.titleField(), u"rapat tim"_s);
        other.renameButton()->click();
        QTRY_VERIFY(other.openQuestion());
        buttonOf(other.openQuestion(), u"Ganti Nama"_s)->click();
        QTRY_VERIFY(other.errorLabel()->isVisible());
        QVERIFY(other.errorLabel()->text().contains(u"03-02_Rapat Tim.png"_s));

        // Once sent, the panel shows only the lock line.
        model.update(ids.at(1), [](ActivityRecord &record) { record.deliveryStatus = DeliveryStatus::delivered; });
        QTRY_VERIFY(!other.titleField()->isVisible());
    }

    void popupReadsStaleTextAndClosesWithEsc()
    {
        ModelHarness h;
        h.build();
        AppModel &model = h.model();
        const QList<QUuid> ids = h.datedShots({2});
        QCOMPARE(ids.size(), 1);
        const QUuid id = ids.constFirst();
        // This waits until the first reading is done and the record carries OCR meeting context.
        QTRY_VERIFY(h.isIdle() && model.record(id)->ocrMeetingContext);
        // Setting ocrContentHash to a value different from contentHash makes the recorded text
        // stale. The popup is then expected to read the screenshot again until the two hashes
        // agree.
        model.update(id, [](ActivityRecord &record) { record.ocrContentHash = u"earlier"_s; });

        MainWindow window(model);
        window.show();
        // Only the model is told. The window opens its popup for that id without a direct call.
        model.setRenamePopupID(id);
        QTRY_VERIFY(window.renamePopup());
        RenamePopup *popup = window.renamePopup();
        // The popup holds the record's card, and the done note stays hidden.
        QVERIFY(popup->card());
        // The stale text is read again (on a loaded machine it may be done
        // before the popup is looked at).
        QTRY_COMPARE(model.record(id)->ocrContentHash, model.record(id)->contentHash);
        QVERIFY(popup->doneNote()->isHidden());

        // Esc both closes the popup and clears the model's popup id, so opening and closing go
        // through the model.
        QTest::keyClick(popup, Qt::Key_Escape);
        QTRY_VERIFY(!window.renamePopup());
        QCOMPARE(model.renamePopupID(), std::nullopt);

        // The rename page is reachable from the menu and by Ctrl+2.
        model.setPage(AppPage::rename);
        // Choosing the page through the model builds the rename page inside the window.
        QTRY_VERIFY(window.renamePage());
        // Typing can start at once in the first card.
        QTRY_VERIFY(window.renamePage()->card(id));
        // Focus lands in the first card's name field without a click, so typing can start right
        // away.
        QTRY_COMPARE(window.renamePage()->focusWidget(), window.renamePage()->card(id)->nameField()->lineEdit());
        model.setPage(AppPage::dashboard);
        // Leaving the page removes it: renamePage() returns null again, so the page is not kept
        // alive in the background.
        QTRY_VERIFY(!window.renamePage());
    }
};

LUMIO_TEST_MAIN(TestRenameWidgets)

} // namespace RenameWidgetsTests
#include "TestRenameWidgets.moc"
