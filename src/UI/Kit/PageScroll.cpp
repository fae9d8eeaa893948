#include "UI/Kit/PageScroll.h"

namespace Lumio::Kit {

PageScroll::PageScroll(QWidget *content, QWidget *parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Tab goes from control to control; a click on the page gives it the
    // keys that scroll it.
    setFocusPolicy(Qt::ClickFocus);
    // The page's background shows through.
    viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    setWidget(content);
}

PageScroll::~PageScroll() = default;

} // namespace Lumio::Kit
