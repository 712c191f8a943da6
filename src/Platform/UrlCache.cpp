#include "Platform/UrlCache.h"

#include <QBuffer>
#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QTemporaryFile>
#include <algorithm>
#include <utility>

// A response on its way in: the network layer writes its body here, then hands it to insert(). A
// transfer that fails after its headers is never handed back, and the cache cannot tell which of the
// replies for one address still writes to which device, so a failed address's devices are emptied
// (abandon()) rather than deleted: their later bytes go nowhere, and an empty device stays until it is
// handed back or the cache ends. A body past kHeldBytes moves to a file of its own, which goes with it.
class UrlCache::Pending : public QIODevice
{
public:
    Pending(const QNetworkCacheMetaData &metaData, QString folder) : metaData(metaData), m_folder(std::move(folder))
    {
        open(QIODevice::WriteOnly);
    }

    void abandon()
    {
        abandoned = true;
        m_held = QByteArray();
        m_file.reset();
    }

    qint64 bodySize() const { return m_size; }
    qint64 heldBytes() const { return m_held.size(); }

    QByteArray takeBody()
    {
        if (!m_file)
            return std::exchange(m_held, QByteArray());
        m_file->seek(0);
        return m_file->readAll();
    }

    void copyBodyTo(QIODevice *to)
    {
        if (!m_file) {
            to->write(m_held);
            return;
        }
        m_file->seek(0);
        while (!m_file->atEnd())
            to->write(m_file->read(kHeldBytes));
    }

    QNetworkCacheMetaData metaData;
    bool abandoned = false;

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 length) override
    {
        if (abandoned)
            return length;
        m_size += length;
        if (!m_file && m_held.size() + length > kHeldBytes && !moveToFile())
            return length;
        if (!m_file)
            m_held.append(data, length);
        else if (m_file->write(data, length) != length)
            abandon();
        return length;
    }

private:
    bool moveToFile()
    {
        // Beside the disk level rather than in the temporary folder, which may be held in memory.
        const QString folder = m_folder.isEmpty() ? QDir::tempPath() : m_folder;
        QDir().mkpath(folder);
        m_file = std::make_unique<QTemporaryFile>(QDir(folder).filePath(QStringLiteral("incoming-XXXXXX")));
        if (!m_file->open() || m_file->write(m_held) != m_held.size()) {
            abandon();
            return false;
        }
        m_held = QByteArray();
        return true;
    }

    const QString m_folder;
    QByteArray m_held;
    std::unique_ptr<QTemporaryFile> m_file;
    qint64 m_size = 0;
};

UrlCache::UrlCache(QNetworkDiskCache *disk, qint64 memoryBytes) : m_disk(disk), m_memoryLimit(memoryBytes)
{
    m_disk->setParent(this);
}

UrlCache::~UrlCache() = default;

void UrlCache::install(QNetworkAccessManager *manager)
{
    m_manager = manager;
    manager->setCache(this);
    connect(manager, &QNetworkAccessManager::finished, this, &UrlCache::onFinished);
}

const UrlCache::Entry *UrlCache::touch(const QUrl &url)
{
    const auto found = m_index.constFind(url);
    if (found == m_index.cend())
        return nullptr;
    m_entries.splice(m_entries.begin(), m_entries, *found);
    return &m_entries.front();
}

QNetworkCacheMetaData UrlCache::metaData(const QUrl &url)
{
    if (const Entry *entry = touch(url))
        return entry->metaData;
    m_lastDiskMetaData = m_disk->metaData(url);
    return m_lastDiskMetaData;
}

void UrlCache::updateMetaData(const QNetworkCacheMetaData &metaData)
{
    if (!metaData.saveToDisk()) {
        forget(metaData.url());
        return;
    }
    const auto found = m_index.constFind(metaData.url());
    if (found == m_index.cend()) {
        m_disk->updateMetaData(metaData);
        return;
    }
    (*found)->metaData = metaData;
    // The body is at hand, so the disk copy is rewritten without reading it back.
    const QByteArray &body = (*found)->body;
    writeToDisk(metaData, [&body](QIODevice *device) { device->write(body); });
}

QIODevice *UrlCache::data(const QUrl &url)
{
    if (answeringServerError(url))
        return nullptr;
    QByteArray body;
    if (const Entry *entry = touch(url)) {
        body = entry->body;
    } else {
        const std::unique_ptr<QIODevice> stored(m_disk->data(url));
        if (!stored)
            return nullptr;
        body = stored->readAll();
        const QNetworkCacheMetaData metaData
            = m_lastDiskMetaData.url() == url ? m_lastDiskMetaData : m_disk->metaData(url);
        if (metaData.isValid())
            keep(metaData, body);
    }
    auto *device = new QBuffer;
    device->setData(body);
    device->open(QIODevice::ReadOnly);
    return device;
}

bool UrlCache::remove(const QUrl &url)
{
    abandon(url);
    return forget(url);
}

qint64 UrlCache::cacheSize() const
{
    return m_memoryBytes + m_disk->cacheSize();
}

QIODevice *UrlCache::prepare(const QNetworkCacheMetaData &metaData)
{
    if (!metaData.isValid() || !metaData.url().isValid() || !metaData.saveToDisk())
        return nullptr;
    auto pending = std::make_unique<Pending>(metaData, m_disk->cacheDirectory());
    QIODevice *device = pending.get();
    m_pending.emplace(device, std::move(pending));
    return device;
}

void UrlCache::insert(QIODevice *device)
{
    const auto found = m_pending.find(device);
    if (found == m_pending.end())
        return;
    const std::unique_ptr<Pending> pending = std::move(found->second);
    m_pending.erase(found);
    if (pending->abandoned)
        return;
    if (pending->bodySize() > m_memoryLimit) {
        // Copied to disk a piece at a time, never whole in memory.
        dropFromMemory(pending->metaData.url());
        writeToDisk(pending->metaData, [&pending](QIODevice *device) { pending->copyBodyTo(device); });
        return;
    }
    const QByteArray body = pending->takeBody();
    keep(pending->metaData, body);
    writeToDisk(pending->metaData, [&body](QIODevice *device) { device->write(body); });
}

qint64 UrlCache::heldBytes() const
{
    qint64 bytes = 0;
    for (const auto &entry : m_pending)
        bytes += entry.second->heldBytes();
    return bytes;
}

void UrlCache::clear()
{
    for (const auto &entry : m_pending)
        entry.second->abandon();
    m_entries.clear();
    m_index.clear();
    m_memoryBytes = 0;
    m_lastDiskMetaData = {};
    m_disk->clear();
}

void UrlCache::keep(const QNetworkCacheMetaData &metaData, const QByteArray &body)
{
    dropFromMemory(metaData.url());
    if (body.size() > m_memoryLimit)
        return;
    m_entries.push_front(Entry { metaData, body });
    m_index.insert(metaData.url(), m_entries.begin());
    m_memoryBytes += body.size();
    while (m_memoryBytes > m_memoryLimit) {
        m_memoryBytes -= m_entries.back().body.size();
        m_index.remove(m_entries.back().metaData.url());
        m_entries.pop_back();
    }
}

void UrlCache::writeToDisk(const QNetworkCacheMetaData &metaData, const std::function<void(QIODevice *)> &write)
{
    if (m_lastDiskMetaData.url() == metaData.url())
        m_lastDiskMetaData = {};
    // The disk level refuses what it must not or cannot keep (too large, no folder) by giving no device.
    if (QIODevice *device = m_disk->prepare(metaData)) {
        write(device);
        m_disk->insert(device);
    }
}

bool UrlCache::dropFromMemory(const QUrl &url)
{
    const auto found = m_index.constFind(url);
    if (found == m_index.cend())
        return false;
    m_memoryBytes -= (*found)->body.size();
    m_entries.erase(*found);
    m_index.erase(found);
    return true;
}

bool UrlCache::forget(const QUrl &url)
{
    const bool removed = dropFromMemory(url);
    if (m_lastDiskMetaData.url() == url)
        m_lastDiskMetaData = {};
    return m_disk->remove(url) || removed;
}

void UrlCache::abandon(const QUrl &url)
{
    for (const auto &entry : m_pending)
        if (entry.second->metaData.url() == url)
            entry.second->abandon();
}

bool UrlCache::answeringServerError(const QUrl &url) const
{
    // Qt answers a 5xx status with the kept copy, stale or not, and puts the error page in front of its
    // body. The client is told the server's answer instead, as a shared cache does.
    if (!m_manager)
        return false;
    const auto replies = m_manager->findChildren<QNetworkReply *>(Qt::FindDirectChildrenOnly);
    return std::any_of(replies.cbegin(), replies.cend(), [&url](const QNetworkReply *reply) {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        return !reply->isFinished() && reply->url() == url && status >= 500 && status < 600;
    });
}

void UrlCache::onFinished(QNetworkReply *reply)
{
    if (reply->error() == QNetworkReply::NoError)
        return;
    abandon(reply->url());
    abandon(reply->request().url());
}
