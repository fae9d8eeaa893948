/*
 * Places its items in lines that wrap at the given width. A single routine, place, both positions
 * the items when setGeometry runs and measures the height for heightForWidth, so the height a
 * parent reserves always matches the lines actually laid out.
 */
#include "UI/Settings/FlowRow.h"

#include <algorithm>

#include <QWidget>

namespace Lumio {

FlowRow::FlowRow(QWidget *parent, int spacing) : QLayout(parent), m_gap(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowRow::~FlowRow()
{
    // The layout owns its items; takeAt returns null once the list is empty, which ends the loop.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowRow::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

QLayoutItem *FlowRow::takeAt(int index)
{
    // An index outside the list returns null, as QLayout callers expect.
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

QSize FlowRow::minimumSize() const
{
    QSize size;
    // The minimum is the largest single item, since any narrower width just moves items onto more
    // lines.
    for (const QLayoutItem *item : m_items)
        size = size.expandedTo(item->minimumSize());
    return size;
}

void FlowRow::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    place(rect, true);
}

int FlowRow::place(const QRect &rect, bool apply) const
{
    int x = rect.x();
    int y = rect.y();
    int lineHeight = 0;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        // Wraps only when the line already holds an item, so an item wider than the rect still
        // gets a line of its own. With rect x 0, width 100 and gap 8, items 60 and 50: the first
        // sits at 0, x becomes 68, and 68 + 50 = 118 > 100 wraps the second.
        if (x > rect.x() && x + hint.width() > rect.right() + 1) {
            x = rect.x();
            y += lineHeight + m_gap;
            lineHeight = 0;
        }
        if (apply)
            item->setGeometry(QRect(QPoint(x, y), hint));
        x += hint.width() + m_gap;
        lineHeight = std::max(lineHeight, hint.height());
    }
    // The bottom of the last line, measured from the rect's top; with no visible items this is 0.
    return y + lineHeight - rect.y();
}

} // namespace Lumio
