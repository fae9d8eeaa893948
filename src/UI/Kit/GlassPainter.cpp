/*
 * Painting helpers for glass surfaces: rounded paths, strokes kept inside a shape, and blurred
 * shadows drawn as nine slices from a cached mask. paintGlass draws the shadow, fill layers and
 * rim once into a pixmap keyed by size and look, reuses it from a process-wide cache, and then
 * runs the content callback on top. The shadow masks, their tints and the surfaces each live in
 * their own static cache; shadowCacheMisses reports how often a mask was built.
 */
#include "UI/Kit/GlassPainter.h"

#include <cmath>
#include <vector>

#include <QCache>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace Lumio::Kit {

namespace {

// Counts shadow masks built, read through shadowCacheMisses.
int g_shadowMisses = 0;

// Three box blurs in a row come close to a Gaussian; on the alpha channel
// of a premultiplied image.
void boxBlurAlpha(QImage &image, int radius)
{
    // A radius of 0 leaves the image as it is.
    if (radius < 1)
        return;
    const int w = image.width();
    const int h = image.height();
    // The alpha values are copied out to ints so the sums cannot overflow a byte.
    std::vector<int> alpha(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            alpha[size_t(y) * w + x] = qAlpha(line[x]);
    }
    std::vector<int> tmp(alpha.size());
    const auto pass = [&](std::vector<int> &src, std::vector<int> &dst, bool horizontal) {
        const int outer = horizontal ? h : w;
        const int inner = horizontal ? w : h;
        const int window = 2 * radius + 1;
        for (int o = 0; o < outer; ++o) {
            const auto at = [&](int i) -> int & {
                const int c = std::clamp(i, 0, inner - 1);
                return horizontal ? src[size_t(o) * w + c] : src[size_t(c) * w + o];
            };
            int sum = 0;
            // The first window covers -radius..radius, and pixels outside the image count as 0, so
            // edges fade toward transparent.
            for (int i = -radius; i <= radius; ++i)
                sum += (i < 0 || i >= inner) ? 0 : at(i);
            for (int i = 0; i < inner; ++i) {
                int &out = horizontal ? dst[size_t(o) * w + i] : dst[size_t(i) * w + o];
                // Always divided by the full window: with radius 2, five samples, even at the
                // edges.
                out = sum / window;
                const int add = i + radius + 1;
                const int drop = i - radius;
                // Slides the window: adds the entering sample and drops the leaving one.
                sum += (add < inner ? at(add) : 0) - (drop >= 0 ? at(drop) : 0);
            }
        }
    };
    // Three horizontal and vertical pairs; each pair ends back in alpha.
    for (int i = 0; i < 3; ++i) {
        pass(alpha, tmp, true);
        pass(tmp, alpha, false);
    }
    for (int y = 0; y < h; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int a = alpha[size_t(y) * w + x];
            // Premultiplied black with alpha a; any colour is thrown away, leaving a pure mask.
            line[x] = qRgba(0, 0, 0, a);
        }
    }
}

struct ShadowSlices
{
    QPixmap pixmap;
    int corner = 0; // device pixels from each edge to the stretched middle
    int margin = 0; // device pixels of blur around the shape
};

const ShadowSlices &shadowSlices(int radius, int blur, double dpr)
{
    static QHash<QString, ShadowSlices> cache;
    const QString key = QString::number(radius) + u'/' + QString::number(blur) + u'/' + QString::number(dpr);
    if (const auto found = cache.constFind(key); found != cache.constEnd())
        return found.value();
    ++g_shadowMisses;
    const int r = qRound(radius * dpr);
    const int m = qRound(blur * dpr);
    // For r = 18, m = 4 at dpr 1 the shape is 45 px and the image 53 px.
    const int shapeSide = 2 * r + 2 * m + 1;
    const int side = shapeSide + 2 * m;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRoundedRect(QRectF(m, m, shapeSide, shapeSide), r, r);
    }
    // The blur radius of the look is about two standard deviations; three
    // box passes of width 2k+1 give a deviation of about k.
    boxBlurAlpha(image, qMax(1, m / 2));
    // Corner = margin + radius + blur spread; past that the mask is uniform, so its middle can be
    // stretched.
    ShadowSlices slices{QPixmap::fromImage(image), m + r + m, m};
    return *cache.insert(key, slices);
}

} // namespace

QPainterPath roundedPath(const QRectF &rect, double radius)
{
    // The radius is clamped to 0 and to half the shorter side.
    const double r = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2.0);
    QPainterPath path;
    path.addRoundedRect(rect, r, r);
    return path;
}

void strokeInside(QPainter &painter, const QRectF &rect, double radius, double width, const QBrush &brush)
{
    const double half = width / 2.0;
    // Inset by half the pen so the whole stroke lies within rect.
    const QRectF inner = rect.adjusted(half, half, -half, -half);
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(brush, width));
    // The radius shrinks by the same half so the stroke follows the outer curve.
    painter.drawPath(roundedPath(inner, std::max(0.0, radius - half)));
    painter.restore();
}

QMarginsF shadowMargins(const std::optional<ShadowSpec> &shadow)
{
    if (!shadow)
        return {};
    const double b = shadow->blur;
    // Blur 4 with offset (0,1) gives left 4, top 3, right 4, bottom 5.
    return {std::max(0.0, b - shadow->offset.x()), std::max(0.0, b - shadow->offset.y()),
            b + std::max(0.0, shadow->offset.x()), b + std::max(0.0, shadow->offset.y())};
}

int shadowCacheMisses()
{
    return g_shadowMisses;
}

void paintShadow(QPainter &painter, const QRectF &rect, double radius, const ShadowSpec &shadow)
{
    // A fully transparent colour or an empty rect draws nothing.
    if (shadow.color.alpha() == 0 || rect.isEmpty())
        return;
    const double dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const double r = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2.0);
    // Radius and blur are rounded to whole numbers for the cache key; blur is at least 1.
    const int blur = qMax(1, qRound(shadow.blur));
    const ShadowSlices &slices = shadowSlices(qRound(r), blur, dpr);
    const double c = slices.corner / dpr; // logical
    const double m = slices.margin / dpr;
    // The shape moves by the offset and grows by the blur margin.
    const QRectF target = rect.translated(shadow.offset).adjusted(-m, -m, m, m);
    const int src = slices.pixmap.width();
    const int sc = slices.corner;
    const double midW = std::max(0.0, target.width() - 2 * c);
    const double midH = std::max(0.0, target.height() - 2 * c);
    // When the target is narrower than two corners, the corners shrink to half of it and the
    // middle falls to 0.
    const double cw = std::min(c, target.width() / 2);
    const double ch = std::min(c, target.height() / 2);
    const double xs[3] = {target.left(), target.left() + cw, target.right() - cw};
    const double ws[3] = {cw, midW, cw};
    const double ys[3] = {target.top(), target.top() + ch, target.bottom() - ch};
    const double hs[3] = {ch, midH, ch};
    const int sxs[3] = {0, sc, src - sc};

    painter.save();
    // Alpha goes through opacity, so the tinted mask itself stays opaque.
    painter.setOpacity(painter.opacity() * shadow.color.alphaF());
    // The shadow's hue: paint the black mask through a colour layer.
    const bool black = shadow.color.red() == 0 && shadow.color.green() == 0 && shadow.color.blue() == 0;
    QPixmap tintedPixmap;
    const QPixmap *source = &slices.pixmap;
    if (!black) {
        static QHash<QString, QPixmap> tintCache;
        const QString key = QString::number(qintptr(slices.pixmap.cacheKey())) + u'/'
                            + QString::number(shadow.color.rgb(), 16);
        auto found = tintCache.find(key);
        if (found == tintCache.end()) {
            QImage tinted = slices.pixmap.toImage();
            QPainter p(&tinted);
            // SourceIn keeps the mask's alpha and replaces its colour.
            p.setCompositionMode(QPainter::CompositionMode_SourceIn);
            QColor solid = shadow.color;
            solid.setAlpha(255);
            p.fillRect(tinted.rect(), solid);
            p.end();
            found = tintCache.insert(key, QPixmap::fromImage(tinted));
        }
        source = &found.value();
    }
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (ws[col] <= 0 || hs[row] <= 0)
                continue;
            // Corner slices keep their size; the middle column and row use one source pixel,
            // stretched.
            const int sw = (col == 0 || col == 2) ? qRound(ws[col] * dpr) : 1;
            const int sh = (row == 0 || row == 2) ? qRound(hs[row] * dpr) : 1;
            // Right and bottom slices are taken from the far edge of the mask.
            const int sx = col == 2 ? src - sw : sxs[col];
            // The column offsets serve the rows too.
            const int sy = row == 2 ? src - sh : sxs[row]; // the pixmap is square
            painter.drawPixmap(QRectF(xs[col], ys[row], ws[col], hs[row]), *source, QRectF(sx, sy, sw, sh));
        }
    }
    painter.restore();
}

void paintGlassFill(QPainter &painter, const QRectF &rect, double radius, const SurfaceLayers &layers)
{
    const QPainterPath path = roundedPath(rect, radius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Base first, then wash, tint wash and highlight, each on top.
    painter.fillPath(path, layers.base);
    if (layers.wash.alpha() > 0)
        painter.fillPath(path, layers.wash);
    if (layers.tintWash && layers.tintWash->alpha() > 0)
        painter.fillPath(path, *layers.tintWash);
    if (layers.highlight.alpha() > 0) {
        // Fades from the top to highlightEnd of the height: 0.5 on 40 px is clear from y = 20.
        QLinearGradient gradient(rect.topLeft(), QPointF(rect.left(), rect.top() + rect.height() * layers.highlightEnd));
        QColor clear = layers.highlight;
        clear.setAlpha(0);
        gradient.setColorAt(0, layers.highlight);
        gradient.setColorAt(1, clear);
        painter.fillPath(path, gradient);
    }
    painter.restore();
}

void paintGlassRim(QPainter &painter, const QRectF &rect, double radius, const SurfaceLayers &layers)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A solid rim is rim[0] alone; otherwise a three-stop diagonal gradient.
    if (layers.solid) {
        strokeInside(painter, rect, radius, layers.rimWidth, layers.rim[0]);
    } else {
        QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
        gradient.setColorAt(0, layers.rim[0]);
        gradient.setColorAt(0.5, layers.rim[1]);
        gradient.setColorAt(1, layers.rim[2]);
        strokeInside(painter, rect, radius, layers.rimWidth, gradient);
    }
    painter.restore();
}

namespace {

QString colorKey(const QColor &color)
{
    // Hex rgba64 includes alpha, so colours that differ only in alpha get different keys.
    return QString::number(color.rgba64(), 16);
}

QString surfaceKey(const QSize &pixels, double radius, const SurfaceLayers &layers, double dpr)
{
    QString key = QString::number(pixels.width()) + u'x' + QString::number(pixels.height()) + u'r'
                  + QString::number(radius) + u'@' + QString::number(dpr) + (layers.solid ? u's' : u'f')
                  + colorKey(layers.base) + colorKey(layers.wash) + colorKey(layers.highlight)
                  + QString::number(layers.highlightEnd) + QString::number(layers.rimWidth);
    if (layers.tintWash)
        key += u't' + colorKey(*layers.tintWash);
    for (const QColor &rim : layers.rim)
        key += colorKey(rim);
    if (layers.shadow)
        key += u'd' + colorKey(layers.shadow->color) + QString::number(layers.shadow->blur)
               + QString::number(layers.shadow->offset.y());
    return key;
}

} // namespace

void paintGlass(QPainter &painter, const QRectF &rect, double radius, const SurfaceLayers &layers,
                const std::function<void()> &content)
{
    // A whole surface (shadow, fill, rim) is drawn once per size and look and
    // then copied: cards of a list share one picture.
    static QCache<QString, QPixmap> surfaces(48 * 1024 * 1024);
    const double dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QMarginsF room = shadowMargins(layers.shadow);
    const QSizeF logical = rect.size() + QSizeF(room.left() + room.right(), room.top() + room.bottom());
    // Device pixels, including the room around the rect for the shadow.
    const QSize pixels = (logical * dpr).toSize();
    // With nothing to draw, the content still runs.
    if (pixels.isEmpty()) {
        if (content)
            content();
        return;
    }
    const QString key = surfaceKey(pixels, radius, layers, dpr);
    QPixmap surface;
    if (const QPixmap *found = surfaces.object(key)) {
        surface = *found;
    } else {
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(dpr);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // Offset by the shadow room so the shadow fits inside the image.
        const QRectF local(QPointF(room.left(), room.top()), rect.size());
        if (layers.shadow)
            paintShadow(p, local, radius, *layers.shadow);
        paintGlassFill(p, local, radius, layers);
        paintGlassRim(p, local, radius, layers);
        p.end();
        surface = QPixmap::fromImage(image);
        // The cache owns the new copy; the cost is 4 bytes per pixel.
        surfaces.insert(key, new QPixmap(surface), pixels.width() * pixels.height() * 4);
    }
    // Shifted back by the room so the fill lands exactly on rect.
    painter.drawPixmap(QPointF(rect.left() - room.left(), rect.top() - room.top()), surface);
    // Content runs after the surface, so it paints on top of it.
    if (content)
        content();
}

} // namespace Lumio::Kit
