/*
 * An on/off toggle built on a checkable QAbstractButton. A Transition moves the knob position
 * m_position (0 off, 1 on) whenever the button is toggled. A change of enabled state sets the
 * position at once, without the slide. paintEvent derives both the knob's place and the track
 * colour from that position. The mouse handlers add a pressed look and swallow the release when
 * the pointer moved past the drag distance, and hitButton limits clicks to the track. An
 * accessibility interface installed once reports the switch as a check box, and its action flips
 * it through toggleWithoutAnimation, which sets m_instant so the toggled slot skips the slide.
 */
#include "UI/Kit/GlassSwitch.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include "Theme/Palette.h"
#include "Theme/SurfaceStyle.h"
#include "UI/Kit/GlassPainter.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/SurfaceGround.h"
#include "UI/Kit/Transition.h"

namespace Lumio::Kit {

namespace {

// Space between the label text and the track, counted in sizeHint.
constexpr int labelGap = 10;

// One element labelled "Sakelar" with the value "Aktif" or "Mati"; its press
// action flips the switch at once.
class GlassSwitchAccessible : public QAccessibleWidget
{
public:
    explicit GlassSwitchAccessible(QWidget *widget) : QAccessibleWidget(widget, QAccessible::CheckBox) {}

    // The cast holds because the factory creates this interface only for objects whose class name
    // is GlassSwitch.
    GlassSwitch *control() const { return static_cast<GlassSwitch *>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            return QCoreApplication::translate("Lumio::Kit::GlassSwitch", "Sakelar");
        case QAccessible::Value:
            return control()->isChecked() ? QCoreApplication::translate("Lumio::Kit::GlassSwitch", "Aktif")
                                          : QCoreApplication::translate("Lumio::Kit::GlassSwitch", "Mati");
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = control()->isChecked();
        return s;
    }

    // No children are reported, so the whole switch is a single accessible element.
    int childCount() const override { return 0; }

    QStringList actionNames() const override
    {
        return {pressAction(), toggleAction()};
    }

    void doAction(const QString &name) override
    {
        // Both action names flip the switch, and a disabled switch ignores them.
        if ((name == pressAction() || name == toggleAction()) && control()->isEnabled())
            control()->toggleWithoutAnimation();
    }
};

QAccessibleInterface *switchAccessibleFactory(const QString &className, QObject *object)
{
    // Any other class gets nullptr, which leaves it to other factories or the default interface.
    if (className == u"Lumio::Kit::GlassSwitch" && object && object->isWidgetType())
        return new GlassSwitchAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

GlassSwitch::GlassSwitch(const QString &label, QWidget *parent, double width, double height)
    : QAbstractButton(parent), m_width(width), m_height(height)
{
    // The static is initialised once per process, so the factory is installed once however many
    // switches are built. The comma expression only gives the static a value.
    static const bool installed = (QAccessible::installFactory(switchAccessibleFactory), true);
    Q_UNUSED(installed)
    setText(label);
    setCheckable(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus);
    // A spring of response 0.28 s with a slight overshoot.
    m_slide = new Transition(280, QEasingCurve(QEasingCurve::OutBack), [this](double position) {
        m_position = position;
        update();
    }, this);
    // The knob heads for 1 only if the switch is checked and enabled. While m_instant is set it
    // jumps there without the slide. The connection is direct, so the slot runs inside setChecked.
    connect(this, &QAbstractButton::toggled, this, [this](bool on) { slideTo(on && isEnabled(), !m_instant); });
}

GlassSwitch::~GlassSwitch() = default;

QSize GlassSwitch::sizeHint() const
{
    double width = m_width;
    if (!text().isEmpty())
        width += QFontMetricsF(bodyFont()).horizontalAdvance(text()) + labelGap;
    // Room beyond the track for the focus ring.
    return QSize(qCeil(width) + 1 + focusRoom, qCeil(qMax(m_height + 2 * focusRoom, QFontMetricsF(bodyFont()).height())));
}

QRectF GlassSwitch::trackRect() const
{
    // The track sits at the right edge, inset by focusRoom and centred vertically. The label uses
    // the space to its left.
    return QRectF(width() - focusRoom - m_width, (height() - m_height) / 2.0, m_width, m_height);
}

QRectF GlassSwitch::knobRect() const
{
    const SwitchGeometry g = switchGeometry(m_width, m_height);
    const QRectF track = trackRect();
    // The knob is inset 2 px from the track's corner and moved by travel times position. Unlike
    // the colour mix in paintEvent, the position is not clamped here.
    return QRectF(track.left() + 2 + g.travel * m_position, track.top() + 2, g.knob.width(), g.knob.height());
}

void GlassSwitch::toggleWithoutAnimation()
{
    // m_instant only has to last for the synchronous toggled emission inside setChecked.
    m_instant = true;
    setChecked(!isChecked());
    m_instant = false;
}

void GlassSwitch::slideTo(bool on, bool animated)
{
    // A hidden switch jumps straight to its target.
    m_slide->setTarget(on ? 1.0 : 0.0, animated && isVisible());
}

void GlassSwitch::changeEvent(QEvent *event)
{
    QAbstractButton::changeEvent(event);
    // A disabled switch stands off, whatever it holds: on while it cannot
    // act would read as a setting in force. Enabled again, it shows its value.
    if (event->type() == QEvent::EnabledChange)
        slideTo(isChecked() && isEnabled(), false);
}

bool GlassSwitch::hitButton(const QPoint &pos) const
{
    // Only the track capsule counts as the button, so a click on the label or in the focus margin
    // does not toggle.
    return roundedPath(trackRect(), m_height / 2).contains(QPointF(pos));
}

void GlassSwitch::mousePressEvent(QMouseEvent *event)
{
    QAbstractButton::mousePressEvent(event);
    // The pressed look starts only for a left press that lands on the track.
    if (event->button() == Qt::LeftButton && hitButton(event->position().toPoint())) {
        m_pressed = true;
        m_dragged = false;
        m_pressAt = event->position().toPoint();
        update();
    }
}

void GlassSwitch::mouseMoveEvent(QMouseEvent *event)
{
    // Distance is measured Manhattan-style from the press point. Once set, the flag stays until
    // release, even if the pointer comes back.
    if (m_pressed && (event->position().toPoint() - m_pressAt).manhattanLength() >= QApplication::startDragDistance())
        m_dragged = true;
    QAbstractButton::mouseMoveEvent(event);
}

void GlassSwitch::mouseReleaseEvent(QMouseEvent *event)
{
    // The flag is copied first because press state is cleared on every release.
    const bool dragged = m_dragged;
    m_pressed = false;
    m_dragged = false;
    update();
    if (dragged && event->button() == Qt::LeftButton) {
        // The drag only showed the pressed knob; it never flips the switch.
        setDown(false);
        event->accept();
        return;
    }
    QAbstractButton::mouseReleaseEvent(event);
}

void GlassSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = isDark(this);
    if (!isEnabled())
        painter.setOpacity(0.45);
    if (!text().isEmpty()) {
        painter.setFont(bodyFont());
        painter.setPen(readableColor(this, Theme::primary().resolve(dark), bodyFont()));
        const QFontMetricsF metrics(bodyFont());
        painter.drawText(QPointF(0, (height() - metrics.height()) / 2 + metrics.ascent()), text());
    }
    const QRectF track = trackRect();
    // The track's colour follows the knob across.
    const QColor off = switchTrack(false, dark);
    const QColor on = switchTrack(true, dark);
    // Each RGBA channel is mixed linearly, and clamping keeps a spring overshoot from going past
    // either end colour. At t = 0.5 every channel sits halfway between the off and on colours.
    const double t = std::clamp(m_position, 0.0, 1.0);
    const QColor mixed = QColor::fromRgbF(float(off.redF() + (on.redF() - off.redF()) * t),
                                          float(off.greenF() + (on.greenF() - off.greenF()) * t),
                                          float(off.blueF() + (on.blueF() - off.blueF()) * t),
                                          float(off.alphaF() + (on.alphaF() - off.alphaF()) * t));
    painter.fillPath(roundedPath(track, track.height() / 2), mixed);
    if (showsFocus(this))
        paintFocusRing(painter, track, track.height() / 2, dark);

    QRectF knob = knobRect();
    if (m_pressed) {
        const QPointF c = knob.center();
        // The pressed knob grows 18 % about its own centre, so a 20 px knob becomes 23.6 px high.
        knob = QRectF(0, 0, knob.width() * 1.18, knob.height() * 1.18);
        knob.moveCenter(c);
    }
    const double radius = knob.height() / 2;
    // The shadow is painted before the fill, so the knob covers its inner part.
    paintShadow(painter, knob, radius, ShadowSpec{QColor::fromRgbF(0, 0, 0, 0.18f), 1.5, QPointF(0, 0.5)});
    if (m_pressed) {
        // The pressed knob is translucent white with a nearly opaque 1 px rim inside its edge.
        painter.fillPath(roundedPath(knob, radius), QColor::fromRgbF(1, 1, 1, dark ? 0.35f : 0.6f));
        strokeInside(painter, knob, radius, 1, QColor::fromRgbF(1, 1, 1, 0.9f));
    } else {
        painter.fillPath(roundedPath(knob, radius), Qt::white);
    }
}

} // namespace Lumio::Kit
