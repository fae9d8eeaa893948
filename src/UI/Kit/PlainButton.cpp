/*
 * Measures and paints a borderless button. contentSize adds the symbol, the gap and the title's
 * advance plus a small padding; sizeHint adds focusRoom on every side so the focus ring has space;
 * contentRect centres that content in whatever size the widget was given. paintEvent draws a hover
 * or press wash and the focus ring around contentRect, then the symbol and the title from its
 * left, padX in. Enter and leave events keep m_hover current.
 */
#include "UI/Kit/PlainButton.h"

#include <QFontMetricsF>
#include <QPainter>

#include "UI/Kit/GlassPainter.h"
#include "UI/Kit/KitIcons.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/SurfaceGround.h"

namespace Lumio::Kit {

namespace {

// Padding of the content inside its wash; the gap between symbol and title counts only when there
// is a title.
constexpr double padX = 6;
constexpr double padY = 3;
constexpr double iconGap = 6;

} // namespace

PlainButton::PlainButton(const QString &title, const std::optional<QString> &icon, const QFont &font,
                         AdaptiveColor color, QWidget *parent)
    : QAbstractButton(parent), m_icon(icon), m_color(std::move(color))
{
    setText(title);
    setFont(font);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    // As on the desktop: a click leaves the keyboard where it was; Tab
    // reaches the control.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

PlainButton::~PlainButton() = default;

void PlainButton::setColor(const AdaptiveColor &color)
{
    m_color = color;
    update();
}

void PlainButton::setIconSize(double side)
{
    m_iconSide = side;
    updateGeometry();
    update();
}

double PlainButton::iconSide() const
{
    // Without setIconSize the symbol is as tall as one line of the font.
    return m_iconSide.value_or(QFontMetricsF(font()).height());
}

QSizeF PlainButton::contentSize() const
{
    const QFontMetricsF metrics(font());
    // An empty title adds neither width nor gap, so a symbol-only button is just the symbol and
    // its padding.
    double width = text().isEmpty() ? 0 : metrics.horizontalAdvance(text());
    if (m_icon)
        width += iconSide() + (text().isEmpty() ? 0 : iconGap);
    return {width + 2 * padX, std::max(metrics.height(), m_icon ? iconSide() : 0.0) + 2 * padY};
}

QSize PlainButton::sizeHint() const
{
    const QSizeF content = contentSize();
    // Continuing the example, the hint is 84 + 2 × focusRoom by 22 + 2 × focusRoom.
    return {qCeil(content.width()) + 2 * focusRoom, qCeil(content.height()) + 2 * focusRoom};
}

QRectF PlainButton::contentRect() const
{
    const QSizeF content = contentSize();
    // Centring keeps the content in the middle when the layout gives more than the hint.
    return {(width() - content.width()) / 2, (height() - content.height()) / 2, content.width(), content.height()};
}

double PlainButton::textLeft() const
{
    return contentRect().left() + padX;
}

int PlainButton::textInset()
{
    // For a button at its hint, content starts focusRoom in and the symbol or title padX after
    // that, as textLeft gives.
    return focusRoom + int(padX);
}

void PlainButton::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    m_hover = true;
    update();
}

void PlainButton::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    m_hover = false;
    update();
}

void PlainButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = isDark(this);
    const QRectF area = contentRect();
    // The wash only on an enabled button: 0.07 of the primary colour under the pointer, 0.12 while
    // pressed.
    if ((m_hover || isDown()) && isEnabled())
        painter.fillPath(roundedPath(area, 6), Theme::withOpacity(Theme::primary().resolve(dark), isDown() ? 0.12 : 0.07));
    if (showsFocus(this))
        paintFocusRing(painter, area, 6, dark);
    // The dimming applies only to the symbol and the title; the wash and the ring are drawn above
    // at full opacity.
    painter.setOpacity(isEnabled() ? 1.0 : 0.45);
    const QColor color = readableColor(this, m_color.resolve(dark), font());
    const QFontMetricsF metrics(font());
    double x = area.left() + padX;
    if (m_icon) {
        const double side = iconSide();
        paintIcon(painter, *m_icon, QRectF(x, area.center().y() - side / 2, side, side), color);
        x += side + iconGap;
    }
    if (!text().isEmpty()) {
        painter.setFont(font());
        painter.setPen(color);
        // The line box is centred on the content's middle; the baseline sits one ascent below its
        // top.
        painter.drawText(QPointF(x, area.center().y() - metrics.height() / 2 + metrics.ascent()), text());
    }
}

} // namespace Lumio::Kit
