/*
 * Pairs a list in order of use with a hash of iterators into it, so lookup, reordering and
 * eviction need no search through the list.
 */
#include "Drawing/PictureCache.h"

PictureCache::PictureCache(qsizetype countLimit, qint64 costLimit) : m_countLimit(countLimit), m_costLimit(costLimit) {}

PictureCache &PictureCache::drawn()
{
    static PictureCache cache(400, 16LL * 1024 * 1024);
    return cache;
}

std::optional<QImage> PictureCache::image(const QUrl &url)
{
    QMutexLocker lock(&m_mutex);
    const auto found = m_index.constFind(url);
    if (found == m_index.cend())
        return std::nullopt;
    // Splicing moves the node without invalidating its iterator, so the index stays right.
    m_entries.splice(m_entries.begin(), m_entries, *found);
    return m_entries.front().image;
}

QImage PictureCache::imageOr(const QUrl &url, const std::function<QImage()> &make)
{
    if (std::optional<QImage> found = image(url))
        return *found;
    // `make` runs without the lock, so two threads may both draw one picture; the later insert
    // replaces the earlier.
    QImage made = make();
    insert(url, made, made.sizeInBytes());
    return made;
}

void PictureCache::insert(const QUrl &url, const QImage &image, qint64 cost)
{
    QMutexLocker lock(&m_mutex);
    if (const auto found = m_index.constFind(url); found != m_index.cend()) {
        m_totalCost -= (*found)->cost;
        m_entries.erase(*found);
        m_index.erase(found);
    }
    m_entries.push_front(Entry { url, image, cost });
    m_index.insert(url, m_entries.begin());
    m_totalCost += cost;
    evict();
}

void PictureCache::evict()
{
    // Runs with the caller's lock held. An image dearer than the whole cost limit empties the
    // cache, itself included, though `imageOr()` still returns it.
    while (!m_entries.empty() && (qsizetype(m_entries.size()) > m_countLimit || m_totalCost > m_costLimit)) {
        m_totalCost -= m_entries.back().cost;
        m_index.remove(m_entries.back().url);
        m_entries.pop_back();
    }
}

qsizetype PictureCache::count() const
{
    QMutexLocker lock(&m_mutex);
    return qsizetype(m_entries.size());
}

qint64 PictureCache::totalCost() const
{
    QMutexLocker lock(&m_mutex);
    return m_totalCost;
}
