#include "UI/Kit/KeyboardNavigation.h"

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLayout>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>

#include "UI/Kit/PageScroll.h"

namespace Lumio::Kit {

namespace {

// Marks a button that Return presses outside a dialog too.
constexpr char pressedOnReturn[] = "kitPressedOnReturn";

bool stopsTab(const QWidget *widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && !widget->focusProxy();
}

void layoutWidgets(QLayout *layout, QList<QWidget *> &out)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (QWidget *widget = item->widget())
            out.append(widget);
        else if (QLayout *inner = item->layout())
            layoutWidgets(inner, out);
    }
}

// The children of parent in reading order, windows of their own left out.
QList<QWidget *> orderedChildren(QWidget *parent)
{
    QList<QWidget *> ordered;
    if (QLayout *layout = parent->layout())
        layoutWidgets(layout, ordered);
    ordered.removeIf([parent](const QWidget *widget) { return widget->parentWidget() != parent; });
    QList<QWidget *> placed;
    for (QObject *object : parent->children()) {
        auto *widget = qobject_cast<QWidget *>(object);
        if (widget && !widget->isWindow() && !ordered.contains(widget))
            placed.append(widget);
    }
    std::stable_sort(placed.begin(), placed.end(), [](const QWidget *a, const QWidget *b) {
        const QPoint pa = a->pos();
        const QPoint pb = b->pos();
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    return ordered + placed;
}

// Hidden on purpose; a widget just added to a shown page is about to show.
bool leftOut(const QWidget *widget)
{
    return widget->isHidden() && widget->testAttribute(Qt::WA_WState_ExplicitShowHide);
}

void collect(QWidget *parent, QList<QWidget *> &out)
{
    for (QWidget *child : orderedChildren(parent)) {
        if (leftOut(child))
            continue;
        if (stopsTab(child))
            out.append(child);
        collect(child, out);
    }
}

// How much of the page around a control the keyboard moved to stays in
// view, as when Tab moves within a page.
constexpr int sightMargin = 50;

// Scrolls every scroll area around widget, the innermost first, until it
// shows with some of the page around it (a widget taller than the view
// shows its middle).
void ensureVisible(QWidget *widget)
{
    for (QWidget *up = widget->parentWidget(); up; up = up->parentWidget()) {
        auto *scroll = qobject_cast<QScrollArea *>(up);
        if (scroll && scroll->widget() && scroll->widget()->isAncestorOf(widget))
            scroll->ensureWidgetVisible(widget, sightMargin, sightMargin);
    }
}

// The keyboard moved to widget: once the page has laid out whatever moved
// it there (on the next turn of the event loop), the widget comes into
// view if it still has its window's focus. Only Tab stops: a widget that
// holds the focus for a moment (while a list is rebuilt) stays where it is.
void bringIntoSight(QWidget *widget)
{
    QTimer::singleShot(0, widget, [widget]() {
        if (widget->window()->focusWidget() == widget && (widget->focusPolicy() & Qt::TabFocus))
            ensureVisible(widget);
    });
}

// Focus that the keyboard moved, or the program on its behalf; a click or
// the window taking the keyboard back leaves the page where the user put it.
bool movedByKeys(Qt::FocusReason reason)
{
    switch (reason) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason:
        return true;
    default:
        return false;
    }
}

// No widget between widget and its window is hidden on purpose.
bool inSight(const QWidget *widget)
{
    for (; widget && !widget->isWindow(); widget = widget->parentWidget()) {
        if (leftOut(widget))
            return false;
    }
    return widget && !leftOut(widget);
}

bool inLayout(const QLayout *layout, const QWidget *widget)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (QWidget *inner = item->widget(); inner && (inner == widget || inner->isAncestorOf(widget)))
            return true;
        if (const QLayout *nested = item->layout(); nested && inLayout(nested, widget))
            return true;
    }
    return false;
}

QList<QWidget *> named(QList<QWidget *> widgets, const QString &name)
{
    widgets.removeIf([&name](const QWidget *widget) { return name.isEmpty() || widget->objectName() != name; });
    return widgets;
}

// Focuses target; the navigation scrolls it into view where it will stand
// once the page has laid out the change that moved the keyboard.
void giveFocus(QWidget *target)
{
    target->setFocus(Qt::OtherFocusReason);
}

class Navigation final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!watched->isWidgetType())
            return false;
        // Wherever the keyboard goes on a page (Tab from the sidebar into
        // it, a neighbour taking over from a card that went), it is seen.
        if (event->type() == QEvent::FocusIn) {
            if (movedByKeys(static_cast<QFocusEvent *>(event)->reason()))
                bringIntoSight(static_cast<QWidget *>(watched));
            return false;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        auto *widget = static_cast<QWidget *>(watched);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && modifiers == Qt::NoModifier) {
            orderPages(widget->window());
            return false;
        }
        if (modifiers == Qt::NoModifier && !(key->modifiers() & Qt::ShiftModifier)) {
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                return pressByReturn(widget);
            return moveInGroup(widget, key->key());
        }
        return false;
    }

private:
    // Return on the focused button of a dialog presses it (a box to tick
    // leaves Return to the dialog), and on a button marked for it anywhere.
    static bool pressByReturn(QWidget *widget)
    {
        auto *button = qobject_cast<QAbstractButton *>(widget);
        if (!button || !button->hasFocus() || !button->isEnabled())
            return false;
        const bool inSheet = qobject_cast<QDialog *>(button->window()) && !button->isCheckable();
        if (!inSheet && !button->property(pressedOnReturn).toBool())
            return false;
        button->click();
        return true;
    }

    static void orderPages(QWidget *window)
    {
        // Building may take widgets away: those asked are found first.
        QList<QPointer<QWidget>> reaching;
        for (QWidget *child : window->findChildren<QWidget *>()) {
            if (dynamic_cast<TabReach *>(child) && child->isVisible())
                reaching.append(child);
        }
        for (const QPointer<QWidget> &child : std::as_const(reaching)) {
            if (child)
                dynamic_cast<TabReach *>(child.data())->buildTabReach();
        }
        for (PageScroll *scroll : window->findChildren<PageScroll *>()) {
            if (scroll->window() == window && scroll->isVisible() && scroll->widget())
                orderTabs(scroll->widget());
        }
    }

    // An arrow on a button: to the next or the previous of its group.
    static bool moveInGroup(QWidget *widget, int key)
    {
        bool forward = false;
        switch (key) {
        case Qt::Key_Right:
        case Qt::Key_Down:
            forward = true;
            break;
        case Qt::Key_Left:
        case Qt::Key_Up:
            break;
        default:
            return false;
        }
        auto *button = qobject_cast<QAbstractButton *>(widget);
        QWidget *group = button ? button->parentWidget() : nullptr;
        // Exclusive buttons and popups move by arrows in their own way.
        if (!group || button->autoExclusive() || button->group() || button->window()->windowType() == Qt::Popup)
            return false;
        if (widget->isRightToLeft() && (key == Qt::Key_Left || key == Qt::Key_Right))
            forward = !forward;
        QList<QWidget *> members;
        for (QWidget *child : orderedChildren(group)) {
            if (!leftOut(child) && stopsTab(child))
                members.append(child);
        }
        const qsizetype at = members.indexOf(widget);
        const qsizetype to = at + (forward ? 1 : -1);
        if (at >= 0 && to >= 0 && to < members.size())
            members.at(to)->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
};

} // namespace

QList<qsizetype> tabReachOf(qsizetype count, qsizetype at, const std::function<bool(qsizetype)> &item)
{
    QList<qsizetype> reach;
    const auto nearest = [&](qsizetype from, qsizetype step) {
        for (qsizetype i = from; i >= 0 && i < count; i += step) {
            if (item(i)) {
                reach.append(i);
                return;
            }
        }
    };
    if (at >= 0) {
        nearest(at + 1, 1);
        nearest(at - 1, -1);
    } else {
        nearest(0, 1);
        nearest(count - 1, -1);
    }
    return reach;
}

QList<QWidget *> readingOrder(QWidget *root)
{
    QList<QWidget *> out;
    if (root)
        collect(root, out);
    return out;
}

void orderTabs(QWidget *root)
{
    const QList<QWidget *> order = readingOrder(root);
    for (qsizetype i = 1; i < order.size(); ++i) {
        if (order.at(i - 1)->nextInFocusChain() != order.at(i))
            QWidget::setTabOrder(order.at(i - 1), order.at(i));
    }
}

bool holdsFocus(const QWidget *widget)
{
    if (!widget)
        return false;
    const QWidget *focused = widget->window()->focusWidget();
    return focused && (focused == widget || widget->isAncestorOf(focused));
}

QWidget *handOffFocus(QWidget *leaving, const QList<QWidget *> &neighbours)
{
    if (!holdsFocus(leaving))
        return nullptr;
    QWidget *window = leaving->window();
    const QString name = window->focusWidget()->objectName();
    const auto within = [leaving](const QWidget *widget) { return widget == leaving || leaving->isAncestorOf(widget); };
    for (QWidget *neighbour : neighbours) {
        if (!neighbour || within(neighbour) || neighbour->window() != window || !inSight(neighbour)
            || !neighbour->isEnabled())
            continue;
        QList<QWidget *> stops = readingOrder(neighbour);
        if (stopsTab(neighbour))
            stops.prepend(neighbour);
        stops.removeIf(within);
        if (stops.isEmpty())
            continue;
        QWidget *target = stops.constFirst();
        for (QWidget *stop : std::as_const(stops)) {
            if (!name.isEmpty() && stop->objectName() == name) {
                target = stop;
                break;
            }
        }
        giveFocus(target);
        return target;
    }
    return nullptr;
}

void holdFocusForRebuild(QLayout *layout)
{
    QWidget *host = layout->parentWidget();
    QWidget *focused = host ? host->window()->focusWidget() : nullptr;
    if (!focused || !inLayout(layout, focused))
        return;
    const QString name = focused->objectName();
    const qsizetype rank = named(readingOrder(host), name).indexOf(focused);
    // Waiting on the layout's widget, the keyboard is in no widget that goes.
    host->setFocus(Qt::OtherFocusReason);
    QTimer::singleShot(0, host, [host, name, rank, widget = QPointer<QWidget>(focused)]() {
        if (host->window()->focusWidget() != host)
            return;
        // A widget moved into the new ones (not built anew) keeps it.
        if (widget && host->isAncestorOf(widget) && inSight(widget) && widget->isEnabled()) {
            giveFocus(widget);
            return;
        }
        for (QWidget *area : {host, host->parentWidget()}) {
            if (!area || !inSight(area))
                continue;
            const QList<QWidget *> stops = readingOrder(area);
            if (stops.isEmpty())
                continue;
            const QList<QWidget *> same = named(stops, name);
            giveFocus(same.isEmpty() ? stops.constFirst() : same.at(std::clamp<qsizetype>(rank, 0, same.size() - 1)));
            return;
        }
    });
}

void pressOnReturn(QAbstractButton *button)
{
    installKeyboardNavigation();
    button->setProperty(pressedOnReturn, true);
}

std::optional<int> dayAfterKey(int key, int day, int daysInMonth)
{
    int next = day;
    switch (key) {
    case Qt::Key_Left:
        next = day - 1;
        break;
    case Qt::Key_Right:
        next = day + 1;
        break;
    case Qt::Key_Up:
        next = day - 7;
        break;
    case Qt::Key_Down:
        next = day + 7;
        break;
    case Qt::Key_Home:
        next = 1;
        break;
    case Qt::Key_End:
        next = daysInMonth;
        break;
    default:
        return std::nullopt;
    }
    return next >= 1 && next <= daysInMonth ? next : day;
}

bool takeRowKey(const QList<QAbstractButton *> &rows, const QKeyEvent *event)
{
    const auto focused = std::find_if(rows.cbegin(), rows.cend(),
                                      [](const QAbstractButton *row) { return row->window()->focusWidget() == row; });
    const qsizetype at = focused == rows.cend() ? -1 : focused - rows.cbegin();
    switch (event->key()) {
    case Qt::Key_Down:
    case Qt::Key_Up: {
        if (rows.isEmpty())
            return false;
        const qsizetype step = event->key() == Qt::Key_Down ? 1 : -1;
        const qsizetype next = at < 0 ? 0 : (at + step + rows.size()) % rows.size();
        // Keys say the user is at the keyboard: the focus shows.
        rows.at(next)->window()->setAttribute(Qt::WA_KeyboardFocusChange);
        rows.at(next)->setFocus(Qt::TabFocusReason);
        return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (at < 0)
            return false;
        rows.at(at)->click();
        return true;
    default:
        return false;
    }
}

void installKeyboardNavigation()
{
    static QPointer<Navigation> installed;
    if (installed || !qApp)
        return;
    installed = new Navigation(qApp);
    qApp->installEventFilter(installed);
}

} // namespace Lumio::Kit
