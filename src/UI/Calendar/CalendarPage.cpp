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

// The calendar card and the add-evidence card, their glass lined up with the
// page's column: side by side (the add-evidence card at its own width, 22
// apart) while the calendar keeps room for its tiles, else the add-evidence
// card under the calendar, 26 below it, at its own width on the left.
class AgendaRow final : public QLayout
{
public:
    AgendaRow(QWidget *parent, QWidget *calendar, QWidget *add) : QLayout(parent)
    {
        setContentsMargins(0, 0, 0, 0);
        for (QWidget *widget : {calendar, add}) {
            addChildWidget(widget);
            m_items.append(new QWidgetItem(widget));
        }
    }
    ~AgendaRow() override { qDeleteAll(m_items); }

    // Whether a row this wide (shadow room included) puts the cards one
    // under the other.
    bool stacks(int width) const
    {
        const QMargins room = Kit::Card::shadowRoom();
        const int column = width - room.left() - room.right();
        return column - addGlassWidth() - besideGap < minimumCalendarWidth;
    }

    void addItem(QLayoutItem *item) override { m_items.append(item); }
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override
    {
        return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
    }
    QSize sizeHint() const override { return {900, heightForWidth(900)}; }
    QSize minimumSize() const override { return {400, 0}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
    void setGeometry(const QRect &rect) override
    {
        QLayout::setGeometry(rect);
        arrange(rect, true);
    }

private:
    static constexpr int besideGap = 22;
    static constexpr int underGap = 26;

    int addGlassWidth() const
    {
        const QMargins room = Kit::Card::shadowRoom();
        QLayoutItem *add = m_items.value(1);
        return add ? add->sizeHint().width() - room.left() - room.right() : 0;
    }

    static int heightOf(QLayoutItem *item, int width)
    {
        const int height = item->hasHeightForWidth() ? item->heightForWidth(width) : -1;
        return height > 0 ? height : item->sizeHint().height();
    }

    // rect is the row's widget, shadow room included; answers its height.
    int arrange(const QRect &rect, bool apply) const
    {
        QLayoutItem *calendar = m_items.value(0);
        QLayoutItem *add = m_items.value(1);
        if (!calendar || !add)
            return 0;
        const QMargins room = Kit::Card::shadowRoom();
        const int addWidth = add->sizeHint().width();
        if (!stacks(rect.width())) {
            const int addLeft = rect.right() + 1 - addWidth;
            const int calendarWidth = std::max(0, addLeft + room.left() - besideGap + room.right() - rect.left());
            const int calendarHeight = heightOf(calendar, calendarWidth);
            const int addHeight = heightOf(add, addWidth);
            if (apply) {
                calendar->setGeometry(QRect(rect.left(), rect.top(), calendarWidth, calendarHeight));
                add->setGeometry(QRect(addLeft, rect.top(), addWidth, addHeight));
            }
            return std::max(calendarHeight, addHeight);
        }
        const int calendarHeight = heightOf(calendar, rect.width());
        const int addTop = rect.top() + calendarHeight - room.bottom() + underGap - room.top();
        const int addHeight = heightOf(add, addWidth);
        if (apply) {
            calendar->setGeometry(QRect(rect.left(), rect.top(), rect.width(), calendarHeight));
            add->setGeometry(QRect(rect.left(), addTop, addWidth, addHeight));
            // The card below is drawn over the shadow of the one above.
            if (QWidget *widget = add->widget())
                widget->raise();
        }
        return addTop + addHeight - rect.top();
    }

    QList<QLayoutItem *> m_items;
};

} // namespace

CalendarPage::CalendarPage(AppModel &model, QWidget *parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("calendarPage"));
    auto *content = new QWidget;
    // One column, as on the dashboard: the header's text and the glass of
    // the cards line up on both sides and stand 26 apart.
    auto *stack = new Kit::ColumnLayout(content, 26);
    stack->setContentsMargins(40, 34, 40, 34);

    m_headerHost = new QWidget(content);
    new QVBoxLayout(m_headerHost);
    m_headerHost->layout()->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(m_headerHost);

    auto *row = new QWidget(content);
    row->setObjectName(QStringLiteral("agendaRow"));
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
    m_row = new AgendaRow(row, card, m_add);
    stack->addWidget(row);

    m_plan = new MeetingPlanCard(model, content);
    stack->addWidget(m_plan);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new Kit::PageScroll(content, this));

    CalendarService &calendar = model.calendar();
    connect(&calendar, &CalendarService::eventsChanged, this, &CalendarPage::refreshSubtitle);
    connect(&calendar, &CalendarService::statusChanged, this, &CalendarPage::refreshSubtitle);
    connect(&model, &AppModel::periodChanged, this, &CalendarPage::refreshSubtitle);
    connect(&model.settings(), &AppSettings::changed, this, [this](const QString &key) {
        if (key == u"profileTribes")
            refreshHeader();
    });
    refreshHeader();
    refreshSubtitle();
}

CalendarPage::~CalendarPage() = default;

bool CalendarPage::isStacked() const
{
    const QRect area = m_row->geometry();
    return area.isValid() && static_cast<const AgendaRow *>(m_row)->stacks(area.width());
}

QString CalendarPage::cardSubtitle() const
{
    return m_subtitle->text();
}

void CalendarPage::refreshHeader()
{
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
    m_subtitle->setText(AgendaGridRules::cardSubtitle(m_model.period(), calendar.hasAccess(), calendar.events().size()));
}

void CalendarPage::choose(const QDate &day)
{
    m_selected = day;
    m_grid->setSelectedDay(day);
    m_plan->setDay(day);
}

} // namespace Lumio
