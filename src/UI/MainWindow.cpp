/*
 * Builds the main window: the appearance controller fed by the saved settings and, outside
 * isolated runs, the desktop's colour-scheme portal; the root view as central widget; and the
 * file, edit and view menus. The model's rename state drives presentRenamePopup(), which opens the
 * popup once and closes it when the model has no popup id. The thumbnail loader is owned here and
 * outlives every popup that uses it.
 */
#include "UI/MainWindow.h"

#include <QAction>
#include <QMenuBar>

#include "Core/AppModel.h"
#include "Core/AppSettings.h"
#include "Platform/AppEnvironment.h"
#include "Platform/ColorSchemePortal.h"
#include "UI/Appearance.h"
#include "UI/AppearanceController.h"
#include "UI/RootView.h"
#include "UI/Settings/SettingsWindow.h"
#include "UI/Rename/RenamePage.h"
#include "UI/Rename/RenamePopup.h"
#include "Theme/ThumbnailLoader.h"

namespace Lumio {

MainWindow::MainWindow(AppModel &model, QWidget *parent)
    : QMainWindow(parent), m_model(model), m_thumbnails(std::make_unique<ThumbnailLoader>())
{
    setWindowTitle(QStringLiteral("Lumio Duradu Divudoduv"));
    setObjectName(QStringLiteral("main"));
    setMinimumSize(1240, 760);
    // The model records the saved look when it starts; from then on the look
    // follows the settings and the desktop's light or dark preference.
    if (!AppEnvironment::isIsolatedRun())
        m_colorScheme = new ColorSchemePortal(QDBusConnection::sessionBus(),
                                              QString::fromUtf16(ColorSchemePortal::defaultService), this);
    // In an isolated run m_colorScheme is still null and the controller is given null.
    m_appearance = new AppearanceController(model.settings().valueStore(), m_colorScheme, this);
    connect(&model, &AppModel::appearanceModeChanged, m_appearance, &AppearanceController::apply);
    m_root = new RootView(model, this);
    // The rename workspace's popup is presented here.
    m_root->setPresentsRenamePopup(false);
    setCentralWidget(m_root);
    connect(&model, &AppModel::renameStateChanged, this, &MainWindow::presentRenamePopup);

    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    QAction *import = file->addAction(QStringLiteral("Impor Screenshot…"));
    import->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    // Menu actions only set model state; the pages react to the model.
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
        // Made on first use and reused; the QPointer goes null if the window is ever deleted, and
        // then a new one is made.
        if (!m_settingsWindow)
            m_settingsWindow = new SettingsWindow(model, this);
        m_settingsWindow->show();
        m_settingsWindow->raise();
        // Shown, raised and activated so a settings window already open comes to the front.
        m_settingsWindow->activateWindow();
    });

    // The pages, also by keyboard.
    QMenu *view = menuBar()->addMenu(QStringLiteral("&Tampilan"));
    QAction *dashboard = view->addAction(QStringLiteral("Dashboard"));
    dashboard->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_1));
    connect(dashboard, &QAction::triggered, &model, [&model]() { model.setPage(AppPage::dashboard); });
    QAction *rename = view->addAction(QStringLiteral("Rename"));
    rename->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_2));
    connect(rename, &QAction::triggered, &model, [&model]() { model.setPage(AppPage::rename); });
}

RenamePage *MainWindow::renamePage() const
{
    return qobject_cast<RenamePage *>(m_root->page());
}

RenamePopup *MainWindow::renamePopup() const
{
    return m_renamePopup;
}

// No id: any open popup is closed. An id while a popup is open: nothing changes. Otherwise a new
// popup opens.
void MainWindow::presentRenamePopup()
{
    const auto &id = m_model.renamePopupID();
    if (!id) {
        if (m_renamePopup)
            m_renamePopup->close();
        return;
    }
    if (m_renamePopup)
        return;
    auto *popup = new RenamePopup(m_model, *m_thumbnails, *id, this);
    // The popup deletes itself on close, which also clears m_renamePopup.
    popup->setAttribute(Qt::WA_DeleteOnClose);
    m_renamePopup = popup;
    popup->open();
}

// Children are deleted by the QWidget base destructor only after m_thumbnails is gone, so the
// popup, which uses the loader, is deleted here first.
MainWindow::~MainWindow()
{
    // The thumbnails' views go before their loader.
    delete m_renamePopup.data();
}

} // namespace Lumio
