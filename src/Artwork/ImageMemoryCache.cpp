/*
 * Turns encoded image bytes into a picture and the cost the cache charges for it. decode tries
 * thumbnail first and falls back to a whole decode only when that yields nothing, as for SVG.
 */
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
    // A 3000x2000 image is read at 512x341; smaller images are not enlarged.
    if (full.isValid() && qMax(full.width(), full.height()) > ImageMemoryCache::kMaxSide)
        reader.setScaledSize(full.scaled(ImageMemoryCache::kMaxSide, ImageMemoryCache::kMaxSide, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    // Still needed when the reader could not tell the size beforehand, as no scaled size was set
    // then.
    if (qMax(image.width(), image.height()) > ImageMemoryCache::kMaxSide)
        image = image.scaled(
            ImageMemoryCache::kMaxSide, ImageMemoryCache::kMaxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

} // namespace

ImageMemoryCache::ImageMemoryCache(qsizetype countLimit, qint64 costLimit) : PictureCache(countLimit, costLimit) {}

ImageMemoryCache &ImageMemoryCache::shared()
{
    // Built once, on the first call, even if several threads race to it.
    static ImageMemoryCache cache;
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
    // A 20x20 drawing comes to 1,600 and is charged 16,384; a 100x100 one is charged its 40,000.
    return Decoded { whole, qMax(kMinimumWholeCost, 4 * qint64(points.width() * points.height())) };
}
