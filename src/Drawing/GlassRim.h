#pragma once

#include "Drawing/GlassShape.h"

#include <QColor>
#include <QPointer>
#include <QQuickItem>
#include <QtQmlIntegration>

// The whole picture of a glass panel that samples nothing behind it: one that lies right on the window's
// backdrop (the backdrop the shader would show is what the window drew there already, so the shadow is
// only cut away under the panel), or a tile. Worked out on the processor from the panel's outline in
// `shape`, composed as the shader composes it, and drawn as nine parts: the four corners from pictures,
// and the four edges and the inside as bands of plain colour one pixel across, since along a straight
// edge nothing changes. A software rasteriser fills plain rectangles on its fast path, at a tenth of what
// a shaded or textured pixel costs it. A panel too small for its corners is one picture.
class GlassRim : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(GlassShape *shape READ shape WRITE setShape NOTIFY lookChanged FINAL)
    Q_PROPERTY(QColor veil READ veil WRITE setVeil NOTIFY lookChanged FINAL)
    Q_PROPERTY(QColor tint READ tint WRITE setTint NOTIFY lookChanged FINAL)
    Q_PROPERTY(QColor outline READ outline WRITE setOutline NOTIFY lookChanged FINAL)
    Q_PROPERTY(QColor shadowColor READ shadowColor WRITE setShadowColor NOTIFY lookChanged FINAL)

public:
    explicit GlassRim(QQuickItem *parent = nullptr);

    GlassShape *shape() const { return m_shape; }
    void setShape(GlassShape *shape);
    QColor veil() const { return m_veil; }
    void setVeil(const QColor &color) { change(m_veil, color); }
    QColor tint() const { return m_tint; }
    void setTint(const QColor &color) { change(m_tint, color); }
    QColor outline() const { return m_outline; }
    void setOutline(const QColor &color) { change(m_outline, color); }
    QColor shadowColor() const { return m_shadowColor; }
    void setShadowColor(const QColor &color) { change(m_shadowColor, color); }

signals:
    void lookChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *) override;

private:
    void change(QColor &member, const QColor &value);
    void redraw();

    QPointer<GlassShape> m_shape;
    QColor m_veil;
    QColor m_tint;
    QColor m_outline;
    QColor m_shadowColor;
    bool m_dirty = true;
};
