#pragma once

#include <QFutureWatcher>
#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QUrl>

class QNetworkReply;

// Cover art from an http(s) address, drawn cropped to fill the item. An image already in
// ImageMemoryCache shows in the first frame; otherwise, while the item is in a window, it is fetched
// through the shared session, decoded off the main thread, cached and shown. QML draws its own
// placeholder under the item while hasImage is false, and may animate on `fetchedImageShown`, which
// fires only for an image that arrived by a load. A load whose address changed or whose item left the
// window is cancelled: its image is neither shown nor cached.
class CachedImage : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(bool hasImage READ hasImage NOTIFY hasImageChanged)
    Q_PROPERTY(QSize imageSize READ imageSize NOTIFY hasImageChanged)

public:
    explicit CachedImage(QQuickItem *parent = nullptr);
    ~CachedImage() override;

    QUrl source() const { return m_source; }
    void setSource(const QUrl &source);
    bool hasImage() const { return !m_image.isNull(); }
    QSize imageSize() const { return m_image.size(); }

signals:
    void sourceChanged();
    void hasImageChanged();
    void fetchedImageShown();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *) override;

private:
    void show(const QImage &image);
    void startLoad();
    void cancelLoad();

    QUrl m_source;
    QImage m_image;
    bool m_textureDirty = false;
    quint64 m_loadId = 0; // a finished decode only counts when it is still the current load
    QPointer<QNetworkReply> m_reply;
};
