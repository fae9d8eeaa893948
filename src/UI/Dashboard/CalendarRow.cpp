/*
 * Places two widgets, the calendar card and the add-evidence card, either side by side or one
 * under the other. The choice depends on whether the calendar's glass keeps its minimum width.
 * arrange does all the arithmetic and serves both heightForWidth (measuring only) and setGeometry
 * (placing), so the height reported always matches the layout applied. The layout owns its
 * QWidgetItems and deletes them when it is destroyed.
 */
#include "UI/Dashboard/CalendarRow.h"

#include <QWidget>

#include "UI/Kit/Card.h"

namespace Lumio {

namespace {

// Uses height-for-width when the item supports it and gives a positive height, and falls back to
// the size hint's height otherwise.
int heightOf(QLayoutItem *item, int width)
{
    const int height = item->hasHeightForWidth() ? item->heightForWidth(width) : -1;
    return height > 0 ? height : item->sizeHint().height();
}

} // namespace

CalendarRow::CalendarRow(QWidget *parent, QWidget *calendar, QWidget *add, int minimumCalendarWidth)
    : QLayout(parent), m_minimumCalendarWidth(minimumCalendarWidth)
{
    setContentsMargins(0, 0, 0, 0);
    for (QWidget *widget : {calendar, add}) {
        addChildWidget(widget);
        m_items.append(new QWidgetItem(widget));
    }
}

CalendarRow::~CalendarRow()
{
    qDeleteAll(m_items);
}

// For example, with 20 px of shadow room on each side and 360 px of add glass, a 900 px row leaves
// a column of 860 and 860 − 360 − 22 = 478 for the calendar's glass. The cards stack only when
// that is under the minimum, so with a minimum of 0 they stack only when the column is narrower
// than 382.
bool CalendarRow::stacks(int width) const
{
    const QMargins room = Kit::Card::shadowRoom();
    const int column = width - room.left() - room.right();
    return column - addGlassWidth() - besideGap < m_minimumCalendarWidth;
}

QLayoutItem *CalendarRow::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

void CalendarRow::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int CalendarRow::addGlassWidth() const
{
    const QMargins room = Kit::Card::shadowRoom();
    // value() returns null for a missing index, so the answer is 0 until the add card's item is
    // present.
    QLayoutItem *add = m_items.value(1);
    return add ? add->sizeHint().width() - room.left() - room.right() : 0;
}

int CalendarRow::arrange(const QRect &rect, bool apply) const
{
    QLayoutItem *calendar = m_items.value(0);
    QLayoutItem *add = m_items.value(1);
    if (!calendar || !add)
        return 0;
    const QMargins room = Kit::Card::shadowRoom();
    const int addWidth = add->sizeHint().width();
    if (!stacks(rect.width())) {
        // The add card's widget ends at the row's right edge.
        const int addLeft = rect.right() + 1 - addWidth;
        // The calendar's widget stretches so its glass ends besideGap before the add card's glass
        // begins, which makes their shadow rooms overlap.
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
    // The add card's glass begins underGap below the calendar's glass bottom, so its widget starts
    // that far down minus its own top room.
    const int addTop = rect.top() + calendarHeight - room.bottom() + underGap - room.top();
    const int addHeight = heightOf(add, rect.width());
    if (apply) {
        calendar->setGeometry(QRect(rect.left(), rect.top(), rect.width(), calendarHeight));
        add->setGeometry(QRect(rect.left(), addTop, rect.width(), addHeight));
        // The card below is drawn over the shadow of the one above.
        if (QWidget *widget = add->widget())
            widget->raise();
    }
    // Measured down to the bottom of the add card's widget, shadow room included.
    return addTop + addHeight - rect.top();
}

} // namespace Lumio
