/*
 * Draws a card's glass panel inset by a fixed shadow room, and lays its content inside that room
 * plus the padding. The room comes from the frosted material layers whatever the card's own mode,
 * so the margins, surfaceRect() and shadowRoom() always agree. The card's own layers (mode,
 * appearance and tint) serve only painting and groundOver().
 */
#include "UI/Kit/Card.h"

#include <QPainter>
#include <QVBoxLayout>

#include "UI/Kit/GlassPainter.h"
#include "UI/Kit/KitLook.h"

namespace Lumio::Kit {

namespace {

constexpr double cardRadius = 22;

QMarginsF cardShadowRoom()
{
    // The frosted shadow is the largest a card casts; the room stays the same
    // in every mode so that switching modes does not move the page.
    return shadowMargins(surfaceLayers(GlassMode::material, false, {std::nullopt, true, 1}).shadow);
}

} // namespace

Card::Card(QWidget *parent, double padding, std::optional<QColor> tint, double tintBoost)
    : QWidget(parent), m_layout(new QVBoxLayout(this)), m_padding(padding), m_tint(std::move(tint)),
      m_tintBoost(tintBoost)
{
    const QMarginsF room = cardShadowRoom();
    // Each margin adds room and padding before rounding; a top room of 10.4 with padding 22 gives
    // 32.
    m_layout->setContentsMargins(qRound(room.left() + padding), qRound(room.top() + padding),
                                 qRound(room.right() + padding), qRound(room.bottom() + padding));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

Card::~Card() = default;

QMargins Card::shadowRoom()
{
    const QMarginsF room = cardShadowRoom();
    return {qRound(room.left()), qRound(room.top()), qRound(room.right()), qRound(room.bottom())};
}

void Card::setTint(const std::optional<QColor> &tint)
{
    // An equal tint skips the repaint; the tint boost is left as it was.
    if (tint == m_tint)
        return;
    m_tint = tint;
    update();
}

void Card::setTint(const std::optional<QColor> &tint, double tintBoost)
{
    if (tint == m_tint && tintBoost == m_tintBoost)
        return;
    m_tint = tint;
    m_tintBoost = tintBoost;
    update();
}

QRectF Card::surfaceRect() const
{
    return QRectF(rect()).marginsRemoved(cardShadowRoom());
}

SurfaceLayers Card::layers() const
{
    return surfaceLayers(glassMode(), isDark(this), {m_tint, true, m_tintBoost});
}

QColor Card::groundOver(const QColor &under) const
{
    // The layers are rebuilt on each call, so the result follows the current mode, appearance and
    // tint.
    return surfaceGround(layers(), under, isDark(this));
}

void Card::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintGlass(painter, surfaceRect(), cardRadius, layers());
}

} // namespace Lumio::Kit
