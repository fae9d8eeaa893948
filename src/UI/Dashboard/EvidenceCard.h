#pragma once

#include <QList>
#include <QUuid>
#include <QWidget>

#include "OCR/ScreenshotContentWarning.h"

class QLabel;
class QMenu;
class QToolButton;

namespace Lumio {

class AppModel;
struct ActivityRecord;
class TaskDropdown;
namespace Kit {
class Card;
class ContentWarningNotice;
class Pill;
class SoftButton;
class ThumbnailView;
}
class ThumbnailLoader;

// One screenshot of the evidence list. Kept by its record's id and brought
// up to date in place when the record changes.
class EvidenceCard : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EvidenceCard)

public:
    EvidenceCard(AppModel &model, ThumbnailLoader &thumbnails, const ActivityRecord &record,
                 QWidget *parent = nullptr);
    ~EvidenceCard() override;

    QUuid recordID() const { return m_id; }
    // Shows this record: the same one brought up to date, or another one
    // the card is handed to.
    void setRecord(const ActivityRecord &record);

    QString pillText() const;
    Kit::SoftButton *logButton() const { return m_log; }
    Kit::SoftButton *renameButton() const { return m_rename; }
    Kit::SoftButton *trashButton() const { return m_trash; }
    Kit::SoftButton *dateButton() const { return m_date; }
    QMenu *moreMenu() const { return m_menu; }
    bool isTinted() const { return m_tinted; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void confirmTrash();
    void openDatePicker();
    void fillMenu();

    AppModel &m_model;
    QUuid m_id;
    bool m_tinted = false;
    QString m_pillText;
    QList<ScreenshotContentWarning> m_shownWarnings;
    bool m_firstShow = true;
    Kit::Card *m_card = nullptr;
    Kit::ThumbnailView *m_thumbnail = nullptr;
    QLabel *m_dateLine = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_file = nullptr;
    Kit::ContentWarningNotice *m_warnings = nullptr;
    TaskDropdown *m_tasks = nullptr;
    QLabel *m_reading = nullptr;
    Kit::Pill *m_pill = nullptr;
    QToolButton *m_more = nullptr;
    QMenu *m_menu = nullptr;
    Kit::SoftButton *m_rename = nullptr;
    Kit::SoftButton *m_log = nullptr;
    Kit::SoftButton *m_date = nullptr;
    Kit::SoftButton *m_trash = nullptr;
};

} // namespace Lumio
