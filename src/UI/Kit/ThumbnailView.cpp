/*
 * Shows a thumbnail from a shared loader, requesting it lazily on paint and accepting only the
 * result that matches the last request. setFile resets the image and the request. paintEvent
 * computes the cache key for the present size and device pixel ratio, asks the loader once per
 * key, and draws the placeholder or the image. In framed mode, the shadow, clip and rim are
 * rendered once into an off-screen pixmap keyed by image, theme, scale and target size, and that
 * pixmap is reused on later paints.
 */
#include "UI/Kit/ThumbnailView.h"

#include <QLinearGradient>
#include <QPainter>

#include "Theme/Palette.h"
#include "Theme/ThumbnailKey.h"
#include "Theme/ThumbnailLoader.h"
#include "UI/Kit/GlassPainter.h"
#include "UI/Kit/KitIcons.h"
#include "UI/Kit/KitLook.h"

namespace Lumio::Kit {

ThumbnailView::ThumbnailView(ThumbnailLoader &loader, const QSize &size, QWidget *parent)
    : QWidget(parent), m_loader(loader), m_size(size)
{
    setFixedSize(size);
    // Every view hears every ready signal; onReady keeps only the one for its own request.
    connect(&m_loader, &ThumbnailLoader::ready, this, &ThumbnailView::onReady);
}

ThumbnailView::~ThumbnailView() = default;

void ThumbnailView::setFile(const QString &path, const QString &cacheKey)
{
    // Compares identities rather than raw strings, so a call naming the same picture keeps the
    // loaded image and triggers no reload.
    if (thumbnailIdentity(cacheKey, path, m_size) == thumbnailIdentity(m_key, m_path, m_size))
        return;
    m_path = path;
    m_key = cacheKey;
    // Clearing the request lets the next paint ask the loader again.
    m_requested.clear();
    m_image = QImage();
    update();
}

void ThumbnailView::setFrameRadius(double radius)
{
    m_frameRadius = radius;
    update();
}

QString ThumbnailView::currentCacheKey() const
{
    // The key includes the device pixel ratio, so moving to a screen of another scale yields a new
    // key and a fresh request on the next paint.
    return thumbnailCacheKey(m_key, QSizeF(m_size), devicePixelRatioF());
}

void ThumbnailView::onReady(const QString &cacheKey, const QImage &image)
{
    if (cacheKey != m_requested)
        return; // a late result for another file or size
    m_image = image;
    update();
}

void ThumbnailView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const bool dark = isDark(this);
    if (!m_path.isEmpty() && m_image.isNull()) {
        const QString key = currentCacheKey();
        if (key != m_requested) {
            m_requested = key;
            const QSize pixels = (QSizeF(m_size) * devicePixelRatioF()).toSize();
            // Whatever the loader returns at once is shown; a null result waits for onReady.
            m_image = m_loader.request(key, m_path, pixels);
        }
    }
    const QRectF r = rect();
    // Also fills under an unframed image, so the faint ground shows around letterboxed edges.
    if (m_image.isNull() || m_frameRadius <= 0) {
        // The quaternary label colour at 30 %.
        painter.fillPath(roundedPath(r, 4), Theme::withOpacity(Theme::primary().resolve(dark), 0.25 * 0.3));
    }
    if (m_image.isNull()) {
        // The symbol is at most 22 px, or half the shorter side: a 30 by 40 view gets 15.
        const double side = qMin(22.0, qMin(r.width(), r.height()) * 0.5);
        // A stand-in while the picture loads: it adorns, it tells nothing.
        paintDecoration(painter, QStringLiteral("photo"),
                        QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side),
                        Theme::secondary().resolve(dark));
        return;
    }
    // The image's logical size in the view's scale; a 200 px image with ratio 1 on a 2x screen
    // counts as 100, and is then scaled up or down to fit, keeping its aspect.
    QSizeF shown = QSizeF(m_image.size()) / m_image.devicePixelRatio() / devicePixelRatioF();
    shown.scale(r.size(), Qt::KeepAspectRatio);
    QRectF target(QPointF(), shown);
    target.moveCenter(r.center());
    if (m_frameRadius > 0) {
        const double dpr = devicePixelRatioF();
        const ThumbnailFrameLook look = thumbnailFrameLook(dark);
        const QMarginsF room = shadowMargins(look.shadow);
        // The framed pixmap's cache key: image, light or dark look, scale and target size.
        const QString key = QString::number(m_image.cacheKey()) + (dark ? u'd' : u'l') + QString::number(dpr)
                            + QString::number(target.width()) + u'x' + QString::number(target.height());
        if (key != m_framedKey) {
            const QSizeF logical(target.width() + room.left() + room.right(),
                                 target.height() + room.top() + room.bottom());
            // The canvas is enlarged by the shadow margins so the shadow is not cut off, and it is
            // allocated in device pixels.
            QImage framed((logical * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
            framed.setDevicePixelRatio(dpr);
            framed.fill(Qt::transparent);
            QPainter p(&framed);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            const QRectF local(QPointF(room.left(), room.top()), target.size());
            paintShadow(p, local, m_frameRadius, look.shadow);
            p.save();
            // Only the image is clipped to the rounded shape; the shadow is painted before it and
            // the rim after it.
            p.setClipPath(roundedPath(local, m_frameRadius));
            p.drawImage(local, m_image);
            p.restore();
            QLinearGradient rim(local.topLeft(), local.bottomRight());
            rim.setColorAt(0, look.rim[0]);
            rim.setColorAt(1, look.rim[1]);
            strokeInside(p, local, m_frameRadius, look.rimWidth, rim);
            p.end();
            m_framed = QPixmap::fromImage(framed);
            m_framedKey = key;
        }
        // Shifted back by the shadow margins so that the image itself lands on target.
        painter.drawPixmap(QPointF(target.left() - room.left(), target.top() - room.top()), m_framed);
    } else {
        painter.drawImage(target, m_image);
    }
}

} // namespace Lumio::Kit
