#pragma once

#include <optional>

#include <QStringList>
#include <QWidget>

#include "Pages/Setup/OnboardingRules.h"
#include "UI/Kit/SurfaceGround.h"

class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;

namespace Lumio {

class AppModel;
class ProfileNameField;
class TribePicker;
namespace Kit {
class KitLabel;
class SoftButton;
}

// The first-run wizard over the whole window: welcome, profile, master
// folder, the report connection of the route the deployment allows, the HR
// service and a summary. It keeps the name, tribes and folder being chosen;
// each page stores what it is for when the user goes on, and "Mulai" lands
// on the dashboard. Return is the primary button.
class OnboardingView : public QWidget, public Kit::SurfaceGround
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OnboardingView)

public:
    explicit OnboardingView(AppModel &model, QWidget *parent = nullptr);
    ~OnboardingView() override;

    OnboardingRules::Route route() const { return m_route; }
    int step() const { return m_step; }
    OnboardingRules::Page page() const;

    // The window's backdrop under the frosted wash.
    QColor groundOver(const QColor &under) const override;
    QWidget *pageWidget() const { return m_page; }
    Kit::SoftButton *primaryButton() const { return m_primary; }
    Kit::SoftButton *backButton() const { return m_back; }
    Kit::SoftButton *skipButton() const { return m_skip; }
    QStringList progressLabels() const;
    // Where the pages stand, in the wizard's coordinates.
    QRect columnRect() const;
    // The folder page's reason to stay, when it gives one.
    QString folderReason() const { return m_folderReason.value_or(QString()); }
    // The folder page's choice, as the chooser hands it over.
    void chooseFolder(const QString &folder);

public Q_SLOTS:
    void goOn();
    void goBack();
    void skip();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    static constexpr int pageColumnWidth = 680;

    int columnGutter() const;
    void placeColumn();
    void showStep();
    void refreshNavigation();
    QWidget *buildPage(OnboardingRules::Page page);
    QWidget *welcomePage();
    QWidget *profilePage();
    QWidget *folderPage();
    QWidget *summaryPage();
    OnboardingRules::NavInputs navInputs() const;
    bool storeFolder();

    AppModel &m_model;
    OnboardingRules::Route m_route;
    int m_step = 0;
    QString m_name;
    QStringList m_tribes;
    std::optional<QString> m_folder;
    std::optional<QString> m_folderReason;

    class StepProgress *m_progress = nullptr;
    QScrollArea *m_scroll = nullptr;
    QHBoxLayout *m_centre = nullptr;
    QWidget *m_pageHost = nullptr;
    QVBoxLayout *m_pageLayout = nullptr;
    QWidget *m_page = nullptr;
    Kit::SoftButton *m_back = nullptr;
    Kit::SoftButton *m_skip = nullptr;
    Kit::SoftButton *m_primary = nullptr;
    class SymbolLine *m_folderShown = nullptr;
    class SymbolLine *m_folderReasonLabel = nullptr;
};

} // namespace Lumio
