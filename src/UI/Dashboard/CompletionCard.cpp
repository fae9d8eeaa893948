/*
 * Paints a raised glass card with a heading and two bars, collected and reported counts, each
 * measured against the quota of the CompletionProgress copied in at construction. Nothing in the
 * card changes its figures afterwards. The widget's height is fixed at 200 px of glass plus the
 * shared tile shadow room, the same as the figure tiles beside it. groundOver answers with the
 * colour of this glass so that content can be drawn readably over it.
 */
#include "UI/Dashboard/CompletionCard.h"

#include <QPainter>

#include "Pages/Dashboard/CompletionFigures.h"
#include "Theme/Palette.h"
#include "UI/Kit/GlassPainter.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/StatCard.h"
#include "UI/Kit/SurfaceGround.h"
#include "UI/Kit/TextFit.h"

namespace Lumio {

CompletionCard::CompletionCard(const CompletionProgress &progress, const QString &reportedLabel, QWidget *parent)
    : QWidget(parent), m_progress(progress), m_reportedLabel(reportedLabel)
{
    const QMargins room = shadowRoom();
    // Gives 200 px of glass, the height of the statistics row the card sits in.
    setFixedHeight(200 + room.top() + room.bottom());
}

CompletionCard::~CompletionCard() = default;

QMargins CompletionCard::shadowRoom()
{
    return Kit::StatCard::shadowRoom();
}

QRectF CompletionCard::surfaceRect() const
{
    return QRectF(rect()).marginsRemoved(QMarginsF(shadowRoom()));
}

QColor CompletionCard::groundOver(const QColor &under) const
{
    // Uses the same glass request as paintEvent, so the ground it reports is the one actually
    // painted.
    return Kit::glassGround(this, {std::nullopt, true, 1}, under);
}

void CompletionCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = Kit::isDark(this);
    // Raised glass like the figure tiles beside it.
    const QRectF card = surfaceRect();
    Kit::paintGlass(painter, card, 18, surfaceLayers(Kit::glassMode(), dark, {std::nullopt, true, 1}));
    // Everything drawn stays 16 px inside the glass.
    const QRectF inner = card.adjusted(16, 16, -16, -16);

    // Texts shrink a little, then end in an ellipsis, on a narrow card.
    auto line = [&](const QRectF &rect, int alignment, const QString &text) {
        // Text too wide for the rect is cut with an ellipsis at the rect's width.
        painter.drawText(rect, alignment, painter.fontMetrics().elidedText(text, Qt::ElideRight, int(rect.width())));
    };
    const QString heading = QStringLiteral("\u25a5  Progres Penyelesaian");
    painter.setFont(Kit::fittedFont(Kit::font(17, QFont::Bold), heading, inner.width(), 1, 0.8));
    painter.setPen(Kit::readableColor(this, dark ? Qt::white : Qt::black, painter.font()));
    line(QRectF(inner.left(), inner.top(), inner.width(), 24), Qt::AlignLeft | Qt::AlignVCenter, heading);

    // Each bar takes 52 px below top: the percent, right aligned, with the title filling what
    // remains beside it less 6 px; then an 8 px track at +24; then the detail line at +36.
    auto bar = [&](double top, const QString &title, qint64 count, const QColor &color, const QString &detail) {
        const QString percent = QString::number(CompletionFigures::percent(count, m_progress.quota)) + QStringLiteral("%");
        painter.setFont(Kit::font(17, QFont::Bold));
        const double percentWidth = painter.fontMetrics().horizontalAdvance(percent);
        painter.setPen(Kit::readableColor(this, color, painter.font()));
        painter.drawText(QRectF(inner.left(), top, inner.width(), 20), Qt::AlignRight | Qt::AlignVCenter, percent);
        // The width is clamped at 0 so that a percent wider than the card leaves the title with no
        // width instead of a negative one.
        const double titleWidth = qMax(0.0, inner.width() - percentWidth - 6);
        painter.setFont(Kit::fittedFont(Kit::calloutFont(QFont::DemiBold), title, titleWidth, 1, 0.8));
        painter.setPen(Kit::readableColor(this, Theme::primary().resolve(dark), painter.font()));
        line(QRectF(inner.left(), top, titleWidth, 20), Qt::AlignLeft | Qt::AlignVCenter, title);
        const QRectF track(inner.left(), top + 24, inner.width(), 8);
        painter.fillPath(Kit::roundedPath(track, 4), Theme::withOpacity(Theme::primary().resolve(dark), 0.1));
        const double fill = CompletionFigures::fillWidth(track.width(), CompletionFigures::fraction(count, m_progress.quota));
        // At a zero fill, no rounded fill path is drawn.
        if (fill > 0)
            painter.fillPath(Kit::roundedPath(QRectF(track.left(), track.top(), fill, 8), 4), color);
        painter.setFont(Kit::captionFont());
        painter.setPen(Kit::readableColor(this, Theme::secondary().resolve(dark), painter.font()));
        line(QRectF(inner.left(), top + 36, inner.width(), 16), Qt::AlignLeft | Qt::AlignVCenter, detail);
    };
    // Bars are placed up from the bottom: the first spans bottom − 116 to bottom − 64, and the
    // second spans bottom − 54 to bottom − 2, leaving a 10 px gap between them.
    bar(inner.bottom() - 116, QStringLiteral("Pengumpulan log aktivitas"), m_progress.collected, Theme::accent(),
        CompletionFigures::collectedLine(m_progress.collected, m_progress.quota));
    bar(inner.bottom() - 54, m_reportedLabel, m_progress.reported, Theme::success(),
        CompletionFigures::reportedLine(m_progress.reported, m_progress.quota, m_reportedLabel));
}

} // namespace Lumio
