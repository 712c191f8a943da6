#pragma once

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QUrl>
#include <functional>
#include <list>
#include <optional>

// A cache of images by address that holds at most `countLimit` images and `costLimit` bytes of them (an
// image costs what its owner says, most often its pixel bytes); the least recently used image goes first.
// Safe to use from any thread.
class PictureCache
{
public:
    PictureCache(qsizetype countLimit, qint64 costLimit);

    // The pictures drawn on the processor at the size of the items that show them (covers with their
    // corners rounded, shapes, the glass panels' corners): a few hundred small ones, 16 MiB at most.
    static PictureCache &drawn();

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
