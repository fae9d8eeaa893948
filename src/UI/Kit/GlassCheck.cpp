/*
 * Lays out and paints the kit's check box by hand. labelRect() measures the word-wrapped label
 * beside the square for a given width. heightForWidth, both size hints and paintEvent all derive
 * from it, so the height a layout asks for is the height painted. boxRect() aligns the square with
 * the label's first line. focusRoom pads the square on the left and above and below. The hover
 * flag comes from enter and leave events.
 */
#include "UI/Kit/GlassCheck.h"

#include <QFontMetricsF>
#include <QPainter>

#include "Theme/Palette.h"
#include "UI/Kit/GlassPainter.h"
#include "UI/Kit/KitIcons.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/SurfaceGround.h"

namespace Lumio::Kit {

namespace {

constexpr double boxRadius = 5;
constexpr double outlineWidth = 1.5;

} // namespace

GlassCheck::GlassCheck(const QString &label, QWidget *parent) : QCheckBox(label, parent)
{
    // As the kit's other controls: Tab reaches it, a click leaves the
    // keyboard where it was.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    // Height-for-width makes the layout ask for the wrapped label's height.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

GlassCheck::~GlassCheck() = default;

QSize GlassCheck::sizeHint() const
{
    // The whole label on one line. It is rounded up and given 1 px so that layout does not wrap
    // it.
    double width = focusRoom + boxSize;
    if (!text().isEmpty())
        width += labelGap + QFontMetricsF(font()).horizontalAdvance(text());
    const int w = qCeil(width) + 1;
    return QSize(w, heightForWidth(w));
}

QSize GlassCheck::minimumSizeHint() const
{
    // The longest word beside the square.
    double word = 0;
    const QFontMetricsF metrics(font());
    // The label is split on spaces and the widest word kept. An empty label leaves only the
    // square, without the gap.
    for (const QString &part : text().split(QChar(u' '), Qt::SkipEmptyParts))
        word = qMax(word, metrics.horizontalAdvance(part));
    const int w = qCeil(focusRoom + boxSize + (word > 0 ? labelGap + word : 0)) + 1;
    return QSize(w, heightForWidth(w));
}

QRectF GlassCheck::labelRect(int width) const
{
    const double x = focusRoom + boxSize + labelGap;
    if (text().isEmpty())
        return QRectF(x, 0, 0, 0);
    const QFontMetricsF metrics(font());
    // The height of 1e6 leaves room for every wrapped line, so boundingRect reports them all. The
    // width is at least 1.
    const QRectF room(x, 0, qMax(1.0, width - x), 1e6);
    const QRectF lines = metrics.boundingRect(room, int(Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap), text());
    // Always at least one line high, even when the text measures less.
    return QRectF(x, 0, room.width(), qMax(lines.height(), metrics.height()));
}

int GlassCheck::heightForWidth(int width) const
{
    // The taller of the two: the square with focus room above and below, or the wrapped label.
    return qCeil(qMax(boxSize + 2 * focusRoom, labelRect(width).height()));
}

QRectF GlassCheck::boxRect() const
{
    // Beside the label's first line.
    const QFontMetricsF metrics(font());
    const QRectF label = labelRect(width());
    // The label block is centred vertically, and its first line's middle lies at that top plus
    // half a line. The square's top is that middle minus 9, but never above focusRoom.
    const double top = (height() - label.height()) / 2.0 + metrics.height() / 2.0 - boxSize / 2.0;
    return QRectF(focusRoom, qMax(double(focusRoom), top), boxSize, boxSize);
}

bool GlassCheck::hitButton(const QPoint &pos) const
{
    // The whole widget is the hit area, so a click on the label or in a gap also toggles.
    return rect().contains(pos);
}

void GlassCheck::enterEvent(QEnterEvent *event)
{
    QCheckBox::enterEvent(event);
    m_hover = true;
    update();
}

void GlassCheck::leaveEvent(QEvent *event)
{
    QCheckBox::leaveEvent(event);
    m_hover = false;
    update();
}

void GlassCheck::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = isDark(this);
    // Everything painted below is faded to 0.45 when disabled and 0.8 while pressed.
    if (!isEnabled())
        painter.setOpacity(0.45);
    else if (isDown())
        painter.setOpacity(0.8);
    const QRectF box = boxRect();
    // Partially checked counts as on: it gets the accent fill too.
    const bool on = checkState() != Qt::Unchecked;
    if (on) {
        painter.fillPath(roundedPath(box, boxRadius), Theme::accent());
        // A partial check draws a white bar, 2 px tall and inset 4.5 px on each side: 9 px wide on
        // the 18 px square.
        if (checkState() == Qt::Checked)
            paintIcon(painter, QStringLiteral("checkmark"), box.adjusted(1.5, 1.5, -1.5, -1.5), Qt::white,
                      Theme::accent());
        else
            painter.fillRect(QRectF(box.left() + 4.5, box.center().y() - 1, box.width() - 9, 2), Qt::white);
    } else {
        // A faint face, and an outline that reads on the glass and the
        // backdrop of either look (3:1 and more).
        const QColor face = dark ? QColor::fromRgbF(1, 1, 1, m_hover ? 0.14f : 0.08f)
                                 : QColor::fromRgbF(1, 1, 1, m_hover ? 0.95f : 0.8f);
        painter.fillPath(roundedPath(box, boxRadius), face);
        const QColor outline = dark ? QColor::fromRgbF(1, 1, 1, 0.6f) : QColor::fromRgbF(0, 0, 0, 0.55f);
        strokeInside(painter, box, boxRadius, outlineWidth, outline);
    }
    // The ring follows the square's rounded shape.
    if (showsFocus(this))
        paintFocusRing(painter, box, boxRadius, dark);
    if (!text().isEmpty()) {
        painter.setFont(font());
        painter.setPen(readableColor(this, Theme::primary().resolve(dark), font()));
        QRectF label = labelRect(width());
        // The label is centred vertically, as boxRect() assumes, which keeps the square beside its
        // first line.
        label.moveTop((height() - label.height()) / 2.0);
        painter.drawText(label, int(Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap), text());
    }
}

} // namespace Lumio::Kit
