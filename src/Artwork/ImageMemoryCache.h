#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QUrl>
#include <functional>
#include <list>
#include <optional>

// The process-wide cache of decoded artwork, at most 400 images and 64 MiB (an image costs its pixel
// bytes); the least recently used image goes first. Safe to use from any thread.
class ImageMemoryCache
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
    // The pictures drawn on the processor at the size of the items that show them (covers with their
    // corners rounded, shapes, the glass panels' corners): a few hundred small ones, 16 MiB at most.
    static ImageMemoryCache &drawn();

    // Bitmaps become a thumbnail whose longer side is at most 512 pixels, with the file's orientation
    // applied, costing their pixel bytes. Bytes that give no thumbnail (a vector drawing has no pixels to
    // thumbnail) are decoded whole, at their own size, and cost 4 bytes a point but never less than
    // 16,384. None for bytes that are no image either way. The bytes are untrusted: Qt's image
    // allocation limit stays on.
    static std::optional<Decoded> decode(const QByteArray &data);

    std::optional<QImage> image(const QUrl &url);
    void insert(const QUrl &url, const QImage &image, qint64 cost);
    // The image under `url`, or else the one `make` gives, kept at the cost of its pixel bytes.
    QImage imageOr(const QUrl &url, const std::function<QImage()> &make);

    qsizetype count() const;
    qint64 totalCost() const;

private:
    struct Entry
    {
        QUrl url;
        QImage image;
        qint64 cost;
    };
    void evict();

    const qsizetype m_countLimit;
    const qint64 m_costLimit;
    mutable QMutex m_mutex;
    std::list<Entry> m_entries; // most recently used first
    QHash<QUrl, std::list<Entry>::iterator> m_index;
    qint64 m_totalCost = 0;
};
