/*
 * Draws the glow as the product of two one-dimensional profiles, one for the columns and one for
 * the rows, so the smooth step is worked out once per column and row rather than per pixel.
 */
#include "Drawing/Glow.h"

#include <algorithm>
#include <vector>

namespace {

// The glow's strength across one side: at each pixel's centre, the smooth step of its distance to the
// nearer edge over the ramp.
std::vector<float> across(int pixels, qreal length, qreal ramp)
{
    std::vector<float> strength(size_t(std::max(pixels, 0)));
    for (int i = 0; i < pixels; ++i) {
        const qreal at = (i + 0.5) * length / pixels;
        // With 4 pixels over a length of 4 and a ramp of 2, t is 0.25, 0.75, 0.75, 0.25 and the
        // strength about 0.16, 0.84, 0.84, 0.16.
        const qreal t = std::clamp(std::min(at, length - at) / ramp, qreal(0), qreal(1));
        strength[size_t(i)] = float(t * t * (3 - 2 * t));
    }
    return strength;
}

} // namespace

Glow::Glow(QQuickItem *parent) : DrawnPicture(parent)
{
}

void Glow::setRamp(qreal ramp)
{
    // Kept above zero because `across()` divides by it.
    change(m_ramp, std::max<qreal>(ramp, 1e-3));
}

QString Glow::look() const
{
    if (m_color.alpha() == 0)
        return {};
    return QStringLiteral("glow %1 %2").arg(m_ramp).arg(m_color.name(QColor::HexArgb));
}

QImage Glow::draw(QSize pixels) const
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    const std::vector<float> x = across(pixels.width(), width(), m_ramp);
    const std::vector<float> y = across(pixels.height(), height(), m_ramp);
    const float alpha = float(m_color.alphaF());
    for (int row = 0; row < pixels.height(); ++row) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(row));
        for (int column = 0; column < pixels.width(); ++column) {
            const float strength = x[size_t(column)] * y[size_t(row)];
            const float a = alpha * strength * strength;
            // The format is premultiplied: the colour channels are scaled by the same `a` as the
            // alpha, so none exceeds it.
            line[column] = qRgba(
                qRound(m_color.red() * a), qRound(m_color.green() * a), qRound(m_color.blue() * a), qRound(255 * a));
        }
    }
    return image;
}
