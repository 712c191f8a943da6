#include "Drawing/DrawnPicture.h"

#include "Drawing/PictureCache.h"
#include "Drawing/PictureNode.h"

#include <QQuickWindow>
#include <QtMath>
#include <algorithm>

namespace {

// The picture cut to the pixels that show, with where they lie in it as its offset: a shadow's picture
// is clear far into its rim, a clear pixel costs a software rasteriser as much as any other, and the
// clear rim's bounds overlapped the next items of a row, which kept the scene graph from drawing the
// same items of all rows in one batch.
QImage trimmed(const QImage &image)
{
    if (!image.hasAlphaChannel() || image.depth() != 32)
        return image;
    int top = image.height(), bottom = -1, left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) == 0)
                continue;
            top = std::min(top, y);
            bottom = y;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    if (bottom < 0)
        return {};
    if (left == 0 && top == 0 && right == image.width() - 1 && bottom == image.height() - 1)
        return image;
    QImage cut = image.copy(left, top, right - left + 1, bottom - top + 1);
    cut.setOffset(QPoint(left, top));
    return cut;
}

} // namespace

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
    return PictureCache::drawn().imageOr(key, [&] { return trimmed(draw(pixels)); });
}

QSGGeometryNode *DrawnPicture::nodeFor(QQuickWindow *window, const QImage &picture)
{
    return newPictureNode(
        window, window->createTextureFromImage(picture, QQuickWindow::TextureCanUseAtlas), true, QSGTexture::Linear);
}

QSGNode *DrawnPicture::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    const QString shown = look();
    if (shown.isEmpty() || width() <= 0 || height() <= 0) {
        delete old;
        return nullptr;
    }
    auto *node = static_cast<QSGGeometryNode *>(old);
    if (!node || m_dirty) {
        const qreal ratio = window()->effectiveDevicePixelRatio();
        const QSize pixels(qCeil(width() * ratio), qCeil(height() * ratio));
        const QImage drawn = picture(pixels, shown);
        // A fresh node owns the new texture, so the old one goes with the old node.
        delete node;
        m_dirty = false;
        if (drawn.isNull())
            return nullptr;
        // Where the picture's pixels that show lie in the item.
        const qreal across = width() / pixels.width(), down = height() / pixels.height();
        node = nodeFor(window(), drawn);
        setPictureRect(node,
            QRectF(
                drawn.offset().x() * across, drawn.offset().y() * down, drawn.width() * across, drawn.height() * down));
    }
    return node;
}
