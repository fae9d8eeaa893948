#pragma once

#include <QList>

class QWidget;

namespace Lumio::Kit {

// The keyboard in the kit's windows, set up once for the application:
// - Tab follows the reading order of every page (see readingOrder), however
//   late a part of the page was built: the header before the content.
// - An arrow key on a button moves among the buttons beside it (the
//   focusable children of its parent) and stops at the first and the last;
//   Tab moves on to the next group. Popups and grids keep their own arrows.
void installKeyboardNavigation();

// The widgets under root that Tab stops at, in reading order: children in
// the order of their parent's layouts (rows top to bottom, a row left to
// right), those outside any layout by place, each followed by its own.
// Hidden, disabled and unfocusable widgets are left out.
QList<QWidget *> readingOrder(QWidget *root);

// Chains root's widgets for Tab in reading order, after whatever comes
// before the first of them.
void orderTabs(QWidget *root);

} // namespace Lumio::Kit
