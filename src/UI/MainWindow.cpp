#include "UI/MainWindow.h"

#include <QAction>
#include <QMenuBar>

#include "Core/AppModel.h"
#include "UI/Appearance.h"
#include "UI/RootView.h"

namespace Lumio {

MainWindow::MainWindow(AppModel &model, QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Lumio Duradu Divudoduv"));
    setObjectName(QStringLiteral("main"));
    setMinimumSize(1240, 760);
    // The model records the saved look when it starts; the window applies it.
    connect(&model, &AppModel::appearanceModeChanged, this, [](AppearanceMode mode) { applyAppearance(mode); });
    setCentralWidget(new RootView(model, this));

    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    QAction *import = file->addAction(QStringLiteral("Impor Screenshot…"));
    import->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(import, &QAction::triggered, &model, [&model]() { model.setShowImporter(true); });
    QAction *rescan = file->addAction(QStringLiteral("Pindai Ulang Folder"));
    rescan->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    connect(rescan, &QAction::triggered, &model, [&model]() { model.rescan(); });
}

MainWindow::~MainWindow() = default;

} // namespace Lumio
