/*
 * Lays out the calendar page as one scrolling column. The column holds a rebuildable header, a row
 * with the agenda card and the add-evidence card, and the meeting plan card. The agenda card holds
 * the title, a subtitle, the CalendarAgendaGrid and a hint. CalendarRow decides whether the
 * add-evidence card stands beside the agenda card or under it. A day chosen in the grid goes
 * through choose, which stores it and hands it to the grid and the meeting plan card. The subtitle
 * follows calendar events, calendar status and the period, and the header follows the
 * profileTribes setting.
 */
#include "UI/Calendar/CalendarPage.h"

#include <QLabel>
#include <QVBoxLayout>

#include "CalendarIntegration/CalendarService.h"
#include "Core/AppModel.h"
#include "Core/AppSettings.h"
#include "Pages/Calendar/AgendaGridRules.h"
#include "UI/Calendar/CalendarAgendaGrid.h"
#include "UI/Calendar/MeetingPlanCard.h"
#include "UI/Dashboard/AddEvidenceCard.h"
#include "UI/Dashboard/CalendarRow.h"
#include "UI/Dashboard/PeriodControls.h"
#include "UI/Kit/Card.h"
#include "UI/Kit/ColumnLayout.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/PageHeader.h"
#include "UI/Kit/PageScroll.h"

namespace Lumio {

namespace {

// The calendar card's narrowest glass beside the add-evidence card: the day
// tiles need room for their counts.
constexpr int minimumCalendarWidth = 600;

} // namespace

CalendarPage::CalendarPage(AppModel &model, QWidget *parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("calendarPage"));
    auto *content = new QWidget;
    // One column, as on the dashboard: the header's text and the glass of
    // the cards line up on both sides and stand 26 apart.
    auto *stack = new Kit::ColumnLayout(content, 26);
    stack->setContentsMargins(40, 34, 40, 34);

    // An empty holder with its own layout, so refreshHeader can replace the header without moving
    // its place in the column.
    m_headerHost = new QWidget(content);
    new QVBoxLayout(m_headerHost);
    m_headerHost->layout()->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(m_headerHost);

    auto *row = new QWidget(content);
    row->setObjectName(QStringLiteral("agendaRow"));
    // The row is given the card's shadow room.
    Kit::setSurfaceRoom(row, Kit::Card::shadowRoom());
    auto *card = new Kit::Card(row, 28);
    card->setObjectName(QStringLiteral("agendaCard"));
    QVBoxLayout *inner = card->contentLayout();
    inner->setSpacing(18);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(4);
    auto *title = new QLabel(QStringLiteral("Kalender aktivitas"), card);
    title->setFont(Kit::font(26, QFont::Bold, -0.5));
    titles->addWidget(title);
    m_subtitle = new QLabel(card);
    m_subtitle->setObjectName(QStringLiteral("agendaSubtitle"));
    m_subtitle->setForegroundRole(QPalette::PlaceholderText);
    titles->addWidget(m_subtitle);
    inner->addLayout(titles);
    m_grid = new CalendarAgendaGrid(model, card);
    connect(m_grid, &CalendarAgendaGrid::dayChosen, this, &CalendarPage::choose);
    inner->addWidget(m_grid);
    auto *hint = new QLabel(QStringLiteral("Klik tanggal untuk detail agenda dan link meeting."), card);
    hint->setFont(Kit::captionFont());
    hint->setForegroundRole(QPalette::PlaceholderText);
    inner->addWidget(hint);
    m_add = new AddEvidenceCard(model, row);
    // CalendarRow places the agenda card and the add-evidence card in the row and decides on
    // stacking against minimumCalendarWidth. isStacked asks it later.
    m_row = new CalendarRow(row, card, m_add, minimumCalendarWidth);
    stack->addWidget(row);

    m_plan = new MeetingPlanCard(model, content);
    stack->addWidget(m_plan);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Everything sits inside a PageScroll, so a window shorter than the content scrolls it.
    layout->addWidget(new Kit::PageScroll(content, this));

    CalendarService &calendar = model.calendar();
    connect(&calendar, &CalendarService::eventsChanged, this, &CalendarPage::refreshSubtitle);
    connect(&calendar, &CalendarService::statusChanged, this, &CalendarPage::refreshSubtitle);
    connect(&model, &AppModel::periodChanged, this, &CalendarPage::refreshSubtitle);
    // Only the profileTribes key rebuilds the header, because the page subtitle comes from it.
    // Other settings are ignored here.
    connect(&model.settings(), &AppSettings::changed, this, [this](const QString &key) {
        if (key == u"profileTribes")
            refreshHeader();
    });
    // Both are filled once at construction, before any signal arrives.
    refreshHeader();
    refreshSubtitle();
}

CalendarPage::~CalendarPage() = default;

bool CalendarPage::isStacked() const
{
    // Before the first layout pass the row's geometry is invalid, and the page then reports itself
    // as not stacked.
    const QRect area = m_row->geometry();
    // The row was kept as a plain QLayout and is cast back to ask CalendarRow at its current
    // width.
    return area.isValid() && static_cast<const CalendarRow *>(m_row)->stacks(area.width());
}

QString CalendarPage::cardSubtitle() const
{
    return m_subtitle->text();
}

void CalendarPage::refreshHeader()
{
    // The old header is cleared first, so each rebuild leaves exactly one header, with its own new
    // PeriodControls.
    Kit::clearLayout(m_headerHost->layout());
    auto *header = new Kit::PageHeader(QStringLiteral("Kalender"), QStringLiteral("Kalender."),
                                       AgendaGridRules::pageSubtitle(m_model.settings().profileTribes()),
                                       new PeriodControls(m_model), m_headerHost);
    header->setObjectName(QStringLiteral("pageHeader"));
    m_headerHost->layout()->addWidget(header);
}

void CalendarPage::refreshSubtitle()
{
    const CalendarService &calendar = m_model.calendar();
    // Built from the period, whether the calendar may be read, and the count of all events the
    // service holds.
    m_subtitle->setText(AgendaGridRules::cardSubtitle(m_model.period(), calendar.hasAccess(), calendar.events().size()));
}

void CalendarPage::choose(const QDate &day)
{
    // The choice is kept on the page as well as in the grid and in the plan card. Both of those
    // return early when the day is unchanged.
    m_selected = day;
    m_grid->setSelectedDay(day);
    m_plan->setDay(day);
}

} // namespace Lumio
