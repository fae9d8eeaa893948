#pragma once

#include <QTimer>
#include <QWidget>

#include "Pages/Setup/DriveSetupTexts.h"

class QVBoxLayout;

namespace Lumio {

// The desktop-Drive guide's first step: how the route works, and two
// checks (client installed, account signed in) that look again every
// 3 seconds while the step is on screen, so that the page turns green by
// itself once the user has installed the client and signed in.
class DriveDesktopStep : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DriveDesktopStep)

public:
    static constexpr int recheckInterval = 3000; // ms

    explicit DriveDesktopStep(bool showTitle, QWidget *parent = nullptr);
    ~DriveDesktopStep() override;

    // Where the client is looked for; the desktop client's usual place
    // unless replaced.
    void setAppPath(const QString &path);
    const DriveSetupTexts::DesktopChecks &checks() const { return m_checks; }
    QTimer *recheckTimer() { return &m_recheck; }

public Q_SLOTS:
    // Runs both checks and shows them when they changed.
    void recheck();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void showChecks();

    QString m_appPath;
    QTimer m_recheck;
    QWidget *m_checkCard = nullptr;
    QVBoxLayout *m_checkColumn = nullptr;
    DriveSetupTexts::DesktopChecks m_checks;
    bool m_shown = false;
};

} // namespace Lumio
