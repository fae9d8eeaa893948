/*
 * Draws "Tgl N · weekday" with a chevron on a glass capsule, and toggles a popup holding a
 * GlassDayCalendar for m_date's month with its day chosen. A pick only emits picked(day) and
 * closes the popup; m_date stays as it is until the caller uses setDate. The weekday part is cut
 * with an ellipsis to the room left at the present width, so sizeHint, minimumSizeHint,
 * shownWeekday and paintEvent all share one horizontal layout.
 */
#include "UI/Kit/GlassDayPicker.h"

#include <QFontMetricsF>
#include <QPainter>

#include "Theme/Palette.h"
#include "UI/Kit/GlassDayCalendar.h"
#include "UI/Kit/GlassPainter.h"
#include "UI/Kit/KitIcons.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/KitPopup.h"
#include "Utils/Formatters.h"

namespace Lumio::Kit {

GlassDayPicker::GlassDayPicker(const QDate &date, bool expands, QWidget *parent)
    : QAbstractButton(parent), m_date(date), m_expands(expands)
{
    // Grows in width only when asked to; the height always stays fixed.
    setSizePolicy(expands ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    // As on the desktop: a click leaves the keyboard where it was; Tab
    // reaches the control.
    setFocusPolicy(Qt::TabFocus);
    setToolTip(tr("Pilih tanggal aktivitas di kalender"));
    connect(this, &QAbstractButton::clicked, this, &GlassDayPicker::toggleOpen);
}

GlassDayPicker::~GlassDayPicker() = default;

void GlassDayPicker::setDate(const QDate &date)
{
    // Unlike the date field, an equal date still relayouts and repaints.
    m_date = date;
    updateGeometry();
    update();
}

GlassDayCalendar *GlassDayPicker::calendar() const
{
    return m_calendar.data();
}

QString GlassDayPicker::label() const
{
    return tr("Tgl %1").arg(m_date.day());
}

QSize GlassDayPicker::sizeHint() const
{
    const QFontMetricsF metrics(bodyFont(QFont::DemiBold));
    // The same layout as paintEvent: pad, icon, gap, label, gap, the full weekday, gap, chevron,
    // pad.
    const double width = 14 + 16 + 8 + metrics.horizontalAdvance(label()) + 8
                         + metrics.horizontalAdvance(QStringLiteral("· ") + Formatters::weekdayName(m_date)) + 8 + 10
                         + 14;
    return QSize(qCeil(width) + 2 * focusRoom, qCeil(metrics.height()) + 16 + 2 * focusRoom);
}

QSize GlassDayPicker::minimumSizeHint() const
{
    // The weekday is one line that may be cut; "Tgl N" always shows whole.
    const QFontMetricsF metrics(bodyFont(QFont::DemiBold));
    // Keeps room for "· …", so the label itself is never cut.
    const double width = 14 + 16 + 8 + metrics.horizontalAdvance(label()) + 8 + metrics.horizontalAdvance(QStringLiteral("\u00b7 \u2026"))
                         + 8 + 10 + 14;
    return QSize(qCeil(width) + 2 * focusRoom, sizeHint().height());
}

QString GlassDayPicker::shownWeekday() const
{
    const QFontMetricsF metrics(bodyFont(QFont::DemiBold));
    // The room between "Tgl N" and the chevron, as paintEvent lays them out.
    const double capsule = width() - 2 * focusRoom;
    // Takes away the pads, icon, label, gaps, chevron, and 4 px more; elidedText gives back as
    // much of the weekday as fits in that room.
    const double room = capsule - 14 - 16 - 8 - metrics.horizontalAdvance(label()) - 8 - 14 - 10 - 4;
    return metrics.elidedText(QStringLiteral("· ") + Formatters::weekdayName(m_date), Qt::ElideRight, room);
}

void GlassDayPicker::toggleOpen()
{
    // A click while it is open closes it.
    if (m_popup) {
        m_popup->close();
        return;
    }
    KitPopup *popup = KitPopup::forControl(this);
    auto *calendar = new GlassDayCalendar(m_date, m_date.day(), popup);
    popup->setContent(calendar);
    connect(calendar, &GlassDayCalendar::picked, this, [this](int day) {
        // Emitted before the close, so receivers still find isOpen() true.
        Q_EMIT picked(day);
        if (m_popup)
            m_popup->close();
    });
    m_popup = popup;
    m_calendar = calendar;
    popup->openBelow(this);
    update();
}

QColor GlassDayPicker::groundOver(const QColor &under) const
{
    // Uses the same layer options as paintEvent, so the reported ground matches the drawn glass.
    return glassGround(this, {std::nullopt, false, 1}, under);
}

void GlassDayPicker::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = isDark(this);
    // The capsule leaves room around it for the focus ring.
    const QRectF r = focusedCapsule(painter, this, dark);
    paintGlass(painter, r, r.height() / 2, surfaceLayers(glassMode(), dark, {std::nullopt, false, 1}), [&]() {
        const QFont f = bodyFont(QFont::DemiBold);
        const QColor primary = readableColor(this, Theme::primary().resolve(dark), f);
        const QColor secondary = readableColor(this, Theme::secondary().resolve(dark), f);
        const QFontMetricsF metrics(f);
        const double baseline = r.center().y() - metrics.height() / 2 + metrics.ascent();
        double x = r.left() + 14;
        paintIcon(painter, QStringLiteral("calendar"), QRectF(x, r.center().y() - 8, 16, 16), primary);
        x += 16 + 8;
        painter.setFont(f);
        painter.setPen(primary);
        painter.drawText(QPointF(x, baseline), label());
        // The weekday starts 8 px past the label's end.
        x += metrics.horizontalAdvance(label()) + 8;
        // The left edge of the 10 px chevron, 14 px in from the right.
        const double chevronX = r.right() - 14 - 10;
        painter.setPen(secondary);
        // Already cut to fit, so it ends before the chevron.
        painter.drawText(QPointF(x, baseline), shownWeekday());
        painter.save();
        painter.translate(chevronX + 5, r.center().y());
        if (m_popup)
            painter.rotate(180);
        paintIcon(painter, QStringLiteral("chevron.down"), QRectF(-5, -5, 10, 10), secondary);
        painter.restore();
    });
}

} // namespace Lumio::Kit
