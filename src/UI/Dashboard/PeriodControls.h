#pragma once

#include <QWidget>

class QToolButton;

namespace Lumio {

class AppModel;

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

private:
    void refresh();
    void fillMenu();

    AppModel &m_model;
    QToolButton *m_period = nullptr;
    QToolButton *m_rescan = nullptr;
};

} // namespace Lumio
