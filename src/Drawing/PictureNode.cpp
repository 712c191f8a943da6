/*
 * Builds scene graph nodes that show one texture over a rectangle, and updates them later.
 * newPictureNode() picks QuadNode or, under the software renderer, Qt's image node; the two
 * setters find out by a cast which of them they were handed, so they take only nodes made here. A
 * new node has no rectangle until setPictureRect() gives it one. QuadNode's texture coordinates
 * are worked out there too, so a texture from another part of an atlas needs that call again.
 */
#include "Drawing/PictureNode.h"

#include "Drawing/OpaquePictureMaterial.h"

#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTextureMaterial>
#include <memory>

namespace {

class QuadNode : public QSGGeometryNode
{
public:
    QuadNode(QSGTexture *texture, bool owns, QSGTexture::Filtering filtering) : m_owned(owns ? texture : nullptr)
    {
        auto *geometry = new QSGGeometry(QSGGeometry::defaultAttributes_TexturedPoint2D(), 4, 6);
        geometry->setDrawingMode(QSGGeometry::DrawTriangles);
        quint16 *index = geometry->indexDataAsUShort();
        // Both triangles wound alike: the rasteriser joins only such a pair into a rectangle.
        for (const quint16 corner : { 0, 1, 2, 2, 1, 3 })
            *index++ = corner;
        setGeometry(geometry);
        setMaterial(new QSGTextureMaterial);
        if (!texture->hasAlphaChannel())
            setOpaqueMaterial(new OpaquePictureMaterial);
        setFlags(OwnsGeometry | OwnsMaterial | OwnsOpaqueMaterial);
        eachMaterial([&](QSGOpaqueTextureMaterial *shading) { shading->setFiltering(filtering); });
        setTexture(texture);
    }

    void setTexture(QSGTexture *texture)
    {
        eachMaterial([&](QSGOpaqueTextureMaterial *shading) { shading->setTexture(texture); });
        markDirty(DirtyMaterial);
    }

    void setRect(const QRectF &rect)
    {
        const QRectF source
            = static_cast<QSGOpaqueTextureMaterial *>(material())->texture()->normalizedTextureSubRect();
        auto *v = geometry()->vertexDataAsTexturedPoint2D();
        // Corners run top left, bottom left, top right, bottom right, so the indices 0 1 2 and 2 1
        // 3 share the diagonal from 1 to 2.
        v[0].set(float(rect.left()), float(rect.top()), float(source.left()), float(source.top()));
        v[1].set(float(rect.left()), float(rect.bottom()), float(source.left()), float(source.bottom()));
        v[2].set(float(rect.right()), float(rect.top()), float(source.right()), float(source.top()));
        v[3].set(float(rect.right()), float(rect.bottom()), float(source.right()), float(source.bottom()));
        markDirty(DirtyGeometry);
    }

private:
    // The renderer may draw with either material, so a setting made on one alone would come and go
    // with the node's opacity. The opaque one is null for a texture with alpha.
    template<typename Apply> void eachMaterial(Apply apply)
    {
        for (QSGMaterial *shading : { material(), opaqueMaterial() }) {
            if (shading)
                apply(static_cast<QSGOpaqueTextureMaterial *>(shading));
        }
    }

    // Set only at construction, and null when the caller keeps the texture; setTexture() does not
    // change it.
    std::unique_ptr<QSGTexture> m_owned;
};

} // namespace

QSGGeometryNode *newPictureNode(QQuickWindow *window, QSGTexture *texture, bool owns, QSGTexture::Filtering filtering)
{
    if (window->rendererInterface()->graphicsApi() != QSGRendererInterface::Software)
        return new QuadNode(texture, owns, filtering);
    QSGImageNode *node = window->createImageNode();
    node->setOwnsTexture(owns);
    node->setTexture(texture);
    node->setFiltering(filtering);
    return node;
}

void setPictureTexture(QSGGeometryNode *node, QSGTexture *texture)
{
    if (auto *quad = dynamic_cast<QuadNode *>(node))
        quad->setTexture(texture);
    else
        static_cast<QSGImageNode *>(node)->setTexture(texture);
}

void setPictureRect(QSGGeometryNode *node, const QRectF &rect)
{
    if (auto *quad = dynamic_cast<QuadNode *>(node))
        quad->setRect(rect);
    else
        static_cast<QSGImageNode *>(node)->setRect(rect);
}
