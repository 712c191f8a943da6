/*
 * Keeps a panel's size, shadow and drawn area as plain values and hands them to the shader item.
 * Changes to panel size, radius or tile go through `reshape()`, which recomputes the outline,
 * pushes it with `dress()` and asks for a new place. `follow()` works out that place, either
 * directly, from a queued call when still, or from the window's frame signal. Stored values are
 * compared before anything is announced, so a pass that changes nothing stays quiet.
 */
#include "Drawing/GlassShape.h"

#include <QQuickWindow>
#include <algorithm>
#include <cmath>

namespace {

constexpr qreal shadowRadius = 16;
constexpr qreal shadowDrop = 8;

template<typename T> bool assign(T &member, const T &value)
{
    if (member == value)
        return false;
    member = value;
    return true;
}

// A panel kept in place by scrolling maps to its place give or take rounding, which must not draw it
// again: it moves when it moves by a hundredth of a pixel.
bool moved(const QRectF &a, const QRectF &b, const QSizeF &side)
{
    // The places are fractions of the backdrop, so a difference is scaled back by its side: on a
    // side of 1000, 0.00001 is the 0.01 limit.
    const auto apart = [](qreal p, qreal q, qreal length) { return std::abs(p - q) * length > 0.01; };
    return apart(a.x(), b.x(), side.width()) || apart(a.y(), b.y(), side.height())
        || apart(a.width(), b.width(), side.width()) || apart(a.height(), b.height(), side.height());
}

} // namespace

GlassShape::GlassShape(QObject *parent) : QObject(parent)
{
    reshape();
}

void GlassShape::setPanel(QQuickItem *panel)
{
    if (m_panel == panel)
        return;
    if (m_panel)
        disconnect(m_panel, nullptr, this, nullptr);
    m_panel = panel;
    if (panel) {
        connect(panel, &QQuickItem::widthChanged, this, &GlassShape::reshape);
        connect(panel, &QQuickItem::heightChanged, this, &GlassShape::reshape);
        connect(panel, &QQuickItem::windowChanged, this, &GlassShape::watchWindow);
    }
    Q_EMIT inputChanged();
    reshape();
    watchWindow();
}

void GlassShape::setBackdrop(QQuickItem *backdrop)
{
    if (assign(m_backdrop, QPointer<QQuickItem>(backdrop)))
        Q_EMIT inputChanged();
}

void GlassShape::setRadius(qreal radius)
{
    // The signal is sent here as well because `outline()` carries the radius itself: past half the
    // glow's shorter side the corner is capped, and `reshape()` then finds nothing changed.
    if (assign(m_radius, radius)) {
        Q_EMIT inputChanged();
        reshape();
        Q_EMIT outlineChanged();
    }
}

void GlassShape::setTile(bool tile)
{
    if (assign(m_tile, tile)) {
        Q_EMIT inputChanged();
        reshape();
    }
}

void GlassShape::setStill(bool still)
{
    if (assign(m_still, still))
        Q_EMIT inputChanged();
}

void GlassShape::take(QQuickItem *pane)
{
    // `dress()` has to run first: it hands over the stored place, which `follow()` would not send
    // to a new pane while the panel has not moved.
    m_pane = pane;
    dress();
    follow();
}

void GlassShape::dress()
{
    QQuickItem *pane = m_pane;
    if (!pane)
        return;
    pane->setPosition(m_area.topLeft());
    pane->setSize(m_area.size());
    pane->setProperty("area", m_area);
    pane->setProperty("panelSize", m_panelSize);
    pane->setProperty("shadowRect", m_shadowRect);
    pane->setProperty("shadowRamp", m_shadowRamp);
    pane->setProperty("place", m_place);
}

void GlassShape::followSoon()
{
    if (!m_still) {
        follow();
        return;
    }
    // Several reshapes before the event loop runs share one queued lookup.
    if (m_followQueued)
        return;
    m_followQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the lookup, so that a reshape from here on can queue another.
            m_followQueued = false;
            follow();
        },
        Qt::QueuedConnection);
}

void GlassShape::setFollowing(bool following)
{
    if (assign(m_following, following)) {
        Q_EMIT followingChanged();
        watchWindow();
        follow();
    }
}

void GlassShape::watchWindow()
{
    // Dropping the old connection first keeps at most one, also when the panel changes window or
    // following ends.
    disconnect(m_frames);
    QQuickWindow *window = m_panel ? m_panel->window() : nullptr;
    // The panel moves with scrolling and layout without its own geometry changing, so it looks up its
    // place behind every frame that is drawn anyway.
    if (m_following && window)
        m_frames = connect(window, &QQuickWindow::afterAnimating, this, &GlassShape::follow);
}

void GlassShape::reshape()
{
    const qreal width = m_panel ? m_panel->width() : 0;
    const qreal height = m_panel ? m_panel->height() : 0;
    const qreal inset = m_tile ? 0 : shadowRadius * 0.35;
    const qreal drop = m_tile ? 0 : shadowDrop;
    const qreal glowRadius = m_tile ? 0 : shadowRadius * 0.75;
    const qreal glowWidth = std::max<qreal>(0, width - 2 * inset);
    const qreal glowHeight = std::max<qreal>(0, height - 2 * inset);
    // The glow's corner is the panel's radius plus the glow's, capped for small panels. For a 200
    // by 100 panel of radius 20, the glow is 188.8 by 88.8, the corner min(32, 56.4) = 32 and the
    // reach 12 + 32 = 44.
    const qreal glowCorner
        = std::max<qreal>(0, std::min(m_radius + glowRadius, std::min(glowWidth, glowHeight) / 2 + glowRadius));
    const qreal reach = glowRadius + glowCorner;
    const QRectF shadow(inset - reach, drop + inset - reach, glowWidth + 2 * reach, glowHeight + 2 * reach);
    // On whole units of the panel: a still panel is drawn into a texture of its own, which the window
    // shows pixel for pixel only if it starts on a whole pixel, and a pictured one is drawn in pixels.
    const qreal left = std::floor(std::min<qreal>(0, shadow.x()));
    const qreal top = std::floor(std::min<qreal>(0, shadow.y()));
    // Right and bottom are rounded up before the start is subtracted, so both ends lie on whole
    // units. In the same example the shadow runs from -38.4 to 238.4 across, and the area from -39
    // to 239, 278 wide.
    const QRectF area(left, top, std::ceil(std::max(width, shadow.right())) - left,
        std::ceil(std::max(height, shadow.bottom())) - top);

    bool changed = assign(m_panelSize, QSizeF(width, height));
    // `|=` does not short-circuit, so each value is stored even when an earlier one has changed.
    changed |= assign(m_shadowRect, shadow);
    changed |= assign(m_area, area);
    changed |= assign(m_shadowRamp, std::max<qreal>(1, glowRadius + 2 * glowCorner));
    if (changed) {
        Q_EMIT outlineChanged();
        dress();
        followSoon();
    }
}

void GlassShape::follow()
{
    QQuickItem *backdrop = m_backdrop;
    // Sizes of zero are turned away because they are divisors below; the last place then stays.
    if (!m_panel || !backdrop || m_tile || backdrop->width() <= 0 || backdrop->height() <= 0 || m_panel->width() <= 0
        || m_panel->height() <= 0)
        return;
    const QSizeF side = backdrop->size();
    const QRectF r = m_panel->mapRectToItem(backdrop, QRectF(0, 0, m_panel->width(), m_panel->height()));
    const qreal sx = r.width() / m_panel->width() / side.width();
    const qreal sy = r.height() / m_panel->height() / side.height();
    const QRectF &a = m_area;
    // The mapped panel gives the origin and the scale, and the area's offset is added in backdrop
    // fractions. An unscaled panel at 100 on a backdrop 1000 wide, with its area at -39 and 278
    // wide, gets 0.061 and 0.278.
    const QRectF p(
        r.x() / side.width() + a.x() * sx, r.y() / side.height() + a.y() * sy, a.width() * sx, a.height() * sy);
    if (moved(p, m_place, side)) {
        m_place = p;
        if (QQuickItem *pane = m_pane)
            pane->setProperty("place", p);
    }
}
