/*
 * Shows one record, looked up by id in the model, as a scrolling column of cards: the thumbnail,
 * the activity date with its confirm button, the rename panel, file facts, the Excel log and the
 * file actions. rebuild discards the body and builds it again from the model's present record,
 * both on construction and whenever recordsChanged names this id; a vanished record leaves only a
 * notice. The draft date and the rename panel are members that outlive each rebuild, so a picked
 * date and typed text survive it. Actions go back to the model by id: confirmDate, removeFromList,
 * and moveToTrash after confirmTrash's question sheet.
 */
#include "UI/Dashboard/ActivityDetailView.h"

#include <QDesktopServices>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "Core/AppModel.h"
#include "Platform/Clock.h"
#include "Pages/Dashboard/ActivityDetailRules.h"
#include "Pages/Dashboard/EvidenceStatus.h"
#include "Models/ActivityRecord.h"
#include "Platform/FileReveal.h"
#include "Theme/Palette.h"
#include "UI/Dashboard/TaskDropdown.h"
#include "UI/Kit/Card.h"
#include "UI/Kit/ColumnLayout.h"
#include "UI/Kit/ElidedLabel.h"
#include "UI/Kit/GlassDateField.h"
#include "UI/Kit/KeyboardNavigation.h"
#include "UI/Kit/KitLabel.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/PageScroll.h"
#include "UI/Kit/QuestionSheet.h"
#include "UI/Kit/SoftButton.h"
#include "UI/Kit/ThumbnailView.h"
#include "UI/Rename/RenamePanel.h"
#include "Utils/Formatters.h"

namespace Lumio {

ActivityDetailView::ActivityDetailView(AppModel &model, ThumbnailLoader &thumbnails, const QUuid &recordID,
                                       QWidget *parent)
    : QWidget(parent), m_model(model), m_thumbnails(thumbnails), m_id(recordID)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    // The draft date is taken from the record only here. Later rebuilds keep whatever the picker
    // last set, so an unconfirmed choice survives a change to the record.
    if (const auto record = m_model.record(m_id))
        m_draftDate = ActivityDetailRules::initialDraftDate(*record, m_model.clock().now());
    // Changes to other records are ignored; a change to this one rebuilds the whole body.
    connect(&m_model, &AppModel::recordsChanged, this, [this](const QList<QUuid> &ids) {
        if (ids.contains(m_id))
            rebuild();
    });
    rebuild();
}

ActivityDetailView::~ActivityDetailView() = default;

namespace {

// An information row: the label in a column 140 wide, the value selectable,
// at most two lines, shortened in the middle when longer.
void addInfo(QVBoxLayout *rows, const QString &label, const QString &value, QWidget *parent)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    auto *name = new Kit::KitLabel(label, Kit::calloutFont(), Theme::secondary(), parent);
    name->setFixedWidth(140);
    row->addWidget(name, 0, Qt::AlignTop);
    auto *text = new Kit::ElidedLabel(Qt::ElideMiddle, 2, parent);
    text->setFont(Kit::bodyFont());
    text->setFullText(value);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(text, 1);
    rows->addLayout(row);
}

// A section of the sheet: a card with its title above its rows.
Kit::Card *section(const QString &title, QWidget *parent)
{
    auto *card = new Kit::Card(parent, 18);
    card->contentLayout()->setSpacing(8);
    auto *heading = new Kit::KitLabel(title, Kit::headlineFont(), Theme::headerText(), card);
    heading->setObjectName(QStringLiteral("sectionTitle"));
    card->contentLayout()->addWidget(heading);
    return card;
}

} // namespace

void ActivityDetailView::rebuild()
{
    // The keyboard in the body (its own button led here: the date
    // confirmed, the file moved to the Trash) goes on to what is built in
    // its place, else to the sheet's buttons.
    Kit::holdFocusForRebuild(m_layout);
    // The rename panel lives as long as the view shows this record: what the
    // user typed in it survives the record's other changes.
    if (m_renamePanel) {
        // Reparented to the view so that deleting the old body below does not delete the panel
        // with it.
        m_renamePanel->hide();
        m_renamePanel->setParent(this);
    }
    delete m_body;
    // These widgets belonged to the deleted body. The accessors return null until the widgets are
    // built again, and stay null when the record is gone.
    m_dateButton = nullptr;
    m_datePicker = nullptr;
    m_dateStatus = nullptr;
    m_trash = nullptr;
    m_remove = nullptr;
    const auto found = m_model.record(m_id);
    m_found = found.has_value();
    if (!found) {
        // With the record gone, the panel is deleted rather than kept, and a later rebuild that
        // finds the record would make a fresh one.
        delete m_renamePanel;
        m_renamePanel = nullptr;
        auto *notFound = new Kit::KitLabel(ActivityDetailRules::notFoundText(), Kit::bodyFont(), Theme::secondary(), this);
        notFound->setObjectName(QStringLiteral("notFound"));
        notFound->setWordWrap(true);
        notFound->setAlignment(Qt::AlignCenter);
        m_body = notFound;
        m_layout->addWidget(m_body);
        return;
    }
    const ActivityRecord record = *found;
    const QString path = record.currentFileURL.toLocalFile();
    // Whether the file is still at its recorded path decides the warning, enables reveal and open,
    // and chooses Trash over removal from the list.
    const bool exists = QFileInfo(path).isFile();

    auto *content = new QWidget;
    auto *stack = new Kit::ColumnLayout(content, 16);
    stack->setContentsMargins(24, 20, 24, 20);
    auto *scroll = new Kit::PageScroll(content, this);
    m_body = scroll;
    m_layout->addWidget(scroll);

    if (!exists) {
        auto *missing = new Kit::KitLabel(QStringLiteral("\u26a0 File screenshot tidak ditemukan di lokasi terakhir. Pindai ulang "
                                                         "folder bila file dipindahkan."),
                                          Kit::bodyFont(QFont::DemiBold), {Theme::warning(), Theme::warning()}, content);
        missing->setObjectName(QStringLiteral("missingFile"));
        missing->setWordWrap(true);
        stack->addWidget(missing);
    }
    auto *thumbnail = new Kit::ThumbnailView(m_thumbnails, QSize(560, 340), content);
    thumbnail->setFrameRadius(16);
    // The row is the column's width; the picture is fitted in its middle.
    thumbnail->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    thumbnail->setFile(path, record.contentHash);
    thumbnail->setToolTip(QStringLiteral("Klik dua kali untuk membuka ukuran penuh"));
    // The view watches the thumbnail for double-clicks through eventFilter.
    thumbnail->installEventFilter(this);
    m_thumbnail = thumbnail;
    stack->addWidget(thumbnail);

    Kit::Card *dateBox = section(QStringLiteral("Tanggal Aktivitas"), content);
    m_dateStatus = new Kit::KitLabel(QString(), Kit::bodyFont(), Theme::secondary(), dateBox);
    m_dateStatus->setObjectName(QStringLiteral("dateStatus"));
    m_dateStatus->setWordWrap(true);
    // A date that needs confirmation shows the warning in the warning colour with a prominent
    // button. Otherwise a settled line shows if the rules give one; with neither, the label is
    // hidden.
    if (record.dateNeedsConfirmation) {
        m_dateStatus->setText(QStringLiteral("\u24d8 ") + ActivityDetailRules::dateWarning(record));
        m_dateStatus->setColor({Theme::warning(), Theme::warning()});
    } else if (const auto line = ActivityDetailRules::settledDateLine(record)) {
        m_dateStatus->setText(*line);
    }
    m_dateStatus->setVisible(!m_dateStatus->text().isEmpty());
    dateBox->contentLayout()->addWidget(m_dateStatus);
    auto *dateRow = new QHBoxLayout;
    dateRow->setSpacing(8);
    m_datePicker = new Kit::GlassDateField(m_draftDate.date(), dateBox);
    m_datePicker->setObjectName(QStringLiteral("datePicker"));
    dateRow->addWidget(m_datePicker);
    m_dateButton = new Kit::SoftButton(ActivityDetailRules::dateButtonTitle(record), std::nullopt, dateBox);
    m_dateButton->setObjectName(QStringLiteral("confirmDate"));
    m_dateButton->setProminent(record.dateNeedsConfirmation);
    m_dateButton->setEnabled(ActivityDetailRules::dateButtonEnabled(record, m_draftDate));
    dateRow->addWidget(m_dateButton);
    dateRow->addStretch(1);
    dateBox->contentLayout()->addLayout(dateRow);
    // record is the copy taken in this rebuild; any change to it rebuilds and reconnects with a
    // new copy. The picker replaces only the date part, and the draft's time of day is kept.
    connect(m_datePicker, &Kit::GlassDateField::dateChanged, this, [this, record](const QDate &date) {
        m_draftDate = QDateTime(date, m_draftDate.time());
        m_dateButton->setEnabled(ActivityDetailRules::dateButtonEnabled(record, m_draftDate));
    });
    // Sends the draft date, so the time kept from the draft goes along with the picked day.
    connect(m_dateButton, &QAbstractButton::clicked, this, [this]() { m_model.confirmDate(m_id, m_draftDate); });
    stack->addWidget(dateBox);

    // The panel is made once, with the record of the first rebuild that finds it; afterwards it is
    // only moved into the new content.
    if (!m_renamePanel)
        m_renamePanel = new RenamePanel(m_model, record, content);
    else
        m_renamePanel->setParent(content);
    stack->addWidget(m_renamePanel);
    m_renamePanel->show();

    Kit::Card *fileBox = section(QStringLiteral("File"), content);
    auto *fileRows = new QVBoxLayout;
    fileRows->setSpacing(6);
    addInfo(fileRows, QStringLiteral("Nama file sekarang"), record.currentFilename, fileBox);
    // The original name is listed only when it differs from the current one; the pixel size is
    // listed only when both sides are known.
    if (record.originalFilename != record.currentFilename)
        addInfo(fileRows, QStringLiteral("Nama file asal"), record.originalFilename, fileBox);
    addInfo(fileRows, QStringLiteral("Folder"), QFileInfo(path).absolutePath(), fileBox);
    if (record.pixelWidth && record.pixelHeight)
        addInfo(fileRows, QStringLiteral("Ukuran gambar"),
                ActivityDetailRules::pixelSizeText(*record.pixelWidth, *record.pixelHeight), fileBox);
    if (record.fileSize)
        addInfo(fileRows, QStringLiteral("Ukuran file"), Formatters::fileSize(*record.fileSize), fileBox);
    fileBox->contentLayout()->addLayout(fileRows);
    stack->addWidget(fileBox);

    Kit::Card *logBox = section(QStringLiteral("Log Excel"), content);
    auto *logRows = new QVBoxLayout;
    logRows->setSpacing(6);
    addInfo(logRows, QStringLiteral("Status"), ActivityDetailRules::logStatusText(record), logBox);
    if (record.logTask)
        addInfo(logRows, QStringLiteral("Task"), record.logTask->task, logBox);
    logBox->contentLayout()->addLayout(logRows);
    // The task dropdown is offered only for a renamed record.
    if (record.renameStatus == RenameStatus::renamed)
        logBox->contentLayout()->addWidget(new TaskDropdown(m_model, m_id, 560, logBox));
    stack->addWidget(logBox);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    auto *reveal = new Kit::SoftButton(QStringLiteral("Tampilkan di Pengelola File"), QStringLiteral("folder"), content);
    reveal->setEnabled(exists);
    // path is captured by value, so the button acts on the path of this rebuild.
    connect(reveal, &QAbstractButton::clicked, this, [path]() { FileReveal::reveal(path); });
    buttons->addWidget(reveal);
    auto *open = new Kit::SoftButton(QStringLiteral("Buka Gambar Ukuran Penuh"), QStringLiteral("photo"), content);
    open->setEnabled(exists);
    connect(open, &QAbstractButton::clicked, this, [path]() { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); });
    buttons->addWidget(open);
    buttons->addStretch(1);
    // A file that exists can go to the Trash under EvidenceStatus's rule and tooltip; a missing
    // one can only be dropped from the list.
    if (exists) {
        m_trash = new Kit::SoftButton(QStringLiteral("Pindahkan ke Trash\u2026"), QStringLiteral("trash"), content);
        m_trash->setObjectName(QStringLiteral("trash"));
        m_trash->setDestructive(true);
        m_trash->setEnabled(EvidenceStatus::canTrash(record));
        m_trash->setToolTip(EvidenceStatus::trashHelp(record));
        connect(m_trash, &Kit::SoftButton::clicked, this, &ActivityDetailView::confirmTrash);
        buttons->addWidget(m_trash);
    } else {
        m_remove = new Kit::SoftButton(QStringLiteral("Hapus dari Daftar"), QStringLiteral("trash"), content);
        m_remove->setObjectName(QStringLiteral("removeFromList"));
        m_remove->setDestructive(true);
        connect(m_remove, &Kit::SoftButton::clicked, this, [this]() { m_model.removeFromList(m_id); });
        buttons->addWidget(m_remove);
    }
    const QMargins buttonRoom = Kit::SoftButton::shadowRoom();
    // Inset on the left and right by the button shadow's room, so the shadows fit within the
    // column's edges.
    stack->addLayout(buttons, QMargins(buttonRoom.left(), 0, buttonRoom.right(), 0));
}

bool ActivityDetailView::eventFilter(QObject *watched, QEvent *event)
{
    // A double-click opens the record's file with the system handler. It is consumed even when the
    // record has gone in the meantime; every other event passes on as usual.
    if (watched == m_thumbnail && event->type() == QEvent::MouseButtonDblClick) {
        if (const auto record = m_model.record(m_id))
            QDesktopServices::openUrl(record->currentFileURL);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ActivityDetailView::confirmTrash()
{
    const auto record = m_model.record(m_id);
    // Checked again because the method is public: a direct call still obeys canTrash and does
    // nothing for a missing record.
    if (!record || !EvidenceStatus::canTrash(*record))
        return;
    auto *sheet = new Kit::QuestionSheet(QStringLiteral("Pindahkan screenshot ke Trash?"),
                                         EvidenceStatus::trashConfirmMessage(record->currentFilename, true),
                                         QStringLiteral("trash"), this);
    sheet->setObjectName(QStringLiteral("trashConfirmation"));
    // Deleted on close, so each call makes a fresh sheet and the sheets do not pile up.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->addAnswer(QStringLiteral("Batal"), Kit::QuestionSheet::Role::reject);
    Kit::SoftButton *move = sheet->addAnswer(QStringLiteral("Pindahkan ke Trash"), Kit::QuestionSheet::Role::destructive);
    move->setObjectName(QStringLiteral("confirmTrash"));
    sheet->setDefaultAnswer(move);
    // Only the destructive answer is connected to moveToTrash, so Cancel never moves the file.
    connect(move, &Kit::SoftButton::clicked, this, [this]() { m_model.moveToTrash(m_id); });
    sheet->open();
}

} // namespace Lumio
