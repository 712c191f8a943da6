#pragma once

#include <QRectF>
#include <QSGTexture>

class QQuickWindow;
class QSGGeometryNode;

// The node that draws a texture over a rectangle, for the pictures the window is made of.
//
// Where the scene graph draws through a graphics API, the rectangle is two triangles, where Qt's own
// image node draws a strip of four points: a software rasteriser (llvmpipe) takes a pair of triangles for
// the rectangle it is and fills a 64-pixel tile made only of rectangles on its fast path, copying a
// picture in at a fraction of what shading it costs, while it rasterises a strip as triangles, and one
// strip in a tile (the window's backdrop lies under every tile) sends the whole tile down the per-pixel
// path. Qt's software renderer draws no node of its own kind, and gets Qt's image node.
//
// The node deletes `texture` with itself if it `owns` it. A texture without an alpha channel is drawn
// without blending while the node is fully opaque.
QSGGeometryNode *newPictureNode(QQuickWindow *window, QSGTexture *texture, bool owns, QSGTexture::Filtering filtering);
void setPictureTexture(QSGGeometryNode *node, QSGTexture *texture);
// Where the whole texture shows, in the item's coordinates.
void setPictureRect(QSGGeometryNode *node, const QRectF &rect);
