/*
 * Draws a translucent panel's shadow, fill and outline from ready textures and flat rectangles. A
 * change of shape or colour sets a dirty flag and asks for an update; updatePaintNode() then takes
 * the colours from one formula, Look::at(), so that the parts match where they meet. The four
 * corners become textures from the shared picture cache, and the straight edges and the inside
 * become rectangles of one colour held in a single node. A panel too small to have straight edges
 * is one picture. Keys kept with the node tell whether its pictures can stay at the next update.
 */
#include "Drawing/GlassRim.h"

#include "Drawing/DrawnPicture.h"
#include "Drawing/PictureCache.h"
#include "Drawing/PictureNode.h"

#include <QQuickWindow>
#include <QSGGeometryNode>
#include <QSGVertexColorMaterial>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A premultiplied colour.
struct Premul
{
    float r = 0, g = 0, b = 0, a = 0;

    // Coverage scales alpha and channels alike, which keeps the colour premultiplied.
    Premul operator*(float k) const { return { r * k, g * k, b * k, a * k }; }
};

Premul premultiplied(const QColor &c)
{
    const float a = float(c.alphaF());
    return { float(c.redF()) * a, float(c.greenF()) * a, float(c.blueF()) * a, a };
}

Premul over(const Premul &top, const Premul &below)
{
    // The channels already carry their alpha, so only the lower colour is weighted: an alpha of
    // 0.25 on top lets 0.75 of it through.
    const float k = 1 - top.a;
    return { top.r + below.r * k, top.g + below.g * k, top.b + below.b * k, top.a + below.a * k };
}

float smoothUpTo(qreal edge, qreal x)
{
    // A smooth step: 0 up to x = 0, 1 from `edge` on, level at both ends; a quarter of the way
    // gives 0.0625 * 2.5 = 0.156.
    const qreal t = std::clamp(x / edge, qreal(0), qreal(1));
    return float(t * t * (3 - 2 * t));
}

// The panel as the shader draws it: its shadow, cut away under the panel, the veil and the tint inside
// its rounded shape with a smoothed edge one pixel wide, and the outline one unit wide inside that edge.
struct Look
{
    GlassShape::Outline shape;
    Premul veil, tint, outline, shadow;
    // One device pixel in the panel's units.
    qreal pixel = 1;

    Premul at(qreal x, qreal y) const
    {
        const qreal halfWidth = shape.panel.width() / 2, halfHeight = shape.panel.height() / 2;
        const qreal r = shape.radius;
        // The distance to the rounded edge, negative inside: on a 200x100 panel of radius 20 the
        // point (200, 50) has qx = 20 and qy = -30, so d = 20 + 0 - 20 = 0.
        const qreal qx = std::abs(x - halfWidth) - (halfWidth - r), qy = std::abs(y - halfHeight) - (halfHeight - r);
        const qreal d
            = std::hypot(std::max<qreal>(qx, 0), std::max<qreal>(qy, 0)) + std::min<qreal>(std::max(qx, qy), 0) - r;
        // Full from half a pixel inside the edge, nothing from half a pixel outside it, one half
        // on the edge itself.
        const float fill = float(std::clamp(0.5 - d / pixel, 0.0, 1.0));
        // What the fill has beyond the same shape moved in by one unit: with a pixel of 1, d =
        // -0.5 gives 1 - 0 = 1 and d = -1.5 gives 1 - 1 = 0.
        const float ring = fill - float(std::clamp(0.5 - (d + 1) / pixel, 0.0, 1.0));
        const QRectF &s = shape.shadow;
        // The shadow grows inwards from the sides of its rectangle and is 0 outside it;
        // multiplying the two directions softens its corners.
        const float glow = smoothUpTo(shape.shadowRamp, std::min(x - s.left(), s.right() - x))
            * smoothUpTo(shape.shadowRamp, std::min(y - s.top(), s.bottom() - y));
        // The layers go from the lowest to the topmost. The factor 1 - fill keeps the shadow from
        // darkening the translucent inside.
        Premul c = shadow * (glow * glow * (1 - fill));
        c = over(veil * fill, c);
        c = over(tint * fill, c);
        return over(outline * ring, c);
    }
};

QRgb argb(const Premul &c)
{
    // Rounded to 8 bits a channel. Bands and keys compare colours in this form, so differences too
    // small to show do not split them.
    const auto channel = [](float v) { return std::clamp(int(std::lround(v * 255)), 0, 255); };
    return qRgba(channel(c.r), channel(c.g), channel(c.b), channel(c.a));
}

QString name(const Premul &c)
{
    return QString::number(argb(c), 16);
}

// The part `part` of the panel (its own coordinates) in device pixels, each taken at its centre.
QImage picture(const Look &look, const QRectF &part)
{
    // Rounded, since dividing by a fractional pixel can land just below the whole number, where
    // truncation would lose a row or column.
    const QSize pixels(int(std::lround(part.width() / look.pixel)), int(std::lround(part.height() / look.pixel)));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    for (int row = 0; row < pixels.height(); ++row) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(row));
        const qreal y = part.top() + (row + 0.5) * look.pixel;
        for (int column = 0; column < pixels.width(); ++column)
            line[column] = argb(look.at(part.left() + (column + 0.5) * look.pixel, y));
    }
    return image;
}

// A rectangle of one colour for the bands.
struct Band
{
    QRectF rect;
    Premul color;
};

// The bands across one straight edge: from `from` to `to` in steps of a pixel, each `colorAt` its
// centre, neighbours of one colour joined and clear ones left out. `place` makes a band's rectangle of
// its span.
template<typename ColorAt, typename Place>
void addBands(std::vector<Band> &bands, qreal from, qreal to, qreal pixel, ColorAt colorAt, Place place)
{
    qreal start = from;
    // For four pixels coloured A, A, B and clear, from 0 in steps of 1, this gives A over 0 to 2
    // and B over 2 to 3; the clear rest is dropped.
    Premul current = colorAt(from + pixel / 2);
    const int steps = int(std::lround((to - from) / pixel));
    for (int i = 1; i <= steps; ++i) {
        const qreal at = from + i * pixel;
        // The step at the far end has no next pixel and is never joined, which closes the last
        // band.
        const Premul next = i < steps ? colorAt(at + pixel / 2) : Premul {};
        if (i < steps && argb(next) == argb(current))
            continue;
        if (argb(current) != 0)
            bands.push_back({ place(start, at), current });
        start = at;
        current = next;
    }
}

void setBands(QSGGeometryNode *node, const std::vector<Band> &bands)
{
    QSGGeometry *geometry = node->geometry();
    // Allocating replaces the buffers, so the pointers are taken afterwards. A band has four
    // corners and two triangles; 16-bit indices reach 65536 corners, or 16384 bands.
    geometry->allocate(int(bands.size() * 4), int(bands.size() * 6));
    auto *vertices = geometry->vertexDataAsColoredPoint2D();
    quint16 *indices = geometry->indexDataAsUShort();
    for (size_t i = 0; i < bands.size(); ++i) {
        const QRectF &r = bands[i].rect;
        // Still premultiplied, as the vertex colour material expects.
        const QRgb c = argb(bands[i].color);
        const auto corner = [&](QSGGeometry::ColoredPoint2D &v, qreal x, qreal y) {
            v.set(float(x), float(y), uchar(qRed(c)), uchar(qGreen(c)), uchar(qBlue(c)), uchar(qAlpha(c)));
        };
        QSGGeometry::ColoredPoint2D *v = vertices + i * 4;
        corner(v[0], r.left(), r.top());
        corner(v[1], r.left(), r.bottom());
        corner(v[2], r.right(), r.top());
        corner(v[3], r.right(), r.bottom());
        const auto first = quint16(i * 4);
        quint16 *index = indices + i * 6;
        // The triangles 0-1-2 and 2-1-3 share the diagonal from the bottom left to the top right.
        index[0] = first;
        index[1] = first + 1;
        index[2] = first + 2;
        index[3] = first + 2;
        index[4] = first + 1;
        index[5] = first + 3;
    }
    node->markDirty(QSGNode::DirtyGeometry);
}

// The node: the bands first, then the pictures, each picture's cache key kept with it.
class RimNode : public QSGNode
{
public:
    RimNode()
    {
        bands.setGeometry(new QSGGeometry(QSGGeometry::defaultAttributes_ColoredPoint2D(), 0, 0));
        // Separate triangles, since a strip would join bands that do not touch.
        bands.geometry()->setDrawingMode(QSGGeometry::DrawTriangles);
        bands.setMaterial(new QSGVertexColorMaterial);
        bands.setFlags(QSGNode::OwnsGeometry | QSGNode::OwnsMaterial);
        // This stays the first child: updatePaintNode() finds the pictures from index 1 on.
        appendChildNode(&bands);
    }
    // A member, not a heap node: it leaves the child list here, so the base class's clean-up meets
    // only the pictures.
    ~RimNode() override { removeChildNode(&bands); }

    QSGGeometryNode bands;
    // In the order of the pictures. Empty in a new node, so the first comparison differs and the
    // pictures are made.
    std::vector<QString> keys;
};

} // namespace

GlassRim::GlassRim(QQuickItem *parent) : QQuickItem(parent)
{
    // Without this flag the scene graph does not call updatePaintNode().
    setFlag(ItemHasContents, true);
}

void GlassRim::setShape(GlassShape *shape)
{
    if (m_shape == shape)
        return;
    // Changes of the former shape must no longer redraw this item.
    if (m_shape)
        disconnect(m_shape, nullptr, this, nullptr);
    m_shape = shape;
    if (shape)
        connect(shape, &GlassShape::outlineChanged, this, &GlassRim::redraw);
    emit lookChanged();
    redraw();
}

void GlassRim::change(QColor &member, const QColor &value)
{
    if (member == value)
        return;
    member = value;
    emit lookChanged();
    redraw();
}

void GlassRim::redraw()
{
    // update() alone is not enough: updatePaintNode() hands back the old node untouched unless
    // this is set.
    m_dirty = true;
    update();
}

QSGNode *GlassRim::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    const GlassShape::Outline shape = m_shape ? m_shape->outline() : GlassShape::Outline {};
    if (shape.panel.isEmpty() || shape.area.isEmpty()) {
        delete old;
        return nullptr;
    }
    auto *node = static_cast<RimNode *>(old);
    if (node && !m_dirty)
        return node;
    // Built even when nothing is dirty, as after an empty panel had its node deleted above.
    if (!node)
        node = new RimNode;
    m_dirty = false;

    const Look look { shape, premultiplied(m_veil), premultiplied(m_tint), premultiplied(m_outline),
        premultiplied(m_shadowColor), 1 / window()->effectiveDevicePixelRatio() };
    const qreal w = shape.panel.width(), h = shape.panel.height();
    const QRectF &area = shape.area, &shadow = shape.shadow;
    // Past these, in from each side, the edge is straight and the shadow's glow even along it.
    const bool shadowed = look.shadow.a > 0;
    const qreal ramp = shape.shadowRamp;
    // With radius 18.5, a shadow from -30 and a ramp of 60 this is max(18.5, 30) = 30; without a
    // shadow it is 18.5 rounded up to 19. Rounding up puts the seams between pictures and bands on
    // whole units.
    const qreal left = std::ceil(std::max(shape.radius, shadowed ? shadow.left() + ramp : 0));
    const qreal right = std::ceil(std::max(shape.radius, shadowed ? w - shadow.right() + ramp : 0));
    const qreal top = std::ceil(std::max(shape.radius, shadowed ? shadow.top() + ramp : 0));
    const qreal bottom = std::ceil(std::max(shape.radius, shadowed ? h - shadow.bottom() + ramp : 0));

    // A picture's key: what it shows, relative to the corner it is drawn from, so that panels of other
    // sizes share it.
    const QString common = QStringLiteral("glass r%1 ramp%2 px%3 %4 %5 %6 %7 ")
                               .arg(shape.radius)
                               .arg(ramp)
                               .arg(look.pixel)
                               .arg(name(look.veil), name(look.tint), name(look.outline), name(look.shadow));
    std::vector<std::pair<QRectF, QString>> parts;
    std::vector<Band> bands;
    // The corners would overlap: margins of 30 and 30 do not fit a width of 50. The whole area is
    // then one picture, whose key has to name the panel's full size.
    if (left + right > w || top + bottom > h) {
        const auto text = [](const QRectF &r) {
            return QStringLiteral("%1,%2 %3x%4").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height());
        };
        parts.push_back(
            { area, common + QStringLiteral("whole %1x%2 %3 shadow %4").arg(w).arg(h).arg(text(area), text(shadow)) });
    } else {
        for (const bool atRight : { false, true }) {
            for (const bool atBottom : { false, true }) {
                const qreal x0 = atRight ? w - right : area.left(), x1 = atRight ? area.right() : left;
                const qreal y0 = atBottom ? h - bottom : area.top(), y1 = atBottom ? area.bottom() : top;
                // Measured from the panel's own corner, a right margin of 30 starts at 270 - 300 =
                // -30 on a panel 300 wide and at 470 - 500 = -30 on one 500 wide, so both find the
                // same picture.
                const qreal cornerX = atRight ? w : 0, cornerY = atBottom ? h : 0;
                parts.push_back({ QRectF(x0, y0, x1 - x0, y1 - y0),
                    common
                        + QStringLiteral("corner %1,%2 %3x%4 shadow %5,%6")
                              .arg(x0 - cornerX)
                              .arg(y0 - cornerY)
                              .arg(x1 - x0)
                              .arg(y1 - y0)
                              .arg((atRight ? shadow.right() : shadow.left()) - cornerX)
                              .arg((atBottom ? shadow.bottom() : shadow.top()) - cornerY) });
            }
        }
        // Between the margins the colour across an edge does not change along it, so one line of
        // samples through the middle stands for the whole edge.
        const qreal middleX = (left + w - right) / 2, middleY = (top + h - bottom) / 2;
        const auto column = [&](qreal x) { return look.at(x, middleY); };
        const auto row = [&](qreal y) { return look.at(middleX, y); };
        // The bands stop where the corner pictures begin; translucent parts that overlapped would
        // show darker or denser there.
        const auto columnBand = [&](qreal from, qreal to) { return QRectF(from, top, to - from, h - bottom - top); };
        const auto rowBand = [&](qreal from, qreal to) { return QRectF(left, from, w - right - left, to - from); };
        addBands(bands, area.left(), left, look.pixel, column, columnBand);
        addBands(bands, w - right, area.right(), look.pixel, column, columnBand);
        addBands(bands, area.top(), top, look.pixel, row, rowBand);
        addBands(bands, h - bottom, area.bottom(), look.pixel, row, rowBand);
        // Inside all four margins one sample gives the colour of the whole rectangle.
        bands.push_back({ QRectF(left, top, w - right - left, h - bottom - top), look.at(middleX, middleY) });
    }
    // Set at each rebuild, also when the pictures stay, because the bands stretch with the panel.
    setBands(&node->bands, bands);

    // The pictures: kept while their keys stay (a panel that only changes its size keeps its corners),
    // otherwise drawn again or found in the cache, each node owning its texture.
    std::vector<QString> keys;
    for (const auto &part : parts)
        keys.push_back(part.second);
    if (keys != node->keys) {
        // Deleting a child takes it out of the list, so this ends with only the bands left.
        while (node->childCount() > 1)
            delete node->lastChild();
        for (const auto &part : parts) {
            const QRectF &rect = part.first;
            const QImage drawn
                = PictureCache::drawn().imageOr(QUrl(part.second), [&] { return picture(look, rect); });
            node->appendChildNode(DrawnPicture::nodeFor(window(), drawn));
        }
        node->keys = keys;
    }
    // Placed even when the pictures were kept: the right and bottom corners move as the panel
    // changes size. Index 0 is the bands, hence the 1 added.
    for (size_t i = 0; i < parts.size(); ++i)
        setPictureRect(static_cast<QSGGeometryNode *>(node->childAtIndex(int(i) + 1)), parts[i].first);
    return node;
}
