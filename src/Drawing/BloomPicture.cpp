#include "Drawing/BloomPicture.h"

#include "Drawing/PictureNode.h"

#include <QQuickWindow>
#include <QRunnable>
#include <QSGTextureProvider>
#include <QtConcurrent>
#include <QtMath>
#include <utility>

// The picture's texture, for the picture itself and for the glass panels' shaders. It lives on the
// render thread and owns the texture.
class BloomTexture : public QSGTextureProvider
{
public:
    ~BloomTexture() override { delete m_texture; }
    QSGTexture *texture() const override { return m_texture; }
    void replace(QSGTexture *texture)
    {
        delete std::exchange(m_texture, texture);
        emit textureChanged();
    }

private:
    QSGTexture *m_texture = nullptr;
};

BloomPicture::BloomPicture(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents, true);
    // Posted, never called from within a wait for the picture.
    connect(&m_painting, &QFutureWatcher<QImage>::finished, this, [this] {
        if (m_waiting)
            take();
    });
}

BloomPicture::~BloomPicture()
{
    // The base class lets go of its window only after this part of the object is gone.
    if (window())
        releaseResources();
}

QSGTextureProvider *BloomPicture::textureProvider() const
{
    if (!m_texture)
        m_texture = new BloomTexture;
    return m_texture;
}

void BloomPicture::componentComplete()
{
    QQuickItem::componentComplete();
    paint();
}

void BloomPicture::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        paint();
}

void BloomPicture::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if ((change == ItemSceneChange && value.window) || change == ItemDevicePixelRatioHasChanged
        || (change == ItemVisibleHasChanged && value.boolValue))
        paint();
}

void BloomPicture::paint()
{
    if (!isComponentComplete() || !window() || !isVisible())
        return;
    const qreal ratio = window()->effectiveDevicePixelRatio();
    const QSize pixels(qCeil(width() * ratio), qCeil(height() * ratio));
    if (pixels.isEmpty())
        return;
    if (m_waiting) {
        m_stale = true;
        return;
    }
    m_waiting = true;
    m_painting.setFuture(QtConcurrent::run(&BloomPainter::paint, m_look, size(), pixels));
    emit paintingChanged();
    if (!m_shown)
        polish();
}

void BloomPicture::take()
{
    // Waits for the picture if it is not ready, and works it out here if no thread has started on it.
    m_painting.waitForFinished();
    m_picture = m_painting.result();
    m_waiting = false;
    update();
    if (std::exchange(m_stale, false))
        paint();
    if (!m_waiting)
        emit paintingChanged();
}

void BloomPicture::updatePolish()
{
    // The first picture has been worked out while the rest of the window was made; a frame without it
    // would show the window's bare colour, and one with a picture of an earlier size or look would
    // change in the next. A later frame draws what it has.
    if (m_shown)
        return;
    while (m_waiting)
        take();
    m_shown = true;
}

QSGNode *BloomPicture::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    auto *texture = static_cast<BloomTexture *>(textureProvider());
    QSGTexture *fresh = nullptr;
    if (!m_picture.isNull()) {
        fresh = window()->createTextureFromImage(m_picture, QQuickWindow::TextureIsOpaque);
        // Drawn pixel for pixel, and sampled so by the panels: a filtered read would cost a software
        // rasteriser four reads a pixel over the whole window in every frame.
        fresh->setFiltering(QSGTexture::Nearest);
        m_picture = QImage();
    }
    QSGTexture *shown = fresh ? fresh : texture->texture();
    if (!shown) {
        delete old;
        return nullptr;
    }
    // The picture fades with the item, and is drawn over what lies under it without blending while it
    // does not.
    auto *node = static_cast<QSGGeometryNode *>(old);
    if (!node)
        node = newPictureNode(window(), shown, false, QSGTexture::Nearest);
    setPictureTexture(node, shown);
    setPictureRect(node, boundingRect());
    // The node lets go of the old texture before it goes.
    if (fresh)
        texture->replace(fresh);
    return node;
}

void BloomPicture::releaseResources()
{
    if (!m_texture)
        return;
    window()->scheduleRenderJob(QRunnable::create([texture = m_texture] { delete texture; }), QQuickWindow::NoStage);
    m_texture = nullptr;
}

void BloomPicture::invalidateSceneGraph()
{
    delete m_texture;
    m_texture = nullptr;
}
