#pragma once

#include <QDialog>

#include "Models/ReportPeriod.h"

class QLabel;

namespace Lumio {

class AppModel;
class DriveDesktopStep;

// The month's desktop-Drive preparation on one scrolling page: the
// desktop client (while no account folder is seen), the month folder's
// link and the sheet's import script. Each step keeps its own results;
// "Selesai" or Return closes the sheet.
class DriveMonthSheet : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DriveMonthSheet)

public:
    DriveMonthSheet(AppModel &model, const ReportPeriod &period, QWidget *parent = nullptr);
    ~DriveMonthSheet() override;

    const ReportPeriod &period() const { return m_period; }
    // The visible sections' headings, in order.
    QStringList headings() const;
    DriveDesktopStep *desktopStep() const { return m_desktopStep; }

public Q_SLOTS:
    // Decides again whether the desktop client section is shown.
    void refreshSections();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    AppModel &m_model;
    ReportPeriod m_period;
    QWidget *m_desktopSection = nullptr;
    DriveDesktopStep *m_desktopStep = nullptr;
    QLabel *m_desktopHeading = nullptr;
    QLabel *m_linkHeading = nullptr;
    QLabel *m_scriptHeading = nullptr;
};

} // namespace Lumio
