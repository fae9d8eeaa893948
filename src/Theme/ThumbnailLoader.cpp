/*
 * Serves thumbnails from the cache, or starts one background decode per key on the loader's own
 * thread pool. A watcher delivers each result back to this object's thread, where it is cached and
 * announced through ready().
 */
#include "Theme/ThumbnailLoader.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include "Theme/ThumbnailDecoder.h"

namespace Lumio {

ThumbnailLoader::ThumbnailLoader(int threads, qint64 byteLimit, QObject *parent)
    : QObject(parent), m_cache(ThumbnailCache::defaultCountLimit, byteLimit)
{
    m_pool.setMaxThreadCount(qMax(1, threads));
}

ThumbnailLoader::~ThumbnailLoader()
{
    // clear() drops queued decodes before waitForDone, so destruction waits only for the decodes
    // already running.
    m_pool.clear();
    m_pool.waitForDone();
}

QImage ThumbnailLoader::request(const QString &cacheKey, const QString &path, const QSize &pixelBox)
{
    QImage image = m_cache.find(cacheKey);
    // A key already in m_running returns a null image without a second decode; the caller waits
    // for ready().
    if (!image.isNull() || m_running.contains(cacheKey))
        return image;
    m_running.insert(cacheKey);
    ++m_started;
    auto *watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, cacheKey]() {
        watcher->deleteLater();
        m_running.remove(cacheKey);
        // A canceled future has no result to read, so it counts as a failed load and is not
        // cached.
        const QImage result = watcher->isCanceled() ? QImage() : watcher->result();
        if (!result.isNull())
            m_cache.insert(cacheKey, result);
        Q_EMIT ready(cacheKey, result);
    });
    watcher->setFuture(QtConcurrent::run(&m_pool, decodeThumbnail, path, pixelBox));
    return {};
}

} // namespace Lumio
