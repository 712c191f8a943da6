#pragma once

#include "Drawing/BloomPainter.h"

#include <QFutureWatcher>
#include <QQuickItem>

class BloomTexture;

// The window's backdrop (BloomLook) as one picture, worked out off the main thread whenever its look or
// its size changes, and drawn as a plain texture, which the glass panels sample too. Drawing it per
// pixel in a shader every frame is too dear for a software rasteriser, and a shader drawn once into a
// texture of the window's size cost a render pass and a colour and depth buffer of that size before the
// first frame. The first picture is waited for before the first frame that shows the item; a later
// one (the window resized) arrives a few frames late, the previous one stretched meanwhile.
class BloomPicture : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor paper READ paper WRITE setPaper NOTIFY lookChanged FINAL)
    Q_PROPERTY(QColor washFrom READ washFrom WRITE setWashFrom NOTIFY lookChanged FINAL)
    Q_PROPERTY(QColor washTo READ washTo WRITE setWashTo NOTIFY lookChanged FINAL)
    Q_PROPERTY(QVector4D accentShape READ accentShape WRITE setAccentShape NOTIFY lookChanged FINAL)
    Q_PROPERTY(QVector4D accentLevels READ accentLevels WRITE setAccentLevels NOTIFY lookChanged FINAL)
    Q_PROPERTY(QColor accentColor READ accentColor WRITE setAccentColor NOTIFY lookChanged FINAL)
    Q_PROPERTY(QVector4D sandShape READ sandShape WRITE setSandShape NOTIFY lookChanged FINAL)
    Q_PROPERTY(QVector4D sandLevels READ sandLevels WRITE setSandLevels NOTIFY lookChanged FINAL)
    Q_PROPERTY(QColor sandColor READ sandColor WRITE setSandColor NOTIFY lookChanged FINAL)
    // A picture of the current look and size is being worked out, and the one shown is of an earlier one.
    Q_PROPERTY(bool painting READ isPainting NOTIFY paintingChanged FINAL)

public:
    explicit BloomPicture(QQuickItem *parent = nullptr);
    ~BloomPicture() override;

    QColor paper() const { return m_look.paper; }
    void setPaper(const QColor &color) { change(&BloomLook::paper, color); }
    QColor washFrom() const { return m_look.washFrom; }
    void setWashFrom(const QColor &color) { change(&BloomLook::washFrom, color); }
    QColor washTo() const { return m_look.washTo; }
    void setWashTo(const QColor &color) { change(&BloomLook::washTo, color); }
    QVector4D accentShape() const { return m_look.accentShape; }
    void setAccentShape(const QVector4D &shape) { change(&BloomLook::accentShape, shape); }
    QVector4D accentLevels() const { return m_look.accentLevels; }
    void setAccentLevels(const QVector4D &levels) { change(&BloomLook::accentLevels, levels); }
    QColor accentColor() const { return m_look.accentColor; }
    void setAccentColor(const QColor &color) { change(&BloomLook::accentColor, color); }
    QVector4D sandShape() const { return m_look.sandShape; }
    void setSandShape(const QVector4D &shape) { change(&BloomLook::sandShape, shape); }
    QVector4D sandLevels() const { return m_look.sandLevels; }
    void setSandLevels(const QVector4D &levels) { change(&BloomLook::sandLevels, levels); }
    QColor sandColor() const { return m_look.sandColor; }
    void setSandColor(const QColor &color) { change(&BloomLook::sandColor, color); }

    bool isPainting() const { return m_waiting; }

    bool isTextureProvider() const override { return true; }
    // Made and kept on the render thread.
    QSGTextureProvider *textureProvider() const override;

signals:
    void lookChanged();
    void paintingChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void updatePolish() override;
    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *) override;
    void releaseResources() override;

private slots:
    // Called by the window on the render thread as its scene graph goes.
    void invalidateSceneGraph();

private:
    template<typename Field, typename Value> void change(Field BloomLook::*field, const Value &value)
    {
        if (m_look.*field == value)
            return;
        m_look.*field = value;
        emit lookChanged();
        paint();
    }
    // Starts the picture of the current look and size, unless one is being worked out: then it follows
    // that one.
    void paint();
    // Takes the picture being worked out, waiting for it if need be.
    void take();

    BloomLook m_look;
    // The picture being worked out, while `m_waiting`; its end is also taken by a frame that cannot wait.
    QFutureWatcher<QImage> m_painting;
    bool m_waiting = false;
    // The look or the size changed while a picture was being worked out.
    bool m_stale = false;
    // A frame has drawn a picture.
    bool m_shown = false;
    // The newest picture, until the render thread makes it a texture.
    QImage m_picture;
    mutable BloomTexture *m_texture = nullptr;
};
