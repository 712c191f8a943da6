/*
 * Paints a box with an optional border and glyph into an image. look() puts the values draw()
 * paints with into one text, empty when nothing would be visible. draw() fills the outer shape,
 * then the inside, then has TextPainter add the glyph.
 */
#include "Drawing/RoundedBox.h"

#include "Drawing/TextPainter.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

RoundedBox::RoundedBox(QQuickItem *parent) : DrawnPicture(parent)
{
}

QString RoundedBox::look() const
{
    const bool glyphShown = !m_glyph.isEmpty() && m_glyphColor.alpha() > 0;
    if (m_color.alpha() == 0 && (m_borderWidth <= 0 || m_borderColor.alpha() == 0) && !glyphShown)
        return {};
    const QString box = QStringLiteral("box r%1 %2 b%3 %4")
                            .arg(m_radius)
                            .arg(m_color.name(QColor::HexArgb))
                            .arg(m_borderWidth)
                            .arg(m_borderColor.name(QColor::HexArgb));
    if (!glyphShown)
        return box;
    // One arg() call takes all three, so a glyph containing "%2" is not itself filled in.
    return box + QStringLiteral(" glyph %1 %2 %3").arg(m_glyph, m_glyphFont.key(), m_glyphColor.name(QColor::HexArgb));
}

QImage RoundedBox::draw(QSize pixels) const
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(pixels.width() / width(), pixels.height() / height());
    const auto rounded = [this](qreal inset) {
        QPainterPath path;
        const QRectF box = boundingRect().adjusted(inset, inset, -inset, -inset);
        // Radius 10 inside a border of 2 becomes 8, which keeps the two curves concentric.
        const qreal radius = std::clamp(m_radius - inset, qreal(0), std::min(box.width(), box.height()) / 2);
        path.addRoundedRect(box, radius, radius);
        return path;
    };
    // At most half the shorter side, or rounded() would get a negative box and its clamp reversed
    // bounds.
    const qreal border = std::clamp(m_borderWidth, qreal(0), std::min(width(), height()) / 2);
    if (border > 0) {
        painter.fillPath(rounded(0), m_borderColor);
        // The inside replaces the border where it lies, blending with it only along its smoothed edge.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
    }
    painter.fillPath(rounded(border), m_color);
    // Ended first, since an image takes one active painter and centred() opens its own.
    painter.end();
    TextPainter::centred(image, m_glyph, m_glyphFont, m_glyphColor, pixels.width() / width());
    return image;
}
