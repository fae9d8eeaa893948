#include "UI/MainWindow.h"

#include <QAction>
#include <QMenuBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "Core/AppModel.h"
#include "Core/AppSettings.h"
#include "Platform/AppEnvironment.h"
#include "Platform/ColorSchemePortal.h"
#include "UI/Appearance.h"
#include "UI/AppearanceController.h"
#include "UI/AttendanceMenu.h"
#include "UI/RootView.h"
#include "UI/SettingsWindow.h"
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
    m_appearance = new AppearanceController(model.settings().valueStore(), m_colorScheme, this);
    connect(&model, &AppModel::appearanceModeChanged, m_appearance, &AppearanceController::apply);
    m_tabs = new QTabWidget(this);
    m_tabs->setDocumentMode(true);
    m_tabs->addTab(new RootView(model, m_tabs), QStringLiteral("Dashboard"));
    m_renameHolder = new QWidget(m_tabs);
    new QVBoxLayout(m_renameHolder);
    m_renameHolder->layout()->setContentsMargins(0, 0, 0, 0);
    m_tabs->addTab(m_renameHolder, QStringLiteral("Rename"));
    setCentralWidget(m_tabs);
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        m_model.setPage(index == 1 ? AppPage::rename : AppPage::dashboard);
        showPage();
    });
    connect(&model, &AppModel::pageChanged, this, &MainWindow::showPage);
    connect(&model, &AppModel::renameStateChanged, this, &MainWindow::presentRenamePopup);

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
    // The pages, also by keyboard.
    QMenu *view = menuBar()->addMenu(QStringLiteral("&Tampilan"));
    QAction *dashboard = view->addAction(QStringLiteral("Dashboard"));
    dashboard->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_1));
    connect(dashboard, &QAction::triggered, &model, [&model]() { model.setPage(AppPage::dashboard); });
    QAction *rename = view->addAction(QStringLiteral("Rename"));
    rename->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_2));
    connect(rename, &QAction::triggered, &model, [&model]() { model.setPage(AppPage::rename); });
    showPage();
}

RenamePage *MainWindow::renamePage() const
{
    return m_renamePage;
}

RenamePopup *MainWindow::renamePopup() const
{
    return m_renamePopup;
}

void MainWindow::showPage()
{
    const bool renaming = m_model.page() == AppPage::rename;
    if (m_tabs->currentIndex() != (renaming ? 1 : 0))
        m_tabs->setCurrentIndex(renaming ? 1 : 0);
    // The rename page's folds and queue live only while it is shown.
    if (renaming && !m_renamePage) {
        m_renamePage = new RenamePage(m_model, *m_thumbnails, m_renameHolder);
        m_renameHolder->layout()->addWidget(m_renamePage);
    } else if (!renaming && m_renamePage) {
        m_renamePage->deleteLater();
        m_renamePage = nullptr;
    }
}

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
    popup->setAttribute(Qt::WA_DeleteOnClose);
    m_renamePopup = popup;
    popup->open();
}

MainWindow::~MainWindow()
{
    // The thumbnails' views go before their loader.
    delete m_renamePopup.data();
    delete m_tabs;
}

} // namespace Lumio
