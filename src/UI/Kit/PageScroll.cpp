#include "UI/Kit/PageScroll.h"

#include "UI/Kit/KeyboardNavigation.h"
#include "UI/Kit/ScrollBars.h"

namespace Lumio::Kit {

PageScroll::PageScroll(QWidget *content, QWidget *parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The thin bar keeps its place on a page too short to scroll (it draws
    // nothing there): every page's column stays where the others' is.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab goes from control to control; a click on the page gives it the
    // keys that scroll it.
    setFocusPolicy(Qt::ClickFocus);
    setWidget(content);
    // The window's background shows through on every page (setWidget
    // turns the content's own fill on).
    viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    installKeyboardNavigation();
    useKitScrollBars(this);
}

PageScroll::~PageScroll() = default;

} // namespace Lumio::Kit
