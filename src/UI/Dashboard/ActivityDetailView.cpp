#include "UI/Dashboard/ActivityDetailView.h"

#include <QDateEdit>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "Core/AppModel.h"
#include "Platform/Clock.h"
#include "Pages/Dashboard/ActivityDetailRules.h"
#include "Pages/Dashboard/EvidenceStatus.h"
#include "Models/ActivityRecord.h"
#include "Platform/FileReveal.h"
#include "Theme/Palette.h"
#include "UI/Dashboard/TaskDropdown.h"
#include "UI/Kit/KitLook.h"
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
    if (const auto record = m_model.record(m_id))
        m_draftDate = ActivityDetailRules::initialDraftDate(*record, m_model.clock().now());
    connect(&m_model, &AppModel::recordsChanged, this, [this](const QList<QUuid> &ids) {
        if (ids.contains(m_id))
            rebuild();
    });
    rebuild();
}

ActivityDetailView::~ActivityDetailView() = default;

namespace {

void addInfo(QFormLayout *form, const QString &label, const QString &value)
{
    auto *text = new QLabel(value);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text->setWordWrap(true);
    auto *name = new QLabel(label);
    name->setForegroundRole(QPalette::PlaceholderText);
    name->setFixedWidth(140);
    form->addRow(name, text);
}

} // namespace

void ActivityDetailView::rebuild()
{
    // The rename panel lives as long as the view shows this record: what the
    // user typed in it survives the record's other changes.
    if (m_renamePanel) {
        m_renamePanel->hide();
        m_renamePanel->setParent(this);
    }
    delete m_body;
    m_dateButton = nullptr;
    m_datePicker = nullptr;
    m_dateStatus = nullptr;
    m_trash = nullptr;
    m_remove = nullptr;
    const auto found = m_model.record(m_id);
    m_found = found.has_value();
    if (!found) {
        delete m_renamePanel;
        m_renamePanel = nullptr;
        m_body = new QLabel(ActivityDetailRules::notFoundText(), this);
        m_body->setObjectName(QStringLiteral("notFound"));
        static_cast<QLabel *>(m_body)->setWordWrap(true);
        static_cast<QLabel *>(m_body)->setAlignment(Qt::AlignCenter);
        m_layout->addWidget(m_body);
        return;
    }
    const ActivityRecord record = *found;
    const QString path = record.currentFileURL.toLocalFile();
    const bool exists = QFileInfo(path).isFile();

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_body = scroll;
    auto *content = new QWidget;
    auto *stack = new QVBoxLayout(content);
    stack->setContentsMargins(20, 20, 20, 20);
    stack->setSpacing(16);
    scroll->setWidget(content);
    m_layout->addWidget(scroll);

    if (!exists) {
        auto *missing = new QLabel(QStringLiteral("\u26a0 File screenshot tidak ditemukan di lokasi terakhir. Pindai ulang "
                                                  "folder bila file dipindahkan."),
                                   content);
        missing->setObjectName(QStringLiteral("missingFile"));
        missing->setWordWrap(true);
        missing->setStyleSheet(QStringLiteral("color:orange"));
        stack->addWidget(missing);
    }
    auto *thumbnail = new Kit::ThumbnailView(m_thumbnails, QSize(560, 340), content);
    thumbnail->setFile(path, record.contentHash);
    thumbnail->setToolTip(QStringLiteral("Klik dua kali untuk membuka ukuran penuh"));
    stack->addWidget(thumbnail, 0, Qt::AlignHCenter);

    auto *dateBox = new QGroupBox(QStringLiteral("Tanggal Aktivitas"), content);
    auto *dateLayout = new QVBoxLayout(dateBox);
    dateLayout->setSpacing(8);
    m_dateStatus = new QLabel(content);
    m_dateStatus->setObjectName(QStringLiteral("dateStatus"));
    m_dateStatus->setWordWrap(true);
    if (record.dateNeedsConfirmation) {
        m_dateStatus->setText(QStringLiteral("\u24d8 ") + ActivityDetailRules::dateWarning(record));
        m_dateStatus->setStyleSheet(QStringLiteral("color:orange"));
    } else if (const auto line = ActivityDetailRules::settledDateLine(record)) {
        m_dateStatus->setText(*line);
        m_dateStatus->setForegroundRole(QPalette::PlaceholderText);
    }
    m_dateStatus->setVisible(!m_dateStatus->text().isEmpty());
    dateLayout->addWidget(m_dateStatus);
    auto *dateRow = new QHBoxLayout;
    m_datePicker = new QDateEdit(m_draftDate.date(), dateBox);
    m_datePicker->setCalendarPopup(true);
    m_datePicker->setLocale(Formatters::indonesianLocale());
    m_datePicker->setDisplayFormat(QStringLiteral("d MMMM yyyy"));
    dateRow->addWidget(m_datePicker);
    m_dateButton = new QPushButton(ActivityDetailRules::dateButtonTitle(record), dateBox);
    m_dateButton->setObjectName(QStringLiteral("confirmDate"));
    m_dateButton->setEnabled(ActivityDetailRules::dateButtonEnabled(record, m_draftDate));
    dateRow->addWidget(m_dateButton);
    dateRow->addStretch(1);
    dateLayout->addLayout(dateRow);
    connect(m_datePicker, &QDateEdit::dateChanged, this, [this, record](const QDate &date) {
        m_draftDate = QDateTime(date, m_draftDate.time());
        m_dateButton->setEnabled(ActivityDetailRules::dateButtonEnabled(record, m_draftDate));
    });
    connect(m_dateButton, &QPushButton::clicked, this, [this]() { m_model.confirmDate(m_id, m_draftDate); });
    stack->addWidget(dateBox);

    if (!m_renamePanel)
        m_renamePanel = new RenamePanel(m_model, record, content);
    else
        m_renamePanel->setParent(content);
    stack->addWidget(m_renamePanel);
    m_renamePanel->show();

    auto *fileBox = new QGroupBox(QStringLiteral("File"), content);
    auto *fileForm = new QFormLayout(fileBox);
    addInfo(fileForm, QStringLiteral("Nama file sekarang"), record.currentFilename);
    if (record.originalFilename != record.currentFilename)
        addInfo(fileForm, QStringLiteral("Nama file asal"), record.originalFilename);
    addInfo(fileForm, QStringLiteral("Folder"), QFileInfo(path).absolutePath());
    if (record.pixelWidth && record.pixelHeight)
        addInfo(fileForm, QStringLiteral("Ukuran gambar"),
                ActivityDetailRules::pixelSizeText(*record.pixelWidth, *record.pixelHeight));
    if (record.fileSize)
        addInfo(fileForm, QStringLiteral("Ukuran file"), Formatters::fileSize(*record.fileSize));
    stack->addWidget(fileBox);

    auto *logBox = new QGroupBox(QStringLiteral("Log Excel"), content);
    auto *logForm = new QFormLayout(logBox);
    addInfo(logForm, QStringLiteral("Status"), ActivityDetailRules::logStatusText(record));
    if (record.logTask)
        addInfo(logForm, QStringLiteral("Task"), record.logTask->task);
    if (record.renameStatus == RenameStatus::renamed)
        logForm->addRow(new TaskDropdown(m_model, m_id, 560, logBox));
    stack->addWidget(logBox);

    auto *buttons = new QHBoxLayout;
    auto *reveal = new QPushButton(QStringLiteral("Tampilkan di Pengelola File"), content);
    reveal->setEnabled(exists);
    connect(reveal, &QPushButton::clicked, this, [path]() { FileReveal::reveal(path); });
    buttons->addWidget(reveal);
    auto *open = new QPushButton(QStringLiteral("Buka Gambar Ukuran Penuh"), content);
    open->setEnabled(exists);
    connect(open, &QPushButton::clicked, this, [path]() { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); });
    buttons->addWidget(open);
    buttons->addStretch(1);
    if (exists) {
        m_trash = new Kit::SoftButton(QStringLiteral("Pindahkan ke Trash\u2026"), std::nullopt, content);
        m_trash->setObjectName(QStringLiteral("trash"));
        m_trash->setDestructive(true);
        m_trash->setEnabled(EvidenceStatus::canTrash(record));
        m_trash->setToolTip(EvidenceStatus::trashHelp(record));
        connect(m_trash, &Kit::SoftButton::clicked, this, &ActivityDetailView::confirmTrash);
        buttons->addWidget(m_trash);
    } else {
        m_remove = new Kit::SoftButton(QStringLiteral("Hapus dari Daftar"), std::nullopt, content);
        m_remove->setObjectName(QStringLiteral("removeFromList"));
        m_remove->setDestructive(true);
        connect(m_remove, &Kit::SoftButton::clicked, this, [this]() { m_model.removeFromList(m_id); });
        buttons->addWidget(m_remove);
    }
    stack->addLayout(buttons);
    stack->addStretch(1);
}

void ActivityDetailView::confirmTrash()
{
    const auto record = m_model.record(m_id);
    if (!record || !EvidenceStatus::canTrash(*record))
        return;
    auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Pindahkan screenshot ke Trash?"),
                                QStringLiteral("Pindahkan screenshot ke Trash?"), QMessageBox::Cancel, this);
    box->setInformativeText(EvidenceStatus::trashConfirmMessage(record->currentFilename, true));
    box->setObjectName(QStringLiteral("trashConfirmation"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton *move = box->addButton(QStringLiteral("Pindahkan ke Trash"), QMessageBox::DestructiveRole);
    move->setObjectName(QStringLiteral("confirmTrash"));
    connect(move, &QPushButton::clicked, this, [this]() { m_model.moveToTrash(m_id); });
    box->open();
}

} // namespace Lumio
