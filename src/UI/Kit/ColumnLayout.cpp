/*
 * Implements a vertical layout that aligns the visible surfaces of its rows rather than their
 * widget rects. A widget row's shadow room comes from surfaceRoom(); a nested layout's room comes
 * from addLayout(). arrange() widens each row by its room, so that the surface meets the column
 * edges and surfaces stand gap apart. The same pass serves measuring (heightForWidth, cached per
 * width until invalidate()) and placing (setGeometry); when placing, it raises rows in order.
 * OutsetItem gives other layouts the same outward reach for one widget.
 */
#include "UI/Kit/ColumnLayout.h"

#include <QStyle>
#include <QVariant>
#include <QWidget>

#include "UI/Kit/Card.h"

namespace Lumio::Kit {

namespace {

// The dynamic property that setSurfaceRoom() writes and surfaceRoom() reads.
const char roomProperty[] = "kitSurfaceRoom";

// Reports its widget's sizes minus room to the layout, and places the widget in the given rect
// grown by room, so that the layout sees only the surface.
class OutsetItem final : public QWidgetItem
{
public:
    OutsetItem(QWidget *widget, const QMargins &room) : QWidgetItem(widget), m_room(room) {}

    QSize sizeHint() const override { return shrunk(QWidgetItem::sizeHint()); }
    QSize minimumSize() const override { return shrunk(QWidgetItem::minimumSize()); }
    QSize maximumSize() const override
    {
        const QSize most = QWidgetItem::maximumSize();
        // A size at or above QWIDGETSIZE_MAX means unbounded and is kept as it is rather than
        // shrunk.
        return {most.width() >= QWIDGETSIZE_MAX ? most.width() : shrunk(most).width(),
                most.height() >= QWIDGETSIZE_MAX ? most.height() : shrunk(most).height()};
    }
    int heightForWidth(int width) const override
    {
        // Asks for the height at the widened width, then removes the vertical room. A negative
        // answer (no height-for-width) passes through unchanged.
        const int height = QWidgetItem::heightForWidth(width + m_room.left() + m_room.right());
        return height < 0 ? height : std::max(0, height - m_room.top() - m_room.bottom());
    }
    void setGeometry(const QRect &rect) override
    {
        if (isEmpty())
            return;
        // The widget's own size within the widened place, as aligned.
        const QRect place = rect.marginsAdded(m_room);
        // In an axis with alignment, the widget takes its hint size, capped to the place; in an
        // axis without alignment, it fills the place.
        const QSize own = QWidgetItem::sizeHint().boundedTo(place.size());
        QSize size = place.size();
        if (alignment() & Qt::AlignHorizontal_Mask)
            size.setWidth(own.width());
        if (alignment() & Qt::AlignVertical_Mask)
            size.setHeight(own.height());
        widget()->setGeometry(QStyle::alignedRect(Qt::LeftToRight, alignment(), size, place));
    }
    QRect geometry() const override { return QWidgetItem::geometry().marginsRemoved(m_room); }

private:
    QSize shrunk(const QSize &size) const
    {
        return {std::max(0, size.width() - m_room.left() - m_room.right()),
                std::max(0, size.height() - m_room.top() - m_room.bottom())};
    }

    QMargins m_room;
};

} // namespace

QLayoutItem *outset(QWidget *widget, const QMargins &room, Qt::Alignment alignment)
{
    auto *item = new OutsetItem(widget, room);
    item->setAlignment(alignment);
    return item;
}

QMargins surfaceRoom(const QWidget *widget)
{
    if (!widget)
        return {};
    // A card is checked before the property, so a card always reports Card::shadowRoom().
    if (qobject_cast<const Card *>(widget))
        return Card::shadowRoom();
    const QVariant set = widget->property(roomProperty);
    if (set.isValid())
        return set.value<QMargins>();
    // A wrapper whose one visible child is a card laid edge to edge.
    const QLayout *layout = widget->layout();
    // A wrapper qualifies only when its layout has no margins, since margins would move the card
    // away from the wrapper's edges.
    if (!layout || layout->contentsMargins() != QMargins())
        return {};
    const Card *card = nullptr;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->isEmpty())
            continue;
        // A second visible item, or a first that is not a card, means there is no single card to
        // go by.
        if (card || !(card = qobject_cast<const Card *>(item->widget())))
            return {};
    }
    return card ? Card::shadowRoom() : QMargins();
}

void setSurfaceRoom(QWidget *widget, const QMargins &room)
{
    widget->setProperty(roomProperty, QVariant::fromValue(room));
}

ColumnLayout::ColumnLayout(QWidget *parent, int gap) : QLayout(parent), m_gap(gap)
{
    setContentsMargins(0, 0, 0, 0);
}

ColumnLayout::~ColumnLayout()
{
    // Deletes every item it holds; deleting a widget item leaves its widget alive.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void ColumnLayout::setGap(int gap)
{
    m_gap = gap;
    invalidate();
}

void ColumnLayout::insertWidget(int index, QWidget *widget)
{
    addChildWidget(widget);
    // Out-of-range indexes are clamped, so -1 inserts at the start and a too-large index at the
    // end.
    m_items.insert(std::clamp<qsizetype>(index, 0, m_items.size()), new QWidgetItem(widget));
    invalidate();
}

void ColumnLayout::addLayout(QLayout *layout, const QMargins &room)
{
    addChildLayout(layout);
    // A null room is not stored; roomOf() then gets empty margins from the hash's default.
    if (!room.isNull())
        m_layoutRoom.insert(layout, room);
    addItem(layout);
}

QMargins ColumnLayout::roomOf(QLayoutItem *item) const
{
    // A widget's room is looked up afresh on each call, so it follows property changes and card
    // children without registration.
    if (QWidget *widget = item->widget())
        return surfaceRoom(widget);
    return m_layoutRoom.value(item);
}

void ColumnLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
    invalidate();
}

QLayoutItem *ColumnLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem *ColumnLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem *item = m_items.takeAt(index);
    // Drops any room stored for the item, so a later item at the same address starts clean.
    m_layoutRoom.remove(item);
    invalidate();
    return item;
}

void ColumnLayout::invalidate()
{
    // Clears the cached height, so the next heightForWidth() arranges again.
    m_cachedWidth = -1;
    QLayout::invalidate();
}

QSize ColumnLayout::sizeHint() const
{
    const QMargins margins = contentsMargins();
    int width = 0;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const QMargins room = roomOf(item);
        // Only the surface width counts: a card with a hint width of 400 and 12 px room on each
        // side asks for 376.
        width = std::max(width, item->sizeHint().width() - room.left() - room.right());
    }
    width += margins.left() + margins.right();
    return {width, heightForWidth(width)};
}

QSize ColumnLayout::minimumSize() const
{
    const QMargins margins = contentsMargins();
    int width = 0;
    int height = 0;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const QMargins room = roomOf(item);
        width = std::max(width, item->minimumSize().width() - room.left() - room.right());
        height += std::max(0, item->minimumSize().height() - room.top() - room.bottom()) + m_gap;
    }
    return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

int ColumnLayout::heightForWidth(int width) const
{
    if (width != m_cachedWidth) {
        // Measuring runs the same pass without placing anything, at height 0, since only the width
        // affects the heights.
        m_cachedHeight = arrange(QRect(0, 0, width, 0), false);
        m_cachedWidth = width;
    }
    return m_cachedHeight;
}

void ColumnLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int ColumnLayout::arrange(const QRect &rect, bool apply) const
{
    const QRect column = rect.marginsRemoved(contentsMargins());
    int surfaceBottom = column.top();
    bool first = true;
    QList<QWidget *> placed;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const QMargins room = roomOf(item);
        // The row is as wide as the column plus its room, but no wider than the item's maximum
        // width.
        const int width = std::min(column.width() + room.left() + room.right(), item->maximumSize().width());
        // A row that wraps takes the height its width gives it; its minimum
        // height counts the narrowest width and would leave gaps in it.
        int height = item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
        if (!item->hasHeightForWidth())
            height = std::clamp(height, item->minimumSize().height(),
                                std::max(item->minimumSize().height(), item->maximumSize().height()));
        // With gap 16, take a first row of height 120 with room 8 on top and 12 below, starting at
        // column top 0. Its geometry top is -8 and its bottom 111, so surfaceBottom is 100, and
        // the next surface starts at 116.
        const int surfaceTop = first ? column.top() : surfaceBottom + m_gap;
        first = false;
        const QRect geometry(column.left() - room.left(), surfaceTop - room.top(), width, height);
        surfaceBottom = geometry.bottom() + 1 - room.bottom();
        if (apply) {
            // A widget is placed as computed: its shadow may reach past the
            // layout's rect, which a widget item would cut off.
            if (QWidget *widget = item->widget()) {
                widget->setGeometry(geometry);
                placed.append(widget);
            } else {
                item->setGeometry(geometry);
            }
        }
    }
    // A row is drawn over the shadow of the row above it: each is raised in
    // order, once, when the rows change.
    if (apply && placed != m_stacked) {
        for (QWidget *widget : std::as_const(placed))
            widget->raise();
        m_stacked = placed;
    }
    // The height is the span of the surfaces plus the vertical margins; shadow room below the last
    // row is not counted.
    return surfaceBottom - column.top() + contentsMargins().top() + contentsMargins().bottom();
}

} // namespace Lumio::Kit
