#pragma once

#include <functional>
#include <optional>

#include <QList>

class QAbstractButton;
class QKeyEvent;
class QLayout;
class QWidget;

namespace Lumio::Kit {

// The keyboard in the kit's windows, set up once for the application:
// - Tab follows the reading order of every page (see readingOrder), however
//   late a part of the page was built: the header before the content.
// - An arrow key on a button moves among the buttons beside it (the
//   focusable children of its parent) and stops at the first and the last;
//   Tab moves on to the next group. Popups and grids keep their own arrows.
// - Return on a button of a sheet or a small window (a dialog) presses it,
//   as Space does; a sheet may give Return elsewhere to its default button.
// - A Tab stop the keyboard moves to (by Tab from the sidebar, by arrows, or
//   handed the focus as below) scrolls into view once the page is laid out.
void installKeyboardNavigation();

// Return presses button as Space does wherever it stands, as on a dialog's
// buttons: for a control that folds or opens in place, like a day's header.
void pressOnReturn(QAbstractButton *button);

// The day a month's sheet moves its keyboard to when key is pressed on day:
// Left and Right a day, Up and Down a week, Home and End the month's first
// and last; a step past the month's ends stays on day. None for any other
// key.
std::optional<int> dayAfterKey(int key, int day, int daysInMonth);

// The keys of the rows of a popup list, as a menu has them: Down and Up move
// the focus to the next or the previous row, round the ends (from elsewhere
// in the popup, to the first row), and Return, Enter or Space press the
// focused row. Whether the key was one of these and taken.
bool takeRowKey(const QList<QAbstractButton *> &rows, const QKeyEvent *event);

// A part of a page that builds its widgets only as they come near the view
// (a long list of cards). Before Tab or Shift+Tab moves the keyboard, the
// kit asks each one shown in the window to build, in view or not, what one
// step reaches from where the keyboard is: from inside, the items on either
// side of the one holding it; from outside, the first and the last item (a
// Shift+Tab from below comes in at the last). Both keys then pass through
// the same widgets, one the reverse of the other.
class TabReach
{
public:
    virtual ~TabReach() = default;
    virtual void buildTabReach() = 0;
};

// For a TabReach of count rows, those for which item holds built lazily
// (cards) and the others always there (headers): the items one Tab or
// Shift+Tab reaches from the row at, the nearest on either side; from
// outside the rows (at < 0), the first and the last.
QList<qsizetype> tabReachOf(qsizetype count, qsizetype at, const std::function<bool(qsizetype)> &item);

// The widgets under root that Tab stops at, in reading order: children in
// the order of their parent's layouts (rows top to bottom, a row left to
// right), those outside any layout by place, each followed by its own.
// Hidden, disabled and unfocusable widgets are left out.
QList<QWidget *> readingOrder(QWidget *root);

// Chains root's widgets for Tab in reading order, after whatever comes
// before the first of them.
void orderTabs(QWidget *root);

// Where the keyboard goes when the user's own action takes away the part of
// a page that holds it: an item removed from a list, put aside, folded away
// or moved out of sight, a control hidden or rebuilt once it has done its
// work. Left to Qt, a hidden focus widget passes the focus to the next
// widget of the window's Tab chain, wherever that is (the sidebar, a card
// about to go), and a deleted one leaves none.
//
// Whether widget or one of its children has its window's focus. While
// another window of the program has the keyboard (a question sheet, a
// popup), the widget the window gives it back to counts.
bool holdsFocus(const QWidget *widget);

// When leaving holds the focus, gives it to the first of neighbours that
// stays in sight (the next item, then the previous one, then the list's
// header): to its Tab stop named like the focused widget (the same button
// of the next card), else to its first Tab stop in reading order. Neighbours
// that are hidden, disabled, in another window or inside leaving are passed
// over, and so are Tab stops inside leaving. Call it before leaving goes;
// the page scrolls the new focus into view once laid out. Returns the widget
// given the focus, or none.
QWidget *handOffFocus(QWidget *leaving, const QList<QWidget *> &neighbours);

// Before the widgets of layout are taken away to build new ones in their
// place (clearLayout does it): the keyboard in one of them waits on the
// layout's widget, and once the new ones are built (on the next turn of the
// event loop) goes back to the focused widget when it was moved among them,
// else to the one that stands where it stood (the Tab stop of the same name
// and rank, else the last of that name, so the next row of a list, else the
// previous one), else to the first Tab stop there, else, with nothing left
// there or the widget hidden, to the first Tab stop of the widget around it.
void holdFocusForRebuild(QLayout *layout);

} // namespace Lumio::Kit
