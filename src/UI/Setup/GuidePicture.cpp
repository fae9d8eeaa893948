#include "UI/Setup/GuidePicture.h"

#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

#include "Theme/Palette.h"
#include "UI/Kit/KitLook.h"

static void initSetupResources()
{
    Q_INIT_RESOURCE(setup);
}

namespace Lumio {

namespace {

constexpr double indent = 38; // the numbered steps' circle and spacing
constexpr double maxWidth = 620;

} // namespace

GuidePicture::GuidePicture(std::unique_ptr<QSvgRenderer> picture, QWidget *parent)
    : QWidget(parent), m_picture(std::move(picture))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

GuidePicture::~GuidePicture() = default;

GuidePicture *GuidePicture::create(const QString &name, QWidget *parent)
{
    static bool initialised = (initSetupResources(), true);
    Q_UNUSED(initialised)
    const QString path = QStringLiteral(":/setup/images/") + name + QStringLiteral(".svg");
    if (!QFile::exists(path))
        return nullptr;
    auto picture = std::make_unique<QSvgRenderer>(path);
    if (!picture->isValid())
        return nullptr;
    auto *widget = new GuidePicture(std::move(picture), parent);
    widget->setObjectName(name);
    return widget;
}

QRectF GuidePicture::pictureRect() const
{
    const QSizeF natural = m_picture->defaultSize();
    const double width = qMin(maxWidth, qMax(1.0, double(this->width()) - indent));
    return QRectF(indent, 0, width, width * natural.height() / qMax(1.0, natural.width()));
}

int GuidePicture::heightForWidth(int width) const
{
    const QSizeF natural = m_picture->defaultSize();
    const double shown = qMin(maxWidth, qMax(1.0, double(width) - indent));
    return qCeil(shown * natural.height() / qMax(1.0, natural.width()));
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
    const QRectF area = pictureRect();
    QPainterPath shape;
    shape.addRoundedRect(area, 8, 8);
    painter.save();
    painter.setClipPath(shape);
    m_picture->render(&painter, area);
    painter.restore();
    QPainterPath inner;
    inner.addRoundedRect(area.adjusted(0.5, 0.5, -0.5, -0.5), 7.5, 7.5);
    painter.setPen(QPen(Theme::withOpacity(Theme::primary().resolve(Kit::isDark(this)), 0.12), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(inner);
}

} // namespace Lumio
