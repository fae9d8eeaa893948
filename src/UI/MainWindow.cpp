#include "UI/MainWindow.h"

#include <QAction>
#include <QMenuBar>

#include "Core/AppModel.h"
#include "Core/AppSettings.h"
#include "Platform/AppEnvironment.h"
#include "Platform/ColorSchemePortal.h"
#include "UI/Appearance.h"
#include "UI/AppearanceController.h"
#include "UI/AttendanceMenu.h"
#include "UI/RootView.h"
#include "UI/SettingsWindow.h"

namespace Lumio {

MainWindow::MainWindow(AppModel &model, QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Lumio Duradu Divudoduv"));
    setObjectName(QStringLiteral("main"));
    setMinimumSize(1240, 760);
    // The model records the saved look when it starts; from then on the look
    // follows the settings and the desktop's light or dark preference.
    if (!AppEnvironment::isIsolatedRun())
        m_colorScheme = new ColorSchemePortal(QDBusConnection::sessionBus(),
                                              QString::fromUtf16(ColorSchemePortal::defaultService), this);
    m_appearance = new AppearanceController(model.settings().valueStore(), m_colorScheme, this);
    connect(&model, &AppModel::appearanceModeChanged, m_appearance, &AppearanceController::apply);
    setCentralWidget(new RootView(model, this));

    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    QAction *import = file->addAction(QStringLiteral("Impor Screenshot…"));
    import->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(import, &QAction::triggered, &model, [&model]() { model.setShowImporter(true); });
    QAction *rescan = file->addAction(QStringLiteral("Pindai Ulang Folder"));
    rescan->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    connect(rescan, &QAction::triggered, &model, [&model]() { model.rescan(); });

    // The settings window, one for the whole run, as the desktop's Preferences.
    QMenu *edit = menuBar()->addMenu(QStringLiteral("&Sunting"));
    QAction *preferences = edit->addAction(QStringLiteral("Pengaturan…"));
    preferences->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    preferences->setMenuRole(QAction::PreferencesRole);
    connect(preferences, &QAction::triggered, this, [this, &model]() {
        if (!m_settingsWindow)
            m_settingsWindow = new SettingsWindow(model, this);
        m_settingsWindow->show();
        m_settingsWindow->raise();
        m_settingsWindow->activateWindow();
    });

    menuBar()->addMenu(new AttendanceMenu(model.attendance(), this));
}

MainWindow::~MainWindow() = default;

} // namespace Lumio
