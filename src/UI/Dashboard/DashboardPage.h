#pragma once

#include <QPointer>
#include <QWidget>

#include "UI/Setup/DriveMonthSheet.h"

class QHBoxLayout;
class QLabel;

namespace Lumio {

class AppModel;
class ActivityCalendarCard;
class AddEvidenceCard;
class MonthlyDriveCard;
class EvidenceSection;
class PageDropOverlay;
class ThumbnailLoader;
namespace Kit {
class PageHeader;
class PageScroll;
class SoftButton;
class StatCard;
}

// The overview of the shown month: greeting, report links, the report-target
// card (whose month sheet it presents), figures, the
// activity calendar beside the add-evidence card and the evidence list.
// Files dropped anywhere on it are imported.
class DashboardPage : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DashboardPage)

public:
    DashboardPage(AppModel &model, ThumbnailLoader &thumbnails, QWidget *parent = nullptr);
    ~DashboardPage() override;

    EvidenceSection *evidence() const { return m_evidence; }
    ActivityCalendarCard *calendar() const { return m_calendar; }
    bool isDropTargeted() const { return m_dropTargeted; }
    PageDropOverlay *dropOverlay() const { return m_overlay; }
    QWidget *reportLinks() const { return m_links; }
    QWidget *statistics() const { return m_stats; }
    MonthlyDriveCard *driveCard() const { return m_driveCard; }
    // The month sheet while it is open.
    DriveMonthSheet *driveSheet() const { return m_driveSheet; }
    // Opens the desktop-Drive month sheet for the month shown now.
    void openDriveSheet();

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void refreshHeader();
    void refreshLinks();
    void refreshStats();
    void setDropTargeted(bool targeted);
    // Tiles share the row's width; the completion card takes two shares.
    void sizeStats();

    AppModel &m_model;
    bool m_dropTargeted = false;
    Kit::PageScroll *m_scroll = nullptr;
    QWidget *m_headerHost = nullptr;
    QWidget *m_links = nullptr;
    QWidget *m_stats = nullptr;
    int m_tiles = 0;
    QList<Kit::StatCard *> m_statCards;
    QStringList m_statsShown;
    QString m_linksShown;
    QWidget *m_completion = nullptr;
    ActivityCalendarCard *m_calendar = nullptr;
    AddEvidenceCard *m_add = nullptr;
    EvidenceSection *m_evidence = nullptr;
    PageDropOverlay *m_overlay = nullptr;
    MonthlyDriveCard *m_driveCard = nullptr;
    QPointer<DriveMonthSheet> m_driveSheet;
};

} // namespace Lumio
