#include "Drawing/BloomPainter.h"

#include <QList>
#include <algorithm>
#include <cmath>

namespace {

constexpr float kInnerRadius = 40;

// Only for values that are not negative, which is all this file takes: truncation is one instruction
// where floor is a call.
float fract(float v)
{
    return v - float(int(v));
}

// A hash of a pixel's position, evenly spread over [0, 1) and fixed per pixel, so a still backdrop does
// not shimmer: of the point p it takes a = fract(p.x * 0.1031) and b = fract(p.y * 0.1031). Built
// without sine, so it holds up at single precision.
float hash(float a, float b)
{
    const float d = a * (b + 33.33f) + b * (a + 33.33f) + a * (a + 33.33f);
    return fract((a + b + 2 * d) * (a + d));
}

float hashed(float coordinate)
{
    return fract(coordinate * 0.1031f);
}

// A colour's straight channels and its alpha.
struct Rgba
{
    float r, g, b, a;

    explicit Rgba(const QColor &color)
        : r(float(color.redF())), g(float(color.greenF())), b(float(color.blueF())), a(float(color.alphaF()))
    {
    }
};

struct Rgb
{
    float r, g, b;

    void over(const Rgba &color, float alpha)
    {
        alpha = std::clamp(alpha, 0.0f, 1.0f);
        r += (color.r - r) * alpha;
        g += (color.g - g) * alpha;
        b += (color.b - b) * alpha;
    }
};

float glowAlpha(float radius, const QVector4D &shape, const QVector4D &levels)
{
    const float outer = shape.z(), middle = shape.w();
    const float alpha = radius <= kInnerRadius ? levels.x()
        : radius <= middle
        ? levels.x() + (levels.y() - levels.x()) * ((radius - kInnerRadius) / (middle - kInnerRadius))
        : levels.y() * (1 - (radius - middle) / (outer - middle));
    return alpha * levels.z();
}

// Lays a glow over the row at logical height `y`, on the pixels of its circle only.
void addGlow(QList<Rgb> &row, float y, float step, const QVector4D &shape, const QVector4D &levels, const Rgba &color)
{
    const float dy = y - shape.y(), outer = shape.z();
    if (std::abs(dy) >= outer || levels.z() <= 0)
        return;
    const float half = std::sqrt(outer * outer - dy * dy);
    const int first = std::max(0, int((shape.x() - half) / step));
    const int last = std::min(int(row.size()), int((shape.x() + half) / step) + 1);
    for (int x = first; x < last; ++x) {
        const float dx = (float(x) + 0.5f) * step - shape.x();
        const float radius = std::sqrt(dx * dx + dy * dy);
        if (radius < outer)
            row[x].over(color, glowAlpha(radius, shape, levels));
    }
}

quint32 dithered(float channel, float noise)
{
    return quint32(std::clamp((channel + noise) * 255.0f + 0.5f, 0.0f, 255.0f));
}

void paintRows(const BloomLook &look, QSizeF logical, QImage &image)
{
    const Rgba paper(look.paper), washFrom(look.washFrom), washTo(look.washTo), accent(look.accentColor),
        sand(look.sandColor);
    const int width = image.width();
    const float stepX = float(logical.width()) / float(width);
    const float stepY = float(logical.height()) / float(image.height());
    const float w = float(logical.width()), h = float(logical.height());
    // The washes' parameter: 0 at the top right corner, 1 at the bottom left one.
    const float diagonal = w * w + h * h;
    const QVector4D accentShape(
        w - look.accentShape.x(), look.accentShape.y(), look.accentShape.z(), look.accentShape.w());
    const QVector4D sandShape(look.sandShape.x(), h - look.sandShape.y(), look.sandShape.z(), look.sandShape.w());
    QList<float> columnA(width), columnB(width);
    for (int x = 0; x < width; ++x) {
        columnA[x] = hashed(float(x) + 0.5f);
        columnB[x] = hashed(float(x) + 0.5f + 13);
    }
    QList<Rgb> row(width);
    for (int y = 0; y < image.height(); ++y) {
        const float py = (float(y) + 0.5f) * stepY;
        for (int x = 0; x < width; ++x) {
            const float px = (float(x) + 0.5f) * stepX;
            const float t = std::clamp(((px - w) * -w + py * h) / diagonal, 0.0f, 1.0f);
            Rgb color { paper.r, paper.g, paper.b };
            color.over(washFrom, washFrom.a * (1 - t));
            color.over(washTo, washTo.a * t);
            row[x] = color;
        }
        addGlow(row, py, stepX, accentShape, look.accentLevels, accent);
        addGlow(row, py, stepX, sandShape, look.sandLevels, sand);
        // Two independent samples spread the noise over (-1, 1) steps in a triangle, which hides the steps
        // evenly at every level; one value for all three channels keeps it free of coloured speckle.
        const float rowB = hashed(float(y) + 0.5f), rowA = hashed(float(y) + 0.5f + 71);
        auto *out = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const float noise = (hash(columnA[x], rowB) + hash(rowA, columnB[x]) - 1) / 255.0f;
            out[x] = 0xff000000u | dithered(row[x].r, noise) << 16 | dithered(row[x].g, noise) << 8
                | dithered(row[x].b, noise);
        }
    }
}

} // namespace

QImage BloomPainter::paint(const BloomLook &look, QSizeF logical, QSize pixels)
{
    QImage image(pixels, QImage::Format_RGB32);
    if (image.isNull() || logical.isEmpty())
        return {};
    paintRows(look, logical, image);
    return image;
}
