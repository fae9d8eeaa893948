/*
 * A proxy style that takes over only scroll bars: their metrics, geometry, hit testing and
 * painting; every other control goes to the application's style. A bar has just a groove, a handle
 * and the page areas either side of it. Hit testing and painting both take their rects from
 * subControlRect, so a click lands where the handle is drawn. One shared instance lives under
 * qApp, and useKitScrollBars sets it on an area's two bars.
 */
#include "UI/Kit/ScrollBars.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleOptionSlider>

#include "UI/Kit/GlassPainter.h"
#include "UI/Kit/KitLook.h"

namespace Lumio::Kit {

namespace {

// Bar thickness, the least handle length and the gap around the drawn handle, in pixels.
constexpr int barExtent = 10;
constexpr int handleMinimum = 36;
constexpr double handleInset = 2;

// The application's style for everything but the scroll bars it is given to.
class ScrollBarStyle final : public QProxyStyle
{
public:
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        switch (metric) {
        case PM_ScrollBarExtent:
            return barExtent;
        case PM_ScrollBarSliderMin:
            return handleMinimum;
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl part,
                         const QWidget *widget) const override
    {
        const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
        if (control != CC_ScrollBar || !bar)
            return QProxyStyle::subControlRect(control, option, part, widget);
        const QRect area = bar->rect;
        const bool horizontal = bar->orientation == Qt::Horizontal;
        const int length = horizontal ? area.width() : area.height();
        const qint64 range = qint64(bar->maximum) - bar->minimum;
        // The handle shows the visible share: length 400, range 600, page 200 gives 400 × 200 /
        // 800 = 100. With no range it fills the bar. 64-bit arithmetic keeps the product from
        // overflowing.
        int handle = range > 0 ? int(qint64(length) * bar->pageStep / (range + bar->pageStep)) : length;
        // At least 36 but never longer than the bar; taking the smaller of 36 and the length keeps
        // the bounds ordered on a bar shorter than 36.
        handle = std::clamp(handle, std::min(handleMinimum, length), length);
        // The position is mapped over the length left after the handle, so at the maximum the
        // handle ends flush with the bar's end.
        const int start = sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition, length - handle,
                                                  bar->upsideDown);
        const auto along = [&](int from, int size) {
            return horizontal ? QRect(area.x() + from, area.y(), size, area.height())
                              : QRect(area.x(), area.y() + from, area.width(), size);
        };
        switch (part) {
        case SC_ScrollBarGroove:
            return area;
        case SC_ScrollBarSlider:
            return along(start, handle);
        case SC_ScrollBarSubPage:
            return along(0, start);
        case SC_ScrollBarAddPage:
            return along(start + handle, length - start - handle);
        default:
            // Any other part gets an empty rect, so nothing is drawn or hit there.
            return {}; // no step arrows, no first and last buttons
        }
    }

    SubControl hitTestComplexControl(ComplexControl control, const QStyleOptionComplex *option, const QPoint &point,
                                     const QWidget *widget) const override
    {
        if (control != CC_ScrollBar)
            return QProxyStyle::hitTestComplexControl(control, option, point, widget);
        // The three parts do not overlap; a point in none of them hits SC_None.
        for (const SubControl part : {SC_ScrollBarSlider, SC_ScrollBarSubPage, SC_ScrollBarAddPage}) {
            if (subControlRect(control, option, part, widget).contains(point))
                return part;
        }
        return SC_None;
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override
    {
        const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
        if (control != CC_ScrollBar || !bar) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        // Nothing to scroll draws nothing at all, so a bar kept always on is invisible on a short
        // page.
        if (bar->maximum <= bar->minimum)
            return;
        // Without a widget the look is judged from the palette's window colour: below half
        // lightness counts as dark.
        const bool dark = widget ? isDark(widget) : bar->palette.color(QPalette::Window).lightnessF() < 0.5;
        // Stronger while the handle is under the pointer or pressed.
        const bool active = (bar->activeSubControls & SC_ScrollBarSlider)
            && (bar->state & (State_MouseOver | State_Sunken));
        const QRectF handle = QRectF(subControlRect(control, option, SC_ScrollBarSlider, widget))
                                  .adjusted(handleInset, handleInset, -handleInset, -handleInset);
        const double radius = std::min(handle.width(), handle.height()) / 2;
        const QColor ink = dark ? QColor(255, 255, 255) : QColor(0, 0, 0);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // At rest 3:1 against the glass of either look.
        const double opacity = dark ? (active ? 0.55 : 0.38) : (active ? 0.6 : 0.45);
        painter->fillPath(roundedPath(handle, radius),
                          QColor(ink.red(), ink.green(), ink.blue(), qRound(opacity * 255)));
        painter->restore();
    }

    void polish(QWidget *widget) override
    {
        QProxyStyle::polish(widget);
        // The handle grows stronger under the pointer.
        if (qobject_cast<QScrollBar *>(widget))
            widget->setAttribute(Qt::WA_Hover);
    }
    using QProxyStyle::polish;
};

QStyle *scrollBarStyle()
{
    // QPointer turns null if the style is deleted with qApp, and the next call makes a new one.
    static QPointer<QStyle> style;
    if (!style) {
        style = new ScrollBarStyle;
        style->setParent(qApp);
    }
    return style;
}

} // namespace

int scrollBarExtent()
{
    return barExtent;
}

void useKitScrollBars(QAbstractScrollArea *area)
{
    for (QScrollBar *bar : {area->verticalScrollBar(), area->horizontalScrollBar()}) {
        // Both bars, the horizontal one too; set only when different, so an area already styled is
        // left alone.
        if (bar->style() != scrollBarStyle())
            bar->setStyle(scrollBarStyle());
    }
}

} // namespace Lumio::Kit
