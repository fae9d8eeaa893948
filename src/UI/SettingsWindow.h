#pragma once

#include <QDialog>

class QLabel;

namespace Lumio {

class AppModel;

// The settings window: for now the master folder, the Google account and the
// diagnostics export;
// the full settings page replaces its content later.
class SettingsWindow : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SettingsWindow)

public:
    explicit SettingsWindow(AppModel &model, QWidget *parent = nullptr);
    ~SettingsWindow() override;

    // Makes folder the master folder, as the folder chooser does.
    void chooseMasterFolder(const QString &folder);

private:
    void showMasterFolder();

    AppModel &m_model;
    QLabel *m_masterFolder = nullptr;
};

} // namespace Lumio
