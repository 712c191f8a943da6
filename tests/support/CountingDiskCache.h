#pragma once

#include <QNetworkDiskCache>

// The disk level of a UrlCache, counting every look-up (metadata or body), found or not, so that a
// test sees whether an answer came from memory.
class CountingDiskCache : public QNetworkDiskCache
{
public:
    explicit CountingDiskCache(const QString &directory)
    {
        setCacheDirectory(directory);
        setMaximumCacheSize(256LL * 1024 * 1024);
    }

    QNetworkCacheMetaData metaData(const QUrl &url) override
    {
        ++reads;
        return QNetworkDiskCache::metaData(url);
    }

    QIODevice *data(const QUrl &url) override
    {
        ++reads;
        return QNetworkDiskCache::data(url);
    }

    int reads = 0;
};
