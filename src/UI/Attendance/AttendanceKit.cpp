/*
 * Shared building blocks for the attendance cards: loading the attendance icons, looking up and
 * drawing symbols, the skeleton of a notice card, a label that elides in the middle, and a
 * two-part row that is either side by side or stacked. Every symbol helper first calls
 * registerIcons, which loads the resource only once. SplitRow reparents its two parts and places
 * them itself with setGeometry, without a layout. Its size hints, heightForWidth and place() all
 * use the same fits() test, less the reach, so the height it reports matches the arrangement it
 * draws.
 */
#include "UI/Attendance/AttendanceKit.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "UI/Kit/Card.h"
#include "UI/Kit/ColumnLayout.h"
#include "UI/Kit/KitIcons.h"
#include "UI/Kit/KitLook.h"

// Q_INIT_RESOURCE cannot be used inside a namespace, so it is called from this file-scope helper.
static void initAttendanceIcons()
{
    Q_INIT_RESOURCE(attendance_icons);
}

namespace Lumio::AttendanceKit {

void registerIcons()
{
    // The comma expression runs the init once, when the function-local static is first
    // initialised; every later call does nothing.
    static const bool done = (initAttendanceIcons(), true);
    Q_UNUSED(done)
}

std::optional<QString> pillSymbol(const QString &name)
{
    registerIcons();
    QString glyph = name;
    // Only the two two-layer names are mapped to their glyph (e.g. "checkmark.circle.fill" becomes
    // "checkmark"); any other name passes through unchanged.
    if (name == u"checkmark.circle.fill")
        glyph = QStringLiteral("checkmark");
    else if (name == u"exclamationmark.triangle.fill")
        glyph = QStringLiteral("exclamationmark");
    // The mapped glyph is checked, not the name that was asked for.
    if (!Kit::hasIcon(glyph))
        return std::nullopt;
    return glyph;
}

QPixmap symbolPixmap(const QString &name, double size, const QColor &color, qreal ratio)
{
    registerIcons();
    // Two-layer symbols put a white glyph on their coloured shape.
    const bool layered = name.endsWith(u".circle.fill") || name == u"exclamationmark.triangle.fill";
    // Layered symbols pass white as the first colour and the requested colour as the second; other
    // symbols pass the requested colour for both.
    QPixmap pixmap = Kit::paletteIcon(name, size, layered ? QColor(Qt::white) : color, color, ratio);
    // The ratio is applied only to a real pixmap; a null one is returned as it is, so callers can
    // test isNull.
    if (!pixmap.isNull())
        pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

QLabel *symbolLabel(const QString &name, double size, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(parent);
    // Without a parent the symbol is drawn at ratio 1.0.
    const QPixmap pixmap = symbolPixmap(name, size, color, parent ? parent->devicePixelRatioF() : 1.0);
    if (!pixmap.isNull())
        label->setPixmap(pixmap);
    // The size is rounded up (14.5 gives 15 by 15) and is kept even when no pixmap was found, so
    // rows still line up.
    label->setFixedSize(qCeil(size), qCeil(size));
    return label;
}

NoticeRow noticeRow(QWidget *owner, QWidget *symbol)
{
    NoticeRow parts;
    // This installs owner's layout; a widget that already has a layout ignores a second one.
    auto *outer = new QVBoxLayout(owner);
    outer->setContentsMargins(0, 0, 0, 0);
    parts.card = new Kit::Card(owner, 22);
    outer->addWidget(parts.card);
    parts.row = new QHBoxLayout;
    parts.row->setSpacing(18);
    // The symbol is moved into the card so it is drawn inside it.
    symbol->setParent(parts.card);
    parts.row->addWidget(symbol, 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    parts.title = new QLabel(parts.card);
    QFont titleFont = Kit::title3Font();
    titleFont.setWeight(QFont::DemiBold);
    parts.title->setFont(titleFont);
    parts.title->setTextFormat(Qt::PlainText);
    texts->addWidget(parts.title);
    parts.detail = new QLabel(parts.card);
    parts.detail->setFont(Kit::calloutFont());
    parts.detail->setForegroundRole(QPalette::PlaceholderText);
    parts.detail->setWordWrap(true);
    parts.detail->setTextFormat(Qt::PlainText);
    texts->addWidget(parts.detail);
    // Stretch 1 gives the texts the spare width; the 12-pixel spacing then separates them from the
    // buttons the caller appends.
    parts.row->addLayout(texts, 1);
    parts.row->addSpacing(12);
    parts.card->contentLayout()->addLayout(parts.row);
    return parts;
}

MiddleElidedLabel::MiddleElidedLabel(QWidget *parent) : QLabel(parent)
{
    // With an ignored horizontal policy the layout may give this label any width, so it elides
    // instead of widening the row.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

MiddleElidedLabel::~MiddleElidedLabel() = default;

void MiddleElidedLabel::setFullText(const QString &text)
{
    // Equal text returns early, which avoids a needless re-elide and relayout.
    if (text == m_text)
        return;
    m_text = text;
    // The tooltip keeps the full text readable once it is elided.
    setToolTip(text);
    elide();
    updateGeometry();
}

QSize MiddleElidedLabel::minimumSizeHint() const
{
    return {0, fontMetrics().height()};
}

QSize MiddleElidedLabel::sizeHint() const
{
    return {fontMetrics().horizontalAdvance(m_text) + 2, fontMetrics().height()};
}

void MiddleElidedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    // The text is elided again at the new width once the base class has handled the resize.
    elide();
}

void MiddleElidedLabel::elide()
{
    setText(fontMetrics().elidedText(m_text, Qt::ElideMiddle, width()));
}

SplitRow::SplitRow(QWidget *leading, QWidget *trailing, int spacing, QWidget *parent)
    : QWidget(parent), m_leading(leading), m_trailing(trailing), m_spacing(spacing)
{
    // The row takes ownership of both parts and positions them itself.
    m_leading->setParent(this);
    m_trailing->setParent(this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

SplitRow::~SplitRow() = default;

QMargins SplitRow::reach() const
{
    // Only a left margin is reported: the room around the trailing part's visible surface, which
    // the row extends beyond its place.
    return {Kit::surfaceRoom(m_trailing).left(), 0, 0, 0};
}

bool SplitRow::fits(int width) const
{
    // For example, leading 200, spacing 12 and trailing 120 fit side by side at any width of 332
    // or more.
    return m_leading->sizeHint().width() + m_spacing + m_trailing->sizeHint().width() <= width;
}

QSize SplitRow::sizeHint() const
{
    const QSize a = m_leading->sizeHint();
    const QSize b = m_trailing->sizeHint();
    return {reach().left() + a.width() + m_spacing + b.width(), qMax(a.height(), b.height())};
}

QSize SplitRow::minimumSizeHint() const
{
    const auto narrowest = [](const QWidget *part) {
        return part->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored ? part->minimumSizeHint().width()
                                                                            : part->sizeHint().width();
    };
    // For example, an ignored-policy leading part with minimum 0 beside a trailing part of 120
    // gives a minimum width of the reach plus 120.
    return {reach().left() + qMax(narrowest(m_leading), narrowest(m_trailing)),
            qMax(m_leading->sizeHint().height(), m_trailing->sizeHint().height())};
}

int SplitRow::heightForWidth(int width) const
{
    const QSize a = m_leading->sizeHint();
    const QSize b = m_trailing->sizeHint();
    // The reach is subtracted first, as in place(), so the height agrees with the drawn
    // arrangement.
    if (fits(width - reach().left()))
        return qMax(a.height(), b.height());
    // Stacked: the spacing counts only when the leading part has height, e.g. 20 + 8 + 32 = 60.
    return a.height() + (a.height() > 0 ? m_spacing : 0) + b.height();
}

bool SplitRow::event(QEvent *event)
{
    // A part's contents changed, or the parts were polished on the first
    // show (their sizes grow then, while no one is told): sizes may have too.
    const bool result = QWidget::event(event);
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show
        || event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange) {
        // The parent layout is told to ask for the hints again, and the parts are then placed at
        // the current size.
        updateGeometry();
        place();
    }
    return result;
}

void SplitRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void SplitRow::place()
{
    const QSize a = m_leading->sizeHint();
    const QSize b = m_trailing->sizeHint();
    // The row's own place starts after the room it reaches beyond it.
    const int room = reach().left();
    // inner is the width that is left after the reach.
    const int inner = width() - room;
    if (fits(inner)) {
        const int h = qMax(a.height(), b.height());
        // The leading part is centred vertically within the taller of the two parts.
        m_leading->setGeometry(room, (h - a.height()) / 2, a.width(), a.height());
        // The trailing part is aligned to the right edge of the full width, either at the bottom
        // or centred.
        m_trailing->setGeometry(width() - b.width(), m_bottom ? h - b.height() : (h - b.height()) / 2, b.width(),
                                b.height());
        return;
    }
    // The leading part is limited to the inner width because it can be wider than a narrow row.
    m_leading->setGeometry(room, 0, qMin(a.width(), inner), a.height());
    const int top = a.height() + (a.height() > 0 ? m_spacing : 0);
    // Under the leading part, the trailing one starts its visible surface
    // (a button's capsule, not its shadow) at the edge of the row's place.
    m_trailing->setGeometry(0, top, qMin(b.width(), width()), b.height());
}

} // namespace Lumio::AttendanceKit
