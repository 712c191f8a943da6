#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QSizeF>
#include <QtQmlIntegration>

// The geometry of a glass panel's shader items, worked out here rather than in script: a panel that
// moves or resizes does so in every frame of a scroll, and script geometry made garbage in every such
// frame, whose collection stalled the scroll.
//
// The shadow is a rectangular glow under the panel shrunk by a third of its radius (16) and 8 down,
// its corners rounded past the panel's; a tile has none. `area` is what is drawn, in the panel's own
// coordinates: the panel and its shadow, on whole units. The shader item that draws it is told its
// place, where the area lies in the backdrop's texture, looked up by `follow()`, and on every frame the
// window draws while `following` is set.
class GlassShape : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *panel READ panel WRITE setPanel NOTIFY inputChanged FINAL)
    Q_PROPERTY(QQuickItem *backdrop READ backdrop WRITE setBackdrop NOTIFY inputChanged FINAL)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY inputChanged FINAL)
    Q_PROPERTY(bool tile READ tile WRITE setTile NOTIFY inputChanged FINAL)
    Q_PROPERTY(bool following READ following WRITE setFollowing NOTIFY followingChanged FINAL)
    // A still panel (drawn from a texture of its own) looks up its place once the frame's layout is done:
    // a list laid out in a frame moves its panel back and forth before it settles where it was.
    Q_PROPERTY(bool still READ still WRITE setStill NOTIFY inputChanged FINAL)

public:
    explicit GlassShape(QObject *parent = nullptr);

    QQuickItem *panel() const { return m_panel; }
    void setPanel(QQuickItem *panel);
    QQuickItem *backdrop() const { return m_backdrop; }
    void setBackdrop(QQuickItem *backdrop);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    bool tile() const { return m_tile; }
    void setTile(bool tile);
    bool following() const { return m_following; }
    void setFollowing(bool following);

    bool still() const { return m_still; }
    void setStill(bool still);

    // What the panel's picture is drawn from, in the panel's own coordinates.
    struct Outline
    {
        QSizeF panel;
        qreal radius = 0;
        QRectF area;
        QRectF shadow;
        qreal shadowRamp = 1;
    };
    Outline outline() const { return { m_panelSize, m_radius, m_area, m_shadowRect, m_shadowRamp }; }

    // The shader item that draws the panel: the shape places and sizes it and sets its `area`, `panelSize`,
    // `shadowRect`, `shadowRamp` and `place`, so that no script runs for it while the panel moves.
    Q_INVOKABLE void take(QQuickItem *pane);
    // Maps the panel onto the backdrop and moves its place if it moved.
    Q_INVOKABLE void follow();

Q_SIGNALS:
    void inputChanged();
    void followingChanged();
    // Anything of outline() changed.
    void outlineChanged();

private:
    void reshape();
    void watchWindow();
    void dress();
    void followSoon();

    QPointer<QQuickItem> m_panel;
    QPointer<QQuickItem> m_backdrop;
    qreal m_radius = 0;
    bool m_tile = false;
    bool m_following = false;
    bool m_still = false;
    QMetaObject::Connection m_frames;
    bool m_followQueued = false;
    QSizeF m_panelSize;
    QRectF m_shadowRect;
    QRectF m_area;
    qreal m_shadowRamp = 1;
    QRectF m_place;
    QPointer<QQuickItem> m_pane;
};
