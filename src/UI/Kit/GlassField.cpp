/*
 * A QLineEdit painted over its own field: paintEvent draws the rounded fill, a gradient border
 * and, when fieldLook asks for it, an outer ring, then lets QLineEdit draw the text and cursor on
 * a transparent base. Ring room and text margins set where the text sits inside that shape.
 * m_editing and m_userEdit together decide when the cursor goes back to position 0, so text set
 * from outside shows from its start.
 */
#include "UI/Kit/GlassField.h"

#include <utility>

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

#include "Theme/Palette.h"
#include "Theme/SurfaceStyle.h"
#include "UI/Kit/GlassPainter.h"
#include "UI/Kit/KitLook.h"

namespace Lumio::Kit {

GlassField::GlassField(QWidget *parent, double radius) : QLineEdit(parent), m_radius(radius)
{
    setFrame(false);
    setFont(bodyFont());
    setAttribute(Qt::WA_MacShowFocusRect, false);
    // Keeps ringRoom clear on every side so the ring is drawn inside the widget.
    setContentsMargins(ringRoom, ringRoom, ringRoom, ringRoom);
    setTextMargins(12, 9, 12, 9);
    QPalette p;
    // A transparent base stops QLineEdit covering the field drawn beneath it.
    p.setColor(QPalette::Base, Qt::transparent);
    setPalette(p);
    // The user's own changes come as textEdited just before textChanged.
    connect(this, &QLineEdit::textEdited, this, [this]() { m_userEdit = true; });
    connect(this, &QLineEdit::textChanged, this, [this]() {
        // std::exchange clears the flag for the next change; text set from outside while not
        // editing moves the cursor to the start.
        if (!std::exchange(m_userEdit, false) && !m_editing)
            setCursorPosition(0);
    });
}

GlassField::~GlassField() = default;

void GlassField::setFocusedLook(std::optional<bool> focused)
{
    m_focused = focused;
    update();
}

bool GlassField::showsFocusedLook() const
{
    // An explicit flag wins; nullopt follows the real focus.
    return m_focused.value_or(hasFocus());
}

QRectF GlassField::fieldRect() const
{
    return QRectF(rect()).adjusted(ringRoom, ringRoom, -ringRoom, -ringRoom);
}

QSize GlassField::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // Text height plus the 9 px text margins above and below, plus ring room.
    return QSize(220, qCeil(metrics.height()) + 18 + 2 * ringRoom);
}

void GlassField::focusInEvent(QFocusEvent *event)
{
    // Set before the base class handles focus-in, so changes it causes count as editing.
    m_editing = true;
    QLineEdit::focusInEvent(event);
    update();
}

void GlassField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Losing focus to a popup or another window keeps the edit and the cursor where they are.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason) {
        m_editing = false;
        setCursorPosition(0);
    }
    update();
}

QColor GlassField::groundOver(const QColor &under) const
{
    return Theme::seenOver(Theme::cardFill().resolve(isDark(this)), under);
}

void GlassField::paintEvent(QPaintEvent *event)
{
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool dark = isDark(this);
        const bool focused = showsFocusedLook();
        const FieldLook look = fieldLook(dark, focused, isEnabled());
        painter.setOpacity(look.opacity);
        const QRectF field = fieldRect();
        painter.fillPath(roundedPath(field, m_radius), Theme::cardFill().resolve(dark));
        QLinearGradient border(field.topLeft(), field.bottomLeft());
        border.setColorAt(0, look.border[0]);
        border.setColorAt(1, look.border[1]);
        strokeInside(painter, field, m_radius, look.borderWidth, border);
        if (look.ringOpacity > 0) {
            // Radius + 3, grown 3.5 outward: it lies just outside the field.
            const QRectF ring = field.adjusted(-3.5, -3.5, 3.5, 3.5);
            // The ring's radius grows by 3 so it stays concentric with the border.
            strokeInside(painter, ring, m_radius + 3, 3.5, look.ring);
        }
        const QColor text = readableColor(this, Theme::primary().resolve(dark), font());
        const QColor placeholder = readableColor(this, Theme::secondary().resolve(dark), font());
        // The palette is set only when a colour differs, not on every paint.
        if (palette().color(QPalette::Text) != text || palette().color(QPalette::PlaceholderText) != placeholder) {
            // Only these roles are the field's own; the window colour stays
            // inherited.
            QPalette p;
            p.setColor(QPalette::Base, Qt::transparent);
            p.setColor(QPalette::Text, text);
            p.setColor(QPalette::PlaceholderText, placeholder);
            setPalette(p);
        }
    }
    QLineEdit::paintEvent(event);
}

} // namespace Lumio::Kit
