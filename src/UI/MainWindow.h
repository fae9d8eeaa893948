#pragma once

#include <QMainWindow>
#include <QPointer>

namespace Lumio {

class AppModel;
class AppearanceController;
class ColorSchemePortal;
class SettingsWindow;

// The main window: the root view, the File menu's import and rescan, and the
// settings window.
class MainWindow : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindow)

public:
    explicit MainWindow(AppModel &model, QWidget *parent = nullptr);
    ~MainWindow() override;

private:
    QPointer<SettingsWindow> m_settingsWindow;
    ColorSchemePortal *m_colorScheme = nullptr;
    AppearanceController *m_appearance = nullptr;
};

} // namespace Lumio
