/*
 * Builds the month chooser and the rescan button of a page header and keeps them in step with the
 * model. Both are GlassButtons, private tool buttons painted as a glass capsule or a glass circle.
 * refresh runs at construction and on every period or scanning change; it puts the month's title
 * on the chooser and disables rescan while a scan runs. The chooser opens a KitMenu listing the
 * model's available periods, and picking one calls selectPeriod.
 */
#include "UI/Dashboard/PeriodControls.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>

#include "Core/AppModel.h"
#include "Theme/Palette.h"
#include "UI/Kit/GlassPainter.h"
#include "UI/Kit/KitIcons.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/SurfaceGround.h"
#include "UI/Kit/KitMenu.h"

namespace Lumio {

namespace {

// A button on interactive glass: a capsule with a symbol and its text, or
// a circle with the symbol alone. Pressing it darkens the glass a little.
class GlassButton final : public QToolButton
{
public:
    GlassButton(const QString &icon, QWidget *parent) : QToolButton(parent), m_icon(icon)
    {
        setFont(Kit::bodyFont(QFont::DemiBold));
        setCursor(Qt::PointingHandCursor);
    }

    QSize sizeHint() const override
    {
        // Room around the glass for the focus ring.
        constexpr int room = 2 * Kit::focusRoom;
        // A symbol-only button is a 40 square of glass. With a label 80 wide and a line height of
        // 20, the capsule is 16 + 15 + 6 + 80 + 16 = 133 wide and 9 + 20 + 9 = 38 high, each plus
        // the focus room.
        if (text().isEmpty())
            return QSize(40 + room, 40 + room);
        const QFontMetricsF metrics(font());
        // 16 left and right, 9 above and below, the symbol and 6 before the text.
        return QSize(qCeil(16 + iconSide + 6 + metrics.horizontalAdvance(text()) + 16) + room,
                     qCeil(9 + qMax(iconSide, metrics.height()) + 9) + room);
    }
    // The minimum equals sizeHint, so a layout never squeezes the capsule below its text.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool dark = Kit::isDark(this);
        // The glass sits focusRoom inside the widget on every side, leaving that margin for the
        // focus ring. A radius of half the height makes a capsule, or a circle when the area is
        // square.
        const QRectF area = QRectF(rect()).adjusted(Kit::focusRoom, Kit::focusRoom, -Kit::focusRoom, -Kit::focusRoom);
        const double radius = area.height() / 2;
        if (Kit::showsFocus(this))
            Kit::paintFocusRing(painter, area, radius, dark);
        Kit::paintGlass(painter, area, radius, surfaceLayers(Kit::glassMode(), dark, {std::nullopt, false, 1}));
        // The pressed tint is laid on the glass before the symbol and text, so they stay on top of
        // it.
        if (isDown())
            painter.fillPath(Kit::roundedPath(area, radius), Theme::withOpacity(Theme::primary().resolve(dark), 0.08));
        // The opacity is set after the glass is painted, so it dims only the symbol and text.
        if (!isEnabled())
            painter.setOpacity(0.4);
        // The ground uses the same glass request as the paint above, so the symbol and text colour
        // settle against what they are actually drawn on.
        const QColor ground = Kit::glassGround(this, {std::nullopt, false, 1}, Kit::groundOf(this));
        const QColor color = Kit::settledOn(ground, Theme::primary().resolve(dark), font(), isEnabled());
        if (text().isEmpty()) {
            Kit::paintIcon(painter, m_icon, QRectF(area.center() - QPointF(iconSide / 2, iconSide / 2),
                                                   QSizeF(iconSide, iconSide)), color, ground);
            return;
        }
        Kit::paintIcon(painter, m_icon, QRectF(area.left() + 16, area.center().y() - iconSide / 2, iconSide, iconSide),
                       color, ground);
        painter.setFont(font());
        painter.setPen(color);
        painter.drawText(area.adjusted(16 + iconSide + 6, 0, -16, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
    }

private:
    static constexpr double iconSide = 15;
    QString m_icon;
};

} // namespace

PeriodControls::PeriodControls(AppModel &model, QWidget *parent) : QWidget(parent), m_model(model)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Each button keeps focusRoom blank on both sides. Subtracting both leaves a visible gap of 10
    // between the two glass shapes.
    layout->setSpacing(10 - 2 * Kit::focusRoom);

    m_period = new GlassButton(QStringLiteral("calendar"), this);
    m_period->setObjectName(QStringLiteral("periodMenu"));
    // Kept at its own size: the month's name is never cut.
    m_period->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // m_menu is a QPointer, so it reads null once the menu object is deleted. While the menu is
    // still alive, a second click closes it instead of opening another.
    connect(m_period, &QToolButton::clicked, this, [this]() {
        if (m_menu)
            m_menu->close();
        else
            openMenu();
    });
    layout->addWidget(m_period);

    m_rescan = new GlassButton(QStringLiteral("arrow.clockwise"), this);
    m_rescan->setObjectName(QStringLiteral("rescanButton"));
    // The rescan button never gets text, so its fixed size is the 40 circle plus the focus room on
    // both sides.
    m_rescan->setFixedSize(40 + 2 * Kit::focusRoom, 40 + 2 * Kit::focusRoom);
    m_rescan->setToolTip(QStringLiteral("Pindai ulang folder bulan (Ctrl+R)"));
    connect(m_rescan, &QToolButton::clicked, this, [this]() { m_model.rescan(); });
    layout->addWidget(m_rescan);

    connect(&m_model, &AppModel::periodChanged, this, &PeriodControls::refresh);
    connect(&m_model, &AppModel::isScanningChanged, this, &PeriodControls::refresh);
    refresh();
}

PeriodControls::~PeriodControls() = default;

void PeriodControls::refresh()
{
    m_period->setText(m_model.period().title());
    // With a Fixed policy the button's size comes only from sizeHint, which depends on the text.
    // updateGeometry makes the layout ask again after the title changes.
    m_period->updateGeometry();
    m_rescan->setEnabled(!m_model.isScanning());
}

Kit::KitMenu *PeriodControls::openMenu()
{
    // The offered months are worked out afresh each time the menu opens;
    // the shown month is listed like the others.
    auto *menu = new Kit::KitMenu(m_period);
    menu->setObjectName(QStringLiteral("periodList"));
    for (const ReportPeriod &period : m_model.availablePeriods())
        menu->addItem(period.title(), std::nullopt, [this, period]() { m_model.selectPeriod(period); });
    // Stored so that the chooser's click handler can tell whether a menu is still open.
    m_menu = menu;
    menu->openBelow(m_period);
    return menu;
}

} // namespace Lumio
