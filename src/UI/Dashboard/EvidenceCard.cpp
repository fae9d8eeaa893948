/*
 * Builds and keeps up to date one evidence card: a thumbnail, a text column with the date line,
 * title, file name, warnings, task dropdown and OCR note, and a status pill with the action
 * buttons. setRecord reads the record and several AppModel queries and sets every label, colour,
 * visibility and enabled state from them; the constructor calls it last and changeEvent calls it
 * again on a palette change. fitWidth moves the same five buttons between a column beside the text
 * and a row at the card's foot as the width changes. Each button, menu and popup acts on AppModel
 * through m_id. The menu, date picker and trash sheet are built anew on each opening and do
 * nothing when the record can no longer be found.
 */
#include "UI/Dashboard/EvidenceCard.h"

#include <algorithm>
#include <optional>

#include <QDesktopServices>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "Core/AppModel.h"
#include "Platform/Clock.h"
#include "Pages/Dashboard/DashboardTexts.h"
#include "Pages/Dashboard/EvidenceStatus.h"
#include "Models/ActivityRecord.h"
#include "Platform/FileReveal.h"
#include "Theme/Palette.h"
#include "UI/Dashboard/TaskDropdown.h"
#include "UI/Dashboard/ToneColor.h"
#include "UI/Kit/Card.h"
#include "UI/Kit/ContentWarningNotice.h"
#include "UI/Kit/ElidedLabel.h"
#include "UI/Kit/GlassDayCalendar.h"
#include "UI/Kit/GlassPainter.h"
#include "UI/Kit/KeyboardNavigation.h"
#include "UI/Kit/KitLabel.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/KitMenu.h"
#include "UI/Kit/KitPopup.h"
#include "UI/Kit/Pill.h"
#include "UI/Kit/PlainButton.h"
#include "UI/Kit/QuestionSheet.h"
#include "UI/Kit/SoftButton.h"
#include "UI/Kit/ThumbnailView.h"

namespace Lumio {

namespace {

// Passed to the Card and also subtracted twice in fitWidth's width sum, so the card's padding and
// that sum must stay equal.
constexpr int cardPadding = 22;
// The gap between the picture and the rest; fitWidth subtracts it too.
constexpr int cardSpacing = 26;
// The gap between the text and the action column; it is part of the test in fitWidth for moving
// the buttons to the foot.
constexpr int textSpacing = 12;
constexpr int actionSpacing = 12;
// Used by the button row and by buttonsWidth; the two must agree or the spacer reserves the wrong
// width.
constexpr int buttonSpacing = 10;
// The capsules' shadow room already keeps them apart in the foot's row.
constexpr int footSpacing = 4;

// Skips the setter when nothing changed, so setRecord can run on every record update and leave
// unchanged labels alone.
void setTextIfChanged(QLabel *label, const QString &text)
{
    if (label->text() != text)
        label->setText(text);
}

} // namespace

// m_id is set from the record before anything is built: the TaskDropdown receives it, and
// setRecord's id check then matches, so m_firstShow keeps its initial true.
EvidenceCard::EvidenceCard(AppModel &model, ThumbnailLoader &thumbnails, const ActivityRecord &record, QWidget *parent)
    : QWidget(parent), m_model(model), m_id(record.id)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_card = new Kit::Card(this, cardPadding, std::nullopt, 4);
    outer->addWidget(m_card);
    // The picture beside the rest: the text with the buttons in a column
    // of their own, or, where that leaves the text too little room, the
    // text above a row of the buttons (see fitWidth).
    auto *row = new QHBoxLayout;
    row->setSpacing(cardSpacing);
    m_card->contentLayout()->addLayout(row);

    // Starts at the large size; fitWidth switches to the smaller one when the card is narrower
    // than narrowCardWidth.
    m_thumbnail = new Kit::ThumbnailView(thumbnails, EvidenceStatus::thumbnailSize(160), m_card);
    // Every card's text column starts at the same place: the picture's size
    // follows only the card's width (see resizeEvent).
    m_thumbnail->setFixedSize(EvidenceStatus::thumbnailSize(160));
    m_thumbnail->setFrameRadius(10);
    m_thumbnail->setToolTip(QStringLiteral("Klik dua kali untuk membuka ukuran penuh"));
    // The double-click on the picture is caught in eventFilter.
    m_thumbnail->installEventFilter(this);
    row->addWidget(m_thumbnail, 0, Qt::AlignTop);

    auto *text = new QVBoxLayout;
    text->setSpacing(8);
    m_dateLine = new QLabel(m_card);
    m_dateLine->setFont(Kit::calloutFont());
    text->addWidget(m_dateLine);
    // The title takes two lines at most; the file name one, shortened in
    // the middle so that its date and extension stay.
    m_title = new Kit::ElidedLabel(Qt::ElideRight, 2, m_card);
    m_title->setObjectName(QStringLiteral("cardTitle"));
    m_title->setFont(Kit::font(15, QFont::DemiBold));
    text->addWidget(m_title);
    m_file = new Kit::ElidedLabel(Qt::ElideMiddle, 1, m_card);
    m_file->setObjectName(QStringLiteral("cardFile"));
    m_file->setFont(Kit::calloutFont());
    text->addWidget(m_file);
    m_warnings = new Kit::ContentWarningNotice(m_card);
    text->addWidget(m_warnings);
    // The dropdown is handed the record id here and again in setRecord whenever the card moves to
    // another record.
    m_tasks = new TaskDropdown(model, m_id, 620, m_card);
    text->addWidget(m_tasks);
    // Shown only while AppModel lists this id among the OCR runs in progress (see setRecord).
    m_reading = new QLabel(QStringLiteral("Membaca teks screenshot\u2026"), m_card);
    m_reading->setFont(Kit::captionFont());
    text->addWidget(m_reading);
    text->addStretch(1);
    auto *side = new QVBoxLayout;
    side->setSpacing(actionSpacing);
    auto *top = new QHBoxLayout;
    top->setSpacing(textSpacing);
    top->addLayout(text, 1);
    side->addLayout(top, 1);
    m_foot = new QHBoxLayout;
    m_foot->setSpacing(footSpacing);
    // The stretch at index 0 pushes the buttons fitWidth appends to the right edge of the foot.
    m_foot->addStretch(1);
    side->addLayout(m_foot);
    row->addLayout(side, 1);

    auto *actions = new QVBoxLayout;
    m_actions = actions;
    actions->setSpacing(actionSpacing);
    m_pill = new Kit::Pill(QString(), std::nullopt, Theme::accent(), false, m_card);
    m_pill->setObjectName(QStringLiteral("statusPill"));
    // At the foot the "…" button joins the state it offers more about.
    m_status = new QHBoxLayout;
    m_status->setSpacing(buttonSpacing);
    // Index 0 is the stretch and index 1 the pill; fitWidth inserts the "…" button at index 1,
    // just left of the pill.
    m_status->addStretch(1);
    m_status->addWidget(m_pill, 0, Qt::AlignVCenter);
    actions->addLayout(m_status);
    // The buttons keep the column's right edge whichever of them show.
    auto *buttons = new QHBoxLayout;
    m_buttons = buttons;
    buttons->setSpacing(buttonSpacing);
    buttons->addStretch(1);
    m_more = new Kit::PlainButton(QString(), QStringLiteral("ellipsis"), Kit::title3Font(), AdaptiveColor{Theme::accent(), Theme::accent()}, m_card);
    m_more->setObjectName(QStringLiteral("moreMenu"));
    m_more->setIconSize(20);
    m_more->setToolTip(QStringLiteral("Opsi lainnya"));
    connect(m_more, &QAbstractButton::clicked, this, &EvidenceCard::openMoreMenu);
    buttons->addWidget(m_more);
    m_rename = new Kit::SoftButton(QStringLiteral("Rename"), symbol(QStringLiteral("pencil")), m_card);
    m_rename->setObjectName(QStringLiteral("renameButton"));
    connect(m_rename, &Kit::SoftButton::clicked, this, [this]() { m_model.setRenamePopupID(m_id); });
    buttons->addWidget(m_rename);
    m_log = new Kit::SoftButton(QStringLiteral("Catat ke Log"), symbol(QStringLiteral("tablecells.badge.ellipsis")), m_card);
    m_log->setObjectName(QStringLiteral("logButton"));
    m_log->setProminent(true);
    connect(m_log, &Kit::SoftButton::clicked, this, [this]() { m_model.logChosenTask(m_id); });
    buttons->addWidget(m_log);
    actions->addLayout(buttons);
    m_date = new Kit::SoftButton(QStringLiteral("Ubah tanggal"), symbol(QStringLiteral("calendar")), m_card);
    m_date->setObjectName(QStringLiteral("dateButton"));
    connect(m_date, &Kit::SoftButton::clicked, this, &EvidenceCard::openDatePicker);
    actions->addWidget(m_date, 0, Qt::AlignRight);
    m_trash = new Kit::SoftButton(QStringLiteral("Hapus"), symbol(QStringLiteral("trash")), m_card);
    m_trash->setObjectName(QStringLiteral("trashButton"));
    m_trash->setDestructive(true);
    connect(m_trash, &Kit::SoftButton::clicked, this, &EvidenceCard::confirmTrash);
    actions->addWidget(m_trash, 0, Qt::AlignRight);
    // Every card's column is as wide: the text beside it too.
    m_actionsWidth = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    actions->addItem(m_actionsWidth);
    actions->addStretch(1);
    top->addLayout(actions);
    // Sized only now, because buttonsWidth reads the size hints of all five buttons, and they
    // exist only from here on.
    m_actionsWidth->changeSize(buttonsWidth(false), 0, QSizePolicy::Fixed, QSizePolicy::Minimum);

    // Called last, because it touches every widget built above.
    setRecord(record);
}

EvidenceCard::~EvidenceCard() = default;

void EvidenceCard::setRecord(const ActivityRecord &record)
{
    // A card reused for another record points its dropdown at the new id and forces the warning
    // notice to be rebuilt.
    if (record.id != m_id) {
        m_id = record.id;
        m_tasks->setRecordID(m_id);
        m_firstShow = true;
    }
    // The colours are resolved for light or dark at the time of the call; changeEvent calls this
    // again when the look changes.
    const bool dark = Kit::isDark(this);
    const bool logged = record.isLocallyLogged();
    m_tinted = logged;
    m_thumbnail->setFile(record.currentFileURL.toLocalFile(), record.contentHash);
    setTextIfChanged(m_dateLine, EvidenceStatus::dateLine(record));
    const QString dateStyle =
        QStringLiteral("color:%1").arg(toneColor(EvidenceStatus::dateLineTone(record), dark).name(QColor::HexArgb));
    if (m_dateLine->styleSheet() != dateStyle)
        m_dateLine->setStyleSheet(dateStyle);
    m_title->setFullText(record.displayTitle());
    m_file->setFullText(record.currentFilename);
    const QString fileStyle = QStringLiteral("color:%1").arg(
        (logged ? Theme::sentSecondaryText() : Theme::secondary()).resolve(dark).name(QColor::HexArgb));
    if (m_file->styleSheet() != fileStyle)
        m_file->setStyleSheet(fileStyle);
    m_more->setColor(logged ? Theme::sentIcon() : AdaptiveColor{Theme::accent(), Theme::accent()});
    // Only a locally logged record gets the tint; any other has it cleared.
    m_card->setTint(logged ? std::optional(Theme::sentGlass().resolve(dark)) : std::nullopt);

    // The duplicate-name warning comes first and the content warnings after it; the list is
    // compared as a whole below, so the order counts.
    const auto duplicate = m_model.duplicateNameWarning(record);
    QList<ScreenshotContentWarning> warnings;
    if (duplicate)
        warnings.append(*duplicate);
    warnings.append(m_model.contentWarnings(record));
    // A rebuilt notice lays the whole list out again: only a changed one is.
    if (warnings != m_shownWarnings || m_firstShow) {
        m_shownWarnings = warnings;
        m_warnings->setWarnings(warnings);
        m_warnings->setVisible(!warnings.isEmpty());
    }
    m_firstShow = false;
    // The task dropdown shows only once the record is renamed.
    const bool tasksShown = record.renameStatus == RenameStatus::renamed;
    const auto blocker = m_model.logBlocker(record);
    const auto actions = EvidenceStatus::localActions(record, duplicate.has_value());
    // Rename shows for every action set except none, and log only for renameAndLog; rename is
    // drawn prominent only for renameOnly.
    const bool renameShown = actions != EvidenceStatus::LocalActions::none;
    const bool logShown = actions == EvidenceStatus::LocalActions::renameAndLog;
    // A set blocker disables the log button and supplies its tooltip; it depends on the model's
    // blocker and on whether a task is chosen.
    const auto logBlocker = EvidenceStatus::logButtonBlocker(blocker, m_model.chosenLogTask(record).has_value());
    // A screenshot handed on for delivery keeps its file and its date.
    const bool changeable = EvidenceStatus::canTrash(record);
    // A control that stops working under the keyboard (the log button once
    // the activity is recorded): the keyboard waits on the card, which stays,
    // and goes on to the card's control after it once the card shows the
    // record's state (see moveFocusOn).
    QList<QWidget *> stopsBefore;
    std::optional<qsizetype> left;
    // Only when the keyboard is inside this card: each focused control is checked against the
    // state it will have after this update, and any other control counts as staying.
    if (Kit::holdsFocus(this)) {
        QWidget *focused = window()->focusWidget();
        const bool stays = focused == m_rename   ? renameShown
                           : focused == m_log    ? logShown && !logBlocker
                           : focused == m_trash || focused == m_date ? changeable
                           : m_tasks->isAncestorOf(focused) ? tasksShown
                                                            : true;
        if (!stays) {
            // The Tab stops are read before any visibility changes, so that moveFocusOn can
            // compare them with the stops afterwards.
            stopsBefore = Kit::readingOrder(this);
            left = stopsBefore.indexOf(focused);
            // The keyboard is parked on the card itself, so hiding or disabling the control below
            // does not let Qt move it elsewhere.
            setFocus(Qt::OtherFocusReason);
        }
    }

    m_tasks->setVisible(tasksShown);
    m_tasks->refresh();
    m_reading->setVisible(m_model.ocrInProgress().contains(m_id));

    const auto pill = EvidenceStatus::localStatusPill(record, blocker, duplicate.has_value());
    // The cached text lets pillText answer without asking the pill, and spares the pill a reset to
    // the same text.
    if (pill.text != m_pillText) {
        m_pill->setText(pill.text);
        m_pillText = pill.text;
    }
    // The tint is set on every call because it depends on light or dark as well as on the pill.
    m_pill->setTint(toneColor(pill.tint, dark));

    m_rename->setVisible(renameShown);
    m_rename->setProminent(actions == EvidenceStatus::LocalActions::renameOnly);
    m_log->setVisible(logShown);
    m_log->setEnabled(!logBlocker);
    m_log->setToolTip(EvidenceStatus::logButtonHelp(logBlocker));

    // Trash and date change follow the same test, canTrash.
    m_trash->setEnabled(changeable);
    m_date->setEnabled(changeable);
    m_trash->setToolTip(EvidenceStatus::trashHelp(record));
    // Runs after all visibility and enabled changes, so the stops it finds are the final ones.
    if (left)
        moveFocusOn(stopsBefore, *left);
    update();
}

// Example: stops before were [more, rename, log, date, trash] with left 2 (log), and log is now
// hidden; the first loop tries i = 3, date is still a stop, and it gets the keyboard. With left -1
// the first loop starts at 0 and the second, starting at -2, does nothing.
void EvidenceCard::moveFocusOn(const QList<QWidget *> &stopsBefore, qsizetype left)
{
    // The first Tab stop after the one left (-1: none known) that still is
    // one, else the nearest before it; with none left in the card, a
    // neighbour takes it.
    const QList<QWidget *> stops = Kit::readingOrder(this);
    for (qsizetype i = left + 1; i < stopsBefore.size(); ++i) {
        if (stops.contains(stopsBefore.at(i))) {
            stopsBefore.at(i)->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    // std::min keeps the start inside the list.
    for (qsizetype i = std::min(left, stopsBefore.size()) - 1; i >= 0; --i) {
        if (stops.contains(stopsBefore.at(i))) {
            stopsBefore.at(i)->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    // No earlier stop survives either: the list hands the keyboard to another card.
    Q_EMIT focusLeaving();
}

QString EvidenceCard::pillText() const
{
    return m_pillText;
}

bool EvidenceCard::eventFilter(QObject *watched, QEvent *event)
{
    // The event is consumed even when the record is gone; otherwise the file opens in the
    // desktop's default application.
    if (watched == m_thumbnail && event->type() == QEvent::MouseButtonDblClick) {
        if (const auto record = m_model.record(m_id))
            QDesktopServices::openUrl(record->currentFileURL);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void EvidenceCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Every resize lays the card out again; a card sized in a list gets the same width as the
    // others, so all end up alike.
    fitWidth(width());
}

// Example with the buttons beside the text: "…", rename and log take their three widths plus 2 ×
// 10 of spacing, and the result grows to the date or trash button's width if either is wider,
// since those sit on rows of their own.
int EvidenceCard::buttonsWidth(bool atFoot) const
{
    QList<QWidget *> row{m_rename, m_log};
    if (atFoot)
        row << m_date << m_trash;
    else
        row.prepend(m_more);
    int width = (atFoot ? footSpacing : buttonSpacing) * int(row.size() - 1);
    for (const QWidget *button : std::as_const(row))
        width += button->sizeHint().width();
    if (!atFoot)
        width = std::max({width, m_date->sizeHint().width(), m_trash->sizeHint().width()});
    return width;
}

void EvidenceCard::fitWidth(int width)
{
    // In the narrowest window a smaller picture leaves the buttons and the
    // task their room; all cards are as wide, so all change alike.
    const QSize wanted = EvidenceStatus::thumbnailSize(width >= narrowCardWidth ? 160 : 120);
    if (m_thumbnail->size() != wanted)
        m_thumbnail->setFixedSize(wanted);
    const QMargins room = Kit::Card::shadowRoom();
    // The room left for text and buttons once the shadow room, both paddings, the picture and the
    // gap to it are taken away. For example, with width 1000, shadow room 20 in all and a picture
    // 160 wide, inner = 1000 − 20 − 44 − 160 − 26 = 750; with a 300-wide button column, 750 − 12 −
    // 300 = 438 is not under 400, so the buttons stay beside the text.
    const int inner = width - room.left() - room.right() - 2 * cardPadding - wanted.width() - cardSpacing;
    const bool atFoot = inner - textSpacing - buttonsWidth(false) < minimumTextWidth;
    // Nothing is moved unless the placement actually flips, which keeps repeated resizes cheap.
    if (atFoot == m_atFoot)
        return;
    m_atFoot = atFoot;
    // The same buttons in the same order, moved between the column and the foot.
    const QList<QWidget *> moved{m_more, m_rename, m_log, m_date, m_trash};
    // Each button is taken out of every layout that could hold it; removeWidget does nothing for a
    // layout that does not hold it.
    for (QWidget *button : moved) {
        m_buttons->removeWidget(button);
        m_actions->removeWidget(button);
        m_foot->removeWidget(button);
        m_status->removeWidget(button);
    }
    if (atFoot) {
        m_status->insertWidget(1, m_more, 0, Qt::AlignVCenter);
        for (QWidget *button : moved.mid(1))
            m_foot->addWidget(button);
    } else {
        // The first three, "…", rename and log, go back after the stretch of the side row.
        for (QWidget *button : moved.mid(0, 3))
            m_buttons->addWidget(button);
        // Indices 2 and 3 come after the pill row and the button row, before the spacer and the
        // stretch, as the constructor built them.
        m_actions->insertWidget(2, m_date, 0, Qt::AlignRight);
        m_actions->insertWidget(3, m_trash, 0, Qt::AlignRight);
    }
    // At the foot the column holds only the pill row, so it reserves no width.
    m_actionsWidth->changeSize(atFoot ? 0 : buttonsWidth(false), 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    m_actions->invalidate();
    // The outer layout is invalidated too, so the row sizes itself again around the changed
    // column.
    m_card->contentLayout()->invalidate();
}

void EvidenceCard::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The colours of the lines and the tint are the look's of the moment:
    // a change to light or dark draws them again.
    if (event->type() == QEvent::PaletteChange && !m_restyling) {
        if (const auto record = m_model.record(m_id)) {
            m_restyling = true;
            setRecord(*record);
            m_restyling = false;
        }
    }
}

QAbstractButton *EvidenceCard::moreButton() const
{
    return m_more;
}

// Returns nullptr when the record is gone; otherwise the menu, parented to the "…" button, is
// returned to the caller.
Kit::KitMenu *EvidenceCard::openMoreMenu()
{
    const auto record = m_model.record(m_id);
    if (!record)
        return nullptr;
    auto *menu = new Kit::KitMenu(m_more);
    menu->setObjectName(QStringLiteral("moreMenuList"));
    // The entries depend on whether the record is logged and whether Google is ready for the shown
    // period; an empty entry becomes a separator.
    const QStringList items = EvidenceStatus::moreMenuItems(record->isLocallyLogged(), m_model.isGoogleReady(m_model.period()));
    const QString path = record->currentFileURL.toLocalFile();
    for (const QString &item : items) {
        if (item.isEmpty()) {
            menu->addSeparator();
            continue;
        }
        // Each entry is matched by its label, some by prefix and some exactly; any label matched
        // by none of them opens the file, so the labels from EvidenceStatus and these tests must
        // be changed together.
        std::function<void()> action;
        if (item.startsWith(QStringLiteral("Detail")))
            action = [this]() { m_model.setDetailRecordID(m_id); };
        else if (item.startsWith(QStringLiteral("Rename")))
            action = [this]() { m_model.setRenamePopupID(m_id); };
        else if (item == QStringLiteral("Hapus dari Log"))
            action = [this]() { m_model.removeFromLog(m_id); };
        else if (item == QStringLiteral("Buka Log Excel"))
            action = [this]() { m_model.openLogFile(m_model.period()); };
        else if (item.startsWith(QStringLiteral("Tampilkan")))
            action = [path]() { FileReveal::reveal(path); };
        else
            action = [path]() { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
        menu->addItem(item, std::nullopt, action);
    }
    menu->openBelow(m_more);
    return menu;
}

void EvidenceCard::confirmTrash()
{
    const auto record = m_model.record(m_id);
    // canTrash is tested again because the record may have changed since the button was last
    // enabled.
    if (!record || !EvidenceStatus::canTrash(*record))
        return;
    auto *sheet = new Kit::QuestionSheet(QStringLiteral("Pindahkan screenshot ke Trash?"),
                                         EvidenceStatus::trashConfirmMessage(record->currentFilename, false),
                                         QStringLiteral("trash"), this);
    sheet->setObjectName(QStringLiteral("trashConfirmation"));
    // The sheet deletes itself once closed, so nothing here keeps it.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->addAnswer(QStringLiteral("Batal"), Kit::QuestionSheet::Role::reject);
    Kit::SoftButton *move = sheet->addAnswer(QStringLiteral("Pindahkan ke Trash"), Kit::QuestionSheet::Role::destructive);
    // The default answer is the move to the trash, the one Enter chooses.
    sheet->setDefaultAnswer(move);
    connect(move, &Kit::SoftButton::clicked, this, [this]() { m_model.moveToTrash(m_id); });
    sheet->open();
}

void EvidenceCard::openDatePicker()
{
    const auto record = m_model.record(m_id);
    if (!record)
        return;
    // The month shown follows from the record and the model clock's current time.
    const QDate month = EvidenceStatus::pickerMonth(*record, m_model.clock().now());
    std::optional<int> selected;
    if (record->activityDate)
        selected = record->activityDate->toDateTime().toLocalTime().date().day();
    auto *popup = new Kit::KitPopup(m_date);
    popup->setObjectName(QStringLiteral("datePopup"));
    auto *layout = new QVBoxLayout(popup);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *calendar = new Kit::GlassDayCalendar(month, selected, popup);
    layout->addWidget(calendar);
    auto *note = new Kit::KitLabel(QStringLiteral("Nama file ikut menyesuaikan saat Anda menerapkan rename."),
                                   Kit::captionFont(), Theme::secondary(), popup);
    note->setContentsMargins(18, 0, 18, 14);
    layout->addWidget(note);
    // The month is captured by value; when pickedDate yields nothing, no date is set, and the
    // popup closes either way.
    connect(calendar, &Kit::GlassDayCalendar::picked, this, [this, popup, month](int day) {
        if (const auto date = EvidenceStatus::pickedDate(month, day))
            m_model.confirmDate(m_id, *date);
        popup->close();
    });
    // The popup hangs below the date button, wherever fitWidth has placed it.
    popup->openBelow(m_date);
}

} // namespace Lumio
