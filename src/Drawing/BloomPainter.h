#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QVector4D>

// What the window's backdrop shows: warm paper, two washes along the diagonal from the top right to the
// bottom left (the first fades out, the second fades in) and two radial glows, one at the top right and
// one at the bottom left, which keep their places from those corners at any size. Colours are straight,
// not premultiplied. A glow's shape is its centre and radii in logical pixels: (left of the right edge,
// below the top edge, outer, middle) for the accent glow, (right of the left edge, above the bottom
// edge, outer, middle) for the sand glow. Its levels are (inner alpha, middle alpha, opacity): full
// strength out to radius 40, then linear to the middle level at the middle radius and to clear at the
// outer one.
struct BloomLook
{
    QColor paper;
    QColor washFrom;
    QColor washTo;
    QVector4D accentShape;
    QVector4D accentLevels;
    QColor accentColor;
    QVector4D sandShape;
    QVector4D sandLevels;
    QColor sandColor;

    bool operator==(const BloomLook &) const = default;
};

namespace BloomPainter {

// The picture of `look` over `logical` logical pixels, `pixels` device pixels large (Format_RGB32),
// worked out per pixel at full precision and dithered to 8 bits per channel: the gradients are so faint
// that plain rounding shows them as flat bands with diagonal edges. Null where the picture cannot be
// allocated.
QImage paint(const BloomLook &look, QSizeF logical, QSize pixels);

} // namespace BloomPainter
