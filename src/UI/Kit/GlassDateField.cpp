/*
 * Shows a date in Indonesian long form on a glass capsule and toggles a KitPopup below it on each
 * click. While the popup exists it holds a GlassDayCalendar for m_month, which showMonth rebuilds
 * with previous and next arrows each time the shown month changes. Picking a day closes the popup;
 * only a different, valid date is stored and reported through dateChanged. A non-null m_popup is
 * what marks the popover as open, for the click toggle, shownMonth and the chevron's rotation.
 */
#include "UI/Kit/GlassDateField.h"

#include <QFontMetricsF>
#include <QPainter>

#include "Theme/Palette.h"
#include "UI/Kit/GlassDayCalendar.h"
#include "UI/Kit/GlassPainter.h"
#include "UI/Kit/KitIcons.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/KitPopup.h"
#include "UI/Kit/PlainButton.h"
#include "Utils/Formatters.h"

namespace Lumio::Kit {

GlassDateField::GlassDateField(const QDate &date, QWidget *parent) : QAbstractButton(parent), m_date(date)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setToolTip(tr("Pilih tanggal aktivitas"));
    // A second click while the popover exists closes it instead of opening another.
    connect(this, &QAbstractButton::clicked, this, [this]() {
        if (m_popup)
            m_popup->close();
        else
            open();
    });
}

GlassDateField::~GlassDateField() = default;

void GlassDateField::setDate(const QDate &date)
{
    // The same date again skips the relayout and repaint.
    if (date == m_date)
        return;
    m_date = date;
    // The label's width changes with the month name, so sizeHint must be asked again.
    updateGeometry();
    update();
}

QString GlassDateField::label() const
{
    return Formatters::indonesianLocale().toString(m_date, QStringLiteral("d MMMM yyyy"));
}

QSize GlassDateField::sizeHint() const
{
    const QFontMetricsF metrics(bodyFont(QFont::DemiBold));
    // The widest month keeps the control still while the user picks.
    const double text = std::max(metrics.horizontalAdvance(label()),
                                 metrics.horizontalAdvance(QStringLiteral("30 September 2026")));
    // Matches paintEvent: 14 left pad, 16 icon, 8 gap, text, 8 gap, 10 chevron, 14 right pad.
    const double width = 14 + 16 + 8 + text + 8 + 10 + 14;
    // Text height plus 8 above and below, and focusRoom on every side for the focus ring.
    return QSize(qCeil(width) + 2 * focusRoom, qCeil(metrics.height()) + 16 + 2 * focusRoom);
}

KitPopup *GlassDateField::popup() const
{
    return m_popup.data();
}

QDate GlassDateField::shownMonth() const
{
    // m_month keeps its last value after the popup goes, so it only counts while m_popup is set.
    return m_popup ? m_month : QDate();
}

KitPopup *GlassDateField::open()
{
    KitPopup *popup = KitPopup::forControl(this);
    popup->setObjectName(QStringLiteral("datePopup"));
    // Stored before showMonth, which returns at once while m_popup is null.
    m_popup = popup;
    // Always the 1st of the month, so the arrows step whole months from a valid day.
    showMonth(QDate(m_date.year(), m_date.month(), 1));
    popup->openBelow(this);
    update();
    return popup;
}

void GlassDateField::showMonth(const QDate &month)
{
    if (!m_popup)
        return;
    m_month = month;
    const std::optional<int> selected =
        m_date.year() == month.year() && m_date.month() == month.month() ? std::optional(m_date.day()) : std::nullopt;
    auto *calendar = new GlassDayCalendar(month, selected, m_popup);
    connect(calendar, &GlassDayCalendar::picked, this, [this](int day) {
        // Reads m_month at the moment of the pick, so the day belongs to the month shown then.
        const QDate picked(m_month.year(), m_month.month(), day);
        if (m_popup)
            m_popup->close();
        // Picking the day already set only closes the popup; no signal is sent.
        if (picked.isValid() && picked != m_date) {
            setDate(picked);
            Q_EMIT dateChanged(picked);
        }
    });
    m_popup->setContent(calendar);
    // The months before and after it, at the right of the month's title.
    auto *previous = new PlainButton(QString(), QStringLiteral("chevron.left"), bodyFont(), Theme::accentText(), calendar);
    previous->setObjectName(QStringLiteral("previousMonth"));
    previous->setToolTip(tr("Bulan sebelumnya"));
    auto *next = new PlainButton(QString(), QStringLiteral("chevron.right"), bodyFont(), Theme::accentText(), calendar);
    next->setObjectName(QStringLiteral("nextMonth"));
    next->setToolTip(tr("Bulan berikutnya"));
    connect(previous, &QAbstractButton::clicked, this, [this]() { showMonth(m_month.addMonths(-1)); });
    connect(next, &QAbstractButton::clicked, this, [this]() { showMonth(m_month.addMonths(1)); });
    // Next sits 6 px in from the calendar's right edge and 4 px from its top; previous sits
    // directly to its left.
    next->move(calendar->width() - 6 - next->sizeHint().width(), 4);
    previous->move(next->x() - previous->sizeHint().width(), 4);
    // Six-row months are taller than five-row ones, so the popup follows the new calendar's size.
    m_popup->adjustSize();
}

QColor GlassDateField::groundOver(const QColor &under) const
{
    // Uses the same layer options as paintEvent, so the reported ground matches the glass that is
    // drawn.
    return glassGround(this, {std::nullopt, true, 1}, under);
}

void GlassDateField::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = isDark(this);
    // The capsule leaves room around it for the focus ring.
    const QRectF r = focusedCapsule(painter, this, dark);
    paintGlass(painter, r, r.height() / 2, surfaceLayers(glassMode(), dark, {std::nullopt, true, 1}), [&]() {
        const QFont f = bodyFont(QFont::DemiBold);
        const QColor primary = readableColor(this, Theme::primary().resolve(dark), f);
        const QFontMetricsF metrics(f);
        double x = r.left() + 14;
        paintIcon(painter, QStringLiteral("calendar"), QRectF(x, r.center().y() - 8, 16, 16), primary);
        x += 16 + 8;
        painter.setFont(f);
        painter.setPen(primary);
        // Centres the text: the baseline is the capsule's centre minus half the line height plus
        // the ascent.
        painter.drawText(QPointF(x, r.center().y() - metrics.height() / 2 + metrics.ascent()), label());
        painter.save();
        // The chevron's centre lies 14 px right pad plus half its 10 px width in from the right
        // edge; it turns 180° while the popover is open.
        painter.translate(r.right() - 14 - 5, r.center().y());
        if (m_popup)
            painter.rotate(180);
        paintIcon(painter, QStringLiteral("chevron.down"), QRectF(-5, -5, 10, 10), Theme::secondary().resolve(dark));
        painter.restore();
    });
}

} // namespace Lumio::Kit
