/*
 * Draws one of two guide pictures, chosen by name in create, scaled to the widget's width behind a
 * left indent. pictureRect and heightForWidth use the same width rule, so the layout reserves the
 * height that the painting fills. paintEvent clips to a rounded rectangle and scales the painter
 * from the picture's natural size. It then has DriveGuideDrawing draw the example, collecting the
 * drawn texts into m_drawn, and finally strokes a faint outline. setExample repaints only when the
 * example really changes.
 */
#include "UI/Setup/GuidePicture.h"

#include <QPainter>
#include <QPainterPath>

#include "Theme/Palette.h"
#include "UI/Kit/KitLook.h"

namespace Lumio {

namespace {

constexpr double indent = 38; // the numbered steps' circle and spacing
// The picture never grows wider than this, however wide the widget is; sizeHint asks for exactly
// the indent plus this width.
constexpr double maxWidth = 620;

} // namespace

GuidePicture::GuidePicture(DriveGuideDrawing::Picture picture, const DriveSetupTexts::GuideExample &example,
                           QWidget *parent)
    : QWidget(parent), m_picture(picture), m_example(example)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Height-for-width makes a layout ask heightForWidth below for the height a given width needs,
    // rather than using a fixed height.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

GuidePicture::~GuidePicture() = default;

GuidePicture *GuidePicture::create(const QString &name, const DriveSetupTexts::GuideExample &example,
                                   QWidget *parent)
{
    // Any other name leaves this empty, and create returns nullptr, so callers must check the
    // result.
    std::optional<DriveGuideDrawing::Picture> picture;
    if (name == u"DriveGuideFolders")
        picture = DriveGuideDrawing::Picture::folderListing;
    else if (name == u"DriveGuideFolder")
        picture = DriveGuideDrawing::Picture::folderMenu;
    if (!picture)
        return nullptr;
    auto *widget = new GuidePicture(*picture, example, parent);
    widget->setObjectName(name);
    return widget;
}

void GuidePicture::setExample(const DriveSetupTexts::GuideExample &example)
{
    if (example == m_example)
        return;
    m_example = example;
    update();
}

QRectF GuidePicture::pictureRect() const
{
    const QSizeF natural = DriveGuideDrawing::naturalSize(m_picture);
    // Width left after the indent, at least 1 and at most 620. For example, a 400-wide widget
    // gives 362, and a natural 300 by 150 picture is then drawn 181 high.
    const double width = qMin(maxWidth, qMax(1.0, double(this->width()) - indent));
    return QRectF(indent, 0, width, width * natural.height() / natural.width());
}

int GuidePicture::heightForWidth(int width) const
{
    const QSizeF natural = DriveGuideDrawing::naturalSize(m_picture);
    const double shown = qMin(maxWidth, qMax(1.0, double(width) - indent));
    // Rounded up so the reserved height is never short of the painted one; this must stay in step
    // with pictureRect.
    return qCeil(shown * natural.height() / natural.width());
}

QSize GuidePicture::sizeHint() const
{
    const int width = int(indent + maxWidth);
    return QSize(width, heightForWidth(width));
}

void GuidePicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = Kit::isDark(this);
    const QRectF area = pictureRect();
    QPainterPath shape;
    shape.addRoundedRect(area, 8, 8);
    painter.save();
    painter.setClipPath(shape);
    painter.translate(area.topLeft());
    const double scale = area.width() / DriveGuideDrawing::naturalSize(m_picture).width();
    painter.scale(scale, scale);
    // Cleared before each draw so drawnTexts holds only what the latest painting drew.
    m_drawn.clear();
    DriveGuideDrawing::draw(painter, m_picture, m_example, palette(), dark, &m_drawn);
    painter.restore();
    QPainterPath inner;
    // Inset by half a pixel, with a radius to match, so the 1-pixel pen lies along the clipped
    // edge.
    inner.addRoundedRect(area.adjusted(0.5, 0.5, -0.5, -0.5), 7.5, 7.5);
    painter.setPen(QPen(Theme::withOpacity(Theme::primary().resolve(dark), 0.12), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(inner);
}

} // namespace Lumio
