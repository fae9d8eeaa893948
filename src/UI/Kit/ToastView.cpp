/*
 * Draws one toast as a card of fixed width on glass, with room kept around it for the shadow. The
 * constructor lays out a row of a spacer for the painted symbol, a column of title and message,
 * and a close button; applyTexts() fills the labels and resizes the widget to the height the
 * wrapped text needs. paintEvent draws an opaque backing, the kind-tinted glass with the symbol
 * inside it, and a coloured bar along the leading edge. Hover and the close button are only
 * reported through signals; timing belongs to whoever shows the card.
 */
#include "UI/Kit/ToastView.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "Theme/Palette.h"
#include "UI/Kit/GlassPainter.h"
#include "UI/Kit/KitIcons.h"
#include "UI/Kit/KitLabel.h"
#include "UI/Kit/KitLook.h"

namespace Lumio::Kit {

namespace {

// Shared by the backing and the glass, so the two shapes line up exactly.
constexpr double cardRadius = 22;

// The small "xmark" button of the card.
class CloseButton : public QAbstractButton
{
public:
    // An 18×18 button whose icon is drawn 3 px in from each side, so 12×12.
    explicit CloseButton(QWidget *parent) : QAbstractButton(parent)
    {
        setFixedSize(18, 18);
        setCursor(Qt::PointingHandCursor);
        setToolTip(ToastView::tr("Tutup"));
        setAccessibleName(ToastView::tr("Tutup"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paintIcon(painter, QStringLiteral("xmark"), QRectF(rect()).adjusted(3, 3, -3, -3),
                  Theme::secondary().resolve(isDark(this)));
    }
};

// A notice lies over the page: an opaque backing under its glass keeps the
// page from showing through it.
QColor backing(bool dark)
{
    // One fixed opaque colour for dark and one for light.
    return dark ? QColor(0x26, 0x26, 0x29) : QColor(0xf7, 0xf8, 0xfa);
}

SurfaceLayers cardLayers(AppToast::Kind kind, bool dark)
{
    // The glass is tinted with the kind's colour at 18% opacity.
    return surfaceLayers(glassMode(), dark, {Theme::withOpacity(ToastView::kindColor(kind), 0.18), true, 1.0});
}

} // namespace

// info breaks out to the shared return after the switch, which also covers any value outside the
// four cases.
QString ToastView::iconName(AppToast::Kind kind)
{
    switch (kind) {
    case AppToast::Kind::success:
        return QStringLiteral("checkmark.circle.fill");
    case AppToast::Kind::failure:
        return QStringLiteral("xmark.circle.fill");
    case AppToast::Kind::warning:
        return QStringLiteral("exclamationmark.triangle.fill");
    case AppToast::Kind::info:
        break;
    }
    return QStringLiteral("info.circle.fill");
}

QColor ToastView::kindColor(AppToast::Kind kind)
{
    switch (kind) {
    case AppToast::Kind::success:
        return Theme::success();
    case AppToast::Kind::failure:
        return Theme::danger();
    case AppToast::Kind::warning:
        return Theme::warning();
    case AppToast::Kind::info:
        break;
    }
    return Theme::accent();
}

QMargins ToastView::shadowRoom()
{
    // Measured once from the info kind in light mode and used for every card; the margins are
    // rounded up so no shadow pixel is cut off.
    const QMarginsF m = shadowMargins(cardLayers(AppToast::Kind::info, false).shadow);
    return QMargins(qCeil(m.left()), qCeil(m.top()), qCeil(m.right()), qCeil(m.bottom()));
}

ToastView::ToastView(const AppToast &toast, QWidget *parent) : QWidget(parent), m_toast(toast)
{
    setAttribute(Qt::WA_Hover);
    const QMargins room = shadowRoom();
    auto *row = new QHBoxLayout(this);
    // Shadow room plus 16 px of padding on each side of the card.
    row->setContentsMargins(room.left() + 16, room.top() + 16, room.right() + 16, room.bottom() + 16);
    row->setSpacing(14);
    // The 30 px symbol is painted at card.left() + 16, inside this reserved width.
    row->addSpacing(30 + 14); // the kind's symbol is painted here (a spacer takes no spacing)
    auto *column = new QVBoxLayout;
    column->setSpacing(4);
    m_title = new KitLabel(QString(), headlineFont(), Theme::primary(), this);
    m_title->setWordWrap(true);
    m_message = new KitLabel(QString(), calloutFont(), Theme::secondary(), this);
    m_message->setWordWrap(true);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Limits the message to seven lines of the callout font plus 2 px.
    m_message->setMaximumHeight(qCeil(QFontMetricsF(calloutFont()).lineSpacing() * 7) + 2);
    column->addWidget(m_title);
    column->addWidget(m_message);
    row->addLayout(column, 1);
    m_close = new CloseButton(this);
    row->addWidget(m_close, 0, Qt::AlignTop);
    // m_close is stored as QWidget; the cast reaches QAbstractButton's clicked signal.
    connect(static_cast<QAbstractButton *>(m_close), &QAbstractButton::clicked, this, &ToastView::closeRequested);
    // The widget's width is the card's 400 px plus the left and right shadow room, so the text
    // wraps at a fixed width.
    setFixedWidth(cardWidth + room.left() + room.right());
    applyTexts();
}

ToastView::~ToastView() = default;

void ToastView::setToast(const AppToast &toast)
{
    m_toast = toast;
    applyTexts();
    update();
}

void ToastView::applyTexts()
{
    m_title->setText(m_toast.title);
    m_message->setText(m_toast.message);
    // An empty message is hidden, so the column shrinks to the title alone.
    m_message->setVisible(!m_toast.message.isEmpty());
    // Title and message are combined into one accessible name for the whole card.
    setAccessibleName(m_toast.title + u'\n' + m_toast.message);
    // Resizes the widget to fit the new texts.
    adjustSize();
}

QSize ToastView::sizeHint() const
{
    const QMargins room = shadowRoom();
    const int width = cardWidth + room.left() + room.right();
    // With word-wrapped labels the layout reports height-for-width, and the height is computed for
    // the fixed width.
    return {width, layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width) : QWidget::sizeHint().height()};
}

QRectF ToastView::surfaceRect() const
{
    // Everything inside the shadow room is the card; paint, placement and the panel's cover all
    // use this rectangle.
    return QRectF(rect()).marginsRemoved(QMarginsF(shadowRoom()));
}

void ToastView::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    // Emitted after the base handling; the presenter uses it to pause and resume the countdown.
    Q_EMIT hoverChanged(true);
}

void ToastView::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    Q_EMIT hoverChanged(false);
}

void ToastView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Colours are resolved from the current light or dark state on each paint, so a palette change
    // only needs a repaint.
    if (event->type() == QEvent::PaletteChange)
        update();
}

QColor ToastView::groundOver(const QColor &) const
{
    const bool dark = isDark(this);
    // The under colour is ignored: the card always has its own opaque backing beneath its glass.
    return surfaceGround(cardLayers(m_toast.kind, dark), backing(dark), dark);
}

void ToastView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = isDark(this);
    const QRectF card = surfaceRect();
    const QColor kind = kindColor(m_toast.kind);
    // Backing first so nothing of the page shows through; then the glass with the symbol drawn
    // within it; then the bar.
    painter.fillPath(roundedPath(card, cardRadius), backing(dark));
    paintGlass(painter, card, cardRadius, cardLayers(m_toast.kind, dark), [&]() {
        paintIcon(painter, iconName(m_toast.kind), QRectF(card.left() + 16, card.top() + 16, 30, 30), kind);
    });
    // A 4 px bar with radius 2, inset 16 px top and bottom: on a 100 px card it is 68 px tall.
    painter.fillPath(roundedPath(QRectF(card.left() + 1, card.top() + 16, 4, card.height() - 32), 2), kind);
}

} // namespace Lumio::Kit
