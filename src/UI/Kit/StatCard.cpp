#include "UI/Kit/StatCard.h"

#include <QFontMetricsF>
#include <QPainter>

#include "Theme/Palette.h"
#include "UI/Kit/GlassPainter.h"
#include "UI/Kit/KitIcons.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/TextFit.h"

namespace Lumio::Kit {

namespace {

constexpr double tileHeight = 200;
constexpr double inset = 14;

QMarginsF room()
{
    return shadowMargins(surfaceLayers(GlassMode::material, false, {std::nullopt, true, 1}).shadow);
}

} // namespace

StatCard::StatCard(const QString &title, const QString &value, const QString &caption, const QString &icon,
                   const QColor &tint, QWidget *parent)
    : QWidget(parent), m_title(title), m_value(value), m_caption(caption), m_icon(icon), m_tint(tint)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

StatCard::~StatCard() = default;

QMargins StatCard::shadowRoom()
{
    const QMarginsF m = room();
    return {qRound(m.left()), qRound(m.top()), qRound(m.right()), qRound(m.bottom())};
}

void StatCard::setValue(const QString &value)
{
    m_value = value;
    update();
}

QRectF StatCard::surfaceRect() const
{
    return QRectF(rect()).marginsRemoved(room());
}

QSize StatCard::sizeHint() const
{
    const QMarginsF m = room();
    return QSize(qRound(180 + m.left() + m.right()), qRound(tileHeight + m.top() + m.bottom()));
}

QSize StatCard::minimumSizeHint() const
{
    return QSize(qRound(100 + room().left() + room().right()), sizeHint().height());
}

void StatCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const bool dark = isDark(this);
    const QRectF surface = surfaceRect();
    paintGlass(painter, surface, 18, surfaceLayers(glassMode(), dark, {std::nullopt, true, 1}), [&]() {
        // A narrow tile gives its padding to the text.
        const double pad = surface.width() < 130 ? 10 : inset;
        const QRectF area = surface.adjusted(pad, inset, -pad, -inset);
        double y = area.top();
        paintIcon(painter, m_icon, QRectF(area.left(), y, 26, 26), m_tint);
        y += 26 + 6;

        // Two lines at a slightly smaller size read better than three.
        QFont titleFont = fittedFont(Kit::font(14, QFont::Bold), m_title, area.width(), 2, 0.75);
        if (wrappedHeight(titleFont, m_title, area.width(), 3) > wrappedHeight(titleFont, m_title, area.width(), 2))
            titleFont = fittedFont(Kit::font(14, QFont::Bold), m_title, area.width(), 3, 0.8);
        painter.setFont(titleFont);
        painter.setPen(dark ? Qt::white : Qt::black);
        const double titleHeight = wrappedHeight(titleFont, m_title, area.width(), 3);
        drawWrapped(painter, QRectF(area.left(), y, area.width(), titleHeight), m_title, 3);

        // From the bottom: caption, then the value above it.
        const QFont captionFont = fittedFont(Kit::captionFont(), m_caption, area.width(), 2, 0.85);
        const double captionHeight = wrappedHeight(captionFont, m_caption, area.width(), 2);
        const double captionTop = area.bottom() - captionHeight;
        painter.setFont(captionFont);
        painter.setPen(Theme::secondary().resolve(dark));
        drawWrapped(painter, QRectF(area.left(), captionTop, area.width(), captionHeight), m_caption, 2);

        const QFont valueFont = fittedFont(Kit::font(34, QFont::Bold), m_value, area.width(), 1, 0.6);
        const QFontMetricsF metrics(valueFont);
        painter.setFont(valueFont);
        painter.setPen(Theme::primary().resolve(dark));
        const double valueTop = captionTop - 6 - metrics.height();
        painter.drawText(QPointF(area.left(), valueTop + metrics.ascent()),
                         metrics.elidedText(m_value, Qt::ElideRight, area.width()));
    });
}

} // namespace Lumio::Kit
