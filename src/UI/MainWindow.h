#pragma once

#include <memory>

#include <QMainWindow>
#include <QPointer>


namespace Lumio {

class AppModel;
class AppearanceController;
class ColorSchemePortal;
class RenamePage;
class RenamePopup;
class RootView;
class SettingsWindow;
class ThumbnailLoader;

// The main window: the dashboard's root view and the rename page as tabs
// (the model's page picks the tab), the File menu's import and rescan, the
// settings window and the rename popup.
class MainWindow : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindow)

public:
    explicit MainWindow(AppModel &model, QWidget *parent = nullptr);
    ~MainWindow() override;

    // The rename page while it is shown (it is made anew each time).
    RenamePage *renamePage() const;
    RenamePopup *renamePopup() const;

private:
    void presentRenamePopup();

    AppModel &m_model;
    std::unique_ptr<ThumbnailLoader> m_thumbnails;
    RootView *m_root = nullptr;
    QPointer<RenamePopup> m_renamePopup;
    QPointer<SettingsWindow> m_settingsWindow;
    ColorSchemePortal *m_colorScheme = nullptr;
    AppearanceController *m_appearance = nullptr;
};

} // namespace Lumio
