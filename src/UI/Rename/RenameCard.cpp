/*
 * Builds and keeps current one card for a single screenshot record in the rename workspace. build
 * lays out the widgets once; refresh rereads the record and its draft from the model every time
 * and sets each widget's text, tint, visibility and enabled state from them. Every user action
 * (picking a day, choosing a suggestion, taking a warning's name, rereading text) writes to the
 * model and then calls refresh, so the card keeps no copy of the draft. refreshBlocks rebuilds the
 * two suggestion blocks only when a key of what they show changes. Rename and delete go through
 * one confirmation sheet at a time, held in m_question.
 */
#include "UI/Rename/RenameCard.h"

#include <QDesktopServices>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "Core/AppModel.h"
#include "Pages/Rename/RenameCardState.h"
#include "Theme/Palette.h"
#include "UI/Dashboard/ToneColor.h"
#include "UI/Kit/Card.h"
#include "UI/Kit/ContentWarningNotice.h"
#include "UI/Kit/ElidedLabel.h"
#include "UI/Kit/GlassDayPicker.h"
#include "UI/Kit/KeyboardNavigation.h"
#include "UI/Kit/KitLabel.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/Pill.h"
#include "UI/Kit/PlainButton.h"
#include "UI/Kit/SoftButton.h"
#include "UI/Kit/ThumbnailView.h"
#include "UI/Kit/QuestionSheet.h"
#include "UI/Rename/ActivityNameField.h"
#include "UI/Rename/SuggestionRow.h"

namespace Lumio {

namespace {


// Plain text format, so a file name or title containing markup is shown as typed; the colour goes
// on WindowText of the label's own palette, not a style sheet.
QLabel *coloredLabel(const QString &text, const QFont &font, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, color);
    label->setPalette(p);
    return label;
}

// A fixed family at 12 pixels; where that family is not installed, Qt's font matching falls back
// to another.
QFont monospaceCallout()
{
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(12);
    return font;
}

// Opens the thumbnail's file on a double click.
class DoubleClickFilter : public QObject
{
public:
    // The filter is parented to the view it watches (see build), so it is deleted together with
    // the thumbnail.
    DoubleClickFilter(std::function<void()> action, QObject *parent) : QObject(parent), m_action(std::move(action)) {}

protected:
    // A double click is consumed here (true), so the view never sees it; every other event goes on
    // to the base filter, which returns false and lets it through.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick) {
            m_action();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_action;
};

} // namespace

// build has to run before refresh, since refresh writes into the widgets build creates; if the
// record is already gone, refresh returns at once and the card keeps its built, empty state.
RenameCard::RenameCard(AppModel &model, ThumbnailLoader &thumbnails, const QUuid &recordID, QWidget *parent)
    : QWidget(parent), m_model(model), m_thumbnails(thumbnails), m_recordID(recordID)
{
    build();
    refresh();
}

RenameCard::~RenameCard() = default;

void RenameCard::build()
{
    // The tint is also chosen here, not only in refresh, so the card is created with its glass
    // already right; with no record the card starts untinted.
    const auto record = m_model.record(m_recordID);
    std::optional<QColor> tint;
    if (record && record->isLocallyLogged())
        tint = Theme::sentGlass().resolve(Kit::isDark(this));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_card = new Kit::Card(this, 14, tint, tint ? 4.0 : 1.0);
    outer->addWidget(m_card);
    // The left column is 300 wide, the picture's width; the day button's
    // focus room and the delete button's shadow lie beyond it, in the
    // card's padding and the gap between the columns, so their capsules
    // line up with the picture's edges.
    const int roomBefore = Kit::focusRoom;
    const int roomAfter = Kit::SoftButton::shadowRoom().right();
    QMargins padding = m_card->contentLayout()->contentsMargins();
    padding.setLeft(padding.left() - roomBefore);
    m_card->contentLayout()->setContentsMargins(padding);
    auto *columns = new QHBoxLayout;
    // The left column is roomAfter wider than the picture, so taking roomAfter off the spacing
    // keeps the visible gap from the picture to the right column at 16.
    columns->setSpacing(16 - roomAfter);
    m_card->contentLayout()->addLayout(columns);

    // Left: picture, date, delete.
    auto *left = new QWidget(m_card);
    // The inner margins at the upper layout take both rooms back off, leaving exactly 300 for the
    // thumbnail.
    left->setFixedWidth(roomBefore + 300 + roomAfter);
    auto *leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->setSpacing(10);
    auto *upper = new QVBoxLayout;
    upper->setContentsMargins(roomBefore, 0, roomAfter, 0);
    upper->setSpacing(10);
    leftColumn->addLayout(upper);
    m_thumbnail = new Kit::ThumbnailView(m_thumbnails, QSize(300, 176), left);
    m_thumbnail->setFrameRadius(16);
    m_thumbnail->setToolTip(QStringLiteral("Klik dua kali untuk membuka gambar ukuran penuh"));
    m_thumbnail->installEventFilter(new DoubleClickFilter([this]() { openFile(); }, m_thumbnail));
    upper->addWidget(m_thumbnail);
    auto *full = new Kit::PlainButton(QStringLiteral("Ukuran penuh"), QStringLiteral("arrow.up.left.and.arrow.down.right"),
                                      Kit::captionFont(), Theme::accentText(), left);
    full->setObjectName(QStringLiteral("fullSize"));
    full->setIconSize(11);
    connect(full, &QAbstractButton::clicked, this, &RenameCard::openFile);
    // Its text lines up with the picture's edge; the room is the focus ring's.
    upper->addWidget(full, 0, Qt::AlignLeft);
    full->setContentsMargins(0, 0, 0, 0);
    m_dateHeading = new Kit::KitLabel(QString(), Kit::font(21, QFont::Bold, -0.4), Theme::primary(), left);
    upper->addWidget(m_dateHeading);
    m_dateRow = new QHBoxLayout;
    // The controls keep clear room around their capsules for the focus
    // ring and the shadow; that room alone stands between them, so the day
    // button keeps the width its weekday needs.
    m_dateRow->setSpacing(0);
    // Starts on today only as a placeholder: refresh sets it from the draft's date, and hides it
    // while the draft has none.
    m_dayPicker = new Kit::GlassDayPicker(QDate::currentDate(), true, left);
    // The picked day goes into the draft; refresh then reads the date back from the draft instead
    // of trusting the picker's own value.
    connect(m_dayPicker, &Kit::GlassDayPicker::picked, this, [this](int day) {
        if (const auto current = m_model.record(m_recordID))
            m_model.setDraftDay(*current, day);
        refresh();
    });
    m_dateRow->addWidget(m_dayPicker, 1);
    m_pickDate = new Kit::SoftButton(QStringLiteral("Pilih tanggal"), QStringLiteral("calendar.badge.exclamationmark"), left);
    // Writes day 1 through the same call the picker uses; if the draft then has a date, refresh
    // shows the picker and moves the keyboard onto it.
    connect(m_pickDate, &QAbstractButton::clicked, this, [this]() {
        if (const auto current = m_model.record(m_recordID))
            m_model.setDraftDay(*current, 1);
        refresh();
    });
    m_dateRow->addWidget(m_pickDate);
    // Shown only while there is no date: it takes the stretch the hidden day picker would have
    // had, keeping the delete button at the right end.
    m_dateSpacer = new QWidget(left);
    m_dateSpacer->setMinimumWidth(6);
    m_dateSpacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    m_dateRow->addWidget(m_dateSpacer);
    m_delete = new Kit::SoftButton(QStringLiteral("Hapus"), QStringLiteral("trash"), left);
    m_delete->setDestructive(true);
    connect(m_delete, &QAbstractButton::clicked, this, &RenameCard::askDelete);
    m_dateRow->addWidget(m_delete);
    leftColumn->addLayout(m_dateRow);
    m_noDate = coloredLabel(QStringLiteral("Tanggal belum dikenali"), Kit::calloutFont(), Theme::warning(), left);
    // The same side margins as the picture's layout, so the warning text lines up with the
    // picture.
    m_noDate->setContentsMargins(roomBefore, 0, roomAfter, 0);
    leftColumn->addWidget(m_noDate);
    leftColumn->addStretch(1);
    columns->addWidget(left, 0, Qt::AlignTop);

    // Right: name, warnings, suggestions, field, planned name.
    auto *right = new QWidget(m_card);
    auto *rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->setSpacing(8);
    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    // The name is shortened in the middle to the width the label gets.
    m_filename = new Kit::ElidedLabel(Qt::ElideMiddle, 1, right);
    m_filename->setObjectName(QStringLiteral("cardFilename"));
    m_filename->setFont(Kit::headlineFont());
    header->addWidget(m_filename, 1);
    m_chip = new Kit::Pill(QString(), std::nullopt, Theme::accent(), false, right);
    header->addWidget(m_chip);
    rightColumn->addLayout(header);
    m_notice = new Kit::ContentWarningNotice(right);
    rightColumn->addWidget(m_notice);
    // Shown instead of the whole editor while the record is locked; refresh toggles the two
    // together.
    m_locked = new Kit::KitLabel(RenameCardState::lockedText(), Kit::bodyFont(), Theme::secondary(), right);
    m_locked->setWordWrap(true);
    rightColumn->addWidget(m_locked);

    // Holds every editing control, so hiding this one widget on lock hides them all.
    m_editor = new QWidget(right);
    auto *editor = new QVBoxLayout(m_editor);
    editor->setContentsMargins(0, 0, 0, 0);
    editor->setSpacing(8);
    // Only this block and its layout are permanent; the rows inside are deleted and rebuilt by
    // refreshBlocks. Constructing the layout with the widget as parent installs it as the widget's
    // layout.
    m_aiBlock = new QWidget(m_editor);
    new QVBoxLayout(m_aiBlock);
    m_aiBlock->layout()->setContentsMargins(0, 0, 0, 0);
    m_aiBlock->layout()->setSpacing(2);
    editor->addWidget(m_aiBlock);
    m_screenBlock = new QWidget(m_editor);
    new QVBoxLayout(m_screenBlock);
    m_screenBlock->layout()->setContentsMargins(0, 0, 0, 0);
    m_screenBlock->layout()->setSpacing(2);
    editor->addWidget(m_screenBlock);
    // The field works on the same model and record ID; refresh calls its own refresh after the
    // blocks.
    m_field = new ActivityNameField(m_model, m_recordID, m_editor);
    editor->addWidget(m_field);

    auto *planned = new QHBoxLayout;
    planned->setSpacing(10);
    m_arrow = coloredLabel(QStringLiteral("→"), Kit::calloutFont(QFont::Bold), Theme::success(), m_editor);
    planned->addWidget(m_arrow);
    // One line, shortened in the middle: the date in front and the
    // extension stay.
    m_planned = new Kit::ElidedLabel(Qt::ElideMiddle, 1, m_editor);
    m_planned->setObjectName(QStringLiteral("plannedName"));
    m_planned->setFont(monospaceCallout());
    // Selectable so the planned name can be copied.
    m_planned->setTextInteractionFlags(Qt::TextSelectableByMouse);
    planned->addWidget(m_planned, 1);
    // Made visible only when the planned change adds a number to the name.
    m_numbered = coloredLabel(QStringLiteral("#"), Kit::calloutFont(QFont::Bold), Theme::warning(), m_editor);
    planned->addWidget(m_numbered);
    m_apply = new Kit::SoftButton(QStringLiteral("Terapkan Rename…"), QStringLiteral("checkmark.circle"), m_editor);
    m_apply->setProminent(true);
    connect(m_apply, &QAbstractButton::clicked, this, &RenameCard::askRename);
    planned->addWidget(m_apply);
    editor->addLayout(planned);
    // Hidden until a confirmed rename returns an error; refresh never touches it, so the text
    // stays until the next confirmed rename clears or replaces it.
    m_error = coloredLabel(QString(), Kit::calloutFont(), Theme::danger(), m_editor);
    m_error->setWordWrap(true);
    m_error->hide();
    editor->addWidget(m_error);
    rightColumn->addWidget(m_editor);
    rightColumn->addStretch(1);
    columns->addWidget(right, 1);
}

void RenameCard::refresh()
{
    // A record no longer in the model leaves every widget as it was.
    const auto found = m_model.record(m_recordID);
    if (!found)
        return;
    const ActivityRecord &record = *found;
    const RenameDraft draft = m_model.draft(record);
    const bool locked = RenameCardState::isLocked(record);
    // Checked against the disk on each refresh; the chip is chosen from it.
    const bool exists = QFileInfo::exists(record.currentFileURL.toLocalFile());

    const auto change = RenameCardState::change(m_model, record);
    // The apply button works only when there is a change and its title is not already taken.
    const bool applicable = change.has_value() && !RenameCardState::titleTaken(m_model, record);
    // Emitted before the controls below are disabled or hidden: the focused widget is still
    // usable, so whoever handles the signal can move the keyboard elsewhere. Afterwards Qt would
    // move focus by itself.
    if (Kit::holdsFocus(this)) {
        const QWidget *focused = window()->focusWidget();
        const bool dateControl = focused == m_dayPicker || focused == m_pickDate;
        if ((focused == m_apply && !applicable) || (locked && (dateControl || m_editor->isAncestorOf(focused))))
            Q_EMIT focusLeaving();
    }

    m_thumbnail->setFile(record.currentFileURL.toLocalFile(), record.contentHash);
    m_dateHeading->setText(RenameCardState::dateHeading(m_model, record, draft));
    m_dayPicker->setVisible(draft.date.has_value());
    // Converted to local time first, so the day shown is the local calendar day of the stored
    // moment.
    if (draft.date)
        m_dayPicker->setDate(draft.date->toLocalTime().date());
    // The day chosen, its button takes the place of "Pilih tanggal".
    if (draft.date && window()->focusWidget() == m_pickDate)
        m_dayPicker->setFocus(Qt::OtherFocusReason);
    m_pickDate->setVisible(!draft.date);
    m_dateSpacer->setVisible(!draft.date);
    m_noDate->setVisible(!draft.date);
    m_dayPicker->setEnabled(!locked);
    m_pickDate->setEnabled(!locked);

    // Recorded in the log, the card wears the log's tint, in the look of the
    // moment.
    const bool dark = Kit::isDark(this);
    // Set again on every refresh, resolved for the current light or dark look.
    if (record.isLocallyLogged())
        m_card->setTint(Theme::sentGlass().resolve(dark), 4.0);
    else
        m_card->setTint(std::nullopt, 1.0);

    m_filename->setFullText(record.currentFilename);
    const EvidenceStatus::Pill pill = RenameCardState::chip(m_model, record, exists);
    m_chip->setText(pill.text);
    m_chip->setTint(toneColor(pill.tint, dark));

    QList<ScreenshotContentWarning> warnings;
    // The duplicate-name warning, when there is one, comes first, followed by the content warnings
    // in the model's order.
    if (const auto duplicate = m_model.duplicateNameWarning(record, draft.title))
        warnings.append(*duplicate);
    warnings += m_model.contentWarnings(record, draft.date);
    // The notice gets a fresh callback each refresh; a name taken from a warning becomes the
    // draft's title and the card shows it again.
    m_notice->setWarnings(warnings, [this](const QString &name) {
        if (const auto current = m_model.record(m_recordID))
            m_model.setDraftTitle(*current, name);
        refresh();
    });

    m_locked->setVisible(locked);
    m_editor->setVisible(!locked);
    // While locked, the blocks, field and planned row keep their last state, hidden inside the
    // editor.
    if (locked)
        return;
    refreshBlocks(record);
    m_field->refresh();
    m_arrow->setVisible(change.has_value());
    m_numbered->setVisible(change && change->numberAdded);
    // Success colour for a planned change; otherwise the current name in the secondary colour
    // resolved for the current look.
    QPalette p = m_planned->palette();
    if (change) {
        m_planned->setFullText(change->newFilename);
        m_planned->setToolTip(RenameCardState::plannedTooltip(*change));
        p.setColor(QPalette::WindowText, Theme::success());
    } else {
        m_planned->setFullText(record.currentFilename);
        p.setColor(QPalette::WindowText, Theme::secondary().resolve(dark));
    }
    m_planned->setPalette(p);
    m_apply->setEnabled(applicable);
    m_apply->setToolTip(RenameCardState::applyTooltip(m_model, record));
}

void RenameCard::changeEvent(QEvent *event)
{
    // The m_restyling flag keeps a palette change that arrives while refresh is running from
    // starting another refresh inside it.
    QWidget::changeEvent(event);
    // Colours are the look's of the moment: light or dark draws them again.
    if (event->type() == QEvent::PaletteChange && !m_restyling) {
        m_restyling = true;
        refresh();
        m_restyling = false;
    }
}

void RenameCard::refreshBlocks(const ActivityRecord &record)
{
    const RenameDraft draft = m_model.draft(record);
    const auto aiState = RenameCardState::aiBlock(m_model, record);
    const auto screenState = RenameCardState::screenBlock(m_model, record);
    // Recommendations are asked of the model only for a block in its list state; otherwise the
    // list stays empty and result unset.
    const QList<ActivityRecommendation> aiItems =
        aiState == RenameCardState::AiBlock::list ? m_model.aiRecommendations(record) : QList<ActivityRecommendation>{};
    std::optional<RecommendationResult> result;
    if (screenState == RenameCardState::ScreenBlock::list)
        result = m_model.recommendations(record);

    // Rebuilt only when what they show changed.
    QString key = QString::number(int(aiState)) + u'|' + QString::number(int(screenState)) + u'|'
                  + (draft.recommendation ? draft.recommendation->id : QString());
    for (const auto &item : aiItems)
        key += u'|' + item.id + item.title;
    if (result) {
        for (const auto kind : result->evidence)
            key += u'|' + QString::number(int(kind));
        for (const auto &candidate : result->candidates)
            key += u'|' + candidate.id + candidate.title;
    }
    // Same key, same rows: a refresh from typing or warnings leaves the rows and the keyboard on
    // them untouched.
    if (key == m_blocksKey)
        return;
    m_blocksKey = key;

    for (QWidget *block : {m_aiBlock, m_screenBlock}) {
        // "Baca Ulang Teks" pressed from the keyboard: the keyboard goes on
        // to what is built in its place.
        Kit::holdFocusForRebuild(block->layout());
        // Each layout item is taken off the layout, then its widget and the item itself are
        // deleted.
        while (QLayoutItem *item = block->layout()->takeAt(0)) {
            delete item->widget();
            delete item;
        }
    }
    // Each row holds its own copy of this lambda and of its recommendation, so a click still works
    // after aiItems and result go out of scope.
    const auto choose = [this](const ActivityRecommendation &candidate) {
        if (const auto current = m_model.record(m_recordID))
            m_model.chooseRecommendation(*current, candidate);
        refresh();
    };

    switch (aiState) {
    case RenameCardState::AiBlock::progress:
        m_aiBlock->layout()->addWidget(coloredLabel(QStringLiteral("✦ Menyusun saran AI dengan gaya penulisan Anda…"),
                                                    Kit::captionFont(), Theme::accent(), m_aiBlock));
        break;
    case RenameCardState::AiBlock::hidden:
        break;
    case RenameCardState::AiBlock::list:
        m_aiBlock->layout()->addWidget(coloredLabel(QStringLiteral("✦ Saran AI di perangkat · gaya penulisan Anda"),
                                                    Kit::captionFont(QFont::DemiBold), Theme::accent(), m_aiBlock));
        for (const ActivityRecommendation &item : aiItems) {
            auto *row = new SuggestionRow(item.title, RenameCardState::isChosen(draft, item), false,
                                          RenameCardState::sourceLabel(item.source), m_aiBlock);
            connect(row, &QAbstractButton::clicked, this, [choose, item]() { choose(item); });
            m_aiBlock->layout()->addWidget(row);
        }
        break;
    }
    m_aiBlock->setVisible(aiState != RenameCardState::AiBlock::hidden);

    switch (screenState) {
    case RenameCardState::ScreenBlock::reading:
        m_screenBlock->layout()->addWidget(new Kit::KitLabel(QStringLiteral("Membaca konteks lokal dari screenshot…"),
                                                             Kit::calloutFont(), Theme::secondary(), m_screenBlock));
        break;
    case RenameCardState::ScreenBlock::notRead: {
        auto *row = new QWidget(m_screenBlock);
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new Kit::KitLabel(QStringLiteral("Teks screenshot belum dibaca."), Kit::calloutFont(),
                                            Theme::secondary(), row));
        auto *again = new Kit::PlainButton(QStringLiteral("Baca Ulang Teks"), std::nullopt, Kit::captionFont(),
                                           Theme::accentText(), row);
        connect(again, &QAbstractButton::clicked, this, [this]() {
            m_model.rereadText(m_recordID);
            refresh();
        });
        layout->addWidget(again);
        layout->addStretch(1);
        m_screenBlock->layout()->addWidget(row);
        break;
    }
    case RenameCardState::ScreenBlock::hidden:
        break;
    case RenameCardState::ScreenBlock::list:
        // result is set here, since the list state is exactly when recommendations were fetched
        // above.
        m_screenBlock->layout()->addWidget(new Kit::KitLabel(RenameCardState::screenHeading(result->evidence),
                                                             Kit::captionFont(), Theme::secondary(), m_screenBlock));
        for (const ActivityRecommendation &candidate : result->candidates) {
            auto *row = new SuggestionRow(candidate.title, RenameCardState::isChosen(draft, candidate), false,
                                          RenameCardState::screenDetail(candidate), m_screenBlock);
            connect(row, &QAbstractButton::clicked, this, [choose, candidate]() { choose(candidate); });
            m_screenBlock->layout()->addWidget(row);
        }
        break;
    }
    m_screenBlock->setVisible(screenState != RenameCardState::ScreenBlock::hidden);
}

void RenameCard::askRename()
{
    const auto record = m_model.record(m_recordID);
    // A sheet already open keeps this one from opening; QPointer turns null once the sheet,
    // deleted on close, is destroyed.
    if (!record || m_question)
        return;
    const QString title = QStringLiteral("Konfirmasi rename satu screenshot?");
    auto *box = new Kit::QuestionSheet(
        title, RenameCardState::confirmationMessage(*record, RenameCardState::change(m_model, *record)),
        QStringLiteral("pencil"), this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->addAnswer(QStringLiteral("Batal"), Kit::QuestionSheet::Role::reject);
    Kit::SoftButton *rename = box->addAnswer(QStringLiteral("Ganti Nama"), Kit::QuestionSheet::Role::accept);
    box->setDefaultAnswer(rename);
    // finished comes with any close; only the rename answer applies the draft. The error label is
    // set or cleared from the result before the card refreshes.
    connect(box, &QDialog::finished, this, [this, box, rename]() {
        if (box->chosenAnswer() != rename)
            return;
        const auto error = m_model.applyRenameDraft(m_recordID);
        m_error->setText(error.value_or(QString()));
        m_error->setVisible(error.has_value());
        refresh();
    });
    m_question = box;
    // Stored before the sheet opens, so a second press finds it and returns; the answer arrives
    // through the finished handler.
    box->open();
}

void RenameCard::askDelete()
{
    const auto record = m_model.record(m_recordID);
    if (!record || m_question)
        return;
    const QString title = QStringLiteral("Pindahkan screenshot ke Trash?");
    auto *box = new Kit::QuestionSheet(title, record->currentFilename, QStringLiteral("trash"), this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->addAnswer(QStringLiteral("Batal"), Kit::QuestionSheet::Role::reject);
    Kit::SoftButton *trash = box->addAnswer(QStringLiteral("Pindahkan ke Trash"), Kit::QuestionSheet::Role::destructive);
    box->setDefaultAnswer(trash);
    // Only the trash answer moves the file; any other close does nothing.
    connect(box, &QDialog::finished, this, [this, box, trash]() {
        if (box->chosenAnswer() == trash)
            m_model.moveToTrash(m_recordID);
    });
    m_question = box;
    box->open();
}

// Hands the current file URL to the desktop's default handler; if the record is gone, nothing
// happens.
void RenameCard::openFile()
{
    if (const auto record = m_model.record(m_recordID))
        QDesktopServices::openUrl(record->currentFileURL);
}

} // namespace Lumio
