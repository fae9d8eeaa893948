#pragma once

#include <QAbstractButton>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include "Pages/Dashboard/TaskChoice.h"

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace Lumio {

class AppModel;
namespace Kit {
class KitPopup;
}

// The closed task list: a capsule with the chosen task's title (wrapping
// onto as many lines as it needs, never cut) or "Pilih task…", at most
// maxWidth wide.
class TaskButton : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TaskButton)

public:
    TaskButton(int maxWidth, QWidget *parent = nullptr);
    ~TaskButton() override;

    // The chosen task's title, or none.
    void setChosen(const std::optional<QString> &title);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    // The lines the title takes at the button's width.
    int titleLines() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QFont titleFont() const;
    double textWidth(int width) const;

    std::optional<QString> m_chosen;
    int m_maxWidth;
    bool m_hover = false;
};

// Picks the master task an activity is recorded under. The tasks are ranked
// once when the list opens; typing only filters them. In the open list the
// keys work as in the kit's menus: Down from the search field into the rows,
// Up and Down among them, Return or Space picks the focused one, Escape
// closes the list.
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
    QWidget *popup() const;
    QLineEdit *searchField() const { return m_search; }
    TaskButton *button() const { return m_button; }

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillList();

    AppModel &m_model;
    QUuid m_recordID;
    int m_width;
    QLabel *m_caption = nullptr;
    TaskButton *m_button = nullptr;
    QPointer<Kit::KitPopup> m_popup;
    QLineEdit *m_search = nullptr;
    QWidget *m_listHost = nullptr;
    QList<QAbstractButton *> m_rows;
    QString m_query;
    QList<TaskChoice::Ranked> m_ranked;
    QStringList m_folded;
    QSet<QString> m_starred;
};

} // namespace Lumio
