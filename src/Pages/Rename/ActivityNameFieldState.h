#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include "Recommendation/ActivityRecommendation.h"

namespace Lumio {

// What the activity-name field does with typing, focus and keys: a search
// 150 ms after the last change, a list of at most three suggestions with one
// highlighted row, dismissal by Esc or an accepted row, and which key accepts
// what. The widget forwards events; nothing here draws.
class ActivityNameFieldState : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ActivityNameFieldState)

public:
    // Suggestions for a typed text, best first.
    using Search = std::function<QList<ActivityRecommendation>(const QString &typed)>;
    // Puts a suggestion into the draft.
    using Accept = std::function<void(const ActivityRecommendation &candidate)>;

    static constexpr int searchDelayMs = 150;
    static constexpr int rowLimit = 3;

    ActivityNameFieldState(Search search, Accept accept, QObject *parent = nullptr);

    const QList<ActivityRecommendation> &items() const { return m_items; }
    int highlight() const { return m_highlight; }
    bool isDismissed() const { return m_dismissed; }
    bool isFocused() const { return m_focused; }
    bool isSearchPending() const { return m_timer.isActive(); }
    // The list is shown: focused, not dismissed, not empty.
    bool showsSuggestions() const { return m_focused && !m_dismissed && !m_items.isEmpty(); }

    void setFocused(bool focused);
    // The field's text changed, by typing or from outside; the change an
    // accepted row brings is ignored.
    void textChanged(const QString &text);
    // Whether handleKey would take this key (a shortcut must not see it).
    bool wouldConsume(int key, Qt::KeyboardModifiers modifiers) const;
    // Acts on a key press; true when the key is consumed.
    bool handleKey(int key, Qt::KeyboardModifiers modifiers);
    // A click on a row.
    void acceptRow(int row);
    // The field goes away: a pending search is dropped.
    void cancelSearch();

Q_SIGNALS:
    // items, highlight or dismissal changed.
    void changed();

private:
    enum class Action { pass, acceptHighlighted, acceptForTab, dismiss, down, up };
    Action actionFor(int key, Qt::KeyboardModifiers modifiers) const;
    void runSearch();
    void accept(const ActivityRecommendation &candidate);

    Search m_search;
    Accept m_accept;
    QList<ActivityRecommendation> m_items;
    int m_highlight = 0;
    bool m_dismissed = false;
    bool m_focused = false;
    // The title an accepted row put into the draft, until it arrives here.
    std::optional<QString> m_acceptedTitle;
    QString m_pendingText;
    QTimer m_timer;
};

} // namespace Lumio
