/*
 * Builds the dashboard as one scrolling column: header, report link rows, drive card, attendance
 * cards, statistics row, calendar row and evidence section, with 26 px between them. Model and
 * settings signals feed three refreshers. refreshHeader always rebuilds. refreshLinks and
 * refreshStats first build a signature of what they would show and rebuild their widgets only when
 * it differs from the last one. The statistics tiles are placed by hand in sizeStats, called after
 * each rebuild and from an event filter on every resize of their row. The whole page accepts drops
 * of local files and shows a PageDropOverlay while a drag is over it.
 */
#include "UI/Dashboard/DashboardPage.h"

#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QEvent>
#include <QLabel>
#include <QMimeData>
#include <QVBoxLayout>

#include "Core/AppModel.h"
#include "Platform/Clock.h"
#include "Core/AppSettings.h"
#include "Core/CompletionProgress.h"
#include "Pages/Dashboard/DashboardTexts.h"
#include "Google/GoogleAuth.h"
#include "LocalLog/TaskCatalogStore.h"
#include "Theme/Palette.h"
#include "UI/Attendance/AttendanceCard.h"
#include "UI/Attendance/TalentaInviteCard.h"
#include "UI/Dashboard/ActivityCalendarCard.h"
#include "UI/Dashboard/AddEvidenceCard.h"
#include "UI/Dashboard/CalendarRow.h"
#include "UI/Dashboard/CompletionCard.h"
#include "UI/Dashboard/EvidenceSection.h"
#include "UI/Dashboard/PageDropOverlay.h"
#include "UI/Dashboard/PeriodControls.h"
#include "UI/Dashboard/ToneColor.h"
#include "UI/Kit/Card.h"
#include "UI/Kit/ColumnLayout.h"
#include "UI/Kit/FlowLayout.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/PageHeader.h"
#include "UI/Kit/PageScroll.h"
#include "UI/Kit/SoftButton.h"
#include "UI/Kit/StatCard.h"
#include "UI/Setup/DriveMonthSheet.h"
#include "UI/Setup/MonthlyDriveCard.h"

namespace Lumio {

DashboardPage::DashboardPage(AppModel &model, ThumbnailLoader &thumbnails, QWidget *parent)
    : QWidget(parent), m_model(model)
{
    setAcceptDrops(true);
    auto *content = new QWidget;
    // One column for every section: text rows and the glass of the cards
    // line up on both sides and stand 26 apart.
    auto *stack = new Kit::ColumnLayout(content, 26);
    stack->setContentsMargins(40, 34, 40, 34);

    m_headerHost = new QWidget(content);
    // The layout is parented to the host; refreshHeader empties and refills it.
    new QVBoxLayout(m_headerHost);
    m_headerHost->layout()->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(m_headerHost);

    m_links = new QWidget(content);
    // The rows themselves are filled by refreshLinks.
    m_links->setObjectName(QStringLiteral("reportLinks"));
    auto *links = new QVBoxLayout(m_links);
    links->setContentsMargins(0, 0, 0, 0);
    links->setSpacing(10);
    // The capsules' shadows lie outside the column, as the cards' do.
    const QMargins capsuleRoom = Kit::SoftButton::shadowRoom();
    Kit::setSurfaceRoom(m_links, QMargins(capsuleRoom.left(), 0, capsuleRoom.right(), 0));
    stack->addWidget(m_links);

    m_driveCard = new MonthlyDriveCard(model, content);
    connect(m_driveCard, &MonthlyDriveCard::sheetRequested, this, &DashboardPage::openDriveSheet);
    stack->addWidget(m_driveCard);

    // The HR invitation and today's attendance; each decides what it shows.
    stack->addWidget(new TalentaInviteCard(model.attendance(), model.settings(), content));
    stack->addWidget(new AttendanceCard(model, true, content));

    m_stats = new QWidget(content);
    m_stats->setObjectName(QStringLiteral("statistics"));
    // The tiles' glass is 200 high and spans the column; their shadows
    // take the room around it.
    const QMargins tileRoom = Kit::StatCard::shadowRoom();
    Kit::setSurfaceRoom(m_stats, tileRoom);
    // 200 px of glass plus room, the same height CompletionCard fixes for itself.
    m_stats->setFixedHeight(200 + tileRoom.top() + tileRoom.bottom());
    // The tiles are placed by hand from the row's width (sizeStats), so
    // the row never asks the page for more width than it is given.
    m_stats->installEventFilter(this);
    stack->addWidget(m_stats);

    auto *calendarRow = new QWidget(content);
    calendarRow->setObjectName(QStringLiteral("calendarRow"));
    Kit::setSurfaceRoom(calendarRow, Kit::Card::shadowRoom());
    m_calendar = new ActivityCalendarCard(model, calendarRow);
    m_add = new AddEvidenceCard(model, calendarRow);
    // Beside each other on any page wide enough for both cards.
    new CalendarRow(calendarRow, m_calendar, m_add, 0);
    stack->addWidget(calendarRow);

    m_evidence = new EvidenceSection(model, thumbnails, content);
    m_evidence->setObjectName(QStringLiteral("evidence"));
    stack->addWidget(m_evidence);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll = new Kit::PageScroll(content, this);
    layout->addWidget(m_scroll);
    // Created after the scroll area, so it stacks above it; resizeEvent keeps it covering the
    // page.
    m_overlay = new PageDropOverlay(this);

    connect(&m_model, &AppModel::periodChanged, this, [this]() {
        refreshLinks();
        refreshStats();
    });
    connect(&m_model, &AppModel::recordsChanged, this, [this]() {
        refreshLinks();
        refreshStats();
    });
    // The target counts the work days up to today.
    connect(&m_model, &AppModel::dayChanged, this, &DashboardPage::refreshStats);
    // Any key starting with "profile" rebuilds the header, and every other key refreshes the
    // links; "dailyTarget" also refreshes the statistics.
    connect(&m_model.settings(), &AppSettings::changed, this, [this](const QString &key) {
        if (key.startsWith(u"profile"))
            refreshHeader();
        else
            refreshLinks();
        if (key == u"dailyTarget")
            refreshStats();
    });
    connect(&m_model.taskCatalog(), &TaskCatalogStore::catalogChanged, this, &DashboardPage::refreshLinks);
    connect(&m_model, &AppModel::googleStateChanged, this, &DashboardPage::refreshLinks);
    refreshHeader();
    refreshLinks();
    refreshStats();
}

DashboardPage::~DashboardPage() = default;

void DashboardPage::refreshHeader()
{
    // The header is rebuilt from scratch, including a new PeriodControls, on each call.
    Kit::clearLayout(m_headerHost->layout());
    const AppSettings &settings = m_model.settings();
    auto *controls = new PeriodControls(m_model);
    auto *header = new Kit::PageHeader(QStringLiteral("Dashboard"), DashboardTexts::greeting(settings.profileName()),
                                       DashboardTexts::subtitle(settings.profileTribes()), controls, m_headerHost);
    header->setObjectName(QStringLiteral("pageHeader"));
    m_headerHost->layout()->addWidget(header);
}

void DashboardPage::refreshLinks()
{
    const ReportPeriod period = m_model.period();
    DashboardTexts::ReportLinkInputs in;
    in.period = &period;
    in.recordCount = m_model.logRecordCount(period);
    in.taskCount = m_model.taskCatalog().catalog().tasks.size();
    in.masterFolderSet = m_model.settings().masterDirectoryPath().has_value();
    in.googleReady = m_model.isGoogleReady(period);
    in.signedIn = m_model.google().isSignedIn();
    in.googleConfigured = m_model.google().config().has_value();
    in.driveReady = m_model.isDriveReady(period);
    in.syncing = m_model.googleSyncing().contains(period.key());
    // The status stays at its default unless the model holds one for this month.
    if (m_model.googleStatus().contains(period.key()))
        in.status = m_model.googleStatus().value(period.key());
    const DashboardTexts::ReportLinks links = DashboardTexts::reportLinks(in);
    // Rebuilt only when something shown changed: a new row lays the whole
    // page out again.
    const QString signature = QStringList{links.excelTitle, links.countLine, links.syncTitle, links.statusText,
                                          links.linkTitle, links.sheetTitle}
                                  .join(QChar(u'|'))
        + QString::number(int(links.second)) + QString::number(links.showLocalButtons) + QString::number(links.localEnabled)
        + QString::number(links.driveOpenEnabled) + QString::number(links.syncEnabled)
        + (links.sheetURL ? links.sheetURL->toString() : QString()) + (links.folderURL ? links.folderURL->toString() : QString());
    if (signature == m_linksShown)
        return;
    m_linksShown = signature;

    Kit::clearLayout(m_links->layout());
    // Builds a capsule in m_links with the given enablement; the action is any callable connected
    // to clicked.
    auto button = [this](const QString &title, const QString &icon, bool enabled, auto action) {
        auto *b = new Kit::SoftButton(title, symbol(icon), m_links);
        b->setEnabled(enabled);
        // The month is read when the button is pressed, not when it was drawn.
        connect(b, &Kit::SoftButton::clicked, this, action);
        return b;
    };
    // Each row goes on in a second line where the window is too narrow for
    // it (a long month name), rather than widening the page.
    auto *first = new Kit::FlowLayout(10, 10);
    if (links.showLocalButtons) {
        first->addWidget(button(links.excelTitle, QStringLiteral("tablecells"), links.localEnabled,
                                [this]() { m_model.openLogFile(m_model.period()); }));
        first->addWidget(button(QStringLiteral("Tampilkan di Pengelola File"), QStringLiteral("folder"),
                                links.localEnabled, [this]() { m_model.revealLogFile(m_model.period()); }));
    }
    auto *count = new QLabel(links.countLine, m_links);
    count->setObjectName(QStringLiteral("logCountLine"));
    count->setFont(Kit::calloutFont());
    count->setForegroundRole(QPalette::PlaceholderText);
    first->addWidget(count);
    // The capsules line up with the column; a row that starts with text
    // starts where they do.
    if (!links.showLocalButtons)
        first->setContentsMargins(Kit::SoftButton::shadowRoom().left(), 0, 0, 0);
    static_cast<QVBoxLayout *>(m_links->layout())->addLayout(first);

    if (links.second == DashboardTexts::ReportLinks::SecondRow::none)
        return;
    auto *second = new Kit::FlowLayout(10, 10);
    if (links.second == DashboardTexts::ReportLinks::SecondRow::google) {
        second->addWidget(button(links.syncTitle, QStringLiteral("arrow.triangle.2.circlepath"), links.syncEnabled,
                                 [this]() { m_model.scheduleGoogleSync(m_model.period()); }));
        // The URLs are copied into the lambdas; the two buttons are enabled only when their URL is
        // present.
        const auto sheet = links.sheetURL;
        const auto folder = links.folderURL;
        second->addWidget(button(links.sheetTitle, QStringLiteral("tablecells.badge.ellipsis"), sheet.has_value(),
                                 [sheet]() { QDesktopServices::openUrl(*sheet); }));
        second->addWidget(button(QStringLiteral("Buka Folder Google Drive"), QStringLiteral("externaldrive"),
                                 folder.has_value(), [folder]() { QDesktopServices::openUrl(*folder); }));
        auto *status = new QLabel(links.statusText, m_links);
        status->setFont(Kit::calloutFont());
        status->setForegroundRole(QPalette::PlaceholderText);
        // The status label takes whatever width is left in its line.
        status->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        second->addWidget(status);
    } else {
        second->addWidget(button(QStringLiteral("Buka Folder Google Drive"), QStringLiteral("externaldrive"),
                                 links.driveOpenEnabled, [this]() { m_model.openDriveFolder(m_model.period()); }));
        second->addWidget(button(links.sheetTitle, QStringLiteral("tablecells.badge.ellipsis"), links.driveOpenEnabled,
                                 [this]() { m_model.openReportSheet(m_model.period()); }));
        second->addWidget(button(links.linkTitle, QStringLiteral("link"), true, [this]() { openDriveSheet(); }));
    }
    static_cast<QVBoxLayout *>(m_links->layout())->addLayout(second);
}

void DashboardPage::openDriveSheet()
{
    // Returns while m_driveSheet is still set, so only one sheet is opened from here at a time.
    if (m_driveSheet)
        return;
    // Window-modal and without an event loop of its own; it prepares the
    // month shown at this moment.
    m_driveSheet = new DriveMonthSheet(m_model, m_model.period(), this);
    m_driveSheet->setAttribute(Qt::WA_DeleteOnClose);
    m_driveSheet->setWindowModality(Qt::WindowModal);
    m_driveSheet->open();
}

void DashboardPage::refreshStats()
{
    const RecordList &records = m_model.periodRecords();
    const qint64 target = m_model.settings().dailyTarget();
    qint64 needRename = 0;
    qint64 logged = 0;
    for (const ActivityRecord &record : records) {
        // Counts records still marked as original, and separately those already logged locally.
        needRename += record.renameStatus == RenameStatus::original ? 1 : 0;
        logged += record.isLocallyLogged() ? 1 : 0;
    }
    std::optional<DashboardTexts::TargetFigures> figures;
    // Either the target figures or the completion card can be absent; statTiles gets an empty
    // optional, and no completion card is built.
    if (const auto progress = m_model.targetProgress(m_model.clock().now(), true))
        figures = DashboardTexts::TargetFigures{progress->metDays, progress->workDays, progress->target};
    const auto completion = CompletionProgress::compute(records, m_model.period(), target, [](const ActivityRecord &r) {
        return r.isLocallyLogged();
    });
    const auto tiles = DashboardTexts::statTiles(records.size(), needRename, m_model.readyToLog(records).size(),
                                                 logged, figures);
    // The signature is every tile's value and caption, plus collected/reported/quota when there is
    // a completion figure.
    QStringList shown;
    for (const DashboardTexts::StatTile &tile : tiles)
        shown.append(tile.value + u'|' + tile.caption);
    if (completion)
        shown.append(QStringLiteral("%1/%2/%3").arg(completion->collected).arg(completion->reported).arg(completion->quota));
    if (shown == m_statsShown)
        return;
    m_statsShown = shown;
    // Old tiles are hidden at once, so they never show under the new ones, and deleted once
    // control returns to the event loop.
    for (QWidget *old : std::as_const(m_statCards)) {
        old->hide();
        old->deleteLater();
    }
    if (m_completion) {
        m_completion->hide();
        m_completion->deleteLater();
    }
    const bool dark = Kit::isDark(this);
    m_statCards.clear();
    for (const DashboardTexts::StatTile &tile : tiles) {
        m_statCards.append(new Kit::StatCard(tile.title, tile.value, tile.caption, tile.icon,
                                             toneColor(tile.tint, dark), m_stats));
        m_statCards.last()->show();
    }
    // sizeStats reads this count to divide the row.
    m_tiles = int(tiles.size());
    m_completion = nullptr;
    if (completion) {
        m_completion = new CompletionCard(*completion, QStringLiteral("Tercatat di log"), m_stats);
        m_completion->show();
    }
    sizeStats();
}

void DashboardPage::sizeStats()
{
    constexpr double gap = 12;
    const QMargins room = Kit::surfaceRoom(m_stats);
    // statUnitWidth splits the glass width among the tiles, with the completion card, when
    // present, taking part of the row as well.
    const double unit = DashboardTexts::statUnitWidth(m_stats->width() - room.left() - room.right(), m_tiles,
                                                      m_completion != nullptr);
    double x = room.left();
    // A tile's glass surface is the slot; its shadow spills into the gaps.
    for (Kit::StatCard *tile : std::as_const(m_statCards)) {
        const QRectF surface = tile->surfaceRect();
        // The slot is the glass: if a tile's widget is 40 px wider than its surface with 20 px on
        // the left, it gets unit + 40 px and starts 20 px left of x, so its glass starts exactly
        // at x.
        const double width = unit + tile->width() - surface.width();
        tile->setGeometry(qRound(x - surface.left()), 0, qRound(width), m_stats->height());
        // Each slot is unit wide, with 12 px to the next.
        x += unit + gap;
    }
    Kit::StatCard::shareTitleSize(m_statCards);
    if (m_completion) {
        const QMargins completionRoom = CompletionCard::shadowRoom();
        // The completion card takes the next two slots and the gap between them, its shadow room
        // added on both sides.
        m_completion->setGeometry(qRound(x) - completionRoom.left(), 0,
                                  qRound(2 * unit + gap) + completionRoom.left() + completionRoom.right(),
                                  m_stats->height());
    }
}

bool DashboardPage::eventFilter(QObject *watched, QEvent *event)
{
    // Any resize of the statistics row places the tiles again; the event still goes on to the base
    // class.
    if (watched == m_stats && event->type() == QEvent::Resize)
        sizeStats();
    return QWidget::eventFilter(watched, event);
}

void DashboardPage::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The tiles' colours are the look's of the moment.
    if (event->type() == QEvent::PaletteChange) {
        // Clearing the signature forces refreshStats to rebuild, so the tiles take tone colours
        // for the new palette.
        m_statsShown.clear();
        refreshStats();
    }
}

void DashboardPage::setDropTargeted(bool targeted)
{
    m_dropTargeted = targeted;
    // The overlay follows the page's drag state.
    m_overlay->setShown(targeted);
}

void DashboardPage::dragEnterEvent(QDragEnterEvent *event)
{
    // Drags without URLs are ignored, so the overlay stays hidden.
    if (!event->mimeData()->hasUrls())
        return;
    event->acceptProposedAction();
    setDropTargeted(true);
}

void DashboardPage::dragLeaveEvent(QDragLeaveEvent *)
{
    setDropTargeted(false);
}

void DashboardPage::dropEvent(QDropEvent *event)
{
    // The overlay is cleared before anything else, even when nothing local was dropped.
    setDropTargeted(false);
    const QStringList paths = droppedPaths(event->mimeData()->urls());
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    m_model.importItems(paths);
}

void DashboardPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The overlay covers the whole page, above the scroll area.
    m_overlay->setGeometry(rect());
}

} // namespace Lumio
