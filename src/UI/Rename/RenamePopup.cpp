/*
 * Shows one record's rename card in a fixed-width dialog and keeps its parts in step with the
 * model. The constructor builds the card and the done note only when the record exists at that
 * moment; the missing note is always built. refresh reads the record again on each relevant model
 * signal and toggles these three parts, and finishing the dialog by any means clears the model's
 * rename popup id.
 */
#include "UI/Rename/RenamePopup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "Core/AppModel.h"
#include "Pages/Rename/RenameCardState.h"
#include "Theme/Palette.h"
#include "UI/Kit/KitLabel.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/SoftButton.h"
#include "UI/Rename/RenameCard.h"

namespace Lumio {

RenamePopup::RenamePopup(AppModel &model, ThumbnailLoader &thumbnails, const QUuid &recordID, QWidget *parent)
    : QDialog(parent), m_model(model), m_recordID(recordID)
{
    setWindowTitle(QStringLiteral("Rename screenshot"));
    setFixedWidth(900);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);

    auto *titleBar = new QHBoxLayout;
    titleBar->setSpacing(10);
    titleBar->addWidget(new Kit::KitLabel(QStringLiteral("✎"), Kit::font(18, QFont::DemiBold),
                                          {Theme::accent(), Theme::accent()}, this));
    titleBar->addWidget(new Kit::KitLabel(QStringLiteral("Rename screenshot"), Kit::font(21, QFont::Bold, -0.3),
                                          Theme::primary(), this));
    titleBar->addStretch(1);
    auto *done = new Kit::SoftButton(QStringLiteral("Selesai"), std::nullopt, this);
    // Rejecting rather than accepting means the button and Esc both end in finished, which the
    // handler below turns into clearing the popup id.
    connect(done, &QAbstractButton::clicked, this, &QDialog::reject);
    titleBar->addWidget(done);
    column->addLayout(titleBar);

    // When the record is absent here, no card or done note is ever made, so later refreshes can
    // only show or hide the missing line.
    const auto record = model.record(recordID);
    if (record) {
        m_card = new RenameCard(model, thumbnails, recordID, this);
        column->addWidget(m_card);
        m_done = new Kit::KitLabel(QStringLiteral("✔ Nama sudah sesuai format. Klik Selesai untuk kembali ke Dashboard."),
                                   Kit::calloutFont(), {Theme::success(), Theme::success()}, this);
        column->addWidget(m_done);
        // Suggestions need the screen text of the present content.
        if (!RenameCardState::textIsCurrent(*record))
            model.scheduleOCR({recordID});
    }
    m_missing = new Kit::KitLabel(QStringLiteral("Screenshot tidak ditemukan lagi (mungkin sudah dipindahkan ke Trash)."),
                                  Kit::bodyFont(), Theme::secondary(), this);
    column->addWidget(m_missing);
    column->addStretch(1);

    // Esc and "Selesai" close the popup through the model's popup id.
    connect(this, &QDialog::finished, &model, [&model]() { model.setRenamePopupID(std::nullopt); });
    // Each of these signals can change the record, its name state or its screen text, so each one
    // triggers a full refresh.
    connect(&model, &AppModel::recordsChanged, this, &RenamePopup::refresh);
    connect(&model, &AppModel::renameStateChanged, this, &RenamePopup::refresh);
    connect(&model, &AppModel::ocrInProgressChanged, this, &RenamePopup::refresh);
    connect(&model, &AppModel::aiStateChanged, this, &RenamePopup::refresh);
    connect(&model, &AppModel::ocrQueueDrained, this, &RenamePopup::refresh);
    refresh();
}

RenamePopup::~RenamePopup() = default;

void RenamePopup::refresh()
{
    const auto record = m_model.record(m_recordID);
    // m_card and m_done stay null when the record was missing at construction, hence the checks
    // before using them.
    if (m_card) {
        m_card->setVisible(record.has_value());
        if (record)
            m_card->refresh();
    }
    if (m_done)
        m_done->setVisible(record && record->renameStatus == RenameStatus::renamed);
    m_missing->setVisible(!record);
}

} // namespace Lumio
