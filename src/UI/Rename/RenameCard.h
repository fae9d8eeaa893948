#pragma once

#include <QPointer>
#include <QUuid>
#include <QWidget>

#include "Models/ActivityRecord.h"
#include "UI/Kit/QuestionSheet.h"

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace Lumio {

class ActivityNameField;
class AppModel;
class ThumbnailLoader;
namespace Kit {
class Card;
class ContentWarningNotice;
class ElidedLabel;
class GlassDayPicker;
class Pill;
class SoftButton;
class ThumbnailView;
}

// One screenshot in the rename workspace: the picture with its date and
// delete button on the left; the file name with its log status, warnings,
// suggestions, the activity-name field, the planned file name and the
// button that renames this one file after a confirmation on the right.
// Everything typed or picked lives in the model's rename draft.
class RenameCard : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RenameCard)

public:
    RenameCard(AppModel &model, ThumbnailLoader &thumbnails, const QUuid &recordID, QWidget *parent = nullptr);
    ~RenameCard() override;

    const QUuid &recordID() const { return m_recordID; }
    // Shows the record and its draft as they are now.
    void refresh();

    ActivityNameField *nameField() const { return m_field; }
    Kit::SoftButton *applyButton() const { return m_apply; }
    Kit::SoftButton *deleteButton() const { return m_delete; }
    Kit::ElidedLabel *plannedLabel() const { return m_planned; }
    Kit::ElidedLabel *filenameLabel() const { return m_filename; }
    QLabel *errorLabel() const { return m_error; }
    QWidget *screenBlock() const { return m_screenBlock; }
    // The confirmation standing now (rename or delete), if any.
    Kit::QuestionSheet *openQuestion() const { return m_question; }

Q_SIGNALS:
    // A control with the keyboard is about to stop working (the rename it
    // applied is done): the keyboard is to go elsewhere.
    void focusLeaving();

protected:
    void changeEvent(QEvent *event) override;

private:
    void build();
    void refreshBlocks(const ActivityRecord &record);
    void askRename();
    void askDelete();
    void openFile();

    AppModel &m_model;
    ThumbnailLoader &m_thumbnails;
    QUuid m_recordID;
    Kit::Card *m_card = nullptr;
    Kit::ThumbnailView *m_thumbnail = nullptr;
    QLabel *m_dateHeading = nullptr;
    QHBoxLayout *m_dateRow = nullptr;
    Kit::GlassDayPicker *m_dayPicker = nullptr;
    Kit::SoftButton *m_pickDate = nullptr;
    QWidget *m_dateSpacer = nullptr;
    Kit::SoftButton *m_delete = nullptr;
    QLabel *m_noDate = nullptr;
    Kit::ElidedLabel *m_filename = nullptr;
    Kit::Pill *m_chip = nullptr;
    Kit::ContentWarningNotice *m_notice = nullptr;
    QLabel *m_locked = nullptr;
    QWidget *m_editor = nullptr;
    QWidget *m_aiBlock = nullptr;
    QWidget *m_screenBlock = nullptr;
    QString m_blocksKey;
    ActivityNameField *m_field = nullptr;
    QLabel *m_arrow = nullptr;
    Kit::ElidedLabel *m_planned = nullptr;
    QLabel *m_numbered = nullptr;
    Kit::SoftButton *m_apply = nullptr;
    QLabel *m_error = nullptr;
    QPointer<Kit::QuestionSheet> m_question;
    bool m_restyling = false;
};

} // namespace Lumio
