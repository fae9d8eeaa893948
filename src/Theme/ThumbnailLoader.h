#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QThreadPool>

#include "Theme/ThumbnailCache.h"

namespace Lumio {

// Makes thumbnails off the main thread on a small pool of its own and keeps
// them in a bounded cache. Results come back on the main thread as ready();
// a failed load stores nothing, so the next request tries again.
class ThumbnailLoader : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ThumbnailLoader)

public:
    explicit ThumbnailLoader(int threads = 2, qint64 byteLimit = ThumbnailCache::defaultByteLimit,
                             QObject *parent = nullptr);
    // Waits for running decodes; queued ones are dropped.
    ~ThumbnailLoader() override;

    // The cached image under cacheKey, or a null image after starting a load
    // (unless one for that key is already running).
    QImage request(const QString &cacheKey, const QString &path, const QSize &pixelBox);
    QImage cached(const QString &cacheKey) { return m_cache.find(cacheKey); }

    ThumbnailCache &cache() { return m_cache; }
    int pending() const { return int(m_running.size()); }
    // Number of decodes started so far.
    int loadsStarted() const { return m_started; }

Q_SIGNALS:
    // image is null when the file could not be made into a thumbnail.
    void ready(const QString &cacheKey, const QImage &image);

private:
    QThreadPool m_pool;
    ThumbnailCache m_cache;
    QSet<QString> m_running;
    int m_started = 0;
};

} // namespace Lumio
