#pragma once

#include "Drawing/PictureCache.h"

#include <QByteArray>
#include <QImage>
#include <optional>

// The process-wide cache of decoded artwork, at most 400 images and 64 MiB (an image costs its pixel
// bytes); the least recently used image goes first. Safe to use from any thread.
class ImageMemoryCache : public PictureCache
{
public:
    struct Decoded
    {
        QImage image;
        qint64 cost = 0;
    };

    static constexpr qsizetype kCountLimit = 400;
    static constexpr qint64 kCostLimit = 64LL * 1024 * 1024;
    static constexpr int kMaxSide = 512;
    static constexpr qint64 kMinimumWholeCost = 16'384;

    explicit ImageMemoryCache(qsizetype countLimit = kCountLimit, qint64 costLimit = kCostLimit);

    static ImageMemoryCache &shared();

    // Bitmaps become a thumbnail whose longer side is at most 512 pixels, with the file's orientation
    // applied, costing their pixel bytes. Bytes that give no thumbnail (a vector drawing has no pixels to
    // thumbnail) are decoded whole, at their own size, and cost 4 bytes a point but never less than
    // 16,384. None for bytes that are no image either way. The bytes are untrusted: Qt's image
    // allocation limit stays on.
    static std::optional<Decoded> decode(const QByteArray &data);
};
