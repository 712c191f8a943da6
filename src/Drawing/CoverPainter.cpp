/*
 * Makes cover pictures on the processor: artwork cropped to the wanted shape, or a gradient where
 * there is none, each painted through one rounded path onto a clear image. letter() draws on a
 * finished picture in place, so it comes after the picture is made. An empty size or a null source
 * gives a null image.
 */
#include "Drawing/CoverPainter.h"

#include "Drawing/TextPainter.h"

#include <QPainter>
#include <QPainterPath>

namespace {

QImage blank(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, and those outside the rounded path are not painted
    // later.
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
    if (image.isNull() || size.isEmpty())
        return QImage();
    const QSizeF source = image.size();
    // The larger ratio fills both sides and cuts the excess: 600x400 onto 200x200 gives max(1/3,
    // 1/2) = 0.5, so a 400x400 part from (100, 0).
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
    // The shadow goes first, so that the white letter covers it where they overlap.
    TextPainter::centred(picture, glyph, font, QColor::fromRgbF(0, 0, 0, 0.18f), ratio, 1);
    TextPainter::centred(picture, glyph, font, QColor::fromRgbF(1, 1, 1, 0.92f), ratio);
}
