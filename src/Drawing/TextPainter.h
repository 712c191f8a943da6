#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

// Text drawn into a picture where it would lie as a text item over it. Drawn with the picture, a symbol
// or a letter costs a frame nothing and the start no text item: as text over a shape, it sends the
// shape's 64-pixel tile down a software rasteriser's slow path, in every row of a list.
namespace TextPainter {

// `text` in `font` (its pixel size in the view's pixels) and `color`, onto `picture` (drawn `ratio`
// device pixels to the view's pixel), centred both ways as a text item the picture's size centres it,
// moved down by `drop` view pixels.
void centred(QImage &picture, const QString &text, const QFont &font, const QColor &color, qreal ratio, qreal drop = 0);

} // namespace TextPainter
