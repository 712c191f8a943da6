/*
 * Paints covers into transparent images: a picture cropped to fill a rounded rectangle, or a
 * gradient with a letter over it. Sizes and radii are in device pixels; letter alone takes the
 * ratio of device to view pixels, to scale the font and place the glyph. For a placeholder, letter
 * runs on the image that placeholder returned and changes it in place.
 */
#include "Artwork/CoverPainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

QImage blank(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QPainterPath corners(QSize size, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), radius, radius);
    return path;
}

} // namespace

QImage CoverPainter::rounded(const QImage &image, QSize size, qreal radius)
{
    // An empty size would give an image QPainter can't paint on, and a null source would mean
    // dividing by zero.
    if (image.isNull() || size.isEmpty())
        return QImage();
    const QSizeF source = image.size();
    // The larger scale fills both sides and the overflow is cropped evenly: 600x400 into 100x100
    // takes 0.25, shows 400x400 of the source and starts at x 100.
    const qreal scale = qMax(size.width() / source.width(), size.height() / source.height());
    const QSizeF shown(size.width() / scale, size.height() / scale);
    const QRectF crop(QPointF((source.width() - shown.width()) / 2, (source.height() - shown.height()) / 2), shown);
    QImage out = blank(size);
    QPainter painter(&out);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setClipPath(corners(size, radius));
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(size)), image, crop);
    return out;
}

QImage CoverPainter::placeholder(const QColor &from, const QColor &to, QSize size, qreal radius)
{
    if (size.isEmpty())
        return QImage();
    QImage out = blank(size);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QPainterPath path = corners(size, radius);
    QLinearGradient wash(0, 0, size.width(), size.height());
    wash.setColorAt(0, from);
    wash.setColorAt(1, to);
    painter.fillPath(path, wash);
    QRadialGradient light(0, 0, 0.7 * qMin(size.width(), size.height()));
    light.setColorAt(0, QColor::fromRgbF(1, 1, 1, 0.3f));
    light.setColorAt(1, QColor::fromRgbF(1, 1, 1, 0));
    painter.fillPath(path, light);
    return out;
}

void CoverPainter::letter(QImage &picture, const QString &glyph, const QFont &font, qreal ratio)
{
    if (picture.isNull() || glyph.isEmpty() || font.pixelSize() <= 0)
        return;
    QFont face = font;
    face.setPixelSize(std::max(1, qRound(font.pixelSize() * ratio)));
    const QFontMetricsF metrics(face);
    // The text item's box, in whole view pixels, centred on whole view pixels.
    const qreal boxWidth = std::ceil(metrics.horizontalAdvance(glyph) / ratio);
    const qreal boxHeight = std::ceil(metrics.height() / ratio);
    // With ratio 2, a picture 200 wide is 100 view pixels; a box of 31 leaves 34.5 on each side,
    // rounded to 35, so x is 70.
    const qreal x = std::round((picture.width() / ratio - boxWidth) / 2) * ratio;
    const qreal baseline = std::round((picture.height() / ratio - boxHeight) / 2) * ratio + metrics.ascent();
    QPainter painter(&picture);
    painter.setFont(face);
    painter.setPen(QColor::fromRgbF(0, 0, 0, 0.18f));
    // The dark copy lies one view pixel lower and is drawn first, so that the light one covers it.
    painter.drawText(QPointF(x, baseline + ratio), glyph);
    painter.setPen(QColor::fromRgbF(1, 1, 1, 0.92f));
    painter.drawText(QPointF(x, baseline), glyph);
}
