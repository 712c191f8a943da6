#pragma once

#include <QImage>
#include <QQuickItem>
#include <QString>
#include <QtQmlIntegration>

class QSGGeometryNode;

// An item that shows one picture drawn on the processor at its size in device pixels, kept in a cache
// shared by all such items, so that rows of a list reused while it scrolls find theirs again, and each
// frame draws it from a texture: a software rasteriser copies a texture at a fraction of what shading
// each pixel costs it, and one shaded shape sends its whole 64-pixel tile down the slow path.
// A subclass says what its picture depends on besides the size (`look`, empty for none to show), draws
// it (`draw`) and calls `redraw` when its look changes, which `change` does for a property.
class DrawnPicture : public QQuickItem
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit DrawnPicture(QQuickItem *parent = nullptr);

    // A node that owns a texture of `picture`: linearly filtered, in the atlas when small, so that the
    // many of a list's rows are drawn in few batches.
    static QSGGeometryNode *nodeFor(QQuickWindow *window, const QImage &picture);

signals:
    // A property the picture depends on changed (for the properties of a subclass that sets them with
    // `change`).
    void lookChanged();

protected:
    template<typename T> void change(T &member, const T &value)
    {
        if (member == value)
            return;
        member = value;
        emit lookChanged();
        redraw();
    }
    virtual QString look() const = 0;
    // The picture at `pixels`, which the item's size maps onto.
    virtual QImage draw(QSize pixels) const = 0;
    void redraw();

    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *) override;

private:
    QImage picture(QSize pixels, const QString &look) const;

    bool m_dirty = true;
};
