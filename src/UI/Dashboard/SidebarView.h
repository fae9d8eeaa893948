#pragma once

#include <QHash>
#include <QWidget>

#include "Core/AppTypes.h"

class QLabel;
class QPushButton;

namespace Lumio {

class AppModel;

// The window's left column: the product name, one row per page, the
// profile, the master folder and the version line.
class SidebarView : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SidebarView)

public:
    explicit SidebarView(AppModel &model, QWidget *parent = nullptr);
    ~SidebarView() override;

    QPushButton *rowFor(AppPage page) const { return m_rows.value(page); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();

    AppModel &m_model;
    QHash<AppPage, QPushButton *> m_rows;
    QLabel *m_badge = nullptr;
    QLabel *m_profile = nullptr;
    QLabel *m_tribes = nullptr;
    QWidget *m_folderCard = nullptr;
    QLabel *m_folderPath = nullptr;
    QLabel *m_connection = nullptr;
    QLabel *m_dot = nullptr;
};

} // namespace Lumio
