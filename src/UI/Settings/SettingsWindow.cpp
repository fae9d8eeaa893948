/*
 * A top-level window that lays the settings page edge to edge over an ambient backdrop, and
 * answers ground-colour questions for the window from that backdrop.
 */
#include "UI/Settings/SettingsWindow.h"

#include <QVBoxLayout>

#include "UI/Kit/AmbientBackground.h"
#include "UI/Settings/SettingsPage.h"

namespace Lumio {

SettingsWindow::SettingsWindow(AppModel &model, QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("settingsWindow"));
    setWindowTitle(QStringLiteral("Pengaturan"));
    setFixedSize(1100, 780);
    m_background = new Kit::AmbientBackground(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_page = new SettingsPage(model, this);
    layout->addWidget(m_page);
}

SettingsWindow::~SettingsWindow() = default;

QColor SettingsWindow::groundOver(const QColor &under) const
{
    return m_background->groundOver(under);
}

void SettingsWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The backdrop is not in the layout, so every resize sizes it by hand and lowers it to keep it
    // beneath the page.
    m_background->setGeometry(rect());
    m_background->lower();
}

} // namespace Lumio
