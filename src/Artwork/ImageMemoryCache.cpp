#include "Artwork/ImageMemoryCache.h"

#include <QBuffer>
#include <QImageReader>

namespace {

std::optional<QImage> thumbnail(const QByteArray &data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Only bitmaps are thumbnailed; a vector drawing is drawn whole instead.
    if (!reader.canRead() || reader.format().startsWith("svg"))
        return std::nullopt;
    reader.setAutoTransform(true);
    // Decoders that can (JPEG) then produce the small image directly, never holding the full one.
    const QSize full = reader.size();
    if (full.isValid() && qMax(full.width(), full.height()) > ImageMemoryCache::kMaxSide)
        reader.setScaledSize(full.scaled(ImageMemoryCache::kMaxSide, ImageMemoryCache::kMaxSide, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    if (qMax(image.width(), image.height()) > ImageMemoryCache::kMaxSide)
        image = image.scaled(
            ImageMemoryCache::kMaxSide, ImageMemoryCache::kMaxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

} // namespace

ImageMemoryCache::ImageMemoryCache(qsizetype countLimit, qint64 costLimit)
    : m_countLimit(countLimit), m_costLimit(costLimit)
{
}

ImageMemoryCache &ImageMemoryCache::shared()
{
    static ImageMemoryCache cache;
    return cache;
}

ImageMemoryCache &ImageMemoryCache::drawn()
{
    static ImageMemoryCache cache(kCountLimit, 16LL * 1024 * 1024);
    return cache;
}

std::optional<ImageMemoryCache::Decoded> ImageMemoryCache::decode(const QByteArray &data)
{
    if (const std::optional<QImage> small = thumbnail(data))
        return Decoded { *small, qint64(small->width()) * small->height() * 4 };
    const QImage whole = QImage::fromData(data);
    if (whole.isNull())
        return std::nullopt;
    const QSizeF points = whole.deviceIndependentSize();
    return Decoded { whole, qMax(kMinimumWholeCost, 4 * qint64(points.width() * points.height())) };
}

std::optional<QImage> ImageMemoryCache::image(const QUrl &url)
{
    QMutexLocker lock(&m_mutex);
    const auto found = m_index.constFind(url);
    if (found == m_index.cend())
        return std::nullopt;
    m_entries.splice(m_entries.begin(), m_entries, *found);
    return m_entries.front().image;
}

QImage ImageMemoryCache::imageOr(const QUrl &url, const std::function<QImage()> &make)
{
    if (std::optional<QImage> found = image(url))
        return *found;
    QImage made = make();
    insert(url, made, made.sizeInBytes());
    return made;
}

void ImageMemoryCache::insert(const QUrl &url, const QImage &image, qint64 cost)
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

void ImageMemoryCache::evict()
{
    while (!m_entries.empty() && (qsizetype(m_entries.size()) > m_countLimit || m_totalCost > m_costLimit)) {
        m_totalCost -= m_entries.back().cost;
        m_index.remove(m_entries.back().url);
        m_entries.pop_back();
    }
}

qsizetype ImageMemoryCache::count() const
{
    QMutexLocker lock(&m_mutex);
    return qsizetype(m_entries.size());
}

qint64 ImageMemoryCache::totalCost() const
{
    QMutexLocker lock(&m_mutex);
    return m_totalCost;
}
