#pragma once

#include <QPointer>
#include <QUuid>
#include <QWidget>

#include "Pages/Dashboard/TaskChoice.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace Lumio {

class AppModel;

// Picks the master task an activity is recorded under. The tasks are ranked
// once when the list opens; typing only filters them.
class TaskDropdown : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TaskDropdown)

public:
    TaskDropdown(AppModel &model, const QUuid &recordID, int width, QWidget *parent = nullptr);
    ~TaskDropdown() override;

    // Shows the record's chosen task again.
    void refresh();
    // Serves another record from now on.
    void setRecordID(const QUuid &recordID);
    void open();
    QWidget *popup() const { return m_popup; }
    QLineEdit *searchField() const { return m_search; }
    QPushButton *button() const { return m_button; }

private:
    void fillList();

    AppModel &m_model;
    QUuid m_recordID;
    int m_width;
    QLabel *m_caption = nullptr;
    QPushButton *m_button = nullptr;
    QPointer<QWidget> m_popup;
    QLineEdit *m_search = nullptr;
    QWidget *m_listHost = nullptr;
    QString m_query;
    QList<TaskChoice::Ranked> m_ranked;
    QStringList m_folded;
    QSet<QString> m_starred;
};

} // namespace Lumio
