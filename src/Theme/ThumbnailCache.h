#pragma once

#include <list>

#include <QHash>
#include <QImage>
#include <QString>

namespace Lumio {

// Thumbnails made so far, by cache key, in memory only. Bounded both by
// count and by the bytes of their pixels: beyond either limit the least
// recently used entries leave. A single image larger than the byte budget
// is not kept.
class ThumbnailCache
{
public:
    static constexpr int defaultCountLimit = 400;
    static constexpr qint64 defaultByteLimit = 192LL * 1024 * 1024;

    explicit ThumbnailCache(int countLimit = defaultCountLimit, qint64 byteLimit = defaultByteLimit);
    // The index points into the list: no copies.
    ThumbnailCache(const ThumbnailCache &) = delete;
    ThumbnailCache &operator=(const ThumbnailCache &) = delete;

    // The stored image (now the most recently used), or a null image.
    QImage find(const QString &key);
    bool contains(const QString &key) const { return m_index.contains(key); }
    void insert(const QString &key, const QImage &image);
    void clear();

    int count() const { return int(m_index.size()); }
    qint64 bytes() const { return m_bytes; }
    int countLimit() const { return m_countLimit; }
    qint64 byteLimit() const { return m_byteLimit; }

private:
    struct Entry
    {
        QString key;
        QImage image;
    };
    void trim();

    int m_countLimit;
    qint64 m_byteLimit;
    qint64 m_bytes = 0;
    std::list<Entry> m_entries; // most recently used first
    QHash<QString, std::list<Entry>::iterator> m_index;
};

} // namespace Lumio
