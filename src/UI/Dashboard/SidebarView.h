#pragma once

#include <QHash>
#include <QWidget>

#include "Core/AppTypes.h"
#include "UI/Kit/SurfaceGround.h"

class QAbstractButton;
class QLabel;

namespace Lumio {

class AppModel;

// The window's left column on its glass panel: the logo and product name,
// one row per page, the profile, the master folder and the version line.
class SidebarView : public QWidget, public Kit::SurfaceGround
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SidebarView)

public:
    explicit SidebarView(AppModel &model, QWidget *parent = nullptr);
    ~SidebarView() override;

    QAbstractButton *rowFor(AppPage page) const { return m_rows.value(page); }
    // Gives the keyboard to the row of the page shown.
    void focusSelectedRow();
    // The "Rename" row's count and the colour it is drawn in now.
    QString badgeText() const;
    QColor badgeColor() const;
    QWidget *logoCard() const { return m_logo; }
    QWidget *folderCard() const { return m_folderCard; }
    // The master-folder line as shown: the path, shortened in the middle
    // to three lines at most.
    QString shownFolderPath() const;
    int folderPathLines() const;

    // The glass panel under the rows.
    QColor groundOver(const QColor &under) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    AppModel &m_model;
    QHash<AppPage, QAbstractButton *> m_rows;
    QWidget *m_logo = nullptr;
    QLabel *m_profile = nullptr;
    QLabel *m_tribes = nullptr;
    QWidget *m_folderCard = nullptr;
    QWidget *m_folderPath = nullptr;
    QLabel *m_connection = nullptr;
    QLabel *m_dot = nullptr;
};

} // namespace Lumio
