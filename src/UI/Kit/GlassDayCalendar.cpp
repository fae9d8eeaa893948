/*
 * Lays out one month from MonthGrid::cells, a row-major list of optional day numbers in 7 columns
 * whose empty entries are skipped. cellSize, spacing and padding fix every position; gridTop sits
 * below the title and the weekday headers. Hover, release and keys map to a day through dayRect
 * and dayAt, and a pick is only emitted: m_selected never changes here, so the owner decides what
 * the pick does. m_current holds the keyboard's day apart from the selection.
 */
#include "UI/Kit/GlassDayCalendar.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "Theme/MonthGrid.h"
#include "Theme/Palette.h"
#include "UI/Kit/GlassPainter.h"
#include "UI/Kit/KeyboardNavigation.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/SurfaceGround.h"
#include "Utils/Formatters.h"

namespace Lumio::Kit {

namespace {

QFont titleFont()
{
    return Kit::font(21, QFont::Bold, -0.3);
}

} // namespace

GlassDayCalendar::GlassDayCalendar(const QDate &month, std::optional<int> selectedDay, QWidget *parent)
    : QWidget(parent), m_month(month), m_selected(selectedDay)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::TabFocus);
    // The month is fixed at construction, so the size is fixed too; m_month is already set when
    // sizeHint runs.
    setFixedSize(sizeHint());
}

GlassDayCalendar::~GlassDayCalendar() = default;

int GlassDayCalendar::gridTop() const
{
    // Padding, the title's height, a 12 px gap, the caption's height, and another 12 px gap.
    return padding + qCeil(QFontMetricsF(titleFont()).height()) + 12 + qCeil(QFontMetricsF(captionFont()).height())
           + 12;
}

QSize GlassDayCalendar::sizeHint() const
{
    // Rounds up to whole weeks: 35 cells give (35+6)/7 = 5 rows, 36 give 6.
    const int rows = (int(MonthGrid::cells(m_month.year(), m_month.month()).size()) + 6) / 7;
    // Width is 2·18 + 7·36 + 6·6 = 324; height adds rows of 36 with 6 px between them and 18
    // below.
    return QSize(2 * padding + 7 * cellSize + 6 * spacing,
                 gridTop() + rows * cellSize + qMax(0, rows - 1) * spacing + padding);
}

QRect GlassDayCalendar::dayRect(int day) const
{
    const auto cells = MonthGrid::cells(m_month.year(), m_month.month());
    const int index = int(cells.indexOf(std::optional<int>(day)));
    // A day the month does not have gives an empty rect.
    if (index < 0)
        return {};
    const int col = index % 7;
    const int row = index / 7;
    // Index 9 gives column 2 and row 1, so x = 18 + 2·42 = 102.
    return QRect(padding + col * (cellSize + spacing), gridTop() + row * (cellSize + spacing), cellSize, cellSize);
}

std::optional<int> GlassDayCalendar::dayAt(const QPoint &pos) const
{
    const auto cells = MonthGrid::cells(m_month.year(), m_month.month());
    for (const auto &cell : cells) {
        if (!cell)
            continue;
        const QRectF r = dayRect(*cell);
        // The circle is the button.
        const QPointF d = QPointF(pos) - r.center();
        // Only the 18 px radius circle counts, so the square's corners and the gaps between cells
        // hit nothing.
        if (d.x() * d.x() + d.y() * d.y() <= (cellSize / 2.0) * (cellSize / 2.0))
            return *cell;
    }
    return std::nullopt;
}

void GlassDayCalendar::mouseMoveEvent(QMouseEvent *event)
{
    const auto day = dayAt(event->position().toPoint());
    // Repaints only when the pointer moves to another day or off all of them.
    if (day != m_hovered) {
        m_hovered = day;
        update();
    }
}

void GlassDayCalendar::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_hovered.reset();
    update();
}

void GlassDayCalendar::mouseReleaseEvent(QMouseEvent *event)
{
    // Only a left release picks; a release outside every circle picks nothing.
    if (event->button() != Qt::LeftButton)
        return;
    if (const auto day = dayAt(event->position().toPoint()))
        Q_EMIT picked(*day);
}

int GlassDayCalendar::currentDay() const
{
    return m_current.value_or(m_selected.value_or(1));
}

void GlassDayCalendar::keyPressEvent(QKeyEvent *event)
{
    // Keys say the user is at the keyboard: its day shows.
    window()->setAttribute(Qt::WA_KeyboardFocusChange);
    // Keys that dayAfterKey turns into a day within 1..daysInMonth only move the ring and are
    // consumed.
    if (const auto next = dayAfterKey(event->key(), currentDay(), m_month.daysInMonth())) {
        m_current = *next;
        update();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // With no move yet this picks the chosen day, or the 1st when there is none.
        Q_EMIT picked(currentDay());
        return;
    default:
        // Any other key, Escape among them, goes on to the base class and up to the popup.
        QWidget::keyPressEvent(event);
    }
}

void GlassDayCalendar::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The keyboard goes into the month; its ring shows at once when the
    // keyboard opened the popup from the control that has it.
    QWidget *opener = window()->parentWidget();
    // The opener is the popup's parent widget; the ring counts as keyboard-driven only if that
    // widget held its window's focus by a keyboard focus change.
    const bool byKeys = opener && opener->window()->focusWidget() == opener
                        && opener->window()->testAttribute(Qt::WA_KeyboardFocusChange);
    if (byKeys)
        window()->setAttribute(Qt::WA_KeyboardFocusChange);
    // Takes focus on every show, so the keys reach the month at once.
    setFocus(Qt::PopupFocusReason);
}

void GlassDayCalendar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = isDark(this);
    const QColor ground = groundOf(this);
    // Colours are settled against the actual ground so the text keeps its contrast there.
    const QColor primary = settledOn(ground, Theme::primary().resolve(dark), bodyFont());
    const QColor secondary = settledOn(ground, Theme::secondary().resolve(dark), captionFont());

    const QFont title = titleFont();
    const QFontMetricsF titleMetrics(title);
    painter.setFont(title);
    painter.setPen(primary);
    painter.drawText(QPointF(padding, padding + titleMetrics.ascent()), Formatters::monthTitle(m_month));

    const QFont caption = captionFont(QFont::DemiBold);
    const QFontMetricsF captionMetrics(caption);
    painter.setFont(caption);
    painter.setPen(secondary);
    // Repeats the first terms of gridTop; the two must change together.
    const double headerTop = padding + qCeil(titleMetrics.height()) + 12;
    const QStringList &headers = MonthGrid::weekdayHeaders();
    for (int i = 0; i < headers.size(); ++i) {
        // Each header uses the same column x as the days below it.
        const QRectF cell(padding + i * (cellSize + spacing), headerTop, cellSize, captionMetrics.height());
        painter.drawText(cell, Qt::AlignCenter, headers.at(i));
    }

    for (const auto &cell : MonthGrid::cells(m_month.year(), m_month.month())) {
        if (!cell)
            continue;
        const int day = *cell;
        const QRectF r = dayRect(day);
        // With no chosen day the empty optional never equals a day.
        const bool selected = m_selected == day;
        QColor text;
        if (selected) {
            paintShadow(painter, r, cellSize / 2.0,
                        ShadowSpec{Theme::withOpacity(Theme::accent(), 0.25), 4, QPointF(0, 1)});
            painter.setPen(Qt::NoPen);
            // The white day cannot grow lighter: the circle's tone gives way.
            painter.setBrush(Theme::fillUnder(Theme::accent(), Qt::white, neededContrast(bodyFont(QFont::Bold)),
                                              [](const QColor &fill) { return fill; }));
            painter.drawEllipse(r);
            text = Qt::white;
        } else {
            if (m_hovered == day) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(Theme::withOpacity(primary, 0.1));
                painter.drawEllipse(r);
            }
            // Weekends take the dimmer secondary colour.
            text = MonthGrid::isWeekend(m_month.year(), m_month.month(), day) ? secondary : primary;
        }
        // The ring is drawn over the circles and under the number.
        if (day == currentDay() && showsFocus(this))
            paintFocusRing(painter, r, cellSize / 2.0, dark);
        painter.setFont(bodyFont(selected ? QFont::Bold : QFont::Medium));
        painter.setPen(text);
        painter.drawText(r, Qt::AlignCenter, QString::number(day));
    }
}

} // namespace Lumio::Kit
