#include "UI/Kit/KitIcons.h"

#include <QFile>
#include <QHash>
#include <QLoggingCategory>
#include <QPainter>
#include <QSvgRenderer>

static void initKitResources()
{
    Q_INIT_RESOURCE(kit);
}

namespace Lumio::Kit {

namespace {

Q_LOGGING_CATEGORY(lcKit, "lumio.ui")

QString resourcePath(const QString &name)
{
    return QStringLiteral(":/kit/icons/") + name + QStringLiteral(".svg");
}

QSvgRenderer *renderer(const QString &name)
{
    static bool initialised = (initKitResources(), true);
    Q_UNUSED(initialised)
    static QHash<QString, QSvgRenderer *> renderers;
    if (const auto found = renderers.constFind(name); found != renderers.constEnd())
        return found.value();
    QSvgRenderer *svg = nullptr;
    if (QFile::exists(resourcePath(name))) {
        svg = new QSvgRenderer(resourcePath(name));
        if (!svg->isValid()) {
            delete svg;
            svg = nullptr;
        }
    }
    // A name without a drawing shows nothing where a symbol belongs.
    if (!svg && !name.isEmpty())
        qCWarning(lcKit) << "no symbol named" << name;
    renderers.insert(name, svg); // kept for the life of the process
    return svg;
}

struct Layers
{
    QString shape;
    QString glyph;
};

// Two-layer symbols: the filled shape and the glyph on it.
std::optional<Layers> layersOf(const QString &name)
{
    static const QHash<QString, Layers> table{
        {QStringLiteral("checkmark.circle.fill"), {QStringLiteral("circle.fill"), QStringLiteral("checkmark")}},
        {QStringLiteral("xmark.circle.fill"), {QStringLiteral("circle.fill"), QStringLiteral("xmark")}},
        {QStringLiteral("exclamationmark.triangle.fill"),
         {QStringLiteral("triangle.fill"), QStringLiteral("exclamationmark")}},
        {QStringLiteral("info.circle.fill"), {QStringLiteral("circle.fill"), QStringLiteral("info")}},
    };
    const auto found = table.constFind(name);
    if (found == table.constEnd())
        return std::nullopt;
    return found.value();
}

QImage tinted(const QString &name, int pixels, const QColor &color, double glyphScale = 1.0)
{
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer *svg = renderer(name);
    if (!svg)
        return {};
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double inset = pixels * (1.0 - glyphScale) / 2.0;
    svg->render(&p, QRectF(inset, inset, pixels - 2 * inset, pixels - 2 * inset));
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(image.rect(), color);
    return image;
}

QString cacheKey(const QString &name, double size, const QColor &a, const QColor &b, double dpr)
{
    return name + u'|' + QString::number(size) + u'|' + QString::number(a.rgba(), 16) + u'|'
           + QString::number(b.rgba(), 16) + u'|' + QString::number(dpr);
}

} // namespace

bool hasIcon(const QString &name)
{
    return layersOf(name) || renderer(name);
}

QPixmap paletteIcon(const QString &name, double size, const QColor &primary, const QColor &secondary,
                    double devicePixelRatio)
{
    static QHash<QString, QPixmap> cache;
    const QString key = cacheKey(name, size, primary, secondary, devicePixelRatio);
    if (const auto found = cache.constFind(key); found != cache.constEnd())
        return found.value();
    const int pixels = qMax(1, qRound(size * devicePixelRatio));
    QImage image;
    if (const auto layers = layersOf(name)) {
        image = tinted(layers->shape, pixels, secondary);
        const bool triangle = layers->shape.startsWith(u"triangle");
        const QImage glyph = tinted(layers->glyph, pixels, primary, triangle ? 0.62 : 0.7);
        QPainter p(&image);
        p.drawImage(QPointF(0, triangle ? pixels * 0.07 : 0), glyph);
    } else {
        image = tinted(name, pixels, primary);
    }
    QPixmap pixmap = image.isNull() ? QPixmap() : QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    if (cache.size() > 512)
        cache.clear();
    cache.insert(key, pixmap);
    return pixmap;
}

QPixmap icon(const QString &name, double size, const QColor &color, double devicePixelRatio)
{
    return paletteIcon(name, size, color, color, devicePixelRatio);
}

void paintIcon(QPainter &painter, const QString &name, const QRectF &rect, const QColor &color)
{
    const double side = qMin(rect.width(), rect.height());
    const double dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QPixmap pixmap = icon(name, side, color, dpr);
    painter.drawPixmap(QRectF(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side), pixmap,
                       QRectF(pixmap.rect()));
}

QPixmap logo(double size, double devicePixelRatio)
{
    const int pixels = qMax(1, qRound(size * devicePixelRatio));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (QSvgRenderer *svg = renderer(QStringLiteral("LumioEmblem"))) {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        svg->render(&p, QRectF(0, 0, pixels, pixels));
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

} // namespace Lumio::Kit
