#pragma once

#include <QAbstractNetworkCache>
#include <QByteArray>
#include <QHash>
#include <QNetworkCacheMetaData>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <list>
#include <memory>
#include <unordered_map>

class QNetworkAccessManager;
class QNetworkDiskCache;
class QNetworkReply;

// An HTTP cache of two levels: the most recently used responses in memory, above a disk cache that
// outlives the run. The network layer still decides from each response's headers whether it may be kept
// and whether a kept one is fresh or must be asked for again; this only keeps what it is handed. A
// response the memory level holds is answered without touching the disk; one read from disk is kept in
// memory from then on. A body on its way in is held in memory only up to kHeldBytes, and past that in a
// file beside the disk level, so a long transfer (or one refused by its reader) costs no more memory here
// than that. Lives on its manager's thread.
class UrlCache : public QAbstractNetworkCache
{
    Q_OBJECT

public:
    static constexpr qint64 kMemoryBytes = 64LL * 1024 * 1024;
    static constexpr qint64 kDiskBytes = 256LL * 1024 * 1024;
    static constexpr qint64 kHeldBytes = 1024 * 1024;

    // Owns `disk`. The memory level counts a response by its body's bytes.
    explicit UrlCache(QNetworkDiskCache *disk, qint64 memoryBytes = kMemoryBytes);
    ~UrlCache() override;

    // Makes this the cache of `manager`, which owns it from then on.
    void install(QNetworkAccessManager *manager);

    QNetworkCacheMetaData metaData(const QUrl &url) override;
    void updateMetaData(const QNetworkCacheMetaData &metaData) override;
    QIODevice *data(const QUrl &url) override;
    bool remove(const QUrl &url) override;
    qint64 cacheSize() const override;
    QIODevice *prepare(const QNetworkCacheMetaData &metaData) override;
    void insert(QIODevice *device) override;

    qint64 memorySize() const { return m_memoryBytes; }
    bool inMemory(const QUrl &url) const { return m_index.contains(url); }
    // The bytes of bodies on their way in held in memory.
    qint64 heldBytes() const;

public slots:
    void clear() override;

private:
    class Pending;
    struct Entry
    {
        QNetworkCacheMetaData metaData;
        QByteArray body;
    };

    const Entry *touch(const QUrl &url);
    void keep(const QNetworkCacheMetaData &metaData, const QByteArray &body);
    void writeToDisk(const QNetworkCacheMetaData &metaData, const std::function<void(QIODevice *)> &write);
    bool dropFromMemory(const QUrl &url);
    bool forget(const QUrl &url);
    void abandon(const QUrl &url);
    bool answeringServerError(const QUrl &url) const;
    void onFinished(QNetworkReply *reply);

    QPointer<QNetworkAccessManager> m_manager;
    QNetworkDiskCache *m_disk;
    const qint64 m_memoryLimit;
    qint64 m_memoryBytes = 0;
    std::list<Entry> m_entries; // most recently used first
    QHash<QUrl, std::list<Entry>::iterator> m_index;
    QNetworkCacheMetaData m_lastDiskMetaData; // what data() needs to keep a disk answer in memory
    std::unordered_map<QIODevice *, std::unique_ptr<Pending>> m_pending;
};
