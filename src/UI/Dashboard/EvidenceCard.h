#pragma once

#include <QList>
#include <QUuid>
#include <QWidget>

#include "OCR/ScreenshotContentWarning.h"

class QAbstractButton;
class QHBoxLayout;
class QLabel;
class QSpacerItem;
class QVBoxLayout;

namespace Lumio {

class AppModel;
struct ActivityRecord;
class TaskDropdown;
namespace Kit {
class Card;
class ContentWarningNotice;
class ElidedLabel;
class KitMenu;
class PlainButton;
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
    QAbstractButton *moreButton() const;
    // Opens the "…" menu, made afresh for the record as it is now.
    Kit::KitMenu *openMoreMenu();
    bool isTinted() const { return m_tinted; }
    Kit::ElidedLabel *titleLabel() const { return m_title; }
    Kit::ElidedLabel *fileLabel() const { return m_file; }

    // Lays the card out for a width: a smaller picture below
    // narrowCardWidth, and the buttons in a row at the foot of the card
    // where a column of their own beside the text would leave the text
    // less than minimumTextWidth. Every card of a list is as wide, so all
    // share one layout.
    void fitWidth(int width);
    bool buttonsAtFoot() const { return m_atFoot; }
    static constexpr int narrowCardWidth = 960;
    static constexpr int minimumTextWidth = 400;

Q_SIGNALS:
    // The card's controls stopped working under the keyboard and none is
    // left to take it: the keyboard is to go to another card.
    void focusLeaving();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void confirmTrash();
    void openDatePicker();
    // The width of the buttons side by side (the "…", rename and log
    // buttons; in a row at the foot the rename, log, date and trash ones),
    // whether shown or not, so that every card reckons alike.
    int buttonsWidth(bool atFoot) const;
    // Gives the keyboard, waiting on the card, to the card's Tab stop after
    // the one at left among stopsBefore (the stops before the change).
    void moveFocusOn(const QList<QWidget *> &stopsBefore, qsizetype left);

    AppModel &m_model;
    QUuid m_id;
    bool m_tinted = false;
    QString m_pillText;
    QList<ScreenshotContentWarning> m_shownWarnings;
    bool m_firstShow = true;
    bool m_restyling = false;
    Kit::Card *m_card = nullptr;
    Kit::ThumbnailView *m_thumbnail = nullptr;
    QLabel *m_dateLine = nullptr;
    Kit::ElidedLabel *m_title = nullptr;
    Kit::ElidedLabel *m_file = nullptr;
    Kit::ContentWarningNotice *m_warnings = nullptr;
    TaskDropdown *m_tasks = nullptr;
    QLabel *m_reading = nullptr;
    Kit::Pill *m_pill = nullptr;
    Kit::PlainButton *m_more = nullptr;
    Kit::SoftButton *m_rename = nullptr;
    Kit::SoftButton *m_log = nullptr;
    Kit::SoftButton *m_date = nullptr;
    Kit::SoftButton *m_trash = nullptr;
    QVBoxLayout *m_actions = nullptr;
    QHBoxLayout *m_buttons = nullptr;
    QHBoxLayout *m_foot = nullptr;
    QHBoxLayout *m_status = nullptr;
    QSpacerItem *m_actionsWidth = nullptr;
    bool m_atFoot = false;
};

} // namespace Lumio
