#pragma once

#include <QDateTime>
#include <QUuid>
#include <QWidget>

class QVBoxLayout;

namespace Lumio {

class AppModel;
class RenamePanel;
class ThumbnailLoader;
namespace Kit {
class GlassDateField;
class KitLabel;
class SoftButton;
class ThumbnailView;
}

// Everything about one screenshot and the actions on it; shown in the
// window's detail sheet. It shows the record's present state whenever the
// model changes it, and a notice once the record is gone.
class ActivityDetailView : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ActivityDetailView)

public:
    ActivityDetailView(AppModel &model, ThumbnailLoader &thumbnails, const QUuid &recordID, QWidget *parent = nullptr);
    ~ActivityDetailView() override;

    bool showsRecord() const { return m_found; }
    Kit::SoftButton *dateButton() const { return m_dateButton; }
    Kit::GlassDateField *datePicker() const { return m_datePicker; }
    Kit::SoftButton *trashButton() const { return m_trash; }
    Kit::SoftButton *removeButton() const { return m_remove; }
    Kit::KitLabel *dateStatus() const { return m_dateStatus; }

    void confirmTrash();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();

    AppModel &m_model;
    ThumbnailLoader &m_thumbnails;
    QUuid m_id;
    bool m_found = false;
    QDateTime m_draftDate;
    QVBoxLayout *m_layout = nullptr;
    QWidget *m_body = nullptr;
    Kit::SoftButton *m_dateButton = nullptr;
    Kit::GlassDateField *m_datePicker = nullptr;
    Kit::KitLabel *m_dateStatus = nullptr;
    Kit::ThumbnailView *m_thumbnail = nullptr;
    Kit::SoftButton *m_trash = nullptr;
    Kit::SoftButton *m_remove = nullptr;
    RenamePanel *m_renamePanel = nullptr;
};

} // namespace Lumio
