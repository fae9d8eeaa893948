#pragma once

#include <QWidget>

namespace Lumio {

class AppModel;
class SettingsPage;

// The settings window (Ctrl+,): the settings page at a fixed 1100 × 780,
// beside the main window, one for the whole run.
class SettingsWindow : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SettingsWindow)

public:
    explicit SettingsWindow(AppModel &model, QWidget *parent = nullptr);
    ~SettingsWindow() override;

    SettingsPage *page() const { return m_page; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_background;
    SettingsPage *m_page;
};

} // namespace Lumio
