/*
 * Sizes and paints a tinted capsule label. sizeHint and textRect measure the text and the optional
 * icon with the same font and the same 6 px gap, so the painted content fits the size the layout
 * was asked for, and is centred in any larger one. setText asks for a new layout; setTint only
 * repaints. groundOver gives the colour the capsule's fill shows over a ground behind it.
 */
#include "UI/Kit/Pill.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

#include "Theme/Palette.h"
#include "UI/Kit/GlassPainter.h"
#include "UI/Kit/KitIcons.h"
#include "UI/Kit/KitLook.h"

namespace Lumio::Kit {

Pill::Pill(const QString &text, const std::optional<QString> &icon, const QColor &tint, bool large, QWidget *parent)
    : QWidget(parent), m_text(text), m_icon(icon), m_tint(tint), m_large(large)
{
    // Fixed in both directions: the pill never gets less than its hint, so its text is never cut.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

Pill::~Pill() = default;

void Pill::setText(const QString &text)
{
    m_text = text;
    // The text's width changes the hint, so the layout must ask again; a tint change only
    // repaints.
    updateGeometry();
    update();
}

void Pill::setTint(const QColor &tint)
{
    m_tint = tint;
    update();
}

QFont Pill::pillFont() const
{
    return m_large ? Kit::font(17, QFont::DemiBold) : calloutFont(QFont::DemiBold);
}

QMargins Pill::insets() const
{
    return m_large ? QMargins(16, 9, 16, 9) : QMargins(12, 6, 12, 6);
}

QSize Pill::sizeHint() const
{
    const QFontMetricsF metrics(pillFont());
    // The icon takes a square of the line height plus a 6 px gap. Example: advance 40, line height
    // 16, with an icon, small insets: 40 + 22 = 62, then 62 + 24 = 86 wide and 16 + 12 = 28 high.
    double width = metrics.horizontalAdvance(m_text);
    if (hasIcon())
        width += metrics.height() + 6;
    const QMargins m = insets();
    return QSize(qCeil(width) + m.left() + m.right(), qCeil(metrics.height()) + m.top() + m.bottom());
}

QColor Pill::groundOver(const QColor &under) const
{
    // The same 0.14 of the tint that paintEvent fills with, so the reported ground matches what is
    // drawn.
    return Theme::seenOver(Theme::withOpacity(m_tint, 0.14), under);
}

void Pill::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    // Half the height as radius gives fully round ends.
    const double radius = r.height() / 2;
    painter.fillPath(roundedPath(r, radius), Theme::withOpacity(m_tint, 0.14));
    QLinearGradient rim(r.topLeft(), r.bottomLeft());
    rim.setColorAt(0, Theme::withOpacity(m_tint, 0.45));
    rim.setColorAt(1, Theme::withOpacity(m_tint, 0.12));
    strokeInside(painter, r, radius, 0.8, rim);

    // The tint's text colour for the current look, passed through readableColor with the pill's
    // own font.
    const QColor text = readableColor(this, Theme::pillText(m_tint, isDark(this)), pillFont());
    const QFontMetricsF metrics(pillFont());
    const QRectF textArea = textRect();
    if (hasIcon()) {
        const double side = metrics.height();
        // The icon stands left of the text with a 6 px gap, a square of the line height sharing
        // the text's top.
        paintIcon(painter, *m_icon, QRectF(textArea.left() - side - 6, textArea.top(), side, side), text);
    }
    painter.setFont(pillFont());
    painter.setPen(text);
    painter.drawText(QPointF(textArea.left(), textArea.top() + metrics.ascent()), m_text);
}

QRectF Pill::textRect() const
{
    // Icon and text together stand in the middle of the capsule, whatever
    // width the layout gave it.
    const QFontMetricsF metrics(pillFont());
    const double textWidth = metrics.horizontalAdvance(m_text);
    const double iconWidth = hasIcon() ? metrics.height() + 6 : 0;
    // Example: width 100, text 50, icon 16 + 6 = 22: left = (100 − 50 − 22) / 2 + 22 = 36, and the
    // icon starts at 36 − 16 − 6 = 14.
    const double left = (width() - textWidth - iconWidth) / 2 + iconWidth;
    return QRectF(left, (height() - metrics.height()) / 2, textWidth, metrics.height());
}

} // namespace Lumio::Kit
