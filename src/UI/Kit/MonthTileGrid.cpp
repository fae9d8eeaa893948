/*
 * Lays out one month as GlassTile day tiles under a row of weekday headers, rebuilding everything
 * on each showMonth. m_tiles maps each day number to its tile, and m_current is the keyboard's
 * day; currentDay falls back to a selected tile, then day 1, when m_current is not a shown day.
 * Arrow keys move m_current through dayAfterKey, and Space or Return emit dayClicked. Mouse
 * releases on tiles reach the grid through the event filter installed on each tile, which also
 * reports tile resizes. The current tile draws the focus ring only while the grid shows keyboard
 * focus.
 */
#include "UI/Kit/MonthTileGrid.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "Theme/MonthGrid.h"
#include "UI/Kit/GlassTile.h"
#include "UI/Kit/KeyboardNavigation.h"
#include "UI/Kit/KitLook.h"

namespace Lumio::Kit {

MonthTileGrid::MonthTileGrid(int minimumGlassHeight, Fill fill, QWidget *parent)
    : QWidget(parent), m_minimumGlassHeight(minimumGlassHeight), m_fill(std::move(fill)), m_grid(new QGridLayout(this))
{
    m_grid->setContentsMargins(0, 0, 0, 0);
    // The tiles keep their room themselves.
    m_grid->setHorizontalSpacing(0);
    m_grid->setVerticalSpacing(0);
    // As the kit's other controls: Tab reaches it, a click leaves the
    // keyboard where it was.
    setFocusPolicy(Qt::TabFocus);
}

MonthTileGrid::~MonthTileGrid() = default;

void MonthTileGrid::showMonth(int year, int month)
{
    // Unlike clearLayout, tiles and headers are deleted at once, the tiles through m_tiles and the
    // rest item by item.
    qDeleteAll(m_tiles);
    m_tiles.clear();
    while (QLayoutItem *item = m_grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QStringList &headers = MonthGrid::weekdayHeaders();
    for (int column = 0; column < headers.size(); ++column) {
        auto *label = new QLabel(headers.at(column), this);
        label->setObjectName(QStringLiteral("weekday"));
        label->setFont(calloutFont(QFont::Medium));
        // Headers take the palette's placeholder colour.
        label->setForegroundRole(QPalette::PlaceholderText);
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // Over the glass of the day tiles below it.
        label->setContentsMargins(GlassTile::room, 0, GlassTile::room, 4);
        m_grid->addWidget(label, 0, column);
        // Seven equal columns, whatever a day's tile holds.
        m_grid->setColumnStretch(column, 1);
    }
    // cells holds an empty slot for each place that is not a day: if a month starts in the fourth
    // column, slots 0 to 2 are empty, day 1 is slot 3 at row 1, column 3, and slot 10 falls at row
    // 2, column 3.
    const auto cells = MonthGrid::cells(year, month);
    m_leading = 0;
    for (int slot = 0; slot < cells.size(); ++slot) {
        if (!cells.at(slot)) {
            // m_leading counts every empty slot that cells yields.
            ++m_leading;
            continue;
        }
        const int day = *cells.at(slot);
        auto *tile = new GlassTile(this, 14);
        tile->setObjectName(QStringLiteral("day-%1").arg(day));
        // The minimum height is the glass height plus the tile's room above and below.
        tile->setMinimumSize(0, m_minimumGlassHeight + 2 * GlassTile::room);
        // An ignored horizontal size leaves the width to the equal column stretch.
        tile->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        tile->setCursor(Qt::PointingHandCursor);
        auto *content = new QVBoxLayout(tile);
        if (m_fill)
            m_fill(tile, content, day);
        // The filter lets the grid see each tile's resizes and mouse releases.
        tile->installEventFilter(this);
        m_grid->addWidget(tile, 1 + slot / 7, slot % 7);
        m_tiles.insert(day, tile);
    }
    // The keyboard keeps its day where the new month has it.
    if (m_current > m_tiles.size())
        m_current = int(m_tiles.size());
    showRing();
}

int MonthTileGrid::currentDay() const
{
    if (m_tiles.contains(m_current))
        return m_current;
    for (auto it = m_tiles.cbegin(); it != m_tiles.cend(); ++it) {
        if (it.value()->isSelected())
            return it.key();
    }
    // 0 stands for no day when the grid shows no tiles.
    return m_tiles.isEmpty() ? 0 : 1;
}

void MonthTileGrid::moveTo(int day)
{
    // A day not shown leaves m_current and the ring as they are.
    if (!m_tiles.contains(day))
        return;
    m_current = day;
    showRing();
}

void MonthTileGrid::showRing()
{
    const int current = currentDay();
    const bool shown = showsFocus(this);
    for (auto it = m_tiles.cbegin(); it != m_tiles.cend(); ++it)
        it.value()->setFocusRing(shown && it.key() == current);
}

void MonthTileGrid::keyPressEvent(QKeyEvent *event)
{
    const int day = currentDay();
    // A key that dayAfterKey turns into a day, given the month's length, moves the keyboard there.
    if (const auto next = dayAfterKey(event->key(), day, int(m_tiles.size()))) {
        moveTo(*next);
        event->accept();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // With no tiles currentDay gives 0, so nothing is emitted.
        if (m_tiles.contains(day)) {
            m_current = day;
            Q_EMIT dayClicked(day);
        }
        break;
    default:
        // Other keys go to QWidget's handling, and the return skips the accept below.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void MonthTileGrid::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // Gaining or losing focus shows or clears the current tile's ring.
    showRing();
}

void MonthTileGrid::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    showRing();
}

bool MonthTileGrid::eventFilter(QObject *watched, QEvent *event)
{
    auto *tile = qobject_cast<GlassTile *>(watched);
    // Every tile resize is passed on, whether or not a click follows.
    if (tile && event->type() == QEvent::Resize)
        Q_EMIT tileResized(tile);
    // Returning true keeps the release from the tile itself; its day is found by searching m_tiles
    // for the tile.
    if (tile && event->type() == QEvent::MouseButtonRelease) {
        for (auto it = m_tiles.cbegin(); it != m_tiles.cend(); ++it) {
            if (it.value() == tile) {
                // The keyboard goes on from the day clicked.
                moveTo(it.key());
                Q_EMIT dayClicked(it.key());
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace Lumio::Kit
