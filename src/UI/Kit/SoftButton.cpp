/*
 * Sizes and paints the kit's capsule button in two looks picked by softButtonLook: a glass
 * capsule, or a filled tint with shadow, highlight and rim. buttonRoom around the capsule keeps
 * space for the shadow, both in sizeHint and in capsuleRect. For a filled look the tint first goes
 * through Theme::fillUnder until the label has the contrast its font needs against the colour
 * really seen at the label's top, which filledGround works out from the same constants paintEvent
 * draws with. groundOver reports that same colour, or the glass ground for an unfilled look.
 */
#include "UI/Kit/SoftButton.h"

#include <algorithm>

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

#include "Theme/Palette.h"
#include "UI/Kit/GlassPainter.h"
#include "UI/Kit/KitIcons.h"
#include "UI/Kit/KitLook.h"

namespace Lumio::Kit {

namespace {

// Room for the filled look's shadow (radius 6, 2 down).
const QMargins buttonRoom(6, 4, 6, 8);

// The filled capsule: the tint at the top, at 0.88 at the foot; a white
// highlight from 0.34 at the top to clear at 0.6 of the height.
constexpr double fillFoot = 0.88;
constexpr double highlightTop = 0.34;
constexpr double highlightEnd = 0.6;

// What the filled capsule shows at height y (0 at its top, 1 at its foot):
// the fill on its way to the foot under the fading highlight.
QColor filledGround(const QColor &tint, const QColor &under, double y)
{
    // The fill's alpha falls linearly from 1 at the top to 0.88 at the foot: at y 0.5 it is 0.94.
    const QColor fill = Theme::seenOver(Theme::withOpacity(tint, 1 - (1 - fillFoot) * y), under);
    // The highlight falls from 0.34 at the top to nothing at 0.6 of the height and stays clear
    // below: at y 0.3 it is 0.17.
    const double highlight = highlightTop * std::max(0.0, 1 - y / highlightEnd);
    return Theme::seenOver(QColor::fromRgbF(1, 1, 1, float(highlight)), fill);
}

} // namespace

QMargins SoftButton::shadowRoom()
{
    return buttonRoom;
}

SoftButton::SoftButton(const QString &title, const std::optional<QString> &icon, QWidget *parent)
    : QAbstractButton(parent), m_icon(icon)
{
    setText(title);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    // As on the desktop: a click leaves the keyboard where it was; Tab
    // reaches the control.
    setFocusPolicy(Qt::TabFocus);
}

SoftButton::~SoftButton() = default;

void SoftButton::setSymbol(const std::optional<QString> &icon)
{
    // The same symbol again asks for no new layout.
    if (icon == m_icon)
        return;
    m_icon = icon;
    updateGeometry();
    update();
}

void SoftButton::setProminent(bool prominent)
{
    m_prominent = prominent;
    update();
}

void SoftButton::setDestructive(bool destructive)
{
    m_destructive = destructive;
    update();
}

void SoftButton::setLarge(bool large)
{
    m_large = large;
    updateGeometry();
    update();
}

QFont SoftButton::labelFont() const
{
    // Large takes the headline font and the wider insets together.
    return m_large ? headlineFont() : Kit::font(13, QFont::Medium);
}

QMargins SoftButton::insets() const
{
    return m_large ? QMargins(26, 13, 26, 13) : QMargins(18, 9, 18, 9);
}

QSize SoftButton::sizeHint() const
{
    const QFontMetricsF metrics(labelFont());
    double width = metrics.horizontalAdvance(text());
    if (m_icon)
        width += metrics.height() + 6;
    const QMargins m = insets();
    return QSize(qCeil(width) + m.left() + m.right() + buttonRoom.left() + buttonRoom.right(),
                 qCeil(metrics.height()) + m.top() + m.bottom() + buttonRoom.top() + buttonRoom.bottom());
}

double SoftButton::labelTop() const
{
    // The label stands in the middle of the capsule; its capitals reach
    // highest, into the highlight.
    const QFontMetricsF metrics(labelFont());
    return (insets().top() + metrics.ascent() - metrics.capHeight())
        / (metrics.height() + insets().top() + insets().bottom());
}

QRectF SoftButton::capsuleRect() const
{
    return QRectF(rect()).marginsRemoved(QMarginsF(buttonRoom));
}

QColor SoftButton::groundOver(const QColor &under) const
{
    const bool dark = isDark(this);
    // The rest state, not pressed, decides the ground a child sees.
    const SoftButtonLook look = softButtonLook(m_prominent, m_destructive, isEnabled(), false, dark);
    if (!look.filled)
        return glassGround(this, {std::nullopt, false, 1}, under);
    // The colour at the capitals' top, where the highlight over the label is strongest.
    return filledGround(filledTint(look, under), under, labelTop());
}

QColor SoftButton::filledTint(const SoftButtonLook &look, const QColor &under) const
{
    // The white label cannot grow lighter: the fill's tone gives way.
    return Theme::fillUnder(*look.tint, look.text, neededContrast(labelFont()),
                            [&under, y = labelTop()](const QColor &tint) { return filledGround(tint, under, y); });
}

void SoftButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = isDark(this);
    // The ring is drawn before the opacity and the scale, so it is neither dimmed nor scaled.
    if (showsFocus(this))
        paintFocusRing(painter, capsuleRect(), capsuleRect().height() / 2, dark);
    const SoftButtonLook look = softButtonLook(m_prominent, m_destructive, isEnabled(), isDown(), dark);
    painter.setOpacity(look.opacity);
    QRectF capsule = capsuleRect();
    // The look's scale acts about the capsule's centre, so the capsule shrinks or grows in place.
    if (look.scale != 1.0) {
        const QPointF c = capsule.center();
        painter.translate(c);
        painter.scale(look.scale, look.scale);
        painter.translate(-c);
    }
    const double radius = capsule.height() / 2;

    const QColor ink = readableColor(this, look.text, labelFont());
    const auto label = [&]() {
        const QFont f = labelFont();
        const QFontMetricsF metrics(f);
        double width = metrics.horizontalAdvance(text()) + (m_icon ? metrics.height() + 6 : 0);
        double x = capsule.center().x() - width / 2;
        if (m_icon) {
            const double side = metrics.height();
            paintIcon(painter, *m_icon, QRectF(x, capsule.center().y() - side / 2, side, side), ink);
            x += side + 6;
        }
        painter.setFont(f);
        painter.setPen(ink);
        painter.drawText(QPointF(x, capsule.center().y() - metrics.height() / 2 + metrics.ascent()), text());
    };

    if (!look.filled) {
        paintGlass(painter, capsule, radius, surfaceLayers(glassMode(), dark, {std::nullopt, false, 1}), label);
        return;
    }
    // The parent's ground is what shows under a filled capsule, so the tint is settled against it.
    const QColor tint = filledTint(look, groundOf(parentWidget()));
    if (look.shadow)
        paintShadow(painter, capsule, radius, *look.shadow);
    QLinearGradient fill(capsule.topLeft(), capsule.bottomLeft());
    fill.setColorAt(0, tint);
    fill.setColorAt(1, Theme::withOpacity(tint, fillFoot));
    painter.fillPath(roundedPath(capsule, radius), fill);
    // The label goes between the fill and the highlight, so the highlight lies over the label as
    // filledGround assumes.
    label();
    // Inset 1.5 px, the highlight stays within the rim.
    const QRectF inner = capsule.adjusted(1.5, 1.5, -1.5, -1.5);
    QLinearGradient highlight(inner.topLeft(), QPointF(inner.left(), inner.top() + inner.height() * highlightEnd));
    highlight.setColorAt(0, QColor::fromRgbF(1, 1, 1, float(highlightTop)));
    highlight.setColorAt(1, QColor::fromRgbF(1, 1, 1, 0));
    painter.fillPath(roundedPath(inner, inner.height() / 2), highlight);
    QLinearGradient rim(capsule.topLeft(), capsule.bottomLeft());
    rim.setColorAt(0, QColor::fromRgbF(1, 1, 1, 0.6f));
    rim.setColorAt(1, QColor::fromRgbF(1, 1, 1, 0.06f));
    strokeInside(painter, capsule, radius, 1, rim);
}

} // namespace Lumio::Kit
