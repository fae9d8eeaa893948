#include "UI/Kit/KitIcons.h"

#include <QFile>
#include <QHash>
#include <QLoggingCategory>
#include <QPainter>
#include <QSvgRenderer>
#include <QWidget>

#include "Theme/Palette.h"
#include "UI/Kit/SurfaceGround.h"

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

// The share of a two-layer symbol's side its glyph takes.
double glyphScale(const Layers &layers)
{
    return layers.shape.startsWith(u"triangle") ? 0.62 : 0.7;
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

QString cacheKey(const QString &name, double size, const QColor &a, const QColor &b, SymbolRole role, double dpr)
{
    return name + u'|' + QString::number(size) + u'|' + QString::number(a.rgba(), 16) + u'|'
           + QString::number(b.rgba(), 16) + u'|' + QString::number(int(role)) + u'|' + QString::number(dpr);
}

// How a symbol is drawn: a one-layer symbol in color; a two-layer one, its
// shape in color and its glyph in glyph.
struct SymbolLook
{
    QColor color;
    QColor glyph;
    SymbolRole role;
};

// The text keys of a symbol's picture.
const QString pictureSymbolKey = QStringLiteral("Symbol");
const QString pictureColorKey = QStringLiteral("SymbolColor");
const QString pictureGlyphKey = QStringLiteral("SymbolGlyph");
const QString pictureRoleKey = QStringLiteral("SymbolRole");

QPixmap picture(const QString &name, double size, const QColor &primary, const QColor &secondary, SymbolRole role,
                double devicePixelRatio)
{
    static QHash<QString, QPixmap> cache;
    const QString key = cacheKey(name, size, primary, secondary, role, devicePixelRatio);
    if (const auto found = cache.constFind(key); found != cache.constEnd())
        return found.value();
    const int pixels = qMax(1, qRound(size * devicePixelRatio));
    QImage image;
    const auto layers = layersOf(name);
    if (layers) {
        image = tinted(layers->shape, pixels, secondary);
        const bool triangle = layers->shape.startsWith(u"triangle");
        const QImage glyph = tinted(layers->glyph, pixels, primary, glyphScale(*layers));
        QPainter p(&image);
        p.drawImage(QPointF(0, triangle ? pixels * 0.07 : 0), glyph);
    } else {
        image = tinted(name, pixels, primary);
    }
    if (!image.isNull()) {
        image.setText(pictureSymbolKey, name);
        image.setText(pictureColorKey, (layers ? secondary : primary).name(QColor::HexArgb));
        image.setText(pictureGlyphKey, primary.name(QColor::HexArgb));
        image.setText(pictureRoleKey, role == SymbolRole::mark ? QStringLiteral("mark") : QStringLiteral("decoration"));
    }
    QPixmap pixmap = image.isNull() ? QPixmap() : QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    if (cache.size() > 512)
        cache.clear();
    cache.insert(key, pixmap);
    return pixmap;
}

// The most of a pixel the strokes of a symbol drawn pixels wide cover (of a
// two-layer symbol, its shape's or its glyph's): a thin stroke that never
// fills a whole pixel shows some of the ground in its core.
double strokeCore(const QString &name, int pixels, bool glyph = false)
{
    static QHash<QString, double> cores;
    const QString key = name + u'|' + QString::number(pixels) + (glyph ? QStringLiteral("|glyph") : QString());
    if (const auto found = cores.constFind(key); found != cores.constEnd())
        return found.value();
    const auto layers = layersOf(name);
    const QImage image = !layers ? tinted(name, pixels, Qt::black)
        : glyph                  ? tinted(layers->glyph, pixels, Qt::black, glyphScale(*layers))
                                 : tinted(layers->shape, pixels, Qt::black);
    int most = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            most = std::max(most, qAlpha(line[x]));
    }
    // Two steps less, for the rounding of the colours blended as drawn.
    const double core = most > 0 ? std::max(most - 2, 1) / 255.0 : 1.0;
    cores.insert(key, core);
    return core;
}

// The colours of a mark drawn pixels wide on ground, settled at 3:1: its
// shape's on the ground, its glyph's on the shape, opaque as seen there. The
// glyph keeps its colour where the shape can give way to it and still read
// on the ground; else (white on a disc lightened for a dark ground) it is
// cut out of the shape: it shows the ground's colour, which reads there as
// the shape reads on the ground.
SymbolLook settledNow(const QString &name, int pixels, const SymbolLook &look, const QColor &ground)
{
    SymbolLook answer = look;
    answer.color = Theme::readableOn(look.color, ground, Theme::largeContrast, strokeCore(name, pixels));
    if (!layersOf(name))
        return answer;
    const double core = strokeCore(name, pixels, true);
    const auto seen = [&ground](const QColor &shape) { return Theme::seenOver(shape, ground); };
    // The shape is drawn opaque, as it is seen here: the glyph reads on it
    // whatever the glass under it shows.
    answer.color = seen(answer.color);
    const auto reads = [](const QColor &ink, const QColor &on, double share) {
        return Theme::contrastRatio(Theme::seenOver(Theme::withOpacity(ink, share), on), on) >= Theme::largeContrast;
    };
    // The shape given way to the glyph just far enough that the glyph's
    // cores read on it: the fill under a label asked for a little more at
    // a time.
    for (double ratio = Theme::largeContrast; ratio <= 21; ratio += 0.25) {
        const QColor deeper = Theme::fillUnder(answer.color, look.glyph, ratio, seen);
        if (!reads(look.glyph, seen(deeper), core))
            continue;
        if (!reads(deeper, ground, strokeCore(name, pixels)))
            break;
        answer.color = deeper;
        return answer;
    }
    answer.glyph = Theme::readableOn(ground, seen(answer.color), Theme::largeContrast, core);
    return answer;
}

// The same, each answer worked out once: a mark asks at each paint.
SymbolLook settled(const QString &name, int pixels, const SymbolLook &look, const QColor &ground)
{
    if (look.role != SymbolRole::mark)
        return look;
    thread_local QHash<QString, SymbolLook> answers;
    const QString key = name + u'|' + QString::number(pixels) + u'|' + QString::number(look.color.rgba64(), 16) + u'|'
                        + QString::number(look.glyph.rgba64(), 16) + u'|' + QString::number(ground.rgba64(), 16);
    if (const auto known = answers.constFind(key); known != answers.cend())
        return *known;
    const SymbolLook answer = settledNow(name, pixels, look, ground);
    if (answers.size() >= 1024)
        answers.clear();
    answers.insert(key, answer);
    return answer;
}

QPixmap lookPicture(const QString &name, double size, const SymbolLook &look, double devicePixelRatio)
{
    const bool layered = layersOf(name).has_value();
    return picture(name, size, layered ? look.glyph : look.color, look.color, look.role, devicePixelRatio);
}

// Draws the symbol centred in rect; a mark on ground, unless that is the
// ground under the painter's widget.
void paintSymbol(QPainter &painter, const QString &name, const QRectF &rect, const SymbolLook &look,
                 const std::optional<QColor> &ground = std::nullopt)
{
    const double side = qMin(rect.width(), rect.height());
    const double dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    SymbolLook shown = look;
    // A widget's painter names the widget as its device, wherever the
    // painting goes.
    const auto *widget = dynamic_cast<const QWidget *>(painter.device());
    if (ground || widget)
        shown = settled(name, qMax(1, qRound(side * dpr)), look, ground ? *ground : groundOf(widget));
    const QPixmap pixmap = lookPicture(name, side, shown, dpr);
    painter.drawPixmap(QRectF(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side), pixmap,
                       QRectF(pixmap.rect()));
}

} // namespace

bool hasIcon(const QString &name)
{
    return layersOf(name) || renderer(name);
}

QPixmap paletteIcon(const QString &name, double size, const QColor &primary, const QColor &secondary,
                    double devicePixelRatio)
{
    return picture(name, size, primary, secondary, SymbolRole::mark, devicePixelRatio);
}

QPixmap icon(const QString &name, double size, const QColor &color, double devicePixelRatio)
{
    return paletteIcon(name, size, color, color, devicePixelRatio);
}

void paintIcon(QPainter &painter, const QString &name, const QRectF &rect, const QColor &color)
{
    paintSymbol(painter, name, rect, {color, Qt::white, SymbolRole::mark});
}

void paintIcon(QPainter &painter, const QString &name, const QRectF &rect, const QColor &color, const QColor &ground)
{
    paintSymbol(painter, name, rect, {color, Qt::white, SymbolRole::mark}, ground);
}

void paintDecoration(QPainter &painter, const QString &name, const QRectF &rect, const QColor &color)
{
    paintSymbol(painter, name, rect, {color, Qt::white, SymbolRole::decoration});
}

std::optional<SymbolPicture> symbolOf(const QPixmap &pixmap)
{
    if (pixmap.isNull())
        return std::nullopt;
    // The style asks at each paint of every picture it draws: each picture
    // (known by its key, which changes with its pixels) is read once.
    thread_local QHash<qint64, std::optional<SymbolPicture>> known;
    if (const auto found = known.constFind(pixmap.cacheKey()); found != known.cend())
        return *found;
    const QImage image = pixmap.toImage();
    const QString name = image.text(pictureSymbolKey);
    std::optional<SymbolPicture> symbol;
    if (!name.isEmpty())
        symbol = SymbolPicture{name, QColor::fromString(image.text(pictureColorKey)),
                               QColor::fromString(image.text(pictureGlyphKey)),
                               image.text(pictureRoleKey) == u"mark" ? SymbolRole::mark : SymbolRole::decoration};
    if (known.size() >= 1024)
        known.clear();
    known.insert(pixmap.cacheKey(), symbol);
    return symbol;
}

QPixmap settledSymbol(const QPixmap &pixmap, const QColor &ground)
{
    const auto symbol = symbolOf(pixmap);
    if (!symbol || symbol->role != SymbolRole::mark)
        return pixmap;
    const SymbolLook look{symbol->color, symbol->glyph, symbol->role};
    const SymbolLook shown = settled(symbol->name, qMax(pixmap.width(), pixmap.height()), look, ground);
    if (shown.color == look.color && shown.glyph == look.glyph)
        return pixmap;
    const double dpr = pixmap.devicePixelRatio();
    return lookPicture(symbol->name, pixmap.width() / dpr, shown, dpr);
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
