/*
 * A QLayout that owns its items in m_items and places them in lines. arrange() both measures and
 * places them. heightForWidth and minimumSize call it with apply false to get a height.
 * setGeometry calls it with apply true to set each item's geometry. Each run also stores the line
 * count in the mutable m_lines. sizeHint puts every shown item on one line, and minimumSize is the
 * widest item.
 */
#include "UI/Kit/FlowLayout.h"

#include <QWidget>

namespace Lumio::Kit {

FlowLayout::FlowLayout(int spacing, int lineSpacing, QWidget *parent) : QLayout(parent), m_lineSpacing(lineSpacing)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(spacing);
}

FlowLayout::~FlowLayout()
{
    // Items are taken from the front until takeAt answers null.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
    invalidate();
}

QLayoutItem *FlowLayout::itemAt(int index) const
{
    // Out-of-range indexes answer null.
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem *item = m_items.takeAt(index);
    invalidate();
    return item;
}

QSize FlowLayout::sizeHint() const
{
    int width = 0;
    int height = 0;
    int shown = 0;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize size = item->sizeHint();
        // Spacing goes only between shown items. Widths 40, 60 and 30 with spacing 8 give 146.
        width += size.width() + (shown++ > 0 ? spacing() : 0);
        height = std::max(height, size.height());
    }
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

QSize FlowLayout::minimumSize() const
{
    int width = 0;
    for (QLayoutItem *item : m_items) {
        if (!item->isEmpty())
            width = std::max(width, item->sizeHint().width());
    }
    const QMargins m = contentsMargins();
    // The height is that of the layout at its narrowest width.
    return {width + m.left() + m.right(), heightForWidth(width + m.left() + m.right())};
}

int FlowLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect &rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    // Lines of items first, then each placed centred on its line's height.
    QList<QList<QLayoutItem *>> lines{{}};
    int used = 0;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const int width = item->sizeHint().width();
        // A new line starts only when the current one already holds an item, so an item wider than
        // the area still gets a line of its own. With width 100, spacing 8 and items 40, 40, 30:
        // 40 + 8 + 40 = 88, then 88 + 8 + 30 = 126 > 100, so the third item starts line two.
        if (!lines.last().isEmpty() && used + spacing() + width > area.width()) {
            lines.append(QList<QLayoutItem *>());
            used = 0;
        }
        used += (lines.last().isEmpty() ? 0 : spacing()) + width;
        lines.last().append(item);
    }
    int top = area.top();
    int count = 0;
    for (const QList<QLayoutItem *> &line : std::as_const(lines)) {
        // Only the first line can be empty, when no item is shown. It is skipped and not counted.
        if (line.isEmpty())
            continue;
        int height = 0;
        for (QLayoutItem *item : line)
            height = std::max(height, item->sizeHint().height());
        if (apply) {
            int left = area.left();
            for (QLayoutItem *item : line) {
                const QSize size = item->sizeHint();
                // The last item of a line may take what is left of it (a
                // status text), never less than it needs.
                const bool stretches = item == line.last() && (item->expandingDirections() & Qt::Horizontal);
                // In an area spanning x 0..299, a stretching last item at left 150 with a hint of
                // 60 gets 150.
                const int width = stretches ? std::max(size.width(), area.right() + 1 - left) : size.width();
                const int y = m_top ? top : top + (height - size.height()) / 2;
                // The width is capped at the area's width.
                item->setGeometry(QRect(left, y, std::min(width, area.width()), size.height()));
                left += width + spacing();
            }
        }
        top += height + m_lineSpacing;
        ++count;
    }
    m_lines = count;
    // This removes the line spacing added after the last line. With no lines the height is just
    // the margins.
    if (count > 0)
        top -= m_lineSpacing;
    return top - area.top() + contentsMargins().top() + contentsMargins().bottom();
}

} // namespace Lumio::Kit
