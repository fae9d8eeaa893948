#pragma once

#include <QMainWindow>

namespace Lumio {

class AppModel;

// The main window: the root view and the File menu's import and rescan.
class MainWindow : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindow)

public:
    explicit MainWindow(AppModel &model, QWidget *parent = nullptr);
    ~MainWindow() override;
};

} // namespace Lumio
