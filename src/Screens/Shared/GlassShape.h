#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QSizeF>
#include <QtQmlIntegration>
#include <array>

// The geometry of a glass panel's shader items, worked out here rather than in script: a panel that
// moves or resizes does so in every frame of a scroll, and script geometry made garbage in every such
// frame, whose collection stalled the scroll.
//
// The shadow is a rectangular glow under the panel shrunk by a third of its radius (16) and 8 down,
// its corners rounded past the panel's; a tile has none. `area` is what is drawn, in the panel's own
// coordinates: the panel and its shadow. `rim` is how far in from each side the rounded corners, the
// outline and the edge's smoothing reach. A panel over the backdrop, and a tile, has a plain inside
// past its rim, and then the shader draws only the four bands around it (pieces 0–3: top, bottom,
// left, right); otherwise piece 0 is the whole area and the others are empty. A piece's place is where
// it lies in the backdrop's texture, looked up by `follow()`, and on every frame the window draws while
// `following` is set.
class GlassShape : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *panel READ panel WRITE setPanel NOTIFY inputChanged FINAL)
    Q_PROPERTY(QQuickItem *backdrop READ backdrop WRITE setBackdrop NOTIFY inputChanged FINAL)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY inputChanged FINAL)
    Q_PROPERTY(bool tile READ tile WRITE setTile NOTIFY inputChanged FINAL)
    Q_PROPERTY(bool overBackdrop READ overBackdrop WRITE setOverBackdrop NOTIFY inputChanged FINAL)
    Q_PROPERTY(bool following READ following WRITE setFollowing NOTIFY followingChanged FINAL)
    // A still panel (drawn from a texture of its own) looks up its place once the frame's layout is done:
    // a list laid out in a frame moves its panel back and forth before it settles where it was.
    Q_PROPERTY(bool still READ still WRITE setStill NOTIFY inputChanged FINAL)

    Q_PROPERTY(qreal rim READ rim NOTIFY shapeChanged FINAL)
    Q_PROPERTY(bool hasInside READ hasInside NOTIFY shapeChanged FINAL)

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
    bool overBackdrop() const { return m_overBackdrop; }
    void setOverBackdrop(bool overBackdrop);
    bool following() const { return m_following; }
    void setFollowing(bool following);

    qreal rim() const { return m_rim; }
    bool hasInside() const { return m_hasInside; }
    bool still() const { return m_still; }
    void setStill(bool still);

    // The shader item that draws piece `index`: the shape places and sizes it and sets its `area`, `panelSize`,
    // `shadowRect`, `shadowRamp` and `place`, so that no script runs for it while the panel moves.
    Q_INVOKABLE void take(int index, QQuickItem *pane);
    // Maps the panel onto the backdrop and moves the places that moved.
    Q_INVOKABLE void follow();

Q_SIGNALS:
    void inputChanged();
    void followingChanged();
    void shapeChanged();

private:
    void reshape();
    void watchWindow();
    void dress(size_t index);
    void followSoon();

    QPointer<QQuickItem> m_panel;
    QPointer<QQuickItem> m_backdrop;
    qreal m_radius = 0;
    bool m_tile = false;
    bool m_overBackdrop = false;
    bool m_following = false;
    bool m_still = false;
    QMetaObject::Connection m_frames;
    bool m_followQueued = false;
    QSizeF m_panelSize;
    QRectF m_shadowRect;
    qreal m_shadowRamp = 1;
    qreal m_rim = 3;
    bool m_hasInside = false;
    std::array<QRectF, 4> m_pieces {};
    std::array<QRectF, 4> m_places {};
    std::array<QPointer<QQuickItem>, 4> m_panes {};
};
