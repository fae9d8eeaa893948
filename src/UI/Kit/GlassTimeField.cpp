/*
 * Draws a time-of-day editor as a glass capsule with a clock symbol at its left, keeping
 * QTimeEdit's own line edit for typing. placeEditor lays that editor over the part of the capsule
 * right of the symbol, and colourText sets its palette. Both run in the constructor and run again
 * when resize, style, font, palette or enabled changes reach the event handlers. The capsule is
 * inset by focusRoom on every side to leave room for the focus ring, which focus changes repaint.
 * sizeHint, placeEditor and paintEvent share the same spacing constants, so the measured width and
 * the drawn layout agree.
 */
#include "UI/Kit/GlassTimeField.h"

#include <algorithm>

#include <QEvent>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPainter>
#include <QtMath>

#include "Theme/Palette.h"
#include "Theme/SurfaceStyle.h"
#include "UI/Kit/GlassPainter.h"
#include "UI/Kit/KitIcons.h"
#include "UI/Kit/KitLook.h"
#include "Utils/Formatters.h"

namespace Lumio::Kit {

namespace {

// Inside the capsule: the symbol 14 from its left edge, the time 6 after
// it, 14 free at the right.
constexpr double leading = 14;
constexpr double symbolSide = 16;
constexpr double symbolGap = 6;
constexpr double trailing = 14;

} // namespace

GlassTimeField::GlassTimeField(QWidget *parent) : QTimeEdit(parent)
{
    setLocale(Formatters::indonesianLocale());
    setDisplayFormat(QStringLiteral("HH.mm"));
    // Stepping past 23.59 goes round to 00.00 instead of stopping.
    setWrapping(true);
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    // No frame or arrow buttons: paintEvent draws the whole capsule itself.
    setFrame(false);
    setFont(bodyFont(QFont::DemiBold));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
    lineEdit()->setFrame(false);
    lineEdit()->setAutoFillBackground(false);
    // Lets the glass painted by the field show through the editor.
    lineEdit()->setAttribute(Qt::WA_TranslucentBackground);
    colourText();
    placeEditor();
}

GlassTimeField::~GlassTimeField() = default;

QSize GlassTimeField::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // The widest time keeps the control still while the user types; the
    // editor's cursor needs a little more.
    const double text = metrics.horizontalAdvance(QStringLiteral("00.00")) + 6;
    const double width = leading + symbolSide + symbolGap + text + trailing;
    // Width is 14 + 16 + 6 + text + 14, so 50 plus the text. Height is the font's line plus 16 of
    // padding. Both then gain focusRoom on each side.
    return QSize(qCeil(width) + 2 * focusRoom, qCeil(metrics.height()) + 16 + 2 * focusRoom);
}

QRectF GlassTimeField::capsuleRect() const
{
    return QRectF(rect()).adjusted(focusRoom, focusRoom, -focusRoom, -focusRoom);
}

QColor GlassTimeField::textColor() const
{
    const bool dark = isDark(this);
    return isEnabled() ? Theme::primary().resolve(dark) : Theme::secondary().resolve(dark);
}

void GlassTimeField::placeEditor()
{
    const QRectF r = capsuleRect();
    // The editor starts 14 + 16 + 6 = 36 right of the capsule's left. Clamping at zero keeps its
    // width non-negative when the widget is narrower than the fixed parts.
    const double left = r.left() + leading + symbolSide + symbolGap;
    lineEdit()->setGeometry(QRectF(left, r.top() + 2, std::max(0.0, r.right() - trailing - left), r.height() - 4)
                                .toAlignedRect());
}

void GlassTimeField::colourText()
{
    // The editor writes the time; its colours follow the look and the
    // enabled state, since the platform's disabled grey hardly reads on
    // dark glass.
    const bool dark = isDark(this);
    QPalette palette = lineEdit()->palette();
    const QColor text = readableColor(this, Theme::primary().resolve(dark), font());
    // Active and Inactive get the same colours, so losing the window's focus does not change the
    // time's look.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::Highlight, Theme::withOpacity(Theme::accent(), dark ? 0.55 : 0.3));
        palette.setColor(group, QPalette::HighlightedText, Theme::primary().resolve(dark));
    }
    palette.setColor(QPalette::Disabled, QPalette::Text,
                     settledOn(groundOf(this), Theme::secondary().resolve(dark), font(), false));
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, Qt::transparent);
    lineEdit()->setPalette(palette);
}

void GlassTimeField::resizeEvent(QResizeEvent *event)
{
    QTimeEdit::resizeEvent(event);
    // Runs after the base handler, so this geometry is the one that stays.
    placeEditor();
}

void GlassTimeField::changeEvent(QEvent *event)
{
    QTimeEdit::changeEvent(event);
    switch (event->type()) {
    case QEvent::StyleChange:
    case QEvent::FontChange:
        placeEditor();
        break;
    case QEvent::PaletteChange:
    case QEvent::EnabledChange:
        // colourText reads the current look and enabled state, so either change needs fresh
        // colours.
        colourText();
        update();
        break;
    default:
        break;
    }
}

void GlassTimeField::focusInEvent(QFocusEvent *event)
{
    QTimeEdit::focusInEvent(event);
    update(); // the ring
}

void GlassTimeField::focusOutEvent(QFocusEvent *event)
{
    QTimeEdit::focusOutEvent(event);
    update();
}

QColor GlassTimeField::groundOver(const QColor &under) const
{
    // Uses the same surface parameters as paintEvent, so the ground reported here matches the
    // painted glass.
    return glassGround(this, {std::nullopt, isEnabled(), 1}, under);
}

void GlassTimeField::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = isDark(this);
    const QRectF r = focusedCapsule(painter, this, dark);
    // Raised while it can be changed; flat while disabled.
    paintGlass(painter, r, r.height() / 2, surfaceLayers(glassMode(), dark, {std::nullopt, isEnabled(), 1}), [&]() {
        const QColor symbol = isEnabled() ? Theme::primary().resolve(dark) : Theme::secondary().resolve(dark);
        paintIcon(painter, QStringLiteral("clock"),
                  QRectF(r.left() + leading, r.center().y() - symbolSide / 2, symbolSide, symbolSide), symbol);
    });
}

} // namespace Lumio::Kit
