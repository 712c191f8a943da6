#include "Artwork/DrawnPicture.h"

#include "Artwork/ImageMemoryCache.h"

#include <QQuickWindow>
#include <QSGImageNode>
#include <QtMath>

DrawnPicture::DrawnPicture(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents, true);
}

void DrawnPicture::redraw()
{
    m_dirty = true;
    update();
}

void DrawnPicture::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        redraw();
}

QImage DrawnPicture::picture(QSize pixels, const QString &look) const
{
    // The item's own size too: the same pixels at another device pixel ratio are another picture.
    const QUrl key(
        QStringLiteral("drawn:%1x%2@%3x%4/").arg(pixels.width()).arg(pixels.height()).arg(width()).arg(height())
        + look);
    if (const auto drawn = ImageMemoryCache::drawn().image(key))
        return *drawn;
    const QImage drawn = draw(pixels);
    ImageMemoryCache::drawn().insert(key, drawn, drawn.sizeInBytes());
    return drawn;
}

QSGNode *DrawnPicture::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    const QString shown = look();
    if (shown.isEmpty() || width() <= 0 || height() <= 0) {
        delete old;
        return nullptr;
    }
    auto *node = static_cast<QSGImageNode *>(old);
    if (!node || m_dirty) {
        const qreal ratio = window()->effectiveDevicePixelRatio();
        const QImage drawn = picture(QSize(qCeil(width() * ratio), qCeil(height() * ratio)), shown);
        // A fresh node owns the new texture, so the old one goes with the old node.
        delete node;
        node = window()->createImageNode();
        node->setOwnsTexture(true);
        // Small pictures share the atlas, so that the many of a list's rows are drawn in few batches.
        node->setTexture(window()->createTextureFromImage(drawn, QQuickWindow::TextureCanUseAtlas));
        node->setFiltering(QSGTexture::Linear);
        m_dirty = false;
    }
    node->setRect(boundingRect());
    return node;
}
