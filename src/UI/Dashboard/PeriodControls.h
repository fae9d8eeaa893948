#pragma once

#include <QPointer>
#include <QWidget>

class QToolButton;

namespace Lumio {

class AppModel;
namespace Kit {
class KitMenu;
}

// The month chooser and the rescan button at the end of a page header.
class PeriodControls : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PeriodControls)

public:
    explicit PeriodControls(AppModel &model, QWidget *parent = nullptr);
    ~PeriodControls() override;

    QToolButton *periodButton() const { return m_period; }
    QToolButton *rescanButton() const { return m_rescan; }
    // Opens the list of months under the month's button.
    Kit::KitMenu *openMenu();

private:
    void refresh();

    AppModel &m_model;
    QToolButton *m_period = nullptr;
    QToolButton *m_rescan = nullptr;
    QPointer<Kit::KitMenu> m_menu;
};

} // namespace Lumio
