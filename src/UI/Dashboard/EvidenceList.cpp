#include "UI/Dashboard/EvidenceList.h"

#include <algorithm>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QScrollBar>

#include "Core/AppModel.h"
#include "UI/Dashboard/EvidenceCard.h"
#include "UI/Kit/Card.h"
#include "UI/Kit/KeyboardNavigation.h"

namespace Lumio {

namespace {

constexpr int rowSpacing = 16;
// A card's first height guess, before any card of its kind was measured.
constexpr int firstGuess = 230;
// Cards kept aside for reuse once they leave the visible part.
constexpr int spareCards = 6;

void settleLayouts(QWidget *widget)
{
    for (QObject *child : widget->children()) {
        if (auto *inner = qobject_cast<QWidget *>(child); inner && !inner->isWindow())
            settleLayouts(inner);
    }
    if (QLayout *layout = widget->layout())
        layout->activate();
}

bool isWithin(const QWidget *widget, const QWidget *ancestor)
{
    for (; widget; widget = widget->parentWidget()) {
        if (widget == ancestor)
            return true;
    }
    return false;
}

} // namespace

EvidenceList::EvidenceList(AppModel &model, ThumbnailLoader &thumbnails, QWidget *parent)
    : QWidget(parent), m_model(model), m_thumbnails(thumbnails)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

EvidenceList::~EvidenceList() = default;

QSize EvidenceList::sizeHint() const
{
    return {0, m_total};
}

QSize EvidenceList::minimumSizeHint() const
{
    return {0, m_total};
}

void EvidenceList::setRows(const QList<Row> &rows)
{
    // The card with the keyboard, while it is on the list.
    QUuid focused;
    for (const QUuid &id : std::as_const(m_placed)) {
        if (Kit::holdsFocus(m_cards.value(id)))
            focused = id;
    }
    m_slots.clear();
    m_slots.reserve(rows.size());
    m_slotOf.clear();
    for (const Row &row : rows) {
        Slot slot;
        slot.header = row.header;
        slot.record = row.record;
        slot.kind = row.kind;
        if (!row.header)
            m_slotOf.insert(row.record, int(m_slots.size()));
        m_slots.append(slot);
    }
    computePositions();
    // A card that leaves the list, or whose row moves out of sight (another
    // day), leaves its place to its neighbours, and the keyboard with it.
    if (!focused.isNull()) {
        const auto at = m_slotOf.constFind(focused);
        if (at == m_slotOf.constEnd() || !slotRect(m_slots.at(*at)).intersects(visibleArea()))
            m_leaving = focused;
    }
    place();
    m_leaving = QUuid();
}

void EvidenceList::updateRecords(const QList<QUuid> &ids)
{
    for (const QUuid &id : ids) {
        EvidenceCard *card = m_cards.value(id);
        if (!card)
            continue;
        const auto record = m_model.record(id);
        if (!record) {
            m_cards.remove(id);
            m_placed.remove(id);
            m_spares.removeOne(id);
            m_stale.remove(id);
            m_held.remove(id);
            if (const auto known = m_heights.constFind(id); known != m_heights.constEnd()) {
                --m_kindCounts[m_measuredKind.value(id)][*known];
                m_heights.erase(known);
                m_measuredKind.remove(id);
            }
            // The card may be the one whose button led here: the keyboard
            // goes on to its neighbour before it hides.
            handOffFocus(card);
            card->hide();
            card->deleteLater();
            continue;
        }
        if (m_placed.contains(id) || m_held.contains(id)) {
            card->setRecord(*record);
            m_unsettled.insert(id);
        } else
            m_stale.insert(id);
    }
}

void EvidenceList::clearCards()
{
    for (EvidenceCard *card : std::as_const(m_cards)) {
        Kit::handOffFocus(card, {m_heading});
        card->hide();
        card->deleteLater();
    }
    m_cards.clear();
    m_placed.clear();
    m_spares.clear();
    m_stale.clear();
    m_held.clear();
    m_unsettled.clear();
}

EvidenceCard *EvidenceList::holdCard(const QUuid &id)
{
    if (!m_slotOf.contains(id))
        return m_cards.value(id);
    m_held.insert(id);
    place();
    return m_cards.value(id);
}

QRect EvidenceList::rowRect(const QUuid &id) const
{
    const auto at = m_slotOf.constFind(id);
    if (at == m_slotOf.constEnd())
        return {};
    return slotRect(m_slots.at(*at));
}

int EvidenceList::guessHeight(const Slot &slot) const
{
    if (slot.header)
        return slot.header->sizeHint().height();
    if (const auto measured = m_heights.constFind(slot.record); measured != m_heights.constEnd())
        return *measured;
    return m_kindHeights.value(slot.kind, m_kindHeights.isEmpty() ? firstGuess : *m_kindHeights.cbegin());
}

void EvidenceList::noteHeight(const QUuid &id, int kind, int height)
{
    const auto known = m_heights.constFind(id);
    if (known != m_heights.constEnd()) {
        if (*known == height && m_measuredKind.value(id) == kind)
            return;
        --m_kindCounts[m_measuredKind.value(id)][*known];
    }
    m_heights.insert(id, height);
    m_measuredKind.insert(id, kind);
    QHash<int, int> &counts = m_kindCounts[kind];
    ++counts[height];
    // The guess for the kind is its most common height, so that one odd
    // card does not move every row not measured yet.
    int best = m_kindHeights.value(kind, height);
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > counts.value(best))
            best = it.key();
    }
    m_kindHeights.insert(kind, best);
}

void EvidenceList::computePositions()
{
    // The glass of every row stands rowSpacing below the row above; a card's
    // widget reaches beyond its glass by its shadow's room, into the gap.
    const QMargins room = Kit::Card::shadowRoom();
    int surfaceBottom = 0;
    int total = 0;
    bool first = true;
    for (Slot &slot : m_slots) {
        slot.height = guessHeight(slot);
        const int top = slot.header ? 0 : room.top();
        const int bottom = slot.header ? 0 : room.bottom();
        slot.y = (first ? top : surfaceBottom + rowSpacing) - top;
        first = false;
        surfaceBottom = slot.y + slot.height - bottom;
        total = std::max(total, slot.y + slot.height);
    }
    if (total != m_total) {
        m_total = total;
        updateGeometry();
    }
}

QRect EvidenceList::slotRect(const Slot &slot) const
{
    // Day headers are glass themselves: they keep to the column the cards'
    // glass spans, inside the room the list keeps for the cards' shadows.
    if (slot.header) {
        const QMargins room = Kit::Card::shadowRoom();
        return {room.left(), slot.y, std::max(0, width() - room.left() - room.right()), slot.height};
    }
    return {0, slot.y, width(), slot.height};
}

QRect EvidenceList::visibleArea() const
{
    // What the enclosing widgets leave of the list, in the list's own
    // coordinates (the scroll view's viewport clips it).
    QRect area = rect();
    QPoint offset;
    const QWidget *widget = this;
    while (!widget->isWindow() && widget->parentWidget()) {
        offset += widget->pos();
        widget = widget->parentWidget();
        area &= widget->rect().translated(-offset);
    }
    return area;
}

int EvidenceList::measure(EvidenceCard *card) const
{
    card->ensurePolished();
    // A card just given a record has its new texts, but the layouts inside
    // it learn their sizes only when their requests are handled: they are
    // brought up to date first, innermost first.
    // Laid out for the list's width first: the card's picture and where its
    // buttons go follow the width.
    card->fitWidth(width());
    if (m_unsettled.contains(card->recordID()))
        settleLayouts(card);
    const int height = card->hasHeightForWidth() ? card->heightForWidth(width()) : -1;
    return height > 0 ? height : card->sizeHint().height();
}

bool EvidenceList::isBusy(EvidenceCard *card) const
{
    if (card->recordID() == m_leaving)
        return false;
    return isWithin(QApplication::focusWidget(), card) || isWithin(QApplication::activePopupWidget(), card)
        || isWithin(QApplication::activeModalWidget(), card);
}

void EvidenceList::setSpare(EvidenceCard *card)
{
    m_placed.remove(card->recordID());
    if (!putAway(card))
        keepSpare(card);
}

void EvidenceList::keepSpare(EvidenceCard *card)
{
    const QUuid id = card->recordID();
    if (!m_held.contains(id) && !m_spares.contains(id))
        m_spares.append(id);
}

bool EvidenceList::putAway(EvidenceCard *card)
{
    if (Kit::holdsFocus(card)) {
        m_puttingAway.append(card);
        return true;
    }
    card->hide();
    return false;
}

void EvidenceList::handOffFocus(EvidenceCard *card)
{
    if (!Kit::holdsFocus(card))
        return;
    // The card that stands (or will stand) where this one stood, else the
    // nearest below it, else the nearest above it, else the list's heading.
    const int y = card->geometry().top();
    QList<EvidenceCard *> below;
    QList<EvidenceCard *> above;
    for (const QUuid &id : std::as_const(m_placed)) {
        EvidenceCard *other = m_cards.value(id);
        if (!other || other == card)
            continue;
        (other->geometry().top() >= y ? below : above).append(other);
    }
    std::sort(below.begin(), below.end(), [](QWidget *a, QWidget *b) { return a->y() < b->y(); });
    std::sort(above.begin(), above.end(), [](QWidget *a, QWidget *b) { return a->y() > b->y(); });
    QList<QWidget *> neighbours(below.cbegin(), below.cend());
    neighbours.append(QList<QWidget *>(above.cbegin(), above.cend()));
    neighbours.append(m_heading);
    Kit::handOffFocus(card, neighbours);
}

void EvidenceList::buildTabReach()
{
    // The row with the keyboard: a card or a day's header.
    QWidget *row = window()->focusWidget();
    if (row && row != this && isWithin(row, this)) {
        while (row->parentWidget() != this)
            row = row->parentWidget();
    } else {
        row = nullptr;
    }
    qsizetype at = -1;
    if (auto *card = qobject_cast<EvidenceCard *>(row))
        at = m_slotOf.value(card->recordID(), -1);
    for (qsizetype i = 0; row && at < 0 && i < m_slots.size(); ++i) {
        if (m_slots.at(i).header == row)
            at = i;
    }
    QList<QUuid> reach;
    for (const qsizetype i : Kit::tabReachOf(m_slots.size(), at, [this](qsizetype i) { return !m_slots.at(i).header; }))
        reach.append(m_slots.at(i).record);
    if (std::all_of(reach.cbegin(), reach.cend(), [this](const QUuid &id) { return m_placed.contains(id); }))
        return;
    m_reach = reach;
    place();
    m_reach.clear();
}

void EvidenceList::trimSpares()
{
    while (m_spares.size() > spareCards) {
        const QUuid id = m_spares.takeFirst();
        m_stale.remove(id);
        if (EvidenceCard *card = m_cards.take(id))
            card->deleteLater();
    }
}

EvidenceCard *EvidenceList::cardForSlot(const Slot &slot)
{
    const QUuid id = slot.record;
    if (EvidenceCard *card = m_cards.value(id)) {
        m_spares.removeOne(id);
        if (m_stale.remove(id)) {
            if (const auto record = m_model.record(id)) {
                card->setRecord(*record);
                m_unsettled.insert(id);
            }
        }
        return card;
    }
    const auto record = m_model.record(id);
    if (!record)
        return nullptr;
    if (!m_spares.isEmpty()) {
        // A card kept aside takes this record over.
        const QUuid old = m_spares.takeFirst();
        m_stale.remove(old);
        EvidenceCard *card = m_cards.take(old);
        card->setRecord(*record);
        m_cards.insert(id, card);
        m_unsettled.insert(id);
        return card;
    }
    auto *card = new EvidenceCard(m_model, m_thumbnails, *record, this);
    // A card whose controls all stopped working under the keyboard leaves
    // it to the next card.
    connect(card, &EvidenceCard::focusLeaving, this, [this, card]() { handOffFocus(card); });
    m_cards.insert(id, card);
    m_unsettled.insert(id);
    return card;
}

void EvidenceList::schedulePlace()
{
    if (m_placeQueued)
        return;
    m_placeQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this]() {
            m_placeQueued = false;
            place();
        },
        Qt::QueuedConnection);
}

void EvidenceList::place()
{
    if (m_placing || width() <= 0)
        return;
    m_placing = true;
    watchScrollArea();
    if (width() != m_measuredWidth) {
        // Titles wrap anew at another width.
        m_measuredWidth = width();
        m_heights.clear();
        m_kindHeights.clear();
        m_kindCounts.clear();
        m_measuredKind.clear();
        computePositions();
    }
    const auto bySlot = [this](const QUuid &a, const QUuid &b) { return m_slotOf.value(a) < m_slotOf.value(b); };
    bool moved = false;
    for (int pass = 0; pass < 4; ++pass) {
        const QRect area = visibleArea();
        const int margin = std::max(240, area.height() / 2);
        QList<QUuid> wanted;
        if (!area.isEmpty()) {
            const int top = area.top() - margin;
            const int bottom = area.bottom() + margin;
            auto it = std::lower_bound(m_slots.cbegin(), m_slots.cend(), top,
                                       [](const Slot &slot, int y) { return slot.y + slot.height < y; });
            for (; it != m_slots.cend() && it->y <= bottom; ++it) {
                if (!it->header)
                    wanted.append(it->record);
            }
        }
        // Until one card was measured, the first is built to guess the
        // others' heights by.
        if (m_kindHeights.isEmpty() && wanted.isEmpty()) {
            const auto firstCard = std::find_if(m_slots.cbegin(), m_slots.cend(), [](const Slot &slot) { return !slot.header; });
            if (firstCard != m_slots.cend())
                wanted.append(firstCard->record);
        }
        for (const QUuid &id : std::as_const(m_reach)) {
            if (!wanted.contains(id))
                wanted.append(id);
        }
        QSet<QUuid> keep(wanted.cbegin(), wanted.cend());
        for (const QUuid &id : std::as_const(m_held)) {
            if (m_slotOf.contains(id) && !keep.contains(id)) {
                wanted.append(id);
                keep.insert(id);
            }
        }
        for (const QUuid &id : QSet<QUuid>(m_placed)) {
            EvidenceCard *card = m_cards.value(id);
            if (keep.contains(id))
                continue;
            if (m_slotOf.contains(id) && isBusy(card)) {
                wanted.append(id);
                keep.insert(id);
                continue;
            }
            setSpare(card);
        }
        std::sort(wanted.begin(), wanted.end(), bySlot);
        moved = false;
        for (const QUuid &id : std::as_const(wanted)) {
            Slot &slot = m_slots[m_slotOf.value(id)];
            EvidenceCard *card = m_placed.contains(id) ? m_cards.value(id) : cardForSlot(slot);
            if (!card)
                continue;
            m_placed.insert(id);
            const int height = measure(card);
            m_unsettled.remove(id);
            noteHeight(id, slot.kind, height);
            if (height != slot.height)
                moved = true;
        }
        // Held cards whose record is not listed now wait hidden.
        for (const QUuid &id : std::as_const(m_held)) {
            if (!m_slotOf.contains(id))
                if (EvidenceCard *card = m_cards.value(id); card && !card->isHidden()) {
                    m_placed.remove(id);
                    putAway(card);
                }
        }
        if (!moved)
            break;
        // The row at the top of the view stays where it is on screen when
        // rows above it turn out taller or shorter than guessed.
        const auto anchor = area.isEmpty() ? m_slots.cend()
                                           : std::lower_bound(m_slots.cbegin(), m_slots.cend(), area.top(),
                                                              [](const Slot &slot, int y) { return slot.y + slot.height <= y; });
        const qsizetype anchorIndex = anchor - m_slots.cbegin();
        const int anchorY = anchor != m_slots.cend() ? anchor->y : 0;
        computePositions();
        if (anchorIndex < m_slots.size() && anchorIndex > 0)
            shiftView(m_slots.at(anchorIndex).y - anchorY);
    }
    if (moved)
        schedulePlace();
    QList<QWidget *> shown;
    for (const Slot &slot : std::as_const(m_slots)) {
        QWidget *widget = slot.header ? slot.header : (m_placed.contains(slot.record) ? m_cards.value(slot.record) : nullptr);
        if (!widget)
            continue;
        const QRect geometry = slotRect(slot);
        if (widget->geometry() != geometry)
            widget->setGeometry(geometry);
        if (widget->isHidden())
            widget->show();
        shown.append(widget);
    }
    // A card put away with the keyboard in it hands it to a neighbour in its
    // new place first.
    for (const QPointer<EvidenceCard> &card : std::exchange(m_puttingAway, {})) {
        if (card && !m_placed.contains(card->recordID())) {
            handOffFocus(card);
            card->hide();
            keepSpare(card);
        }
    }
    // A card is drawn over the shadow of the row above it.
    if (shown != m_stacked) {
        for (QWidget *widget : std::as_const(shown))
            widget->raise();
        m_stacked = shown;
    }
    trimSpares();
    m_placing = false;
}

void EvidenceList::shiftView(int delta)
{
    if (delta == 0 || !m_scroll)
        return;
    QScrollBar *bar = m_scroll->verticalScrollBar();
    const int wanted = bar->value() + delta;
    if (wanted >= bar->minimum() && wanted <= bar->maximum()) {
        bar->setValue(wanted);
        return;
    }
    // The page has not grown to the new height yet: after its layout.
    m_shift += delta;
    QMetaObject::invokeMethod(
        this,
        [this]() {
            if (m_scroll && m_shift != 0)
                m_scroll->verticalScrollBar()->setValue(m_scroll->verticalScrollBar()->value() + m_shift);
            m_shift = 0;
        },
        Qt::QueuedConnection);
}

void EvidenceList::watchScrollArea()
{
    if (m_scroll)
        return;
    for (QWidget *widget = parentWidget(); widget; widget = widget->parentWidget()) {
        if (auto *scroll = qobject_cast<QAbstractScrollArea *>(widget)) {
            m_scroll = scroll;
            connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &EvidenceList::place);
            scroll->viewport()->installEventFilter(this);
            return;
        }
    }
}

bool EvidenceList::event(QEvent *event)
{
    // A card whose content changed asks for another height.
    if (event->type() == QEvent::LayoutRequest) {
        m_unsettled.unite(m_placed);
        schedulePlace();
    }
    return QWidget::event(event);
}

bool EvidenceList::eventFilter(QObject *watched, QEvent *event)
{
    if (m_scroll && watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        schedulePlace();
    return QWidget::eventFilter(watched, event);
}

void EvidenceList::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // What lies above grew or shrank: another part of the list is in view.
    schedulePlace();
}

void EvidenceList::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void EvidenceList::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    schedulePlace();
}

} // namespace Lumio
