#pragma once

#include <functional>
#include <memory>

#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <QDialog>

#include "UI/Kit/SurfaceGround.h"

namespace Lumio {

class AppModel;
class OnboardingView;
class SidebarView;
class ThumbnailLoader;
namespace Kit {
class AmbientBackground;
class ToastPresenter;
}

// The main window's content: the sidebar beside the selected page, and what
// is window-wide: the file chooser, the detail and rename sheets, the alert,
// the toast and the start-up. It decides nothing itself: it follows the
// model's published state and hands every action to the model.
class RootView : public QWidget, public Kit::SurfaceGround
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RootView)

public:
    // Opens a chooser for screenshots; calls chosen with the picked paths
    // (files and folders, in order) and closed when it goes away.
    using ImportPresenter =
        std::function<void(QWidget *parent, std::function<void(const QStringList &)> chosen, std::function<void()> closed)>;

    explicit RootView(AppModel &model, QWidget *parent = nullptr);
    ~RootView() override;

    void setImportPresenter(ImportPresenter presenter) { m_presentImport = std::move(presenter); }
    // Whether this view asks for a name itself when a record's rename popup
    // is wanted (a window with the rename workspace's popup says no).
    void setPresentsRenamePopup(bool presents) { m_presentsRenamePopup = presents; }
    SidebarView *sidebar() const { return m_sidebar; }
    QWidget *page() const { return m_page; }
    QDialog *detailSheet() const { return m_detail; }
    // The first-run wizard while it covers the window.
    OnboardingView *onboarding() const;

    // The window's backdrop, under the sidebar and the pages.
    QColor groundOver(const QColor &under) const override;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showPage();
    void showAlert();
    void showToast();
    void presentImporter();
    void presentSetup();
    void presentDetail();
    void presentRenamePopup();
    // Asks for the record's activity name (its candidates offered) and renames its file.
    void askForName(const QUuid &id);
    void syncCalendar();

    AppModel &m_model;
    std::unique_ptr<ThumbnailLoader> m_thumbnails;
    Kit::AmbientBackground *m_background = nullptr;
    SidebarView *m_sidebar = nullptr;
    QWidget *m_pageHost = nullptr;
    QWidget *m_page = nullptr;
    Kit::ToastPresenter *m_toasts = nullptr;
    ImportPresenter m_presentImport;
    QPointer<QDialog> m_alertBox;
    QPointer<QWidget> m_importer;
    QPointer<OnboardingView> m_onboarding;
    QPointer<QDialog> m_detail;
    QPointer<QWidget> m_renameDialog;
    bool m_importerOpen = false;
    bool m_presentsRenamePopup = true;
    bool m_started = false;
};

} // namespace Lumio
