#pragma once

#include <QWidget>

#include "UI/Kit/SurfaceGround.h"

namespace Lumio {

class AppModel;
class SettingsPage;
namespace Kit {
class AmbientBackground;
}

// The settings window (Ctrl+,): the settings page at a fixed 1100 × 780,
// beside the main window, one for the whole run.
class SettingsWindow : public QWidget, public Kit::SurfaceGround
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SettingsWindow)

public:
    explicit SettingsWindow(AppModel &model, QWidget *parent = nullptr);
    ~SettingsWindow() override;

    SettingsPage *page() const { return m_page; }

    // The window's backdrop.
    QColor groundOver(const QColor &under) const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    Kit::AmbientBackground *m_background;
    SettingsPage *m_page;
};

} // namespace Lumio
