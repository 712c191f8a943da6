/*
 * Turns a panel's size, radius and mode flags into a shadow, a drawn area and up to four pieces,
 * then finds where each piece lies on the backdrop. Changes of size or shape go through reshape(),
 * which hands new geometry to the panes by dress() and asks for new places by followSoon().
 * Changes of position alone go through follow(), which touches nothing but the places. Pieces,
 * places and panes share one index from 0 to 3.
 */
#include "Screens/Shared/GlassShape.h"

#include <QQuickWindow>
#include <algorithm>
#include <cmath>

namespace {

constexpr qreal shadowRadius = 16;
constexpr qreal shadowDrop = 8;

// Tells whether the value changed, so that the callers signal and recompute only for a real
// change.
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
    // Places are fractions of the backdrop, so the difference is scaled to pixels first: on a
    // backdrop 1000 wide, 0.00002 is 0.02 pixels and counts as a move, while 0.000005 is 0.005 and
    // does not.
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
    // Comes after m_panel is set, because the frame connection is made to the new panel's window,
    // or just dropped when there is none.
    watchWindow();
}

void GlassShape::setBackdrop(QQuickItem *backdrop)
{
    if (assign(m_backdrop, QPointer<QQuickItem>(backdrop)))
        Q_EMIT inputChanged();
}

void GlassShape::setRadius(qreal radius)
{
    if (assign(m_radius, radius)) {
        Q_EMIT inputChanged();
        reshape();
    }
}

void GlassShape::setTile(bool tile)
{
    if (assign(m_tile, tile)) {
        Q_EMIT inputChanged();
        reshape();
    }
}

void GlassShape::setOverBackdrop(bool overBackdrop)
{
    if (assign(m_overBackdrop, overBackdrop)) {
        Q_EMIT inputChanged();
        reshape();
    }
}

void GlassShape::setStill(bool still)
{
    if (assign(m_still, still))
        Q_EMIT inputChanged();
}

void GlassShape::take(int index, QQuickItem *pane)
{
    if (index < 0 || size_t(index) >= m_panes.size())
        return;
    m_panes[size_t(index)] = pane;
    // Gives the pane everything known so far, the last place included; follow() alone would not
    // do, as it sends a place only when it has moved.
    dress(size_t(index));
    follow();
}

void GlassShape::dress(size_t index)
{
    QQuickItem *pane = m_panes[index];
    if (!pane)
        return;
    const QRectF &piece = m_pieces[index];
    pane->setPosition(piece.topLeft());
    pane->setSize(piece.size());
    pane->setProperty("area", piece);
    pane->setProperty("panelSize", m_panelSize);
    pane->setProperty("shadowRect", m_shadowRect);
    pane->setProperty("shadowRamp", m_shadowRamp);
    pane->setProperty("place", m_places[index]);
}

void GlassShape::followSoon()
{
    if (!m_still) {
        follow();
        return;
    }
    // Several requests before the event loop runs share one queued call.
    if (m_followQueued)
        return;
    m_followQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the lookup, so that a request made during it can queue another.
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
    // The corner is the panel's radius plus the glow, but no more than half the glow's shorter
    // side plus the glow. For a panel of 200 by 100 with radius 20 and no tile, the glow is 188.8
    // by 88.8 and the corner is min(32, 56.4) = 32.
    const qreal glowCorner
        = std::max<qreal>(0, std::min(m_radius + glowRadius, std::min(glowWidth, glowHeight) / 2 + glowRadius));
    const qreal reach = glowRadius + glowCorner;
    // In the same example the reach is 12 + 32 = 44, so the shadow starts at (-38.4, -30.4) and
    // measures 276.8 by 176.8. The area below then rounds outwards to (-39, -31) with size 278 by
    // 178.
    const QRectF shadow(inset - reach, drop + inset - reach, glowWidth + 2 * reach, glowHeight + 2 * reach);
    // On whole pixels of the panel: a still panel's pieces are drawn into textures of their own, which
    // the window shows pixel for pixel only if they start on whole pixels.
    const qreal left = std::floor(std::min<qreal>(0, shadow.x()));
    const qreal top = std::floor(std::min<qreal>(0, shadow.y()));
    const QRectF area(left, top, std::ceil(std::max(width, shadow.right())) - left,
        std::ceil(std::max(height, shadow.bottom())) - top);
    const qreal rim = std::max<qreal>(m_radius, 2) + 1;
    // Both sides must be longer than two rims, or opposite bands would meet and leave no inside.
    const bool hasInside = (m_overBackdrop || m_tile) && width > 2 * rim && height > 2 * rim;
    std::array<QRectF, 4> pieces {};
    if (!hasInside) {
        pieces[0] = area;
    } else {
        // The bands neither overlap nor leave gaps: top and bottom take the full width with the
        // corners, left and right fill the height between. With a rim of 21 in the example, the
        // top band is 52 high, the bottom 68 and the side bands 58, together the area's 178.
        pieces[0] = QRectF(area.x(), area.y(), area.width(), rim - area.y());
        pieces[1] = QRectF(area.x(), height - rim, area.width(), area.bottom() - height + rim);
        pieces[2] = QRectF(area.x(), rim, rim - area.x(), height - 2 * rim);
        pieces[3] = QRectF(width - rim, rim, area.right() - width + rim, height - 2 * rim);
    }

    bool changed = assign(m_panelSize, QSizeF(width, height));
    changed |= assign(m_shadowRect, shadow);
    changed |= assign(m_shadowRamp, std::max<qreal>(1, glowRadius + 2 * glowCorner));
    // The single bar matters: assign() must store the new pieces even when an earlier value has
    // already changed, and a short-circuiting operator would skip it.
    const bool dressed = changed | assign(m_pieces, pieces);
    // Starts afresh, since shapeChanged is the signal of these two properties only.
    changed = assign(m_rim, rim);
    changed |= assign(m_hasInside, hasInside);
    if (changed)
        Q_EMIT shapeChanged();
    if (dressed) {
        for (size_t i = 0; i < m_panes.size(); ++i)
            dress(i);
        followSoon();
    }
}

void GlassShape::follow()
{
    QQuickItem *backdrop = m_backdrop;
    // Leaves the places as they were when there is nothing to map. The size checks also keep the
    // divisions below from dividing by zero.
    if (!m_panel || !backdrop || m_tile || backdrop->width() <= 0 || backdrop->height() <= 0 || m_panel->width() <= 0
        || m_panel->height() <= 0)
        return;
    const QSizeF side = backdrop->size();
    const QRectF r = m_panel->mapRectToItem(backdrop, QRectF(0, 0, m_panel->width(), m_panel->height()));
    // The fraction of the backdrop covered by one unit of the panel: a panel 200 wide that maps to
    // 200 on a backdrop 1000 wide gives 0.001.
    const qreal sx = r.width() / m_panel->width() / side.width();
    const qreal sy = r.height() / m_panel->height() / side.height();
    for (size_t i = 0; i < m_pieces.size(); ++i) {
        const QRectF &a = m_pieces[i];
        if (a.width() <= 0)
            continue;
        // With the panel at x 100 on that backdrop, a piece starting at -39 gets 0.1 - 0.039 =
        // 0.061.
        const QRectF p(
            r.x() / side.width() + a.x() * sx, r.y() / side.height() + a.y() * sy, a.width() * sx, a.height() * sy);
        if (moved(p, m_places[i], side)) {
            // The stored place changes only with a real move, so slow drift adds up against the
            // last place sent until it counts.
            m_places[i] = p;
            if (QQuickItem *pane = m_panes[i])
                pane->setProperty("place", p);
        }
    }
}
