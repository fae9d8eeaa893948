#pragma once

#include <QDialog>
#include <QUuid>

class QLabel;

namespace Lumio {

class AppModel;
class RenameCard;
class ThumbnailLoader;

// Renames one screenshot without leaving the page: the rename card in a
// sheet with "Selesai" (also Esc), a note once the name fits the format,
// and a line when the record is gone. Opening it queues the screenshot's
// text for reading when the stored text is missing or stale.
class RenamePopup : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RenamePopup)

public:
    RenamePopup(AppModel &model, ThumbnailLoader &thumbnails, const QUuid &recordID, QWidget *parent = nullptr);
    ~RenamePopup() override;

    RenameCard *card() const { return m_card; }
    QLabel *doneNote() const { return m_done; }
    QLabel *missingNote() const { return m_missing; }

private:
    void refresh();

    AppModel &m_model;
    QUuid m_recordID;
    RenameCard *m_card = nullptr;
    QLabel *m_done = nullptr;
    QLabel *m_missing = nullptr;
};

} // namespace Lumio
