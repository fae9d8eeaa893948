/*
 * Holds the suggestion list of the activity-name field and turns focus, text and key events into
 * searches, highlight moves and acceptances. A text change while focused restarts a single-shot
 * timer. When the timer fires, runSearch asks the Search callback, keeps at most rowLimit rows and
 * resets the highlight. Keys are mapped once by actionFor, so wouldConsume and handleKey always
 * agree. Accepting a row clears the list, marks it dismissed and hands the row to the Accept
 * callback. The changes to items, highlight or dismissal that the code makes visible end in
 * changed().
 */
#include "Pages/Rename/ActivityNameFieldState.h"

#include <algorithm>

namespace Lumio {

ActivityNameFieldState::ActivityNameFieldState(Search search, Accept accept, QObject *parent)
    : QObject(parent), m_search(std::move(search)), m_accept(std::move(accept))
{
    // Because the timer is single-shot and restarted on every change, the search runs
    // searchDelayMs after the last keystroke and not at a fixed rate.
    m_timer.setSingleShot(true);
    m_timer.setInterval(searchDelayMs);
    connect(&m_timer, &QTimer::timeout, this, &ActivityNameFieldState::runSearch);
}

void ActivityNameFieldState::setFocused(bool focused)
{
    if (m_focused == focused)
        return;
    m_focused = focused;
    // Losing the focus drops a pending search; the rows stay for its return.
    if (!focused)
        m_timer.stop();
    Q_EMIT changed();
}

void ActivityNameFieldState::textChanged(const QString &text)
{
    // The first text change after an accept is compared with the accepted title once, and the
    // marker is dropped either way, so the same text typed later still searches.
    if (m_acceptedTitle) {
        const bool fromAccept = text == *m_acceptedTitle;
        m_acceptedTitle.reset();
        if (fromAccept)
            return;
    }
    if (!m_focused)
        return;
    // Typing reopens a list that was dismissed by Esc or by an accept.
    m_dismissed = false;
    m_pendingText = text;
    m_timer.start();
    Q_EMIT changed();
}

void ActivityNameFieldState::cancelSearch()
{
    m_timer.stop();
}

void ActivityNameFieldState::runSearch()
{
    // Only a search that is still wanted writes rows.
    if (!m_focused)
        return;
    QList<ActivityRecommendation> found = m_search ? m_search(m_pendingText) : QList<ActivityRecommendation>{};
    // Rows beyond rowLimit are cut: five results keep the first three.
    if (found.size() > rowLimit)
        found.resize(rowLimit);
    m_items = std::move(found);
    m_highlight = 0;
    Q_EMIT changed();
}

ActivityNameFieldState::Action ActivityNameFieldState::actionFor(int key, Qt::KeyboardModifiers modifiers) const
{
    if (!showsSuggestions())
        return Action::pass;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The first row is taken by Tab only: Return there goes on to the field.
        return m_highlight >= 1 ? Action::acceptHighlighted : Action::pass;
    case Qt::Key_Tab:
        return modifiers.testFlag(Qt::ShiftModifier) ? Action::pass : Action::acceptForTab;
    case Qt::Key_Escape:
        return Action::dismiss;
    case Qt::Key_Down:
        return Action::down;
    case Qt::Key_Up:
        return Action::up;
    default:
        return Action::pass; // Shift-Tab arrives as Backtab
    }
}

bool ActivityNameFieldState::wouldConsume(int key, Qt::KeyboardModifiers modifiers) const
{
    return actionFor(key, modifiers) != Action::pass;
}

bool ActivityNameFieldState::handleKey(int key, Qt::KeyboardModifiers modifiers)
{
    // count is at least 1 here, because every action other than pass needs showsSuggestions, which
    // needs a non-empty list; the modulo and min below never see zero.
    const auto count = int(m_items.size());
    switch (actionFor(key, modifiers)) {
    case Action::pass:
        return false;
    case Action::acceptHighlighted:
        accept(m_items.at(m_highlight));
        return true;
    case Action::acceptForTab:
        // Tab takes the highlighted row, clamped to the last row.
        accept(m_items.at(std::min(count - 1, m_highlight)));
        return true;
    case Action::dismiss:
        m_dismissed = true;
        Q_EMIT changed();
        return true;
    case Action::down:
        // Down wraps from the last row to the first. Up wraps from 0 to count - 1: with 3 rows, (0
        // + 3 - 1) % 3 = 2.
        m_highlight = (m_highlight + 1) % count;
        Q_EMIT changed();
        return true;
    case Action::up:
        m_highlight = (m_highlight + count - 1) % count;
        Q_EMIT changed();
        return true;
    }
    return false;
}

void ActivityNameFieldState::acceptRow(int row)
{
    // Rows out of range are ignored, which covers a click that arrives after the list was cleared.
    if (row < 0 || row >= m_items.size())
        return;
    accept(m_items.at(row));
}

void ActivityNameFieldState::accept(const ActivityRecommendation &candidate)
{
    m_timer.stop();
    const ActivityRecommendation taken = candidate; // the rows are cleared below
    m_items.clear();
    m_dismissed = true;
    // The title the draft takes now is no typing: it opens no list.
    m_acceptedTitle = taken.title;
    // Without an Accept callback the list is still cleared and the title is still recorded.
    if (m_accept)
        m_accept(taken);
    Q_EMIT changed();
}

} // namespace Lumio
