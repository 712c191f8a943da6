#include "Artwork/CachedImage.h"

#include "Artwork/ImageMemoryCache.h"
#include "Platform/HttpReply.h"
#include "Platform/Network.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QtConcurrent>

CachedImage::CachedImage(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents, true);
}

CachedImage::~CachedImage()
{
    cancelLoad();
}

void CachedImage::setSource(const QUrl &source)
{
    if (source == m_source)
        return;
    cancelLoad();
    m_source = source;
    emit sourceChanged();
    const auto cached = source.isEmpty() ? std::nullopt : ImageMemoryCache::shared().image(source);
    show(cached.value_or(QImage()));
    startLoad();
}

void CachedImage::componentComplete()
{
    QQuickItem::componentComplete();
    startLoad();
}

void CachedImage::itemChange(ItemChange change, const ItemChangeData &value)
{
    if (change == ItemSceneChange) {
        if (value.window)
            startLoad();
        else
            cancelLoad();
    }
    QQuickItem::itemChange(change, value);
}

void CachedImage::show(const QImage &image)
{
    const bool had = hasImage();
    m_image = image;
    m_textureDirty = true;
    update();
    if (had || hasImage())
        emit hasImageChanged();
}

void CachedImage::startLoad()
{
    const QString scheme = m_source.scheme();
    if (m_reply || m_loadId % 2 == 1 || hasImage() || !isComponentComplete() || !window()
        || (scheme != u"http" && scheme != u"https"))
        return;
    if (const auto cached = ImageMemoryCache::shared().image(m_source)) {
        show(*cached);
        return;
    }
    // Odd while a load (fetch or decode) runs, even otherwise.
    const quint64 id = ++m_loadId;
    const QUrl url = m_source;
    QNetworkReply *reply = Network::shared()->get(QNetworkRequest(url));
    m_reply = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply, id, url] {
        reply->deleteLater();
        m_reply = nullptr;
        if (id != m_loadId)
            return;
        if (HttpReply::transportFailed(reply)) {
            ++m_loadId;
            return;
        }
        // The status is not looked at: whatever body came is tried as an image.
        QtConcurrent::run(&ImageMemoryCache::decode, reply->readAll())
            .then(this, [this, id, url](const std::optional<ImageMemoryCache::Decoded> &decoded) {
                if (id != m_loadId)
                    return;
                ++m_loadId;
                if (!decoded)
                    return;
                ImageMemoryCache::shared().insert(url, decoded->image, decoded->cost);
                show(decoded->image);
                emit fetchedImageShown();
            });
    });
}

void CachedImage::cancelLoad()
{
    if (m_loadId % 2 == 1)
        ++m_loadId;
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    if (!reply)
        return;
    disconnect(reply, nullptr, this, nullptr);
    reply->abort();
    // A failure already on its way (the connection failed just before) would reach the aborted reply and
    // be reported on top of the cancellation, which Qt warns of as an internal problem. Deleted now, the
    // reply never receives it.
    delete reply;
}

QSGNode *CachedImage::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    if (m_image.isNull() || width() <= 0 || height() <= 0) {
        delete old;
        return nullptr;
    }
    auto *node = static_cast<QSGImageNode *>(old);
    if (!node || m_textureDirty) {
        // A fresh node owns the new texture, so the old one goes with the old node.
        delete node;
        node = window()->createImageNode();
        node->setOwnsTexture(true);
        node->setTexture(window()->createTextureFromImage(m_image));
        node->setFiltering(QSGTexture::Linear);
        m_textureDirty = false;
    }
    // Crop to fill: the centred part of the image with the item's aspect ratio.
    const QSizeF image = m_image.size();
    const qreal scale = qMax(width() / image.width(), height() / image.height());
    const QSizeF shown(width() / scale, height() / scale);
    node->setSourceRect(
        QRectF(QPointF((image.width() - shown.width()) / 2, (image.height() - shown.height()) / 2), shown));
    node->setRect(boundingRect());
    return node;
}
