/*
 * Shows whether the calendar may be read and, when it may, one day's agenda as rows with join
 * buttons. refresh takes a view from MeetingPlanRules::access and switches between the setup text
 * (steps and explanation) and the agenda part; it also updates the status line, the request
 * message and the picker label, then calls showAgenda. showAgenda fills rows from a pool of
 * AgendaRowView widgets that only grows. m_links, m_joins and m_rowTexts are rebuilt in row order,
 * and each join button's handler reads m_links by its row index. The picker, the access button and
 * the sign-in button change settings, request access or start GoogleCalendarSignIn, and the
 * resulting signals lead back to refresh.
 */
#include "UI/Calendar/MeetingPlanCard.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "CalendarIntegration/CalendarService.h"
#include "Core/AppModel.h"
#include "Core/AppSettings.h"
#include "Pages/Calendar/MeetingPlanRules.h"
#include "Platform/Clock.h"
#include "Theme/Palette.h"
#include "UI/Calendar/CalendarKit.h"
#include "UI/Dashboard/ToneColor.h"
#include "UI/Kit/Card.h"
#include "UI/Kit/FlowLayout.h"
#include "UI/Kit/GlassPainter.h"
#include "UI/Kit/KitIcons.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/SurfaceGround.h"
#include "UI/Kit/KitMenu.h"
#include "UI/Kit/SoftButton.h"

namespace Lumio {

namespace {

// Shared by the row height, the painting and placeJoin, so changing one value moves all three
// together.
constexpr int rowPadding = 12;
constexpr int timeWidth = 110;
constexpr int rowGap = 14;

} // namespace

// One agenda entry on a faint rounded face: its time, its title over its
// calendar's, and the join button when it has a meeting link. Drawn in one
// widget and reused from day to day.
class AgendaRowView final : public QWidget
{
public:
    explicit AgendaRowView(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("agendaRow"));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        join = new Kit::SoftButton(QStringLiteral("Gabung"), symbol(QStringLiteral("video")), this);
        join->setObjectName(QStringLiteral("joinMeeting"));
        const int lines = QFontMetrics(Kit::bodyFont(QFont::Medium)).height() + 2
            + QFontMetrics(Kit::captionFont()).height();
        // The height is the taller of the two text lines (title, 2 px, caption) and the button,
        // plus padding above and below. Title 17, caption 14 and button 28 give max(33, 28) + 24 =
        // 57.
        setFixedHeight(std::max(lines, join->sizeHint().height()) + 2 * rowPadding);
    }

    void setRow(const MeetingPlanRules::AgendaRow &row)
    {
        m_row = row;
        // The button shows only when the row has a link, and its tooltip gives the link's URL.
        join->setVisible(row.link.has_value());
        join->setToolTip(row.link ? row.link->toString() : QString());
        placeJoin();
        update();
    }

    // Public so that the card can connect to each row's clicked signal.
    Kit::SoftButton *join = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        placeJoin();
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool dark = Kit::isDark(this);
        const QColor fill = Theme::withOpacity(Theme::primary().resolve(dark), 0.03);
        painter.fillPath(Kit::roundedPath(QRectF(rect()), 12), fill);
        // The text colours are settled against the faint fill as seen over the widget's ground,
        // not against the bare ground.
        const QColor ground = Theme::seenOver(fill, Kit::groundOf(this));
        const QColor secondary = Kit::settledOn(ground, Theme::secondary().resolve(dark), Kit::calloutFont());
        const QRect inner = rect().adjusted(rowPadding, rowPadding, -rowPadding, -rowPadding);
        painter.setFont(Kit::calloutFont());
        painter.setPen(secondary);
        // The time has a fixed column and is elided to fit it.
        const QRect time(inner.left(), inner.top(), timeWidth, inner.height());
        painter.drawText(time, int(Qt::AlignLeft | Qt::AlignVCenter),
                         painter.fontMetrics().elidedText(m_row.time, Qt::ElideRight, time.width()));
        const int left = time.right() + 1 + rowGap;
        // The title and calendar text end one gap before the join button, or run to the inner edge
        // when there is no button.
        const int right = join->isHidden() ? inner.right() : join->geometry().left() - rowGap;
        // Clamped at zero so that a very narrow row never gets a negative text width.
        const int width = std::max(0, right - left);
        const QFont titleFont = Kit::bodyFont(QFont::Medium);
        const QFont calendarFont = Kit::captionFont();
        const int titleHeight = QFontMetrics(titleFont).height();
        const int calendarHeight = QFontMetrics(calendarFont).height();
        // The two lines are centred as one block. An inner height of 33 with lines of 17 and 14
        // gives (33 - 17 - 2 - 14) / 2 = 0.
        const int top = inner.top() + (inner.height() - titleHeight - 2 - calendarHeight) / 2;
        painter.setFont(titleFont);
        painter.setPen(Kit::settledOn(ground, Theme::primary().resolve(dark), titleFont));
        painter.drawText(QRect(left, top, width, titleHeight), int(Qt::AlignLeft | Qt::AlignVCenter),
                         painter.fontMetrics().elidedText(m_row.title, Qt::ElideRight, width));
        painter.setFont(calendarFont);
        painter.setPen(secondary);
        painter.drawText(QRect(left, top + titleHeight + 2, width, calendarHeight), int(Qt::AlignLeft | Qt::AlignVCenter),
                         painter.fontMetrics().elidedText(m_row.calendarTitle, Qt::ElideRight, width));
    }

private:
    void placeJoin()
    {
        // The button sits right-aligned inside the padding and vertically centred. It is placed
        // again on every resize and every setRow.
        const QSize size = join->sizeHint();
        join->setGeometry(width() - rowPadding - size.width(), (height() - size.height()) / 2, size.width(), size.height());
    }

    MeetingPlanRules::AgendaRow m_row;
};

namespace {

// Plain text, so text from the rules and from calendars is never read as rich text. The
// placeholder role gives the muted colour.
QLabel *secondaryLabel(const QString &text, const QFont &font, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

} // namespace

MeetingPlanCard::MeetingPlanCard(AppModel &model, QWidget *parent)
    : QWidget(parent), m_model(model), m_signInFlow(model)
{
    // The calendar symbols must be registered before the symbol calls below look them up.
    CalendarKit::registerIcons();
    setObjectName(QStringLiteral("meetingPlanCard"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *card = new Kit::Card(this, 30);
    outer->addWidget(card);
    QVBoxLayout *stack = card->contentLayout();
    stack->setSpacing(16);

    // The titles on the left, the buttons at the right edge; the buttons
    // go on under the titles where the page is too narrow for both.
    auto *header = new Kit::FlowLayout(12, 16);
    header->setTopAligned(true);
    auto *titlesHost = new QWidget(card);
    auto *titles = new QVBoxLayout(titlesHost);
    titles->setContentsMargins(0, 0, 0, 0);
    titles->setSpacing(4);
    auto *title = new QLabel(MeetingPlanRules::title(), titlesHost);
    title->setFont(Kit::font(34, QFont::Bold, -0.8));
    titles->addWidget(title);
    titles->addWidget(secondaryLabel(MeetingPlanRules::subtitle(), Kit::bodyFont(), titlesHost));
    header->addWidget(titlesHost);
    auto *buttonsHost = new QWidget(card);
    // An Expanding width together with the leading stretch pushes the buttons to the right edge.
    buttonsHost->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *buttons = new QHBoxLayout(buttonsHost);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch(1);
    m_signIn = new Kit::SoftButton(QStringLiteral("Sign-in Google\u2026"),
                                   symbol(QStringLiteral("person.crop.circle.badge.plus")), buttonsHost);
    m_signIn->setObjectName(QStringLiteral("signInGoogle"));
    connect(m_signIn, &Kit::SoftButton::clicked, this, &MeetingPlanCard::signIn);
    buttons->addWidget(m_signIn, 0, Qt::AlignTop);
    // The caption and visibility come from refresh.
    m_access = new Kit::SoftButton(QString(), std::nullopt, buttonsHost);
    m_access->setObjectName(QStringLiteral("calendarAccess"));
    m_access->setProminent(true);
    // The returned task is dropped; the coroutine goes on by itself, and askForAccess checks
    // afterwards that the card still exists.
    connect(m_access, &Kit::SoftButton::clicked, this, [this]() { askForAccess(); });
    buttons->addWidget(m_access, 0, Qt::AlignTop);
    auto *reload =
        new Kit::SoftButton(QStringLiteral("Muat Ulang"), symbol(QStringLiteral("arrow.clockwise")), buttonsHost);
    reload->setObjectName(QStringLiteral("reloadCalendar"));
    // Goes straight to the service; the display follows through the signals connected below.
    connect(reload, &Kit::SoftButton::clicked, &model.calendar(), &CalendarService::reloadIfNeeded);
    buttons->addWidget(reload, 0, Qt::AlignTop);
    header->addWidget(buttonsHost);
    stack->addLayout(header);

    auto *statusRow = new QHBoxLayout;
    statusRow->setSpacing(6);
    m_statusIcon = new QLabel(card);
    statusRow->addWidget(m_statusIcon);
    m_status = new QLabel(card);
    m_status->setObjectName(QStringLiteral("calendarStatus"));
    m_status->setTextFormat(Qt::PlainText);
    statusRow->addWidget(m_status, 1);
    stack->addLayout(statusRow);
    // Filled from m_requestMessage and shown only while one is held.
    m_request = new QLabel(card);
    m_request->setObjectName(QStringLiteral("requestMessage"));
    m_request->setFont(Kit::calloutFont());
    m_request->setWordWrap(true);
    m_request->setTextFormat(Qt::PlainText);
    stack->addWidget(m_request);
    m_steps = new QLabel(card);
    m_steps->setWordWrap(true);
    stack->addWidget(m_steps);
    m_explanation = secondaryLabel(QString(), Kit::bodyFont(), card);
    m_explanation->setWordWrap(true);
    stack->addWidget(m_explanation);

    // refresh makes this part visible exactly when the setup steps and explanation are hidden.
    m_agendaPart = new QWidget(card);
    auto *agenda = new QVBoxLayout(m_agendaPart);
    agenda->setContentsMargins(0, 0, 0, 0);
    agenda->setSpacing(16);
    m_picker = new Kit::SoftButton(QString(), symbol(QStringLiteral("person.crop.circle")), m_agendaPart);
    m_picker->setObjectName(QStringLiteral("calendarPicker"));
    connect(m_picker, &Kit::SoftButton::clicked, this, &MeetingPlanCard::openPicker);
    agenda->addWidget(m_picker, 0, Qt::AlignLeft);
    m_heading = new QLabel(m_agendaPart);
    m_heading->setObjectName(QStringLiteral("agendaHeading"));
    m_heading->setFont(Kit::headlineFont());
    agenda->addWidget(m_heading);
    m_empty = secondaryLabel(MeetingPlanRules::emptyAgenda(), Kit::bodyFont(), m_agendaPart);
    agenda->addWidget(m_empty);
    m_rows = new QVBoxLayout;
    m_rows->setSpacing(8);
    agenda->addLayout(m_rows);
    stack->addWidget(m_agendaPart);

    auto *footer = secondaryLabel(MeetingPlanRules::footer(), Kit::captionFont(), card);
    footer->setWordWrap(true);
    stack->addWidget(footer);

    CalendarService &calendar = model.calendar();
    // Status and calendar changes call a full refresh. Event changes only rebuild the agenda.
    connect(&calendar, &CalendarService::statusChanged, this, &MeetingPlanCard::refresh);
    connect(&calendar, &CalendarService::statusTextChanged, this, &MeetingPlanCard::refresh);
    connect(&calendar, &CalendarService::calendarsChanged, this, &MeetingPlanCard::refresh);
    connect(&calendar, &CalendarService::eventsChanged, this, &MeetingPlanCard::showAgenda);
    // Without a chosen day the card shows today's agenda, whichever day that is.
    connect(&model, &AppModel::dayChanged, this, &MeetingPlanCard::showAgenda);
    connect(&model.settings(), &AppSettings::changed, this, [this](const QString &key) {
        // The selection set by the picker comes back through this key and updates the label and
        // the agenda.
        if (key == u"selectedCalendarIDs")
            refresh();
    });
    // Fills the card once at construction.
    refresh();
}

MeetingPlanCard::~MeetingPlanCard() = default;

void MeetingPlanCard::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The status colours and icon are resolved for light or dark, so a palette switch calls
    // refresh, except while refresh itself is running.
    if (event->type() == QEvent::PaletteChange && !m_refreshing)
        refresh();
}

void MeetingPlanCard::setDay(const std::optional<QDate> &day)
{
    // No day means today. An unchanged value does not rebuild the rows.
    if (m_day == day)
        return;
    m_day = day;
    showAgenda();
}

QDate MeetingPlanCard::shownDay() const
{
    // Today is the local date from the model's clock.
    return m_day.value_or(m_model.clock().now().toLocalTime().date());
}

QString MeetingPlanCard::heading() const
{
    return m_heading->text();
}

QStringList MeetingPlanCard::rowTexts() const
{
    return m_rowTexts;
}

QList<Kit::SoftButton *> MeetingPlanCard::joinButtons() const
{
    return m_joins;
}

Kit::QuestionSheet *MeetingPlanCard::addCalendarDialog() const
{
    return m_signInFlow.message();
}

QString MeetingPlanCard::pickerLabel() const
{
    return m_picker->text();
}

QString MeetingPlanCard::statusLine() const
{
    return m_status->text();
}

QString MeetingPlanCard::requestMessage() const
{
    // Empty while the message is hidden, even though the label still holds old text.
    return m_request->isHidden() ? QString() : m_request->text();
}

void MeetingPlanCard::refresh()
{
    m_refreshing = true;
    const CalendarService &calendar = m_model.calendar();
    // The whole access state comes from three facts: access granted, access denied, and the
    // service's status text.
    const auto view = MeetingPlanRules::access(calendar.hasAccess(), calendar.isDenied(), calendar.statusText());
    m_access->setVisible(view.showAccessButton);
    m_access->setText(view.accessTitle);
    m_access->updateGeometry();
    // A good status gets the success tone with a white check; otherwise the warning tone fills
    // both colours of the icon.
    const QColor tone = view.statusGood ? Theme::success() : Theme::warning();
    m_statusIcon->setPixmap(Kit::paletteIcon(view.statusGood ? QStringLiteral("checkmark.circle.fill")
                                                             : QStringLiteral("exclamationmark.circle"),
                                             16, view.statusGood ? QColor(Qt::white) : tone, tone, devicePixelRatioF()));
    m_status->setText(view.statusLine);
    m_status->setStyleSheet(QStringLiteral("color:%1").arg(tone.name()));
    // The answer kept from the last askForAccess. No answer hides the line.
    m_request->setText(m_requestMessage.value_or(QString()));
    m_request->setStyleSheet(QStringLiteral("color:%1").arg(Theme::warning().name()));
    m_request->setVisible(m_requestMessage.has_value());
    m_steps->setText(view.steps);
    // The steps and explanation are shown exactly when the agenda is not.
    m_steps->setVisible(!view.showAgenda);
    m_explanation->setText(view.explanation);
    m_explanation->setVisible(!view.showAgenda);
    m_agendaPart->setVisible(view.showAgenda);
    m_picker->setText(MeetingPlanRules::pickerLabel(m_model.settings().selectedCalendarIDs()));
    m_picker->updateGeometry();
    showAgenda();
    m_refreshing = false;
}

void MeetingPlanCard::showAgenda()
{
    const CalendarService &calendar = m_model.calendar();
    const QDate day = shownDay();
    m_heading->setText(MeetingPlanRules::dayHeading(day));
    // The day is passed to the service at noon, a moment inside it. The rows are built from those
    // events and the calendar list.
    const auto rows = MeetingPlanRules::agenda(calendar.events(QDateTime(day, QTime(12, 0))), calendar.calendars());
    // All three lists are rebuilt in row order, and position i in m_links belongs to row view i.
    m_rowTexts.clear();
    m_joins.clear();
    m_links.clear();
    m_empty->setVisible(rows.isEmpty());
    // The rows made for an earlier day are used again; spare ones wait hidden.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const MeetingPlanRules::AgendaRow &row = rows.at(i);
        // A new view is made only when the pool has run out. Its handler keeps its row index, so
        // the button opens whatever link that position holds at the time of the click.
        if (i == m_rowViews.size()) {
            auto *view = new AgendaRowView(m_agendaPart);
            const qsizetype index = i;
            connect(view->join, &Kit::SoftButton::clicked, this, [this, index]() {
                // The check skips positions beyond the current rows and rows without a link.
                if (index < m_links.size() && m_links.at(index))
                    m_model.openURL(*m_links.at(index));
            });
            m_rows->addWidget(view);
            m_rowViews.append(view);
        }
        AgendaRowView *view = m_rowViews.at(i);
        view->setRow(row);
        view->setVisible(true);
        m_links.append(row.link);
        // A null entry stands for a row without a link, so the list keeps one entry per row.
        m_joins.append(row.link ? view->join : nullptr);
        // A row of 09:00, "Standup" and "Work" reads "09:00 | Standup | Work".
        m_rowTexts << row.time + QStringLiteral(" | ") + row.title + QStringLiteral(" | ") + row.calendarTitle;
    }
    // Spare views are hidden, not deleted, and are used again by a later day with more rows.
    for (qsizetype i = rows.size(); i < m_rowViews.size(); ++i)
        m_rowViews.at(i)->setVisible(false);
}

Kit::KitMenu *MeetingPlanCard::openPicker()
{
    // A new menu is made on every call, parented to the picker.
    auto *menu = new Kit::KitMenu(m_picker);
    menu->setObjectName(QStringLiteral("calendarPickerMenu"));
    const QStringList selected = m_model.settings().selectedCalendarIDs();
    menu->addItem(QStringLiteral("Semua kalender"), std::nullopt,
                  [this]() { m_model.settings().setSelectedCalendarIDs({}); });
    for (const CalendarAccount &account : m_model.calendar().accounts()) {
        menu->addSection(account.title);
        for (const CalendarInfo &info : account.calendars) {
            const QString id = info.id;
            menu->addItem(MeetingPlanRules::itemTitle(info, selected), std::nullopt, [this, id]() {
                AppSettings &current = m_model.settings();
                // Toggles this calendar's ID in the stored selection. The settings change then
                // refreshes the card through the constructor's handler.
                current.setSelectedCalendarIDs(MeetingPlanRules::toggled(current.selectedCalendarIDs(), id));
            });
        }
    }
    menu->openBelow(m_picker);
    return menu;
}

void MeetingPlanCard::signIn()
{
    m_signInFlow.start(this);
}

QCoro::Task<> MeetingPlanCard::askForAccess()
{
    // The card may be destroyed while the request is pending, so the QPointer is checked before
    // any member is touched.
    QPointer<MeetingPlanCard> self(this);
    const std::optional<QString> answer = co_await m_model.calendar().requestAccess();
    if (!self)
        co_return;
    // Stored even when empty, so a new answer without a message clears an old one.
    m_requestMessage = answer;
    refresh();
}

} // namespace Lumio
