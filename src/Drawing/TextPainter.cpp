/*
 * Draws a text centred in an image, measuring it in device pixels but rounding its place to whole
 * view pixels.
 */
#include "Drawing/TextPainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

void TextPainter::centred(
    QImage &picture, const QString &text, const QFont &font, const QColor &color, qreal ratio, qreal drop)
{
    // A font sized in points has a pixelSize() of -1 and draws nothing.
    if (picture.isNull() || text.isEmpty() || font.pixelSize() <= 0 || color.alpha() == 0)
        return;
    QFont face = font;
    face.setPixelSize(std::max(1, qRound(font.pixelSize() * ratio)));
    const QFontMetricsF metrics(face);
    // The text item's box, in whole view pixels, centred on whole view pixels.
    const qreal boxWidth = std::ceil(metrics.horizontalAdvance(text) / ratio);
    const qreal boxHeight = std::ceil(metrics.height() / ratio);
    // For a picture 80 pixels wide at ratio 2 and a text 25 wide, the box is 13, its left edge
    // 13.5 rounds to 14, and x is 28.
    const qreal x = std::round((picture.width() / ratio - boxWidth) / 2) * ratio;
    const qreal baseline = std::round((picture.height() / ratio - boxHeight) / 2 + drop) * ratio + metrics.ascent();
    QPainter painter(&picture);
    painter.setFont(face);
    painter.setPen(color);
    painter.drawText(QPointF(x, baseline), text);
}
