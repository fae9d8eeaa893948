/*
 * Keeps a least-recently-used cache. A list holds the entries from most to least recently used,
 * and a hash maps each key to its list node, so lookups, moves to the front and removals never
 * walk the list. insert and find keep the two in step, and trim evicts from the back until both
 * limits hold.
 */
#include "Theme/ThumbnailCache.h"

namespace Lumio {

ThumbnailCache::ThumbnailCache(int countLimit, qint64 byteLimit) : m_countLimit(countLimit), m_byteLimit(byteLimit) {}

QImage ThumbnailCache::find(const QString &key)
{
    const auto found = m_index.constFind(key);
    if (found == m_index.constEnd())
        return {};
    // splice relinks the node without copying it, so the iterator stored in m_index stays valid.
    m_entries.splice(m_entries.begin(), m_entries, found.value());
    return m_entries.front().image;
}

void ThumbnailCache::insert(const QString &key, const QImage &image)
{
    // Replacing a key first drops the old entry so its bytes are not counted twice; an image
    // rejected below still removes the old one.
    if (const auto found = m_index.constFind(key); found != m_index.constEnd()) {
        m_bytes -= found.value()->image.sizeInBytes();
        m_entries.erase(found.value());
        m_index.erase(found);
    }
    if (image.isNull() || image.sizeInBytes() > m_byteLimit || m_countLimit <= 0)
        return;
    m_entries.push_front({key, image});
    m_index.insert(key, m_entries.begin());
    m_bytes += image.sizeInBytes();
    trim();
}

void ThumbnailCache::clear()
{
    m_entries.clear();
    m_index.clear();
    m_bytes = 0;
}

void ThumbnailCache::trim()
{
    while (!m_entries.empty() && (int(m_index.size()) > m_countLimit || m_bytes > m_byteLimit)) {
        const Entry &last = m_entries.back();
        m_bytes -= last.image.sizeInBytes();
        m_index.remove(last.key);
        m_entries.pop_back();
    }
}

} // namespace Lumio
