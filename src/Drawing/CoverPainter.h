#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QSize>

// Cover pictures made once at the size they are shown, corners rounded, so that a list draws each as
// one plain texture: masking the corners as the scene is drawn costs an offscreen pass per cover and
// frame, which the software rasteriser pays in full.
namespace CoverPainter {

// The centred part of `image` with the aspect ratio of `size`, scaled to `size` (in device pixels), its
// corners rounded by `radius` (in the same pixels).
QImage rounded(const QImage &image, QSize size, qreal radius);

// The picture of a cover without artwork: a diagonal gradient from `from` at the top left to `to`,
// lightened from the top left corner, corners rounded by `radius`.
QImage placeholder(const QColor &from, const QColor &to, QSize size, qreal radius);

// The letter of a placeholder drawn onto `picture` (drawn `ratio` device pixels to the view's pixel):
// `glyph` in `font`, whose pixel size is in the view's pixels, white over a faint shadow one pixel below,
// centred as a text item centred on the cover lays it out.
void letter(QImage &picture, const QString &glyph, const QFont &font, qreal ratio);

} // namespace CoverPainter
