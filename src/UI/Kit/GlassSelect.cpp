/*
 * A capsule-shaped drop-down button. When closed it paints the chosen option's label and a chevron
 * on glass. A click builds a new list of GlassSelectRow widgets inside a scrollable popup below
 * it. The value lives in m_selection: title() looks it up among the options, and sizeHint() and
 * shownTitle() measure that title with the same spacing paintEvent uses. The popup is held only
 * through a QPointer, so isOpen() turns false once the popup object is destroyed, and a click
 * while it is open closes it instead of building another.
 */
#include "UI/Kit/GlassSelect.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "Theme/Palette.h"
#include "UI/Kit/GlassPainter.h"
#include "UI/Kit/GlassSelectRow.h"
#include "UI/Kit/KitIcons.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/KitPopup.h"
#include "UI/Kit/ScrollBars.h"

namespace Lumio::Kit {

GlassSelect::GlassSelect(const std::optional<QString> &icon, QList<Option> options, const QVariant &selection,
                         std::optional<int> fixedWidth, std::optional<QString> titleOverride, QWidget *parent)
    : QAbstractButton(parent), m_icon(icon), m_options(std::move(options)), m_selection(selection),
      m_width(fixedWidth), m_titleOverride(std::move(titleOverride))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    // As on the desktop: a click leaves the keyboard where it was; Tab
    // reaches the control.
    setFocusPolicy(Qt::TabFocus);
    // Every click goes to toggleOpen, so one click opens the list and the next one closes it.
    connect(this, &QAbstractButton::clicked, this, &GlassSelect::toggleOpen);
}

GlassSelect::~GlassSelect() = default;

QWidget *GlassSelect::popup() const
{
    return m_popup.data();
}

void GlassSelect::setSelection(const QVariant &value)
{
    m_selection = value;
    // Without a fixed width, the title sets sizeHint's width, so the layout is asked to measure
    // again before the repaint.
    updateGeometry();
    update();
}

QString GlassSelect::title() const
{
    // An override wins even when the selection matches an option. Options are matched by QVariant
    // equality, and with duplicate values the first label wins.
    if (m_titleOverride)
        return *m_titleOverride;
    for (const Option &option : m_options) {
        if (option.value == m_selection)
            return option.label;
    }
    // Shown when no option equals the selection, for example when the selection is an invalid
    // QVariant.
    return QStringLiteral("—");
}

QSize GlassSelect::sizeHint() const
{
    const QFontMetricsF metrics(bodyFont(QFont::DemiBold));
    // From left to right: 16 padding, then icon 16 plus gap 8 if there is one, the title, 8 gap,
    // the 10 px chevron and 16 padding. With an icon and a 100 px title that is 16+24+100+8+10+16
    // = 174. A fixed width replaces this whole sum, which is why shownTitle may have to elide.
    double width = 16 + (m_icon ? 16 + 8 : 0) + metrics.horizontalAdvance(title()) + 8 + 10 + 16;
    if (m_width)
        width = *m_width;
    // The height is the font's line height plus 18. Both sides add focusRoom so the focus ring
    // fits outside the capsule.
    return QSize(qCeil(width) + 2 * focusRoom, qCeil(metrics.height()) + 18 + 2 * focusRoom);
}

QString GlassSelect::shownTitle() const
{
    const QFontMetricsF metrics(bodyFont(QFont::DemiBold));
    // The room between the icon (if any) and the chevron, as paintEvent
    // lays them out.
    const double capsule = width() - 2 * focusRoom;
    // This leaves only 4 px before the chevron, where sizeHint allows 8. At the hint width of 174
    // the room is 174-16-24-16-10-4 = 104, so a 100 px title still fits unelided.
    const double room = capsule - 16 - (m_icon ? 16 + 8 : 0) - 16 - 10 - 4;
    return metrics.elidedText(title(), Qt::ElideRight, room);
}

void GlassSelect::toggleOpen()
{
    if (m_popup) {
        m_popup->close();
        return;
    }
    // The popup and its rows are rebuilt on every opening, so the check mark always follows the
    // current m_selection.
    KitPopup *popup = KitPopup::forControl(this);
    auto *list = new QWidget;
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(8, 8, 8, 8);
    rows->setSpacing(2);
    for (const Option &option : std::as_const(m_options)) {
        auto *row = new GlassSelectRow(option.label, option.icon, option.value == m_selection, list);
        // The value is copied so each row's slot keeps its own option's value, independent of the
        // loop reference into m_options.
        const QVariant value = option.value;
        connect(row, &QAbstractButton::clicked, this, [this, value]() {
            // The selection is written before the list closes.
            setSelection(value);
            // Emitted after setSelection, so a slot that reads selection() already sees the new
            // value. It is emitted even when the value is unchanged.
            Q_EMIT picked(value);
            // A slot connected to picked may already have closed or destroyed the popup, so the
            // pointer is checked again.
            if (m_popup)
                m_popup->close();
        });
        rows->addWidget(row);
    }
    auto *scroll = new QScrollArea(popup);
    scroll->setFrameShape(QFrame::NoFrame);
    // The list stretches to the viewport's width, so the rows fill it. Its width never needs a
    // horizontal bar.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Both backgrounds stay unpainted so the popup's glass shows through behind the rows.
    scroll->viewport()->setAutoFillBackground(false);
    list->setAutoFillBackground(false);
    scroll->setWidget(list);
    useKitScrollBars(scroll);
    popup->setContent(scroll);
    // The width is at least 230 or the fixed width, and grows to fit the list. The height is
    // capped at 360 plus the arrow. For example, fixed width 200 with a list 180 wide and 500 high
    // gives a popup 230 wide and 360 + arrowHeight high, and the rest of the list scrolls.
    const int minWidth = std::max(m_width.value_or(0), 230);
    const int wanted = std::max(minWidth, list->sizeHint().width());
    popup->resize(wanted, std::min(360, list->sizeHint().height()) + KitPopup::arrowHeight);
    m_popup = popup;
    popup->openBelow(this);
}

QColor GlassSelect::groundOver(const QColor &under) const
{
    // Uses the same surface spec that paintEvent passes to surfaceLayers, so colours measured
    // against this ground match what is painted.
    return glassGround(this, {std::nullopt, false, 1}, under);
}

void GlassSelect::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = isDark(this);
    // The capsule leaves room around it for the focus ring.
    const QRectF r = focusedCapsule(painter, this, dark);
    paintGlass(painter, r, r.height() / 2, surfaceLayers(glassMode(), dark, {std::nullopt, false, 1}), [&]() {
        const QFont f = bodyFont(QFont::DemiBold);
        const QColor fg = readableColor(this, Theme::primary().resolve(dark), f);
        const QFontMetricsF metrics(f);
        double x = r.left() + 16;
        if (m_icon) {
            paintIcon(painter, *m_icon, QRectF(x, r.center().y() - 8, 16, 16), fg);
            x += 16 + 8;
        }
        // The chevron sits 16 px in from the right edge and is 10 px wide, the same widths that
        // sizeHint and shownTitle reserve.
        const double chevronX = r.right() - 16 - 10;
        painter.setFont(f);
        painter.setPen(fg);
        // Centres the line box on the capsule: its top is the centre minus half the line height,
        // and the baseline is one ascent below that.
        painter.drawText(QPointF(x, r.center().y() - metrics.height() / 2 + metrics.ascent()), shownTitle());
        paintIcon(painter, QStringLiteral("chevron.up.chevron.down"), QRectF(chevronX, r.center().y() - 5, 10, 10),
                  readableColor(this, Theme::secondary().resolve(dark), Theme::largeContrast));
    });
}

} // namespace Lumio::Kit
